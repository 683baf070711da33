// The counting of the delivery and order summaries, the lists behind their
// figures and the customer's order history, without a window.
#include "summaries_support.h"

#include "core/kit/xCalendar.h"
#include "orders/summaries/OrderSummary.h"
#include "platform/xbase/environment.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <algorithm>
#include <map>

#include <gtest/gtest.h>

using namespace qb::orders;

namespace {

// (cell, group or line) -> amount and count; every cell not named is empty.
using Expected = std::map<std::pair<int, int>, std::pair<qint64, qint64>>;

template <typename Count>
void expectCells(const Count& count, int lines, const Expected& want, const char* what) {
    for (int cell = 1; cell <= kMonthTotal; ++cell)
        for (int line = 0; line < lines; ++line) {
            const auto it = want.find({cell, line});
            const std::pair<qint64, qint64> expected = it == want.end() ? std::pair<qint64, qint64>{0, 0} : it->second;
            const SummaryCell& got = count.Cells[size_t(cell - 1)][size_t(line)];
            EXPECT_EQ(std::make_pair(got.Amount, got.Count), expected)
                << what << " cell " << cell << " line " << line;
        }
}

enum { A, B, C, D, E, F };

} // namespace

TEST(SummaryMonth, CellsDatesWeekdaysAndLunarDays) {
    SummaryFixture f;
    const SummaryMonth feb("2015.02");
    EXPECT_EQ(feb.firstCell(), 1); // the 1st is a Sunday
    EXPECT_EQ(feb.lastCell(), 28);
    EXPECT_EQ(feb.day(1).Date, "2015.02.01");
    EXPECT_EQ(feb.day(1).Weekday, "일");
    EXPECT_EQ(feb.day(29).Date, "2015.03.01");
    EXPECT_FALSE(feb.day(29).InMonth);
    EXPECT_EQ(feb.day(19).Lunar, "2015.01.01"); // the lunar new year
    EXPECT_EQ(feb.totalCaption(), "2015년 02월 합계");
    EXPECT_EQ(feb.firstDay(), "2015.02.01");
    EXPECT_EQ(feb.lastDay(), "2015.02.28");

    const SummaryMonth aug("2020.08.17"); // a date names its month
    EXPECT_EQ(aug.month(), "2020.08");
    EXPECT_EQ(aug.firstCell(), 7); // a Saturday
    EXPECT_EQ(aug.lastCell(), 37);
    EXPECT_EQ(aug.day(1).Date, "2020.07.26");
    EXPECT_EQ(aug.day(37).Date, "2020.08.31");
    EXPECT_EQ(aug.day(40).Date, "2020.09.03");
    for (int cell = 1; cell <= kMonthDays; ++cell) {
        bool leap = false;
        EXPECT_EQ(aug.day(cell).Lunar, xCalendarPick(aug.day(cell).Date, leap, "N"));
    }

    // Stored dates that are no calendar day lie in no cell.
    const struct {
        const char* stored;
        int cell;
    } dates[] = {{"2015.02.01", 1},  {"2015.03.12", 40}, {"2015.03.13", 0}, {"2015.01.31", 0},
                 {"2015.02.30", 0},  {"2015.02.1 ", 0},  {"", 0},           {"2015-02-03", 0},
                 {"2015.02.03  ", 3}};
    for (const auto& d : dates)
        EXPECT_EQ(feb.cellOf(d.stored), d.cell) << d.stored;
    // A text that names no month is the current month.
    EXPECT_EQ(SummaryMonth("").month(), "2015.02");
    // Past the calendar's table there is no lunar date.
    EXPECT_EQ(SummaryMonth("2051.03").day(1).Lunar, "0000.00.00");
}

