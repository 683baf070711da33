#pragma once
// The tags of a table's index as text, in the layout of the reference
// fixtures' DUMP.txt: one [tag i] section per order with its name, index
// file ("bag"), expressions, flags, key type and size, every key in order
// ("position recno key"), the record order as one list, whether a walk
// backwards gives the same order reversed, and the results of a fixed set of
// seeks (exact, last, prefix, missing with and without soft seek, below and
// above all keys, empty). Deleted records count like any others.

#include "platform/xbase/status.h"

#include <QByteArray>
#include <QString>

namespace qb::xbase {
class TableOrders;
}

namespace qb::xbase::dump {

// The sections of every tag; the table must be open with its index.
Result<QByteArray> tagSections(TableOrders& orders);
// Opens the table at `path` shared and returns its tag sections (empty when
// it has no index file).
Result<QByteArray> tags(const QString& path, const QByteArray& password = {});

} // namespace qb::xbase::dump
