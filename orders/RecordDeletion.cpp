#include "orders/RecordDeletion.h"

#include "core/tables/DataSet.h"

namespace qb::orders {

RecordDeletion::~RecordDeletion() {
    try {
        releaseLocks();
    } catch (...) {
        // Closing the data sets releases what is left.
    }
}

void RecordDeletion::add(tables::DataSet& ds, const QList<qint64>& recNos) {
    if (!recNos.isEmpty()) m_rows.append({&ds, recNos, 0});
}

int RecordDeletion::size() const {
    int n = 0;
    for (const Rows& r : m_rows)
        n += int(r.recNos.size());
    return n;
}

void RecordDeletion::releaseLocks() {
    for (Rows& r : m_rows) {
        for (int i = 0; i < r.locked; ++i)
            if (r.ds->go(r.recNos[i])) r.ds->unlock();
        r.locked = 0;
    }
}

void RecordDeletion::lockAll() {
    try {
        for (Rows& r : m_rows) {
            for (const qint64 rec : std::as_const(r.recNos)) {
                r.ds->go(rec);
                r.ds->lock();
                ++r.locked;
            }
        }
    } catch (...) {
        releaseLocks();
        throw;
    }
}

void RecordDeletion::deleteAll() {
    for (Rows& r : m_rows) {
        for (const qint64 rec : std::as_const(r.recNos)) {
            r.ds->go(rec);
            r.ds->remove();
            r.ds->unlock();
        }
        r.locked = 0;
        r.ds->commit();
    }
}

QList<qint64> rowsOfKey(tables::DataSet& ds, const QString& key,
                        const std::function<bool(const tables::DataSet&)>& belongs) {
    QList<qint64> rows;
    ds.seek(key);
    for (; !ds.eof() && belongs(ds); ds.skip(1))
        if (!ds.deleted()) rows << ds.recNo();
    return rows;
}

} // namespace qb::orders
