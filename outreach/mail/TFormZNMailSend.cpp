/*
 * Composes one letter, gathers its addressees in an editable grid, and sends it by SMTP one
 * addressee at a time or hands it to the desktop's mail program. The opener sets MailMode,
 * MailAddr, MailName and, for a table, MailTable before the show; FormShow then reads the account
 * and fills the grid. From there the grid is the only source of addressees: sending and export
 * read its cells, and an Excel import replaces them. Grid row 0 holds the headings, so addressees
 * start at row 1, while the Qt model counts the same rows from 0.
 */
#include "outreach/mail/TFormZNMailSend.h"

#include "core/kit/TxGrid.h"
#include "core/kit/error.h"
#include "core/kit/xEdit.h"
#include "core/kit/xErrorHandler.h"
#include "core/kit/xFileDialog.h"
#include "core/kit/xLauncher.h"
#include "core/kit/xMessage.h"
#include "core/kit/xWaitCursor.h"
#include "core/tables/DataSet.h"
#include "core/tables/uLibZN.h"
#include "core/module/xModule.h"
#include "core/module/xModuleFiles.h"
#include "outreach/mail/TFormZNMailHelp.h"
#include "outreach/mail/TFormZNMailMessage.h"
#include "platform/fs/paths.h"
#include "platform/seams/clock.h"
#include "platform/text/cp949.h"
#include "platform/xls/xlsreader.h"
#include "platform/xls/xlswriter.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <utility>

namespace paths = qb::paths;
using qb::kit::TxColumn;

namespace {

const QString kMailSendSection = QStringLiteral("ZNMailSend");
const QString kExcelFilter = QStringLiteral("Excel Files (*.XLS)|*.XLS");

// The columns of the address list.
enum Column { NumberColumn = 0, AddressColumn = 1, NameColumn = 2 };

// The order must match the Column enum, because cells are read and written by position and not by
// the column's key.
QList<TxColumn> designedColumns() {
    return {TxColumn(QStringLiteral("NO"), QStringLiteral(" 순번"), 40, 'R'),
            TxColumn(QStringLiteral("EMAIL"), QStringLiteral("이메일"), 270),
            TxColumn(QStringLiteral("NAME"), QStringLiteral("이름"), 140)};
}

QString rowNumber(int row) {
    return xIntToStrPad(row, 5, ' ');
}

QString keptTextFile() {
    return xProgramLogFile(QStringLiteral("ZNMAIL.TXT"));
}

// Names are typed in Hangul, addresses in Latin letters: the cell's editor
// asks the input method for what its column holds.
class MailCellDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        // The base class may give no editor for a cell, hence the test below. Each column but the
        // name column gets the Latin hints, including extra columns that an Excel sheet has added.
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (editor) {
            editor->setAttribute(Qt::WA_InputMethodEnabled, true);
            editor->setInputMethodHints(
                index.column() == NameColumn ? Qt::ImhNone : Qt::ImhPreferLatin | Qt::ImhNoAutoUppercase);
        }
        return editor;
    }
};

} // namespace

