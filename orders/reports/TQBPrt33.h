#pragma once
// TQBPrt33: the orders of a period with their customers ("기간별 오더현황"),
// from the template QBPRT#331 under the job "QBPRT#33".
//
// Template lines: 1-7 page header (".HEAD", ".DATE", ".PG"); 8 between two
// orders; 9-10 the order (as in TQBPrt31) and its customer (".M02" to ".M06",
// ".M21" to ".M26", ".M18"; blank when the customer is not found); 11-12 the
// totals; 13-14 the foot of every page.

#include "orders/reports/TQBPrt31.h"

class TQBPrt33 : public TQBPrtFields {
  public:
    void Execute(const QString& title);
    static const qb::orders::OrderReportLayout Layout;

  private:
    qb::orders::OrderReportRun m_run;
    qb::tables::DataSet m_guests;
};
