/*
 * Exports rows from one of three sources to an .XLS workbook through a modal window. On show, the
 * offered captions are taken from the source, the drop-downs are filled, and the choice last saved
 * for the caller is restored. A save first stages the chosen columns into m_sheet, which the
 * grid's model reads by pointer, and then writes that same sheet to disk. Staging depends on the
 * offered captions, so the window has to be shown, or at least have run its show step, before a
 * fill is useful. The free functions at the end set the window up for callers and share the
 * messages around a write.
 */
#include "core/excel/TFormDBF2Excel.h"

#include "core/kit/TxCursor.h"
#include "core/kit/TxGrid.h"
#include "core/kit/xFileDialog.h"
#include "core/kit/xLauncher.h"
#include "core/kit/xMessage.h"
#include "core/kit/xProgress.h"
#include "core/kit/xProgressTerm.h"
#include "core/report/xPrtOn.h"
#include "core/module/xModule.h"
#include "core/module/xModuleShell.h"
#include "platform/fs/paths.h"
#include "platform/ini/inifile.h"
#include "platform/seams/clock.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include <memory>

namespace paths = qb::paths;
namespace workfile = qb::report::workfile;
using qb::kit::TxCursor;

namespace {

const QString kExportFilter = QStringLiteral("Excel Files (*.XLS)|*.XLS");

QString iniPath() {
    return xProgramLogFile(QStringLiteral("DBF2XLS.INI"));
}

// The key is one-based and padded to two digits, so box 0 is stored as "F01" and box 39 as "F40".
// Changing the form would orphan the choices already saved.
QString choiceKey(int i) {
    return QStringLiteral("F%1").arg(i + 1, 2, 10, QLatin1Char('0'));
}

// Sheet column letters: A .. Z, AA .. AN.
QString exportColumnLetter(int i) {
    if (i < 26) return QString(QChar('A' + i));
    // From 26 on, the first letter comes from the quotient less one and the second from the
    // remainder: 26 gives AA, and 39 gives 39 / 26 = 1, so A, and 39 % 26 = 13, so N.
    return QString(QChar('A' + i / 26 - 1)) + QChar('A' + i % 26);
}

// A report value that reads as a time ("09:30") is quoted, so that the sheet
// keeps it as the report printed it.
QString quoteTime(const QString& value) {
    // Only the length and the colon in third place are tested, so any five-character text of that
    // shape is quoted, digits or not.
    if (value.size() == 5 && value[2] == QLatin1Char(':')) return QLatin1Char('"') + value + QLatin1Char('"');
    return value;
}

// The caption row of the sheet: the chosen columns' captions.
QStringList captionsOf(const QStringList& offered, const QList<int>& chosen);

QStringList reportCells(const QByteArray& record) {
    QStringList cells = workfile::cellsOf(record);
    // The caption record and the data records go through the same cut, so a column index taken
    // from the captions means the same cell in every row.
    if (cells.size() > TFormDBF2Excel::MaxOffered) cells.resize(TFormDBF2Excel::MaxOffered);
    return cells;
}

} // namespace

// ---------------------------------------------------------------- staging grid

// MyGrid shows the staged sheet: row 0 as its headings, the rows below.
class TFormDBF2Excel::StagingModel : public QAbstractTableModel {
  public:
    using QAbstractTableModel::QAbstractTableModel;

