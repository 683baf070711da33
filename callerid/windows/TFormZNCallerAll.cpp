/*
 * Shows the logged calls in a grid and lets the user open, delete, re-check or export them.
 * LoadCalls fetches only the places of the calls; the grid then asks rowCells for a row's texts,
 * which reads them through two DataSets that the form keeps open. Grid rows count from 1, so row r
 * belongs to entry r - 1 of m_calls. The editing actions open DataSets of their own. The
 * bulk-delete dialog at the end runs the day-range functions over one or both tables.
 */
#include "callerid/windows/TFormZNCallerAll.h"

#include "callerid/windows/CallHistory.h"
#include "core/excel/TFormDBF2Excel.h"
#include "core/kit/TxGrid.h"
#include "core/kit/xErrorHandler.h"
#include "core/kit/xFileDialog.h"
#include "core/kit/xMessage.h"
#include "core/kit/xWaitCursor.h"
#include "core/tables/DataSet.h"
#include "core/tables/uLibZN.h"
#include "core/module/xModule.h"
#include "platform/fs/paths.h"
#include "platform/seams/clock.h"

#include <QApplication>

#include <malloc.h>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>

namespace qb::callerid {

namespace {

const QColor kHistoryGrey(0xEB, 0xEB, 0xEB);
const QColor kHistoryYellow(255, 255, 0);
const QString kHistoryCrLf = QStringLiteral("\r\n");

// 'T' opens the recent calls; every other letter falls to the history.
void openHistoryTable(QChar table, tables::DataSet& ds) {
    if (table == QLatin1Char('T'))
        OpenZNCIDT(xServerName(), ds, false, false);
    else
        OpenZNCID(xServerName(), ds, false, false);
}

} // namespace

TFormZNCallerAll::TFormZNCallerAll(QWidget* parent) : TxForm(parent) {
    setObjectName(QStringLiteral("FormZNCallerAll"));
    setWindowTitle(QStringLiteral(" CID 수신내역"));
    setModal(true);
    setPositionKey(QStringLiteral("ZNCallerAll"), 170, 10);

    Grid = new kit::TxStringGrid(this);
    Grid->setObjectName(QStringLiteral("AdvStringGrid1"));
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->verticalHeader()->setDefaultSectionSize(19);
    Grid->verticalHeader()->hide();
    Grid->setTextElideMode(Qt::ElideNone);
    Grid->setFixedColumns(1);
    const auto col = [](const char* key, const char* title, char align = 'L') {
        return kit::TxColumn(QString::fromLatin1(key), QString::fromUtf8(title), 64, align);
    };
    // The columns stand in the order in which rowCells returns its texts, and the Col... indexes
    // address them by position. A column added or moved here must change there as well.
    Grid->setColumns({col("SEQ", "순번", 'R'), col("CIDDATE", "수신일시"), col("CIDTELE", "전화번호"),
                      col("CIDLINE", "회선구분"), col("CIDSERI", "고객번호"), col("CIDNAME", "고객명"),
                      col("CIDADDR", "비고"), col("CIDDATA", "수신정보"), col("CIDSNUM", "일련번호"),
                      col("CIDMODE", "C"), col("CIDBUFF", "B"), col("CIDSTAT", "S"), col("TABLE", "T"),
                      col("RECNO", "자료위치", 'R')});
    connect(Grid, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        // The model counts rows from 0, the grid's cell functions from 1.
        const int r = index.row() + 1;
        if (!xIsBlank(Grid->cell(r, ColSeri))) kit::guarded([this] { OpenClick(); });
    });

    ButtonOpen = newButton("ButtonOpen", QStringLiteral("고객정보[F3]"), QStringLiteral("해당 고객번호의 고객정보로 이동합니다."));
    ButtonDelete = newButton("ButtonDelete", QStringLiteral("자료삭제[F4]"), QStringLiteral("현재 위치의 자료를 삭제합니다."));
    ButtonBulk = newButton("ButtonBulk", QStringLiteral("일괄삭제[F5]"), QStringLiteral("기간을 지정하여 일괄삭제합니다."));
    ButtonRecheck = newButton("ButtonRecheck", QStringLiteral("고객정보재확인[F6]"),
                              QStringLiteral("등록 안된 곳에서 걸려온 전화번호의 고객정보를 다시 한번 확인합니다"));
    ButtonExcel = newButton("ButtonExcel", QStringLiteral("엑셀로 저장[F7]"), QStringLiteral("외부 엑셀화일로 저장합니다."));
    ButtonClose = newButton("ButtonClose", QStringLiteral("창닫기[Esc]"));
    onClick(ButtonOpen, [this] { OpenClick(); });
    onClick(ButtonDelete, [this] { DeleteClick(); });
    onClick(ButtonBulk, [this] { BulkDeleteClick(); });
    onClick(ButtonRecheck, [this] { RecheckClick(); });
    onClick(ButtonExcel, [this] { ExcelClick(); });
    onClick(ButtonClose, [this] { close(); });
    bindKey(Qt::Key_F3, ButtonOpen);
    bindKey(Qt::Key_F4, ButtonDelete);
    bindKey(Qt::Key_F5, ButtonBulk);
    bindKey(Qt::Key_F6, ButtonRecheck);
    bindKey(Qt::Key_F7, ButtonExcel);
    bindKey(Qt::Key_Escape, ButtonClose);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {ButtonOpen, ButtonDelete, ButtonBulk, ButtonRecheck, ButtonExcel})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(ButtonClose);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(2, 2, 2, 2);
    l->addLayout(buttons);
    l->addWidget(Grid, 1);
    resize(1000, 560);
}

