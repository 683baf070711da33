// The record module over real tables: keys, header saves with their totals and
// states, the courier's list, a run in the test mode, result files and the
// cancel of an approval.
#include "../orders_support.h"

#include "orders/desk/OrderRecords.h"
#include "platform/text/cp949.h"
#include "common/files.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace qb::orders;

namespace {

const QString O1 = "261212-090000001", O2 = "261212-090000002", O3 = "261212-090000003";

TarvoSettings testSettings() {
    TarvoSettings s;
    s.PrtGb = "PG";
    s.UserID = "hsd";
    s.FromName = "해솔담";
    s.FromTele = "061-123-4567";
    s.Mode = "TEST";
    return s;
}

} // namespace

TEST(OrderRecords, HeaderSaveWritesTotalsDefaultsAndTheReceiptState) {
    OrdersFixture f;
    f.addOrder(O1, "");
    f.addDelivery("261212-090000101", O1, "접수",
                  {{"QBD31", " 김(2) "}, {"QBD33", "20000"}, {"QBD34", "5000"}, {"QBD35", "선불"}});
    f.addDelivery(
        "261212-090000102", O1, "완료",
        {{"QBD31", "곶감(1)"}, {"QBD32", "2"}, {"QBD33", "35000"}, {"QBD34", "3000"}, {"QBD35", "착불"}});
    f.addDelivery("261212-090000103", O1, "취소", {{"QBD31", "양파"}, {"QBD33", "9000"}, {"QBD34", "4000"}});
    f.addDelivery("261212-090000201", O2, "접수", {{"QBD33", "1"}}); // another order's

    OrderRecords r(f.data());
    ASSERT_EQ(r.SaveHeader(O1, {{"QBH06", "홍"}, {"QBH07", "현금영수"}}), OrderRecords::HeaderSave::Saved);
    EXPECT_EQ(f.order(O1, "QBH31"), "김(2),곶감(1)");
    EXPECT_EQ(f.order(O1, "QBH32").trimmed(), "3");
    EXPECT_EQ(f.order(O1, "QBH33").trimmed(), "55000");
    EXPECT_EQ(f.order(O1, "QBH34").trimmed(), "5000"); // collect freight and the cancelled delivery left out
    EXPECT_EQ(f.order(O1, "QBH03"), "2026.12.12");
    EXPECT_EQ(f.order(O1, "QBH04"), "10:20");
    EXPECT_EQ(f.order(O1, "QBH02"), "접수");
    EXPECT_EQ(f.order(O1, "QBH06"), "홍");
    EXPECT_EQ(f.order(O1, "QBH10"), "승인대기");

    // A failed receipt keeps its state; a date and state given are kept.
    {
        DataSet qbh;
        OpenQBH(f.data(), qbh, true, false);
        ASSERT_TRUE(seekExact(qbh, "QBH01", O1));
        qbh.change([](DataSet& d) { d.setField("QBH10", "승인실패"); });
    }
    ASSERT_EQ(r.SaveHeader(O1, {{"QBH02", "후불"}, {"QBH03", "2026.11.30"}, {"QBH07", "현금영수"}}),
              OrderRecords::HeaderSave::Saved);
    EXPECT_EQ(f.order(O1, "QBH10"), "승인실패");
    EXPECT_EQ(f.order(O1, "QBH02"), "후불");
    EXPECT_EQ(f.order(O1, "QBH03"), "2026.11.30");
    ASSERT_EQ(r.SaveHeader(O1, {{"QBH07", "발행안함"}}), OrderRecords::HeaderSave::Saved);
    EXPECT_EQ(f.order(O1, "QBH10"), "승인제외");

    // An order that is gone: the message that another user deleted it, nothing written.
    EXPECT_EQ(r.SaveHeader(O3, {{"QBH02", "입금"}}), OrderRecords::HeaderSave::Missing);
    EXPECT_EQ(f.messages.last(), xRecordDeletedText());
    EXPECT_EQ(f.rows(u"QBH"), 1);
}

