/*
 * Sets up the kit's find dialog for quotations through one FindLook value; everything else is the
 * base dialog's, so a change to the search belongs in that value.
 */
#include "company/quotes/TFormZNGJFound.h"

#include "core/kit/TxCursor.h"
#include "core/module/xModule.h"

namespace qb::company {

namespace {
kit::FindLook quoteFindLook() {
    kit::FindLook look;
    look.fields = {QStringLiteral("ZNGJ01"), QStringLiteral("ZNGJ02"), QStringLiteral("ZNGJ04"),
                   QStringLiteral("ZNGJ05")};
    // The number is trimmed because it is stored right-aligned: a buyer "ABC" with the number "
    // 1" reads "ABC (1)".
    look.resultLine = [](const kit::TxCursor& c) {
        return xTrim(c.field(QStringLiteral("ZNGJ04"))) + QStringLiteral(" (") +
               xTrim(c.field(QStringLiteral("ZNGJ01"))) + QLatin1Char(')');
    };
    look.hints = {QStringLiteral("찾을 자료를 입력하고 [Enter]를 누르면 검색을 시작합니다 "),
                  QStringLiteral("문서번호,견적일,판매처,담당자중 한가지로 검색할 수 있습니다 ")};
    look.caseSensitive = false;
    // A part of a buyer's name finds it: the whole joined text is rarely what is typed.
    look.substring = true;
    look.positionKey = QStringLiteral("ZNGJFound");
    look.defTop = 250;
    look.defLeft = 320;
    return look;
}
} // namespace

// The look comes from a free function because the base class needs it before this object exists.
TFormZNGJFound::TFormZNGJFound(QWidget* parent) : TxFindDialog(quoteFindLook(), parent) {
    setObjectName(QStringLiteral("FormZNGJFound"));
}

} // namespace qb::company
