/*
 * Recomputes running balances in two passes. WalkBalances collects record numbers and new balances
 * in memory, has them checked against the field width, and only then calls WriteBalances.
 * WalkBalancesFromDay finds the starting row and balance for it, while KeptPlace restores the
 * table's order and row.
 */
#include "ledgers/common/LedgerBalance.h"

#include "core/tables/DataSet.h"

namespace qb::ledgers {

KeptPlace::KeptPlace(kit::TxCursor& table)
    : m_table(table), m_still(table), m_order(table.order()), m_recNo(table.recNo()) {}

KeptPlace::~KeptPlace() {
    if (!m_table.active()) return;
    try {
        m_table.setOrder(m_order);
        // Past the end the number is the record count + 1: nothing current again.
        m_table.go(m_recNo);
    } catch (...) {
        // The walk's own error is the one to show.
    }
}

// For width 4 the limit is 10000: 9999 fits, -999 fits and -1000 does not. Widths above 18 are
// accepted without computing, before the power of ten could overflow 64 bits.
bool BalanceFits(qint64 value, int width) {
    if (width <= 0 || width > 18) return width > 18;
    qint64 limit = 1;
    for (int i = 0; i < width; ++i)
        limit *= 10;
    return value < limit && -value < limit / 10;
}

qsizetype FirstUnfitBalance(const tables::DataSet& table, const QString& field, const QList<BalanceRow>& rows) {
    const int width = table.fieldWidth(field);
    for (qsizetype i = 0; i < rows.size(); ++i)
        if (!BalanceFits(rows[i].balance, width)) return i;
    return -1;
}

void WriteBalances(tables::DataSet& table, const QString& field, const QList<BalanceRow>& rows) {
    if (rows.isEmpty()) return;
    const bool wasSpeed = table.speedMode();
    table.setSpeedMode(true);
    try {
        for (const BalanceRow& row : rows) {
            if (!table.go(row.recNo)) continue;
            table.lock();
            // The lock reads the row afresh: one deleted meanwhile stays as it is.
            if (!table.deleted()) table.setInteger(field, row.balance);
            table.unlock();
        }
    } catch (...) {
        // Releases the row in hand and commits those already written before the error goes on to
        // the caller.
        table.unlock();
        table.commit();
        table.setSpeedMode(wasSpeed);
        throw;
    }
    table.commit();
    table.setSpeedMode(wasSpeed);
}

LedgerWalk WalkBalances(tables::DataSet& table, qint64 running, const BalanceRule& rule) {
    QList<BalanceRow> rows;
    for (; !table.eof(); table.skip(1)) {
        if (rule.takes && !rule.takes(table)) continue;
        running = rule.next(table, running);
        rows.append({table.recNo(), running});
    }
    LedgerWalk walk;
    if (const qsizetype bad = FirstUnfitBalance(table, rule.field, rows); bad >= 0) {
        walk.done = false;
        // The message is built from the current row, so the table must stand on the failing one
        // first.
        table.go(rows[bad].recNo);
        walk.message = rule.unfitText(table);
        return walk;
    }
    WriteBalances(table, rule.field, rows);
    walk.written = rows.size();
    return walk;
}

LedgerWalk WalkBalancesFromDay(tables::DataSet& table, const QString& dayTag, const QString& day,
                               const BalanceRule& rule) {
    const KeptPlace kept(table);
    table.setOrderTag(dayTag);
    table.seek(day);
    // No row on or after the day: the balances before it stand.
    if (table.eof()) return {};
    qint64 running = 0;
    // Looks one row back for the balance to continue, then returns to the starting row; at the
    // table's beginning there is none, and the walk starts from 0.
    table.skip(-1);
    if (table.bof()) {
        table.goTop();
    } else {
        running = table.integer(rule.field);
        table.skip(1);
    }
    return WalkBalances(table, running, rule);
}

} // namespace qb::ledgers