TFormZNMailSend::TFormZNMailSend(QWidget* parent) : TxForm(parent) {
    setObjectName(QStringLiteral("FormZNMailSend"));
    setWindowTitle(QStringLiteral(" 이메일 보내기"));
    // CustomizeWindowHint switches off the default title bar buttons, so the title and the close
    // button have to be asked for by name.
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setPositionKey(QStringLiteral("ZNMailSend"), 200, 200);
    ErrorListFile = qb::outreach::mailErrorListPath();

    // The letter.
    auto* letterBox = new QGroupBox(QStringLiteral("보낼 내용"), this);
    EditTitle = new TxEdit(letterBox);
    EditTitle->setObjectName(QStringLiteral("EditTitle"));
    MemoText = new QPlainTextEdit(letterBox);
    MemoText->setObjectName(QStringLiteral("MemoText"));
    MemoText->setMinimumSize(420, 360);
    CheckBoxSave = new QCheckBox(QStringLiteral("창을 닫더라도 보낼 내용을 남겨둡니다"), letterBox);
    CheckBoxSave->setObjectName(QStringLiteral("CheckBoxSave"));
    CheckBoxDown = new QCheckBox(QStringLiteral("전송을 성공하면 창을 자동으로 닫습니다"), letterBox);
    CheckBoxDown->setObjectName(QStringLiteral("CheckBoxDown"));
    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(new QLabel(QStringLiteral("제 목"), letterBox));
    titleRow->addWidget(EditTitle);
    auto* letterLayout = new QVBoxLayout(letterBox);
    letterLayout->addLayout(titleRow);
    letterLayout->addWidget(MemoText);
    letterLayout->addWidget(CheckBoxSave);
    letterLayout->addWidget(CheckBoxDown);

    // The addressees.
    auto* listBox = new QGroupBox(QStringLiteral("받는 사람"), this);
    Grid = new qb::kit::TxStringGrid(listBox);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setColumns(designedColumns());
    Grid->setFixedColumns(1);
    Grid->setEditable(true);
    // A view does not take ownership of its delegate; the Grid passed as parent is what deletes
    // it.
    Grid->setItemDelegate(new MailCellDelegate(Grid));
    Grid->horizontalHeader()->setSectionsMovable(false);
    // The three widths are those of designedColumns, 450 together, plus 24 to spare, which makes
    // 474. A width changed there has to be changed here too.
    Grid->setMinimumWidth(40 + 270 + 140 + 24);
    (new QVBoxLayout(listBox))->addWidget(Grid);

    ButtonSetup = newButton("ButtonSetup", QStringLiteral("환경설정"),
                            QStringLiteral("메일을 보내기 위한 환경설정 및 도움말을 제공합니다"));
    ButtonSmtp = newButton("ButtonSmtp", QStringLiteral("SMTP 메일전송"),
                           QStringLiteral("SMTP 메일서버를 통해 전송합니다 ( 인원수에 제한이 없습니다 )"));
    ButtonOutlook =
        newButton("ButtonOutlook", QStringLiteral("아웃룩(OutLook) 방식"),
                  QStringLiteral("아웃룩(OutLook)의 메일보내기 창을 열어서 전송합니다 ( 최대 90명까지만 "
                                 "전송이 가능합니다 )"));
    ButtonLoadTemplate = newButton("ButtonLoadTemplate", QStringLiteral("메일양식 가져오기"),
                                   QStringLiteral("저장된 편지 양식을 가져옵니다"));
    ButtonSaveTemplate = newButton("ButtonSaveTemplate", QStringLiteral("메일양식 저장하기"),
                                   QStringLiteral("화면의 메모장을 편지양식에 저장해둡니다"));
    ButtonLoadExcel = newButton("ButtonLoadExcel", QStringLiteral("엑셀에서 메일주소 가져오기"),
                                QStringLiteral("엑셀파일에 저장된 메일주소록을 불러옵니다"));
    ButtonSaveExcel = newButton("ButtonSaveExcel", QStringLiteral("엑셀로 메일주소 저장하기"),
                                QStringLiteral("화면의 메일주소록을 엑셀파일로 저장합니다"));
    ButtonClose = newButton("ButtonClose", QStringLiteral("닫기[Esc]"));

    auto* buttons = new QGridLayout;
    buttons->addWidget(ButtonSmtp, 0, 0);
    buttons->addWidget(ButtonOutlook, 0, 1);
    buttons->addWidget(ButtonLoadTemplate, 0, 2);
    buttons->addWidget(ButtonSaveTemplate, 0, 3);
    buttons->addWidget(ButtonSetup, 1, 0);
    buttons->addWidget(ButtonLoadExcel, 1, 1);
    buttons->addWidget(ButtonSaveExcel, 1, 2);
    buttons->addWidget(ButtonClose, 1, 3);
    auto* top = new QHBoxLayout;
    top->addWidget(letterBox, 1);
    top->addWidget(listBox);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    resize(980, 580);

    // What the first show of a run offers.
    EditTitle->SetText(QStringLiteral("해솔담 특산품 안내"));
    MemoText->setPlainText(
        QStringLiteral("<p>안녕하세요, 해솔담입니다.</p>\n<p>제철 특산품 소식을 전해 드립니다.</p>"));
    setUpGrid();
    bindControls();
}

