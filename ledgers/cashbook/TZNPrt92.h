#pragma once
// TZNPrt92: the money ledger's totals by summary for the month the ledger
// shows, "ZNPRT#92.TXT" (12 lines). Walks the ledger's own data set in
// summary order (tag ZNB02) and puts its order and record back afterwards.
//
// Template lines: 1-6 the page header (".HEAD" the title, ".DATE", ".PG");
// 7 the separator between groups; 8 a group (".SEQ", ".CNT", ".T01" the
// summary, ".T11" income, ".T12" expense); 9-10 the totals at the end
// (".SCNT", ".S11", ".S12"); 11-12 the foot of every page.

#include "ledgers/cashbook/CoinReport.h"

namespace qb::ledgers {

class TZNPrt92 : public CoinSummaryReport {
  public:
    TZNPrt92();

  protected:
    void start() override;
    void record() override;
    void footer() override;

  private:
    void groupLine();

    QString m_group;
    qint64 m_count = 0;
    qint64 m_income = 0;
    qint64 m_expense = 0;
    qint64 m_totalCount = 0;
    qint64 m_totalIncome = 0;
    qint64 m_totalExpense = 0;
};

} // namespace qb::ledgers
