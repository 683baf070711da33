/*
 * Turns clock readings and the stored words of orders and deliveries into decisions: a free key,
 * an order's totals, the next state word, a delivery's place on the courier's list. No function
 * keeps state between calls or writes a table; callers pass in the field values and store what
 * comes back. Nearly every decision goes through isState, so trailing blanks in a field do not
 * change it.
 */
#include "orders/desk/OrderRules.h"

#include "core/module/xModule.h"
#include "platform/seams/clock.h"

#include <QElapsedTimer>

#include <chrono>
#include <thread>

namespace qb::orders {
namespace {

// How long a key waits for the clock to show another millisecond. A clock
// that moves does so within one; one that stands still must not hang a save.
constexpr int kStampWaitMs = 20;

} // namespace

bool isState(const QString& field, const QString& word) {
    // Trims the field alone, so a `word` passed with trailing blanks would match nothing.
    return xTrimRight(field) == word;
}

QString formatRecordKey(const QDateTime& when) {
    // Every part is zero-padded, which keeps the length fixed: 14:07:09.042 gives the ending
    // "-140709042".
    return when.toString(QStringLiteral("yyMMdd-HHmmsszzz"));
}

QString orderKeyExhaustedText() {
    return QStringLiteral("접수번호 부여에 문제가 발생하였습니다. 고객지원실로 문의하세요");
}

QString deliveryKeyExhaustedText() {
    return QStringLiteral("배송지 고유번호 부여에 문제가 발생하였습니다. 고객지원실로 문의하세요");
}

std::optional<QString> takeNewKey(const std::function<bool(const QString& key)>& taken) {
    QString last;
    for (int i = 0; i < kKeyTries; ++i) {
        QString key = formatRecordKey(Clock::now());
        // Asking `taken` again about the stamp it just refused would waste a try. If the clock
        // stands still, the loop ends after about 20 ms with the same key, which then uses up one
        // of the tries.
        if (i > 0 && key == last) {
            QElapsedTimer waited;
            waited.start();
            while (key == last && waited.elapsed() < kStampWaitMs) {
                std::this_thread::sleep_for(std::chrono::microseconds(100));
                key = formatRecordKey(Clock::now());
            }
        }
        if (!taken(key)) return key;
        last = key;
    }
    return std::nullopt;
}

OrderTotals computeOrderTotals(const QList<DeliveryAmounts>& deliveries) {
    OrderTotals t;
    for (const DeliveryAmounts& d : deliveries) {
        if (isState(d.state, state::Cancelled)) continue;
        t.bundles += d.bundles;
        t.sales += d.sales;
        // Deliveries of sales 10000 with collect freight 3000 and sales 5000 with other freight
        // 2500 give sales 15000 but freight 2500.
        if (!isState(d.freightKind, state::Collect)) t.freight += d.freight;
        const QString goods = xTrim(d.goods);
        // The amounts are already added here, so a delivery without a goods text still counts;
        // only the stray comma is avoided.
        if (goods.isEmpty()) continue;
        if (!t.goods.isEmpty()) t.goods += QLatin1Char(',');
        t.goods += goods;
    }
    return t;
}

QString receiptStateOnSave(const QString& receiptKind, const QString& storedState) {
    // An approval already given outlives a change of the kind to None; any other stored state
    // becomes Excluded.
    if (isState(receiptKind, receipt::None)) {
        return isState(storedState, receipt::Approved) ? receipt::Approved : receipt::Excluded;
    }
    if (isState(storedState, receipt::Approved) || isState(storedState, receipt::Failed))
        return xTrimRight(storedState);
    // Excluded, Withdrawn and an empty state all land here, so saving with a real receipt kind
    // puts the order back in the queue.
    return receipt::Waiting;
}

bool refusesClosingState(const QString& newOrderState, const QStringList& deliveryStates) {
    // Any other new state is accepted without a look at the deliveries, and an order with no
    // deliveries is never refused.
    if (!isState(newOrderState, state::Settled) && !isState(newOrderState, state::Unpaid)) return false;
    for (const QString& s : deliveryStates)
        if (isState(s, state::Received)) return true;
    return false;
}

QString closingStateRefusedText() {
    return QStringLiteral("배송자료에 \"접수\" 상태가 있으면 완결이나 미결로 변경이 안됩니다 ");
}

QString orderStateAfterLastWaybill(const QString& orderState) {
    if (isState(orderState, state::Paid)) return state::Settled;
    if (isState(orderState, state::PayLater)) return state::Unpaid;
    return orderState;
}

QString orderStateAfterApprovalCancel(const QString& orderState) {
    if (isState(orderState, state::Settled)) return state::Paid;
    if (isState(orderState, state::Unpaid)) return state::PayLater;
    return orderState;
}

QString orderStateAfterTotals(const QString& orderState, qint64 dueBefore, qint64 dueAfter, qint64 paid) {
    // Due rising from 10000 to 12000 with 10000 paid gives Unpaid; with 12000 paid the order stays
    // Settled.
    if (isState(orderState, state::Settled) && dueAfter > dueBefore && dueAfter > paid) return state::Unpaid;
    return orderState;
}

bool isBlankDate(const QString& date) {
    return xIsBlank(date);
}

bool isDueForCourier(const QString& plannedDate, const QString& deliveryState,
                     const std::optional<QString>& orderState, const QDate& today) {
    // Comparing as text follows the calendar because the dates run year, month, day at fixed
    // widths.
    if (!isBlankDate(plannedDate) && plannedDate > xDateStr(today)) return false;
    if (isState(deliveryState, state::Cancelled)) return false;
    // Must come before the last line, which dereferences the optional.
    if (!orderState) return false;
    return isState(*orderState, state::Paid) || isState(*orderState, state::PayLater);
}

bool isExcludedFromRun(const QString& destinationCode, const QString& holdMark) {
    return xTrim(destinationCode).isEmpty() || isState(holdMark, state::Hold);
}

} // namespace qb::orders
