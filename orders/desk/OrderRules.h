#pragma once
// The rules of orders and deliveries that need no table: keys, the state
// words and their moves, the totals of an order, the receipt state and which
// deliveries are due for the courier. The record module (OrderRecords.h)
// applies them to QBH.DBF and QBD.DBF; windows never spell them out.
//
// State fields are compared as read with their trailing blanks dropped: each
// state field is exactly as wide as its words, so this is the comparison on
// the field as read.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace qb::orders {

// ---------------------------------------------------------------- words
namespace state {
// Order states QBH02 (the six words every status table holds) and delivery
// states QBD02.
inline const QString Received = QStringLiteral("접수");
inline const QString Paid = QStringLiteral("입금");
inline const QString PayLater = QStringLiteral("후불");
inline const QString Settled = QStringLiteral("완결");
inline const QString Unpaid = QStringLiteral("미결");
inline const QString Cancelled = QStringLiteral("취소");
inline const QString Done = QStringLiteral("완료"); // delivery with its waybill
// Freight kind QBD35 of collect freight, and the hold mark QBD43.
inline const QString Collect = QStringLiteral("착불");
inline const QString Hold = QStringLiteral("보류");
} // namespace state

namespace receipt {
// Receipt kinds QBH07 and receipt states QBH10.
inline const QString None = QStringLiteral("발행안함");
inline const QString TaxInvoice = QStringLiteral("전자세금");
inline const QString CashReceipt = QStringLiteral("현금영수");
inline const QString Waiting = QStringLiteral("승인대기");
inline const QString Approved = QStringLiteral("승인완료");
inline const QString Failed = QStringLiteral("승인실패");
inline const QString Excluded = QStringLiteral("승인제외");
inline const QString Withdrawn = QStringLiteral("승인취소");
} // namespace receipt

// A state field as read, compared with a word.
bool isState(const QString& field, const QString& word);

// ---------------------------------------------------------------- keys
// Order and delivery keys: the local time "YYMMDD-HHMMSSZZZ", 16 characters.
QString formatRecordKey(const QDateTime& when);
inline constexpr int kKeyTries = 20;
QString orderKeyExhaustedText();    // "접수번호 부여에 문제가 ..."
QString deliveryKeyExhaustedText(); // "배송지 고유번호 부여에 문제가 ..."

// A free key from the clock (qb::Clock): a stamp is tried against `taken`;
// while it is taken a new stamp is made, at most 20 in all. A new stamp is
// made only once the clock shows another millisecond, so the 20 tries are 20
// different stamps; the wait for that is bounded (a clock that stands still
// gives up after a short while and the stamp counts as tried). Nothing when
// every stamp was taken.
std::optional<QString> takeNewKey(const std::function<bool(const QString& key)>& taken);

// ---------------------------------------------------------------- totals
// What a delivery adds to its order.
struct DeliveryAmounts {
    QString state;       // QBD02
    QString goods;       // QBD31
    qint64 bundles = 0;  // QBD32
    qint64 sales = 0;    // QBD33
    qint64 freight = 0;  // QBD34
    QString freightKind; // QBD35
};

struct OrderTotals {
    QString goods;      // QBH31: the goods texts, trimmed, joined with ","
    qint64 bundles = 0; // QBH32
    qint64 sales = 0;   // QBH33
    qint64 freight = 0; // QBH34, collect freight left out
    friend bool operator==(const OrderTotals&, const OrderTotals&) = default;
};

// Cancelled deliveries count for nothing; collect freight is not the shop's.
OrderTotals computeOrderTotals(const QList<DeliveryAmounts>& deliveries);

// ---------------------------------------------------------------- states
// The receipt state QBH10 written by a header save, from the receipt kind
// being saved and the state stored.
QString receiptStateOnSave(const QString& receiptKind, const QString& storedState);

// A header may not be saved "완결" or "미결" while one of the order's
// deliveries is still "접수".
bool refusesClosingState(const QString& newOrderState, const QStringList& deliveryStates);
QString closingStateRefusedText();

// The order state once no delivery of the order is pending any more ("입금"
// to "완결", "후불" to "미결"; any other word stays), and after a waybill
// approval was cancelled ("완결" to "입금", "미결" to "후불").
QString orderStateAfterLastWaybill(const QString& orderState);
QString orderStateAfterApprovalCancel(const QString& orderState);
// The order state once new totals raised what an order is due (sales and
// freight, from `dueBefore` to `dueAfter`): a "완결" order that has not been
// paid as much (QBH44 `paid`) is owed again, "미결". A settlement by hand
// stands as long as the amount due does not rise.
QString orderStateAfterTotals(const QString& orderState, qint64 dueBefore, qint64 dueAfter, qint64 paid);

// ---------------------------------------------------------------- the courier's list
// A date "YYYY.MM.DD" that is empty or the empty mask counts as blank.
bool isBlankDate(const QString& date);

// A delivery without a sent date is due today when its planned date is not
// after today (a blank one counts as due), it is not cancelled, and its order
// is paid or pay-later. A missing order (no `orderState`) keeps the delivery
// off the list.
bool isDueForCourier(const QString& plannedDate, const QString& deliveryState,
                     const std::optional<QString>& orderState, const QDate& today);
// A due delivery stays out of the run without a destination code or on hold.
bool isExcludedFromRun(const QString& destinationCode, const QString& holdMark);

} // namespace qb::orders
