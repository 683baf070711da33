/*
 * Gathers the record numbers that belong to a key and queues them in a RowLocks, either to be
 * deleted or to take a new key. Nothing is written while rows are gathered; the caller locks and
 * writes afterwards. OwnerFileMoves covers the files of a renumbering and undoes its renames
 * unless keep() is called.
 */
#include "orders/desk/RecordDeletion.h"

#include "core/kit/error.h"

#include "core/tables/DataSet.h"
#include "core/tables/uLibZN.h"
#include "core/module/xModule.h"

#include <QFile>
#include <QFileInfo>

namespace qb::orders {

void RecordDeletion::add(tables::DataSet& ds, const QList<qint64>& recNos) {
    // Only queues the removal; the row is marked when deleteAll runs the writers.
    m_rows.add(ds, recNos, [](tables::DataSet& d) { d.remove(); });
}

QList<qint64> rowsOfKey(tables::DataSet& ds, const QString& key,
                        const std::function<bool(const tables::DataSet&)>& belongs) {
    QList<qint64> rows;
    ds.seek(key);
    // The run ends at the first record `belongs` rejects, so the table's order must keep a key's
    // records together. Deleted ones are stepped over without ending it.
    for (; !ds.eof() && belongs(ds); ds.skip(1))
        if (!ds.deleted()) rows << ds.recNo();
    return rows;
}

QList<qint64> rowsOfKey(tables::DataSet& ds, const QString& folder, OpenTableProc open, const QString& tag,
                        const QString& key, const std::function<bool(const tables::DataSet&)>& belongs) {
    open(folder, ds, false, false);
    ds.setOrderTag(tag);
    return rowsOfKey(ds, key, belongs);
}

bool keyFieldIs(const tables::DataSet& ds, const QString& field, const QString& key) {
    return xTrimRight(ds.field(field)) == xTrimRight(key);
}

std::function<bool(const tables::DataSet&)> rowsHolding(const QString& field, const QString& key) {
    // Captures copies, since the returned test outlives this call's arguments.
    return [field, key](const tables::DataSet& d) { return keyFieldIs(d, field, key); };
}

tables::RowLocks::Writer keySetter(const QString& field, const QString& value) {
    return [field, value](tables::DataSet& d) { d.setField(field, value); };
}

void addKeyRows(tables::RowLocks& rows, tables::DataSet& ds, const QString& folder, OpenTableProc open,
                const QString& field, const QString& from, const QString& to) {
    // Record numbers are collected before any key is written, because changing a key field during
    // the walk would move the row within the order being followed.
    rows.add(ds, rowsOfKey(ds, folder, open, field, from, rowsHolding(field, from)), keySetter(field, to));
}

void addOwnerCalls(tables::RowLocks& rows, tables::DataSet (&logs)[2], const QString& folder, const QString& kind,
                   const QString& oldNo, const QString& newNo) {
    // Paired by index with `logs`: each opener fills the data set at its own position.
    const OpenTableProc opens[] = {OpenZNCIDT, OpenZNCID};
    for (int i = 0; i < 2; ++i) {
        tables::DataSet& log = logs[i];
        // A customer and a company may share a number: the kind tells whose call it was.
        QList<qint64> calls;
        for (const qint64 rec : rowsOfKey(log, folder, opens[i], QStringLiteral("CIDSERI"), oldNo,
                                          rowsHolding(QStringLiteral("CIDSERI"), oldNo))) {
            // The search left the table at the end of the run, so each record is revisited to read
            // its mode.
            log.go(rec);
            if (xTrim(log.field(QStringLiteral("CIDMODE"))) == kind) calls << rec;
        }
        rows.add(log, calls, keySetter(QStringLiteral("CIDSERI"), newNo));
    }
}

OwnerFileMoves::~OwnerFileMoves() {
    // After keep() the list is empty and this does nothing; on an early exit or exception it
    // restores the old names.
    putBack();
}

void OwnerFileMoves::putBack() {
    // Undone last first: after A to B and then C to A, A must go back to C before B can take the
    // name A again.
    for (auto it = m_moved.crbegin(); it != m_moved.crend(); ++it)
        QFile::rename(it->second, it->first);
    m_moved.clear();
}

QString OwnerFileMoves::move(const QString& from, const QString& to, const QString& what) {
    if (!QFileInfo::exists(from)) return QString();
    if (QFileInfo::exists(to))
        return QStringLiteral("새 번호의 %1이 이미 있어서 이전 번호의 %1(%2)은 그대로 두었습니다.")
            .arg(what, QFileInfo(from).fileName());
    if (!QFile::rename(from, to)) {
        // Restores the earlier files at once, so they are back even if the caller catches the
        // error and keeps this object alive.
        putBack();
        throw qb::Error(QStringLiteral("%1(%2)을 새 번호로 옮기지 못해서 번호를 바꾸지 않았습니다.")
                            .arg(what, QFileInfo(from).fileName()));
    }
    // Recorded only after the rename succeeded, so putBack never touches a file that stayed where
    // it was.
    m_moved.append({from, to});
    return QString();
}

} // namespace qb::orders
