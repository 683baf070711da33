/*
 * Supplies the shared ranking window with the best customers' columns, range question and query.
 * Besides the two dates, AskRange keeps the limits on the result, and Compute passes all three on,
 * so it relies on a confirmed AskRange before it.
 */
#include "orders/customers/TFormQBWoosu.h"

#include "core/module/xModule.h"
#include "orders/reports/TFormQBScope01.h"

using qb::kit::TxColumn;

// The 4 is the zero-based column of the customer number, after 순번, 횟수, 거래금액 and 등록일자. It is what
// the customer card is opened with, so it must follow any reordering.
TFormQBWoosu::TFormQBWoosu(QWidget* parent)
    : TFormQBRanking(
          parent,
          {"QBWoosu",
           QStringLiteral(" 우수고객현황"),
           QStringLiteral("DOLVEN-우수고객"),
           4,
           {TxColumn({}, QStringLiteral("순번"), 40, 'R'), TxColumn({}, QStringLiteral("횟수"), 46, 'R'),
            TxColumn({}, QStringLiteral("   거래금액"), 90, 'R'),
            TxColumn({}, QStringLiteral("등록일자"), 80), TxColumn({}, QStringLiteral("  고객번호"), 80),
            TxColumn({}, QStringLiteral("고객명"), 90), TxColumn({}, QStringLiteral("전화번호"), 106),
            TxColumn({}, QStringLiteral("휴대폰1"), 106), TxColumn({}, QStringLiteral("휴대폰2"), 106),
            TxColumn({}, QStringLiteral("고객주소"), 320), TxColumn({}, QStringLiteral("영수증"), 80),
            TxColumn({}, QStringLiteral("최근거래"), 80)}}) {}

bool TFormQBWoosu::AskRange() {
    TFormQBScope01 scope(this);
    // Returning before the assignments keeps the previous range and limits when the question is
    // cancelled.
    if (scope.exec() != TFormQBScope01::ResultOK) return false;
    m_from = scope.FromDate;
    m_to = scope.ToDate;
    m_limits = scope.Limits;
    return true;
}

qb::orders::GuestListRows TFormQBWoosu::Compute() {
    return qb::orders::BestGuestRows(xServerName(), m_from, m_to, m_limits);
}
