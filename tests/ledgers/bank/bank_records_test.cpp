// The deposit ledger's records without a window: its settings, and the
// running balances per account and over all rows after saves, deletes and F7.
#include "../bank_support.h"

#include "platform/fs/paths.h"
#include "platform/ini/inifile.h"

using namespace bank_test;
using qb::ledgers::BankSettings;
using qb::ledgers::LedgerWalk;

namespace {

// Accounts A and B interleaved by day, appended out of day order; A reaches
// 250,000 before its balance check, B has a check with blanks around it and
// one with words after it.
const QList<BankRow> kInterleaved = {
    {"2024.03.05", "잔액실사", "A", 0, 1'000'000},     // A restarts: 1,000,000
    {"2024.03.01", "입금", "A", 0, 300'000},            // A 300,000
    {"2024.03.02", "이자", "B", 0, 50'000},             // B's first row: its own amounts
    {"2024.03.03", "출금", "A", 50'000, 0},             // A 250,000
    {"2024.03.04", "  잔액실사 ", "B", 0, 20'000},      // B restarts: 20,000
    {"2024.03.06", "잔액실사추가", "B", 0, 5'000},      // no restart: B 25,000
    {"2024.03.07", "출금", "A", 100'000, 0},            // A 900,000
};

struct BankBalances : BankFixture {
    DataSet ds;
    BankBalances() { fill(kInterleaved); }
    void open() { OpenZNBANK(data(), ds, true, false); }
    // Puts the ledger on the first row of an account, in day order.
    void onAccount(const char* account) {
        ds.setOrderTag("ZNB01");
        for (ds.goTop(); !ds.eof() && ds.fieldTrim("ZNB03") != account; ds.skip(1)) {
        }
    }
};

const QStringList kPerAccount = {
    "2024.03.01 입금 300000",    "2024.03.02 이자 50000",        "2024.03.03 출금 250000",
    "2024.03.04 잔액실사 20000", "2024.03.05 잔액실사 1000000", "2024.03.06 잔액실사추가 25000",
    "2024.03.07 출금 900000",
};
const QStringList kOverall = {
    "2024.03.01 입금 300000",    "2024.03.02 이자 350000",       "2024.03.03 출금 300000",
    "2024.03.04 잔액실사 20000", "2024.03.05 잔액실사 1000000", "2024.03.06 잔액실사추가 1005000",
    "2024.03.07 출금 905000",
};

// F7 in both modes, in whatever order and filter the window shows: the
// balances are those of day order, and the view is left as it was.
TEST_F(BankBalances, RecomputeFollowsDayOrderWhateverTheView) {
    const struct {
        const char* name;
        const char* tag;
        QString query;
    } views[] = {
        {"by day", "ZNB01", {}},
        {"by description", "ZNB02", {}},
        {"by account", "ZNB03", {}},
        {"filtered to B", "ZNB02", QStringLiteral("\"B\" = ZNB03")},
    };
    open();
    for (const auto& v : views) {
        SCOPED_TRACE(v.name);
        for (const bool perBank : {true, false}) {
            ds.setQuery(QString());
            ds.bulkChange(QString(), [](DataSet& d) { d.setInteger("ZNB13", 0); });
            ds.setOrderTag(v.tag);
            ds.setQuery(v.query);
            ds.goTop();
            ds.skip(1);
            const qint64 rec = ds.recNo();
            if (perBank) {
                ASSERT_TRUE(qb::ledgers::RecalcBankBalance(ds, "A").done);
                ASSERT_TRUE(qb::ledgers::RecalcBankBalance(ds, QStringLiteral("B                   ")).done);
            } else {
                ASSERT_TRUE(qb::ledgers::RecalcBankAll(ds, false).done);
            }
            EXPECT_EQ(ds.tagName(ds.order()), v.tag);
            EXPECT_EQ(ds.query(), v.query);
            EXPECT_EQ(ds.recNo(), rec);
            EXPECT_EQ(balances(), perBank ? kPerAccount : kOverall);
        }
    }
    ds.setQuery(QString());
    // F7 per account takes the current row's account.
    ds.bulkChange(QString(), [](DataSet& d) { d.setInteger("ZNB13", 0); });
    onAccount("B");
    EXPECT_EQ(qb::ledgers::RecalcBankAll(ds, true).written, 3);
    EXPECT_EQ(balances()[1], "2024.03.02 이자 50000");
    EXPECT_EQ(balances()[0], "2024.03.01 입금 0");
}

// Saves and deletes with the automatic recompute.
TEST_F(BankBalances, SavesAndDeletesRecomputeWhatTheyTouch) {
    open();
    ASSERT_TRUE(qb::ledgers::RecalcBankAll(ds, false).done);
    // Stale balances before the change show what a recompute leaves alone.
    ds.setOrderTag("ZNB01");
    ds.goTop();
    ds.change([](DataSet& d) { d.setInteger("ZNB13", 299'999); });

    // Overall: a row inserted in the middle by day; the rows before it keep
    // their balances, the rows from it on continue from the row before.
    const BankSettings overall{false, true};
    LedgerWalk walk =
        qb::ledgers::SaveBankEntry(ds, true, bankEntryOf({"2024.03.03", "수수료", "B", 1'000, 0}), overall);
    ASSERT_TRUE(walk.done);
    EXPECT_EQ(ds.fieldTrim("ZNB02"), "수수료"); // on the saved row
    EXPECT_EQ(balances(), (QStringList{"2024.03.01 입금 299999", "2024.03.02 이자 350000",
                                       "2024.03.03 출금 300000", "2024.03.03 수수료 299000",
                                       "2024.03.04 잔액실사 20000", "2024.03.05 잔액실사 1000000",
                                       "2024.03.06 잔액실사추가 1005000", "2024.03.07 출금 905000"}));

    // A row saved into the first place starts from its own amounts.
    walk = qb::ledgers::SaveBankEntry(ds, true, bankEntryOf({"2024.02.28", "입금", "A", 0, 7}), overall);
    EXPECT_EQ(balances().mid(0, 3),
              (QStringList{"2024.02.28 입금 7", "2024.03.01 입금 300007", "2024.03.02 이자 350007"}));

    // A row moved to a later day: recomputed from its old day.
    ds.setOrderTag("ZNB01");
    ds.goTop(); // 2024.02.28
    walk = qb::ledgers::SaveBankEntry(ds, false, bankEntryOf({"2024.03.08", "입금", "A", 0, 7}), overall);
    EXPECT_EQ(balances().first(), "2024.03.01 입금 300000");
    EXPECT_EQ(balances().last(), "2024.03.08 입금 905007");

    // Per account: moving a row from A to B corrects both.
    const BankSettings perAccount{true, true};
    qb::ledgers::RecalcBankAll(ds, false); // reset
    onAccount("A");                        // 2024.03.01 입금 A 300,000
    walk = qb::ledgers::SaveBankEntry(ds, false, bankEntryOf({"2024.03.01", "입금", "B", 0, 300'000}), perAccount);
    ASSERT_TRUE(walk.done);
    EXPECT_EQ(balances(), (QStringList{"2024.03.01 입금 300000", "2024.03.02 이자 350000",
                                       "2024.03.03 출금 -50000", "2024.03.03 수수료 349000",
                                       "2024.03.04 잔액실사 20000", "2024.03.05 잔액실사 1000000",
                                       "2024.03.06 잔액실사추가 25000", "2024.03.07 출금 900000",
                                       "2024.03.08 입금 900007"}));

    // BANKAUTO "N": a save leaves every balance until F7.
    const QStringList before = balances();
    walk = qb::ledgers::SaveBankEntry(ds, true, bankEntryOf({"2024.03.02", "입금", "A", 0, 1}), {true, false});
    EXPECT_EQ(walk.written, 0);
    EXPECT_EQ(balances().size(), before.size() + 1);
    EXPECT_TRUE(balances().contains("2024.03.02 입금 0"));
    EXPECT_TRUE(balances().contains("2024.03.03 출금 -50000"));

    // Deleting the only row of an account writes nothing.
    walk = qb::ledgers::SaveBankEntry(ds, true, bankEntryOf({"2024.03.09", "입금", "C", 0, 5}), perAccount);
    EXPECT_EQ(walk.written, 1);
    ds.setOrderTag("ZNB01");
    ds.goBottom();
    ASSERT_EQ(ds.fieldTrim("ZNB03"), "C");
    const QStringList withC = balances();
    walk = qb::ledgers::DeleteBankEntry(ds, perAccount);
    EXPECT_TRUE(walk.done);
    EXPECT_EQ(walk.written, 0);
    EXPECT_EQ(balances(), withC.mid(0, withC.size() - 1));
}

// A balance that ZNB13 cannot hold stops the walk before it writes.
TEST_F(BankFixture, BalanceOutOfRangeStopsAndChangesNothing) {
    QList<BankRow> rows;
    for (int day = 1; day <= 11; ++day) {
        static QByteArray days[12];
        days[day] = QStringLiteral("2024.04.%1").arg(day, 2, 10, QLatin1Char('0')).toUtf8();
        rows.append({days[day].constData(), "입금", "A", 0, 999'999'999});
    }
    fill(rows);
    DataSet ds;
    OpenZNBANK(data(), ds, true, false);
    for (const bool perBank : {true, false}) {
        ds.goTop();
        const LedgerWalk walk = qb::ledgers::RecalcBankAll(ds, perBank);
        EXPECT_FALSE(walk.done);
        EXPECT_EQ(walk.message, QStringLiteral("잔액이 표시범위를 벗어나 잔액계산을 중단합니다 : 2024.04.11 입금"));
        for (const QString& line : balances())
            EXPECT_TRUE(line.endsWith(" 0")) << line.toStdString();
    }
    // Ten such deposits still fit: 9,999,999,990.
    ds.setOrderTag("ZNB01");
    ds.goBottom();
    ds.writeRecord(false, [&] { ds.remove(); });
    EXPECT_TRUE(qb::ledgers::RecalcBankAll(ds, false).done);
    EXPECT_EQ(balances().last(), "2024.04.10 입금 9999999990");
}

TEST_F(BankFixture, SettingsDefaultToPerAccountAndAutomatic) {
    QDir(xDataLogDir()).removeRecursively();
    EXPECT_TRUE(qb::ledgers::ReadBankStat());
    EXPECT_TRUE(qb::ledgers::ReadBankAuto());
    EXPECT_TRUE(qb::paths::isDir(xDataLogDir())); // made when read

    qb::ledgers::WriteBankStat(false);
    qb::ledgers::WriteBankAuto(false);
    const qb::IniFile ini(xDataLogFile("ZNBANK.INI"));
    EXPECT_EQ(ini.readString("SET", "BANKSTAT"), "2");
    EXPECT_EQ(ini.readString("SET", "BANKAUTO"), "N");
    EXPECT_FALSE(qb::ledgers::ReadBankStat());
    EXPECT_FALSE(qb::ledgers::ReadBankAuto());
    // Only "1" and "Y" switch them on.
    qb::IniFile(xDataLogFile("ZNBANK.INI")).writeString("SET", "BANKAUTO", "y");
    EXPECT_FALSE(qb::ledgers::ReadBankAuto());
    qb::ledgers::WriteBankStat(true);
    qb::ledgers::WriteBankAuto(true);
    EXPECT_TRUE(qb::ledgers::ReadBankStat());
    EXPECT_TRUE(qb::ledgers::ReadBankAuto());
}

} // namespace