TFormZNCallerAll::~TFormZNCallerAll() = default;

void TFormZNCallerAll::FormShow() {
    LoadCalls();
}

void TFormZNCallerAll::FormClose() {
    // The rows go first, because their source reads through m_calls and the two tables released
    // below. m_lastRow is kept, so the next opening can return to the same row.
    Grid->clearRows();
    m_calls = QList<THistoryRef>();
    m_history.reset();
    m_recent.reset();
    // The list's rows were many small pieces: the heap they leave goes back
    // to the system, not only to the allocator.
    malloc_trim(0);
}

// Reads one call when the grid asks for it. The table it lies in is opened at the first row that
// needs it and stays open for later rows, so a list without history rows does not open the history
// here.
QStringList TFormZNCallerAll::rowCells(int r) {
    const THistoryRef& at = m_calls.at(r - 1);
    const bool recent = at.Table == QLatin1Char('T');
    std::unique_ptr<tables::DataSet>& table = recent ? m_recent : m_history;
    if (!table) {
        table = std::make_unique<tables::DataSet>();
        openHistoryTable(at.Table, *table);
    }
    CallLog log(*table);
    TCallRow c;
    // A record that can't be read gives a row with empty call texts. The row still carries its
    // table and record number, so the numbering of the rows below does not shift.
    if (!log.ReadShown(at.RecNo, c)) c = TCallRow();
    return {xIntToStrPad(r, 6),
            c.Date + QLatin1Char(' ') + c.Time,
            xTrim(c.Tele),
            xTrim(c.Line),
            xTrim(c.Seri),
            xTrim(c.Name),
            xTrim(c.Addr),
            xTrim(c.Data),
            xTrim(c.SNum),
            c.Mode,
            c.Buff,
            c.Stat,
            QString(at.Table),
            QString::number(at.RecNo)};
}

// Rebuilds the list from the tables, at opening and again after a bulk delete. The user's rights
// are applied to the buttons each time.
void TFormZNCallerAll::LoadCalls() {
    kit::WaitCursor wait;
    ButtonDelete->setEnabled(xRightDel());
    ButtonBulk->setEnabled(xRightDel());
    ButtonExcel->setEnabled(xRightPrt());
    // Closed before the new list is made; rowCells opens them again when a row is read.
    m_history.reset();
    m_recent.reset();
    m_calls = CallHistoryRefs(xServerName(), RowLimit);
    kit::TxRowModel::RowSource source;
    source.rows = int(m_calls.size());
    source.read = [this](int r) { return rowCells(r); };
    // Only the sequence and the telephone column are coloured; an empty pair leaves a cell as it
    // is. A "B" in the CIDBUFF column turns both yellow and comes before the other rules.
    // Otherwise the sequence is grey and the telephone alternates: row 1 white, row 2 grey.
    source.colors = [](int r, int c, const QStringList& cells) -> QPair<QColor, QColor> {
        if (c != ColTele && c != ColSeq) return {};
        if (cells.value(ColBuff) == QLatin1String("B")) return {Qt::black, kHistoryYellow};
        if (c == ColSeq) return {Qt::black, kHistoryGrey};
        return {Qt::black, r % 2 ? QColor(Qt::white) : kHistoryGrey};
    };
    Grid->setRowSource(std::move(source));
    // Must follow setRowSource, since the widths are measured on cells read through that source.
    fitColumns();
    const int last = Grid->rowCount() - 1;
    if (last >= 1) {
        // The row number is kept, not the call: after a reload the same row may show another one.
        // If that row no longer exists, the last row is chosen.
        selectRow(m_lastRow >= 1 && m_lastRow <= last ? m_lastRow : last);
        Grid->setFocus();
    }
}