TFormZNMailSend::~TFormZNMailSend() = default;

void TFormZNMailSend::bindControls() {
    // The subject is held in lower case.
    connect(EditTitle, &QLineEdit::textChanged, this, [this](const QString& text) {
        // SetText below raises textChanged again. The second pass finds the text already in lower
        // case and returns, which ends the recursion: "Sale" becomes "sale" in one extra round.
        // The test therefore has to come before SetText.
        const QString lower = text.toLower();
        if (lower == text) return;
        // Setting the text moves the cursor to the end, so its place is noted first and put back.
        // Without this, typing a capital in the middle of the subject would throw the cursor to
        // the end.
        const int at = EditTitle->cursorPosition();
        EditTitle->SetText(lower);
        EditTitle->setCursorPosition(at);
    });
    onClick(ButtonSetup, [this] { EditSettings(); });
    onClick(ButtonSmtp, [this] { SendSmtp(); });
    onClick(ButtonOutlook, [this] { SendByMailProgram(); });
    onClick(ButtonLoadTemplate, [this] { LoadTemplate(); });
    onClick(ButtonSaveTemplate, [this] { SaveTemplate(); });
    onClick(ButtonLoadExcel, [this] { LoadAddresses(); });
    onClick(ButtonSaveExcel, [this] { SaveAddresses(); });
    onClick(ButtonClose, [this] { close(); });
    bindKey(Qt::Key_Escape, ButtonClose);
}

// ---------------------------------------------------------------- show and close

void TFormZNMailSend::FormShow() {
    // Clears the rows of an earlier show and brings back the designed columns and headings, which
    // an imported sheet may have replaced.
    setUpGrid();
    m_dataFolder = xServerName();
    ReadMailSettings();

    CheckBoxSave->setChecked(xReadString(kMailSendSection, QStringLiteral("MailSave"), QStringLiteral("N")) ==
                             QLatin1String("Y"));
    CheckBoxDown->setChecked(xReadString(kMailSendSection, QStringLiteral("MailDown"), QStringLiteral("N")) ==
                             QLatin1String("Y"));
    // With the box off, the letter stays as the controls hold it, from the constructor or from an
    // earlier show of this window. With the box on but no kept file, only the subject is replaced.
    if (CheckBoxSave->isChecked()) {
        if (QFileInfo::exists(paths::native(keptTextFile()))) xLoadMemo(MemoText, keptTextFile());
        EditTitle->SetText(xTrim(xReadString(kMailSendSection, QStringLiteral("Title"), QStringLiteral("제목은?"))));
    }
    SetMailRights();
    fillList();
}

void TFormZNMailSend::FormClose() {
    xWriteString(kMailSendSection, QStringLiteral("MailSave"), CheckBoxSave->isChecked() ? "Y" : "N");
    xWriteString(kMailSendSection, QStringLiteral("MailDown"), CheckBoxDown->isChecked() ? "Y" : "N");
    // The two check boxes are stored at each close, but the letter only when it is to be kept. An
    // older kept text then stays on disk, unread while the box is off.
    if (!CheckBoxSave->isChecked()) return;
    // Rewritten as the box holds it, also when it is empty: the next run shows
    // what this one left.
    QByteArray bytes;
    const QString text = MemoText->toPlainText();
    // Each line is encoded on its own and ended with CR LF, so "a", newline, "b" is written as a
    // CR LF b CR LF. Splitting an empty text still yields one empty line, so without this test an
    // empty letter would be kept as a blank line.
    if (!text.isEmpty())
        for (const QString& line : text.split(QLatin1Char('\n')))
            bytes += qb::cp949::encode(line) + "\r\n";
    // The log folder may not exist yet, and the write below needs it.
    paths::makeDir(paths::native(xProgramLogDir()));
    // The window is closing: a text that cannot be kept is said, and the old one stays.
    if (const qb::fileio::Written w = qb::fileio::writeWhole(paths::native(keptTextFile()), bytes); !w)
        xMessage(QStringLiteral("작성중인 메일 내용을 보관할 수 없습니다.\r\r") + w.detail());
    xWriteString(kMailSendSection, QStringLiteral("Title"), EditTitle->Text());
}

