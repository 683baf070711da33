/*
 * Holds the rules for the money ledger's entries and balances, apart from the windows that use
 * them. A CoinMonth selects the table, ReadCoinEntry and WriteCoinEntry carry an entry between the
 * table and a plain struct, and the save and delete functions write first and recompute
 * afterwards. The recomputes share one balance rule and hand the walking of the rows to the
 * LedgerBalance helpers. They need to know the day a change touched, so that day is read before
 * the record is written.
 */
#include "ledgers/cashbook/CoinRecords.h"

#include "core/tables/TableCatalogue.h"
#include "core/tables/uLibZN.h"
#include "core/module/xModule.h"
#include "ledgers/common/LedgerBalance.h"
#include "platform/fs/paths.h"

namespace qb::ledgers {

namespace {

const QString kDay = QStringLiteral("ZNB01");
const QString kIncome = QStringLiteral("ZNB11");
const QString kExpense = QStringLiteral("ZNB12");

// The month's balance: income minus expense, entry after entry.
BalanceRule coinBalanceRule() {
    BalanceRule rule;
    rule.next = [](const tables::DataSet& row, qint64 running) {
        // A running 1000 with income 500 and expense 200 gives 1300; an entry that carries both
        // amounts counts with both.
        return running + row.integer(kIncome) - row.integer(kExpense);
    };
    // Names the day of the row whose balance does not fit, so that the user can find it.
    rule.unfitText = [](const tables::DataSet& row) { return CoinBalanceRangeText(row.field(kDay)); };
    return rule;
}

} // namespace

// ---------------------------------------------------------------- months

QString CoinMonth::period() const {
    // March 2024 gives 2024 * 100 + 3 = 202403, the month part of the table's name.
    return QStringLiteral("%1").arg(year * 100 + month, 6, 10, QLatin1Char('0'));
}

QString CoinMonth::monthText() const {
    return QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0'));
}

CoinMonth CoinMonth::previous() const {
    // January steps back over the year: 2024-01 becomes 2023-12.
    return month <= 1 ? CoinMonth{year - 1, 12} : CoinMonth{year, month - 1};
}

CoinMonth CoinMonth::next() const {
    return month >= 12 ? CoinMonth{year + 1, 1} : CoinMonth{year, month + 1};
}

QString CoinMonth::firstDay() const {
    return yearText() + QLatin1Char('.') + monthText() + QStringLiteral(".01");
}

QString CoinMonth::lastDay() const {
    const QString yearMonth = yearText() + QLatin1Char('.') + monthText();
    // xDaysInMonth takes "YYYY.MM" and its result is appended as text: "2024.02" gives
    // "2024.02.29".
    return yearMonth + QLatin1Char('.') + xDaysInMonth(yearMonth);
}

void OpenCoinMonth(const QString& dataFolder, tables::DataSet& ds, const CoinMonth& month, bool commit) {
    OpenCOINDB(dataFolder, ds, commit, false, month.period());
}

bool CoinMonthExists(const QString& dataFolder, const CoinMonth& month) {
    // Only works out the path and tests for the file, so asking creates nothing; a period without
    // a path counts as missing.
    const auto place = tables::periodPath(tables::table(u"OpenCOINDB"), dataFolder, month.period());
    return place && paths::exists(place->path());
}

// ---------------------------------------------------------------- entries

CoinEntry ReadCoinEntry(const kit::TxCursor& table) {
    CoinEntry e;
    e.day = table.field(kDay);
    e.summary = table.field(QStringLiteral("ZNB02"));
    // Remark and other lose their padding here but the summary does not; a caller that wants it
    // trimmed does so itself, as TFormCoinBefore::Choose() does.
    e.remark = xTrim(table.field(QStringLiteral("ZNB03")));
    e.other = xTrim(table.field(QStringLiteral("ZNB04")));
    e.vat = table.field(QStringLiteral("ZNB05")) == QLatin1String("VAT");
    e.expense = xStrToInt(table.field(kExpense));
    e.income = xStrToInt(table.field(kIncome));
    e.vatAmount = xStrToInt(table.field(QStringLiteral("ZNB14")));
    e.note = table.field(QStringLiteral("ZNB09"));
    return e;
}

QString CoinDay(const QString& typed) {
    // "5" becomes "05". The day is compared as text throughout, and without the zero "5" would
    // sort after "12".
    return xPadLeft(xTrim(typed), 2, '0');
}

QString CoinDayError(const CoinMonth& month, const QString& typed) {
    const QString day = CoinDay(typed);
    const QString last = month.lastDay().right(2);
    // Text comparison equals number comparison here only because both sides are two digits, which
    // the size and digit tests settle first. For April, "30" passes and "31" fails against the
    // last day "30".
    if (day.size() == 2 && xIsDigits(day) && day >= QLatin1String("01") && day <= last) return {};
    return QStringLiteral("적요일자를 확인하세요.\r\r") +
           xMonthDaysText(month.year, month.month, last.toInt());
}

qint64 CoinVat(bool included, qint64 expense, qint64 income) {
    if (!included) return 0;
    // With expense 5000 and income 3000 the VAT is taken from 5000 alone; the two amounts are
    // never added.
    return xVatOfTotal(expense > 0 ? expense : income);
}

QString CoinKind(qint64 expense) {
    return expense > 0 ? QStringLiteral("지출") : QStringLiteral("수입");
}

QString CopiedCoinKind(qint64 expense, qint64 income) {
    // Differs from CoinKind when both amounts are 0: this gives "지출", CoinKind gives "수입".
    return income > expense ? QStringLiteral("수입") : QStringLiteral("지출");
}

QString CoinBalanceRangeText(const QString& day) {
    return QStringLiteral("잔액이 표시범위를 벗어나 잔액계산을 중단합니다 : ") + day + QStringLiteral("일");
}

void WriteCoinEntry(tables::DataSet& table, const CoinEntry& entry) {
    // The day is padded again here, so a caller may pass it as typed.
    table.setField(kDay, CoinDay(entry.day));
    table.setField(QStringLiteral("ZNB02"), entry.summary);
    table.setField(QStringLiteral("ZNB03"), entry.remark);
    table.setField(QStringLiteral("ZNB04"), entry.other);
    table.setField(QStringLiteral("ZNB05"), entry.vat ? QStringLiteral("VAT") : QString());
    table.setInteger(kIncome, entry.income);
    table.setInteger(kExpense, entry.expense);
    table.setInteger(QStringLiteral("ZNB14"), entry.vatAmount);
    table.setField(QStringLiteral("ZNB09"), entry.note);
}

// ---------------------------------------------------------------- balances

CoinWalk RecomputeCoinMonth(tables::DataSet& table) {
    // Remembers order and record before the two lines below change them, and puts them back when
    // the function ends.
    const KeptPlace kept(table);
    table.setOrderTag(kDay);
    table.goTop();
    return WalkBalances(table, 0, coinBalanceRule());
}

CoinWalk RecomputeCoinFrom(tables::DataSet& table, const QString& day) {
    return WalkBalancesFromDay(table, kDay, day, coinBalanceRule());
}

CoinWalk RecomputeAfterSave(tables::DataSet& table, const QString& oldDay) {
    const QString newDay = table.field(kDay);
    // An entry moved from "05" to "12" leaves wrong balances from the 5th on, so the walk starts
    // at "05". Moved from "12" to "05" it starts at "05" as well, the new day. A blank old day
    // marks a new entry and gives the new day.
    const bool moved = !oldDay.isEmpty() && oldDay < newDay;
    return RecomputeCoinFrom(table, moved ? oldDay : newDay);
}

CoinWalk SaveCoinEntry(tables::DataSet& table, bool append, const CoinEntry& entry) {
    // Read before the write replaces it. A new entry, or no current record, has no old day.
    const QString oldDay = append || table.eof() ? QString() : table.field(kDay);
    table.writeRecord(append, [&] { WriteCoinEntry(table, entry); });
    return RecomputeAfterSave(table, oldDay);
}

CoinWalk DeleteCoinEntry(tables::DataSet& table) {
    // Taken before the delete, while the record is still the current one; the balances from this
    // day on are the ones that change.
    const QString day = table.field(kDay);
    table.writeRecord(false, [&] { table.remove(); });
    return RecomputeCoinFrom(table, day);
}

QString CoinDeleteQuestion(const kit::TxCursor& table) {
    return table.field(kDay) + QStringLiteral("일 / ") + table.field(QStringLiteral("ZNB02")) +
           QStringLiteral("\r\r 확실히 삭제하겠습니까 ?");
}

} // namespace qb::ledgers