TEST(OrderRecords, ClosingStatesAreRefusedWhileADeliveryIsReceived) {
    OrdersFixture f;
    f.addOrder(O1, "후불");
    f.addDelivery("261212-090000101", O1, "접수");
    f.addDelivery("261212-090000102", O1, "완료");
    OrderRecords r(f.data());
    for (const char* closing : {"완결", "미결"}) {
        EXPECT_EQ(r.SaveHeader(O1, {{"QBH02", closing}, {"QBH06", "누구"}}),
                  OrderRecords::HeaderSave::Refused);
        EXPECT_EQ(f.messages.last(), closingStateRefusedText());
        EXPECT_EQ(f.order(O1, "QBH02"), "후불");
        EXPECT_EQ(f.order(O1, "QBH06"), ""); // nothing saved
    }
    EXPECT_EQ(r.SaveHeader(O1, {{"QBH02", "입금"}}), OrderRecords::HeaderSave::Saved);

    // Once the pending delivery is cancelled the order may close.
    EXPECT_TRUE(r.CancelDelivery("261212-090000101"));
    EXPECT_EQ(f.delivery("261212-090000101", "QBD02"), "취소");
    EXPECT_EQ(r.SaveHeader(O1, {{"QBH02", "완결"}}), OrderRecords::HeaderSave::Saved);
    EXPECT_EQ(f.order(O1, "QBH02"), "완결");
    // A delivery that is not pending cannot be cancelled.
    EXPECT_FALSE(r.CancelDelivery("261212-090000102"));
    EXPECT_EQ(f.delivery("261212-090000102", "QBD02"), "완료");
}

TEST(OrderRecords, AHeaderSavedByHandKeepsItsTotalsTillTheNextTotalsRun) {
    OrdersFixture f;
    f.addOrder(O1, "후불");
    f.addDelivery("261212-090000101", O1, "접수", {{"QBD31", "A"}, {"QBD33", "100"}, {"QBD34", "10"}});
    OrderRecords r(f.data());
    const FieldValues typed = {
        {"QBH31", "선물세트"}, {"QBH32", "3"}, {"QBH33", "999"}, {"QBH34", "50"}, {"QBH07", "전자세금"}};
    EXPECT_EQ(r.SaveHeader(O1, typed + FieldValues{{"QBH02", "완결"}}, OrderRecords::Totals::AsTyped),
              OrderRecords::HeaderSave::Refused);
    EXPECT_EQ(f.order(O1, "QBH31"), "");
    ASSERT_EQ(r.SaveHeader(O1, typed, OrderRecords::Totals::AsTyped), OrderRecords::HeaderSave::Saved);
    auto header = [&] {
        QStringList v;
        for (const char* field : {"QBH02", "QBH03", "QBH06", "QBH31", "QBH32", "QBH33", "QBH34", "QBH10"})
            v << f.order(O1, field).trimmed();
        return v.join('|');
    };
    EXPECT_EQ(header(), "후불|||선물세트|3|999|50|승인대기");
    // The totals run after a delivery: the window's boxes with the deliveries' totals, no refusal.
    EXPECT_TRUE(r.RecomputeTotals(O1, {{"QBH02", "미결"}, {"QBH06", "누구"}}));
    EXPECT_EQ(header(), "미결|2026.12.12|누구|A|1|100|10|승인대기");
    EXPECT_FALSE(r.RecomputeTotals(O3, {{"QBH02", "미결"}}));
    EXPECT_EQ(f.messages.count(), 1); // the refusal only
}

