#pragma once
// TZNPrt93: the deposit list of a day, month or period ("ZNPRT#93.TXT", 10
// lines, 8 kept at the page foot): one line per row of ZNBANK.DBF in the
// window's order, with its day, description, account and the three amounts.

#include "ledgers/bank/LedgerReport.h"

namespace qb::ledgers {

class TZNPrt93 : public LedgerListReport {
  public:
    TZNPrt93();
};

} // namespace qb::ledgers
