#pragma once
// TFormZNECashSort (" 정렬순서"): the order of the cash-receipt list,
// "1.문서번호순" (order 1, ZNEC18) or "2.발행일자순" (order 2, ZNEC01), taken by
// the list's data set at once.

#include "core/kit/TxSortDialog.h"

class TFormZNECashSort : public qb::kit::TxSortDialog {
    Q_OBJECT
  public:
    explicit TFormZNECashSort(QWidget* parent = nullptr);
};
