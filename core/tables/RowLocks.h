#pragma once
// RowLocks: rows of one or more tables written as one piece of work. Every
// row is locked and checked before the first one is written, so a row that
// another user holds, deleted, or changed since it was shown (DataSet's
// lockForWrite) stops the whole work while nothing is written yet; the locks
// taken are released and the error (qb::Error, kit::RecordDeleted,
// kit::RecordChanged) is raised.
//
//   RowLocks rows;
//   rows.add(orders, recNos, [&](DataSet& d) { d.setField("QBH05", newNo); });
//   rows.lockAll();   // raises, with nothing changed, when one is held
//   rows.writeAll();  // each row written, unlocked; each table committed once
//
// The data sets stay the caller's and must stay open while the object lives.
// Rows not written are unlocked when it ends.

#include <QHash>
#include <QList>
#include <QString>

#include <functional>

namespace qb::tables {

class DataSet;

class RowLocks {
  public:
    // Writes one row: the data set stands on it, locked.
    using Writer = std::function<void(DataSet&)>;

    RowLocks() = default;
    ~RowLocks();
    RowLocks(const RowLocks&) = delete;
    RowLocks& operator=(const RowLocks&) = delete;

    // Rows of `ds` by record number, each written by `write`.
    void add(DataSet& ds, const QList<qint64>& recNos, Writer write);
    // Locks and checks every row, in the order added. When one is refused,
    // the locks taken are released and the error is raised.
    void lockAll();
    // Writes every row, in the order added, unlocks it and commits each table
    // once. Call after lockAll().
    void writeAll();
    // The rows added.
    int size() const;

  private:
    struct Rows {
        DataSet* ds;
        QList<qint64> recNos;
        Writer write;
        int locked = 0;     // the first `locked` rows were taken
        QList<qint64> held; // those of them that hold their lock (to be written)
    };
    void releaseLocks();

    QList<Rows> m_rows;
};

// The writes of a header with its rows, taken back when a later one fails
// (a full disk), so that the document is stored whole or not at all:
// appended records are deleted, changed ones get their fields back. A delete
// cannot be taken back: a save deletes once everything else is written.
class WriteUndo {
  public:
    // The current record of `ds` is about to change.
    void changing(DataSet& ds);
    // The current record of `ds` was just appended.
    void appended(DataSet& ds);
    // Takes back every write, the last first; false when one of them could
    // not be taken back (its record cannot be reached or written).
    bool takeBack();
    // What the user reads after takeBack().
    static QString takenBackText(bool whole);

  private:
    struct Step {
        DataSet* ds;
        qint64 recNo;
        QHash<QString, QString> fields;
        bool appended;
    };
    QList<Step> m_steps;
};

// The data set's speed mode for a bulk change: on for the scope, and back as
// it was (with the pending syncs done) by commit() or at the end.
class SpeedMode {
  public:
    explicit SpeedMode(DataSet& ds);
    ~SpeedMode();
    SpeedMode(const SpeedMode&) = delete;
    SpeedMode& operator=(const SpeedMode&) = delete;
    // Commits, then turns the speed mode back.
    void commit();

  private:
    DataSet& m_ds;
    bool m_was;
};

} // namespace qb::tables
