#pragma once
// TFormQBHisSort (" 정렬순서"): the order of the order reports' orders
// (QBH.DBF): "1.접수번호순" QBH01, "2.접수일자순" QBH03, "3.고객번호순"
// QBH05 (with the date), "4.영수번호순" QBH08, "5.입금일자순" QBH41; the item
// is the tag's number.

#include "orders/reports/TFormQBReportSort.h"

class TFormQBHisSort : public TFormQBReportSort {
    Q_OBJECT
  public:
    explicit TFormQBHisSort(QWidget* parent = nullptr);
};
