#pragma once
// TFormZNTaxSort (" 정렬순서"): the order of the tax-invoice register, one of
// the five index orders of ZNTAX.DBF (number, issue date, counterparty
// number, business number, trade name), taken by the register's data set at
// once; a digit 1 to 5 chooses and closes.

#include "core/kit/TxSortDialog.h"

class TFormZNTaxSort : public qb::kit::TxSortDialog {
    Q_OBJECT
  public:
    explicit TFormZNTaxSort(QWidget* parent = nullptr);
};
