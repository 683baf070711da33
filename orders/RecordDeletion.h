#pragma once
// RecordDeletion: rows of several tables deleted as one piece of work. Every
// row is locked before the first one is deleted, so a row that another user
// holds stops the whole deletion while nothing is gone yet.
//
// The data sets stay the caller's; they must stay open while the deletion
// lives. Rows not deleted are unlocked when it ends.

#include <QList>
#include <QString>

#include <functional>

namespace qb::tables {
class DataSet;
}

namespace qb::orders {

class RecordDeletion {
  public:
    RecordDeletion() = default;
    ~RecordDeletion();
    RecordDeletion(const RecordDeletion&) = delete;
    RecordDeletion& operator=(const RecordDeletion&) = delete;

    // Rows of `ds` by record number.
    void add(tables::DataSet& ds, const QList<qint64>& recNos);
    // Locks every row, in the order added. When one is refused, the locks
    // taken are released and the engine's error (qb::Error) is raised.
    void lockAll();
    // Marks every row deleted, unlocks it and commits each table once.
    void deleteAll();
    // The rows added.
    int size() const;

  private:
    struct Rows {
        tables::DataSet* ds;
        QList<qint64> recNos;
        int locked = 0; // the first `locked` rows hold their lock
    };
    void releaseLocks();

    QList<Rows> m_rows;
};

// The records, in the data set's current order, that follow a seek of `key`
// while `belongs` says they are the key's; records marked deleted are not
// seen. The data set is left at the end of the run.
QList<qint64> rowsOfKey(tables::DataSet& ds, const QString& key,
                        const std::function<bool(const tables::DataSet&)>& belongs);

} // namespace qb::orders
