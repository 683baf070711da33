#pragma once
// RecordDeletion: rows of several tables deleted as one piece of work. Every
// row is locked before the first one is deleted, so a row that another user
// holds stops the whole deletion while nothing is gone yet.
//
// The data sets stay the caller's; they must stay open while the deletion
// lives. Rows not deleted are unlocked when it ends.

#include "core/tables/RowLocks.h"

#include <QList>
#include <QString>

#include <functional>

namespace qb::tables {
class DataSet;
}

namespace qb::orders {

class RecordDeletion {
  public:
    // Rows of `ds` by record number.
    void add(tables::DataSet& ds, const QList<qint64>& recNos);
    // Locks every row, in the order added. When one is refused, the locks
    // taken are released and the engine's error (qb::Error) is raised.
    void lockAll() { m_rows.lockAll(); }
    // Marks every row deleted, unlocks it and commits each table once.
    void deleteAll() { m_rows.writeAll(); }
    // The rows added.
    int size() const { return m_rows.size(); }

  private:
    tables::RowLocks m_rows;
};

// The records, in the data set's current order, that follow a seek of `key`
// while `belongs` says they are the key's; records marked deleted are not
// seen. The data set is left at the end of the run.
QList<qint64> rowsOfKey(tables::DataSet& ds, const QString& key,
                        const std::function<bool(const tables::DataSet&)>& belongs);

// The same on a table opened for it (commit flag off) in the order of `tag`.
using OpenTableProc = void (*)(const QString& folder, tables::DataSet& ds, bool commit, bool rebuild);
QList<qint64> rowsOfKey(tables::DataSet& ds, const QString& folder, OpenTableProc open, const QString& tag,
                        const QString& key, const std::function<bool(const tables::DataSet&)>& belongs);

// A renumbering's pieces: a field equal to a key (trailing blanks aside), the
// test of rows that hold a key in a field, and the writer of a new key.
bool keyFieldIs(const tables::DataSet& ds, const QString& field, const QString& key);
std::function<bool(const tables::DataSet&)> rowsHolding(const QString& field, const QString& key);
tables::RowLocks::Writer keySetter(const QString& field, const QString& value);
// The rows of a table whose field `field` (the first of its tag of that name)
// holds `from`, opened on `ds`, added to `rows` to take `to`.
void addKeyRows(tables::RowLocks& rows, tables::DataSet& ds, const QString& folder, OpenTableProc open,
                const QString& field, const QString& from, const QString& to);
// The received calls of both call logs (the recent calls and the history)
// matched to an owner of `kind` ("M" a customer, "C" a company) under
// `oldNo`, added to `rows` to take `newNo`; `logs` hold the two tables while
// the rows are locked.
void addOwnerCalls(tables::RowLocks& rows, tables::DataSet (&logs)[2], const QString& folder, const QString& kind,
                   const QString& oldNo, const QString& newNo);

// The files of a renumbered owner (memo, picture) moved as one piece of work with its rows:
// moved before the rows are written, and put back when the change goes no
// further (the object is destroyed before keep()). A file of the new number
// is never replaced: the old one stays, with a note.
class OwnerFileMoves {
  public:
    OwnerFileMoves() = default;
    ~OwnerFileMoves();
    OwnerFileMoves(const OwnerFileMoves&) = delete;
    OwnerFileMoves& operator=(const OwnerFileMoves&) = delete;
    // Renames `from` to `to`; the note to show when the old file stays
    // ("what" names the kind of file), empty when it moved or there was none. A
    // file that cannot be renamed raises qb::Error, the files moved before
    // put back, so that the number is not changed without it.
    QString move(const QString& from, const QString& to, const QString& what);
    // The change is stored: the files stay where they went.
    void keep() { m_moved.clear(); }

  private:
    void putBack();
    QList<std::pair<QString, QString>> m_moved; // from, to
};

} // namespace qb::orders