TEST(OrderRecords, CancellingADeliveryRecomputesItsOrder) {
    OrdersFixture f;
    f.addOrder(O1, "입금", {{"QBH03", "2026.12.01"}, {"QBH07", "발행안함"}});
    f.addDelivery("261212-090000101", O1, "접수", {{"QBD31", "A"}, {"QBD33", "100"}, {"QBD34", "10"}});
    f.addDelivery("261212-090000102", O1, "접수", {{"QBD31", "B"}, {"QBD33", "200"}, {"QBD34", "20"}});
    OrderRecords r(f.data());
    ASSERT_TRUE(r.CancelDelivery("261212-090000102"));
    EXPECT_EQ(f.order(O1, "QBH31"), "A");
    EXPECT_EQ(f.order(O1, "QBH33").trimmed(), "100");
    EXPECT_EQ(f.order(O1, "QBH34").trimmed(), "10");
    EXPECT_EQ(f.order(O1, "QBH02"), "입금");
    EXPECT_EQ(f.order(O1, "QBH03"), "2026.12.01");
    EXPECT_EQ(f.order(O1, "QBH10"), "승인제외");
}

// A delivery goes in with its order's totals or not at all: while another
// user holds the order, no append, change or cancel of its deliveries is
// written; once it is free each is stored with the totals.
TEST(OrderRecords, ADeliveryIsWrittenOnlyWithItsOrdersTotals) {
    OrdersFixture f;
    f.addOrder(O1, "후불");
    const QString d1 = "261212-090000101";
    f.addDelivery(d1, O1, "접수", {{"QBD31", "A"}, {"QBD33", "100"}});
    OrderRecords r(f.data());
    const auto stored = [&] {
        return f.delivery(d1, "QBD02") + "|" + f.delivery(d1, "QBD33").trimmed() + "|" +
               QString::number(f.rows(u"QBD")) + "/" + f.order(O1, "QBH31") + "|" +
               f.order(O1, "QBH33").trimmed();
    };
    {
        DataSet other;
        OpenQBH(f.data(), other, false, false);
        other.go(1);
        other.lock();
        EXPECT_THROW(r.CreateDelivery({{"QBD01", O1}, {"QBD31", "B"}, {"QBD33", "50"}}), qb::Error);
        EXPECT_THROW(r.ChangeDelivery(d1, {{"QBD33", "200"}}), qb::Error);
        EXPECT_THROW(r.CancelDelivery(d1), qb::Error);
        EXPECT_EQ(stored(), "접수|100|1/|");
        other.unlock();
    }
    EXPECT_TRUE(r.ChangeDelivery(d1, {{"QBD33", "200"}}));
    EXPECT_EQ(stored(), "접수|200|1/A|200");
    EXPECT_TRUE(r.CreateDelivery({{"QBD01", O1}, {"QBD31", "B"}, {"QBD33", "50"}}));
    EXPECT_EQ(stored(), "접수|200|2/A,B|250");
    EXPECT_TRUE(r.CancelDelivery(d1));
    EXPECT_EQ(stored(), "취소|200|2/B|50");
}

TEST(OrderRecords, NewRowsGetFreeKeys) {
    OrdersFixture f;
    OrderRecords r(f.data());
    f.today(2026, 12, 12, QTime(9, 0, 0, 1));
    const QString order = r.CreateOrder("        42");
    ASSERT_EQ(order, "261212-090000001");
    EXPECT_EQ(f.order(order, "QBH05"), "        42");
    EXPECT_EQ(f.order(order, "QBH02"), ""); // written by the first header save

    // A delivery: its key and "접수" first, then the window's fields (another
    // state among them); a key among the fields is not taken over.
    const QString d = r.CreateDelivery({{"QBD01", order}, {"QBD03", "김"}, {"QBD77", "bogus"}}).key;
    ASSERT_EQ(d, "261212-090000001");
    EXPECT_EQ(f.delivery(d, "QBD02"), "접수");
    EXPECT_EQ(f.delivery(d, "QBD03"), "김");
    f.today(2026, 12, 12, QTime(9, 0, 0, 2));
    const QString done = r.CreateDelivery({{"QBD01", order}, {"QBD02", "완료"}}).key;
    EXPECT_EQ(f.delivery(done, "QBD02"), "완료");

    // A key held by a deleted row is free again.
    f.today(2026, 12, 12, QTime(9, 0, 0, 1));
    {
        DataSet qbh;
        OpenQBH(f.data(), qbh, true, false);
        ASSERT_TRUE(qbh.removeKey(order));
    }
    EXPECT_EQ(r.CreateOrder("         7"), order);
    EXPECT_EQ(f.order(order, "QBH05"), "         7");
}

