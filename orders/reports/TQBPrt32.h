#pragma once
// TQBPrt32: the orders of one customer with their deliveries ("거래처별
// 배송현황"), from the template QBPRT#321 under the job "QBPRT#32".
//
// Template lines: 1-11 page header (as in TQBPrt31); 12 between two
// deliveries; 13-14 a delivery with its order (".SEQ", ".H01" to ".H04",
// ".H06" to ".H10", ".H41" to ".H43", ".D02", ".D21" to ".D26", ".D31" to
// ".D38", ".D41", ".D42"); 15-16 the totals; 17-18 the foot of every page.
// The deliveries of the first order on a page get no separator; an order
// without deliveries prints nothing.

#include "orders/reports/TQBPrt31.h"

class TQBPrt32 : public TQBPrtFields, public TQBPrtGuest {
  public:
    void Execute(const QString& title);
    static const qb::orders::OrderReportLayout Layout;

  private:
    qb::orders::OrderReportRun m_run;
    qb::tables::DataSet m_deliveries;
};
