/*
 * Lists one owner's calls from two tables in one grid and exports that grid. ShowCalls sets the
 * owner before it runs the window, because FormShow lays out the grid and loads the calls from
 * those fields. LoadCalls runs readCalls once per table with the same row list and the same list
 * of marks, so numbering, limit and marks run on from the first table into the second; only then
 * does it fill, colour and size the grid.
 */
#include "outreach/anniversaries/TFormZNTel.h"

#include "core/excel/TFormDBF2Excel.h"
#include "core/kit/TxGrid.h"
#include "core/kit/xErrorHandler.h"
#include "core/kit/xWaitCursor.h"
#include "core/tables/DataSet.h"
#include "platform/text/cp949.h"
#include "core/tables/uLibZN.h"
#include "core/module/xModule.h"
#include "core/module/xModuleQuery.h"
#include "platform/fs/paths.h"

#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>

namespace qb::outreach {

namespace {
const QColor kMarkedCall(255, 255, 0);
// Zero-based place of CIDTELE in SetupGrid's column list; it has to move with that column, or the
// yellow lands on another one.
constexpr int kPhoneColumn = 2;
} // namespace

TFormZNTel::TFormZNTel(QWidget* parent) : TxForm(parent) {
    setObjectName(QStringLiteral("FormZNTel"));
    setWindowTitle(QStringLiteral(" 수신내역"));
    setModal(true);
    setPositionKey(QStringLiteral("ZNTel"), 100, 280);

    AdvStringGrid1 = new kit::TxStringGrid(this);
    AdvStringGrid1->setObjectName(QStringLiteral("AdvStringGrid1"));
    AdvStringGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    AdvStringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    AdvStringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    AdvStringGrid1->verticalHeader()->setDefaultSectionSize(19);
    AdvStringGrid1->verticalHeader()->hide();
    AdvStringGrid1->setTextElideMode(Qt::ElideNone);
    AdvStringGrid1->setFixedColumns(1);
    ButtonExcel = newButton("ButtonExcel", QStringLiteral("엑셀로 저장[F5]"));
    ButtonClose = newButton("ButtonClose", QStringLiteral("닫기[Esc]"));
    onClick(ButtonExcel, [this] { ExcelClick(); });
    onClick(ButtonClose, [this] { accept(); });
    bindKey(Qt::Key_F5, ButtonExcel);
    bindKey(Qt::Key_Escape, ButtonClose);
    SetupGrid();

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ButtonExcel);
    buttons->addWidget(ButtonClose);
    auto* l = new QVBoxLayout(this);
    l->addWidget(AdvStringGrid1, 1);
    l->addLayout(buttons);
    resize(860, 520);
}

TFormZNTel::~TFormZNTel() = default;

void TFormZNTel::SetupGrid() {
    AdvStringGrid1->setColumns({{QStringLiteral("SEQ"), QStringLiteral("순번"), 40, 'R'},
                                {QStringLiteral("CIDDATE"), QStringLiteral("수신일시"), 130},
                                {QStringLiteral("CIDTELE"), QStringLiteral("전화번호"), 110},
                                {QStringLiteral("CIDLINE"), QStringLiteral("회선구분"), 60},
                                {QStringLiteral("CIDNAME"), QStringLiteral("고객명"), 100},
                                {QStringLiteral("CIDADDR"), QStringLiteral("고객주소"), 300}});
    AdvStringGrid1->clearRows();
    // Calls are counted from row 1, so 3000 calls need 3001 rows.
    AdvStringGrid1->setRowCount(MaxCalls + 1);
}

void TFormZNTel::FormShow() {
    SetupGrid();
    LoadCalls();
}

// One arg call puts in both texts at once, so a "%2" inside the number would stay as it is.
QString TFormZNTel::CallFilter() const {
    return QStringLiteral("( %1 = CIDSERI ) .and. ( %2 = CIDMODE ) ").arg(xQuoted(OwnerNo), xQuoted(OwnerKind));
}

