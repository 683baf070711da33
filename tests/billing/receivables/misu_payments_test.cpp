// What billing reads and writes of orders: the two receivables lists, the
// payments ticked, typed and imported, and the states they leave.
#include "core/excel/ImportRule.h"
#include "misu_support.h"

#include "billing/receivables/OrderPayments.h"
#include "orders/desk/OrderTextLog.h"
#include "core/tables/TableCatalogue.h"
#include "platform/fs/fileio.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace qb::billing;

namespace {

struct PaymentsFixture : MisuFixture {
    PaymentsFixture() {
        addCustomer("1", QStringLiteral("홍길동"), "010-1111-2222");
        // Unpaid, partly paid, settled, and one of a customer nobody has.
        addOrder("261201-100000001", QStringLiteral("미결"), "1", 20000, 6000);
        addOrder("261201-100000002", QStringLiteral("미결"), "1", 30000, 3000, 5000);
        addOrder("261201-100000003", QStringLiteral("완결"), "1", 10000, 0, 10000);
        addOrder("261201-100000004", QStringLiteral("미결"), "7", 9000, 3000);
        addDelivery("261201-200000001", "261201-100000001", "1234-5678-9012", "2026.12.02");
        addDelivery("261201-200000002", "261201-100000001", "9999-9999-9999", "2026.12.03");
    }
    OrderPayments payments{data()};
};

QStringList keys(const QList<Receivable>& rows) {
    QStringList k;
    for (const Receivable& r : rows)
        k << r.orderKey;
    return k;
}

} // namespace

TEST(MisuLists, UnpaidAndPartPaidOrdersWithTheirCustomerAndFirstDelivery) {
    PaymentsFixture f;
    f.addLog("1", QStringLiteral("부분"), kMisuToday);
    f.addLog("1", QStringLiteral("미결"), "2026.12.11"); // yesterday's text counts no more

    const QList<Receivable> unpaid = f.payments.Receivables(MisuList::Unpaid, kMisuToday);
    ASSERT_EQ(keys(unpaid), QStringList({"261201-100000001", "261201-100000004"}));
    const Receivable& r = unpaid[0];
    EXPECT_EQ(r.due(MisuList::Unpaid), 26000);
    EXPECT_EQ(r.customerNo, "         1");
    EXPECT_EQ(r.name, QStringLiteral("홍길동"));
    EXPECT_EQ(r.mobile, "010-1111-2222");
    EXPECT_EQ(r.address, QStringLiteral("경기 수원시 팔달구 인계동 12번지"));
    EXPECT_EQ(r.waybill, "1234-5678-9012");
    EXPECT_EQ(r.sentDate, "2026.12.02");
    EXPECT_FALSE(r.textedToday);
    // No customer and no delivery: their columns stay empty.
    EXPECT_EQ(unpaid[1].name + unpaid[1].address + unpaid[1].waybill + unpaid[1].sentDate, "");

    const QList<Receivable> part = f.payments.Receivables(MisuList::PartPaid, kMisuToday);
    ASSERT_EQ(keys(part), QStringList({"261201-100000002"}));
    EXPECT_EQ(part[0].due(MisuList::PartPaid), 28000);
    EXPECT_EQ(part[0].paid, 5000);
    EXPECT_TRUE(part[0].textedToday);

    // A mobile that an earlier version stored as its box's mask is no number to text.
    f.addCustomer("8", QStringLiteral("옛손님"), "01 -");
    f.addOrder("261201-100000005", QStringLiteral("미결"), "8", 5000, 0);
    const QList<Receivable> again = f.payments.Receivables(MisuList::Unpaid, kMisuToday);
    ASSERT_EQ(again.size(), 3);
    EXPECT_EQ(again[2].name + "|" + again[2].mobile, QStringLiteral("옛손님|"));
}

TEST(MisuLists, OnlyTheThousandEarliestUnpaidOrdersAreListed) {
    MisuFixture f;
    f.addUnpaidOrders(1001);
    const QList<Receivable> rows = OrderPayments(f.data()).Receivables(MisuList::Unpaid, kMisuToday);
    ASSERT_EQ(rows.size(), 1000);
    EXPECT_EQ(rows.first().orderKey, "261201-000000001");
    EXPECT_EQ(rows.last().orderKey, "261201-000001000");
}

