#pragma once
// TFormQBRep31 (" 보고서 (거래처별 오더현황)"): the settings window of the report of
// the orders of one customer in a range of order dates (TQBPrt31); see TFormQBReport.

#include "orders/reports/TFormQBReport.h"

class TFormQBRep31 : public TFormQBReport {
    Q_OBJECT
  public:
    explicit TFormQBRep31(QWidget* parent = nullptr);

  protected:
    void PrintReport(const QString& title, const TQBPrtFields& fields) override;
};
