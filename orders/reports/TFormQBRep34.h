#pragma once
// TFormQBRep34 (" 보고서 (기간별 배송현황)"): the settings window of the report of
// all deliveries of a range of delivery dates with their order date and orderer (TQBPrt34); see
// TFormQBReport.

#include "orders/reports/TFormQBReport.h"

class TFormQBRep34 : public TFormQBReport {
    Q_OBJECT
  public:
    explicit TFormQBRep34(QWidget* parent = nullptr);

  protected:
    void PrintReport(const QString& title, const TQBPrtFields& fields) override;
};
