/*
 * Supplies the introducer settings to TFormQBCode and adds no behaviour of its own. Def() is
 * static so that it can run before the base is constructed.
 */
#pragma once
// TFormQBCorp (" 자료관리 > 소개처"): introducers such as web shops and agencies (QBC.DBF).

#include "core/tables/uLibQB.h"
#include "orders/codes/TFormQBCode.h"

class TFormQBCorp : public TFormQBCode {
  public:
    explicit TFormQBCorp(QWidget* parent = nullptr) : TFormQBCode(Def(), parent) {}

    static CodeTableDef Def() {
        CodeTableDef s;
        s.objectName = QStringLiteral("FormQBCorp");
        s.caption = QStringLiteral(" 자료관리 > 소개처");
        s.table = QStringLiteral("QBC");
        s.open = OpenQBC;
        s.seqField = QStringLiteral("QBC01");
        s.nameField = QStringLiteral("QBC02");
        s.nameTitle = QStringLiteral("소개처");
        s.nameWidth = 14;
        // The mask takes the place of the three-character limit. Padding keeps its default of on,
        // so "7" becomes "007" when the box is left.
        s.seqMask = QStringLiteral("999");
        s.excelTitle = QStringLiteral("QBC");
        s.excelColumns = {{QStringLiteral("QBC01"), QStringLiteral("순번")},
                          {QStringLiteral("QBC02"), QStringLiteral("거래처")}};
        s.positionKey = QStringLiteral("QBC");
        return s;
    }
};
