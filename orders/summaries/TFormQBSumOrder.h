#pragma once
// TFormQBSumOrder (" 오더집계"): a month of orders as a calendar. Every day
// shows, per order state line ("접수", "입금", "후불", "완결", "미결",
// "취소"), the amount and the number of the orders taken that day, in the
// state's colours of the status table; the total box the month's. A click on
// a figure lists the orders behind it in TFormQBQueryShow; "  인쇄" prints
// the month's sheet (TQBPrt41). Created at start, shown from the main menu.

#include "orders/summaries/SummaryCalendarForm.h"

class TFormQBSumOrder : public TSummaryCalendarForm {
    Q_OBJECT
  public:
    explicit TFormQBSumOrder(QWidget* parent = nullptr);

  protected:
    void FormShow() override;
    void Count(const qb::orders::SummaryMonth& month) override;
    void DrillDown(int cell, int line) override;
    void PrintMonth() override;
};