void TFormZNMailSend::ReadMailSettings() {
    Account = qb::outreach::readMailAccount();
}

void TFormZNMailSend::SetMailRights() {
    ButtonSetup->setEnabled(xRightSup());
    ButtonSaveTemplate->setEnabled(xRightRep());
    ButtonSmtp->setEnabled(xRightPrt());
}

// ---------------------------------------------------------------- the list

void TFormZNMailSend::setUpGrid() {
    Grid->setColumns(designedColumns());
    Grid->clearRows();
    // A provisional size only. On a show, fillList ends in numberRows, which sets the final row
    // count.
    Grid->setRowCount(1000);
}

QString TFormZNMailSend::Address(int row) const {
    return Grid->cell(row, AddressColumn);
}

QString TFormZNMailSend::Name(int row) const {
    return Grid->cell(row, NameColumn);
}

int TFormZNMailSend::RowCount() const {
    return Grid->rowCount();
}

void TFormZNMailSend::fillList() {
    int last = 0;
    // MailAddr and MailName change their meaning with the mode. For P they are the address and
    // name of one person and go straight into row 1; for A they are the names of the fields to
    // read from MailTable. Another mode leaves the list empty.
    if (MailMode == QLatin1String("P")) {
        Grid->setCell(1, NumberColumn, rowNumber(1));
        Grid->setCell(1, AddressColumn, MailAddr);
        Grid->setCell(1, NameColumn, MailName);
        last = 1;
    } else if (MailMode == QLatin1String("A")) {
        // A request the window cannot serve is shown; the list stays empty.
        qb::kit::guarded([&] { last = fillFromTable(); });
    }
    // If fillFromTable throws, last is still 0, so the window opens with empty numbered rows.
    numberRows(last);
    // Model row 0 is grid row 1, so the first address cell is ready for typing.
    Grid->setCurrentIndex(Grid->model()->index(0, AddressColumn));
    Grid->setFocus();
}

// Every row of the opener's data set whose address holds "@", name and
// address as stored. The data set is back on its record afterwards.
int TFormZNMailSend::fillFromTable() {
    // The pointer is cleared before any check, so it is gone even if this show fails. The opener
    // must set it anew for each show in mode A; otherwise the next one reports that no data is
    // open.
    qb::tables::DataSet* table = std::exchange(MailTable, nullptr); // the opener's, for this show only
    if (!table || !table->active()) throw qb::Error(QStringLiteral("이메일: 보낼 자료가 열려있지 않습니다."));
    // Both fields are checked before the walk, so a wrong field name is reported by name and the
    // table has not been moved.
    for (const QString& field : {MailName, MailAddr})
        if (!table->hasField(field))
            throw qb::Error(
                QStringLiteral("이메일: %1 에 %2 항목이 없습니다.").arg(table->tableName(), field));
    qb::kit::WaitCursor wait;
    qb::kit::ControlsDisabled still(*table);
    const qint64 at = table->recNo();
    table->goTop();
    // Used only to reserve space: the number of records, or of those in the query when one is set.
    // The rows actually taken may be fewer.
    const qint64 counted = table->query().isEmpty() ? table->recCount() : table->queryCount();
    QList<QStringList> rows;
    rows.reserve(int(counted));
    int walked = 0;
    for (; !table->eof(); table->skip(1)) {
        // Pending events are let through at every 200th record read, taken or not, so a long table
        // does not freeze the screen.
        if (++walked % 200 == 0) QCoreApplication::processEvents();
        const QString address = table->field(MailAddr);
        if (!address.contains(QLatin1Char('@'))) continue;
        // Numbers count the rows taken, not the records. If the first and third of three records
        // hold "@", they become rows 1 and 2 with no gap.
        rows.append({rowNumber(int(rows.size()) + 1), address, table->field(MailName)});
    }
    // A record number of 0 or less means there was no record to return to.
    if (at > 0) table->go(at);
    Grid->loadRows(rows);
    return int(rows.size());
}

