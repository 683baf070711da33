#pragma once
// Our writer of legacy Excel workbooks (.XLS, BIFF8): one workbook with one
// sheet named "Sheet1", as the export window stages it. Every cell is given as
// text; a text becomes a number cell only where exactNumber() allows it
// (xlscells.h), an empty text a blank cell, anything else a text cell stored
// as a Unicode string (Korean reads back the same in every reader). No
// formulas, no number formats, no print settings; every cell of the staged
// grid has thin borders, so the sheet shows the grid as it was.
//
// Texts are laid out so that our own reader takes them back (xlsreader.h):
// up to 8,221 characters when any of them is beyond Latin-1 (Korean), 16,444
// otherwise. Longer texts, up to kMaxTextLength, are still written, since
// spreadsheets read them, but our reader refuses such a file.

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace qb::xls {

// What the format holds. The export window keeps its own, smaller cap.
constexpr int kMaxRows = 65536;
constexpr int kMaxColumns = 256;
constexpr int kMaxTextLength = 32767; // characters in one cell

struct Sheet {
    // Row 0 is the first sheet row. Rows may differ in length: the sheet is as
    // wide as the longest, and shorter rows end in blank cells.
    QList<QStringList> rows;
    // Width of each column in pixels, as the staging grid shows it; a missing
    // entry or one <= 0 leaves the column at the sheet's default width.
    QList<int> columnWidths;
};

struct WriteResult {
    // Empty on success; otherwise what went wrong: the sheet that does not
    // fit the format, or the file and the reason it could not be written.
    QString error;
    int fileError = 0; // the system's error number when the file could not be written
    bool ok() const { return error.isEmpty(); }
};

// Called after each row is laid out with the number of rows done so far.
using WriteProgress = std::function<void(int rowsDone)>;

// The workbook file's bytes, or an empty array with *error set when the sheet
// does not fit the format (too many rows or columns, a text too long).
QByteArray workbookBytes(const Sheet& sheet, QString* error, const WriteProgress& progress = {});

// Writes the workbook to `path` (a native path; its folder must exist),
// replacing a file of that name, whole or not at all (platform/fs/wholefile.h):
// a failed write leaves the old file or none, never a partial one.
WriteResult writeXls(const QString& path, const Sheet& sheet, const WriteProgress& progress = {});

} // namespace qb::xls
