/*
 * Queues rows of a table for deletion, and collects the record numbers of one key in the form that
 * add takes.
 */
#include "orders/RecordDeletion.h"

#include "core/tables/DataSet.h"

namespace qb::orders {

void RecordDeletion::add(tables::DataSet& ds, const QList<qint64>& recNos) {
    m_rows.add(ds, recNos, [](tables::DataSet& d) { d.remove(); });
}

QList<qint64> rowsOfKey(tables::DataSet& ds, const QString& key,
                        const std::function<bool(const tables::DataSet&)>& belongs) {
    QList<qint64> rows;
    ds.seek(key);
    // Records marked deleted are stepped over; they do not end the run.
    for (; !ds.eof() && belongs(ds); ds.skip(1))
        if (!ds.deleted()) rows << ds.recNo();
    return rows;
}

} // namespace qb::orders
