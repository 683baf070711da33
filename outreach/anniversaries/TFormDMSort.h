#pragma once
// TFormDMSort (" 정렬순서"): the order of the anniversary list, one of the
// seven index orders of ZNMS.DBF, taken by the list's data set at once; a
// digit 1 to 9 or a letter A to E chooses (past the seventh: the seventh)
// and closes.

#include "core/kit/TxSortDialog.h"

namespace qb::outreach {

class TFormDMSort : public kit::TxSortDialog {
    Q_OBJECT
  public:
    explicit TFormDMSort(QWidget* parent = nullptr);
};

} // namespace qb::outreach
