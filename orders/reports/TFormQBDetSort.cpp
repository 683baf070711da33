/*
 * Fills the shared sort dialog with four delivery orders; items 3 and 4 select index orders 4 and
 * 5, not their own numbers.
 */
#include "orders/reports/TFormQBDetSort.h"

TFormQBDetSort::TFormQBDetSort(QWidget* parent)
    : TFormQBReportSort(parent, QStringLiteral("QBDetSort"),
                        {{QStringLiteral("1.접수번호순"), 1},
                         {QStringLiteral("2.고객번호순"), 2},
                         {QStringLiteral("3.배송완료일"), 4},
                         {QStringLiteral("4.배송예정일"), 5}}) {
    setObjectName(QStringLiteral("FormQBDetSort"));
}
