#pragma once
// TZNPrt97: the money ledger's detail by summary for the month the ledger
// shows, "ZNPRT#97.TXT" (14 lines used, 22 read). Walks the ledger's own data
// set in summary order (tag ZNB02), prints each summary on its group's first
// entry only and closes every group with its subtotal; puts the ledger's
// order and record back afterwards.
//
// Template lines: 1-5 the page header (".HEAD" the title, ".DATE", ".PG");
// 6 before the first entry of a page or of a group, 7 before the others;
// 8 an entry (".ZNB02" the summary or blank, ".ZNB03", ".ZNB04", ".B01" the
// day, ".ZNB12", ".ZNB11"); 9-10 a group's subtotal (".Sum11", ".Sum12");
// 11-12 the totals at the end (".Tot11", ".Tot12", ".Tot13" income less
// expense); 13-14 the foot of every page.

#include "ledgers/cashbook/CoinReport.h"

namespace qb::ledgers {

class TZNPrt97 : public CoinSummaryReport {
  public:
    TZNPrt97();

  protected:
    void start() override;
    void record() override;
    void footer() override;

  private:
    aReplaceItems sumFields() const;

    QString m_previous;
    qint64 m_subIncome = 0;
    qint64 m_subExpense = 0;
    qint64 m_totalIncome = 0;
    qint64 m_totalExpense = 0;
};

} // namespace qb::ledgers
