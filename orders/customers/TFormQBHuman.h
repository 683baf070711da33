#pragma once
// TFormQBHuman (" 휴면고객현황"): the customers without an order in a range of
// order dates (TFormQBScope02); see TFormQBRanking. One lives for the run
// besides the one the menu opens.

#include "orders/customers/TFormQBRanking.h"

class TFormQBHuman : public TFormQBRanking {
    Q_OBJECT
  public:
    explicit TFormQBHuman(QWidget* parent = nullptr);

  protected:
    bool AskRange() override;
    qb::orders::GuestListRows Compute() override;

  private:
    QString m_from, m_to;
};
