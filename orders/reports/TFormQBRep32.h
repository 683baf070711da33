#pragma once
// TFormQBRep32 (" 보고서 (거래처별 배송현황)"): the settings window of the report of
// the orders of one customer in a range of order dates, each with its deliveries (TQBPrt32); see
// TFormQBReport.

#include "orders/reports/TFormQBReport.h"

class TFormQBRep32 : public TFormQBReport {
    Q_OBJECT
  public:
    explicit TFormQBRep32(QWidget* parent = nullptr);

  protected:
    void PrintReport(const QString& title, const TQBPrtFields& fields) override;
};
