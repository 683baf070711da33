// The transaction rules without a window: the running balance after saves,
// moves and deletes, the entry aids, amounts too wide for the table, a row
// locked elsewhere, the two overviews on many companies, the statement's
// filters and the settings.
#include "lst_support.h"

#include "core/module/xModule.h"
#include "platform/ini/inifile.h"

using namespace lst_test;
using namespace qb::company;

namespace {

struct LstRecords : LstFixture {};

struct BalanceCase {
    const char* name;
    QList<LstEntry> rows;
    QList<qint64> balances;
};

} // namespace

// Each row adds its unpaid amount; a row without an amount takes off what was
// paid. The first row follows the same rule.
TEST_F(LstRecords, RunningBalance) {
    const QList<BalanceCase> cases = {
        {"a first sale owes its unpaid amount", {lstRow("2024.03.01", 1000, 700, 300)}, {700}},
        {"a first advance payment is owed back", {lstRow("2024.03.01", 0, 0, 500)}, {-500}},
        {"a payment alone lowers the balance",
         {lstRow("2024.03.01", 1000, 700, 300), lstRow("2024.03.02", 0, 0, 500)},
         {700, 200}},
        {"a sale paid in part raises it by the unpaid amount",
         {lstRow("2024.03.01", 0, 0, 500), lstRow("2024.03.02", 1000, 700, 300)},
         {-500, 200}},
        {"rows of one date keep their entry order",
         {lstRow("2024.03.02", 100, 100, 0), lstRow("2024.03.01", 10, 10, 0), lstRow("2024.03.02", 1, 1, 0)},
         {10, 110, 111}},
    };
    int corp = 0;
    for (const BalanceCase& c : cases) {
        ++corp;
        for (const LstEntry& e : c.rows)
            EXPECT_EQ(add(corp, e), QString()) << c.name;
        EXPECT_EQ(balances(corp), c.balances) << c.name;
    }
    // Another company's rows never enter a balance.
    EXPECT_EQ(balances(1), QList<qint64>({700}));
}

// A row moved to a later date and back: every balance is as a recompute from
// the first row gives it, at once.
TEST_F(LstRecords, MovingARowKeepsEveryBalanceRight) {
    add(1, lstRow("2024.03.01", 1000, 1000, 0));
    add(1, lstRow("2024.03.02", 500, 500, 0));
    add(1, lstRow("2024.03.03", 0, 0, 300));
    goRow(1, 1);
    const qint64 moved = rows.recNo();
    EXPECT_EQ(SaveLstEntry(rows, false, corpNo(1), "C", lstRow("2024.03.05", 1000, 1000, 0)), QString());
    EXPECT_EQ(rows.recNo(), moved);
    EXPECT_EQ(balances(1), QList<qint64>({500, 200, 1200}));
    EXPECT_EQ(RecalcLstBalance(data(), corpNo(1) + "C"), 0) << "nothing was left to mend";
    rows.go(moved);
    SaveLstEntry(rows, false, corpNo(1), "C", lstRow("2024.03.01", 1000, 1000, 0));
    EXPECT_EQ(balances(1), QList<qint64>({1000, 1500, 1200}));
    EXPECT_EQ(RecalcLstBalance(data(), corpNo(1) + "C"), 0);
}

TEST_F(LstRecords, DeletesRecomputeTheRest) {
    add(1, lstRow("2024.03.01", 1000, 1000, 0));
    add(1, lstRow("2024.03.02", 500, 500, 0));
    add(1, lstRow("2024.03.03", 0, 0, 300));
    add(2, lstRow("2024.03.01", 70, 70, 0));
    goRow(1, 2);
    EXPECT_EQ(DeleteLstRow(rows, corpNo(1) + "C"), QString());
    EXPECT_EQ(balances(1), QList<qint64>({1000, 700}));
    // The only row of a company: it has none left and no other row changes.
    goRow(2, 1);
    EXPECT_EQ(DeleteLstRow(rows, corpNo(2) + "C"), QString());
    EXPECT_EQ(balances(2), QList<qint64>());
    EXPECT_EQ(balances(1), QList<qint64>({1000, 700}));
}

TEST_F(LstRecords, SavedFields) {
    LstEntry e = lstRow("2024.03.04", 3315, 3315, 0, "배추 10kg", "택배 발송");
    e.price = 1005;
    e.vat = 100;
    e.qty = 3;
    e.memo = "첫줄\r\n둘째줄";
    add(7, e);
    goRow(7, 1);
    EXPECT_EQ(rows.field("ZNLST01"), corpNo(7) + "C");
    EXPECT_EQ(rows.field("ZNLST08"), "99:99");
    EXPECT_EQ(rows.field("ZNLST13"), "C");
    const LstEntry back = ReadLstEntry(rows);
    EXPECT_EQ(back.date, e.date);
    EXPECT_EQ(back.content, e.content);
    EXPECT_EQ(back.note, e.note);
    EXPECT_EQ((QList<qint64>{back.price, back.vat, back.qty, back.amount, back.paid, back.unpaid}),
              (QList<qint64>{1005, 100, 3, 3315, 0, 3315}));
    EXPECT_EQ(back.memo, e.memo);
    // An empty entry is stored as an empty row with zero amounts.
    EXPECT_EQ(add(7, LstEntry{}), QString());
    EXPECT_EQ(rows.recCount(), 2);
}

