/*
 * Finds customers by name, telephone or number and hands the chosen one back to the caller.
 * FormShow starts from SeekText and searches at once if it holds anything; Search fills the grid,
 * and Pick copies the current grid row into the answer without reading the table again. NewGuest
 * instead turns the typed text into the start of a new customer. The dialog closes with m_action
 * set to "FND", "NEW" or "CAN", which tells the caller how to read the answer.
 */
#include "orders/customers/TFormQBGuestSeek.h"

#include "core/excel/TFormDBF2Excel.h"
#include "core/kit/TxGrid.h"
#include "core/kit/xErrorHandler.h"
#include "core/kit/xWaitCursor.h"
#include "core/tables/DataSet.h"
#include "core/tables/uLibQB.h"
#include "core/module/xModule.h"
#include "core/module/xModuleQuery.h"
#include "orders/customers/EntryBoxes.h"
#include "orders/customers/GuestRecords.h"
#include "platform/fs/paths.h"
#include "platform/seams/clock.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using qb::kit::TxColumn;
using qb::kit::TxStringGrid;
using qb::orders::GuestRecords;
using qb::tables::DataSet;

namespace {

// Upper limit on the rows a search lists; reading stops there even if more customers match.
constexpr int kMaxRows = 1001;

// The list's columns; the cells hold the fields as stored (a telephone's bare mask blank).
enum Column { CNo, CGuestNo, CRegDate, CName, CGrade, CAddress, CDetail, CPhone, CMobile1, CMobile2, CPost, CRoad,
              // The record number is the last column and has no field of its own, so loops over
              // the fields stop before it. The order must match both kFields and the headings set
              // in the constructor.
              CRecNo };
// Indexed by Column. The empty first entry stands for the running number, which is counted rather
// than read.
const char* const kFields[] = {"", "QBM01", "QBM02", "QBM03", "QBM04", "QBM22", "QBM23",
                               "QBM24", "QBM25", "QBM26", "QBM21", "ZNM80"};

// Tests for ASCII digits only. Search and NewGuest both use it to tell a telephone from a name, so
// the two agree on what was typed.
bool startsWithDigit(const QString& text) {
    return !text.isEmpty() && text[0] >= QLatin1Char('0') && text[0] <= QLatin1Char('9');
}

} // namespace

QString TFormQBGuestSeek::blankText() {
    return QStringLiteral("공백으로는 검색이 안됩니다");
}

QString TFormQBGuestSeek::notFoundText() {
    return QStringLiteral("해당 자료를 찾을수가 없습니다. 확인후 다시 작업바랍니다.");
}

