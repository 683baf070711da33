#pragma once
// TFormCorpSort (" 정렬순서"): the companies' nine index orders, in two
// columns, for the company card, the all-records view and the register. A
// click sets the order of the caller's data set at once; "1" to "9" (and "A"
// to "E", the last item) choose and close.

#include "core/kit/TxSortDialog.h"

class TFormCorpSort : public qb::kit::TxSortDialog {
    Q_OBJECT
  public:
    explicit TFormCorpSort(QWidget* parent = nullptr);
};
