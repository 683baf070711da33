#pragma once
// The ledgers' text searches (" 자료찾기") on the kit's record search: the
// deposit ledger searches day, description and account (ZNB01 + ZNB02 +
// ZNB03), the loan and card ledgers day and loan or card (ZNB01 + ZNB03).
// Each keeps the hint lines and place of its own ledger.

#include "core/kit/TxFindDialog.h"

namespace qb::ledgers {

class TFormBankFound : public kit::TxFindDialog {
    Q_OBJECT
  public:
    explicit TFormBankFound(QWidget* parent = nullptr);
};

class TFormLentFound : public kit::TxFindDialog {
    Q_OBJECT
  public:
    explicit TFormLentFound(QWidget* parent = nullptr);
};

class TFormCardFound : public kit::TxFindDialog {
    Q_OBJECT
  public:
    explicit TFormCardFound(QWidget* parent = nullptr);
};

} // namespace qb::ledgers