TEST(OrderRecords, TwentyTakenKeysEndWithTheMessageAndNoRow) {
    OrdersFixture f;
    // The clock moves one millisecond per reading; the next twenty stamps are taken.
    const QDateTime start(QDate(2026, 12, 12), QTime(9, 0, 0, 0));
    for (int i = 1; i <= 20; ++i) {
        const QString key = formatRecordKey(start.addMSecs(i));
        f.addOrder(key, "접수");
        f.addDelivery(key, O1, "접수");
    }
    QDateTime t = start;
    qb::Clock::setSource([&t] { return t = t.addMSecs(1); });
    OrderRecords r(f.data());
    EXPECT_EQ(r.CreateOrder("         1"), "");
    EXPECT_EQ(f.messages.last(), orderKeyExhaustedText());
    EXPECT_EQ(f.rows(u"QBH"), 20);

    t = start;
    EXPECT_EQ(r.CreateDelivery({{"QBD01", O1}}).key, "");
    EXPECT_EQ(f.messages.last(), deliveryKeyExhaustedText());
    EXPECT_EQ(f.rows(u"QBD"), 20);

    // One millisecond later the twentieth try finds the 21st stamp free.
    t = start.addMSecs(1);
    EXPECT_EQ(r.CreateOrder("         1"), formatRecordKey(start.addMSecs(21)));
}

TEST(OrderRecords, TheCourierListTakesDueDeliveriesOfPaidAndPayLaterOrders) {
    OrdersFixture f;
    f.addOrder(O1, "입금", {{"QBH03", "2026.12.10"}, {"QBH04", "09:15"}});
    f.addOrder(O2, "후불");
    f.addOrder(O3, "접수");
    f.addOrder("261212-090000004", "완결");
    f.addDelivery("261212-000000001", O1, "접수", {{"QBD42", "2026.12.12"}});
    f.addDelivery("261212-000000002", O1, "접수", {{"QBD42", "2026.12.13"}}); // a reservation
    f.addDelivery("261212-000000003", O1, "접수");                            // no planned date
    f.addDelivery("261212-000000004", O1, "취소");
    f.addDelivery("261212-000000005", O1, "완료", {{"QBD38", "2026.12.11"}, {"QBD37", "1"}}); // sent
    f.addDelivery("261212-000000006", O2, "", {{"QBD42", "    .  .  "}, {"QBD36", ""}});      // no code
    f.addDelivery("261212-000000007", O2, "접수", {{"QBD43", "보류"}});                       // held
    f.addDelivery("261212-000000008", O3, "접수");
    f.addDelivery("261212-000000009", "261212-090000004", "접수");
    f.addDelivery("261212-000000010", "261212-099999999", "접수"); // order missing

    OrderRecords r(f.data());
    const QList<PendingRow> rows = r.PendingDeliveries();
    QStringList keys, ticked;
    for (const PendingRow& row : rows) {
        keys << xTrimRight(row.delivery["QBD77"]);
        if (row.excluded) ticked << xTrimRight(row.delivery["QBD77"]);
    }
    EXPECT_EQ(keys,
              QStringList({"261212-000000001", "261212-000000003", "261212-000000006", "261212-000000007"}));
    EXPECT_EQ(ticked, QStringList({"261212-000000006", "261212-000000007"}));
    EXPECT_EQ(rows[0].delivery["QBH02"], "입금");
    EXPECT_EQ(rows[0].delivery["QBH03"], "2026.12.10");
    EXPECT_EQ(rows[0].delivery["QBH04"], "09:15");
    EXPECT_GT(rows[0].delivery.recNo, 0);
    // The load changes no hold mark; the box writes it.
    EXPECT_EQ(f.delivery("261212-000000006", "QBD43"), "");
    EXPECT_TRUE(r.SetHold("261212-000000001", true));
    EXPECT_EQ(f.delivery("261212-000000001", "QBD43"), "보류");
    EXPECT_TRUE(r.PendingDeliveries()[0].excluded);
    EXPECT_TRUE(r.SetHold("261212-000000007", false));
    EXPECT_EQ(f.delivery("261212-000000007", "QBD43"), "");
    EXPECT_FALSE(r.PendingDeliveries()[3].excluded);
}