    // The column count is that of the longest row and is cached here, so this has to be called
    // again whenever the rows of the sheet change, even if the pointer stays the same.
    void setSheet(const qb::xls::Sheet* sheet) {
        beginResetModel();
        m_sheet = sheet;
        m_columns = 0;
        if (m_sheet)
            for (const QStringList& r : m_sheet->rows)
                m_columns = std::max(m_columns, int(r.size()));
        endResetModel();
    }
    int rowCount(const QModelIndex& parent = {}) const override {
        // Row 0 of the sheet serves as headings and is not counted; the max keeps an empty sheet
        // at 0 instead of -1.
        return parent.isValid() || !m_sheet ? 0 : std::max(0, int(m_sheet->rows.size()) - 1);
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : m_columns;
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole || !m_sheet || !index.isValid()) return {};
        // View row r is sheet row r + 1. value() returns a blank for an index past the end, so
        // rows shorter than the widest one need no padding.
        return m_sheet->rows.value(index.row() + 1).value(index.column());
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override {
        if (role != Qt::DisplayRole) return {};
        if (o == Qt::Vertical) return section + 1;
        return m_sheet && !m_sheet->rows.isEmpty() ? m_sheet->rows[0].value(section) : QString();
    }

  private:
    // Not owned: it points at the form's m_sheet, and the form clears it before that member is
    // destroyed.
    const qb::xls::Sheet* m_sheet = nullptr;
    int m_columns = 0;
};

// ---------------------------------------------------------------- the window

TFormDBF2Excel::TFormDBF2Excel(QWidget* parent) : TxForm(parent) {
    setObjectName(QStringLiteral("FormDBF2Excel"));
    setWindowTitle(QStringLiteral(" 엑셀(Excel)로 저장하기"));
    setPositionKey(QStringLiteral("DBF2Excel"), 100, 32);

    GroupBoxCells = new QGroupBox(QStringLiteral(" 셀( Cell ) 선택작업 "), this);
    GroupBoxCells->setObjectName(QStringLiteral("GroupBoxCells"));
    auto* cells = new QGridLayout(GroupBoxCells);
    constexpr int perRow = 8;
    for (int i = 0; i < ChoiceCount; ++i) {
        auto* label = new QLabel(exportColumnLetter(i), GroupBoxCells);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* combo = new QComboBox(GroupBoxCells);
        combo->setObjectName(QStringLiteral("ComboBoxF%1").arg(i + 1, 2, 10, QLatin1Char('0')));
        combo->setMaxVisibleItems(40);
        combo->setMinimumContentsLength(10);
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        connect(combo, &QComboBox::currentIndexChanged, this, [this] { showChoice(); });
        cells->addWidget(label, i / perRow, (i % perRow) * 2);
        cells->addWidget(combo, i / perRow, (i % perRow) * 2 + 1);
        ComboBoxes.append(combo);
    }

    LabelPlace = new QLabel(QStringLiteral("저장위치 :"), this);
    StaticTextMsg = new QLabel(this);
    StaticTextMsg->setObjectName(QStringLiteral("StaticTextMsg"));
    StaticTextMsg->setStyleSheet(QStringLiteral("color: red;"));

    MyGrid = new QTableView(this);
    MyGrid->setObjectName(QStringLiteral("MyGrid"));
    // The grid is the model's parent and deletes it, so m_model must not be used once MyGrid is
    // gone.
    m_model = new StagingModel(MyGrid);
    m_model->setSheet(&m_sheet);
    MyGrid->setModel(m_model);
    MyGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MyGrid->verticalHeader()->setDefaultSectionSize(18);

    ButtonHelp = new QPushButton(QStringLiteral("    도움말[F1]"), this);
    ButtonHelp->setObjectName(QStringLiteral("ButtonHelp"));
    ButtonSave = new QPushButton(QStringLiteral("   엑셀(XLS)로 저장하기[F6] "), this);
    ButtonSave->setObjectName(QStringLiteral("ButtonSave"));
    ButtonClose = new QPushButton(QStringLiteral("   작업완료[Esc]"), this);
    ButtonClose->setObjectName(QStringLiteral("ButtonClose"));

    auto* info = new QHBoxLayout;
    info->addWidget(LabelPlace);
    info->addWidget(StaticTextMsg, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ButtonHelp);
    buttons->addStretch(1);
    buttons->addWidget(ButtonSave);
    buttons->addWidget(ButtonClose);
    auto* l = new QVBoxLayout(this);
    l->addWidget(GroupBoxCells);
    l->addLayout(info);
    l->addWidget(MyGrid, 1);
    l->addLayout(buttons);
    resize(980, 600);

    onClick(ButtonHelp, [] { xShowHelp(QStringLiteral("u_cow134"), QStringLiteral("u")); });
    onClick(ButtonSave, [this] { SaveClicked(); });
    onClick(ButtonClose, [this] { done(0); });
    bindKey(Qt::Key_F1, ButtonHelp);
    bindKey(Qt::Key_F6, ButtonSave);
    bindKey(Qt::Key_Escape, ButtonClose);
}

