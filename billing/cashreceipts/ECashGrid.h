#pragma once
// What the grids of the cash-receipt windows share: a column of a
// ZNECASH.DBF field headed by its caption, and a window's own data set on the
// table shown in its grid on show and let go on close.
#include "billing/cashreceipts/ECashRecords.h"
#include "core/kit/TxGrid.h"

namespace qb::tables {
class DataSet;
}

namespace qb::billing {

inline kit::TxColumn ECashColumn(const char* field, int width, char align = 'L',
                                 const char* format = nullptr) {
    const QString f = QLatin1String(field);
    return kit::TxColumn(f, ECashCaption(f), width, align, format ? QString::fromUtf8(format) : QString());
}

// Opens the table of the data folder (commit flag off) in that tag's order and shows it in the
// grid with its kept layout, the fixed cells in the window's colour and the
// order's column yellow. A table that cannot be opened has been reported; the
// grid then shows nothing. True when the table is open.
bool ShowECashTable(kit::TxDBGrid* grid, tables::DataSet& table, const QString& dataFolder,
                    const QString& order, quint32 color);
// Keeps the grid's layout and closes the table.
void CloseECashTable(kit::TxDBGrid* grid, tables::DataSet& table);

} // namespace qb::billing
