/*
 * Prints every row under its summary, with subtotals and grand totals kept side by side. record
 * compares each row's summary with m_previous and, when it changes, prints the finished group's
 * subtotal before the new row. The last group has no such change, so footer prints its subtotal
 * together with the grand totals.
 */
#include "ledgers/cashbook/TZNPrt97.h"

#include "core/tables/DataSet.h"
#include "core/report/xPrtOn.h"
#include "core/module/xModule.h"

namespace qb::ledgers {

namespace {
// Stands for "no row yet", so that the first row does not print a subtotal for a group that never
// was.
const QString kNoGroup97 = QStringLiteral("xxxxxx");
const QString kDetailAmount = QStringLiteral("999,999,999");
} // namespace

TZNPrt97::TZNPrt97() : CoinSummaryReport({"ZNPRT#97", 21, 9, 5}) {}

void TZNPrt97::start() {
    m_previous = kNoGroup97;
    m_subIncome = m_subExpense = m_totalIncome = m_totalExpense = 0;
}

aReplaceItems TZNPrt97::sumFields() const {
    return {{QStringLiteral(".Sum11"), Figure(m_subIncome, kDetailAmount), {}},
            {QStringLiteral(".Sum12"), Figure(m_subExpense, kDetailAmount), {}},
            {QStringLiteral(".Tot11"), Figure(m_totalIncome, kDetailAmount), {}},
            {QStringLiteral(".Tot12"), Figure(m_totalExpense, kDetailAmount), {}},
            {QStringLiteral(".Tot13"), Figure(m_totalIncome - m_totalExpense, kDetailAmount), {}}};
}

void TZNPrt97::record() {
    const QString summary = Table->field(QStringLiteral("ZNB02"));
    const bool same = summary == m_previous;
    if (!same && m_previous != kNoGroup97) {
        // The fields are taken before the subtotals are cleared; the grand totals run on.
        const aReplaceItems sums = sumFields();
        printLine(9, sums);
        printLine(10, sums);
        m_subIncome = m_subExpense = 0;
        m_afterHeader = true;
    }
    const qint64 income = Table->integer(QStringLiteral("ZNB11"));
    const qint64 expense = Table->integer(QStringLiteral("ZNB12"));
    const aReplaceItems fields = {
        {QStringLiteral(".ZNB02"), same ? QString() : xTrim(summary), QStringLiteral("적요")},
        {QStringLiteral(".ZNB03"), xTrim(Table->field(QStringLiteral("ZNB03"))), QStringLiteral("비고")},
        {QStringLiteral(".ZNB04"), xTrim(Table->field(QStringLiteral("ZNB04"))), QStringLiteral("기타사항")},
        {QStringLiteral(".B01"), Table->field(QStringLiteral("ZNB01")), QStringLiteral("적요일")},
        {QStringLiteral(".ZNB12"), Figure(expense, kDetailAmount), QStringLiteral("지출")},
        {QStringLiteral(".ZNB11"), Figure(income, kDetailAmount), QStringLiteral("수입")},
    };
    printLine(m_afterHeader ? 6 : 7);
    printLine(8, fields);
    out().PrtRow(fields);
    // Added after printing, so a subtotal printed above never includes the row that starts the
    // next group.
    m_subIncome += income;
    m_subExpense += expense;
    m_totalIncome += income;
    m_totalExpense += expense;
    m_previous = summary;
    m_afterHeader = false;
}

void TZNPrt97::footer() {
    const aReplaceItems sums = sumFields() + pageFields();
    if (Table->eof())
        for (int n : {9, 10, 11, 12})
            printLine(n, sums);
    printLine(13, sums);
    printLine(14, sums);
}

} // namespace qb::ledgers
