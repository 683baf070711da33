#pragma once
// Creating a table from a field list: the DBF with its descriptors and no
// records, and the SMT memo file when a field is a memo. The files have the
// layout the family writes (version 0x03, 0xE5 with a memo, 0x06 when created
// with a password; descriptors with name, type, length and decimals only).
//
// Fields are checked as they are added:
//   name: 1 to 10 letters, digits or '_', starting with a letter, not used twice
//         -> "Invalid field name. Field names must begin with a letter"
//   type: C, N, L, D or M -> "Invalid field type"
//   length: C 1..254; N 1..20 with decimals 0, or 1..length-2; L 1; D 8; M 10
//         -> "Invalid field length."
// Names are stored in upper case.

#include "platform/xbase/schema.h"
#include "platform/xbase/status.h"
#include "platform/xbase/table.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace qb::xbase {

struct FieldDef {
    QByteArray name;
    char type = 'C';
    int length = 0;
    int decimals = 0;
};

struct CreateOptions {
    TableType type = TableType::Nsx;
    int memoBlockSize = 32; // SIx's default
    QByteArray password;    // non-empty: an encrypted table (not with memo fields)
};

// Step by step, as the program creates its per-period tables: begin, add each
// field, execute. Nothing is written before execute().
class TableCreator {
public:
    // `path` is the full path of the .DBF. Fails (and later calls fail) when the
    // table type is not served or the field count is not 1..255.
    Status begin(const QString& path, int fieldCount, const CreateOptions& options = {});
    Status addField(const FieldDef& field);
    // Writes the files. Refuses when the DBF exists already, when fewer fields
    // were added than announced, or when the folder cannot be written.
    Status execute();

private:
    QString m_path;
    int m_expected = 0;
    bool m_begun = false;
    CreateOptions m_options;
    QList<FieldDef> m_fields;
};

// All in one call.
Status createTable(const QString& path, const QList<FieldDef>& fields, const CreateOptions& options = {});

} // namespace qb::xbase
