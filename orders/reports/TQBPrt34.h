#pragma once
// TQBPrt34: the deliveries of a period with their order date and orderer
// ("기간별 배송현황"), from the template QBPRT#341 under the job "QBPRT#34".
//
// Template lines: 1-7 page header; 8 between two deliveries; 9-10 the
// delivery (".SEQ", ".D01" to ".D05", ".D21" to ".D26", ".D31" to ".D38",
// ".D41", ".D42"), its order's ".H03" and the orderer (".M01", ".M03",
// ".M21" to ".M26", ".M18"; blank when the order or the customer is not
// found); 11-12 the totals; 13-14 the foot of every page.

#include "orders/reports/TQBPrt31.h"

class TQBPrt34 : public TQBPrtFields {
  public:
    void Execute(const QString& title);
    static const qb::orders::OrderReportLayout Layout;

  private:
    qb::orders::OrderReportRun m_run;
    qb::tables::DataSet m_orders;
    qb::tables::DataSet m_guests;
};
