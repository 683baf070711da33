#pragma once
// TFormQBGuestSort (" 정렬순서"): the customers' twelve index orders, for the
// customer card, the full list and the register. A click sets the order of
// the caller's data set at once; "1" to "9" and "A" to "C" choose and close.

#include "core/kit/TxSortDialog.h"

class TFormQBGuestSort : public qb::kit::TxSortDialog {
    Q_OBJECT
  public:
    explicit TFormQBGuestSort(QWidget* parent = nullptr);
};