TFormDBF2Excel::~TFormDBF2Excel() {
    // The staging model reads m_sheet, which goes before the dialog's own
    // destructor hides the grid (and its header asks the model for sizes).
    if (m_model) m_model->setSheet(nullptr);
}

QString TFormDBF2Excel::sectionName() const {
    // Everything from the first "." on is dropped, so "ABC.DBF" and "ABC" share one saved choice.
    // An empty result means the choice is neither read nor saved.
    return xTrim(Section.section(QLatin1Char('.'), 0, 0));
}

void TFormDBF2Excel::offerColumns() {
    m_offered.clear();
    ButtonSave->setEnabled(true);
    if (SourceKind == QLatin1String("DBF")) {
        const qint64 n = DataSet ? DataSet->count() : 0;
        StaticTextMsg->setText(QStringLiteral("해당자료가 %1개 존재합니다").arg(n));
        for (const FieldPair& p : FieldList) {
            // Captions are added in step with FieldList and stop at the first blank field, so
            // position c in m_offered is also position c in FieldList. FillFromTable() relies on
            // that; skipping an entry here instead of stopping would shift the columns.
            if (xIsBlank(p.field) || m_offered.size() >= MaxOffered) break;
            m_offered.append(p.caption);
        }
    } else if (SourceKind == QLatin1String("ADV")) {
        const int n = SourceGrid ? SourceGrid->rowCount() - 1 : 0;
        StaticTextMsg->setText(QStringLiteral("해당자료가 %1개 존재합니다").arg(n));
        for (int c = 0; SourceGrid && c < SourceGrid->colCount() && c < MaxOffered; ++c)
            m_offered.append(xTrim(SourceGrid->cell(0, c)));
    } else {
        StaticTextMsg->clear();
        // The first record supplies the captions. With no records at all, or no cells in the
        // first, saving is disabled, since there would be nothing to choose from.
        const QList<QByteArray> records = workfile::records(ReportFile);
        if (records.isEmpty()) {
            xMessage(QStringLiteral("엑셀로 전환할 자료가 존재하지 않아서 더 이상의 진행이 불가능합니다."));
            ButtonSave->setEnabled(false);
            return;
        }
        m_offered = reportCells(records[0]);
        if (m_offered.isEmpty()) {
            xMessage(QStringLiteral("셀이 존재하지 않아서 엑셀로의 전환이 불가능합니다."));
            ButtonSave->setEnabled(false);
        }
    }
}

