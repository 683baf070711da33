/*
 * Checks the pure rules behind the order desk with plain values and no tables: totals over an
 * order's deliveries, the moves of order and receipt states, which deliveries are due for the
 * courier, and how new record keys are found. Most tests run a table of cases through one function
 * and print the case on failure. The key tests replace the process-wide clock, so they share that
 * one piece of state and each puts it back through a guard object at its top.
 */
#include "orders/desk/OrderRules.h"
#include "platform/seams/clock.h"

#include <QElapsedTimer>
#include <QSet>

#include <gtest/gtest.h>

using namespace qb::orders;

namespace {
// The clock sources installed below capture locals of the test by reference, so one left in place
// would read dead variables in a later test. Doing the reset in a destructor also covers the early
// return of a failed ASSERT.
struct ClockReset {
    ~ClockReset() { qb::Clock::reset(); }
};
// The arguments are not in the order of the struct: freight and kind come first because most cases
// need them, sales and bundles last with defaults. So ("취소", "D", 4000, "선불", 9, 5) means freight
// 4000, sales 9 and 5 bundles.
DeliveryAmounts delivery(const char* st, const char* goods, qint64 freight, const char* kind,
                         qint64 sales = 0, qint64 bundles = 1) {
    return {QString::fromUtf8(st),  QString::fromUtf8(goods), bundles, sales, freight,
            QString::fromUtf8(kind)};
}
} // namespace