void TFormZNTel::readCalls(void (*open)(const QString&, tables::DataSet&, bool, bool), QList<QStringList>& rows,
                           QList<int>& marked) const {
    tables::DataSet ds;
    open(xServerName(), ds, false, false);
    // The owner's calls lie together in the number's tag, in date and time
    // order there as in the date tag: the window reads them, not the log.
    ds.setOrderTag(QStringLiteral("CIDSERI"));
    const QString owner = cp949::fit(OwnerNo, ds.fieldWidth(QStringLiteral("CIDSERI")));
    // The same key at both ends keeps the walk on this one number. The scope says nothing about
    // CIDMODE, so the filter still has to pick the kind of owner.
    ds.setScope(owner, owner);
    ds.setQuery(CallFilter());
    const auto text = [&ds](const char* field) { return ds.fieldTrim(QString::fromLatin1(field)); };
    // `rows` holds the calls of both tables: once the first has given 3000, the second adds none.
    for (ds.goTop(); !ds.eof() && rows.size() < MaxCalls; ds.skip(1)) {
        // After 40 calls from the first table, the second one goes on with 41.
        const int n = int(rows.size()) + 1;
        rows.append({xIntToStrPad(n, 4), text("CIDDATE") + QLatin1Char(' ') + text("CIDTIME"), text("CIDTELE"),
                     text("CIDLINE"), text("CIDNAME"), text("CIDADDR")});
        if (text("CIDBUFF") == QLatin1String("B")) marked.append(n);
    }
}

// Each table is read under its own guard into the shared lists, so rows read before a failure stay
// in them and are shown.
void TFormZNTel::LoadCalls() {
    kit::WaitCursor wait;
    QList<QStringList> rows;
    QList<int> marked;
    // A log that cannot be read is reported; the calls of the other are still listed.
    kit::guarded([&] { readCalls(OpenZNCID, rows, marked); });
    kit::guarded([&] { readCalls(OpenZNCIDT, rows, marked); });
    AdvStringGrid1->loadRows(rows);
    for (const int row : std::as_const(marked))
        AdvStringGrid1->setCellColors(row, kPhoneColumn, QColor(Qt::black), kMarkedCall);
    fitColumns();
    // An empty list has no last row to select: the index below would be -1.
    if (rows.isEmpty()) return;
    // The model counts rows from 0 where the marks count from 1: with 41 calls the last one is
    // model row 40. Column 1 is the first one beside the fixed column.
    AdvStringGrid1->setCurrentIndex(AdvStringGrid1->model()->index(int(rows.size()) - 1, 1));
    AdvStringGrid1->setFocus();
}

// Sizes each column by its widest text over all rows, so it has to run after the grid is loaded.
void TFormZNTel::fitColumns() {
    const QFontMetrics fm(AdvStringGrid1->font());
    // The view draws a cell's text inside a margin on each side.
    const int margins = 2 * (AdvStringGrid1->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr,
                                                                  AdvStringGrid1) + 1);
    for (int c = 0; c < AdvStringGrid1->colCount(); ++c) {
        int widest = 0;
        for (int r = 0; r < AdvStringGrid1->rowCount(); ++r)
            widest = std::max(widest, fm.horizontalAdvance(AdvStringGrid1->cell(r, c)));
        AdvStringGrid1->setColumnWidth(c, widest + 4 + margins);
    }
}

// The name depends on the owner's number alone, so a second export for the same owner goes to the
// same path.
QString TFormZNTel::ExcelFileName() const {
    return QDir::cleanPath(paths::join(paths::join(xProgramDir(), QStringLiteral("DOC")),
                                       QStringLiteral("DOLVEN-수신내역-") + xTrim(OwnerNo) + QStringLiteral(".XLS")));
}

void TFormZNTel::ExcelClick() {
    // The folder has to be there before the export writes into it.
    paths::makeDir(paths::join(xProgramDir(), QStringLiteral("DOC")));
    xExcelFromGrid(this, AdvStringGrid1, QStringLiteral("ZNTEL"), ExcelFileName());
}

void ShowCalls(QWidget* parent, const QString& kind, const QString& number) {
    TFormZNTel window(parent);
    window.OwnerKind = kind;
    window.OwnerNo = number;
    window.exec();
}

} // namespace qb::outreach
