#pragma once
// The ledgers' sort dialogs (" 정렬순서"): item n is the ledger's order n.
// Deposits: day, description, account; loans: day, loan; cards: day, card.
// A click sets the order at once; "1" to "9" and "A" to "E" choose and close.

#include "core/kit/TxSortDialog.h"

namespace qb::ledgers {

class TFormBankSort : public kit::TxSortDialog {
    Q_OBJECT
  public:
    explicit TFormBankSort(QWidget* parent = nullptr);
};

class TFormLentSort : public kit::TxSortDialog {
    Q_OBJECT
  public:
    explicit TFormLentSort(QWidget* parent = nullptr);
};

class TFormCardSort : public kit::TxSortDialog {
    Q_OBJECT
  public:
    explicit TFormCardSort(QWidget* parent = nullptr);
};

} // namespace qb::ledgers
