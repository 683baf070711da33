#pragma once
// TFormQBSongResv (" 배송집계"): a month of deliveries as a calendar. Every
// day shows the deliveries sent (StaticTextB<nn>), cancelled (C) and planned
// (D), as sales plus freight with the count ("판매금액(건수)") or as freight
// with the bundles ("택배비(묶음)"); cell 41 the month's totals. A click on a
// figure lists the deliveries behind it in TFormQBResvShow; "  인쇄" prints
// the month's sheet (TQBPrt42). Created at start, shown from the main menu.

#include "orders/summaries/OrderSummary.h"
#include "orders/summaries/SummaryCalendarForm.h"

class QRadioButton;
class TFormQBResvShow;

class TFormQBSongResv : public TSummaryCalendarForm {
    Q_OBJECT
  public:
    explicit TFormQBSongResv(QWidget* parent = nullptr);

    qb::orders::DeliveryMeasure Measure() const;

    QRadioButton* RadioButtonSales = nullptr;   // "판매금액(건수)"
    QRadioButton* RadioButtonFreight = nullptr; // "택배비(묶음)"

  protected:
    void Count(const qb::orders::SummaryMonth& month) override;
    void DrillDown(int cell, int line) override;
    void PrintMonth() override;
};
