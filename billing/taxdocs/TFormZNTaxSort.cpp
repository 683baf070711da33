/*
 * Fills the base sort dialog with the five orders, valued 1 to 5 like the digits in their labels,
 * and gives it a title and position key.
 */
#include "billing/taxdocs/TFormZNTaxSort.h"

TFormZNTaxSort::TFormZNTaxSort(QWidget* parent) : TxSortDialog(parent) {
    setObjectName(QStringLiteral("FormZNTaxSort"));
    setWindowTitle(QStringLiteral(" 정렬순서"));
    setChoices({{QStringLiteral("1.문서번호순"), 1},
                {QStringLiteral("2.발행일자순"), 2},
                {QStringLiteral("3.업체번호순"), 3},
                {QStringLiteral("4.사업자번호"), 4},
                {QStringLiteral("5.업체상호순"), 5}},
               2);
    setPositionKey(QStringLiteral("ZNTaxSort"), 220, 330);
}