TEST(OrderRecords, ATestRunSendsTheRowsNotTickedAndMovesTheirOrders) {
    OrdersFixture f;
    f.addCustomer("         1", {{"QBM03", "홍길동"}, {"QBM25", "010-3333-4444"}});
    f.addOrder(O1, "입금");
    f.addOrder(O2, "후불");
    f.addDelivery("261212-000000001", O1, "접수", {{"QBD03", "갑"}, {"QBD32", "2"}, {"QBD34", "12000"}});
    f.addDelivery("261212-000000002", O2, "접수", {{"QBD03", "을"}, {"QBD05", "         2"}});
    f.addDelivery("261212-000000003", O2, "접수", {{"QBD03", "병"}, {"QBD43", "보류"}});
    f.addDelivery("261212-000000004", O2, "접수", {{"QBD03", "정"}, {"QBD36", ""}});

    OrderRecords r(f.data());
    const QList<PendingRow> rows = r.PendingDeliveries();
    ASSERT_EQ(rows.size(), 4);
    // The user says no to the test: nothing is written.
    f.messages.answer(false);
    EXPECT_EQ(r.RunWaybillApproval(rows, testSettings(), {}), OrderRecords::Approval::Declined);
    EXPECT_EQ(f.messages.last(), OrderRecords::testModeQuestion());
    EXPECT_FALSE(QDir(f.path("TARVO")).exists());

    f.messages.answer(true);
    qb::Clock::setFixed(QDateTime(QDate(2026, 12, 12), QTime(14, 5, 9, 120)));
    EXPECT_EQ(r.RunWaybillApproval(rows, testSettings(), {}), OrderRecords::Approval::Applied);
    const QString job = f.path("TARVO/20261212-140509120S.TXT");
    const QString result = f.path("TARVO/20261212-140509120R.TXT");
    const QList<QByteArray> jobLines = fileBytes(job).split('\n');
    ASSERT_EQ(jobLines.size(), 10 + 3 + 2); // two boxes, one parcel, ".EOF", the end
    EXPECT_TRUE(jobLines[10].startsWith("261212-000000001"));
    EXPECT_TRUE(jobLines[11].startsWith("261212-000000001"));
    EXPECT_TRUE(jobLines[12].startsWith("261212-000000002"));
    // A gift: the orderer sends, his mobile first.
    EXPECT_TRUE(qb::cp949::decode(jobLines[12]).contains(QStringLiteral("Ξ홍길동Ξ010-3333-4444Ξ")));
    EXPECT_EQ(fileBytes(result).count('\n'), 3);

    for (const char* d : {"261212-000000001", "261212-000000002"}) {
        EXPECT_EQ(f.delivery(d, "QBD02"), "완료") << d;
        EXPECT_EQ(f.delivery(d, "QBD37"), "1405-09-120") << d;
        EXPECT_EQ(f.delivery(d, "QBD38"), "2026.12.12") << d;
    }
    EXPECT_EQ(f.delivery("261212-000000003", "QBD02"), "접수");
    EXPECT_EQ(f.delivery("261212-000000004", "QBD37"), "");
    EXPECT_EQ(f.order(O1, "QBH02"), "완결");
    EXPECT_EQ(f.order(O2, "QBH02"), "후불"); // two deliveries still pending
    // The sent deliveries left the list; the ticked ones stay.
    EXPECT_EQ(r.PendingDeliveries().size(), 2);
}

