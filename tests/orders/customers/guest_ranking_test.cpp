// The best and dormant customers as their computations list them: a fixture
// of customers and orders worked out by hand, the exchange rule's order of
// equal amounts against a plain run of the rule, and the lists cut at 30,000
// customers.
#include "../report_support.h"

#include "orders/customers/GuestRanking.h"
#include "platform/xbase/table.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

using namespace qb::orders;

namespace {

// The rule as written: for i, for j after i, exchange when j's amount is greater.
QList<BestGuest> exchangeRule(QList<BestGuest> g) {
    for (qsizetype i = 0; i + 1 < g.size(); ++i)
        for (qsizetype j = i + 1; j < g.size(); ++j)
            if (g[j].Amount > g[i].Amount) std::swap(g[i], g[j]);
    return g;
}

QStringList numbers(const QList<BestGuest>& g) {
    QStringList out;
    for (const BestGuest& b : g)
        out << b.GuestNo;
    return out;
}

// The customers with their numbers right-aligned as stored.
QString guestRankingNo(int n) {
    return QString::number(n).rightJustified(10);
}

struct Ranking : ::testing::Test, ReportFixture {
    // Customers 1 to 9 (가 .. 자); orders from 2026.11.30 to 2026.12.11 (of 1
    // to 7, 9 and 99, whom the table lacks), in the order the scan meets them
    // on equal dates: 1, 5, 9 on the first, 3, 2, 4, 6, 99 later.
    void fill() {
        const QStringList names = {"가", "나", "다", "라", "마", "바", "사", "아", "자"};
        for (int i = 0; i < names.size(); ++i)
            addGuest(guestRankingNo(i + 1), {{"QBM03", names[i]},
                                 {"QBM02", "2026.01.0" + QString::number(i + 1)},
                                 {"QBM24", "02-100-000" + QString::number(i + 1)},
                                 {"QBM22", "서울 종로구  "},
                                 {"QBM23", QString::number(i + 1) + "번지"},
                                 {"QBM07", "발행안함"},
                                 {"QBM05", "2026.12.0" + QString::number(i + 1)}});
        int key = 0;
        auto o = [&](int guest, const char* date, int goods, int freight, const char* state = "완결") {
            ++key;
            order(QString("2612%1-%2").arg(key, 2, 10, QChar('0')).arg(key, 9, 10, QChar('0')), guestRankingNo(guest),
                  date, state, "김", 1, goods, freight);
        };
        o(1, "2026.12.01", 10000, 3000);
        o(5, "2026.12.01", 2000, 0);
        o(9, "2026.12.01", 7000, 0); // on the from date
        o(3, "2026.12.02", 49999, 0);
        o(5, "2026.12.02", 2000, 0);
        o(2, "2026.12.03", 50000, 0);
        o(5, "2026.12.03", 2000, 0);
        o(4, "2026.12.04", 1000, 0);
        o(5, "2026.12.04", 2000, 0, "취소"); // cancelled orders count
        o(1, "2026.12.05", 25000, 3000);
        o(4, "2026.12.05", 1000, 0);
        o(5, "2026.12.05", 2000, 0);
        o(6, "2026.12.06", 3000, 0);
        o(4, "2026.12.06", 1000, 0);
        o(99, "2026.12.07", 8000, 0);
        o(4, "2026.12.07", 1000, 0);
        o(6, "2026.12.08", 3000, 0);
        o(4, "2026.12.08", 1000, 0);
        o(4, "2026.12.09", 1000, 0);
        o(7, "2026.12.11", 9000, 0);  // a day after the to date
        o(1, "2026.11.30", 90000, 0); // a day before the from date
    }
    // The rows, a line each, their columns joined by "|".
    static std::string joined(const QList<QStringList>& rows) {
        QStringList out;
        for (const QStringList& r : rows)
            out << r.join('|');
        return out.join('\n').toStdString();
    }
    static std::string joined(const QStringList& lines) { return lines.join('\n').toStdString(); }
    // `n` records written straight into a table, its index built afterwards.
    void bulk(const char* file, int n, const std::function<void(qb::xbase::Table&, int)>& row) {
        QFile::remove(path(QString(file).replace(".DBF", ".NSX")));
        qb::xbase::Table t;
        ASSERT_TRUE(t.open(data(), file, qb::xbase::OpenMode::Exclusive));
        for (int i = 1; i <= n; ++i) {
            ASSERT_TRUE(t.appendBlank());
            row(t, i);
        }
        ASSERT_TRUE(t.close());
    }
};

// Best customers from 2026.12.01 to 2026.12.10 under each mode, and the
// dormant ones of the same range.
TEST_F(Ranking, ListsWorkedOutByHand) {
    fill();
    const struct {
        const char* what;
        BestGuestLimits limits;
        QStringList rows;
    } cases[] = {
        {"every customer; 라 and 바 of 6,000 in the rule's order, not the order met",
         {1},
         {"   1|    1|     50,000|2026.01.02|         2|나|02-100-0002|||서울 종로구 "
          "2번지|발행안함|2026.12.02",
          "   2|    1|     49,999|2026.01.03|         3|다|02-100-0003|||서울 종로구 "
          "3번지|발행안함|2026.12.03",
          "   3|    2|     41,000|2026.01.01|         1|가|02-100-0001|||서울 종로구 "
          "1번지|발행안함|2026.12.01",
          "   4|    5|     10,000|2026.01.05|         5|마|02-100-0005|||서울 종로구 "
          "5번지|발행안함|2026.12.05",
          "   5|    1|      8,000||        99|||||||",
          "   6|    1|      7,000|2026.01.09|         9|자|02-100-0009|||서울 종로구 "
          "9번지|발행안함|2026.12.09",
          "   7|    2|      6,000|2026.01.06|         6|바|02-100-0006|||서울 종로구 "
          "6번지|발행안함|2026.12.06",
          "   8|    6|      6,000|2026.01.04|         4|라|02-100-0004|||서울 종로구 "
          "4번지|발행안함|2026.12.04"}},
        {"at least 50,000 and 0 orders",
         {2, 50000, 0},
         {"   1|    1|     50,000|2026.01.02|         2|나|02-100-0002|||서울 종로구 "
          "2번지|발행안함|2026.12.02"}},
        {"at least 10,000 and 2 orders",
         {2, 10000, 2},
         {"   1|    2|     41,000|2026.01.01|         1|가|02-100-0001|||서울 종로구 "
          "1번지|발행안함|2026.12.01",
          "   2|    5|     10,000|2026.01.05|         5|마|02-100-0005|||서울 종로구 "
          "5번지|발행안함|2026.12.05"}},
        {"2 to 5 orders: not 1, not 6",
         {3, 0, 0, 2, 5},
         {"   1|    2|     41,000|2026.01.01|         1|가|02-100-0001|||서울 종로구 "
          "1번지|발행안함|2026.12.01",
          "   2|    5|     10,000|2026.01.05|         5|마|02-100-0005|||서울 종로구 "
          "5번지|발행안함|2026.12.05",
          "   3|    2|      6,000|2026.01.06|         6|바|02-100-0006|||서울 종로구 "
          "6번지|발행안함|2026.12.06"}},
        {"no mode chosen lists all", {0}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const GuestListRows list = BestGuestRows(folder(), "2026.12.01", "2026.12.10", c.limits);
        if (c.limits.Mode == 0)
            EXPECT_EQ(list.Rows.size(), 8);
        else
            EXPECT_EQ(joined(list.Rows), joined(c.rows));
        EXPECT_TRUE(list.Notice.isEmpty());
    }
    // Dormant: 사 ordered a day after the range, 아 never; 자's order on the
    // from date and 1's before the range do not matter.
    const GuestListRows dormant = DormantGuestRows(folder(), "2026.12.01", "2026.12.10");
    EXPECT_EQ(joined(dormant.Rows),
              joined(QStringList(
                  {"   1|2026.01.07|         7|사|02-100-0007|||서울 종로구 7번지|발행안함|2026.12.07",
                   "   2|2026.01.08|         8|아|02-100-0008|||서울 종로구 8번지|발행안함|2026.12.08"})));
    // A range that ends the day before: 자's order on 12.01 is then outside too.
    EXPECT_EQ(DormantGuestRows(folder(), "2026.12.02", "2026.12.10").Rows.size(), 3);

    // Deleted records count for nothing: 자's deleted order leaves 자 dormant
    // and out of the best, 아's deleted card leaves 아 out of the list; 마,
    // whose first order in the range (the earliest record) is deleted, has
    // others and is not dormant.
    auto remove = [&](OpenProc open, const char* tag, const QString& key) {
        DataSet ds;
        open(data(), ds, true, false);
        ds.setOrderTag(tag);
        ASSERT_TRUE(ds.seek(key));
        ds.lock();
        ds.remove();
        ds.unlock();
    };
    remove(OpenQBH, "QBH05", guestRankingNo(9));
    remove(OpenQBH, "QBH05", guestRankingNo(5));
    remove(OpenQBM, "QBM01", guestRankingNo(8));
    QStringList dormantNames;
    for (const QStringList& row : DormantGuestRows(folder(), "2026.12.01", "2026.12.10").Rows)
        dormantNames << row[3];
    EXPECT_EQ(dormantNames, QStringList({"사", "자"}));
    EXPECT_EQ(BestGuestRows(folder(), "2026.12.01", "2026.12.10", {1}).Rows.size(), 7);
}

// A best customer's columns come from the card that a seek of the number
// shows: of two cards of one number the first is deleted, so the second
// is shown; a customer whose only card is deleted gets empty columns.
TEST_F(Ranking, BestShowsTheCardASeekFinds) {
    addGuest(guestRankingNo(1), {{"QBM03", "지운카드"}});
    addGuest(guestRankingNo(2), {{"QBM03", "지운손님"}});
    addGuest(guestRankingNo(1), {{"QBM03", "새카드"}, {"QBM24", "02-200-0001"}});
    order("261201-000000001", guestRankingNo(1), "2026.12.01", "완결", "김", 1, 5000, 0);
    order("261201-000000002", guestRankingNo(2), "2026.12.01", "완결", "김", 1, 3000, 0);
    for (int number : {1, 2}) {
        DataSet ds;
        OpenQBM(data(), ds, true, false);
        ds.setOrderTag("QBM01");
        ASSERT_TRUE(ds.seek(guestRankingNo(number)));
        ds.lock();
        ds.remove();
        ds.unlock();
    }
    const GuestListRows best = BestGuestRows(folder(), "2026.12.01", "2026.12.31", {1});
    EXPECT_EQ(joined(best.Rows), joined(QList<QStringList>{
                                     {"   1", "    1", "      5,000", "", guestRankingNo(1), "새카드",
                                      "02-200-0001", "", "", " ", "", ""},
                                     {"   2", "    1", "      3,000", "", guestRankingNo(2), "", "", "", "",
                                      "", "", ""}}));
}

// Without any order every customer is dormant and none is a best customer.
TEST_F(Ranking, NoOrdersAtAll) {
    for (int i = 1; i <= 3; ++i)
        addGuest(guestRankingNo(i), {{"QBM03", "손님"}});
    EXPECT_TRUE(BestGuestRows(folder(), "2026.01.01", "2026.12.31", {1}).Rows.isEmpty());
    EXPECT_EQ(DormantGuestRows(folder(), "2026.01.01", "2026.12.31").Rows.size(), 3);
}

// Customers added out of number order, one number twice: the dormant list
// comes in number order, the two of one number in the order they were added.
TEST_F(Ranking, DormantInNumberOrderWhateverTheAddingOrder) {
    const struct {
        int number;
        const char* name;
    } added[] = {{12, "다"}, {3, "가"}, {7, "나"}, {3, "라"}, {20, "마"}};
    for (const auto& g : added)
        addGuest(guestRankingNo(g.number), {{"QBM03", g.name}});
    order("261201-000000001", guestRankingNo(7), "2026.12.01", "완결", "김", 1, 1000, 0);
    QStringList names;
    for (const QStringList& row : DormantGuestRows(folder(), "2026.12.01", "2026.12.31").Rows)
        names << row[2].trimmed() + row[3];
    EXPECT_EQ(names, QStringList({"3가", "3라", "12다", "20마"}));
}

// On random amounts with many ties the order is the one a plain run of the
// exchange rule gives.
TEST(BestGuestOrder, EqualsThePlainExchangeRule) {
    QRandomGenerator random(20261212);
    for (int run = 0; run < 400; ++run) {
        const int n = 1 + int(random.bounded(run < 300 ? 40 : 400));
        const int values = 1 + int(random.bounded(run % 7 == 0 ? 2 : 12));
        QList<BestGuest> g;
        for (int i = 0; i < n; ++i)
            g.append({QString::number(i), 1, qint64(random.bounded(values)) * 1000 - 2000});
        QList<BestGuest> fast = g;
        SortBestGuests(fast);
        ASSERT_EQ(numbers(fast), numbers(exchangeRule(g))) << "run " << run;
    }
}

// More customers in the range than a list holds: the scan stops at the
// first order of the 30,001st and says which date it counted to; the dormant
// list stops after 30,000 rows and names the last customer shown.
TEST_F(Ranking, ListsStopAtThirtyThousand) {
    const int n = kRankedGuests + 1;
    bulk("QBM.DBF", n, [](qb::xbase::Table& t, int i) {
        ASSERT_TRUE(t.setString("QBM01", guestRankingNo(i)));
        ASSERT_TRUE(t.setString("QBM03", "고객" + QString::number(i)));
    });
    bulk("QBH.DBF", n, [](qb::xbase::Table& t, int i) {
        ASSERT_TRUE(t.setString("QBH01", QString::number(i).rightJustified(16, '0')));
        // 1,000 customers a day from 2026.01.01; the 30,001st on day 31.
        ASSERT_TRUE(t.setString("QBH03", QDate(2026, 1, 1).addDays((i - 1) / 1000).toString("yyyy.MM.dd")));
        ASSERT_TRUE(t.setString("QBH05", guestRankingNo(i)));
        ASSERT_TRUE(t.setInteger("QBH33", i));
    });
    const GuestListRows best = BestGuestRows(folder(), "2026.01.01", "2026.12.31", {1});
    EXPECT_EQ(best.Rows.size(), kRankedGuests);
    EXPECT_EQ(best.Rows.first().value(4), guestRankingNo(kRankedGuests));
    EXPECT_EQ(best.Notice, bestGuestsCappedText("2026.01.30"));
    EXPECT_TRUE(best.Notice.contains("30,000명") && best.Notice.contains("2026.01.30"))
        << qPrintable(best.Notice);

    // Nobody ordered in 2025.
    const GuestListRows dormant = DormantGuestRows(folder(), "2025.01.01", "2025.12.31");
    EXPECT_EQ(dormant.Rows.size(), kRankedGuests);
    EXPECT_EQ(dormant.Notice, dormantGuestsCappedText(QString::number(kRankedGuests), "고객30000"));
    EXPECT_TRUE(dormant.Notice.contains("30000 고객30000")) << qPrintable(dormant.Notice);
}

// Of many customers who all ordered but a few, those few are listed: the
// numbers come from the customers' tag, deleted cards among them too, and
// only the records of those not active are read; a deleted card stays out,
// a live one of the same number stays in.
TEST_F(Ranking, DormantFromTheNumberTag) {
    const int n = 3000;
    bulk("QBM.DBF", n + 1, [](qb::xbase::Table& t, int i) {
        // The last card has the number of a deleted one.
        ASSERT_TRUE(t.setString("QBM01", guestRankingNo(i <= n ? i : 2000)));
        ASSERT_TRUE(t.setString("QBM03", "고객" + QString::number(i)));
        if (i == 1000 || i == 2000) {
            ASSERT_TRUE(t.deleteRecord());
        }
    });
    // Every customer but each thousandth orders once.
    bulk("QBH.DBF", n, [](qb::xbase::Table& t, int i) {
        ASSERT_TRUE(t.setString("QBH01", QString::number(i).rightJustified(16, '0')));
        ASSERT_TRUE(t.setString("QBH03", u"2026.12.01"));
        ASSERT_TRUE(t.setString("QBH05", guestRankingNo(i % 1000 ? i : 0)));
    });
    QStringList names;
    for (const QStringList& row : DormantGuestRows(folder(), "2026.01.01", "2026.12.31").Rows)
        names << row[2].trimmed() + row[3];
    EXPECT_EQ(names, QStringList({"2000고객3001", "3000고객3000"}));
}

} // namespace
