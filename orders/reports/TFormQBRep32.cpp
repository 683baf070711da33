/*
 * Describes the deliveries-by-customer report to TFormQBReport and, on printing, hands its fields
 * and the chosen customer to a TQBPrt32.
 */
#include "orders/reports/TFormQBRep32.h"

#include "orders/reports/TFormQBHisSort.h"
#include "orders/reports/TQBPrt32.h"

TFormQBRep32::TFormQBRep32(QWidget* parent)
    : TFormQBReport(parent, {"QBRep32", QStringLiteral(" 보고서 (거래처별 배송현황)"),
                             QStringLiteral("거래처별 배송현황 "), "QBPRT#321", true, false,
                             [](QWidget* owner) { return new TFormQBHisSort(owner); }}) {}

void TFormQBRep32::PrintReport(const QString& title, const TQBPrtFields& fields) {
    TQBPrt32 p;
    // The casts assign only the base parts of p; both must be filled before Execute.
    static_cast<TQBPrtFields&>(p) = fields;
    static_cast<TQBPrtGuest&>(p) = Guest();
    p.Execute(title);
}
