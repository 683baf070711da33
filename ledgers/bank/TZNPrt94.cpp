/*
 * Folds consecutive rows with the same ZNB02 into one printed line. record() adds each row to the
 * held group, PrintGroup() prints that group and carries its sums into the page sums, and footer()
 * closes the page with them. The rows must arrive sorted by ZNB02, which setOrder() asks for, or
 * one key would print several times.
 */
#include "ledgers/bank/TZNPrt94.h"

#include "core/tables/uLibZN.h"

namespace qb::ledgers {

namespace {
const QString kPrt94Amount = QStringLiteral("9,999,999,999");
const QString kPrt94Count = QStringLiteral("99,999");
} // namespace

TZNPrt94::TZNPrt94() : LedgerReport({"ZNPRT#94", 11, 6, 6}, &OpenZNBANK) {}

void TZNPrt94::setOrder(tables::DataSet& ds) {
    ds.setOrderTag(QStringLiteral("ZNB02"));
}

void TZNPrt94::start() {
    m_holding = false;
}

void TZNPrt94::header() {
    m_holding = false;
    m_count = m_deposits = m_withdrawals = 0;
    m_pageCount = m_pageDeposits = m_pageWithdrawals = 0;
    CoinReport::header();
}

void TZNPrt94::record() {
    const QString key = rows().field(QStringLiteral("ZNB02"));
    // The row that brings a new key first closes the old group, then opens its own below: keys A,
    // A, B print A with count 2 when B arrives.
    if (m_holding && key != m_key) PrintGroup();
    if (!m_holding) {
        m_holding = true;
        m_key = key;
        m_count = m_deposits = m_withdrawals = 0;
    }
    ++m_count;
    m_deposits += rows().integer(QStringLiteral("ZNB11"));
    m_withdrawals += rows().integer(QStringLiteral("ZNB12"));
}

void TZNPrt94::PrintGroup() {
    ++m_seq;
    // The page sums grow only here, so a group still held is missing from them.
    m_pageCount += m_count;
    m_pageDeposits += m_deposits;
    m_pageWithdrawals += m_withdrawals;
    const aReplaceItems fields = {
        xSeqItem(m_seq, 3),
        {QStringLiteral(".CNT"), Figure(m_count, kPrt94Count), QStringLiteral("건수")},
        {QStringLiteral(".T01"), m_key, QStringLiteral("적요")},
        {QStringLiteral(".T11"), Figure(m_deposits, kPrt94Amount), QStringLiteral("입금")},
        {QStringLiteral(".T12"), Figure(m_withdrawals, kPrt94Amount), QStringLiteral("출금")},
    };
    printRecord(7, 8, 8, fields);
    m_holding = false;
    m_count = m_deposits = m_withdrawals = 0;
}

void TZNPrt94::footer() {
    // Must come before the totals are built: with 500 on the page and 200 held, the foot shows
    // 700, not 500.
    if (m_holding && m_count > 0) PrintGroup();
    const aReplaceItems totals = {{QStringLiteral(".SCNT"), Figure(m_pageCount, kPrt94Count), {}},
                                  {QStringLiteral(".S11"), Figure(m_pageDeposits, kPrt94Amount), {}},
                                  {QStringLiteral(".S12"), Figure(m_pageWithdrawals, kPrt94Amount), {}}};
    for (int n = 9; n <= 12; ++n)
        printLine(n, totals);
}

} // namespace qb::ledgers