// Up to 4000 grid rows, title row included, are all measured. With 5001, r runs from 1 to 2000,
// jumps to 3001 and ends at 5000, so 1000 rows in between are not read.
void TFormZNCallerAll::fitColumns() {
    const QFontMetrics fm(Grid->font());
    const int rows = Grid->rowCount();
    const int columns = Grid->colCount();
    QList<int> widest(columns);
    for (int c = 0; c < columns; ++c)
        widest[c] = fm.horizontalAdvance(Grid->columns()[c].title);
    // A long grid is measured on its first and last rows: the texts of a
    // column are alike. Row by row: each row's call is read once.
    for (int r = 1; r < rows; r = (r == 2000 && rows > 4000) ? rows - 2000 : r + 1)
        for (int c = 0; c < columns; ++c)
            widest[c] = std::max(widest[c], fm.horizontalAdvance(Grid->cell(r, c)));
    // The text gets 12 pixels of room and the column stops at 300: a widest text of 100 gives 112,
    // one of 400 gives 300.
    for (int c = 0; c < columns; ++c)
        Grid->setColumnWidth(c, std::min(widest[c] + 4 + 8, 300));
}

void TFormZNCallerAll::selectRow(int r) {
    // Numbers outside the data rows are ignored, so callers may pass a row without checking it.
    if (r < 1 || r >= Grid->rowCount()) return;
    Grid->setCurrentIndex(Grid->model()->index(r - 1, ColDateTime));
}

void TFormZNCallerAll::markDeleted(int r) {
    for (int c : {int(ColTele), int(ColSeq)}) {
        const QModelIndex index = Grid->model()->index(r - 1, c);
        // The present background is read back and set again with the red text, so a yellow mark
        // stays visible on a deleted row.
        const QColor background = Grid->model()->data(index, Qt::BackgroundRole).value<QColor>();
        Grid->setCellColors(r, c, Qt::red, background.isValid() ? background : QColor(Qt::white));
    }
}

void TFormZNCallerAll::OpenClick() {
    const int r = Grid->currentDataRow();
    if (r < 1) return;
    m_lastRow = r;
    // Checked here as well as in the double click, because the button and its key come straight to
    // this method.
    if (xIsBlank(Grid->cell(r, ColSeri)) || !OnOpenRecord) return;
    TOpenRecordArgs a;
    a.Phone = Grid->cell(r, ColTele);
    // Trimmed and then padded on the left to ten characters, because the grid holds the number
    // without its blanks.
    a.Number = xPadLeft(xTrim(Grid->cell(r, ColSeri)), 10);
    a.Kind = Grid->cell(r, ColMode);
    a.Line = Grid->cell(r, ColLine);
    a.CidKey = Grid->cell(r, ColSNum);
    OnOpenRecord(nullptr, a);
}

void TFormZNCallerAll::DeleteClick() {
    const int r = Grid->currentDataRow();
    if (r < 1) return;
    m_lastRow = r;
    tables::DataSet ds;
    openHistoryTable(Grid->cell(r, ColTable).at(0), ds);
    CallLog log(ds);
    TCallRow row;
    // The record is read afresh, so the question shows what the table holds now, not the grid's
    // text. If it can't be read, the click ends without a question.
    if (!log.Read(Grid->cell(r, ColRecNo).toLongLong(), row)) return;
    const QString question = QStringLiteral("확실히 자료를 삭제하겠습니까 ?") + kHistoryCrLf + kHistoryCrLf +
                             QStringLiteral("수신일자: ") + row.Date + kHistoryCrLf + QStringLiteral("수신시간: ") +
                             row.Time + kHistoryCrLf + QStringLiteral("전화번호: ") + row.Tele + kHistoryCrLf +
                             QStringLiteral("고객번호: ") + row.Seri + kHistoryCrLf + QStringLiteral("고객성명: ") +
                             row.Name + kHistoryCrLf + kHistoryCrLf;
    if (!xMessageYN(question)) return;
    // The row stays, in red: the grid is what was there when it was opened.
    if (log.Remove(row.RecNo)) markDeleted(r);
}

void TFormZNCallerAll::BulkDeleteClick() {
    // Kept for LoadCalls, which falls back to the last row when no row was selected or the list
    // has become shorter.
    m_lastRow = Grid->currentDataRow();
    {
        // The block destroys the dialog before the list is loaded again. The reload runs even if
        // nothing was deleted, as the dialog's answer is not looked at.
        TFormZNCallerComp comp(this);
        comp.TableKind = QStringLiteral("A");
        comp.exec();
    }
    LoadCalls();
}

