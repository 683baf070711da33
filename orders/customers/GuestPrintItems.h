#pragma once
// What the customer prints put into their templates: the customer's
// placeholders (".QBM01" to ".QBM06", ".QBM21" to ".QBM26", ".ZNM18", ".QBM41",
// ".QBM42") and an order's (".H01" to ".H05", ".H31" to ".H34"), each with
// the caption of its Excel column.

#include "core/report/xPrintForm.h"

namespace qb::kit {
class TxCursor;
}

namespace qb::orders {

// The current customer of `guests`: texts trimmed, the amount as "99,999,999"
// and the count of sales as "99,999", both trimmed.
aReplaceItems GuestPrintItems(const kit::TxCursor& guests);
// The current order of `orders`: the bundles right-aligned in three
// characters, the amount as "999,999,999", the freight as "9,999,999".
aReplaceItems OrderPrintItems(const kit::TxCursor& orders);

} // namespace qb::orders