TEST(OrderRecords, AResultFileMovesDeliveriesAndOrdersAsItSays) {
    OrdersFixture f;
    f.addOrder(O1, "후불");
    f.addOrder(O2, "접수");
    f.addOrder(O3, "입금");
    f.addDelivery("261212-000000001", O1, "접수");
    f.addDelivery("261212-000000002", O1, "접수");
    f.addDelivery("261212-000000003", O1, "취소");
    f.addDelivery("261212-000000004", O2, "접수");
    f.addDelivery("261212-000000005", O3, "접수");
    f.addDelivery("261212-000000006", O3, "");
    OrderRecords r(f.data());
    QDir().mkpath(f.path("TARVO"));
    const QString file = f.path("TARVO/R.TXT");
    using qb::courier::WaybillResultFile;

    // One of two pending deliveries: the order keeps "후불"; a key not in the
    // table and a blank number change nothing.
    writeFile(file, WaybillResultFile::line("261212-000000001", "60000000001") +
                        WaybillResultFile::line("261212-999999999", "60000000009") +
                        WaybillResultFile::line("261212-000000004", "   "));
    OrderRecords::ResultApply a = r.ApplyResultFile(file);
    EXPECT_TRUE(a.found);
    EXPECT_EQ(a.applied, 1);
    EXPECT_EQ(f.delivery("261212-000000001", "QBD02"), "완료");
    EXPECT_EQ(f.delivery("261212-000000001", "QBD37"), "60000000001");
    EXPECT_EQ(f.order(O1, "QBH02"), "후불");
    EXPECT_EQ(f.delivery("261212-000000004", "QBD02"), "접수");

    // The last pending one: "후불" becomes "미결" (a cancelled delivery does
    // not hold it back); an order in "접수" stays; a blank state does not hold
    // "입금" back. The file stops at the first failed parcel.
    writeFile(file, WaybillResultFile::line("261212-000000002", "60000000002") +
                        WaybillResultFile::line("261212-000000004", "60000000004") +
                        WaybillResultFile::line("261212-000000005", "60000000005") +
                        WaybillResultFile::line("261212-000000001", ""));
    a = r.ApplyResultFile(file);
    EXPECT_EQ(a.applied, 3);
    EXPECT_EQ(f.order(O1, "QBH02"), "미결");
    EXPECT_EQ(f.order(O2, "QBH02"), "접수");
    EXPECT_EQ(f.order(O3, "QBH02"), "완결");
    EXPECT_EQ(f.delivery("261212-000000001", "QBD37"), "60000000001");

    // A file holding only ".EOF" changes nothing; a missing one is a cancelled run.
    writeFile(file, ".EOF\r\n");
    EXPECT_EQ(r.ApplyResultFile(file).applied, 0);
    EXPECT_FALSE(r.ApplyResultFile(f.path("TARVO/none.TXT")).found);
}

