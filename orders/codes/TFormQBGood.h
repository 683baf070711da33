/*
 * Supplies the item settings to TFormQBCode, and is the definition that turns on the price and
 * sold-out parts of that window. Def() is evaluated before the base constructor, which builds its
 * widgets from the result.
 */
#pragma once
// TFormQBGood (" 자료관리 > 품목등록"): the items the shop sells, with their unit
// prices and sold-out marks (QBG.DBF).

#include "core/tables/uLibQB.h"
#include "orders/codes/TFormQBCode.h"

class TFormQBGood : public TFormQBCode {
  public:
    explicit TFormQBGood(QWidget* parent = nullptr) : TFormQBCode(Def(), parent) {}

    static CodeTableDef Def() {
        CodeTableDef s;
        s.objectName = QStringLiteral("FormQBGood");
        s.caption = QStringLiteral(" 자료관리 > 품목등록");
        s.table = QStringLiteral("QBG");
        s.open = OpenQBG;
        s.seqField = QStringLiteral("QBG01");
        s.nameField = QStringLiteral("QBG02");
        s.nameTitle = QStringLiteral("품목");
        s.nameWidth = 14;
        s.seqMask = QStringLiteral("999");
        // Adds the QBG03 and QBG04 grid columns and their two inputs, and widens the window from
        // 520 to 620.
        s.items = true;
        s.startAtLast = false;
        // Leaving the number box does not pad its text, so a number typed as "7" is not turned
        // into "007".
        s.padSeq = false;
        s.renumber = false;
        s.excelTitle = QStringLiteral("QBGood");
        s.excelColumns = {{QStringLiteral("QBG01"), QStringLiteral("순번")},
                          {QStringLiteral("QBG02"), QStringLiteral("품목")},
                          {QStringLiteral("QBG03"), QStringLiteral("단가")},
                          {QStringLiteral("QBG04"), QStringLiteral("재고")}};
        s.excelCaption = QStringLiteral("&1. 엑셀로 저장하기 - 화면에 보이는 자료를 엑셀파일로 저장합니다");
        s.positionKey = QStringLiteral("QBGood");
        s.defaultTop = 100;
        s.defaultLeft = 2;
        return s;
    }
};
