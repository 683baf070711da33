#pragma once
// TFormCorpScope (" 다중선택 조건 ( ...이면서 ...인 )"): the company
// register's multi-condition selection. Up to seven conditions on companies
// become one filter over ZNC.DBF, which the register marks (F11). The
// conditions are kept in <program>\LOG\ZNSCOPE.INI [CORPSCOPE]. Enter in the
// blank customer-class box picks a class from its code list.

#include "core/registers/TxScopeDialog.h"

class TFormCorpScope : public TxScopeDialog {
    Q_OBJECT
  public:
    explicit TFormCorpScope(QWidget* parent = nullptr);

    // The rows in their order: number, name, class, class code, class date,
    // business address, head-office address.
    static QList<TScopeRow> Rows();
    static QString FilterOf(const QList<TScopeCondition>& conditions);
};