// Only "취소" drops a delivery entirely. "착불" drops just the freight: 5000 "선불" plus 3000 "착불" gives
// 5000, while both sales still count, 1 + 2 = 3. Blank state and kind count in full, and goods
// names are trimmed before they are joined.
TEST(OrderTotals, CancelledDeliveriesAndCollectFreightAreLeftOut) {
    struct Case {
        const char* name;
        QList<DeliveryAmounts> deliveries;
        OrderTotals expected;
    } cases[] = {
        {"only collect", {delivery("접수", "A", 3000, "착불", 10000)}, {"A", 1, 10000, 0}},
        {"prepaid then collect",
         {delivery("접수", "A", 5000, "선불", 1), delivery("접수", "B", 3000, "착불", 2)},
         {"A,B", 2, 3, 5000}},
        {"collect then prepaid",
         {delivery("접수", "A", 3000, "착불", 1), delivery("완료", "B", 5000, "선불", 2)},
         {"A,B", 2, 3, 5000}},
        {"last cancelled, no trailing comma",
         {delivery("접수", "A", 0, "선불"), delivery("완료", "B", 0, "무료"),
          delivery("접수", " C ", 0, "선불"), delivery("취소", "D", 4000, "선불", 9, 5)},
         {"A,B,C", 3, 0, 0}},
        {"all cancelled",
         {delivery("취소", "A", 4000, "선불", 9, 5), delivery("취소", "B", 1, "", 1)},
         {"", 0, 0, 0}},
        {"blank state and padded words count", {delivery("    ", "A", 100, "    ", 7, 2)}, {"A", 2, 7, 100}},
        {"empty goods leave no stray comma",
         {delivery("접수", "", 0, "선불"), delivery("접수", "B", 0, "선불")},
         {"B", 2, 0, 0}},
        {"nothing", {}, {"", 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const OrderTotals t = computeOrderTotals(c.deliveries);
        EXPECT_EQ(t.goods, c.expected.goods) << c.name;
        EXPECT_EQ(t.bundles, c.expected.bundles) << c.name;
        EXPECT_EQ(t.sales, c.expected.sales) << c.name;
        EXPECT_EQ(t.freight, c.expected.freight) << c.name;
    }
}

// "승인완료" survives whatever the kind, and "승인실패" survives unless the kind is "발행안함". Any other
// stored state here is replaced according to the kind: "승인제외" for "발행안함", otherwise "승인대기", also
// for an empty kind.
TEST(OrderStates, ReceiptStateOnEveryHeaderSave) {
    struct Case {
        const char* kind;
        const char* stored;
        const char* expected;
    } cases[] = {
        {"현금영수", "", "승인대기"},
        {"현금영수", "승인실패", "승인실패"},
        {"전자세금", "승인완료", "승인완료"},
        {"현금영수", "승인취소", "승인대기"},
        {"현금영수", "승인제외", "승인대기"},
        {"발행안함", "승인완료", "승인완료"},
        {"발행안함", "승인실패", "승인제외"},
        {"발행안함", "", "승인제외"},
        {"", "", "승인대기"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(receiptStateOnSave(QString::fromUtf8(c.kind), QString::fromUtf8(c.stored)),
                  QString::fromUtf8(c.expected))
            << c.kind << " / " << c.stored;
}

TEST(OrderStates, ClosingStatesRefusedWhileADeliveryIsReceived) {
    const QStringList pending = {"완료", "접수", "취소"};
    // A state of blanks is not "접수", so it does not hold the order open; neither does an empty
    // list of deliveries.
    const QStringList sent = {"완료", "취소", "    "};
    EXPECT_TRUE(refusesClosingState("완결", pending));
    EXPECT_TRUE(refusesClosingState("미결", pending));
    EXPECT_FALSE(refusesClosingState("입금", pending));
    EXPECT_FALSE(refusesClosingState("후불", pending));
    EXPECT_FALSE(refusesClosingState("완결", sent));
    EXPECT_FALSE(refusesClosingState("미결", {}));
    // The trailing space belongs to the expected text, so trimming the message breaks this check.
    EXPECT_TRUE(closingStateRefusedText().endsWith("변경이 안됩니다 "));
}

// The two functions are inverse on the pairs "입금"/"완결" and "후불"/"미결"; the other states tried pass
// through unchanged, so a cancelled order is not revived.
TEST(OrderStates, MovesOnWaybillAndOnItsCancel) {
    EXPECT_EQ(orderStateAfterLastWaybill("입금"), "완결");
    EXPECT_EQ(orderStateAfterLastWaybill("후불"), "미결");
    for (const char* other : {"접수", "완결", "미결", "취소", "기타", ""})
        EXPECT_EQ(orderStateAfterLastWaybill(QString::fromUtf8(other)), QString::fromUtf8(other));
    EXPECT_EQ(orderStateAfterApprovalCancel("완결"), "입금");
    EXPECT_EQ(orderStateAfterApprovalCancel("미결"), "후불");
    for (const char* other : {"접수", "입금", "후불", "취소", ""})
        EXPECT_EQ(orderStateAfterApprovalCancel(QString::fromUtf8(other)), QString::fromUtf8(other));
}

TEST(CourierList, DueDeliveriesAndTheExclusionBox) {
    const QDate today(2026, 12, 12);
    struct Case {
        const char* name;
        const char* planned;
        const char* state;
        // nullopt stands for a delivery whose order was not found, which is never due.
        std::optional<QString> order;
        bool due;
    } cases[] = {
        {"due today", "2026.12.12", "접수", QString("입금"), true},
        {"late", "2026.12.01", "접수", QString("후불"), true},
        {"tomorrow is a reservation", "2026.12.13", "접수", QString("입금"), false},
        {"no planned date", "", "접수", QString("입금"), true},
        {"empty date mask", "    .  .  ", "", QString("후불"), true},
        {"cancelled delivery", "2026.12.12", "취소", QString("입금"), false},
        {"order received only", "2026.12.12", "접수", QString("접수"), false},
        {"order settled", "2026.12.12", "접수", QString("완결"), false},
        {"order unpaid", "2026.12.12", "접수", QString("미결"), false},
        {"order missing", "2026.12.12", "접수", std::nullopt, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isDueForCourier(QString::fromUtf8(c.planned), QString::fromUtf8(c.state), c.order, today),
                  c.due)
            << c.name;

    // Either reason is enough: a first value of nothing but blanks, or the mark "보류" in the
    // second.
    EXPECT_TRUE(isExcludedFromRun("      ", "    "));
    EXPECT_TRUE(isExcludedFromRun("A12", "보류"));
    EXPECT_FALSE(isExcludedFromRun("A12", "    "));
}

TEST(RecordKeys, FormatAndTwentyDifferentStamps) {
    ClockReset reset;
    EXPECT_EQ(formatRecordKey(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7, 89))), "260304-050607089");

    // A clock that moves one millisecond per reading: every try is a new stamp.
    QDateTime t(QDate(2026, 12, 12), QTime(23, 59, 59, 990));
    // The first reading gives 23:59:59.991 and the tenth 00:00:00.000 of the next day, so the date
    // part of the key must roll over too.
    qb::Clock::setSource([&t] { return t = t.addMSecs(1); });
    QSet<QString> tried;
    // The callback answers whether a key is taken; answering true each time uses up the tries and
    // yields nullopt.
    const std::optional<QString> none = takeNewKey([&](const QString& key) {
        tried.insert(key);
        return true;
    });
    EXPECT_FALSE(none.has_value());
    EXPECT_EQ(tried.size(), kKeyTries);
    EXPECT_TRUE(tried.contains("261213-000000000")); // across midnight

    // Taken twice, free the third time.
    int asked = 0;
    // Answers taken, taken, free, so the third key is returned and no further one is asked for.
    const std::optional<QString> third = takeNewKey([&](const QString&) { return ++asked < 3; });
    ASSERT_TRUE(third.has_value());
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(third->size(), 16);
    EXPECT_FALSE(orderKeyExhaustedText().isEmpty());
    EXPECT_NE(orderKeyExhaustedText(), deliveryKeyExhaustedText());
}

// With a fixed clock no new stamp ever comes, so waiting for one has to give up. The callback is
// still asked the full number of times, with the limit of 5000 ms covering all tries together.
TEST(RecordKeys, ClockThatStandsStillEndsTheTriesInBoundedTime) {
    ClockReset reset;
    qb::Clock::setFixed(QDateTime(QDate(2026, 12, 12), QTime(10, 0)));
    QElapsedTimer timer;
    timer.start();
    int asked = 0;
    EXPECT_FALSE(takeNewKey([&](const QString&) {
                     ++asked;
                     return true;
                 }).has_value());
    EXPECT_EQ(asked, kKeyTries);
    EXPECT_LT(timer.elapsed(), 5000);
}

TEST(RecordKeys, AClockThatMovesSlowlyIsWaitedFor) {
    ClockReset reset;
    // The millisecond changes only every second reading: the tries still differ. (One more
    // reading always moves it, so the wait's bound in real time never decides this, even on
    // a machine so busy that a short sleep takes longer than that bound.)
    int readings = 0;
    // Readings 0 and 1 give millisecond 0, readings 2 and 3 give 1. Taking one reading per try
    // would repeat keys, so the code has to read again until the stamp differs from the last.
    qb::Clock::setSource(
        [&readings] { return QDateTime(QDate(2026, 12, 12), QTime(10, 0)).addMSecs(readings++ / 2); });
    QStringList tried;
    takeNewKey([&](const QString& key) {
        tried << key;
        return true;
    });
    EXPECT_EQ(QSet<QString>(tried.begin(), tried.end()).size(), kKeyTries);
}
