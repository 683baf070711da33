#pragma once
// TFormQBScope01 (" 범위설정"): the range of the best-customer list: the
// order dates from and to, and which customers are listed (1 all, 2 those
// with at least the amount and the number of orders below, 3 those with a
// number of orders in the range below). "설정[F12]" closes with 1 and fills
// the results; "취소[Esc]" closes with 2.

#include "orders/customers/GuestRanking.h"
#include "orders/reports/TFormQBScope02.h"

class QRadioButton;

class TFormQBScope01 : public TFormQBScope02 {
    Q_OBJECT
  public:
    explicit TFormQBScope01(QWidget* parent = nullptr);

    // With FromDate and ToDate: the mode (0 when no mode is chosen) and the
    // amounts and counts typed.
    qb::orders::BestGuestLimits Limits;

    QGroupBox* GroupBoxMode = nullptr;
    QRadioButton* RadioButtonAll = nullptr;
    QRadioButton* RadioButtonAmount = nullptr;
    QRadioButton* RadioButtonCount = nullptr;
    TxEdit* xEditAmount = nullptr;
    TxEdit* xEditTimes = nullptr;
    TxEdit* xEditCountFrom = nullptr;
    TxEdit* xEditCountTo = nullptr;

  protected:
    void FormShow() override;
    void setClicked() override;
    QWidget* afterDates() const override;
};