void TFormDBF2Excel::FormShow() {
    m_dataFolder = xServerName();
    // Where the workbook goes, before anything is written.
    LabelPlace->setText(QStringLiteral("저장위치 : ") +
                        (xIsBlank(FileName) ? QStringLiteral("저장할 때 파일을 선택합니다")
                                            : QDir::toNativeSeparators(QDir::cleanPath(FileName))));
    // This must come before the boxes are filled, because their items are the captions it
    // collects.
    offerColumns();
    const QString section = sectionName();
    const qb::IniFile ini(iniPath());
    for (int i = 0; i < ChoiceCount; ++i) {
        QComboBox* combo = ComboBoxes[i];
        combo->clear();
        // The blank item has to stay at index 0: showChoice() treats that index as "no choice".
        combo->addItem(QString());
        for (const QString& caption : m_offered)
            combo->addItem(xTrim(caption));
        // The fallback "_" stands for no choice, and showChoice() and ChosenColumns() skip it as
        // well as blank text.
        const QString chosen =
            section.isEmpty() ? QString() : xTrim(ini.readString(section, choiceKey(i), QStringLiteral("_")));
        // Restoring a saved choice does not run showChoice() through the signal; the call after
        // the loop does it once the boxes are filled.
        const QSignalBlocker still(combo);
        // A caption that is no longer offered gives -1 from findText(), so a stale saved choice
        // leaves the box empty rather than selecting another column.
        combo->setCurrentIndex(combo->findText(chosen, Qt::MatchExactly | Qt::MatchCaseSensitive));
    }
    showChoice();
}

void TFormDBF2Excel::showChoice() {
    // Boxes that name no column send every offered one: the boxes say which
    // goes where, and the grid shows the sheet's headings until rows are staged.
    bool named = false;
    for (QComboBox* combo : std::as_const(ComboBoxes)) {
        const QString text = xTrim(combo->currentText());
        named = named || (!text.isEmpty() && text != QLatin1String("_"));
        // The blank item is no choice: the box shows what goes there.
        if (combo->currentIndex() == 0) {
            const QSignalBlocker still(combo);
            // Qt shows a combo box's placeholder only at index -1, so the blank item is turned
            // into that. The blocker above keeps this change from calling showChoice() again.
            combo->setCurrentIndex(-1);
        }
    }
    // With nothing named, box i hints at offered column i, which is where a save would put it. As
    // soon as one box names a column the hints are cleared, because then only named columns are
    // sent.
    for (int i = 0; i < ChoiceCount; ++i)
        ComboBoxes[i]->setPlaceholderText(!named && i < m_offered.size() ? xTrim(m_offered[i]) : QString());
    // Once data rows are staged the grid keeps them when a box changes; the new choice takes
    // effect at the next save, which stages again.
    if (m_stagedRows > 0) return;
    qb::xls::Sheet headings;
    headings.rows.append(captionsOf(m_offered, ChosenColumns()));
    setStaged(std::move(headings));
}

void TFormDBF2Excel::FormClose() {
    const QString section = sectionName();
    if (section.isEmpty()) return;
    QList<qb::IniEntry> entries;
    // All boxes are stored, including empty ones, so a choice the user cleared does not come back
    // from an earlier save.
    for (int i = 0; i < ChoiceCount; ++i)
        entries.append({choiceKey(i), ComboBoxes[i]->currentText()});
    paths::makeDir(paths::native(xProgramLogDir()));
    qb::writeIniEntries(iniPath(), section, entries);
}

QList<int> TFormDBF2Excel::ChosenColumns() const {
    // Captions are compared trimmed, as the drop-downs list them, so that a
    // caption the caller pads for its own grid can still be chosen.
    QStringList trimmed;
    for (const QString& c : m_offered)
        trimmed.append(xTrim(c));
    QList<int> out;
    // The order of the boxes is the order of the sheet, and boxes without a choice leave no gap:
    // if only B and D name columns, those become the first and second columns written. The same
    // column may be picked twice and is then written twice.
    for (const QComboBox* combo : ComboBoxes) {
        const QString text = xTrim(combo->currentText());
        if (text.isEmpty() || text == QLatin1String("_")) continue;
        const qsizetype at = trimmed.indexOf(text);
        if (at >= 0) out.append(int(at));
    }
    // This fallback is bounded by the offered columns and not by the boxes, so with 50 offered and
    // none named, all 50 are sent although there are 40 boxes.
    if (out.isEmpty())
        for (int i = 0; i < m_offered.size(); ++i)
            out.append(i);
    return out;
}

// ---------------------------------------------------------------- staging

