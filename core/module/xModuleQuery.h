#pragma once
// xModule, record queries and selection marks.
//
// Text literals of the engine's query language are double-quoted and know no
// escape. Every text a user typed that goes between the quotes of a filter
// passes through xNoQuotes, so that a quote typed by the user can never end
// the literal early and widen or break the filter.
//
// A selection mark is four digits, "0000" to "9998", written into a table's
// mark field (ZNM99, ZNDM99 ...); a record is selected while its mark field
// holds the caller's current mark. The caller keeps the mark, the counters,
// the filter and the record number these procedures hand back and passes them
// in again. A data set that is not open: false, nothing done. A record another
// user holds locked raises the engine's lock error (qb::Error), which the
// default handler shows; records marked before it keep the mark.

#include <QString>

namespace qb::tables {
class DataSet;
}

// The text without its double quotes.
QString xNoQuotes(const QString& text);
// The text as a literal of the query language: in double quotes, its own removed.
QString xQuoted(const QString& text);
// The text as a literal that keeps every character: one holding a double quote
// becomes a single-quoted literal (a single quote in it doubled), any other is
// written as xQuoted writes it. For stored values (an account name picked from
// a table) that must match themselves exactly.
QString xLiteral(const QString& text);

// A new mark. With a mark field, a mark that some record of the table already
// holds (an earlier selection) is drawn again, so that no old record joins
// the new selection.
QString xDrawMark(qb::tables::DataSet& ds, const QString& markField);

// Marks every record that passes `filter` with a new mark, tells the user how
// many of the table's records were selected and leaves the filter set. mark,
// counter, filterOut and count receive the mark, the number marked, the filter.
bool xMarkQuery(qb::tables::DataSet& ds, const QString& markField, const QString& filter, QString& mark,
                qint64& counter, QString& filterOut, qint64& count);
// Starts a new selection by hand: a new mark, both counters 0, no filter, on
// the last record. With a mark field the new mark is one no record holds.
bool xNewMark(qb::tables::DataSet& ds, QString& mark, qint64& counter1, qint64& counter2,
              const QString& markField = QString());
// Shows only the marked records (within `filter` when it is not empty), when
// any are selected; recNo receives the record that was current. When marks
// are counted but no record holds them now (another PC marked them for
// itself), the filter goes back to `filter`, the record stays, the user is
// told (xNoMarksFoundText) and the result is false: the group action acts on
// nobody. With nothing selected the query is left as it is.
bool xQueryValue(qb::tables::DataSet& ds, const QString& markField, const QString& mark, qint64 selected,
                 const QString& filter, int spare, qint64& recNo);
QString xNoMarksFoundText(qint64 selected);
// What a group action without marks tells before it acts on the list in view.
QString xNoMarksAllShownText(qint64 shown);
// Back to `filter` (or no filter) and to the record.
bool xQueryRestore(qb::tables::DataSet& ds, const QString& filter, bool useFilter, qint64 recNo);
// Marks or unmarks the current record, counts it and moves to the next one.
bool xToggleMark(qb::tables::DataSet& ds, const QString& markField, const QString& mark, qint64& counter);
