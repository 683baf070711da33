#pragma once
// The one opener behind every `Open<table>` routine, driven by the table's
// catalogue row, and the creation of tables from their field lists.
//
// Opening (standard kinds): the data set gets its folder and file name; a
// routine that honours the rebuild flag deletes the ".NSX" when the flag is
// set; when the ".NSX" is missing the table is opened exclusively and its tags
// are built in the catalogue's order; then it is opened shared with the commit
// level of commitLevelFor and the default order selected. Open-only routines
// build nothing and keep the data set's file name and order. Period tables
// get their sub-folder and file first when missing. Failures are qb::Error
// with the engine's text.

#include "core/tables/TableCatalogue.h"
#include "platform/xbase/table.h"

#include <QString>
#include <QStringList>

namespace qb::tables {

class DataSet;

// The signature every open routine shares: folder, data set, commit flag,
// rebuild flag. Hooks that open "the master table" hold one of these.
using OpenTableProc = void (*)(const QString& folder, DataSet& ds, bool commit, bool rebuild);

// "Full" when the caller asks for it and `xAutoSave` is on, otherwise
// "Normal"; a table whose commit level follows `xAutoSave` alone ignores the
// caller's flag.
xbase::CommitLevel commitLevelFor(const TableDef& def, bool commitFlag);

// The open routine of a catalogue row that is not a period table.
void openTable(const TableDef& def, const QString& folder, DataSet& ds, bool commit, bool rebuild);

// The open routine of a period table. The period is digits (of the family's
// length), or the year for the day planner; anything else is an error.
void openPeriodTable(const TableDef& def, const QString& dataFolder, DataSet& ds, bool commit, bool rebuild,
                     const QString& period);
void openPeriodTable(const TableDef& def, const QString& dataFolder, DataSet& ds, bool commit, bool rebuild,
                     int year);

// The creator of a period table: starts the table at `path`, adds the
// family's fields in order and writes it. False when the engine refuses the
// table (an existing file, a folder that cannot be written); a field the
// engine rejects is an error.
bool createPeriodTable(const TableDef& def, const QString& path);

// Creates the empty table of a catalogue row at `path` (with its memo file,
// encrypted with its fixed password where it has one).
void createTableFile(const TableDef& def, const QString& path);

// ---------------------------------------------------------------- data folders

// Appends the rows a new table of that catalogue row holds (the order
// statuses' six states) to the open data set.
void appendInitialRows(const TableDef& def, DataSet& ds);

// True when the folder holds at least one of the data-folder tables.
bool holdsCatalogueTables(const QString& dataFolder);

// Creates, empty, every data-folder table of the catalogue that the folder
// lacks, each with its index (order statuses with their six states, users
// encrypted). Tables that exist are not touched. `created` lists the file
// names made, in catalogue order; on a failure the work stops there, the
// tables made before it stay, and `error` holds the engine's text.
struct FolderCompletion {
    QStringList created;
    QString error;
};
FolderCompletion createMissingTables(const QString& dataFolder);

} // namespace qb::tables