void TFormDBF2Excel::setStaged(qb::xls::Sheet sheet) {
    // The order matters: the sheet is replaced in place, the model is then told so that it
    // recounts the columns, and fitColumns() last, as it asks the model for that count.
    m_sheet = std::move(sheet);
    m_stagedRows = std::max(0, int(m_sheet.rows.size()) - 1);
    m_model->setSheet(&m_sheet);
    fitColumns();
}

void TFormDBF2Excel::fitColumns() {
    const QFontMetrics fm(MyGrid->font());
    const int columns = m_model->columnCount();
    m_sheet.columnWidths = QList<int>(columns, 0);
    // The caption row is measured too, so a long heading widens its column just as a long value
    // does.
    for (const QStringList& row : m_sheet.rows)
        for (int c = 0; c < row.size() && c < columns; ++c)
            if (!row[c].isEmpty())
                m_sheet.columnWidths[c] = std::max(m_sheet.columnWidths[c], fm.horizontalAdvance(row[c]));
    // The view draws a cell's text inside a margin on each side.
    const int margins = 2 * (MyGrid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, MyGrid) + 1);
    for (int c = 0; c < columns; ++c) {
        // The sheet keeps the text width plus 4, and the view gets its margins on top: a widest
        // text of 60 pixels is stored as 64 and shown at 64 + margins. The margins stay out of the
        // stored width.
        m_sheet.columnWidths[c] += 4;
        MyGrid->setColumnWidth(c, m_sheet.columnWidths[c] + margins);
    }
}

namespace {
// The progress window of a staging run, which the user may stop. It is
// repainted (and pending events run) as often as a person can see it move,
// not for every row: painting it dominated a long run. The stop flag is
// still looked at for every row.
class StagingProgress {
  public:
    explicit StagingProgress(int max) : m_form(std::make_unique<TFormProgressTerm>()) {
        m_form->SetTitle(QStringLiteral("셀(Cell)전환작업 진행중"));
        m_form->SetMax(max);
        m_form->show();
    }
    // False once the user stopped the run.
    bool step(int position) {
        if (!m_clock.isValid() || m_clock.elapsed() >= kPaintMs) {
            m_form->SetPosition(position);
            m_clock.restart();
        }
        return !m_form->Cancelled;
    }
    // Destroys the window early, so step() must not be called afterwards. Closing twice, or
    // closing and then leaving scope, does no harm.
    void close() { m_form.reset(); }

  private:
    static constexpr int kPaintMs = 30;
    std::unique_ptr<TFormProgressTerm> m_form;
    QElapsedTimer m_clock;
};

// The caption row of the sheet: the chosen columns' captions.
QStringList captionsOf(const QStringList& offered, const QList<int>& chosen) {
    QStringList captions;
    for (int c : chosen)
        captions.append(xTrim(offered[c]));
    return captions;
}
} // namespace

