#pragma once
// Bringing back a customer whose delete the audit log records: the customer
// record, still in QBM.DBF marked deleted until the system check packs the
// table, is recalled when no live customer holds its number. What the delete
// removed with it (orders, deliveries, family, anniversaries, documents, the
// picture and the memo) is not brought back; the text says so.

#include <QString>

namespace qb::tables {
class DataSet;
}

namespace qb::orders {

struct GuestRecall {
    bool restored = false;
    QString text; // what the user is told
};

// `guestNo` is the customer number as the log keeps it (ten characters,
// right-aligned; a trimmed one is aligned again).
GuestRecall RecallGuest(const QString& dataFolder, const QString& guestNo);

// The recall itself, for every table whose records are keyed by a number:
// `ds` is open (commit on) in the order of `field`; `key` is the number as
// stored. A live record with the key leaves everything as it is (Live);
// otherwise the latest deleted record of the key is recalled under its lock
// (Restored), or there is none (Missing).
enum class RecallOutcome { Live, Missing, Restored };
RecallOutcome RecallDeletedRecord(tables::DataSet& ds, const QString& field, const QString& key);

} // namespace qb::orders
