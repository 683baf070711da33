#pragma once
// The boxes of the customer and order windows: how they are made, and what
// they do by themselves: the telephone boxes select the part to type and lay
// the number out, date boxes open the calendar, memos open on a fresh first
// line. Each wiring call wires one box.

#include "core/kit/xEdit.h"

#include <QString>

#include <functional>

class QAbstractButton;
class QLabel;
class QPlainTextEdit;
class QWidget;

namespace qb::kit {
class TxStringGrid;
}

namespace qb::orders {

// The kit's box of a given name and length or format that Enter leaves (xEdit.h).
using ::entryBox;
// A caption standing right of its box.
QLabel* boxCaption(QWidget* parent, const QString& text);
// A list the window fills row by row: whole rows selected one at a time, not
// edited, rows of 18 pixels, one fixed column, cells shown whole.
void rowList(kit::TxStringGrid* grid);

// A telephone box ("####-#########"): entering it while it holds an area code
// selects the ten characters after the code and its dash; leaving it lays the
// number out (xPhoneFormat).
void phoneBox(TxEdit* box);
// A mobile box ("###-##########"): entering it selects the twelve characters
// after "01"; leaving it lays the number out.
void mobileBox(TxEdit* box);
// A date box and its caption: a click on the caption, or Enter in the box
// while it shows the empty mask, opens the calendar while the box is writable;
// a picked day goes into the box and `picked` runs.
void dateBox(TxEdit* box, QAbstractButton* caption, std::function<void()> picked = {});
// A memo that, entered while writable with text on its first line, gets an
// empty first line to type on; the cursor goes to the start.
void freshLineMemo(QPlainTextEdit* memo);

} // namespace qb::orders
