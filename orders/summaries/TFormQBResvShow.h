#pragma once
// TFormQBResvShow (" 배송현황 > 자료보기"): the deliveries behind a figure of
// the delivery summary, in order-number order, at most 1,000, with their
// order's date and state. Created at start; the summary shows it and calls
// LoadList. An order opens as from the delivery window: a row without an
// order number, or whose order is gone or has no customer, is refused with
// its message. When the order window closes this window only comes to the
// front.

#include "orders/summaries/SummaryListForm.h"

class TFormQBResvShow : public TSummaryListForm {
    Q_OBJECT
  public:
    explicit TFormQBResvShow(QWidget* parent = nullptr);

    // Lists the deliveries that pass the xBase filter.
    void LoadList(const QString& filter);

  protected:
    bool orderOfRow(int row, QString& orderNo, QString& guestNo) override;
};
