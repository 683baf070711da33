/*
 * Supplies the bank account settings to TFormQBCode, which does the work. Def() is static because
 * it is called before the base object exists.
 */
#pragma once
// TFormQBBank (" 자료관리 > 계좌명"): the shop's bank accounts customers pay into (QBB.DBF).

#include "core/tables/uLibQB.h"
#include "orders/codes/TFormQBCode.h"

class TFormQBBank : public TFormQBCode {
  public:
    explicit TFormQBBank(QWidget* parent = nullptr) : TFormQBCode(Def(), parent) {}

    static CodeTableDef Def() {
        CodeTableDef s;
        s.objectName = QStringLiteral("FormQBBank");
        s.caption = QStringLiteral(" 자료관리 > 계좌명");
        s.table = QStringLiteral("QBB");
        s.open = OpenQBB;
        s.seqField = QStringLiteral("QBB01");
        s.nameField = QStringLiteral("QBB02");
        s.nameTitle = QStringLiteral("계좌명");
        // The limit for the typed name, and the source of the grid column's width: 10 * 8 + 8 =
        // 88. With seqMask left empty, the number box takes three plain characters.
        s.nameWidth = 10;
        s.excelTitle = QStringLiteral("QBB");
        s.excelColumns = {{QStringLiteral("QBB01"), QStringLiteral("순번")},
                          {QStringLiteral("QBB02"), QStringLiteral("입금통장")}};
        s.positionKey = QStringLiteral("QBB");
        return s;
    }
};
