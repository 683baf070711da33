/*
 * Supplies the customer grade settings to TFormQBCode; the window's behaviour lies entirely in
 * that base. Def() must not rely on the form, since it runs before the base is built.
 */
#pragma once
// TFormQBPart (" 자료관리 > 고객등급"): the customer grades (QBP.DBF).

#include "core/tables/uLibQB.h"
#include "orders/codes/TFormQBCode.h"

class TFormQBPart : public TFormQBCode {
  public:
    explicit TFormQBPart(QWidget* parent = nullptr) : TFormQBCode(Def(), parent) {}

    static CodeTableDef Def() {
        CodeTableDef s;
        s.objectName = QStringLiteral("FormQBPart");
        s.caption = QStringLiteral(" 자료관리 > 고객등급");
        s.table = QStringLiteral("QBP");
        s.open = OpenQBP;
        s.seqField = QStringLiteral("QBP01");
        s.nameField = QStringLiteral("QBP02");
        s.nameTitle = QStringLiteral("고객등급");
        // Limits the typed name to 8 and makes the grid column 8 * 8 + 8 = 72 wide.
        s.nameWidth = 8;
        s.excelTitle = QStringLiteral("QBP");
        s.excelColumns = {{QStringLiteral("QBP01"), QStringLiteral("순번")},
                          {QStringLiteral("QBP02"), QStringLiteral("고객등급")}};
        s.positionKey = QStringLiteral("QBP");
        return s;
    }
};