namespace {

// Makes QBH.NSX again with the catalogue's tags but `left`, as an index made
// before that tag existed.
void makeIndexWithout(const QString& folder, const QByteArray& left) {
    QFile::remove(folder + "/QBH.NSX");
    DataSet ds(QStringLiteral("QBH.DBF"));
    ds.setDatabaseName(folder);
    ds.setExclusive(true);
    ds.open();
    QList<qb::tables::TagDef> tags = qb::tables::table(u"QBH").tags;
    tags.removeIf([&](const qb::tables::TagDef& t) { return t.name == left; });
    ds.createTags(tags);
}

// The keys of a list as a walk of every order in date order finds them,
// deleted orders passed over: what the lists were before they used the
// state's tag.
QStringList walkedKeys(const QString& folder, MisuList list) {
    DataSet qbh;
    OpenQBH(folder, qbh, false, false);
    qbh.setOrderTag("QBH03");
    QStringList keys;
    for (qbh.goTop(); !qbh.eof() && keys.size() < kReceivableRows; qbh.skip(1)) {
        if (qbh.deleted() || xTrimRight(qbh.field("QBH02")) != QStringLiteral("미결")) continue;
        const qint64 paid = qbh.integer("QBH44");
        if (list == MisuList::Unpaid ? paid == 0 : paid > 0) keys << qbh.fieldTrim("QBH01");
    }
    return keys;
}

} // namespace

// The lists come through the state's tag and read those orders only, yet
// hold what a walk of every order gives, in the same order: unpaid, partly
// paid, overpaid and refunded orders among settled, paid, cancelled and
// new ones, several on a day, some deleted, some written after the index
// was made; and the same again from an index made before the state had a
// tag.
TEST(MisuLists, TheStateTagListsWhatAWalkOfEveryOrderLists) {
    MisuFixture f;
    struct Kind {
        const char* state;
        qint64 paid; // -1: the amount due
    };
    const Kind kinds[] = {{"미결", 0},  {"완결", -1}, {"입금", -1},  {"미결", 5000}, {"취소", 0},
                          {"후불", 0},  {"미결", -1}, {"접수", 0},   {"미결", -700}, {"완결", 3000},
                          {"취소", 900}, {"미결", 0},  {"완결", 0}};
    const auto write = [&](int from, int to) {
        DataSet ds;
        OpenQBH(f.data(), ds, true, false);
        for (int i = from; i < to; ++i) {
            const Kind& k = kinds[i % std::size(kinds)];
            ds.append([&](DataSet& d) {
                d.setField("QBH01", QStringLiteral("261201-%1").arg(i, 9, 10, QLatin1Char('0')));
                d.setField("QBH02", QString::fromUtf8(k.state));
                // Days out of the order of writing, many orders on each.
                d.setField("QBH03", QDate(2026, 11, 1).addDays((i * 7) % 23).toString("yyyy.MM.dd"));
                d.setField("QBH05", xPadLeft(QString::number(1 + i % 5), 10));
                d.setInteger("QBH33", 10000 + i);
                d.setInteger("QBH34", 3000);
                d.setInteger("QBH44", k.paid < 0 ? 13000 + i : k.paid);
            });
            if (i % 17 == 3) {
                ds.lock();
                ds.remove();
                ds.unlock();
                ds.commit();
            }
        }
    };
    write(0, 1500);
    write(1500, 1600); // the index holds them from the start

    OrderPayments payments(f.data());
    const auto listed = [&](MisuList list) { return keys(payments.Receivables(list, kMisuToday)); };
    // What both lists read.
    const auto bytesOfLists = [&] {
        const qint64 before = qb::fileio::bytesRead();
        for (const MisuList list : {MisuList::Unpaid, MisuList::PartPaid})
            listed(list);
        return qb::fileio::bytesRead() - before;
    };
    for (const MisuList list : {MisuList::Unpaid, MisuList::PartPaid}) {
        const QStringList walked = walkedKeys(f.data(), list);
        ASSERT_GT(walked.size(), 100);
        EXPECT_EQ(listed(list), walked);
    }
    // Three times as many orders, none of them owed: the lists read about
    // what they read before, not the orders added.
    const qint64 read = bytesOfLists();
    {
        DataSet ds;
        OpenQBH(f.data(), ds, true, false);
        ds.setSpeedMode(true);
        for (int i = 0; i < 3200; ++i)
            ds.append([&](DataSet& d) {
                d.setField("QBH01", QStringLiteral("261202-%1").arg(i, 9, 10, QLatin1Char('0')));
                d.setField("QBH02", QStringLiteral("완결"));
                d.setField("QBH03", QDate(2026, 10, 1).addDays(i % 60).toString("yyyy.MM.dd"));
                d.setInteger("QBH44", 13000);
            });
    }
    EXPECT_LT(bytesOfLists(), read + read / 2) << "read before: " << read;
    // A list reloaded after an order changed shows the change.
    ASSERT_EQ(payments.Pay(walkedKeys(f.data(), MisuList::Unpaid).first(), {kMisuToday, "", "", 1}),
              OrderPayments::Outcome::Written);
    EXPECT_EQ(listed(MisuList::Unpaid), walkedKeys(f.data(), MisuList::Unpaid));
    EXPECT_EQ(listed(MisuList::PartPaid), walkedKeys(f.data(), MisuList::PartPaid));

    EXPECT_EQ(f.messages.count(), 0);

    // An index made with the tags the table had before the state's (an old
    // folder moved over): the lists are the same, and the user is told once
    // that the system check makes the index again.
    makeIndexWithout(f.data(), "QBH02");
    for (const MisuList list : {MisuList::Unpaid, MisuList::PartPaid})
        EXPECT_EQ(listed(list), walkedKeys(f.data(), list));
    QCoreApplication::processEvents(); // said once the work is done
    EXPECT_EQ(f.messages.texts(), QStringList{qb::tables::missingIndexTagText("QBH.NSX", "QBH02")});
    EXPECT_TRUE(f.messages.last().contains(QStringLiteral("{ 환경정보-시스템점검 }")));
    // Opened again in the same run: not told again.
    listed(MisuList::Unpaid);
    QCoreApplication::processEvents();
    EXPECT_EQ(f.messages.count(), 1);
}