TFormQBGuestSeek::TFormQBGuestSeek(QWidget* parent) : TxForm(parent) {
    setObjectName(QStringLiteral("FormQBGuestSeek"));
    setWindowTitle(QStringLiteral(" 거래처 검색"));
    setModal(true);
    setPositionKey(QStringLiteral("QBGuestSeek"), 100, 280);

    LabelSeek = new QLabel(QStringLiteral("고객명+연락처+/고객번호+?중간검색를 입력하세요[F10]"), this);
    LabelSeek->setToolTip(QStringLiteral("찾을 고객명을 입력하고 ENTER를 누르면 됩니다. 같은 고객으로 계속 "
                                         "찾으려면 [F11]을 누르세요."));
    EditSeek = new QLineEdit(this);
    EditSeek->setObjectName(QStringLiteral("EditSeek"));
    EditSeek->setMaxLength(53);
    EditSeek->setAttribute(Qt::WA_InputMethodEnabled, true);
    ButtonSeek = new QPushButton(QStringLiteral("▷F5"), this);
    ButtonSeek->setObjectName(QStringLiteral("ButtonSeek"));
    ButtonSelect = new QPushButton(QStringLiteral("고객선택[F12]"), this);
    ButtonSelect->setObjectName(QStringLiteral("ButtonSelect"));
    ButtonNew = new QPushButton(QStringLiteral("신규고객[F11]"), this);
    ButtonNew->setObjectName(QStringLiteral("ButtonNew"));
    ButtonCancel = new QPushButton(QStringLiteral("취소Esc]"), this);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    // In a dialog, Enter would otherwise also press an auto-default button; here Enter in the edit
    // box should only run the search connected to returnPressed.
    for (QPushButton* b : {ButtonSeek, ButtonSelect, ButtonNew, ButtonCancel})
        b->setAutoDefault(false);
    LabelMessage = new QLabel(this);
    LabelMessage->setObjectName(QStringLiteral("LabelMessage"));
    LabelMessage->setStyleSheet(QStringLiteral("color: #c00000;"));

    AdvStringGrid1 = new TxStringGrid(this);
    AdvStringGrid1->setObjectName(QStringLiteral("AdvStringGrid1"));
    qb::orders::rowList(AdvStringGrid1);
    AdvStringGrid1->setColumns(
        {TxColumn({}, QStringLiteral("순번"), 40, 'R'), TxColumn({}, QStringLiteral("  고객번호"), 80, 'R'),
         TxColumn({}, QStringLiteral("등록일자"), 80), TxColumn({}, QStringLiteral("고객명"), 90),
         TxColumn({}, QStringLiteral("고객등급"), 80), TxColumn({}, QStringLiteral("주소(행정구역)"), 260),
         TxColumn({}, QStringLiteral("주소(상세주소)"), 200), TxColumn({}, QStringLiteral("전화번호"), 106),
         TxColumn({}, QStringLiteral("휴대폰1"), 106), TxColumn({}, QStringLiteral("휴대폰2"), 106),
         TxColumn({}, QStringLiteral("우편번호"), 70), TxColumn({}, QStringLiteral("도로명"), 20),
         TxColumn({}, QStringLiteral("자료위치"), 80, 'R')});
    ActionExcel = AdvStringGrid1->addPopupItem(
        QStringLiteral("&1. 엑셀로 저장하기 - 화면에 보이는 자료를 엑셀파일로 저장합니다"), [this] {
            // Proposes a file in the program's DOC directory with today's date in its name, so two
            // exports on one day get the same proposal.
            const QString file = qb::paths::join(qb::paths::join(xProgramDir(), QStringLiteral("DOC")),
                                             QStringLiteral("DOLVEN-거래처검색") +
                                                 qb::Clock::today().toString(QStringLiteral("-yy-MM-dd")) +
                                                 QStringLiteral(".XLS"));
            qb::kit::guarded([&] { xExcelFromGrid(this, AdvStringGrid1, QStringLiteral("QBGuestSeek"), file); });
        });

    onClick(ButtonSeek, [this] { Search(); });
    onClick(ButtonSelect, [this] { Pick(true); });
    onClick(ButtonNew, [this] { NewGuest(); });
    onClick(ButtonCancel, [this] { Cancel(); });
    bindKey(Qt::Key_F5, ButtonSeek);
    bindKey(Qt::Key_F11, ButtonNew);
    bindKey(Qt::Key_F12, ButtonSelect);
    bindKey(Qt::Key_Escape, ButtonCancel);
    // Returns to the search box with its text selected, so typing replaces the previous search.
    bindKey(Qt::Key_F10, [this] {
        EditSeek->setFocus();
        EditSeek->selectAll();
        return true;
    });
    connect(EditSeek, &QLineEdit::returnPressed, this, qb::kit::guard([this] { Search(); }));
    // A double click on an area without a cell gives an invalid index and is ignored.
    connect(AdvStringGrid1, &QAbstractItemView::doubleClicked, this, qb::kit::guard([this](const QModelIndex& i) {
                if (i.isValid()) Pick(false);
            }));

    auto* top = new QHBoxLayout;
    top->addWidget(LabelSeek);
    top->addWidget(EditSeek, 1);
    top->addWidget(ButtonSeek);
    top->addWidget(ButtonSelect);
    top->addWidget(ButtonNew);
    top->addWidget(ButtonCancel);
    auto* l = new QVBoxLayout(this);
    l->addLayout(top);
    l->addWidget(LabelMessage);
    l->addWidget(AdvStringGrid1, 1);
    resize(1080, 520);
}

TFormQBGuestSeek::~TFormQBGuestSeek() = default;

void TFormQBGuestSeek::FormShow() {
    AdvStringGrid1->clearRows();
    // The box must be filled before Search runs, because Search reads its text from there. If
    // customers are found, Search then moves the focus on to the grid.
    EditSeek->setText(xTrim(SeekText));
    EditSeek->selectAll();
    EditSeek->setFocus();
    LabelMessage->clear();
    ButtonNew->setEnabled(AllowNew);
    // Stays off until a search has found something.
    ButtonSelect->setEnabled(false);
    if (!xTrim(SeekText).isEmpty()) Search();
}

// Chooses the test from the first character. A digit means a telephone: "010-1234" loses its
// hyphen and 0101234 is looked for anywhere in ZNM55. A "?" means a part of the name: "?abc" looks
// for abc anywhere in QBM03. Anything else is compared with the name from its beginning. Numbers
// typed with "/" are dealt with in Search and do not come here.
QString TFormQBGuestSeek::filterFor(const QString& text) {
    if (startsWithDigit(text)) return xQuoted(QString(text).remove(QLatin1Char('-'))) + QStringLiteral(" $ ZNM55");
    if (text.startsWith(QLatin1Char('?'))) return xQuoted(text.mid(1)) + QStringLiteral(" $ QBM03");
    return QStringLiteral("QBM03 = ") + xQuoted(text);
}

