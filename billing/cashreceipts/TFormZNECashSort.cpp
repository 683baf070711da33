/*
 * Sets up a dialog offering two numbered sort orders; the choosing itself is left to TxSortDialog.
 */
#include "billing/cashreceipts/TFormZNECashSort.h"

TFormZNECashSort::TFormZNECashSort(QWidget* parent) : TxSortDialog(parent) {
    setObjectName(QStringLiteral("FormZNECashSort"));
    setWindowTitle(QStringLiteral(" 정렬순서"));
    setChoices({{QStringLiteral("1.문서번호순"), 1}, {QStringLiteral("2.발행일자순"), 2}});
    setPositionKey(QStringLiteral("ZNECashSort"), 220, 330);
}
