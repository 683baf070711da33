/*
 * Adds up rows that share a summary and prints one line per group. record only collects; a group's
 * line is printed when the next summary appears, and footer closes the last one. The grand totals
 * grow in groupLine, so a group counts only once it has been closed.
 */
#include "ledgers/cashbook/TZNPrt92.h"

#include "core/tables/DataSet.h"
#include "core/module/xModule.h"

namespace qb::ledgers {

namespace {
// Marks that no group has begun. An empty text would not do, since a blank summary is a group of
// its own.
const QString kNoGroup92 = QStringLiteral("XX");
const QString kTotalsAmount = QStringLiteral("9,999,999,999");
const QString kTotalsCount = QStringLiteral("99,999");
} // namespace

TZNPrt92::TZNPrt92() : CoinSummaryReport({"ZNPRT#92", 11, 10, 6}) {}

void TZNPrt92::start() {
    m_seq = 0;
    m_totalCount = m_totalIncome = m_totalExpense = 0;
    m_group = kNoGroup92;
    m_count = m_income = m_expense = 0;
}

void TZNPrt92::record() {
    const QString summary = Table->field(QStringLiteral("ZNB02"));
    // Only neighbouring rows are compared, so rows out of summary order would split a group into
    // several lines.
    if (summary != m_group) {
        if (m_group != kNoGroup92) groupLine();
        m_group = summary;
        m_count = m_income = m_expense = 0;
    }
    ++m_count;
    m_income += Table->integer(QStringLiteral("ZNB11"));
    m_expense += Table->integer(QStringLiteral("ZNB12"));
}

void TZNPrt92::groupLine() {
    ++m_seq;
    m_totalCount += m_count;
    m_totalIncome += m_income;
    m_totalExpense += m_expense;
    const aReplaceItems fields = {
        xSeqItem(m_seq, 3),
        {QStringLiteral(".CNT"), Figure(m_count, kTotalsCount), QStringLiteral("건수")},
        {QStringLiteral(".T01"), xTrim(m_group), QStringLiteral("적요")},
        {QStringLiteral(".T11"), Figure(m_income, kTotalsAmount), QStringLiteral("수입")},
        {QStringLiteral(".T12"), Figure(m_expense, kTotalsAmount), QStringLiteral("지출")},
    };
    printRecord(7, 8, 8, fields);
}

void TZNPrt92::footer() {
    // The foot is printed on each page, the totals only once the rows are used up. The last group
    // has no following row to close it, so that happens here, before the totals are read; a count
    // of zero means the table was empty.
    if (Table->eof()) {
        if (m_count > 0) groupLine();
        const aReplaceItems totals = {{QStringLiteral(".SCNT"), Figure(m_totalCount, kTotalsCount), {}},
                                      {QStringLiteral(".S11"), Figure(m_totalIncome, kTotalsAmount), {}},
                                      {QStringLiteral(".S12"), Figure(m_totalExpense, kTotalsAmount), {}}};
        printLine(9, totals);
        printLine(10, totals);
    }
    printLine(11, pageFields());
    printLine(12, pageFields());
}

} // namespace qb::ledgers
