/*
 * Adapts the base range dialog to shipment reports: it puts the opener's title on the group and,
 * on closing, turns the base's answer into ScopeFrom and ScopeTo.
 */
#include "company/shipments/TFormZNScope44.h"

#include "core/module/xModule.h"

#include <QGroupBox>

TFormZNScope44::TFormZNScope44(QWidget* parent) : TFormZNScope92(parent) {
    setObjectName(QStringLiteral("FormZNScope44"));
    setPositionKey(QStringLiteral("ZNScope44"), 330, 360);
    GroupBoxScope->setTitle(QStringLiteral(" 발행일자 범위지정 "));
}

void TFormZNScope44::FormShow() {
    GroupBoxScope->setTitle(xIsBlank(ScopeTitle) ? QStringLiteral(" 발행일자 범위지정 ")
                                                 : QLatin1Char(' ') + ScopeTitle + QLatin1Char(' '));
    TFormZNScope92::FormShow();
    // Clears an earlier answer, so a dialog shown again starts without old limits.
    ScopeFrom.clear();
    ScopeTo.clear();
}

void TFormZNScope44::done(int result) {
    if (result == ResultOK) {
        ScopeFrom = FromText;
        // Only a period has an end; a day or a month leaves ScopeTo empty.
        ScopeTo = ScopeKind == 3 ? ToText : QString();
    } else {
        ScopeKind = 0;
        ScopeFrom.clear();
        ScopeTo.clear();
    }
    TFormZNScope92::done(result);
}
