#pragma once
// xChoice: a choice box showing a value read from a record.

#include <QString>

class QComboBox;

// Selects in `box` the entry equal to the stored `value`, blanks around
// either not counted. A value the list does not offer (a grade renamed or
// removed since, a state another program wrote) is shown as it is, as an entry
// of its own, so that a save writes it back unchanged unless another entry is
// picked; that entry goes again when another value is shown. A blank value
// the list does not offer selects nothing.
void showStored(QComboBox* box, const QString& value);
