#pragma once
// What the ledgers' balance recomputes share: the place of the window's data
// set kept over a walk, and the balances written in one pass.
//
// A recompute first computes every balance of its walk (in 64 bits), checks
// each against the balance field, and writes only when all fit: a balance the
// field cannot hold would otherwise stop the walk half-way, with the earlier
// rows rewritten and the later ones stale.

#include "core/kit/TxCursor.h"

#include <QList>
#include <QString>

namespace qb::tables {
class DataSet;
}

namespace qb::ledgers {

// A walk over a window's data set: its grids suspended, and its order and
// current record put back when the walk ends, however it ends.
class KeptPlace {
  public:
    explicit KeptPlace(kit::TxCursor& table);
    ~KeptPlace();
    KeptPlace(const KeptPlace&) = delete;
    KeptPlace& operator=(const KeptPlace&) = delete;

  private:
    kit::TxCursor& m_table;
    kit::ControlsDisabled m_still;
    int m_order = 0;
    qint64 m_recNo = 0;
};

// One row's new balance.
struct BalanceRow {
    qint64 recNo = 0;
    qint64 balance = 0;
};

// Whether a whole number fits a numeric field of `width` characters without
// decimals: a minus sign takes one of them.
bool BalanceFits(qint64 value, int width);

// The first row whose balance does not fit `field` of the table; -1 when all do.
qsizetype FirstUnfitBalance(const tables::DataSet& table, const QString& field, const QList<BalanceRow>& rows);

// Writes each row's balance into `field`, locking and unlocking one row at a
// time in speed mode, with one commit at the end. A row another user deleted
// meanwhile is left alone. The table is left on the last row written.
void WriteBalances(tables::DataSet& table, const QString& field, const QList<BalanceRow>& rows);

} // namespace qb::ledgers
