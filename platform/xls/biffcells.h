#pragma once
// The cells of a workbook's first worksheet that FreeXL gives no value: the
// stored results of formulas, and boolean and error cells. Read from the
// workbook stream itself (BIFF5 "Book" or BIFF8 "Workbook"), so that a sheet
// with a summed column reads as the spreadsheet shows it.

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
    // date format as a date; a text as it is; TRUE or FALSE; an error's name.
    QString text;
    CellFlag flag = CellFlag::None;
};

// Every formula, boolean and error cell of the first worksheet, in the order
// of the stream. Safe on any input: what does not hold together is left out.
QList<BiffCell> formulaCells(QByteArrayView stream);

} // namespace qb::xls
