#pragma once
// TZNPrt51: the list of issued documents of a period, in the register's order,
// from ZNPRT#51.txt: per document the separator (line 7) and line 8; at the
// end lines 9 and 10 with the totals; lines 11 and 12 at every page foot.

#include "billing/taxdocs/TaxIssueList.h"

class TZNPrt51 : public qb::billing::TaxIssueList {
  public:
    TZNPrt51();

  protected:
    void record() override;
    void end() override;
};