// Numbers the empty rows up to the least the list offers; the list ends
// with its last used row.
void TFormZNMailSend::numberRows(int lastUsed) {
    // The extra 1 in the row count below is the heading row. With lastUsed 3 and a minimum of 10,
    // the count is 11 and rows 4 to 10 are numbered and emptied. When lastUsed reaches the
    // minimum, the loop does not run and the used rows are left alone.
    const int last = std::max(lastUsed, MinRows);
    Grid->setRowCount(last + 1);
    for (int row = lastUsed + 1; row <= last; ++row) {
        Grid->setCell(row, NumberColumn, rowNumber(row));
        Grid->setCell(row, AddressColumn, QString());
        Grid->setCell(row, NameColumn, QString());
    }
}

// Enter takes what was typed and goes on to the next cell, the next row
// after the last column.
bool TFormZNMailSend::FormKeyDown(QKeyEvent* e) {
    if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) return false;
    QWidget* focus = QApplication::focusWidget();
    // While a cell is being edited the focus is in its editor, a descendant of the grid, so both
    // cases are tested. Enter elsewhere, as in the letter's text box, is passed on by returning
    // false.
    if (!focus || (focus != Grid && !Grid->isAncestorOf(focus))) return false;
    moveToNextCell();
    return true;
}

void TFormZNMailSend::moveToNextCell() {
    QModelIndex i = Grid->currentIndex();
    if (!i.isValid()) return;
    int row = i.row();
    int column = i.column() + 1;
    // Past the last column the cursor goes to the address column, since the number column is
    // fixed. The last model row is rowCount minus 2: with a count of 101 the model rows run from 0
    // to 99. Enter in the last cell of row 99 therefore goes back to that row's address.
    if (column >= Grid->colCount()) {
        column = AddressColumn;
        row = std::min(row + 1, Grid->rowCount() - 2);
    }
    // Leaving the cell takes what its editor holds.
    Grid->setCurrentIndex(Grid->model()->index(row, column));
    Grid->setFocus();
}

// ---------------------------------------------------------------- SMTP

qb::outreach::MailLetter TFormZNMailSend::letter() const {
    // Only the subject is trimmed. The body goes out as the box holds it, leading and trailing
    // blanks included.
    qb::outreach::MailLetter l;
    l.subject = xTrim(EditTitle->Text());
    l.body = MemoText->toPlainText();
    return l;
}

bool TFormZNMailSend::SendOneMail(int row, const QString& name, const QString& address) {
    const qb::net::Outcome o = qb::outreach::sendLetter(Account, letter(), name, address, SendTimeout);
    if (o) return true;
    qWarning("mail to %s not sent: %s", qPrintable(address), o.text.c_str());
    // m_errors exists only while SendSmtp is running. Called at another time, a failure is just
    // logged and returned.
    if (m_errors) m_errors->addFailure(row, name, address);
    return false;
}

// What is being typed into a cell is taken into the list.
void TFormZNMailSend::commitCell() {
    // A cell's editor lives inside the viewport, and its text reaches the cell only when it loses
    // the focus. Sending and export call this first because they read cells, and would otherwise
    // miss the entry still being typed.
    QWidget* focus = QApplication::focusWidget();
    if (focus && Grid->viewport()->isAncestorOf(focus)) Grid->setFocus();
}

