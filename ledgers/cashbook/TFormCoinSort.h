#pragma once
// TFormCoinSort (" 정렬순서"): the money ledger's three orders, "적요일자순"
// (day), "적요순" (summary, remark, day) and "비고순" (remark). A click sets
// the ledger's order at once; "1" to "3" choose and close.

#include "core/kit/TxSortDialog.h"

namespace qb::ledgers {

class TFormCoinSort : public kit::TxSortDialog {
    Q_OBJECT
  public:
    explicit TFormCoinSort(QWidget* parent = nullptr);
};

} // namespace qb::ledgers