void TFormDBF2Excel::FillFromTable() {
    m_stopped = false;
    if (!DataSet) return;
    TxCursor& ds = *DataSet;
    const QList<int> chosen = ChosenColumns();
    qb::xls::Sheet sheet;
    sheet.rows.append(captionsOf(m_offered, chosen));

    // Rows are counted as the cursor lets them through (its query, deleted
    // records hidden), so the sheet gets exactly the records listed.
    qint64 n = ds.count();
    // The cap leaves room for the caption row: 65,530 + 1 = 65,531 rows, within the 65,536 an .XLS
    // sheet can hold. It also makes the narrowing to int below lossless.
    if (n > MaxTableRows) {
        n = MaxTableRows;
        xMessage(
            QStringLiteral("엑셀로 저장가능한 자료갯수는 65,530개 입니다.\r\n나머지 자료는 엑셀로 저장되지 "
                           "않으니 주의 바랍니다."));
    }
    const qint64 saved = ds.recNo();
    StagingProgress progress{int(n)};
    // The caller's record is current again however the scan ends; a failure
    // to get back there must not hide the one that ended the scan.
    const auto restore = qScopeGuard([&] {
        // The guard is declared after the progress window and so runs before that is destroyed.
        // The exception is caught here because one escaping during unwinding would end the
        // program.
        progress.close();
        try {
            ds.go(saved);
        } catch (const std::exception& e) {
            qWarning("Excel export: record %lld not restored: %s", saved, e.what());
        }
    });

    ds.goTop();
    // Both bounds are needed: n enforces the row cap, and eof() ends the scan if the cursor runs
    // out before the counted number of records.
    for (qint64 row = 1; row <= n && !ds.eof(); ++row) {
        // The stop is checked before the record is read, so a stop seen at row 101 leaves 100
        // complete rows staged, and these are still written.
        if (!progress.step(int(row))) {
            m_stopped = true;
            break;
        }
        QStringList cells;
        for (int c : chosen) {
            const FieldPair& pair = FieldList[c];
            const QString name = xTrim(pair.field);
            if (name.startsWith(QLatin1String("UDF-"), Qt::CaseInsensitive)) {
                QString value = QStringLiteral("UDF");
                // The two characters after "UDF-" are the number: "UDF-07" gives 7.
                const int nn = xStrToInt(name.mid(4, 2));
                // Both callbacks run when both are set, on the same value, so the second sees and
                // may replace what the first left. They get the live cursor and must leave it on
                // the current record, since the scan steps on from wherever it stands.
                if (UserFieldProc) UserFieldProc(m_dataFolder, nn, ds, value, UserFieldTag);
                if (OnUserField) OnUserField(m_dataFolder, nn, ds, value, UserFieldTag);
                cells.append(xTrim(value));
            } else {
                cells.append(xTrim(ds.shownField(name)));
            }
        }
        sheet.rows.append(cells);
        ds.skip(1);
    }
    setStaged(std::move(sheet));
}

void TFormDBF2Excel::FillFromGrid() {
    m_stopped = false;
    if (!SourceGrid) return;
    const QList<int> chosen = ChosenColumns();
    qb::xls::Sheet sheet;
    QStringList captions;
    QList<int> source; // the grid column of each sheet column
    for (int c : chosen) {
        const QString caption = xTrim(m_offered[c]);
        captions.append(caption);
        // The list stays parallel to the captions: a caption not found in the grid keeps -1 and
        // yields blank cells below, so the columns after it do not shift.
        int found = -1;
        for (int g = 0; g < SourceGrid->colCount() && found < 0; ++g)
            if (xTrim(SourceGrid->cell(0, g)) == caption) found = g;
        source.append(found);
    }
    sheet.rows.append(captions);

    const int n = SourceGrid->rowCount() - 1;
    StagingProgress progress(n);
    for (int row = 1; row <= n; ++row) {
        if (!progress.step(row)) {
            m_stopped = true;
            break;
        }
        QStringList cells;
        for (int g : source)
            cells.append(g < 0 ? QString() : xTrim(SourceGrid->cell(row, g)));
        sheet.rows.append(cells);
    }
    // The progress window goes before the staged rows are shown and measured.
    progress.close();
    setStaged(std::move(sheet));
}

void TFormDBF2Excel::FillFromReportFile() {
    m_stopped = false;
    const QList<QByteArray> records = workfile::records(ReportFile);
    const int n = int(records.size());
    StaticTextMsg->setText(QStringLiteral("해당자료가 %1개 존재합니다").arg(std::max(0, n - 1)));
    if (n == 0) return;
    const QList<int> chosen = ChosenColumns();
    qb::xls::Sheet sheet;
    sheet.rows.append(captionsOf(m_offered, chosen));

    StagingProgress progress(n - 1);
    for (int j = 0; j < n; ++j) {
        if (!progress.step(j)) {
            m_stopped = true;
            break;
        }
        // The caption record still passes through step() above, at position 0, but adds no row,
        // because the chosen captions are already row 0 of the sheet.
        if (j == 0) continue; // the caption record
        const QStringList values = reportCells(records[j]);
        QStringList cells;
        // A record with fewer cells than the caption record gives blanks through value(). A cell
        // such as 09:30 reaches the sheet with its quotes.
        for (int c : chosen)
            cells.append(xTrim(quoteTime(values.value(c))));
        sheet.rows.append(cells);
    }
    progress.close();
    setStaged(std::move(sheet));
}

