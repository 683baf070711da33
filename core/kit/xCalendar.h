#pragma once
// The calendar procedures of the shared library. They sit with the window kit
// rather than in xModule because xCalendar needs the calendar window, and the
// procedure library has no widgets.

#include <QString>

// Shows the date picker (always on today) modally and writes the day it shows
// when it closes into `date` as "YYYY.MM.DD", also when cancelled; true only
// when a day was chosen ("선택").
bool xCalendar(QString& date);

class TxEdit;
namespace qb::kit {
class TxForm;
}
// A date box's calendar: the day chosen goes into the box, and the focus is
// back in the box.
void xPickDateInto(qb::kit::TxForm* owner, TxEdit* box);

// Converts a date between the solar and the lunar calendar: mode "N" solar to
// lunar (sets `leap` when the day lies in a leap month), mode "R" lunar (of a
// regular month) to solar. Outside the calendar's table: "0000.00.00".
QString xCalendarPick(const QString& date, bool& leap, const QString& mode);
