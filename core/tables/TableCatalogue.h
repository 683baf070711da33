#pragma once
// The table catalogue: every table the program opens, as one row of data.
//
// A row says where the table lies, which routine opens it and how (its kind),
// the index tags that routine builds when the ".NSX" file is missing (in
// creation order: the n-th tag is index order n), the order selected after
// opening, and the table's fields in the order its file has them. The open
// routines (`OpenQBM`, `OpenZNC`, `OpenCOINDB` ...) are thin calls into one
// generic opener over these rows, and a new data folder is completed from
// them; adding a table is adding a row.
//
// Names are as the table files store them: field names upper case, tag names
// and key expressions as the routines spell them (expressions match field
// names regardless of case).

#include "platform/xbase/schema.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>
#include <QVariant>

#include <optional>

namespace qb::tables {

// One index tag: option 0 (not unique) and no condition, as every tag here.
struct TagDef {
    QByteArray name;
    QByteArray expression; // field names joined by "+"
    bool descending = false;
};

// How a table's open routine works. A routine may combine two kinds (a
// province postcode table is opened from a fixed folder under the file name
// its data set holds; most period tables honour the rebuild flag).
struct OpenKind {
    bool rebuild = false;         // SR: a set rebuild flag deletes the ".NSX" first
    bool nameFromDataSet = false; // DN: the file name is the one the data set holds
    bool openOnly = false;        // OO: no index is built and no order selected
    bool fixedFolder = false;     // FF: a folder under the program folder
    bool perPeriod = false;       // PP: one file per period in a sub-folder
};

// Where a table lies, relative to the folder argument of its open routine.
enum class FolderRule {
    Argument,                // the folder argument (as a rule the data folder)
    ProgramZipcode,          // <program>\ZIPCODE; the argument is not used
    ProgramZipcodeIfZipcode, // <program>\ZIPCODE when ZIPCODE.DBF lies there, else the argument
    ArgumentZipcode,         // the argument + "\ZIPCODE" (callers pass <program>)
    ProgramZipcodeIfPresent, // <program>\ZIPCODE when the table's own file lies there, else the argument
    PeriodSubfolder,         // the data folder + "\" + the family's sub-folder
};

// Where a table's file comes from.
enum class Provision {
    DataFolder, // belongs to every data folder; a new data folder gets it empty
    Shipped,    // shipped data (postcodes, courier codes): never created empty
    PerPeriod,  // created with its sub-folder by its open routine on first use
};

// The file of a period table: prefix + period + ".DBF" in the sub-folder.
struct PeriodRule {
    QString subFolder; // "COIN"
    QString prefix;    // "DB"
    int digits = 0;    // digits of the period; 0: any number of digits
    bool year = false; // the period is a year, passed as a number
    QString creator;   // "CreateCOINDB"
};

struct FieldValue {
    QByteArray field;
    QVariant value; // QString for C fields, an integer for N fields
};
using FixedRow = QList<FieldValue>;

struct TableDef {
    QString name;    // "QBM": file QBM.DBF, index QBM.NSX, memo QBM.SMT
    QString routine; // "OpenQBM"
    QString unit;    // the library that holds the routine: "uLibQB", "uLibZN" ...
    OpenKind kind;
    FolderRule folder = FolderRule::Argument;
    Provision provision = Provision::DataFolder;
    PeriodRule period;                  // for period tables only
    QList<TagDef> tags;                 // in creation order
    int defaultOrder = 1;               // 0: the routine selects none (open only)
    int subsystem = 1;                  // the subsystem that owns the table
    bool checkOnly = false;             // opened by nothing but the system check
    QList<xbase::FieldDesc> fields;     // in file order
    QByteArray password;                // an encrypted table's fixed password
    bool commitFollowsAutoSave = false; // commit level by `xAutoSave` alone, not the caller's flag
    bool closesOpenDataSet = false;     // the routine closes an open data set first
    QList<FixedRow> initialRows;        // what a newly created table holds
    // The fields that hold a telephone number: a value an input box's mask
    // left without digits ("01 -") is none (TxCursor::shownField).
    QList<QByteArray> phones;

    QString fileName() const { return name + QStringLiteral(".DBF"); }
    QString indexFileName() const { return name + QStringLiteral(".NSX"); }
    QString memoFileName() const { return name + QStringLiteral(".SMT"); }
    bool hasMemo() const;
    bool encrypted() const { return !password.isEmpty(); }
    // The field of that name (case-insensitive), or nullptr.
    const xbase::FieldDesc* field(QByteArrayView fieldName) const;
    // The fields with their record offsets and the record length.
    xbase::Schema schema() const;
    // The kind in the catalogue's letters: "S", "SR", "OO", "FF, DN", "PP, SR" ...
    QString kindText() const;
};

// Every table, in catalogue order: the product's tables, the family's, the
// postcode tables, the courier codes, the period tables.
const QList<TableDef>& catalogue();

// A table by its name or file name, case-insensitive ("qbm", "QBM.DBF").
// Period tables are found by their routine name ("OpenCOINDB").
const TableDef* findTable(QStringView name);
// Same, for a name that must be there (a programming error otherwise).
const TableDef& table(QStringView name);

// Whether a field (by name, any case) holds a telephone number in the table
// that has it. Field names carry their table's prefix, so a name says it
// wherever it is met (ZNM27 is a telephone of companies and of persons).
bool isPhoneField(QStringView field);

// The tables a data folder must hold: those a new data folder gets empty.
QList<const TableDef*> dataFolderTables();

// ---------------------------------------------------------------- places
struct TablePath {
    QString folder;            // native, found case-insensitively where it exists
    QString file;              // the file name as the routine builds it
    QString path() const;      // the ".DBF", found case-insensitively
    QString indexPath() const; // the ".NSX" beside it
};

// The folder of a table that is not a period table, for the folder argument
// its open routine was given. Fixed-folder rules look into the program folder
// (qb::paths::programDir) to choose.
QString tableFolder(const TableDef& def, const QString& folderArgument);
TablePath tablePath(const TableDef& def, const QString& folderArgument);

// The folder and file of one period of a period table. The period is a text
// of digits (as many as the family has, when fixed); a year table takes the
// year as a number. Anything else (a sign, a separator, a wrong length) gives
// no path, so a period can never name a file outside its sub-folder.
std::optional<TablePath> periodPath(const TableDef& def, const QString& dataFolder, QStringView period);
std::optional<TablePath> periodPath(const TableDef& def, const QString& dataFolder, int year);

} // namespace qb::tables
