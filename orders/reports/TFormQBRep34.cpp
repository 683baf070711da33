/*
 * Describes the deliveries-by-period report to TFormQBReport; its last flag turns the range to
 * delivery dates, and its sort dialog is the delivery one, unlike the order reports.
 */
#include "orders/reports/TFormQBRep34.h"

#include "orders/reports/TFormQBDetSort.h"
#include "orders/reports/TQBPrt34.h"

TFormQBRep34::TFormQBRep34(QWidget* parent)
    : TFormQBReport(parent, {"QBRep34", QStringLiteral(" 보고서 (기간별 배송현황)"),
                             QStringLiteral("기간별 배송현황 "), "QBPRT#341", false, true,
                             [](QWidget* owner) { return new TFormQBDetSort(owner); }}) {}

void TFormQBRep34::PrintReport(const QString& title, const TQBPrtFields& fields) {
    TQBPrt34 p;
    static_cast<TQBPrtFields&>(p) = fields;
    p.Execute(title);
}
