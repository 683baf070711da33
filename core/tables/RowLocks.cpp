#include "core/tables/RowLocks.h"

#include "core/tables/DataSet.h"
#include "core/kit/error.h"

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

void WriteUndo::changing(DataSet& ds) {
    m_steps.append({&ds, ds.recNo(), ds.image().fields, false});
}

void WriteUndo::appended(DataSet& ds) {
    m_steps.append({&ds, ds.recNo(), {}, true});
}

bool WriteUndo::takeBack() {
    bool whole = true;
    for (auto it = m_steps.rbegin(); it != m_steps.rend(); ++it) {
        try {
            // A record that cannot be reached keeps what was written into it.
            if (!it->ds->go(it->recNo)) {
                whole = false;
                continue;
            }
            if (it->appended) {
                it->ds->change([](DataSet& d) { d.remove(); });
            } else {
                it->ds->change([&](DataSet& d) {
                    for (auto f = it->fields.cbegin(); f != it->fields.cend(); ++f)
                        d.setField(f.key(), f.value());
                });
            }
        } catch (const Error&) {
            whole = false;
        }
    }
    m_steps.clear();
    return whole;
}

QString WriteUndo::takenBackText(bool whole) {
    return whole ? QStringLiteral("문서를 저장하지 않았습니다 (쓰다 만 자료는 지웠습니다)")
                 : QStringLiteral("문서를 다 저장하지 못했고, 쓰다 만 자료도 다 지우지 못했습니다. "
                                  "문서를 확인하십시오");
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
