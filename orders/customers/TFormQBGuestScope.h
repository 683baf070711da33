#pragma once
// TFormQBGuestScope (" 다중선택 조건 ( ...이면서 ...인 )"): the customer
// register's multi-condition selection. Up to ten conditions on customers,
// each ticked or not, become one filter over QBM.DBF (FilterOf), which the
// register marks (F11). The conditions are kept in <program>\LOG\QBSCOPE.INI
// [QBGuestScope].
//
// Decided beside the plain conditions: the grade must equal the stored grade
// ("VIP" does not find "VIP2"), and "발행안함" finds the customers who take
// neither kind of receipt.

#include "core/registers/TxScopeDialog.h"

class TFormQBGuestScope : public TxScopeDialog {
    Q_OBJECT
  public:
    explicit TFormQBGuestScope(QWidget* parent = nullptr);

    // The rows in their order: number, registration date, last trade, name,
    // grade, postcode, address, direct mail, e-mail, receipt.
    static QList<TScopeRow> Rows();
    // The filter of these conditions (one per row, in row order).
    static QString FilterOf(const QList<TScopeCondition>& conditions);
};
