/*
 * Reads and writes the bank ledger's rows and its two settings, and brings the running balances up
 * to date after a change. A save or delete first notes what it needs of the old row, changes the
 * table, then starts a recompute if the settings ask for one. Each recompute lifts the window's
 * filter and sorts by day through a scoped helper, hands the shared balance walk a rule for this
 * table, and lets the helper restore the view. The outcome travels back as a LedgerWalk, whose
 * message the caller shows.
 */
#include "ledgers/bank/BankRecords.h"

#include "core/tables/DataSet.h"
#include "core/module/xModule.h"
#include "platform/fs/paths.h"
#include "platform/ini/inifile.h"

namespace qb::ledgers {

namespace {

const QString kBankDay = QStringLiteral("ZNB01");
const QString kBankDescription = QStringLiteral("ZNB02");
const QString kBankAccount = QStringLiteral("ZNB03");
const QString kBankSection = QStringLiteral("SET");
constexpr int kBankAccountWidth = 20;

// Opened anew for each read or write, so a changed setting is seen by the next call without any
// cached copy.
IniFile bankIni() {
    // Read or written, the file's folder is there afterwards.
    paths::makeDir(xDataLogDir());
    return IniFile(xDataLogFile(QStringLiteral("ZNBANK.INI")));
}

// The rule both kinds of recompute share. With 100,000 running, a deposit of 30,000 and a
// withdrawal of 5,000 give an own amount of 25,000 and a balance of 125,000; the same row
// described as "잔액실사" gives 25,000, whatever came before.
BalanceRule bankBalanceRule() {
    BalanceRule rule;
    rule.next = [](const tables::DataSet& row, qint64 running) {
        const qint64 own = row.integer(QStringLiteral("ZNB11")) - row.integer(QStringLiteral("ZNB12"));
        return IsBalanceCheck(row.field(kBankDescription)) ? own : running + own;
    };
    rule.unfitText = [](const tables::DataSet& row) {
        return BankBalanceRangeText(row.field(kBankDay), row.field(kBankDescription));
    };
    return rule;
}

// The whole table in day order for a walk: the window's filter lifted, and
// its order, filter and row put back afterwards.
class BankWholeTable {
  public:
    // Members are built in the order they are declared, so the place is kept before the body lifts
    // the filter and changes the order.
    explicit BankWholeTable(tables::DataSet& table) : m_table(table), m_kept(table), m_query(table.query()) {
        if (!m_query.isEmpty()) m_table.setQuery(QString());
        m_table.setOrderTag(kBankDay);
    }
    // The body runs before the members are destroyed, which is what brings the filter back ahead
    // of m_kept. Nothing may be thrown from here, since the destructor can run while a walk's own
    // error is on its way up.
    ~BankWholeTable() {
        try {
            if (!m_query.isEmpty() && m_table.active()) m_table.setQuery(m_query);
        } catch (...) {
            // The walk's own error is the one to show.
        }
    }
    BankWholeTable(const BankWholeTable&) = delete;
    BankWholeTable& operator=(const BankWholeTable&) = delete;

