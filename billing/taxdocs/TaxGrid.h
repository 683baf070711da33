#pragma once
// What the grids of the tax-document windows share: a column of a ZNTAX.DBF
// field headed by the table's caption for it, and amount columns wide enough
// for every amount their field holds.
#include "core/kit/TxGrid.h"

namespace qb::billing {

// The list caption of a ZNTAX.DBF field; the field name for one without.
QString TaxCaption(const QString& field);

inline const QString kTaxAmountFormat = QStringLiteral("###,###,##0");

// A text column, or with `amount` a right-aligned amount in "###,###,##0".
kit::TxColumn TaxColumn(const char* field, int width, bool amount = false);

// Keeps the grid's amount columns at least as wide as the widest amount
// their field holds ("99,999,999,999" for the eleven digits of ZNTAX13), in
// the grid's font: now, after a layout of narrower columns is applied or a
// column is dragged narrower, and when the font changes. Once per grid.
void KeepTaxAmountsWhole(kit::TxGridView* grid);

} // namespace qb::billing