// ---------------------------------------------------------------- writing

QString TFormDBF2Excel::DefaultName() const {
    QString source;
    if (SourceKind == QLatin1String("DBF")) {
        // The folder and the last extension are dropped, so a table file COW.DBF proposes
        // DOLVEN-COW- followed by the date. A table without a usable name falls back to "DBF".
        source = DataSet ? QFileInfo(DataSet->tableName()).completeBaseName() : QString();
        if (source.isEmpty()) source = QStringLiteral("DBF");
    } else if (SourceKind == QLatin1String("ADV")) {
        source = QStringLiteral("ADV");
    } else {
        source = QStringLiteral("SDF");
    }
    return QStringLiteral("DOLVEN-") + source + qb::Clock::today().toString(QStringLiteral("-yy-MM-dd")) +
           QStringLiteral(".XLS");
}

void TFormDBF2Excel::WriteXls() {
    QString path;
    if (!xIsBlank(FileName)) {
        path = paths::native(xTrim(FileName));
        // The folder of a preset name is created here, so callers may pass a path whose folder
        // does not exist yet.
        paths::makeDir(QFileInfo(path).absolutePath());
    } else {
        const QString folder = paths::native(paths::join(xProgramDir(), QStringLiteral("DOC")));
        paths::makeDir(folder);
        path = xSaveFileDialog(this, folder, DefaultName(), QStringLiteral("XLS"), kExportFilter);
        // Cancelling the dialog ends the export with nothing written; the staged rows stay in the
        // grid.
        if (path.isEmpty()) return;
        path = paths::native(path);
    }
    // Declining to overwrite leaves the old file as it is and ends the export.
    if (!xExcelMayReplace(path)) return;

    qb::xls::WriteResult result;
    {
        // The inner block destroys the progress window before any of the result messages below
        // appear.
        TFormProgress progress;
        progress.SetTitle(QStringLiteral("엑셀파일로 저장중입니다."));
        progress.SetMax(int(m_sheet.rows.size()));
        progress.show();
        QElapsedTimer clock;
        clock.start();
        result = qb::xls::writeXls(path, m_sheet, [&](int done) {
            // Repainting at most about every 30 ms keeps the window from slowing the write. A
            // short write may finish without moving the bar at all.
            if (clock.elapsed() < 30) return;
            progress.SetPosition(done);
            clock.restart();
        });
    }
    if (!result.ok()) {
        xExcelWriteFailed(path, result);
        return;
    }
    // Checked after the write result, so a failure is reported as such even for a stopped run. A
    // partial file gets the row count instead of the offer to open it.
    if (m_stopped) {
        xMessage(QStringLiteral("작업이 중지되어 %1건만 저장하였습니다.").arg(m_stagedRows));
        return;
    }
    xExcelWritten(path);
}

// Every save stages afresh, so it picks up the current choice of columns. Any SourceKind other
// than "DBF" or "ADV" is taken as a report file, as in offerColumns().
void TFormDBF2Excel::SaveClicked() {
    if (SourceKind == QLatin1String("DBF"))
        FillFromTable();
    else if (SourceKind == QLatin1String("ADV"))
        FillFromGrid();
    else
        FillFromReportFile();
    // Lets the grid paint the staged rows before the file dialog or the write takes over.
    QCoreApplication::processEvents();
    WriteXls();
}

// ---------------------------------------------------------------- callers

