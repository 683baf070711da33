#pragma once
// Reading legacy Excel workbooks (.XLS, BIFF5 and BIFF8) through FreeXL, the
// way the import window needs them: the used range of the first sheet, its
// first used cell at row 0, column 0, every cell as text.
//
// Cell texts:
// - text cells as they are;
// - numbers as numberText() gives them (xlscells.h): whole numbers without
//   ".0", others in their shortest exact form;
// - dates in the form of the Korean date setting, "YYYY-MM-DD" (what a sheet
//   shows for a date typed in Korea, and what the import callers turn into a
//   table date by dropping the dashes); date-times as "YYYY-MM-DD HH:MM:SS",
//   times as "HH:MM:SS";
// - empty cells, and cells FreeXL holds no value for (errors, booleans), empty.
//
// The used range is the smallest rectangle holding every cell that has a
// value; blank rows inside it are kept, blank rows and columns around it are
// not.
//
// FreeXL cannot read a text that runs over more than two records of the
// workbook's string table (see xlsreader.cpp); such a file is refused with an
// error before FreeXL sees it. Our writer never makes one for texts up to
// 8,221 Korean or 16,444 Latin characters.

#include <QList>
#include <QString>
#include <QStringList>

namespace qb::xls {

struct ReadResult {
    QString error;           // empty on success; otherwise what went wrong, for the log
    QList<QStringList> rows; // every row as wide as the used range
    // Where the used range lies on the sheet (0-based): rows[0][0] is the
    // cell at firstRow, firstColumn. For readers that want the cells by their
    // sheet column ("column A") rather than by the range.
    int firstRow = 0;
    int firstColumn = 0;
    bool ok() const { return error.isEmpty(); }
};

// Reads the first sheet of the workbook at `path` (a native path). A missing
// file, a file that is not a workbook, a damaged or a password-protected one
// gives an error and no rows.
ReadResult readXls(const QString& path);

// The rows of a read as they stand on the sheet, from cell A1: the blank
// rows above and columns left of the used range put back, every row as wide
// as the used range's right edge.
QList<QStringList> rowsFromA1(const ReadResult& read);

} // namespace qb::xls