// Each write as the lists and the import make it, and the payment and state it leaves.
TEST(MisuPayments, WritesAndTheStatesTheyLeave) {
    struct Case {
        const char* what;
        std::function<OrderPayments::Outcome(OrderPayments&)> write;
        const char* key;
        QString after; // QBH41|QBH42|QBH43|QBH44|QBH02
    };
    const QList<Case> cases = {
        {"tick pays in full",
         [](OrderPayments& p) {
             return p.Pay("261201-100000001", {kMisuToday, "농협", "홍길동", 26000});
         },
         "261201-100000001", QStringLiteral("2026.12.12|농협|홍길동|26000|완결")},
        {"an imported part payment leaves the state",
         [](OrderPayments& p) {
             return p.Pay("261201-100000001", {kMisuToday, "", "", 20000});
         },
         "261201-100000001", QStringLiteral("2026.12.12|||20000|미결")},
        {"typed into the partly paid list settles whatever the amount",
         [](OrderPayments& p) {
             return p.PayRest("261201-100000002", {"2026.12.10", "국민", "홍", 5001});
         },
         "261201-100000002", QStringLiteral("2026.12.10|국민|홍|5001|완결")},
        {"the completion box settles", [](OrderPayments& p) { return p.Complete("261201-100000002"); },
         "261201-100000002", QStringLiteral("|||5000|완결")},
        {"a tick withdrawn from an unsettled order keeps its state",
         [](OrderPayments& p) { return p.Unpay("261201-100000004", "", ""); }, "261201-100000004",
         QStringLiteral("|||0|미결")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PaymentsFixture f;
        EXPECT_EQ(c.write(f.payments), OrderPayments::Outcome::Written);
        EXPECT_EQ(f.payment(c.key), c.after);
    }
}

// Clearing the box undoes the tick: the order is owed again, not left settled
// with nothing paid.
TEST(MisuPayments, AWithdrawnTickMakesTheOrderUnpaidAgain) {
    PaymentsFixture f;
    f.payments.Pay("261201-100000001", {kMisuToday, "농협", "홍길동", 26000});
    ASSERT_EQ(f.order("261201-100000001", "QBH02"), QStringLiteral("완결"));
    EXPECT_EQ(f.payments.Unpay("261201-100000001", "농협", "홍길동"), OrderPayments::Outcome::Written);
    EXPECT_EQ(f.payment("261201-100000001"), QStringLiteral("|농협|홍길동|0|미결"));
    EXPECT_EQ(f.payments.Receivables(MisuList::Unpaid, kMisuToday).size(), 2);
}

TEST(MisuPayments, AnOrderThatIsGoneIsReportedAndNothingIsWritten) {
    PaymentsFixture f;
    const QByteArray before = f.ordersChecksum();
    EXPECT_EQ(f.payments.Pay("261201-999999999", {kMisuToday, "", "", 1}), OrderPayments::Outcome::Missing);
    EXPECT_EQ(f.payments.PayRest("261201-999999999", {}), OrderPayments::Outcome::Missing);
    EXPECT_EQ(f.payments.Complete(""), OrderPayments::Outcome::Missing);
    EXPECT_EQ(f.ordersChecksum(), before);
    EXPECT_EQ(f.messages.count(), 0); // the window reports it
}

TEST(MisuImport, DatesAsSheetsAndPeopleWriteThem) {
    MisuFixture f;
    const QList<QPair<QString, QString>> cases = {
        {"2026-12-02", "2026.12.02"},
        {"2026.12.03", "2026.12.03"},
        {"2026/12/04", "2026.12.04"},
        {"12/5", "2026.12.05"},
        {"2026-12-04 13:45:10", "2026.12.04"},
        {QStringLiteral("2026년12월6일"), "2026.12.06"},
        {"2026.13.01", ""},
        {"2026-02-30", ""},
        {"20261201", ""},
        {"abc", ""},
        {"", ""},
    };
    for (const auto& [text, want] : cases)
        EXPECT_EQ(OrderPayments::importDate(text), want) << text.toStdString();
}

// Rows go to their orders; the others are told, each refused row with its
// reason, and a row refused halfway does not stop the rows after it.
TEST(MisuImport, RowsGoToTheirOrdersAndTheOthersAreTold) {
    PaymentsFixture f;
    const QList<PaymentRow> rows = {
        {" 261201-100000001 ", "26,000", "2026-12-01", "농협", "홍길동"},
        {"261201-900000001", "1000", "2026.12.01", "", ""},
        {"", "1000", "2026.12.01", "", ""},
        {"261201-1000000041", "1000", "2026.12.01", "", ""}, // its first 16 are an order's number
        {"261201-100000002", "abc", "2026.12.01", "", ""},
        {"261201-100000002", "100", "2026.13.01", "", ""},
        {"261201-100000002", "-26,000", "2026.12.01", "", ""},
        {"261201-100000002", "1234567890", "2026.12.01", "", ""}, // wider than QBH44
        {"261201-100000002", QStringLiteral("٢٦٠٠٠"), "2026.12.01", "", ""},
        {"261201-100000003", "5000", "12/5", "신한", ""}, // settled already with another payment: refused
        {"261201-100000004", QStringLiteral("１２,０００원"), QStringLiteral("２０２６－１２－０２"), "", ""},
        {"261201-100000004", "1000", "2026.12.09", "", ""}, // an order holds one payment: refused
    };
    qb::excel::ImportRun run("over", f.path("DVERR.TXT"));
    const PaymentImport r = f.payments.Import(rows, run);
    EXPECT_EQ(run.count(qb::excel::RowOutcome::Refused), 9);
    EXPECT_EQ(run.count(qb::excel::RowOutcome::Updated), 2);
    EXPECT_EQ(run.count(qb::excel::RowOutcome::Blank), 1);
    EXPECT_TRUE(run.closingText().contains("13행 261201-100000004 - 접수번호 \"261201-100000004\" : 12행과 같은 번호입니다"))
        << run.closingText().toStdString();
    EXPECT_EQ(r.rows, 12);
    EXPECT_EQ(r.written, 2);
    EXPECT_EQ(r.completed, 2);
    EXPECT_EQ(r.unmatched, QStringList({"261201-900000001", "261201-1000000041"}));
    EXPECT_EQ(r.refused, QStringList(5, "261201-100000002") << "261201-100000003");
    EXPECT_EQ(r.reasons, QStringList({QStringLiteral("입금액에 숫자가 없습니다"),
                                      QStringLiteral("입금일자를 날짜로 읽을 수 없습니다"),
                                      QStringLiteral("입금액이 0보다 작습니다"),
                                      QStringLiteral("입금액이 너무 큽니다 (999,999,999원까지)"),
                                      QStringLiteral("입금액의 숫자를 읽을 수 없습니다"),
                                      QStringLiteral("이미 입금된 자료입니다: 10,000원")}));
    EXPECT_EQ(f.payment("261201-100000001"), QStringLiteral("2026.12.01|농협|홍길동|26000|완결"));
    EXPECT_EQ(f.payment("261201-100000002"), QStringLiteral("|||5000|미결"));
    EXPECT_EQ(f.payment("261201-100000003"), QStringLiteral("|||10000|완결"));
    EXPECT_EQ(f.payment("261201-100000004"), QStringLiteral("2026.12.02|||12000|완결"));
}

// The amount of a payment as sheets and people write it.
TEST(MisuImport, AmountsAsSheetsAndPeopleWriteThem) {
    const struct {
        QString text;
        qint64 value;
        AmountFault fault;
    } cases[] = {
        {"26,000", 26000, AmountFault::None},
        {QStringLiteral(" 26,000원 "), 26000, AmountFault::None},
        {QStringLiteral("２６，０００"), 26000, AmountFault::None},
        {"26000.90", 26000, AmountFault::None},
        {"0", 0, AmountFault::None},
        {"999999999", 999999999, AmountFault::None},
        {"1000000000", 0, AmountFault::TooLarge},
        {"99999999999999999999999", 0, AmountFault::TooLarge},
        {"-5000", 0, AmountFault::Negative},
        {QStringLiteral("－5,000"), 0, AmountFault::Negative},
        {QStringLiteral("\u22125000"), 0, AmountFault::Negative},
        {QStringLiteral("₩-26,000"), 0, AmountFault::Negative},
        {"26,000-", 0, AmountFault::Negative},
        {QStringLiteral("△26,000"), 0, AmountFault::Negative},
        {QStringLiteral("▲ 26,000원"), 0, AmountFault::Negative},
        {"(26,000)", 0, AmountFault::Negative},
        {"-0", 0, AmountFault::None},
        {QStringLiteral("٥٠٠٠"), 0, AmountFault::OtherDigits},
        {"", 0, AmountFault::NoDigits},
        {QStringLiteral("없음"), 0, AmountFault::NoDigits},
        // Commas only between thousands.
        {"1,234,567", 1234567, AmountFault::None},
        {"1,2,3", 0, AmountFault::Grouping},
        {"12,34", 0, AmountFault::Grouping},
        {QStringLiteral("2,60,00원"), 0, AmountFault::Grouping},
    };
    for (const auto& c : cases) {
        const PaymentAmount a = OrderPayments::paymentAmount(c.text);
        EXPECT_EQ(a.value, c.value) << c.text.toStdString();
        EXPECT_EQ(a.fault, c.fault) << c.text.toStdString();
    }
}

// A record another user holds refuses its row and the import goes on;
// running it again writes that row and passes over those written already.
TEST(MisuImport, ALockedOrderIsRefusedAndARepeatIsSafe) {
    PaymentsFixture f;
    const QList<PaymentRow> rows = {{"261201-100000001", "26000", "2026.12.01", "", ""},
                                    {"261201-100000004", "12000", "2026.12.01", "", ""}};
    {
        DataSet other;
        OpenQBH(f.data(), other, true, false);
        other.setOrderTag("QBH01");
        ASSERT_TRUE(other.seek("261201-100000004"));
        other.lock();
        qb::excel::ImportRun run("over", f.path("DVERR.TXT"));
        EXPECT_EQ(f.payments.Import(rows, run).written, 1);
        EXPECT_TRUE(run.closingText().contains("3행 261201-100000004 - " +
                                               qb::recordLockFailureText().replace('\r', ' ')))
            << run.closingText().toStdString();
        EXPECT_EQ(f.order("261201-100000001", "QBH02"), QStringLiteral("완결"));
        EXPECT_EQ(f.order("261201-100000004", "QBH44"), "0");
    }
    qb::excel::ImportRun run("over", f.path("DVERR.TXT"));
    const PaymentImport again = f.payments.Import(rows, run);
    EXPECT_EQ(again.written, 1);
    EXPECT_EQ(run.count(qb::excel::RowOutcome::Skipped), 1);
    EXPECT_EQ(f.payment("261201-100000001"), QStringLiteral("2026.12.01|||26000|완결"));
    EXPECT_EQ(f.payment("261201-100000004"), QStringLiteral("2026.12.01|||12000|완결"));
}

// A row never rewrites a payment an order holds already, nor pays more than
// is owed: such rows are refused with the stored payment or the surplus named,
// and the order stays as it was (no negative amount owed in the partly paid
// list). The same payment read again is passed over as already there.
TEST(MisuImport, AStoredPaymentOrAnOverpaymentIsRefused) {
    PaymentsFixture f;
    f.addOrder("261201-100000005", QStringLiteral("미결"), "1", 10000, 0);
    {
        DataSet ds;
        OpenQBH(f.data(), ds, true, false);
        ds.setOrderTag("QBH01");
        ASSERT_TRUE(ds.seek("261201-100000003"));
        ds.change([](DataSet& d) {
            d.setField("QBH41", "2026.12.04");
            d.setInteger("QBH44", 12000);
        });
    }
    const QList<PaymentRow> rows = {
        {"261201-100000003", "5,000", "2026.12.05", QStringLiteral("신한"), ""}, // settled on another PC
        {"261201-100000002", "28000", "2026.12.05", "", ""},                     // a part paid already
        {"261201-100000005", "15,000", "2026.12.05", "", ""},                    // 5,000 too much
        {"261201-100000001", "26000", "2026.12.01", QStringLiteral("농협"), QStringLiteral("홍길동")},
    };
    const QStringList reasons = {QStringLiteral("이미 입금된 자료입니다: 2026.12.04 12,000원"),
                                 QStringLiteral("이미 입금된 자료입니다: 5,000원"),
                                 QStringLiteral("입금액 15,000원이 받을 금액 10,000원보다 5,000원 많습니다")};
    for (int pass = 1; pass <= 2; ++pass) {
        SCOPED_TRACE(pass);
        qb::excel::ImportRun run("over", f.path("DVERR.TXT"));
        const PaymentImport r = f.payments.Import(rows, run);
        EXPECT_EQ(r.refused, QStringList({"261201-100000003", "261201-100000002", "261201-100000005"}));
        EXPECT_EQ(r.reasons, reasons);
        EXPECT_EQ(run.count(qb::excel::RowOutcome::Refused), 3);
        EXPECT_EQ(run.count(qb::excel::RowOutcome::Updated), pass == 1 ? 1 : 0);
        EXPECT_EQ(run.count(qb::excel::RowOutcome::Skipped), pass == 1 ? 0 : 1);
        for (const QString& reason : reasons)
            EXPECT_TRUE(run.closingText().contains(reason)) << run.closingText().toStdString();
        EXPECT_EQ(f.payment("261201-100000003"), QStringLiteral("2026.12.04|||12000|완결"));
        EXPECT_EQ(f.payment("261201-100000002"), QStringLiteral("|||5000|미결"));
        EXPECT_EQ(f.payment("261201-100000005"), QStringLiteral("|||0|미결"));
        EXPECT_EQ(f.payment("261201-100000001"), QStringLiteral("2026.12.01|농협|홍길동|26000|완결"));
    }
    for (const Receivable& part : f.payments.Receivables(MisuList::PartPaid, kMisuToday))
        EXPECT_GT(part.due(MisuList::PartPaid), 0) << part.orderKey.toStdString();
}

// One row per customer, kind and day, however many texts.
TEST(MisuTextLog, OneRowPerCustomerKindAndDay) {
    MisuFixture f;
    qb::orders::OrderTextLog log(f.data());
    EXPECT_TRUE(log.Log("         1", QStringLiteral("미결"), "010-1111-2222"));
    EXPECT_FALSE(log.Log("         1", QStringLiteral("미결"), "010-3333-4444"));
    EXPECT_TRUE(log.Log("         1", QStringLiteral("부분"), "010-1111-2222"));
    EXPECT_TRUE(log.Log("        12", QStringLiteral("미결"), "010-5555-6666"));
    qb::Clock::setFixed(QDateTime(QDate(2026, 12, 13), QTime(8, 5)));
    EXPECT_TRUE(log.Log("         1", QStringLiteral("미결"), "010-1111-2222"));
    EXPECT_EQ(f.logRows(), QStringList({QStringLiteral("1|미결|010-1111-2222|2026.12.12|10:20"),
                                        QStringLiteral("1|부분|010-1111-2222|2026.12.12|10:20"),
                                        QStringLiteral("12|미결|010-5555-6666|2026.12.12|10:20"),
                                        QStringLiteral("1|미결|010-1111-2222|2026.12.13|08:05")}));
    // Customer "1" and customer "12" are told apart by the full width of the number.
    EXPECT_TRUE(log.Logged("        12", QStringLiteral("미결"), kMisuToday));
    EXPECT_FALSE(log.Logged("         2", QStringLiteral("미결"), kMisuToday));
}