void TFormZNMailSend::SendSmtp() {
    commitCell();
    int sent = 0, failed = 0, blank = 0;
    QString summary;
    qb::fileio::Written listed;
    {
        // The block ends the wait cursor before any message is shown. The summary and the outcome
        // of finish are declared outside it because they are needed afterwards.
        qb::kit::WaitCursor wait;
        m_errors = std::make_unique<qb::outreach::MailErrorList>(ErrorListFile);
        for (int row = 1; row < RowCount(); ++row) {
            const QString address = Address(row);
            // Rows without "@" are counted as blank, the numbered empty ones included. With 100
            // rows, three of them addresses and one of those refused, the counts are 2 sent, 1
            // failed and 97 blank.
            if (!address.contains(QLatin1Char('@'))) {
                ++blank;
                continue;
            }
            if (SendOneMail(row, xTrim(Name(row)), xTrim(address)))
                ++sent;
            else
                ++failed;
        }
        summary = qb::outreach::mailSummary(sent, failed, blank);
        // The summary is handed to the list as it is finished, which must come before reset
        // destroys the list. Whether it could be written is looked at only if something failed.
        listed = m_errors->finish(summary);
        m_errors.reset();
    }
    if (failed > 0 && !listed) {
        // The failures cannot be listed: the summary says how many, the list why not.
        xMessage(summary + QStringLiteral("\r\r오류목록을 저장할 수 없습니다.\r\r") + listed.detail());
        return;
    }
    if (failed > 0) {
        // The error list, finished with the summary, is opened in place of a message, and the
        // window stays open whatever the check box says.
        xShellOpen(ErrorListFile);
        return;
    }
    // Reached only without failures. A list with no address at all has sent 0, so the window then
    // stays open even with the box checked.
    xMessage(summary);
    // Everything went out: the window has done its work.
    if (sent > 0 && CheckBoxDown->isChecked()) close();
}

// ---------------------------------------------------------------- the mail program

void TFormZNMailSend::SendByMailProgram() {
    commitCell();
    qb::kit::WaitCursor wait;
    QStringList bcc;
    // The limit counts rows, not addresses: a row after MailtoRows is left out even when rows
    // before it are blank.
    for (int row = 1; row <= MailtoRows && row < RowCount(); ++row)
        bcc << xTrim(Address(row));
    // The account's own address is passed apart from the list, which goes in as bcc. The mail
    // program does the sending, so nothing is counted here and no error list is written.
    xShellOpen(qb::outreach::mailtoLink(xTrim(Account.Addr), xTrim(EditTitle->Text()),
                                        MemoText->toPlainText(), bcc));
}

// ---------------------------------------------------------------- templates and settings

void TFormZNMailSend::LoadTemplate() {
    TFormZNMailMessage list(this);
    // Closing the list through its frame leaves the letter untouched. Each other way out accepts,
    // so an empty template table empties both subject and text here.
    if (list.exec() != QDialog::Accepted) return;
    EditTitle->SetText(list.ChosenTitle);
    MemoText->setPlainText(list.ChosenText);
}

void TFormZNMailSend::SaveTemplate() {
    if (xIsBlank(MemoText->toPlainText())) {
        xMessage(QStringLiteral("메모창의 내용이 비워있으므로 저장이 안됩니다."));
        return;
    }
    // A table object of its own is opened for this one append. The letter is added as a new
    // template with an empty group, even if one with the same subject exists.
    qb::tables::DataSet templates;
    OpenZNMAIL(xServerName(), templates, true, false);
    templates.append([this](qb::tables::DataSet& t) {
        t.setField(QStringLiteral("MAILGRP"), QString());
        t.setField(QStringLiteral("MAILMSG"), EditTitle->Text());
        t.setField(QStringLiteral("MAILMEM"), MemoText->toPlainText());
    });
    templates.close();
}