TEST(SummaryCounts, DeliveriesInBothMeasures) {
    SummaryFixture f;
    const struct {
        const char* month;
        DeliveryMeasure measure;
        Expected want;
    } cases[] = {
        // Sent on the 3rd and planned for the 2nd: sent on the 3rd only (it is done). The grey
        // 2nd of March shows its planned delivery outside the total; the 30th of February and a
        // delivery without a planned date count nowhere.
        {"2015.02",
         DeliveryMeasure::Sales,
         {{{3, Sent}, {30000, 1}},
          {{4, Sent}, {25000, 1}},
          {{41, Sent}, {55000, 2}},
          {{28, Cancelled}, {10500, 1}},
          {{41, Cancelled}, {10500, 1}},
          {{5, Planned}, {12500, 1}},
          {{10, Planned}, {17500, 1}},
          {{30, Planned}, {45000, 1}},
          {{41, Planned}, {30000, 2}}}},
        // Freight and bundles: 3 bundles with 5,000 freight add 5,000 and 3.
        {"2015.02",
         DeliveryMeasure::Freight,
         {{{3, Sent}, {0, 1}},
          {{4, Sent}, {5000, 3}},
          {{41, Sent}, {5000, 4}},
          {{28, Cancelled}, {2500, 1}},
          {{41, Cancelled}, {2500, 1}},
          {{5, Planned}, {2500, 1}},
          {{10, Planned}, {2500, 1}},
          {{30, Planned}, {5000, 2}},
          {{41, Planned}, {5000, 2}}}},
        // A month from a Saturday: the grey 27th of July and 1st of September carry
        // their own figures and stay out of the total; the 31st is cell 37.
        {"2020.08",
         DeliveryMeasure::Sales,
         {{{2, Sent}, {11000, 1}},
          {{7, Sent}, {25000, 1}},
          {{41, Sent}, {25000, 1}},
          {{38, Cancelled}, {44000, 1}},
          {{37, Planned}, {33000, 1}},
          {{41, Planned}, {33000, 1}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.month);
        expectCells(CountDeliveries(f.data(), c.month, c.measure), kDeliveryGroups, c.want, c.month);
    }
}

TEST(SummaryCounts, OrdersByStateLine) {
    SummaryFixture f;
    // The "보류" order counts in line A; the 30th of February nowhere; 31 January is not shown.
    expectCells(CountOrders(f.data(), "2015.02"), kOrderLines,
                {{{1, A}, {12500, 1}},
                 {{3, B}, {53000, 2}},
                 {{10, A}, {22500, 2}},
                 {{28, F}, {10500, 1}},
                 {{30, C}, {45000, 1}},
                 {{41, A}, {35000, 3}},
                 {{41, B}, {53000, 2}},
                 {{41, F}, {10500, 1}}},
                "2015.02");
    expectCells(CountOrders(f.data(), "2020.08"), kOrderLines,
                {{{1, D}, {11000, 1}},
                 {{7, E}, {25000, 1}},
                 {{37, A}, {33000, 1}},
                 {{38, C}, {44000, 1}},
                 {{41, A}, {33000, 1}},
                 {{41, E}, {25000, 1}}},
                "2020.08");
    // A month without orders: every figure empty.
    expectCells(CountOrders(f.data(), "2016.05"), kOrderLines, {}, "2016.05");
}

TEST(SummaryCounts, FiguresRead) {
    const struct {
        qint64 amount, count;
        int width;
        const char* text;
    } cases[] = {{12500, 1, 4, "     12,500 (   1)"},
                 {0, 1, 4, "          0 (   1)"},
                 {5000, 0, 4, ""},
                 {55000, 2, 3, "     55,000 (  2)"},
                 {1234567890, 12345, 4, "1,234,567,890 (12345)"}}; // never cut
    for (const auto& c : cases)
        EXPECT_EQ(summaryFigure(c.amount, c.count, c.width), c.text);
    // Amounts under the lists' masks: right-aligned, a minus before the digits, never cut.
    const struct {
        qint64 value;
        const char* mask;
        const char* text;
    } amounts[] = {{-45000, "9,999,999", "  -45,000"},  {-1234567, "9,999,999", "-1,234,567"},
                   {123456, "99,999", "123,456"},      {7, "999,999", "      7"},
                   {-1234567890, "999,999,999", "-1,234,567,890"}, {1000, "9,999", "1,000"}};
    for (const auto& a : amounts)
        EXPECT_EQ(summaryAmount(a.value, QString::fromLatin1(a.mask)), a.text) << a.value << " " << a.mask;
}

TEST(SummaryLists, FiltersOfTheFigures) {
    const SummaryMonth feb("2015.02");
    const struct {
        QString filter;
        const char* text;
    } cases[] = {
        {DeliveryFilter(feb, 3, Sent), R"(( QBD38 = "2015.02.03" ))"},
        {DeliveryFilter(feb, 28, Cancelled), R"(( QBD42 = "2015.02.28" ) .and. ( QBD02 = "취소" ))"},
        {DeliveryFilter(feb, 5, Planned),
         R"(( QBD42 = "2015.02.05" ) .and. ( QBD02 <> "취소" ) .and. ( QBD02 <> "완료" ))"},
        {DeliveryFilter(feb, 41, Sent), R"(( QBD38 >= "2015.02.01" ) .and. ( QBD38 <= "2015.02.28" ))"},
        {OrderFilter(feb, 3, B), R"(( QBH03 = "2015.02.03" ) .and. ( QBH02 = "입금" ))"},
        {OrderFilter(feb, 41, A),
         R"(( QBH03 >= "2015.02.01" ) .and. ( QBH03 <= "2015.02.28" ) .and. ( QBH02 = "접수" ))"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.filter, QString::fromUtf8(c.text));
}

// Every figure lists as many rows as it counts, and its amount is the sum of
// what it lists; only line A lists fewer where a state of the shop's own is
// counted.
TEST(SummaryLists, EveryFigureListsWhatItCounts) {
    SummaryFixture f;
    for (const char* month : {"2015.02", "2020.08"}) {
        for (DeliveryMeasure measure : {DeliveryMeasure::Sales, DeliveryMeasure::Freight}) {
            const DeliveryMonthCount count = CountDeliveries(f.data(), month, measure);
            for (int cell = 1; cell <= kMonthTotal; ++cell)
                for (int g = 0; g < kDeliveryGroups; ++g) {
                    const SummaryCell& figure = count.at(cell, DeliveryGroup(g));
                    if (figure.Count == 0) continue;
                    SCOPED_TRACE(QStringLiteral("%1 cell %2 group %3").arg(month).arg(cell).arg(g).toStdString());
                    const SummaryList list = LoadDeliveryRows(f.data(), DeliveryFilter(count.Month, cell, DeliveryGroup(g)));
                    if (measure == DeliveryMeasure::Sales) {
                        EXPECT_EQ(list.Rows.size(), figure.Count);
                        EXPECT_EQ(list.Sales + list.Freight, figure.Amount);
                    } else {
                        EXPECT_EQ(list.Bundles, figure.Count);
                        EXPECT_EQ(list.Freight, figure.Amount);
                    }
                }
        }
        const OrderMonthCount orders = CountOrders(f.data(), month);
        for (int cell = 1; cell <= kMonthTotal; ++cell)
            for (int line = 0; line < kOrderLines; ++line) {
                const SummaryCell& figure = orders.at(cell, line);
                if (figure.Count == 0) continue;
                SCOPED_TRACE(QStringLiteral("%1 cell %2 line %3").arg(month).arg(cell).arg(line).toStdString());
                const SummaryList list = LoadOrderRows(f.data(), OrderFilter(orders.Month, cell, line));
                const bool onHold = QString(month) == "2015.02" && line == A && (cell == 10 || cell == 41);
                EXPECT_EQ(list.Rows.size(), figure.Count - (onHold ? 1 : 0));
                EXPECT_EQ(list.Sales + list.Freight, figure.Amount - (onHold ? 17500 : 0));
            }
    }
}

TEST(SummaryLists, RowsOfDeliveriesAndOrders) {
    SummaryFixture f;
    // A delivery with its order's date and state; one whose order is gone keeps those empty.
    f.delivery("150204-990000001", "150204-990000000", "완료", "2015.02.04", "", 2, 7000, 3000);
    SummaryList d = LoadDeliveryRows(f.data(), R"(QBD38 = "2015.02.04")");
    ASSERT_EQ(d.Rows.size(), 2);
    EXPECT_EQ(d.Rows[0], QStringList({"   1", "600010000001", "2015.02.04", "2015.02.03 10:11", "입금", "곶감(3)",
                                      "  3", "     20,000", "선불  5,000", "받는분", "부산 해운대구", "", "", "",
                                      "", "         1", "2015.02.04", "", "150203-110000000", "2"}));
    EXPECT_EQ(d.Rows[1].mid(0, 5), QStringList({"   2", "600090000001", "2015.02.04", "", ""}));
    EXPECT_EQ(d.Rows[1].value(18), "150204-990000000");
    EXPECT_EQ(std::make_tuple(d.Bundles, d.Sales, d.Freight), std::make_tuple(5LL, 27000LL, 8000LL));

    // An order with its customer; one whose customer is missing keeps the customer's columns empty.
    SummaryList o = LoadOrderRows(f.data(), R"(QBH03 = "2015.02.10")");
    ASSERT_EQ(o.Rows.size(), 2);
    EXPECT_EQ(o.Rows[0], QStringList({"   1", "보류", "김", "홍길동", "곶감(1)", "     15,000", "서울 종로구 1번지",
                                      "02 -123-4567", "010-1111-2222", "", "", "2015.02.10 10:12",
                                      "150210-120000000", "         1", "010-3333-4444", "  1", "    2,500"}));
    EXPECT_EQ(o.States, QStringList({"보류", "접수"}));
    for (int column : {3, 6, 7, 8, 14})
        EXPECT_EQ(o.Rows[1].value(column), "") << column;
    EXPECT_EQ(o.Rows[1].value(13), "         9");

    // Telephones that an earlier version stored as their boxes' masks list as none.
    f.add(OpenQBD, {{"QBD77", "150205-990000001"},
                    {"QBD01", "150205-990000000"},
                    {"QBD38", "2015.02.05"},
                    {"QBD24", "    -"},
                    {"QBD25", "01 -"}});
    const QStringList masked = LoadDeliveryRows(f.data(), R"(QBD38 = "2015.02.05")").Rows.value(0);
    EXPECT_EQ(masked.value(12) + "|" + masked.value(13), "|");
    f.addGuest("         3", {{"QBM03", "옛손님"}, {"QBM24", "02  -"}, {"QBM25", "01 -"}, {"QBM26", "01-"}});
    f.add(
        OpenQBH,
        {{"QBH01", "150211-300000000"}, {"QBH02", "접수"}, {"QBH03", "2015.02.11"}, {"QBH05", "         3"}});
    const QStringList guest = LoadOrderRows(f.data(), R"(QBH03 = "2015.02.11")").Rows.value(0);
    EXPECT_EQ(guest.value(3) + "|" + guest.value(7) + "|" + guest.value(8) + "|" + guest.value(14),
              "옛손님|||");
}

// A list reads only the key range its filter puts on a tagged date, and finds
// exactly the deliveries a pass over the whole table finds, in order-number
// order: filters that give no safe range (an ".or.", a literal wider than its
// field, no comparison) are read whole.
TEST(SummaryLists, AKeyRangeFindsWhatTheWholeTableFinds) {
    SummaryFixture f;
    f.delivery("150203-090000001", "150203-090000000", "완료", "2015.02.03", "2015.02.03", 1, 900, 0);
    {
        // A deleted delivery inside the range stays hidden.
        DataSet qbd;
        OpenQBD(f.data(), qbd, false, false);
        qbd.setOrderTag("QBD77");
        ASSERT_TRUE(qbd.seek("150203-090000001"));
        qbd.change([](DataSet& d) { d.remove(); });
    }
    f.delivery("150203-080000001", "150203-080000000", "완료", "2015.02.03", "", 1, 800, 0);
    const auto wholePass = [&](const QString& filter) {
        DataSet qbd;
        OpenQBD(f.data(), qbd, false, false);
        qbd.setQuery(filter);
        QList<QPair<QString, qint64>> found;
        for (qbd.goTop(); !qbd.eof(); qbd.skip(1))
            found.append({qbd.field("QBD01"), qbd.recNo()});
        std::sort(found.begin(), found.end());
        QStringList recNos;
        for (const auto& r : found)
            recNos << QString::number(r.second);
        return recNos;
    };
    const char* const filters[] = {
        R"(( QBD38 >= "2015.02.01" ) .and. ( QBD38 <= "2015.02.28" ))",
        R"(QBD38 = "2015.02.03")",
        R"(QBD38 = '2015.02.03')",
        R"(( QBD42 >= "2015.02" ) .AND. ( QBD02 <> "완료" ))",
        R"(QBD42 <= "2015.02.05")",
        R"(QBD38 = "2015.02.04" .or. QBD42 = "2015.02.05")",
        R"(( QBD38 = "2015.02.04" .or. QBD38 = "2015.02.03" ))",
        R"(( QBD03 <> ".and. (" ) .and. ( QBD38 = "2015.02.04" ))",
        R"(QBD38 = "2015.02.04    ")",
        R"(QBD38 >= "")",
        R"("2015.02" $ QBD42)",
    };
    for (const char* filter : filters) {
        SCOPED_TRACE(filter);
        const QStringList want = wholePass(QString::fromUtf8(filter));
        QStringList got;
        for (const QStringList& row : LoadDeliveryRows(f.data(), QString::fromUtf8(filter)).Rows)
            got << row.value(19);
        EXPECT_EQ(got, want);
        EXPECT_FALSE(want.isEmpty());
    }
}

// A month of 1,200 matching orders lists the first 1,000 in order-number
// order, and the sums are those of the rows listed.
TEST(SummaryLists, AThousandRowsAtMost) {
    SummaryFixture f;
    {
        DataSet qbh;
        OpenQBH(f.data(), qbh, false, false);
        for (int i = 1200; i >= 1; --i) // added newest first: the list follows the order number
            qbh.append([&](DataSet& d) {
                d.setField("QBH01", QStringLiteral("160501-%1").arg(i, 9, 10, QLatin1Char('0')));
                d.setField("QBH02", "입금");
                d.setField("QBH03", "2016.05.02");
                d.setField("QBH33", "1000");
            });
    }
    const SummaryList list = LoadOrderRows(f.data(), OrderFilter(SummaryMonth("2016.05"), 41, B));
    ASSERT_EQ(list.Rows.size(), kSummaryListRows);
    EXPECT_EQ(list.Rows.first().value(12), "160501-000000001");
    EXPECT_EQ(list.Rows.last().value(12), "160501-000001000");
    EXPECT_EQ(list.Rows.last().value(0), "1000");
    EXPECT_EQ(list.Sales, 1000LL * 1000);
}

TEST(GuestOrderHistory, TheNewestHundredOldestFirst) {
    SummaryFixture f;
    f.addOrders("         2", 120);
    // An order without a customer belongs to nobody's list.
    f.add(OpenQBH, {{"QBH01", "210102-000000001"}, {"QBH02", "접수"}});
    SummaryList list = LoadGuestOrderRows(f.data(), "         2");
    ASSERT_EQ(list.Rows.size(), kGuestOrderRows);
    EXPECT_EQ(list.LeftOut, 2 + 20); // its two February orders and the oldest twenty of the new ones
    EXPECT_EQ(list.Rows.first().value(0), "   1");
    EXPECT_EQ(list.Rows.first().value(1), "210101-000000021");
    EXPECT_EQ(list.Rows.last().value(1), "210101-000000120");
    EXPECT_EQ(list.Rows.last().value(0), " 100");
    qint64 sales = 0;
    for (int i = 21; i <= 120; ++i)
        sales += i * 100;
    EXPECT_EQ(list.Sales, sales);
    EXPECT_EQ(list.Bundles, 100);
    EXPECT_EQ(leftOutText(list.LeftOut), "최근 100건만 표시합니다 (이전 오더 22건 생략)");

    list = LoadGuestOrderRows(f.data(), "         1");
    EXPECT_EQ(list.LeftOut, 0);
    EXPECT_EQ(leftOutText(list.LeftOut), "");
    EXPECT_EQ(list.Rows.first(), QStringList({"   1", "150131-170000000", "미결", "2015.01.31 10:17", "곶감(1)", "  1",
                                              "      7,000", "        0", "", ""}));
    // Each row's colour comes from its order's state.
    EXPECT_EQ(list.States.first(), "미결");
    ASSERT_EQ(list.States.size(), list.Rows.size());
    for (qsizetype i = 0; i < list.Rows.size(); ++i)
        EXPECT_EQ(list.States[i], list.Rows[i].value(2)) << i;
    for (const QStringList& row : list.Rows)
        EXPECT_NE(row.value(1), "210102-000000001");
    // A blank number lists nothing, also not the order without a customer.
    EXPECT_TRUE(LoadGuestOrderRows(f.data(), "          ").Rows.isEmpty());
    EXPECT_TRUE(LoadGuestOrderRows(f.data(), "").Rows.isEmpty());
}

namespace {

// Bytes this process has read through system calls so far.
qint64 bytesReadSoFar() {
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : io.readAll().split('\n'))
        if (line.startsWith("rchar:")) return line.mid(6).trimmed().toLongLong();
    return -1;
}

} // namespace

// On a data folder other computers share, records are read from the file
// itself: the history reads the customer's orders through the customer
// number's tag, not the whole order table.
TEST(GuestOrderHistory, ReadsTheCustomersOrdersNotTheWholeTable) {
    SummaryFixture f;
    f.addOrders("         2", 3000);
    qb::xbase::environment().networkFiles = true;
    const auto reset = qScopeGuard([] { qb::xbase::environment().networkFiles.reset(); });
    const qint64 before = bytesReadSoFar();
    ASSERT_GE(before, 0);
    const SummaryList list = LoadGuestOrderRows(f.data(), "         1");
    const qint64 read = bytesReadSoFar() - before;
    EXPECT_EQ(list.Rows.size(), 10);
    const qint64 table = QFileInfo(f.path("QBH.DBF")).size();
    EXPECT_LT(read, table / 4) << read << " bytes read of a table of " << table;
}