// Clears the old rows first, so a blank or unsuccessful search never leaves earlier customers to
// be picked. All matches are collected before the grid is loaded, and the inner block ends the
// wait cursor and the data set's lifetime before the grid is touched.
void TFormQBGuestSeek::Search() {
    const QString text = xTrim(EditSeek->text());
    AdvStringGrid1->clearRows();
    if (text.isEmpty()) {
        LabelMessage->setText(blankText());
        ButtonSelect->setEnabled(false);
        return;
    }
    QList<QStringList> rows;
    {
        qb::kit::WaitCursor wait;
        DataSet qbm;
        OpenQBM(xServerName(), qbm, false, false);
        // The seek by customer number further down depends on this order being active.
        qbm.setOrderTag(QStringLiteral("QBM01"));
        // A name's beginning is looked up in the name tag, and only the
        // customers found there are read; a text a name or telephone holds
        // is looked for in every record.
        qbm.setQueriesThroughTags(true);
        // Copies the record the table stands on, so it may be called only when the table is not at
        // its end. The running number is the count so far plus one, padded to four places: the
        // first row gets "   1".
        const auto take = [&] {
            QStringList row;
            row << xPadLeft(QString::number(rows.size() + 1), 4);
            for (int c = CGuestNo; c < CRecNo; ++c)
                row << qbm.shownField(QLatin1String(kFields[c]));
            row << QString::number(qbm.recNo());
            rows << row;
        };
        if (text.startsWith(QLatin1Char('/'))) {
            // The typed number is brought into its stored form first, because both the seek and
            // the comparison after it use that form.
            const QString number = GuestRecords::GuestNo(text.mid(1));
            qbm.seek(number);
            // The seek alone does not prove a match: the record must exist, not be deleted, and
            // carry exactly this number.
            if (!qbm.eof() && !qbm.deleted() && qbm.field(QStringLiteral("QBM01")) == number) take();
        } else {
            qbm.setQuery(filterFor(text));
            for (qbm.goTop(); !qbm.eof() && rows.size() < kMaxRows; qbm.skip(1))
                take();
        }
    }
    AdvStringGrid1->loadRows(rows);
    if (rows.isEmpty()) {
        LabelMessage->setText(notFoundText());
        ButtonSelect->setEnabled(false);
        return;
    }
    LabelMessage->clear();
    ButtonSelect->setEnabled(true);
    // Puts the cursor on the last customer found: with three rows, that is model row 2. F12 then
    // picks that one unless the user moves.
    AdvStringGrid1->setCurrentIndex(AdvStringGrid1->model()->index(int(rows.size()) - 1, CGuestNo));
    AdvStringGrid1->setFocus();
}

// Builds the answer from the grid's cells. The button passes true and gets the grade trimmed; a
// double click passes false and gets it as the cell holds it.
void TFormQBGuestSeek::Pick(bool byButton) {
    const int row = AdvStringGrid1->currentDataRow();
    // Zero or less means that no data row is current.
    if (row <= 0) return;
    const auto cell = [&](int c) { return AdvStringGrid1->cell(row, c); };
    m_action = QStringLiteral("FND");
    m_answer.GuestNo = cell(CGuestNo);
    m_answer.RegDate = cell(CRegDate);
    m_answer.GuestName = xTrim(cell(CName));
    m_answer.Grade = byButton ? xTrim(cell(CGrade)) : cell(CGrade);
    m_answer.PostCode = cell(CPost);
    m_answer.Address = xTrim(cell(CAddress));
    m_answer.AddressDetail = xTrim(cell(CDetail));
    m_answer.RoadName = cell(CRoad);
    m_answer.Phone = cell(CPhone);
    m_answer.Mobile1 = cell(CMobile1);
    m_answer.Mobile2 = cell(CMobile2);
    m_recNo = xStrToInt(cell(CRecNo));
    // A row without a customer number is not accepted, and the dialog stays open.
    if (!xIsBlank(m_answer.GuestNo)) accept();
}

void TFormQBGuestSeek::NewGuest() {
    // Checked here as well as on the button, so the method holds to the rule whichever way it is
    // called.
    if (!AllowNew) return;
    m_action = QStringLiteral("NEW");
    // There is no record yet, so the position is zero, and the answer is reset to drop anything
    // left from an earlier pick.
    m_recNo = 0;
    m_answer = Answer();
    m_answer.Mobile1 = m_answer.Mobile2 = QStringLiteral("01");
    const QString text = xTrim(EditSeek->text());
    // The mobile test must come before the general digit test, since "010..." also starts with a
    // digit. So "0101234" goes to Mobile1, "021234" to Phone, and a text without a leading digit
    // to the name. Mobile2 keeps its "01" in each case.
    if (text.startsWith(QLatin1String("01")))
        m_answer.Mobile1 = text;
    else if (startsWithDigit(text))
        m_answer.Phone = text;
    else
        m_answer.GuestName = text;
    m_answer.GuestNo = GuestRecords(xServerName()).NextGuestNo();
    accept();
}

void TFormQBGuestSeek::Cancel() {
    m_action = QStringLiteral("CAN");
    reject();
}
