/*
 * Shows two lists of orders, those wanting a cash receipt or tax invoice and those already given
 * one, and issues or cancels receipts row by row. The grid cells are the working store: a
 * ReceiptOrder is written out as text when a list loads, and issuing or cancelling reads the cells
 * back by column constant, so cell order, captions and constants must agree. Each row goes through
 * OrderPayments, which locks the order and calls back for the service request and the receipt's
 * own record. A run ends by reloading its list from the tables. FormShow has to come first, since
 * it sets the data folder that the loads and requests use.
 */
#include "billing/receivables/TFormQBCashSend.h"

#include "billing/cashreceipts/ECashRecords.h"
#include "billing/cashreceipts/ECashService.h"
#include "billing/taxdocs/TaxBaroService.h"
#include "billing/taxdocs/TaxDocuments.h"
#include "core/excel/TFormDBF2Excel.h"
#include "core/kit/TxGrid.h"
#include "core/kit/WindowRegistry.h"
#include "core/kit/error.h"
#include "core/kit/xErrorHandler.h"
#include "core/kit/xMessage.h"
#include "core/kit/xWaitCursor.h"
#include "core/tables/DataSet.h"
#include "core/tables/uLibZN.h"
#include "core/module/xModule.h"
#include "core/main/xModuleHooks.h"
#include "orders/desk/OrderRecords.h"
#include "orders/desk/OrderRules.h"
#include "orders/desk/TFormQBOrderData.h"
#include "platform/fs/paths.h"
#include "platform/seams/clock.h"

#include <QAction>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using qb::billing::ReceiptList;
using qb::billing::ReceiptOrder;
using qb::billing::ReceiptOutcome;
using qb::kit::TxColumn;
using qb::kit::TxStringGrid;
using qb::tables::DataSet;
namespace receipt = qb::orders::receipt;

namespace {

const QColor kCashSendTicked(255, 255, 0);
// The hex value in the note is in blue, green, red order, so B5 CB CC turns into red CC, green CB,
// blue B5 here.
const QColor kCashSendHeading(0xCC, 0xCB, 0xB5); // $B5CBCC
constexpr int kCashSendRowHeight = 18;

// The trim drops the blanks around the figure. The sales text made here is read back into a number
// by issueRow, so a change of mask must stay readable for xStrToInt.
QString cashSendAmountText(qint64 value, const char* mask) {
    return xTrim(xFormat(QString::number(value), QString::fromLatin1(mask)));
}

// Null when no such window is registered or it is of another type; callers test for that.
TGuestCard* cashSendGuestCard() {
    return dynamic_cast<TGuestCard*>(qb::kit::WindowRegistry::instance().find(QStringLiteral("FormQBGuest")));
}

// Columns 0 to 14, the same on both lists; 12 is the box.
QList<TxColumn> commonColumns(const QString& tickCaption) {
    // Matched by position with commonCells: a column added or moved here needs the same change
    // there and in the column constants. Both lists share these fifteen, which lets the box, name,
    // amount and receipt number be read with the same constants from either grid.
    return {TxColumn({}, QStringLiteral("순번"), 40, 'R'),
            TxColumn({}, QStringLiteral("영수증번호"), 96),
            TxColumn({}, QStringLiteral("상태"), 36),
            TxColumn({}, QStringLiteral("접수일시"), 120),
            TxColumn({}, QStringLiteral("  고객번호"), 80, 'R'),
            TxColumn({}, QStringLiteral("고객명"), 90),
            TxColumn({}, QStringLiteral("   판매금액"), 90, 'R'),
            TxColumn({}, QStringLiteral("   택배비"), 78, 'R'),
            TxColumn({}, QStringLiteral("입금일자"), 80),
            TxColumn({}, QStringLiteral("입금은행"), 96),
            TxColumn({}, QStringLiteral("입금자명"), 96),
            TxColumn({}, QStringLiteral("영수증"), 64),
            TxColumn({}, tickCaption, 50),
            TxColumn({}, QStringLiteral("영수상태"), 70),
            TxColumn({}, QStringLiteral("영수결과"), 200)};
}

} // namespace

// ---------------------------------------------------------------- texts

QString TFormQBCashSend::noOrderNoText() {
    return QStringLiteral("접수번호가 공백이라서 처리가 안됩니다\r고객지원실로 문의바랍니다");
}
// Stands in for the service's answer when a cancellation has no number to work with, or when the
// receipt records do not hold the number.
QString TFormQBCashSend::noReceiptText() {
    return QStringLiteral("영수번호없음");
}

// ---------------------------------------------------------------- layout

