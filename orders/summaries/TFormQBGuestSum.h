#pragma once
// TFormQBGuestSum (" 개인별 오더관리 "): the orders of one customer, the
// newest 100 by order number, oldest first, with their totals; a note under
// the list says how many older orders are not shown. Created at start; the
// customer card shows it and calls LoadGuestOrders. Orders open in order
// windows (" 오더변경[F3]"), and " 오더추가[F9]" opens a new order of the
// customer; when such a window closes while this one is shown, the list is
// loaded again for the customer it closed with.

#include "orders/summaries/SummaryListForm.h"
#include "orders/desk/TOrderCaller.h"

class TFormQBGuestSum : public TSummaryListForm, public qb::orders::TOrderCaller {
    Q_OBJECT
  public:
    explicit TFormQBGuestSum(QWidget* parent = nullptr);

    // Lists the customer's orders; the name is not used.
    void LoadGuestOrders(const QString& guestNo, const QString& guestName = QString());
    void OrderWindowClosed(const QString& guestNo, const QString& guestName) override;
    // " 오더추가[F9]": a new order of the customer loaded last.
    void AddOrder();
    // The customer loaded last (as stored).
    const QString& GuestNo() const { return m_guestNo; }

    QPushButton* ButtonAdd = nullptr; // " 오더추가[F9]"
    QAction* ActionAdd = nullptr;
    QLabel* LabelNote = nullptr; // the older orders left out

  protected:
    bool orderOfRow(int row, QString& orderNo, QString& guestNo) override;
    void listShown(const qb::orders::SummaryList& list) override;

  private:
    QString m_guestNo;
};
