#pragma once
// What the grids of the tax-document windows share: a column of a ZNTAX.DBF
// field headed by the table's caption for it.
#include "core/kit/TxGrid.h"

namespace qb::billing {

// The list caption of a ZNTAX.DBF field; the field name for one without.
QString TaxCaption(const QString& field);

inline const QString kTaxAmountFormat = QStringLiteral("###,###,##0");

// A text column, or with `amount` a right-aligned amount in "###,###,##0".
kit::TxColumn TaxColumn(const char* field, int width, bool amount = false);

} // namespace qb::billing
