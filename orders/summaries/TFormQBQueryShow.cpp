/*
 * Lists the orders that pass a filter, for the figure the user clicked. LoadOrders hands the
 * filter to the reader inside the base class's load, and orderOfRow later takes both the order and
 * its customer from the grid's cells, without reading a table again.
 */
#include "orders/summaries/TFormQBQueryShow.h"

#include "core/kit/TxGrid.h"
#include "core/kit/xMessage.h"
#include "core/module/xModule.h"
#include "orders/summaries/OrderSummary.h"

using qb::kit::TxColumn;

namespace {
// Both positions count from 0 in the column list below, like the state column 1 in the setup. A
// column put in before them shifts them, and orderOfRow would then open orders with the text of a
// wrong cell.
constexpr int kQueryShowOrderColumn = 12;
constexpr int kGuestColumn = 13;
} // namespace

TFormQBQueryShow::TFormQBQueryShow(QWidget* parent)
    : TSummaryListForm(parent,
                       {QStringLiteral("QBQueryShow"), QStringLiteral("QBQueryShow"), QStringLiteral("집계관리"), 1},
                       {TxColumn({}, QStringLiteral("순번"), 40, 'R'), TxColumn({}, QStringLiteral("상태"), 36, 'C'),
                        TxColumn({}, QStringLiteral("접수자"), 50), TxColumn({}, QStringLiteral("고객명"), 90),
                        TxColumn({}, QStringLiteral("품목명"), 290),
                        TxColumn({}, QStringLiteral("   판매금액"), 90, 'R'),
                        TxColumn({}, QStringLiteral("고객주소"), 320), TxColumn({}, QStringLiteral("전화번호"), 106),
                        TxColumn({}, QStringLiteral("휴대폰1"), 106), TxColumn({}, QStringLiteral("입금일자"), 80),
                        TxColumn({}, QStringLiteral("입금자명"), 130), TxColumn({}, QStringLiteral("접수일시"), 120),
                        TxColumn({}, QStringLiteral("접수번호"), 124),
                        TxColumn({}, QStringLiteral("  고객번호"), 80, 'R'),
                        TxColumn({}, QStringLiteral("휴대폰2"), 106), TxColumn({}, QStringLiteral("묶음"), 36, 'R'),
                        TxColumn({}, QStringLiteral("   택배비"), 72, 'R')}) {
    setObjectName(QStringLiteral("FormQBQueryShow"));
    Title = QStringLiteral("집계관리");
    setWindowTitle(QLatin1Char(' ') + Title);
    addExcelItem(2);
    setFixedSize(1000, 520);
}

void TFormQBQueryShow::LoadOrders(const QString& filter) {
    // The filter is captured by reference, which holds because load runs the function before it
    // returns.
    load([&] { return qb::orders::LoadOrderRows(folder(), filter); });
}

bool TFormQBQueryShow::orderOfRow(int row, QString& orderNo, QString& guestNo) {
    orderNo = AdvStringGrid1->cell(row, kQueryShowOrderColumn);
    guestNo = AdvStringGrid1->cell(row, kGuestColumn);
    // Only the order number is tested here; the customer number goes on just as the row shows it.
    if (!xIsBlank(orderNo)) return true;
    xMessage(blankOrderText());
    return false;
}
