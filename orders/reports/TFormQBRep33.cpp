/*
 * Describes the orders-by-period report to TFormQBReport and, on printing, runs a TQBPrt33 with
 * the fields; no customer is passed, as byGuest is false.
 */
#include "orders/reports/TFormQBRep33.h"

#include "orders/reports/TFormQBHisSort.h"
#include "orders/reports/TQBPrt33.h"

TFormQBRep33::TFormQBRep33(QWidget* parent)
    : TFormQBReport(parent, {"QBRep33", QStringLiteral(" 보고서 (기간별 오더현황)"),
                             QStringLiteral("기간별 오더현황 "), "QBPRT#331", false, false,
                             [](QWidget* owner) { return new TFormQBHisSort(owner); }}) {}

void TFormQBRep33::PrintReport(const QString& title, const TQBPrtFields& fields) {
    TQBPrt33 p;
    static_cast<TQBPrtFields&>(p) = fields;
    p.Execute(title);
}
