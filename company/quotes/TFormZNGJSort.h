#pragma once
// TFormZNGJSort (" 정렬순서"): the order of the quotation list, one of the
// three index orders of ZNGJ.DBF (number, day, buyer), taken by the list's
// data set at once; a digit 1 to 3 chooses and closes.

#include "core/kit/TxSortDialog.h"

namespace qb::company {

class TFormZNGJSort : public kit::TxSortDialog {
    Q_OBJECT
  public:
    explicit TFormZNGJSort(QWidget* parent = nullptr);
};

} // namespace qb::company
