#pragma once
// TFormZipSort: the order of the road-name table (" 정렬순서"):
// "1.우편번호순" order 1, "2.주소순" order 2, chosen at once; the keys 1 and 2
// choose and close.

#include "core/kit/TxSortDialog.h"

class TFormZipSort : public qb::kit::TxSortDialog {
    Q_OBJECT
  public:
    explicit TFormZipSort(QWidget* parent = nullptr);

  protected:
    bool FormKeyDown(QKeyEvent* e) override;
};
