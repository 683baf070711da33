#pragma once
// TFormQBRep33 (" 보고서 (기간별 오더현황)"): the settings window of the report of
// all orders of a range of order dates with their customers (TQBPrt33); see TFormQBReport.

#include "orders/reports/TFormQBReport.h"

class TFormQBRep33 : public TFormQBReport {
    Q_OBJECT
  public:
    explicit TFormQBRep33(QWidget* parent = nullptr);

  protected:
    void PrintReport(const QString& title, const TQBPrtFields& fields) override;
};
