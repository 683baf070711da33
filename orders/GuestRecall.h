#pragma once
// Bringing back a customer whose delete the audit log records: the customer
// record, still in QBM.DBF marked deleted until the system check packs the
// table, is recalled when no live customer holds its number. What the delete
// removed with it (orders, deliveries, family, anniversaries, documents, the
// picture and the memo) is not brought back; the text says so.

#include <QString>

namespace qb::orders {

struct GuestRecall {
    bool restored = false;
    QString text; // what the user is told
};

// `guestNo` is the customer number as the log keeps it (ten characters,
// right-aligned; a trimmed one is aligned again).
GuestRecall RecallGuest(const QString& dataFolder, const QString& guestNo);

} // namespace qb::orders