TEST_F(LstRecords, EntryAids) {
    EXPECT_EQ(LstVat(1005), 100);
    EXPECT_EQ(LstVat(9), 0);
    EXPECT_EQ(LstAmount(3, 1005, LstVat(1005)), 3315);
    EXPECT_EQ(LstAmount(9'999'999, 999'999'999, 99'999'999), 10'999'998'880'000'002);
    EXPECT_EQ(LstUnpaid(1000, 300), std::optional<qint64>(700));
    EXPECT_EQ(LstUnpaid(1000, 1500), std::optional<qint64>(-500));
    EXPECT_EQ(LstUnpaid(0, 500), std::nullopt);
}

// A quantity x price beyond the amount's fourteen places is refused by the
// table: no row for a new entry, the old values for a change.
TEST_F(LstRecords, TooWideAnAmountWritesNothing) {
    LstEntry big = lstRow("2024.03.01", LstAmount(9'999'999, 999'999'999, 99'999'999), 0, 0);
    EXPECT_NE(errorOf([&] { add(1, big); }), QString());
    EXPECT_EQ(rows.recCount(), 0);
    add(1, lstRow("2024.03.01", 100, 100, 0));
    goRow(1, 1);
    EXPECT_NE(errorOf([&] { SaveLstEntry(rows, false, corpNo(1), "C", big); }), QString());
    goRow(1, 1);
    EXPECT_EQ(rows.integer("ZNLST04"), 100);
    EXPECT_EQ(balances(1), QList<qint64>({100}));
    // The widest amount the field holds is stored.
    EXPECT_EQ(add(1, lstRow("2024.03.02", 9'999'999'999'999, 0, 0)), QString());
}

// A row another user holds stops the recompute after the saved row was
// written; once it is free, a recompute brings every balance in line.
TEST_F(LstRecords, ALockedRowStopsTheRecompute) {
    add(1, lstRow("2024.03.01", 1000, 1000, 0));
    add(1, lstRow("2024.03.02", 500, 500, 0));
    add(1, lstRow("2024.03.03", 0, 0, 300));
    DataSet other;
    OpenZNLST(data(), other, true, false);
    other.setOrderTag("ZNLST01");
    other.seek(corpNo(1) + "C");
    other.skip(2);
    other.lock();
    goRow(1, 1);
    EXPECT_NE(SaveLstEntry(rows, false, corpNo(1), "C", lstRow("2024.03.01", 2000, 2000, 0)), QString());
    EXPECT_EQ(balances(1), QList<qint64>({2000, 2500, 1200}));
    other.unlock();
    EXPECT_EQ(RecalcLstBalance(data(), corpNo(1) + "C"), 1);
    EXPECT_EQ(balances(1), QList<qint64>({2000, 2500, 2200}));
}

// 1,200 companies: every one that owes or is owed is listed, however many,
// with its last row's date and balance; a balance of 0 is left out.
TEST_F(LstRecords, BalancePerCompany) {
    addCompanies(1200);
    QList<std::tuple<QString, int, qint64>> list;
    for (int k = 1; k <= 1200; ++k) {
        list.append({"2024.01.05", k, 900});
        // Company 3's last row settles it; company 4 is owed 200.
        list.append({"2024.02.01", k, k == 3 ? 0 : k == 4 ? -200 : 100 + k});
    }
    list.append({"2024.02.02", 1300, 50}); // rows of a number without a company
    addStored(list);
    const QList<QStringList> r = LstReceivableRows(data(), "C");
    ASSERT_EQ(r.size(), 1199);
    EXPECT_EQ(r[0], (QStringList{"   1", corpNo(1), "업체1", "2024.02.01", QString(11, ' ') + "101", "도매", "", "", "", "",
                                 "", "", "서울시 중구", "", "", "", "", "1"}));
    EXPECT_EQ(r[2][1], corpNo(4));
    EXPECT_EQ(xTrim(r[2][4]), "-200");
    EXPECT_EQ(r.last()[0], "1199");
    EXPECT_EQ(r.last()[1], corpNo(1200));
    EXPECT_EQ(LstReceivableCaptions().size(), 18);
}

// The rows of a period in date order from the first date on or after its
// start, each with its company; no cap on their number.
TEST_F(LstRecords, RowsOfAPeriod) {
    addCompanies(3);
    QList<std::tuple<QString, int, qint64>> list;
    for (int k = 0; k < 1100; ++k)
        list.append({"2024.03.10", 1 + k % 3, k});
    list.append({"2024.03.01", 1, 5});
    list.append({"2024.03.20", 2, 7});
    list.append({"2024.03.21", 9, 8}); // no such company
    addStored(list);
    QList<QStringList> r = LstPeriodRows(data(), "C", "2024.03.05", "2024.03.20");
    ASSERT_EQ(r.size(), 1101);
    EXPECT_EQ(r[0][1], "2024.03.10") << "starts at the first date after the start";
    EXPECT_EQ(r[0][12], "업체1");
    EXPECT_EQ(r.last()[1], "2024.03.20");
    EXPECT_EQ(r.last()[0], "1101");
    EXPECT_EQ(r.last().size(), LstPeriodCaptions().size());
    r = LstPeriodRows(data(), "C", "2024.03.21", "2024.03.31");
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0][11], corpNo(9) + "C");
    EXPECT_EQ(r[0][12], "");
    EXPECT_EQ(LstPeriodCaptions().size(), 26);
}

