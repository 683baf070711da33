#pragma once
// TFormQBWoosu (" 우수고객현황"): the customers who bought most in a range of
// order dates, largest amount first, optionally limited by amount and number
// of orders (TFormQBScope01); see TFormQBRanking.

#include "orders/customers/TFormQBRanking.h"

class TFormQBWoosu : public TFormQBRanking {
    Q_OBJECT
  public:
    explicit TFormQBWoosu(QWidget* parent = nullptr);

  protected:
    bool AskRange() override;
    qb::orders::GuestListRows Compute() override;

  private:
    QString m_from, m_to;
    qb::orders::BestGuestLimits m_limits;
};
