#pragma once
// A table as text, in the layout of the reference fixtures' DUMP.txt:
//   [dbf-header]  facts read straight from the file's bytes
//   [records]     one line per physical record, read through the engine
// Each section ends with an empty line. The index layer adds its own sections.

#include "platform/xbase/status.h"
#include "platform/xbase/table.h"

#include <QByteArray>
#include <QString>

namespace qb::xbase::dump {

// Printable ASCII as is, '\\' and '"' escaped, any other byte as \xHH.
QByteArray escape(QByteArrayView bytes);

Result<QByteArray> headerSection(const QString& path);
// The table must be open; its position is left at the end of file.
Result<QByteArray> recordsSection(Table& table);
// Both sections of the table at `path` (opened shared, read only).
Result<QByteArray> table(const QString& path, const QByteArray& password = {});

// Opens the table at `path` shared, for a dump (with its password if any).
Status openForDump(Table& table, const QString& path, const QByteArray& password);

} // namespace qb::xbase::dump
