/*
 * Lists the deliveries that pass a filter and opens the order a delivery belongs to. The rows come
 * in through the base class's load; opening one takes a further read, because orderOfRow looks the
 * order up by its number and takes the customer from that record.
 */
#include "orders/summaries/TFormQBResvShow.h"

#include "core/kit/TxGrid.h"
#include "core/kit/xMessage.h"
#include "core/module/xModule.h"
#include "orders/desk/OrderRecords.h"
#include "orders/summaries/OrderSummary.h"

using qb::kit::TxColumn;

namespace {
// Counted from 0 in the column list below, where the order number stands next to last.
constexpr int kOrderColumn = 18;
}

TFormQBResvShow::TFormQBResvShow(QWidget* parent)
    : TSummaryListForm(parent, {QStringLiteral("QBResvShow"), QStringLiteral("QBResvShow"), QStringLiteral("배송현황")},
                       {TxColumn({}, QStringLiteral("순번"), 40, 'R'), TxColumn({}, QStringLiteral("택배송장번호"), 124),
                        TxColumn({}, QStringLiteral("배송일자"), 80), TxColumn({}, QStringLiteral("접수일시"), 120),
                        TxColumn({}, QStringLiteral("상태"), 36, 'C'), TxColumn({}, QStringLiteral("품목명"), 290),
                        TxColumn({}, QStringLiteral("묶음"), 36, 'R'),
                        TxColumn({}, QStringLiteral("   판매금액"), 90, 'R'),
                        TxColumn({}, QStringLiteral("   택배비"), 86, 'R'), TxColumn({}, QStringLiteral("고객명"), 90),
                        TxColumn({}, QStringLiteral("고객주소1"), 260), TxColumn({}, QStringLiteral("고객주소2"), 200),
                        TxColumn({}, QStringLiteral("전화번호"), 106), TxColumn({}, QStringLiteral("휴대폰"), 106),
                        TxColumn({}, QStringLiteral("배송참조"), 356),
                        TxColumn({}, QStringLiteral("  고객번호"), 80, 'R'),
                        TxColumn({}, QStringLiteral("배송예정일"), 80), TxColumn({}, QStringLiteral("도착점"), 54),
                        TxColumn({}, QStringLiteral("접수번호"), 124),
                        TxColumn({}, QStringLiteral("자료위치"), 70, 'R')}) {
    setObjectName(QStringLiteral("FormQBResvShow"));
    Title = QStringLiteral("배송현황 > 자료보기");
    setWindowTitle(QLatin1Char(' ') + Title);
    addExcelItem(2);
    setFixedSize(1000, 520);
}

void TFormQBResvShow::LoadList(const QString& filter) {
    load([&] { return qb::orders::LoadDeliveryRows(folder(), filter); });
}

bool TFormQBResvShow::orderOfRow(int row, QString& orderNo, QString& guestNo) {
    orderNo = AdvStringGrid1->cell(row, kOrderColumn);
    if (xIsBlank(orderNo)) {
        xMessage(blankOrderText());
        return false;
    }
    // The customer comes from the order's field QBH05 and not from the row's own customer column.
    // An order that is not found gives an empty number, so it ends in the same message as an order
    // without a customer.
    const std::optional<qb::orders::FieldRow> order = qb::orders::OrderRecords(folder()).ReadOrder(orderNo);
    guestNo = order ? (*order)[QStringLiteral("QBH05")] : QString();
    if (xIsBlank(guestNo)) {
        xMessage(blankGuestText());
        return false;
    }
    return true;
}