TEST(OrderRecords, ARunWithoutResultFileIsCancelledAndChangesNothing) {
    OrdersFixture f;
    f.addOrder(O1, "입금");
    f.addDelivery("261212-000000001", O1, "접수");
    OrderRecords r(f.data());
    TarvoSettings real = testSettings();
    real.Mode = "test"; // not the test mode
    // A real run wants the shop's own account, pickup branch and sender, and a printer.
    real.EdiComCd = "12345678";
    real.UserID = "hsd123";
    real.UserPwd = "1234";
    real.TackCode = "hsd";
    real.TackCorp = "해남";
    real.FromAddr1 = "전남 해남군";
    real.PrintType = "LaserC";
    QString jobSeen;
    const auto closedWithoutSending = [&](const QString& job, const QString&, const qb::courier::WaybillRecorder&) { jobSeen = job; };
    EXPECT_EQ(r.RunWaybillApproval(r.PendingDeliveries(), real, closedWithoutSending),
              OrderRecords::Approval::Cancelled);
    EXPECT_EQ(f.messages.texts(), QStringList({OrderRecords::cancelledText()})); // no test question
    EXPECT_TRUE(QFile::exists(jobSeen));
    EXPECT_EQ(f.delivery("261212-000000001", "QBD02"), "접수");
    EXPECT_EQ(f.order(O1, "QBH02"), "입금");

    // A bridge that numbers the parcels: applied like the test mode.
    const auto bridge = [](const QString& job, const QString& result, const qb::courier::WaybillRecorder&) {
        QFile j(job);
        ASSERT_TRUE(j.open(QIODevice::ReadOnly));
        QByteArray out;
        for (const QString& line : qb::courier::WaybillJobFile::parse(j.readAll()).parcels)
            out += qb::courier::WaybillResultFile::line(line.left(16), "60000000077");
        writeFile(result, out);
    };
    qb::Clock::setFixed(QDateTime(QDate(2026, 12, 12), QTime(11, 0)));
    EXPECT_EQ(r.RunWaybillApproval(r.PendingDeliveries(), real, bridge), OrderRecords::Approval::Applied);
    EXPECT_EQ(f.delivery("261212-000000001", "QBD37"), "60000000077");

    // No bridge at all outside the test mode: the user is told why, after the job was written.
    f.addOrder(O2, "후불");
    f.addDelivery("261212-000000002", O2, "접수");
    qb::Clock::setFixed(QDateTime(QDate(2026, 12, 12), QTime(12, 0)));
    f.messages.clear();
    EXPECT_EQ(r.RunWaybillApproval(r.PendingDeliveries(), real, {}), OrderRecords::Approval::Failed);
    EXPECT_EQ(f.messages.texts(), QStringList({OrderRecords::bridgeFailedText(OrderRecords::noBridgeText())}));
    EXPECT_TRUE(QFile::exists(f.path("TARVO/20261212-120000000S.TXT")));
}

TEST(OrderRecords, CancellingAnApprovalBringsTheDeliveryBack) {
    OrdersFixture f;
    f.addOrder(O1, "미결");
    f.addOrder(O2, "완결");
    f.addOrder(O3, "취소");
    const Fields sent = {{"QBD37", "60000000001"}, {"QBD38", "2026.12.12"}};
    f.addDelivery("261212-000000001", O1, "완료", sent);
    f.addDelivery("261212-000000002", O1, "완료", sent);
    f.addDelivery("261212-000000003", O2, "완료", sent);
    f.addDelivery("261212-000000004", O3, "완료", sent);
    OrderRecords r(f.data());

    EXPECT_TRUE(r.CancelApproval("261212-000000001"));
    for (const char* field : {"QBD02", "QBD37", "QBD38"})
        EXPECT_EQ(f.delivery("261212-000000001", field), "");
    EXPECT_EQ(f.delivery("261212-000000002", "QBD02"), "완료"); // the others are not looked at
    EXPECT_EQ(f.order(O1, "QBH02"), "후불");
    EXPECT_TRUE(r.CancelApproval("261212-000000003"));
    EXPECT_EQ(f.order(O2, "QBH02"), "입금");
    EXPECT_TRUE(r.CancelApproval("261212-000000004"));
    EXPECT_EQ(f.order(O3, "QBH02"), "취소");
    EXPECT_FALSE(r.CancelApproval("261212-999999999"));

    // Back on the courier's list, and sent again it is "완료" once more.
    QStringList keys;
    for (const PendingRow& row : r.PendingDeliveries())
        keys << xTrimRight(row.delivery["QBD77"]);
    EXPECT_EQ(keys, QStringList({"261212-000000001", "261212-000000003"}));
    EXPECT_TRUE(r.ApplyWaybill("261212-000000001", "60000000011"));
    EXPECT_EQ(f.delivery("261212-000000001", "QBD02"), "완료");
    EXPECT_EQ(f.order(O1, "QBH02"), "미결");
}
