#pragma once
// The cells of a workbook's first worksheet that FreeXL gives no value or not
// the one a spreadsheet shows: the stored results of formulas, boolean and
// error cells, and number cells in a date format (FreeXL's calendar is off by
// a day at the ends of the range). Read from the workbook stream itself
// (BIFF5 "Book" or BIFF8 "Workbook"), so that a sheet with a summed column
// or a column of dates reads as the spreadsheet shows it.

#include "platform/xls/xlsreader.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace qb::xls {

struct BiffCell {
    quint32 row = 0;
    quint16 column = 0;
    // As readXls gives cells (xlsreader.h): a number's result in the form of
    // numberText, rounded to the 15 digits a spreadsheet shows; a result in a
    // date format as a date; a text as it is; TRUE or FALSE; an error's name;
    // nothing for a formula whose stored result cannot be its value (one that
    // only joins constants is worked out instead).
    QString text;
    CellFlag flag = CellFlag::None;
};

// Every formula, boolean and error cell of the first worksheet and every
// number cell shown as a date or time, in the order of the stream. Safe on any input: what does not hold together is left out.
QList<BiffCell> formulaCells(QByteArrayView stream);

} // namespace qb::xls