  private:
    tables::DataSet& m_table;
    KeptPlace m_kept; // destroyed after the filter is back: the row is found again under it
    QString m_query;
};

// Joins two walks into one result: done only if both are, the first message that is not empty, and
// the rows summed, so 12 and 5 written give 17.
LedgerWalk addBankWalk(LedgerWalk first, const LedgerWalk& second) {
    first.done = first.done && second.done;
    if (first.message.isEmpty()) first.message = second.message;
    first.written += second.written;
    return first;
}

} // namespace

// ---------------------------------------------------------------- settings

bool ReadBankStat() {
    // Only an exact "1" means per account; the "2" that WriteBankStat stores, or any other text,
    // means one balance over all rows.
    return bankIni().readString(kBankSection, QStringLiteral("BANKSTAT"), QStringLiteral("1")) == QLatin1String("1");
}

bool ReadBankAuto() {
    return bankIni().readString(kBankSection, QStringLiteral("BANKAUTO"), QStringLiteral("Y")) == QLatin1String("Y");
}

void WriteBankStat(bool perBank) {
    bankIni().writeString(kBankSection, QStringLiteral("BANKSTAT"), perBank ? QStringLiteral("1") : QStringLiteral("2"));
}

void WriteBankAuto(bool automatic) {
    bankIni().writeString(kBankSection, QStringLiteral("BANKAUTO"), automatic ? QStringLiteral("Y") : QStringLiteral("N"));
}

// ---------------------------------------------------------------- rows

BankEntry ReadBankEntry(const kit::TxCursor& table) {
    BankEntry e;
    e.day = table.field(kBankDay);
    e.description = table.field(kBankDescription);
    e.account = table.field(kBankAccount);
    e.note = table.field(QStringLiteral("ZNB04"));
    e.other = table.field(QStringLiteral("ZNB05"));
    e.memo = table.field(QStringLiteral("ZNB09"));
    e.withdrawal = xStrToInt(table.field(QStringLiteral("ZNB12")));
    e.deposit = xStrToInt(table.field(QStringLiteral("ZNB11")));
    return e;
}

// Leaves ZNB13 alone, so until a recompute has run the row keeps whatever balance it had.
void WriteBankEntry(tables::DataSet& table, const BankEntry& entry) {
    table.setField(kBankDay, entry.day);
    table.setField(kBankDescription, entry.description);
    table.setField(kBankAccount, entry.account);
    table.setField(QStringLiteral("ZNB04"), entry.note);
    table.setField(QStringLiteral("ZNB05"), entry.other);
    table.setField(QStringLiteral("ZNB09"), entry.memo);
    table.setInteger(QStringLiteral("ZNB11"), entry.deposit);
    table.setInteger(QStringLiteral("ZNB12"), entry.withdrawal);
}

QString BankAccountKey(const QString& typed) {
    return xPadRight(xTrim(typed), kBankAccountWidth);
}

bool IsBalanceCheck(const QString& description) {
    return xTrim(description) == QStringLiteral("잔액실사");
}

QString BankBalanceRangeText(const QString& day, const QString& description) {
    return QStringLiteral("잔액이 표시범위를 벗어나 잔액계산을 중단합니다 : ") + xTrim(day) + QLatin1Char(' ') +
           xTrim(description);
}

// ---------------------------------------------------------------- balances

LedgerWalk RecalcBankBalance(tables::DataSet& table, const QString& account) {
    const BankWholeTable whole(table);
    const QString key = BankAccountKey(account);
    BalanceRule rule = bankBalanceRule();
    // Stored and wanted account both go through BankAccountKey, so a difference in surrounding
    // blanks does not drop a row from the run.
    rule.takes = [key](const tables::DataSet& row) { return BankAccountKey(row.field(kBankAccount)) == key; };
    table.goTop();
    return WalkBalances(table, 0, rule);
}

LedgerWalk RecalcBalanceFrom(tables::DataSet& table, const QString& day) {
    const BankWholeTable whole(table);
    // A blank day gives no place to start from, so the walk begins at the first row with a balance
    // of 0.
    if (xIsBlank(day)) {
        table.goTop();
        return WalkBalances(table, 0, bankBalanceRule());
    }
    return WalkBalancesFromDay(table, kBankDay, day, bankBalanceRule());
}

LedgerWalk RecalcBankAll(tables::DataSet& table, bool perBank) {
    // With no current row the account is empty, and the walk then covers the rows whose account is
    // blank.
    if (perBank) return RecalcBankBalance(table, table.eof() ? QString() : table.field(kBankAccount));
    return RecalcBalanceFrom(table);
}

LedgerWalk RecomputeAfterBankSave(tables::DataSet& table, const std::optional<BankEntry>& old,
                                  const BankSettings& settings) {
    if (!settings.automatic) return {};
    const QString account = table.field(kBankAccount);
    if (settings.perBank) {
        LedgerWalk walk = RecalcBankBalance(table, account);
        // A row moved to another account leaves a gap in the old one's run.
        if (walk.done && old && BankAccountKey(old->account) != BankAccountKey(account))
            walk = addBankWalk(walk, RecalcBankBalance(table, old->account));
        return walk;
    }
    const QString newDay = table.field(kBankDay);
    // Days are "YYYY.MM.DD" text, so comparing them as text compares dates. A row moved from
    // 2024.05.03 to 2024.05.20 changes the balances from the 3rd on; moved the other way, the walk
    // starts at its new day, again the 3rd.
    return RecalcBalanceFrom(table, old && old->day < newDay ? old->day : newDay);
}

LedgerWalk SaveBankEntry(tables::DataSet& table, bool append, const BankEntry& entry, const BankSettings& settings) {
    std::optional<BankEntry> old;
    // Must be read before writeRecord overwrites the row; the old day and account are known
    // nowhere else afterwards.
    if (!append && !table.eof() && !table.bof()) old = ReadBankEntry(table);
    table.writeRecord(append, [&] { WriteBankEntry(table, entry); });
    return RecomputeAfterBankSave(table, old, settings);
}

LedgerWalk DeleteBankEntry(tables::DataSet& table, const BankSettings& settings) {
    // Copied before the removal, because the recompute needs the day and account of a row that is
    // no longer there to read.
    const QString day = table.field(kBankDay);
    const QString account = table.field(kBankAccount);
    table.writeRecord(false, [&] { table.remove(); });
    if (!settings.automatic) return {};
    if (settings.perBank) return RecalcBankBalance(table, account);
    return RecalcBalanceFrom(table, day);
}

} // namespace qb::ledgers
