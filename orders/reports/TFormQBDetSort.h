#pragma once
// TFormQBDetSort (" 정렬순서"): the order of the delivery report's
// deliveries (QBD.DBF): "1.접수번호순" QBD01, "2.고객번호순" QBD05,
// "3.배송완료일" QBD38 (the date the delivery went out), "4.배송예정일"
// QBD42 (the date it is due). The item numbers are what the settings keep.

#include "orders/reports/TFormQBReportSort.h"

class TFormQBDetSort : public TFormQBReportSort {
    Q_OBJECT
  public:
    explicit TFormQBDetSort(QWidget* parent = nullptr);
};