TFormQBCashSend::TFormQBCashSend(QWidget* parent) : TxForm(parent) {
    setObjectName(QStringLiteral("FormQBCashSend"));
    setWindowTitle(QStringLiteral(" 영수관리 - 전자세금계산서/현금영수증 발행"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setPositionKey(QStringLiteral("QBCashSend"), 120, 30);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    buildListTab(Tab1, 1);
    buildListTab(Tab2, 2);
    PageControl1->addTab(Tab1.Page, QStringLiteral(" 1.승인대상 "));
    PageControl1->addTab(Tab2.Page, QStringLiteral(" 2.승인완료 "));

    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(4, 4, 4, 4);
    l->addWidget(PageControl1);
    resize(1022, 600);
    // Comes last because it connects the buttons and grids that buildListTab has created.
    wire();
}

TFormQBCashSend::~TFormQBCashSend() = default;

// Builds one page; `list` is 1 for the orders to issue and 2 for those issued. Buttons of the
// first page keep the bare object name and those of the second get a "2", as AdvSmoothButtonSend
// and AdvSmoothButtonSend2.
void TFormQBCashSend::buildListTab(ListTab& tab, int list) {
    tab.Page = new QWidget;
    tab.Page->setObjectName(QStringLiteral("TabSheet%1").arg(list));
    tab.Grid = new TxStringGrid(tab.Page);
    tab.Grid->setObjectName(QStringLiteral("AdvStringGrid%1").arg(list));
    tab.Grid->setFixedColumns(1);
    tab.Grid->setFixedColor(kCashSendHeading);
    tab.Grid->setTextElideMode(Qt::ElideNone);
    tab.Grid->verticalHeader()->setDefaultSectionSize(kCashSendRowHeight);
    tab.ActionExcel = tab.Grid->addPopupItem(
        QStringLiteral("&1. 엑셀로 저장하기 - 화면에 보이는 자료를 엑셀파일로 저장합니다"),
        [this] { ExportList(); });
    tab.ActionExcel->setObjectName(QStringLiteral("PopUpExcel0%1").arg(list));

    const QString n = QString::number(list);
    tab.ButtonSend =
        newButton(qPrintable("AdvSmoothButtonSend" + (list == 2 ? n : QString())),
                  list == 1 ? QStringLiteral("   승인작업[F12]") : QStringLiteral("   승인취소[F12]"));
    tab.ButtonGuest = newButton(qPrintable("AdvSmoothButtonGuest" + (list == 2 ? n : QString())),
                                QStringLiteral(" 거래처정보[F2]"));
    // The second list has no such button. The layout below tests the pointer, so ListTab must
    // start it out as null.
    if (list == 1) tab.ButtonOrder = newButton("AdvSmoothButtonOrder", QStringLiteral(" 오더변경[F3]"));
    tab.ButtonRefresh = newButton(qPrintable("AdvSmoothButtonRefresh" + (list == 2 ? n : QString())),
                                  QStringLiteral(" 화면갱신[F4]"));
    tab.ButtonExit = newButton(qPrintable("AdvSmoothButtonExit" + (list == 2 ? n : QString())),
                               QStringLiteral(" 닫기[Esc]"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(tab.ButtonSend);
    buttons->addStretch(1);
    buttons->addWidget(tab.ButtonGuest);
    if (tab.ButtonOrder) buttons->addWidget(tab.ButtonOrder);
    buttons->addWidget(tab.ButtonRefresh);
    buttons->addWidget(tab.ButtonExit);
    auto* l = new QVBoxLayout(tab.Page);
    l->setContentsMargins(4, 4, 4, 4);
    l->addWidget(tab.Grid, 1);
    l->addLayout(buttons);
}

void TFormQBCashSend::wire() {
    onClick(Tab1.ButtonSend, [this] { IssueReceipts(); });
    onClick(Tab2.ButtonSend, [this] { CancelReceipts(); });
    onClick(Tab1.ButtonOrder, [this] { OpenOrderWindow(); });
    bindKey(Qt::Key_F3, Tab1.ButtonOrder);
    for (ListTab* tab : {&Tab1, &Tab2}) {
        onClick(tab->ButtonGuest, [this] { ShowGuest(); });
        onClick(tab->ButtonRefresh, [this] { Refresh(); });
        onClick(tab->ButtonExit, [this] { close(); });
        // Each key presses the button of the tab in front: the others are hidden.
        bindKey(Qt::Key_F12, tab->ButtonSend);
        bindKey(Qt::Key_F2, tab->ButtonGuest);
        bindKey(Qt::Key_F4, tab->ButtonRefresh);
        bindKey(Qt::Key_Escape, tab->ButtonExit);
        TxStringGrid* grid = tab->Grid;
        // A box toggled in the grid itself passes through setTick as well, so its colour follows
        // its state. Toggles in other columns are ignored.
        connect(grid, &TxStringGrid::checkToggled, this, [this, grid](int row, int column, bool on) {
            if (column == PColTick) setTick(grid, row, on);
        });
    }
    connect(Tab1.Grid, &QAbstractItemView::doubleClicked, this, qb::kit::guard([this](const QModelIndex& i) {
                if (i.isValid()) OpenOrderWindow();
            }));
    connect(PageControl1, &QTabWidget::currentChanged, this,
            qb::kit::guard([this](int index) { tabChanged(index); }));
}

// ---------------------------------------------------------------- show, tabs, lists

void TFormQBCashSend::FormShow() {
    m_folder = xServerName();
    // Decided once per show: the customer buttons stay disabled when the customer window is not
    // there at this moment.
    for (ListTab* tab : {&Tab1, &Tab2})
        tab->ButtonGuest->setEnabled(cashSendGuestCard() != nullptr);
    {
        // With the signal blocked, going back from the second tab does not run tabChanged, which
        // would load the pending list once more on top of the load below.
        const QSignalBlocker quiet(PageControl1);
        PageControl1->setCurrentIndex(0);
    }
    SetUpPendingGrid();
    LoadPendingList();
}

int TFormQBCashSend::ActiveTab() const {
    // Counts from 1, like the `list` argument of buildListTab and loadList, while the tab widget
    // counts from 0.
    return PageControl1->currentIndex() + 1;
}

TxStringGrid* TFormQBCashSend::activeGrid() const {
    return ActiveTab() == 2 ? Tab2.Grid : Tab1.Grid;
}

// Gives the grid row counted from 1, or 0 when the grid's current row lies beyond its rows;
// callers take anything below 1 as no row.
int TFormQBCashSend::currentRow() const {
    TxStringGrid* grid = activeGrid();
    const int row = grid->currentDataRow();
    return row < grid->rowCount() ? row : 0;
}

// A change of tab always reads the list anew, so boxes the operator set before leaving a tab are
// not kept.
void TFormQBCashSend::tabChanged(int index) {
    if (index == 1) {
        SetUpDoneGrid();
        LoadDoneList();
    } else {
        SetUpPendingGrid();
        LoadPendingList();
    }
}

void TFormQBCashSend::Refresh() {
    if (ActiveTab() == 2)
        LoadDoneList();
    else
        LoadPendingList();
}

void TFormQBCashSend::SetUpPendingGrid() {
    QList<TxColumn> columns = commonColumns(QStringLiteral(" 승인"));
    // Continues at column 15 in the order fillPendingRow appends its cells, ending with the order
    // number in column 31 and the record number in 32.
    columns << TxColumn({}, QStringLiteral("구분"), 36) << TxColumn({}, QStringLiteral("사업자정보"), 150)
            << TxColumn({}, QStringLiteral("전화번호"), 110) << TxColumn({}, QStringLiteral("휴대폰1"), 110)
            << TxColumn({}, QStringLiteral("휴대폰2"), 110) << TxColumn({}, QStringLiteral("품목명"), 290)
            << TxColumn({}, QStringLiteral("묶음"), 36, 'R') << TxColumn({}, QStringLiteral("대표자명"), 120)
            << TxColumn({}, QStringLiteral("상호"), 200) << TxColumn({}, QStringLiteral("행정주소"), 320)
            << TxColumn({}, QStringLiteral("상세주소"), 320) << TxColumn({}, QStringLiteral("업태"), 280)
            << TxColumn({}, QStringLiteral("종목"), 280) << TxColumn({}, QStringLiteral("담당자명"), 160)
            << TxColumn({}, QStringLiteral("휴대폰"), 160) << TxColumn({}, QStringLiteral("이메일"), 240)
            << TxColumn({}, QStringLiteral("접수번호"), 124)
            << TxColumn({}, QStringLiteral("자료위치"), 80, 'R');
    Tab1.Grid->setColumns(columns);
    Tab1.Grid->clearRows();
}

void TFormQBCashSend::SetUpDoneGrid() {
    QList<TxColumn> columns = commonColumns(QStringLiteral(" 승인"));
    // Only four columns follow the common ones, so the order number is in column 17 here and not
    // in 31 as on the pending list. That is why cancelRow reads it with DColOrderNo.
    columns << TxColumn({}, QStringLiteral("품목명"), 290) << TxColumn({}, QStringLiteral("묶음"), 36, 'R')
            << TxColumn({}, QStringLiteral("접수번호"), 124)
            << TxColumn({}, QStringLiteral("자료위치"), 80, 'R');
    Tab2.Grid->setColumns(columns);
    Tab2.Grid->clearRows();
}

void TFormQBCashSend::LoadPendingList() {
    loadList(1);
}

void TFormQBCashSend::LoadDoneList() {
    loadList(2);
}

// Reads the list from the tables and rebuilds the grid, with the boxes back at their starting
// state. Issue and cancel runs end here, also after an error, so the operator sees what was really
// written.
void TFormQBCashSend::loadList(int list) {
    qb::kit::WaitCursor wait;
    TxStringGrid* grid = Tab(list).Grid;
    const QList<ReceiptOrder> rows = qb::billing::OrderPayments(m_folder).ReceiptOrders(
        list == 1 ? ReceiptList::Pending : ReceiptList::Done);
    grid->clearRows();
    // Grid row 0 is the caption row, so three orders need a row count of 4 and fill rows 1 to 3.
    grid->setRowCount(int(rows.size()) + 1);
    for (int i = 0; i < rows.size(); ++i)
        list == 1 ? fillPendingRow(i + 1, rows[i]) : fillDoneRow(i + 1, rows[i]);
    // With no orders there is no row to select, and the cursor and focus stay as they are.
    if (rows.isEmpty()) return;
    // The pending list opens at its last row, which has the highest order number, and the issued
    // list at its first.
    const int row = list == 1 ? grid->rowCount() - 1 : 1;
    // The model counts data rows from 0 where the grid's own calls count from 1: the last of three
    // orders is grid row 3 and model row 2.
    const QModelIndex at = grid->model()->index(row - 1, PColReceiptNo);
    grid->setCurrentIndex(at);
    grid->scrollTo(at);
    grid->setFocus();
}

namespace {

// Columns 0 to 14 of a row.
QStringList commonCells(int row, const ReceiptOrder& r, const QString& tickText) {
    // Same order as commonColumns. The customer number goes in as stored, since issueRow and the
    // customer window take it from this cell.
    return {xIntToStrPad(row, 4),
            r.receiptNo,
            r.state,
            r.date + QLatin1Char(' ') + r.time,
            r.customerNo,
            r.name,
            cashSendAmountText(r.sales, "999,999,999"),
            cashSendAmountText(r.freight, "9,999,999"),
            r.paidDate,
            r.bank,
            r.payer,
            r.kind,
            tickText,
            r.receiptState,
            r.resultText};
}

} // namespace

void TFormQBCashSend::fillPendingRow(int row, const ReceiptOrder& r) {
    // The buyer's details belong to a tax invoice; for any other kind those cells stay blank while
    // the columns remain, so later positions do not shift.
    const bool tax = r.kind == receipt::TaxInvoice;
    const auto buyer = [&](const QString& text) { return tax ? text : QString(); };
    QStringList cells = commonCells(row, r, QStringLiteral("제외"));
    cells << r.idKind << r.idNumber << r.phone << r.mobile << r.mobile2 << r.goods
          << xIntToStrPad(r.bundles, 3) << buyer(r.ceo) << buyer(r.company) << buyer(r.addr1)
          << buyer(r.addr2) << buyer(r.bizType) << buyer(r.bizItem) << buyer(r.contact)
          << buyer(r.contactMobile) << buyer(r.email) << r.orderKey << QString::number(r.recNo);
    // An order that takes no receipt has no box but a word in its place; its
    // result says why.
    if (!r.refusal.isEmpty()) cells[PColResult] = r.refusal;
    for (int c = 0; c < cells.size(); ++c)
        Tab1.Grid->setCell(row, c, cells[c]);
    // Without a box the row is out of reach: ToggleRow ignores it and IssueReceipts passes it
    // over, because both ask hasTick first.
    if (!r.refusal.isEmpty()) {
        clearTick(Tab1.Grid, row, QStringLiteral("발행불가"));
        return;
    }
    // An order without a fitting registration stays out until the operator takes it in.
    setTick(Tab1.Grid, row, !r.ready);
}

void TFormQBCashSend::fillDoneRow(int row, const ReceiptOrder& r) {
    QStringList cells = commonCells(row, r, QStringLiteral("취소"));
    cells << r.goods << xIntToStrPad(r.bundles, 3) << r.orderKey << QString::number(r.recNo);
    for (int c = 0; c < cells.size(); ++c)
        Tab2.Grid->setCell(row, c, cells[c]);
    // A tick here asks for cancellation, so each row starts without one.
    setTick(Tab2.Grid, row, false);
}

// ---------------------------------------------------------------- boxes

void TFormQBCashSend::setTick(TxStringGrid* grid, int row, bool on) {
    // What a tick means depends on the list: on the pending list it leaves the order out ("제외"),
    // on the issued list it picks the order for cancellation ("취소"). An invalid QColor sets no
    // colour of its own.
    grid->setCellCheck(row, PColTick, on);
    grid->setCellColors(row, PColTick, QColor(), on ? kCashSendTicked : QColor());
}

// Takes the box away, not just its tick, and puts a word or nothing in its place. From then on
// hasTick is false and the row can be neither toggled nor processed until the list is loaded
// again.
void TFormQBCashSend::clearTick(TxStringGrid* grid, int row, const QString& text) {
    grid->removeCellCheck(row, PColTick);
    grid->setCellColors(row, PColTick, QColor(), QColor());
    grid->setCell(row, PColTick, text);
}

bool TFormQBCashSend::hasTick(TxStringGrid* grid, int row) const {
    return grid->hasCellCheck(row, PColTick);
}

bool TFormQBCashSend::ticked(TxStringGrid* grid, int row) const {
    return grid->cellChecked(row, PColTick);
}

void TFormQBCashSend::ToggleRow(int row) {
    TxStringGrid* grid = activeGrid();
    // The caption row, a row past the end and a row without a box are left alone.
    if (row < 1 || row >= grid->rowCount() || !hasTick(grid, row)) return;
    setTick(grid, row, !ticked(grid, row));
}

bool TFormQBCashSend::FormKeyDown(QKeyEvent* e) {
    // Returning false leaves the key to others. Only a plain space with the focus in the grid is
    // taken, so a space pressed on a button still works that button.
    if (e->key() != Qt::Key_Space || e->modifiers() != Qt::NoModifier) return false;
    TxStringGrid* grid = activeGrid();
    if (!grid->hasFocus()) return false;
    const int row = currentRow();
    if (row < 1) return false;
    ToggleRow(row);
    // The cursor moves down after each space, also past a row without a box, so holding the key
    // runs through the list. On the last row it stays.
    if (row < grid->rowCount() - 1) {
        // `row` counts from 1 and the model from 0, so the same figure already names the next row:
        // from grid row 3, model row 3 is grid row 4.
        const QModelIndex next = grid->model()->index(row, grid->currentIndex().column());
        grid->setCurrentIndex(next);
    }
    return true;
}

// ---------------------------------------------------------------- issue

void TFormQBCashSend::IssueReceipts() {
    TxStringGrid* grid = Tab1.Grid;
    // A receipt names the shop that issues it: none goes out before the
    // shop's own details replace the placeholders.
    bool cash = false, tax = false;
    for (int row = 1; row < grid->rowCount(); ++row) {
        // On this list a tick means leave out, so the orders to issue are those whose box is there
        // and clear. The second loop below uses the same test; the two must stay alike, or a kind
        // could be sent without its settings being checked.
        if (!hasTick(grid, row) || ticked(grid, row)) continue;
        const QString kind = xTrim(grid->cell(row, PColKind));
        cash = cash || kind == receipt::CashReceipt;
        tax = tax || kind == receipt::TaxInvoice;
    }
    QStringList missing;
    if (cash) missing << qb::billing::ECashService(m_folder).MerchantMissingText();
    if (tax) missing << qb::billing::ReadEtaxSettings(m_folder).SellerMissingText();
    // A text is empty when nothing is missing. One that remains stops the whole run before any
    // request: with the tax invoice settings incomplete, the cash receipts among the rows wait
    // too.
    missing.removeAll(QString());
    if (!missing.isEmpty()) {
        xMessage(missing.join(QStringLiteral("\r\r")));
        return;
    }
    QStringList changed;
    // Rows another PC changed since the list was loaded were left out: the
    // list shows them as they are now, for the operator to look at and
    // issue again.
    const auto tellChanged = [&] {
        if (!changed.isEmpty()) xMessage(changedOrdersText(changed));
    };
    try {
        // Lives inside the try block, so the wait cursor is gone before the list is reloaded and
        // any message is shown.
        qb::kit::WaitCursor wait;
        for (int row = 1; row < grid->rowCount(); ++row)
            if (hasTick(grid, row) && !ticked(grid, row)) issueRow(row, changed);
    } catch (...) {
        // The rows before the one that failed are written: the list shows them so.
        LoadPendingList();
        // Orders left out before the failure are named first; then the error goes on to the
        // caller, and the rows after the failed one are not tried.
        tellChanged();
        throw;
    }
    LoadPendingList();
    tellChanged();
}

QString TFormQBCashSend::changedOrdersText(const QStringList& orders) {
    return QStringLiteral("다른 사용자가 변경한 주문이라서 발행하지 않았습니다.\r"
                          "목록을 다시 불러왔으니 확인 후 승인작업을 다시 하십시오.\r\r") +
           orders.join(QLatin1Char('\r'));
}

// Issues one row. Sales, kind and customer are taken from the cells, that is, as the operator saw
// them, and IssueOrderReceipt compares them with the order as it stands under the lock. An order
// that differs adds a line to `changed` and is not issued.
void TFormQBCashSend::issueRow(int row, QStringList& changed) {
    TxStringGrid* grid = Tab1.Grid;
    ReceiptOrder listed;
    listed.orderKey = grid->cell(row, PColOrderNo);
    listed.kind = xTrim(grid->cell(row, PColKind));
    listed.customerNo = grid->cell(row, PColGuestNo);
    listed.sales = xStrToInt(grid->cell(row, PColSales));
    const bool cash = listed.kind == receipt::CashReceipt;
    // A row of neither kind is passed over with nothing sent or written.
    if (!cash && listed.kind != receipt::TaxInvoice) return;
    // The amount is the one the lock has just read: equal to the row's, or
    // nothing is issued.
    const qint64 tax = xVatOfTotal(listed.sales);
    // The supply is the remainder and not a calculation of its own, so rounding cannot part the
    // two from the total: for sales of 26,000 and a tax of 2,364 it is 23,636.
    const qint64 supply = listed.sales - tax;
    ReceiptOutcome out;
    // Filled by issueTax when something failed after the invoice was registered. It is thrown only
    // at the end, once the order has been written, and it ends the run at this row.
    QString raised;
    ReceiptOrder stored;
    // The callback runs while the order is locked, and not at all when the order is missing,
    // already issued, refused or changed. Its result is also kept in `out`, because the step alone
    // does not tell whether the service accepted.
    const auto step = qb::billing::OrderPayments(m_folder).IssueOrderReceipt(
        listed,
        [&] {
            out = cash ? issueCash(row, supply, tax) : issueTax(row, supply, tax, raised);
            return out;
        },
        &stored);
    // The line names the order and customer, then gives old and new value for what differs.
    if (step == qb::billing::OrderPayments::ReceiptStep::Changed) {
        QString line = xTrim(listed.orderKey) + QLatin1Char(' ') + xTrim(grid->cell(row, PColName));
        if (stored.sales != listed.sales)
            line += QStringLiteral("  판매금액 %1 → %2")
                        .arg(cashSendAmountText(listed.sales, "999,999,999"),
                             cashSendAmountText(stored.sales, "999,999,999"));
        if (stored.kind != listed.kind) line += QStringLiteral("  영수증 %1 → %2").arg(listed.kind, stored.kind);
        if (stored.customerNo != xTrim(listed.customerNo))
            line += QStringLiteral("  고객번호 %1 → %2").arg(xTrim(listed.customerNo), stored.customerNo);
        changed << line;
        return;
    }
    // `out.ok` is also false when the callback never ran, so the step has to be tested too. An
    // order issued meanwhile on another PC thus gets an empty cell and not the word for a failure.
    const bool failed = step == qb::billing::OrderPayments::ReceiptStep::Written && !out.ok;
    clearTick(grid, row, failed ? receipt::Failed : QString());
    // The invoice stands and is written; what failed after it is shown now.
    if (!raised.isEmpty()) throw qb::Error(raised);
}

ReceiptOutcome TFormQBCashSend::issueCash(int row, qint64 supply, qint64 tax) {
    TxStringGrid* grid = Tab1.Grid;
    qb::billing::ECashRecords records(m_folder);
    qb::billing::ReceiptEntry e;
    // Taken before the request, so that a refused one can still hand the order the number that was
    // tried.
    e.receiptNo = records.NextReceiptNo();
    e.kind = grid->cell(row, PColIdKind);
    e.identity = grid->cell(row, PColIdNumber);
    e.supply = supply;
    e.vat = tax;
    const qb::billing::ECashRequest r =
        qb::billing::ECashService(m_folder).IssueReceipt(e.identity, e.kind, supply, tax);
    // A refusal adds no receipt record; number and message go into the order alone.
    if (!r.accepted) return {false, e.receiptNo, r.message};
    // Seven characters are year and month when the date has the form "2024.05.01": "2024.05".
    e.month = qb::billing::RequestDate(r.requestTime).left(7);
    e.ownerNo = grid->cell(row, PColGuestNo);
    e.ownerName = grid->cell(row, PColName);
    e.item = grid->cell(row, PColGoods);
    // The order gets the number AppendIssued returns, not the one proposed above.
    return {true, records.AppendIssued(e, r), QString()};
}

// Registers the invoice at the service first and stores the document after that, so a refused
// invoice leaves no document behind. `raised` carries out an error that came after registration.
ReceiptOutcome TFormQBCashSend::issueTax(int row, qint64 supply, qint64 tax, QString& raised) {
    namespace etax = qb::billing::etax;
    TxStringGrid* grid = Tab1.Grid;
    const auto c = [&](int column) { return grid->cell(row, column); };
    DataSet header, lines;
    OpenZNTAX(m_folder, header, true, false);
    OpenZNTAXB(m_folder, lines, true, false);
    qb::billing::TaxDocuments docs(header, lines);
    const QString today = xDateStr(qb::Clock::today());

    qb::billing::TTaxBaro t;
    t.DocNo = docs.FreeDocumentNo();
    t.CompName = c(PColCompany);
    t.CeoName = c(PColCeo);
    t.Addr1 = c(PColAddr1);
    t.Addr2 = c(PColAddr2);
    t.BizType = c(PColBizType);
    t.BizItem = c(PColBizItem);
    t.BizNo = c(PColIdNumber);
    t.ContactName = c(PColContact);
    t.Mobile = c(PColContactMob);
    t.Email = c(PColEmail);
    t.IssueKind = QStringLiteral("영수");
    t.IssueDate = today;
    t.PayKind = QStringLiteral("현금");
    t.State = etax::ToRegister;
    t.SupplyTotal = supply;
    t.TaxTotal = tax;
    t.GrandTotal = supply + tax;
    // The order's invoice is its one summary line.
    t.SummaryOnly = true;
    // One line stands for the whole order: quantity 1, with the supply as both unit price and
    // amount. The dots are removed from a copy, as `today` is needed unchanged for the stored
    // document; "2024.05.01" would become "20240501".
    t.Summary = {QString(today).remove(QLatin1Char('.')), c(PColGoods), QString(), 1, supply, supply, tax};
    const qb::billing::TaxBaroOutcome out = qb::billing::TaxBaroService(m_folder).RegisterInvoice(t);
    // The number tried goes back with the reason, for the order's failed state.
    if (!out.registered) return {false, t.DocNo, out.Text};

    // Registered: the document is kept, also when its attachment failed ("수정예정",
    // so that the next send replaces the invoice rather than adding one).
    qb::billing::TaxDocument doc;
    doc.number = t.DocNo;
    doc.date = today;
    doc.party.kind = QStringLiteral("P");
    doc.party.number = c(PColGuestNo);
    doc.party.bizNo = t.BizNo;
    doc.party.name = t.CompName;
    doc.party.representative = t.CeoName;
    doc.party.addr1 = t.Addr1;
    doc.party.addr2 = t.Addr2;
    doc.party.businessType = t.BizType;
    doc.party.businessItem = t.BizItem;
    doc.party.contact = t.ContactName;
    doc.party.mobile = t.Mobile;
    doc.party.email = t.Email;
    doc.issueKind = t.IssueKind;
    doc.payKind = t.PayKind;
    doc.state = out.ok ? etax::Registered : etax::ToUpdate;
    doc.supply = supply;
    doc.vat = tax;
    doc.total = supply + tax;
    // The single stored line carries the same supply and tax as the header, so the lines add up to
    // its totals.
    qb::billing::TaxLine line;
    line.date = today;
    line.item = c(PColGoods);
    line.unitPrice = supply;
    line.quantity = 1;
    line.amount = supply;
    line.vat = tax;
    doc.lines = {line};
    using Save = qb::billing::TaxDocuments::Save;
    Save saved = docs.SaveDocument(doc, 0);
    // Another PC took the number meanwhile: the next free one.
    for (int tries = 0; saved == Save::Duplicate && tries < 10; ++tries) {
        doc.number = docs.FreeDocumentNo();
        saved = docs.SaveDocument(doc, 0);
    }
    if (saved != Save::Saved)
        throw qb::Error(saved == Save::TooLarge ? qb::billing::TaxDocuments::TooLargeText()
                                                : qb::billing::TaxDocuments::DuplicateText());
    // Relies on SaveDocument leaving `header` on the record just saved. The key stored in ZNTAX28
    // is the one cancelTax later hands to the service, and it matters most when the loop above
    // gave the document another number than the one registered.
    header.change([&](DataSet& d) {
        d.setField(QStringLiteral("ZNTAX28"), out.MgtKey);
        if (!out.ok) d.setField(QStringLiteral("ZNTAX27"), out.Text);
    });
    raised = out.Raised;
    // A registered invoice counts as issued for the order even when a later part failed; the text
    // then goes along with the success. The number is the one the document was finally saved
    // under.
    return {true, doc.number, out.ok ? QString() : out.Text};
}

// ---------------------------------------------------------------- cancel

void TFormQBCashSend::CancelReceipts() {
    TxStringGrid* grid = Tab2.Grid;
    try {
        qb::kit::WaitCursor wait;
        // Here a tick selects the row, the reverse of the pending list.
        for (int row = 1; row < grid->rowCount(); ++row)
            if (hasTick(grid, row) && ticked(grid, row)) cancelRow(row);
    } catch (...) {
        // Cancellations done before the error are already written, so the list is read again
        // before the error goes on.
        LoadDoneList();
        throw;
    }
    LoadDoneList();
}

void TFormQBCashSend::cancelRow(int row) {
    TxStringGrid* grid = Tab2.Grid;
    const QString kind = xTrim(grid->cell(row, PColKind));
    const bool cash = kind == receipt::CashReceipt;
    if (!cash && kind != receipt::TaxInvoice) return;
    const QString number = xTrim(grid->cell(row, PColReceiptNo));
    ReceiptOutcome out;
    // The step returned is not looked at: whatever it is, the box goes and the reload in
    // CancelReceipts shows the order's state. The callback runs under the order's lock and only
    // while its receipt still counts as issued.
    qb::billing::OrderPayments(m_folder).CancelOrderReceipt(grid->cell(row, DColOrderNo), [&] {
        // No number means nothing to ask the service for. The failure text is recorded as the
        // order's result and the receipt stays issued.
        if (number.isEmpty()) return out = {false, QString(), noReceiptText()};
        return out = cash ? cancelCash(number) : cancelTax(number);
    });
    clearTick(grid, row, QString());
}

ReceiptOutcome TFormQBCashSend::cancelCash(const QString& number) {
    DataSet ds;
    qb::billing::ECashRecords(m_folder).Open(ds);
    // Without a stored receipt no request goes out, as its date, number and amounts come from that
    // record.
    if (!qb::billing::SeekReceipt(ds, number)) return {false, QString(), noReceiptText()};
    qb::billing::ECashService service(m_folder);
    qb::billing::ECashRequest r;
    const QString reason = qb::billing::ecash::OrderCancelReason;
    // The receipt stays locked from the request to its outcome.
    ds.change([&](DataSet& d) {
        // The request is built from the locked record and not from the grid, so it matches what
        // was stored at issue.
        r = service.CancelReceipt(d.field(QStringLiteral("ZNEC05")), d.field(QStringLiteral("ZNEC01")),
                                  d.field(QStringLiteral("ZNEC04")), d.field(QStringLiteral("ZNEC03")),
                                  d.integer(QStringLiteral("ZNEC06")), d.integer(QStringLiteral("ZNEC07")),
                                  reason);
        qb::billing::ECashRecords::WriteCancelled(d, r, reason);
    });
    // The number is left empty because the order keeps its own when a receipt is cancelled.
    return {r.accepted, QString(), r.message};
}

ReceiptOutcome TFormQBCashSend::cancelTax(const QString& number) {
    DataSet header;
    OpenZNTAX(m_folder, header, true, false);
    // The index has to be chosen before the seek, which looks the number up in its key form.
    header.setOrderTag(QStringLiteral("ZNTAX01"));
    if (!qb::orders::seekExact(header, QStringLiteral("ZNTAX01"), qb::billing::TaxNumberKey(number)))
        return {false, QString(), noReceiptText()};
    qb::billing::TaxBaroService service(m_folder);
    qb::billing::TaxBaroOutcome out;
    header.change([&](DataSet& d) {
        out = service.DeleteInvoice(d.field(QStringLiteral("ZNTAX28")));
        // The service's text is kept either way, but the state changes only on success, so a
        // failed cancellation leaves the document as it was and can be tried again.
        d.setField(QStringLiteral("ZNTAX27"), out.Text);
        if (out.ok) d.setField(QStringLiteral("ZNTAX29"), qb::billing::etax::Cancelled);
    });
    return {out.ok, QString(), out.Text};
}

// ---------------------------------------------------------------- customer, order, Excel

void TFormQBCashSend::ShowGuest() {
    const int row = currentRow();
    if (row < 1) return;
    TGuestCard* card = cashSendGuestCard();
    // Asked again here, since the button was enabled when the window was shown and the customer
    // window may have gone since.
    if (!card) return;
    qb::kit::WindowRegistry::instance().showWindow(QStringLiteral("FormQBGuest"));
    TOpenRecordArgs args;
    // The customer number is in the same column on both lists, so the grid in front will do.
    args.Number = activeGrid()->cell(row, PColGuestNo);
    card->LocateGuest(this, args);
}

void TFormQBCashSend::OpenOrderWindow() {
    // Reads the pending grid directly and not the one in front, as the button, F3 and the double
    // click all belong to that list.
    const int row = Tab1.Grid->currentDataRow();
    if (row < 1 || row >= Tab1.Grid->rowCount()) return;
    const QString number = xTrim(Tab1.Grid->cell(row, PColOrderNo));
    // An order window opened without a number would have no order to show, so the operator is told
    // instead.
    if (number.isEmpty()) {
        xMessage(noOrderNoText());
        return;
    }
    // The order window brings this window forward again when it closes.
    qb::orders::OpenOrderWindow(this, QStringLiteral("QBCashSend"), QStringLiteral("REP"),
                                Tab1.Grid->cell(row, PColGuestNo), number);
}

void TFormQBCashSend::ExportList() {
    const bool pending = ActiveTab() == 1;
    const QString doc = qb::paths::join(xProgramDir(), QStringLiteral("DOC"));
    qb::paths::makeDir(doc);
    // The name holds list and day, ending in "-24-05-01.XLS" on 1 May 2024, so a second export of
    // the same list that day arrives at the same name.
    const QString file = QDir::cleanPath(qb::paths::join(
        doc, QStringLiteral("DOLVEN-") + (pending ? QStringLiteral("승인대상") : QStringLiteral("승인완료")) +
                 qb::Clock::today().toString(QStringLiteral("-yy-MM-dd")) + QStringLiteral(".XLS")));
    // The names passed are those buildListTab gave the menu entries of the two grids; change them
    // together.
    xExcelFromGrid(this, activeGrid(),
                   pending ? QStringLiteral("PopUpExcel01") : QStringLiteral("PopUpExcel02"), file);
}
