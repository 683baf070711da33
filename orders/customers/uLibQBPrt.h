#pragma once
// uLibQBPrt: the product's procedures that the family's shared windows reach
// through their hooks (the main window hands them over with SetLinks).

#include "core/main/xModuleHooks.h"

// The customer search without "신규고객" (a TPickGuestProc): true with the chosen
// customer's record number, number, trimmed name, telephone, mobile 1,
// postcode and trimmed address and detail; the two spare texts empty. Closed
// without a choice: false with record number 0, the texts left as they were.
bool PickGuestRecord(const TPickGuestContext& context, TPickGuestResult& out);

// The product list (a TPickGoodProc): true with the chosen product's trimmed
// name, its unit price, quantity 1 and the price as amount, the standard
// empty. Closed without a choice: false, `out` left as it was. The typed text
// is not used.
bool PickGoodItem(const QString& TypedText, TPickGoodResult& out);

namespace qb::kit {
class TxCursor;
}

// The customer list print: the settings window of the list under
// `SettingsKey` (TFormQBPrtRSet), then, when it answers OK, the list of the
// customers of `Table` (TQBPrtR0) in the layout chosen there. The title is
// the user's own title when that option is set, else `Title`; followed by a
// blank and `Subtitle` unless the option to leave the range out is set.
void PrintGuestList(const QString& SettingsKey, const QString& Title, const QString& Subtitle,
                    qb::kit::TxCursor& Table, bool FromStart, bool RangeFree);
