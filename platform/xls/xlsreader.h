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
// - a formula as its stored result, in the same forms; a number rounded to
//   the 15 digits a spreadsheet shows ("1101.1" for =1001*1.1);
// - booleans "TRUE" and "FALSE", errors by their name ("#DIV/0!"), both
//   flagged, so that a reader wanting a number or any value can refuse them;
//   a formula whose result is an empty text "" and flagged Empty;
// - a formula whose stored result cannot be its value "" and flagged
//   NoValue: a program that writes formulas without their values leaves one
//   that a spreadsheet may save again unchanged, such as a 0 for a formula
//   that joins texts (="12"&"34"), or no result at all. A formula that only
//   joins constants is worked out instead ("1234");
// - empty cells empty.
//
// The used range is the smallest rectangle holding every cell that has a
// value (a formula's empty text is none) or a formula without its value;
// blank rows inside it are kept, blank rows and columns around it are not.
//
// FreeXL cannot read a text that runs over more than two records of the
// workbook's string table (see xlsreader.cpp); such a file is refused with an
// error before FreeXL sees it. Our writer never makes one for texts up to
// 8,221 Korean or 16,444 Latin characters.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace qb::xls {

// What a cell held when that was not a plain number, text or date.
enum class CellFlag : quint8 {
    None,
    Boolean, // TRUE or FALSE
    Error,   // an error value, such as a formula's division by zero
    Empty,   // a formula whose stored result is an empty text
    NoValue, // a formula whose value the file does not hold: no value at all
};

// Flagged cells by their place (row, column), from 0.
using CellFlags = QHash<std::pair<int, int>, CellFlag>;

struct ReadResult {
    QString error;           // empty on success; otherwise what went wrong, for the log
    QList<QStringList> rows; // every row as wide as the used range
    // Where the used range lies on the sheet (0-based): rows[0][0] is the
    // cell at firstRow, firstColumn. For readers that want the cells by their
    // sheet column ("column A") rather than by the range.
    int firstRow = 0;
    int firstColumn = 0;
    // The flagged cells by their place in `rows` (row, column).
    CellFlags flags;
    CellFlag flag(int row, int column) const { return flags.value({row, column}, CellFlag::None); }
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
// The flags of a read by the cells' places in rowsFromA1.
CellFlags flagsFromA1(const ReadResult& read);

} // namespace qb::xls
