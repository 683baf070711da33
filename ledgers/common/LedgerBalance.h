#pragma once
// What the ledgers' balance recomputes share: the place of the window's data
// set kept over a walk, and the balances written in one pass.
//
// A recompute first computes every balance of its walk (in 64 bits), checks
// each against the balance field, and writes only when all fit: a balance the
// field cannot hold would otherwise stop the walk half-way, with the earlier
// rows rewritten and the later ones stale.

#include "core/kit/TxCursor.h"

#include <QColor>
#include <QList>
#include <QString>

#include <functional>

namespace qb::tables {
class DataSet;
}

namespace qb::ledgers {

// The light blue of the ledgers' balance columns.
inline const QColor kBalanceColumnColor(218, 237, 250);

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

// What a recompute did.
struct LedgerWalk {
    bool done = true; // false: a balance did not fit and nothing was written
    QString message;  // why not, for the user
    qint64 written = 0;
};

// How a ledger runs its balance over the rows of a walk.
struct BalanceRule {
    QString field = QStringLiteral("ZNB13"); // the balance
    // Whether the current row takes part; empty: every row does.
    std::function<bool(const tables::DataSet&)> takes;
    // The current row's balance after `running` (the first row's follows 0).
    std::function<qint64(const tables::DataSet&, qint64 running)> next;
    // The message when the current row's balance does not fit its field.
    std::function<QString(const tables::DataSet&)> unfitText;
};

// The walk from where the table stands to its end, in its order, continuing
// `running`: every balance computed first, and nothing written unless all fit.
LedgerWalk WalkBalances(tables::DataSet& table, qint64 running, const BalanceRule& rule);
// From the first row on or after `day` in the order of `dayTag`, continuing
// the balance the row before it holds (0 when there is none); no row on or
// after the day: nothing to do. The table's order and place are kept.
LedgerWalk WalkBalancesFromDay(tables::DataSet& table, const QString& dayTag, const QString& day,
                               const BalanceRule& rule);

} // namespace qb::ledgers
