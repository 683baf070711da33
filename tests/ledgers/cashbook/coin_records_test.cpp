// The money ledger's records without a window: months, VAT and kind, and the
// running balances after saves, deletes and the month's recompute.
#include "coin_support.h"

#include "ledgers/common/LedgerBalance.h"

using namespace coin_test;
using qb::ledgers::CoinWalk;

namespace {

TEST(CoinMonths, PeriodsAndNeighbours) {
    const struct {
        CoinMonth month;
        const char *period, *previous, *next, *last;
    } cases[] = {
        {{2024, 5}, "202405", "202404", "202406", "2024.05.31"},
        {{2024, 12}, "202412", "202411", "202501", "2024.12.31"},
        {{2024, 1}, "202401", "202312", "202402", "2024.01.31"},
        {{2024, 2}, "202402", "202401", "202403", "2024.02.29"},
        {{2023, 2}, "202302", "202301", "202303", "2023.02.28"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.period);
        EXPECT_EQ(c.month.period(), c.period);
        EXPECT_EQ(c.month.previous().period(), c.previous);
        EXPECT_EQ(c.month.next().period(), c.next);
        EXPECT_EQ(c.month.lastDay(), c.last);
    }
    EXPECT_EQ(CoinMonth({2024, 5}).firstDay(), "2024.05.01");
}

// The VAT contained in an entry and the kind shown beside it.
TEST(CoinEntries, VatKindAndDay) {
    const struct {
        bool included;
        qint64 expense, income, vat;
    } vats[] = {
        {true, 0, 11000, 1000}, {true, 0, 12, 1},  {true, 0, 22, 2},    {true, 0, 5, 0},
        {true, 22, 11000, 2},   {false, 0, 11000, 0}, {true, 11000, 0, 1000},
    };
    for (const auto& v : vats)
        EXPECT_EQ(qb::ledgers::CoinVat(v.included, v.expense, v.income), v.vat)
            << v.included << ' ' << v.expense << ' ' << v.income;
    EXPECT_EQ(qb::ledgers::CoinKind(0), "수입");
    EXPECT_EQ(qb::ledgers::CoinKind(1), "지출");
    EXPECT_EQ(qb::ledgers::CopiedCoinKind(500, 500), "지출");
    EXPECT_EQ(qb::ledgers::CopiedCoinKind(500, 501), "수입");
    EXPECT_EQ(qb::ledgers::CoinDay("7"), "07");
    EXPECT_EQ(qb::ledgers::CoinDay(" 7 "), "07");
    EXPECT_EQ(qb::ledgers::CoinDay("15"), "15");
    EXPECT_TRUE(qb::ledgers::BalanceFits(999'999'999, 9));
    EXPECT_FALSE(qb::ledgers::BalanceFits(1'000'000'000, 9));
    EXPECT_TRUE(qb::ledgers::BalanceFits(-99'999'999, 9));
    EXPECT_FALSE(qb::ledgers::BalanceFits(-100'000'000, 9));
}

struct CoinBalances : CoinFixture {
    const CoinMonth may{2024, 5};
    DataSet ds;
    void open() { qb::ledgers::OpenCoinMonth(data(), ds, may, true); }
    void save(const Row& r) {
        const CoinWalk w = qb::ledgers::SaveCoinEntry(ds, true, entryOf(r));
        EXPECT_TRUE(w.done) << qPrintable(w.message);
    }
    // Goes to the entry with that summary.
    void go(const char* summary) {
        for (ds.goTop(); !ds.eof(); ds.skip(1))
            if (ds.fieldTrim("ZNB02") == QString::fromUtf8(summary)) return;
        FAIL() << summary;
    }
};

// Each save recomputes: one day's entries in the order they were saved, an
// earlier day before them, a negative balance when the expenses pass the
// income.
TEST_F(CoinBalances, SavesKeepDayAndRecordOrder) {
    open();
    save({"05", "매출", "", 0, 10000});
    save({"05", "식대", "", 3000, 0});
    save({"03", "이월", "", 0, 2000});
    save({"07", "임대료", "", 14000, 0});
    EXPECT_EQ(balances(may), QStringList({"03 이월 2000", "05 매출 12000", "05 식대 9000", "07 임대료 -5000"}));
    // The data set stands where the save left it, in its own order.
    EXPECT_EQ(ds.fieldTrim("ZNB02"), "임대료");
    EXPECT_EQ(ds.order(), 1);
}

// Deleting the first entry: the next one starts again from 0.
TEST_F(CoinBalances, DeletingTheFirstEntryRestartsAtZero) {
    open();
    save({"01", "이월", "", 0, 5000});
    save({"02", "매출", "", 0, 1000});
    save({"09", "식대", "", 300, 0});
    go("이월");
    const CoinWalk w = qb::ledgers::DeleteCoinEntry(ds);
    EXPECT_TRUE(w.done);
    EXPECT_EQ(balances(may), QStringList({"02 매출 1000", "09 식대 700"}));
}

// A change that moves an entry from the 3rd to the 20th starts at the earlier
// day: every balance is what the month's recompute gives.
TEST_F(CoinBalances, MovingAnEntryLaterMatchesTheMonthsRecompute) {
    open();
    save({"01", "이월", "", 0, 5000});
    save({"03", "매출", "", 0, 7000});
    save({"10", "식대", "", 2000, 0});
    save({"15", "교통비", "", 500, 0});
    save({"25", "소모품", "", 100, 0});
    go("매출");
    const CoinWalk moved = qb::ledgers::SaveCoinEntry(ds, false, entryOf({"20", "매출", "", 0, 7000}));
    EXPECT_TRUE(moved.done);
    const QStringList afterSave = balances(may);
    EXPECT_EQ(afterSave,
              QStringList({"01 이월 5000", "10 식대 3000", "15 교통비 2500", "20 매출 9500", "25 소모품 9400"}));
    EXPECT_TRUE(qb::ledgers::RecomputeCoinMonth(ds).done);
    EXPECT_EQ(balances(may), afterSave);
    // And back again, from the 20th to the 2nd.
    go("매출");
    EXPECT_TRUE(qb::ledgers::SaveCoinEntry(ds, false, entryOf({"2", "매출", "", 0, 7000})).done);
    EXPECT_EQ(balances(may),
              QStringList({"01 이월 5000", "02 매출 12000", "10 식대 10000", "15 교통비 9500", "25 소모품 9400"}));
}

// The month's recompute over stale balances, and one that would pass the
// field's range: it stops with the day in its message and writes nothing.
TEST_F(CoinBalances, RecomputeOfTheMonthAndItsRange) {
    fill(may, {{"02", "매출", "", 0, 600'000'000}, {"01", "이월", "", 0, 1000}, {"04", "지급", "", 50, 0}},
         {7, 7, 7});
    open();
    ds.setOrderTag("ZNB03");
    ds.goTop();
    const qint64 place = ds.recNo();
    CoinWalk w = qb::ledgers::RecomputeCoinMonth(ds);
    EXPECT_TRUE(w.done);
    EXPECT_EQ(w.written, 3);
    EXPECT_EQ(balances(may), QStringList({"01 이월 1000", "02 매출 600001000", "04 지급 600000950"}));
    // The order and the record are put back.
    EXPECT_EQ(ds.tagName(ds.order()), "ZNB03");
    EXPECT_EQ(ds.recNo(), place);

    // 600,000,000 more on the 3rd passes 999,999,999 from there on.
    w = qb::ledgers::SaveCoinEntry(ds, true, entryOf({"03", "매출", "", 0, 600'000'000}));
    EXPECT_FALSE(w.done);
    EXPECT_EQ(w.message, "잔액이 표시범위를 벗어나 잔액계산을 중단합니다 : 03일");
    EXPECT_EQ(balances(may), QStringList({"01 이월 1000", "02 매출 600001000", "03 매출 0", "04 지급 600000950"}));
    EXPECT_FALSE(qb::ledgers::RecomputeCoinMonth(ds).done);
    // Below: a balance under -99,999,999 does not fit either.
    fill({2024, 6}, {{"01", "지급", "", 100'000'000, 0}});
    DataSet june;
    qb::ledgers::OpenCoinMonth(data(), june, {2024, 6}, true);
    w = qb::ledgers::RecomputeCoinMonth(june);
    EXPECT_FALSE(w.done);
    EXPECT_EQ(w.message, "잔액이 표시범위를 벗어나 잔액계산을 중단합니다 : 01일");
    EXPECT_EQ(balances({2024, 6}), QStringList({"01 지급 0"}));
}

// The delete question and a stored entry read back as the boxes show it.
TEST_F(CoinBalances, DeleteQuestionAndStoredEntry) {
    open();
    save({"7", "식대", "  점심  ", 12000, 0, true, 1091, " 카드 ", "첫줄\r\n둘째줄"});
    EXPECT_EQ(qb::ledgers::CoinDeleteQuestion(ds), "07일 / 식대        \r\r 확실히 삭제하겠습니까 ?");
    const CoinEntry e = qb::ledgers::ReadCoinEntry(ds);
    EXPECT_EQ(e.day, "07");
    EXPECT_EQ(e.summary, "식대        ");
    EXPECT_EQ(e.remark, "점심");
    EXPECT_EQ(e.other, "카드");
    EXPECT_TRUE(e.vat);
    EXPECT_EQ(e.expense, 12000);
    EXPECT_EQ(e.vatAmount, 1091);
    EXPECT_EQ(e.note, "첫줄\r\n둘째줄");
    EXPECT_EQ(ds.field("ZNB05"), "VAT");
}

} // namespace
