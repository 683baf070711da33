/*
 * Sets up the yearly-event search for TxFindDialog. The look comes from a free function because
 * the base constructor needs it complete before this class has any part of its own; the searching
 * is the base's.
 */
#include "ledgers/planner/TFormYearFound.h"

#include "core/kit/TxCursor.h"
#include "core/module/xModule.h"

namespace qb::ledgers {

namespace {
kit::FindLook yearFindLook() {
    kit::FindLook look;
    look.fields = {QStringLiteral("ZNMS02M"), QStringLiteral("ZNMS04"), QStringLiteral("ZNMS06"),
                   QStringLiteral("ZNMS08")};
    // Day "05.08" with content "ABC" is listed as "05.08 (ABC)".
    look.resultLine = [](const kit::TxCursor& row) {
        return xTrim(row.field(QStringLiteral("ZNMS02M"))) + QStringLiteral(" (") +
               xTrim(row.field(QStringLiteral("ZNMS04"))) + QLatin1Char(')');
    };
    look.hints = {QStringLiteral("행사일자,기념내용,비고,참고사항중 한가지로 검색할 수 있습니다"),
                  QStringLiteral("찾을 자료를 입력하고 [Enter]를 누르면 검색을 시작합니다.")};
    look.positionKey = QStringLiteral("YearFound");
    look.defTop = 350;
    look.defLeft = 290;
    return look;
}
} // namespace

TFormYearFound::TFormYearFound(QWidget* parent) : TxFindDialog(yearFindLook(), parent) {
    setObjectName(QStringLiteral("FormYearFound"));
}

} // namespace qb::ledgers
