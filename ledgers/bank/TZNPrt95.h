#pragma once
// TZNPrt95: the loan list of a day, month or period ("ZNPRT#95.TXT", 10
// lines, 6 kept at the page foot): one line per repayment of ZNLENT.DBF in
// the window's order, with its day, month, loan, repaid and outstanding amount.

#include "ledgers/bank/LedgerReport.h"

namespace qb::ledgers {

class TZNPrt95 : public LedgerListReport {
  public:
    TZNPrt95();
};

} // namespace qb::ledgers
