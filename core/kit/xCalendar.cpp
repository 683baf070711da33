// The calendar procedures of the shared library.
#include "core/kit/xCalendar.h"

#include "core/kit/TFormZNCalendar.h"
#include "core/kit/TxForm.h"
#include "core/kit/xEdit.h"
#include "core/module/xModule.h"

bool xCalendar(QString& date) {
    TFormZNCalendar form;
    const int result = form.exec();
    date = xDateStr(form.SelectedDate);
    return result == 1;
}

// xCalendar fills its argument even on cancel, so the day goes into a local first and reaches the
// box only on true. returnToBox runs either way.
void xPickDateInto(qb::kit::TxForm* owner, TxEdit* box) {
    QString date;
    if (xCalendar(date)) box->SetText(date);
    owner->returnToBox(box, false);
}

QString xCalendarPick(const QString& date, bool& leap, const QString& mode) {
    // The converter needs no window.
    return TFormZNCalendar::ConvertDate(date, leap, mode);
}
