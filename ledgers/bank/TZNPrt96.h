#pragma once
// TZNPrt96: the card list of a day, month or period ("ZNPRT#96.TXT", 12
// lines, 6 kept at the page foot): one line per payment of ZNCARD.DBF in the
// window's order; after the last row the sums of the four amounts (lines 9
// and 10), and on every page the foot (lines 11 and 12).

#include "ledgers/bank/LedgerReport.h"

namespace qb::ledgers {

class TZNPrt96 : public LedgerListReport {
  public:
    TZNPrt96();

  protected:
    void start() override;
    void record() override;
    void footer() override;

  private:
    qint64 m_sums[4] = {0, 0, 0, 0};
};

} // namespace qb::ledgers