// Goes from the selected row to the end and looks up again the calls that have no customer number.
// Found owners are written to the table first and then shown in the same grid rows, so the list is
// not reloaded and its row numbers stay valid.
void TFormZNCallerAll::RecheckClick() {
    const int from = Grid->currentDataRow();
    if (from < 1) return;
    const QString question = QStringList{QStringLiteral("고객정보 재확인"), QString(),
                                         QStringLiteral("등록 안된 곳에서 걸려온 전화번호의 고객정보를 다시 한번 확인합니다"),
                                         QStringLiteral("처음부터가 아닌 현재위치부터 마지막위치까지 처리됩니다"),
                                         QStringLiteral("확실히 진행하겠습니까 ?"), QString()}
                                 .join(kHistoryCrLf);
    if (!xMessageYN(question)) return;
    int count = 0;
    {
        kit::WaitCursor wait;
        // Both tables are opened once for the whole pass, and each row picks its log by the table
        // letter in the grid.
        tables::DataSet history;
        tables::DataSet recent;
        openHistoryTable(QLatin1Char('D'), history);
        openHistoryTable(QLatin1Char('T'), recent);
        CallLog historyLog(history);
        CallLog recentLog(recent);
        for (int r = from; r < Grid->rowCount(); ++r) {
            CallLog& log = Grid->cell(r, ColTable) == QLatin1String("T") ? recentLog : historyLog;
            TCallRow row;
            // Rows past the table's end (or deleted since) are passed over.
            if (!log.Read(Grid->cell(r, ColRecNo).toLongLong(), row)) continue;
            // Moves the selection along with the work; rows that already have an owner are passed
            // too.
            selectRow(r);
            if (!xIsBlank(Grid->cell(r, ColSeri))) continue;
            TCallerData data;
            // The number comes from the CIDDATA column, not from the telephone column. False
            // covers a number that is too short, a lookup without a result and a failed write
            // alike, and the row is then left as it was and not counted.
            if (!RecheckCallOwner(log, row.RecNo, Grid->cell(r, ColData), OnLookup, LookupFlag, data)) continue;
            // Read back after the write, so the grid shows the texts as the record holds them.
            log.Read(row.RecNo, row);
            Grid->setCell(r, ColName, xTrim(row.Name));
            Grid->setCell(r, ColAddr, xTrim(row.Addr));
            Grid->setCell(r, ColSeri, xTrim(row.Seri));
            Grid->setCell(r, ColMode, row.Mode);
            ++count;
        }
    }
    xMessage(QString::number(count) + QStringLiteral("건의 자료가 갱신되었습니다."));
}

QString TFormZNCallerAll::ExcelFileName() {
    // 5 March 2024 gives "CID-24-03-05.XLS". The day comes from the program's Clock.
    return QStringLiteral("CID-") + qb::Clock::today().toString(QStringLiteral("yy-MM-dd")) + QStringLiteral(".XLS");
}

void TFormZNCallerAll::ExcelClick() {
    const QString folder = paths::native(paths::join(xProgramDir(), QStringLiteral("DOC")));
    // Made before the dialog opens, since the dialog is to start in this folder. An empty file
    // name afterwards ends the export.
    paths::makeDir(folder);
    const QString file = xSaveFileDialog(this, folder, ExcelFileName(), QStringLiteral("XLS"),
                                         QStringLiteral("Excel Files (*.XLS)|*.XLS"));
    if (file.isEmpty()) return;
    xExcelFromGrid(this, Grid, QStringLiteral("ZNCID"), file);
}

// ---------------------------------------------------------------- bulk delete

TFormZNCallerComp::TFormZNCallerComp(QWidget* parent)
    : TxDaysDeleteDialog(parent, QStringLiteral("ZNCallerComp"), QStringLiteral("수신일자"),
                         QStringLiteral("수신자료")) {}

// Opens the chosen tables one after the other, history first, and hands each to `act`. The DataSet
// lives for one turn of the loop, so `act` must not keep a reference to it.
void TFormZNCallerComp::forEachTable(const std::function<void(tables::DataSet&)>& act) {
    kit::WaitCursor wait;
    // The browser lists both tables: its range goes from whichever holds the calls.
    const bool recent = TableKind == QLatin1String("T") || TableKind == QLatin1String("A");
    // "T" means the recent table alone, "A" both, and any other value the history alone.
    const bool history = TableKind != QLatin1String("T");
    for (const QChar table : {QLatin1Char('D'), QLatin1Char('T')}) {
        if (!(table == QLatin1Char('T') ? recent : history)) continue;
        tables::DataSet ds;
        openHistoryTable(table, ds);
        act(ds);
    }
}

qint64 TFormZNCallerComp::countDays(const QString& from, const QString& to) {
    qint64 n = 0;
    // CountCallDays refuses the same blank or reversed ranges as DeleteCallDays, so both give 0
    // for them.
    forEachTable([&](tables::DataSet& ds) { n += CountCallDays(ds, from, to); });
    return n;
}

qint64 TFormZNCallerComp::deleteDays(const QString& from, const QString& to) {
    m_deleted = 0;
    // Added up in the member table by table, so if the second table throws, the count of the first
    // is still there.
    forEachTable([&](tables::DataSet& ds) { m_deleted += DeleteCallDays(ds, from, to); });
    return m_deleted;
}

} // namespace qb::callerid