void xExcelFromTable(QWidget* parent, TxCursor* table, const QList<TFormDBF2Excel::FieldPair>& fields,
                     const QString& section, const QString& fileName) {
    TFormDBF2Excel w(parent);
    w.SourceKind = QStringLiteral("DBF");
    w.DataSet = table;
    w.FieldList = fields;
    w.Section = section;
    w.FileName = fileName;
    // Blocks until the window is closed, so the table has to stay valid only for the length of
    // this call.
    w.exec();
}

void xExcelFromGrid(QWidget* parent, qb::kit::TxStringGrid* grid, const QString& section,
                    const QString& fileName) {
    TFormDBF2Excel w(parent);
    w.SourceKind = QStringLiteral("ADV");
    w.SourceGrid = grid;
    w.Section = section;
    w.FileName = fileName;
    w.exec();
}

QAction* xAddExcelItem(qb::kit::TxDBGrid* grid, const QString& caption, const QString& section,
                       const QList<TFormDBF2Excel::FieldPair>& fields, const QString& fileName) {
    return grid->addPopupItem(caption, [grid, section, fields, fileName] {
        // Built at each click and not when the item is added, so a grid without given fields
        // exports the columns it has at that moment. Computed columns are left out, as are those
        // with a blank field, which would otherwise end the list early.
        QList<TFormDBF2Excel::FieldPair> list = fields;
        if (list.isEmpty())
            for (const qb::kit::TxColumn& c : grid->columns())
                if (!c.compute && !xIsBlank(c.field)) list.append({c.field, c.title});
        // The export scans with the grid's own cursor, so the grid is frozen first or it would
        // follow every record. The guard unfreezes it on return and on an exception alike.
        grid->freeze();
        const auto thaw = qScopeGuard([grid] { grid->unfreeze(); });
        xExcelFromTable(grid->window(), grid->cursor(), list, section, fileName);
    });
}

QAction* xAddExcelItem(qb::kit::TxStringGrid* grid, const QString& caption, const QString& section,
                       const QString& fileName) {
    return grid->addPopupItem(
        caption, [grid, section, fileName] { xExcelFromGrid(grid->window(), grid, section, fileName); });
}

bool xExcelMayReplace(const QString& path) {
    // The question is asked only when the file exists; a new path is accepted without one.
    return !QFileInfo::exists(path) ||
           xMessageYN(QStringLiteral("파일 %1 이미 존재합니다. 덮어쓰시겠습니까  ?").arg(path));
}

void xExcelWriteFailed(const QString& path, const qb::xls::WriteResult& result) {
    QApplication::beep();
    // A file that could not be written names itself and why; a sheet the format cannot hold says why.
    const QString detail = result.fileError ? result.error : path + QStringLiteral("\r") + result.error;
    xMessage(QStringLiteral("문제가 발생하여 자료를 저장할 수 없습니다.\r\r") + detail);
}

void xExcelWritten(const QString& path) {
    QApplication::beep();
    if (xMessageYN(QStringLiteral("작업을 정상적으로 완료하였습니다.\r\r") + path +
                   QStringLiteral(" 엑셀파일을 지금 열어보겠습니끼 ?")))
        xShellOpen(path);
}

QString xDocExcelFile(const QString& name, bool withHour) {
    // A second export of the same name on the same day gives the same path and so leads to the
    // overwrite question; with the hour, that happens only within the same hour. Date and hour
    // come from a single clock reading, so they cannot disagree at midnight.
    const QString stamp = withHour ? qb::Clock::now().toString(QStringLiteral("-yy-MM-dd-HH"))
                                   : qb::Clock::today().toString(QStringLiteral("-yy-MM-dd"));
    return paths::join(paths::join(xProgramDir(), QStringLiteral("DOC")),
                       QStringLiteral("DOLVEN-") + name + stamp + QStringLiteral(".XLS"));
}