TEST_F(LstRecords, AmountsKeepEveryDigit) {
    EXPECT_EQ(LstMoney(1234567, "99,999,999"), " 1,234,567");
    EXPECT_EQ(LstMoney(-200, "99,999,999,999"), "          -200");
    EXPECT_EQ(LstMoney(0, "999,999"), "      0");
    EXPECT_EQ(LstMoney(12345678, "999,999"), "12,345,678");
}

// The statement's title and filter for each answer of the range dialog, and
// the rows each filter lets through.
TEST_F(LstRecords, StatementRanges) {
    add(1, lstRow("2024.02.28", 10, 10, 0, "상품A", "택배 발송"));
    add(1, lstRow("2024.03.01", 20, 20, 0, "상품AB", "직접"));
    add(1, lstRow("2024.03.15", 30, 30, 0, "상품A", "오후 택배"));
    add(2, lstRow("2024.03.15", 40, 40, 0, "상품A", "택배"));
    struct Case {
        LstScope scope;
        QString title;
        QList<qint64> amounts;
    };
    const QList<Case> cases = {
        {{1, "2024.03.15", "", "", ""}, "거래내역서 ( 가나상사, 일별:2024.03.15 )", {30}},
        {{2, "2024.03", "", "", ""}, "거래내역서 ( 가나상사, 월별:2024.03 )", {20, 30}},
        {{3, "2024.02.01", "2024.03.01", "", ""}, "거래내역서 ( 가나상사, 기간별:2024.02.01 ~ 2024.03.01 )", {10, 20}},
        {{4, "", "", "", ""}, "거래내역서 ( 가나상사 )", {10, 20, 30}},
        {{4, "", "", "상품A", ""}, "거래내역서 ( 가나상사 )", {10, 30}},
        {{4, "", "", " ", ""}, "거래내역서 ( 가나상사 )", {10, 20, 30}},
        {{4, "", "", "", "택배"}, "거래내역서 ( 가나상사 )", {10, 30}},
        {{2, "2024.03", "", "상품A", " 택배 "}, "거래내역서 ( 가나상사, 월별:2024.03 )", {30}},
    };
    for (const Case& c : cases) {
        const LstStatement s = LstStatementOf(corpNo(1), "가나상사  ", "C", c.scope);
        EXPECT_EQ(s.title, c.title);
        rows.setQuery(s.filter);
        QList<qint64> amounts;
        for (rows.goTop(); !rows.eof(); rows.skip(1))
            amounts << rows.integer("ZNLST04");
        EXPECT_EQ(amounts, c.amounts) << qPrintable(s.filter);
    }
    // A quote in the typed note cannot break out of the literal.
    const LstStatement q = LstStatementOf(corpNo(1), "가나상사", "C", {4, "", "", "", "a\"b"});
    rows.setQuery(q.filter);
    rows.goTop();
    EXPECT_TRUE(rows.eof());
}

TEST_F(LstRecords, StatementSettings) {
    LstPrintSettings s = LstPrintSettings::Read();
    EXPECT_EQ(s.form, "0");
    EXPECT_EQ(s.line, "_");
    EXPECT_FALSE(s.lineOn);
    EXPECT_EQ(s.PrintedLine(), "");
    EXPECT_EQ(s.TemplateName(), "ZNPRT#R0");
    s.form = "4";
    s.line = "위와 같이 거래하였음을 확인합니다.";
    s.lineOn = true;
    ASSERT_TRUE(s.Write());
    const qb::IniFile ini(xProgramLogFile("ZNLST.INI"));
    EXPECT_EQ(ini.readString("ZNLST", "GLineOK"), "Y");
    s = LstPrintSettings::Read();
    EXPECT_EQ(s.TemplateName(), "ZNPRT#R4");
    EXPECT_EQ(s.PrintedLine(), "위와 같이 거래하였음을 확인합니다.");
    for (const char* form : {"5", "7", "-1", "", "01"}) {
        s.form = form;
        EXPECT_EQ(s.TemplateName(), "") << form;
    }
}
