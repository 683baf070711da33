#include "core/tables/RowLocks.h"

#include "core/tables/DataSet.h"

namespace qb::tables {

RowLocks::~RowLocks() {
    try {
        releaseLocks();
    } catch (...) {
        // Closing the data sets releases what is left.
    }
}

void RowLocks::add(DataSet& ds, const QList<qint64>& recNos, Writer write) {
    if (!recNos.isEmpty()) m_rows.append({&ds, recNos, std::move(write), 0, {}});
}

int RowLocks::size() const {
    int n = 0;
    for (const Rows& r : m_rows)
        n += int(r.recNos.size());
    return n;
}

void RowLocks::releaseLocks() {
    for (Rows& r : m_rows) {
        for (const qint64 rec : std::as_const(r.held))
            if (r.ds->go(rec)) r.ds->unlock();
        r.held.clear();
        r.locked = 0;
    }
}

void RowLocks::lockAll() {
    try {
        for (Rows& r : m_rows) {
            for (const qint64 rec : std::as_const(r.recNos)) {
                r.ds->go(rec);
                // Refuses a row deleted meanwhile, or changed since it was shown;
                // a row to delete that another user deleted is left out.
                if (r.ds->lockForWrite(r.write)) r.held.append(rec);
                ++r.locked;
            }
        }
    } catch (...) {
        releaseLocks();
        throw;
    }
}

void RowLocks::writeAll() {
    for (Rows& r : m_rows) {
        // One sync for the table at the end, not one per row.
        SpeedMode fast(*r.ds);
        for (const qint64 rec : std::as_const(r.held)) {
            r.ds->go(rec);
            r.write(*r.ds);
            r.ds->unlock();
        }
        r.held.clear();
        r.locked = 0;
        fast.commit();
    }
}

SpeedMode::SpeedMode(DataSet& ds) : m_ds(ds), m_was(ds.speedMode()) {
    m_ds.setSpeedMode(true);
}

SpeedMode::~SpeedMode() {
    try {
        m_ds.setSpeedMode(m_was);
    } catch (...) {
        // Closing the data set writes what is left.
    }
}

void SpeedMode::commit() {
    m_ds.commit();
    m_ds.setSpeedMode(m_was);
}

} // namespace qb::tables
