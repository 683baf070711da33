/*
 * Supplies the shared ranking window with what is particular to dormant customers: the column set,
 * the range question and the query. AskRange leaves the two dates in members and Compute reads
 * them, so the base must call them in that order.
 */
#include "orders/customers/TFormQBHuman.h"

#include "core/module/xModule.h"
#include "orders/reports/TFormQBScope02.h"

using qb::kit::TxColumn;

// The 2 is the zero-based column of the customer number: 순번 is 0, 등록일자 1, 고객번호 2. A column
// inserted before it must raise this number.
TFormQBHuman::TFormQBHuman(QWidget* parent)
    : TFormQBRanking(
          parent,
          {"QBHuman",
           QStringLiteral(" 휴면고객현황"),
           QStringLiteral("DOLVEN-휴면고객"),
           2,
           {TxColumn({}, QStringLiteral("순번"), 40, 'R'), TxColumn({}, QStringLiteral("등록일자"), 80),
            TxColumn({}, QStringLiteral("  고객번호"), 80), TxColumn({}, QStringLiteral("고객명"), 90),
            TxColumn({}, QStringLiteral("전화번호"), 106), TxColumn({}, QStringLiteral("휴대폰1"), 106),
            TxColumn({}, QStringLiteral("휴대폰2"), 106), TxColumn({}, QStringLiteral("고객주소"), 320),
            TxColumn({}, QStringLiteral("영수증"), 80), TxColumn({}, QStringLiteral("최근거래"), 80)}}) {}

bool TFormQBHuman::AskRange() {
    TFormQBScope02 scope(this);
    if (scope.exec() != TFormQBScope02::ResultOK) return false;
    m_from = scope.FromDate;
    m_to = scope.ToDate;
    return true;
}

qb::orders::GuestListRows TFormQBHuman::Compute() {
    return qb::orders::DormantGuestRows(xServerName(), m_from, m_to);
}
