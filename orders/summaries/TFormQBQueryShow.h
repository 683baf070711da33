#pragma once
// TFormQBQueryShow (" 집계관리"): the orders behind a figure of the order
// summary, in order-number order, at most 1,000, with their customer's name,
// address and telephones. Created at start; the summary sets Title, shows it
// and calls LoadOrders. When an order window opened from here closes, this
// window only comes to the front: the list is not loaded again.

#include "orders/summaries/SummaryListForm.h"

class TFormQBQueryShow : public TSummaryListForm {
    Q_OBJECT
  public:
    explicit TFormQBQueryShow(QWidget* parent = nullptr);

    // Lists the orders that pass the xBase filter.
    void LoadOrders(const QString& filter);

  protected:
    bool orderOfRow(int row, QString& orderNo, QString& guestNo) override;
};
