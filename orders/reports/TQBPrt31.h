#pragma once
// TQBPrt31: the orders of one customer ("거래처별 오더현황"), one line each,
// from the template QBPRT#311 under the job "QBPRT#31". The window fills the
// fields, calls Execute and frees it.
//
// Template lines: 1-10 page header (".HEAD", ".DATE", ".PG", ".NAME",
// ".TELE", ".ADDR"); 11 between two orders; 12 the order (".SEQ", ".H01" to
// ".H10", ".H31" to ".H34", ".H41" to ".H43"); 13-14 the totals at the end
// (".SUM33", ".SUM34": goods and freight); 15-16 the foot of every page.

#include "orders/reports/OrderReports.h"

class TQBPrt31 : public TQBPrtFields, public TQBPrtGuest {
  public:
    void Execute(const QString& title);
    static const qb::orders::OrderReportLayout Layout;

  private:
    qb::orders::OrderReportRun m_run;
};
