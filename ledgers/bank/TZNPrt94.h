#pragma once
// TZNPrt94: the deposit totals by description of a day, month or period
// ("ZNPRT#94.TXT", 12 lines, 6 kept at the page foot), always in the order
// of description and day (tag ZNB02). One line per description with its
// rows, deposits and withdrawals; the groups are bound to the page: a
// description whose rows run over a page break prints once on each page,
// and each page foot sums the groups of its own page.

#include "ledgers/bank/LedgerReport.h"

namespace qb::ledgers {

class TZNPrt94 : public LedgerReport {
  public:
    TZNPrt94();
    // Prints the held group.
    void PrintGroup();

  protected:
    void setOrder(tables::DataSet& ds) override;
    void start() override;
    void header() override;
    void record() override;
    void footer() override;

  private:
    bool m_holding = false;
    QString m_key;
    qint64 m_count = 0;
    qint64 m_deposits = 0;
    qint64 m_withdrawals = 0;
    qint64 m_pageCount = 0;
    qint64 m_pageDeposits = 0;
    qint64 m_pageWithdrawals = 0;
};

} // namespace qb::ledgers
