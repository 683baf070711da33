/*
 * Fills the shared sort dialog with five items that name no index order, so OrderOf falls back to
 * the item number: item 4 gives 4.
 */
#include "orders/reports/TFormQBHisSort.h"

TFormQBHisSort::TFormQBHisSort(QWidget* parent)
    : TFormQBReportSort(parent, QStringLiteral("QBHisSort"),
                        {{QStringLiteral("1.접수번호순")},
                         {QStringLiteral("2.접수일자순")},
                         {QStringLiteral("3.고객번호순")},
                         {QStringLiteral("4.영수번호순")},
                         {QStringLiteral("5.입금일자순")}}) {
    setObjectName(QStringLiteral("FormQBHisSort"));
}
