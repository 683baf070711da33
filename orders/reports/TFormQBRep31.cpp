/*
 * Describes the orders-by-customer report to TFormQBReport and, on printing, hands its fields and
 * the chosen customer to a TQBPrt31.
 */
#include "orders/reports/TFormQBRep31.h"

#include "orders/reports/TFormQBHisSort.h"
#include "orders/reports/TQBPrt31.h"

TFormQBRep31::TFormQBRep31(QWidget* parent)
    : TFormQBReport(parent, {"QBRep31", QStringLiteral(" 보고서 (거래처별 오더현황)"),
                             QStringLiteral("거래처별 오더현황 "), "QBPRT#311", true, false,
                             [](QWidget* owner) { return new TFormQBHisSort(owner); }}) {}

void TFormQBRep31::PrintReport(const QString& title, const TQBPrtFields& fields) {
    TQBPrt31 p;
    // The casts assign only the base parts of p; both must be filled before Execute.
    static_cast<TQBPrtFields&>(p) = fields;
    static_cast<TQBPrtGuest&>(p) = Guest();
    p.Execute(title);
}