void TFormZNMailSend::EditSettings() {
    TFormZNMailHelp settings(this);
    // The account is held in memory from the show on, so it has to be read again once new settings
    // are stored, or the next letter would still go out through the old one.
    if (settings.exec() == QDialog::Accepted) ReadMailSettings();
}

// ---------------------------------------------------------------- Excel

QString TFormZNMailSend::ExportName() {
    // The date pattern brings a hyphen of its own, so the suggested name has two in a row after
    // MAIL.
    return QStringLiteral("MAIL-") + qb::Clock::today().toString(QStringLiteral("-yy-MM-dd")) +
           QStringLiteral(".XLS");
}

void TFormZNMailSend::SaveAddresses() {
    commitCell();
    const QString folder = paths::native(paths::join(xProgramDir(), QStringLiteral("DOC")));
    // The folder is made before the dialog opens, so that the dialog can start in it.
    paths::makeDir(folder);
    QString path = xSaveFileDialog(this, folder, ExportName(), QStringLiteral("XLS"), kExcelFilter);
    if (path.isEmpty()) return;
    path = paths::native(path);
    if (QFileInfo::exists(path) &&
        !xMessageYN(QStringLiteral("파일 %1 이미 존재합니다. 덮어쓰시겠습니까  ?").arg(path)))
        return;
    // The whole list as it shows: headings, row numbers and every row.
    qb::xls::Sheet sheet;
    // Starts at 0 to include the headings, unlike the sending loops. LoadAddresses counts on this,
    // as it takes the first sheet row for headings.
    for (int row = 0; row < RowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < Grid->colCount(); ++column)
            cells << Grid->cell(row, column);
        sheet.rows.append(cells);
    }
    for (int column = 0; column < Grid->colCount(); ++column)
        sheet.columnWidths << Grid->columnWidth(column);
    const qb::xls::WriteResult written = qb::xls::writeXls(path, sheet);
    if (!written.ok()) {
        qWarning("address export to %s failed: %s", qPrintable(path), qPrintable(written.error));
        QApplication::beep();
        xMessage(QStringLiteral("문제가 발생하여 자료를 저장할 수 없습니다."));
        return;
    }
    if (xMessageYN(QStringLiteral("작업을 정상적으로 완료하였습니다.\r\r") + path +
                   QStringLiteral(" 엑셀파일을 지금 열어보겠습니끼 ?")))
        xShellOpen(path);
}

// The sheet replaces the list: its first row becomes the headings and its
// first column the row numbers, so that an exported list reads back as it was.
void TFormZNMailSend::LoadAddresses() {
    const QString path = xOpenFileDialog(this, QString(), QStringLiteral("XLS"), kExcelFilter);
    if (path.isEmpty()) return;
    const qb::xls::ReadResult sheet = qb::xls::readXls(paths::native(path));
    // The sheet is read in full before the grid is touched, so a file that cannot be read leaves
    // the present list as it was.
    if (!sheet.ok()) {
        qWarning("address import of %s failed: %s", qPrintable(path), qPrintable(sheet.error));
        xMessage(QStringLiteral("엑셀(Excel)이 설치되어있지 않거나 파일을 열수 없습니다."));
        return;
    }
    QList<TxColumn> columns = designedColumns();
    const QStringList headings = sheet.rows.value(0);
    // The grid keeps at least its three designed columns and grows for a wider sheet: five
    // headings add two columns. With fewer than three, the missing titles are set empty, because
    // value returns an empty string past the end; an empty sheet gives no headings in the same
    // way.
    while (columns.size() < headings.size())
        columns.append(TxColumn(QString(), QString()));
    for (int column = 0; column < columns.size(); ++column)
        columns[column].title = headings.value(column);
    Grid->setColumns(columns);
    // The cells are taken by position and not matched by heading. Sending reads column 1 as the
    // address and column 2 as the name, so the sheet must have its addresses in the second column
    // and its names in the third.
    Grid->loadRows(sheet.rows.mid(1));
    Grid->setWordWrap(true);
}
