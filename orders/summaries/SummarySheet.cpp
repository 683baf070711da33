/*
 * Turns a month into the keyword entries of a printed sheet and prints the template filled with
 * them. The constructor works out the texts of the days once; a caller sorts its records into
 * print days with dayOf, builds its figures and joins them with the day texts through items,
 * usually inside the `fill` it gives to print.
 */
#include "orders/summaries/SummarySheet.h"

#include "core/kit/xCalendar.h"
#include "core/report/xDBReport2.h"
#include "core/tables/DataSet.h"
#include "core/module/xModule.h"
#include "orders/summaries/OrderSummary.h"
#include "platform/seams/clock.h"

namespace qb::orders {

QString sheetDayNo(int day) {
    return QStringLiteral("%1").arg(day, 2, 10, QLatin1Char('0'));
}

SummarySheet::SummarySheet(QString dateFrom, QString dateTo) : m_from(std::move(dateFrom)), m_to(std::move(dateTo)) {
    const QDate first = calendarDay(m_from);
    // Days run on past the month's end: in a month of 30 days, print day 31 is the 1st of the next
    // month and 40 the 10th. If m_from is no date, each day is invalid and its texts stay empty.
    for (int d = 1; d < kSheetDays; ++d) {
        const QDate day = first.addDays(d - 1);
        if (!day.isValid()) continue;
        m_dayText[size_t(d - 1)] = xDateStr(day) + QStringLiteral(" (") + xWeekday(day) + QLatin1Char(')');
        bool leap = false;
        m_lunar[size_t(d - 1)] = xCalendarPick(xDateStr(day), leap, QStringLiteral("N")).mid(5, 5);
    }
    m_dayText[kSheetDays - 1] = SummaryMonth(m_from).totalCaption();
}

int SummarySheet::dayOf(const QString& stored) const {
    // Dates compare as text, which works because year, month and day have fixed widths. Only the
    // first ten characters meet m_to: "2024.02.29 15:30" as a whole would sort after "2024.02.29"
    // and drop out of the last day.
    if (!calendarDay(stored).isValid() || stored < m_from || stored.left(10) > m_to) return 0;
    const int d = stored.mid(8, 2).toInt();
    return d >= 1 && d <= 31 ? d : 0;
}

aReplaceItems SummarySheet::items(const aReplaceItems& figures) const {
    aReplaceItems out = figures;
    for (int d = 1; d <= kSheetDays; ++d) {
        out.append({QStringLiteral(".S") + sheetDayNo(d), m_dayText[size_t(d - 1)], QString()});
        if (d < kSheetDays) out.append({QStringLiteral(".L") + sheetDayNo(d), m_lunar[size_t(d - 1)], QString()});
    }
    out.append({QStringLiteral(".DATE"), xDateStr(qb::Clock::today()), QString()});
    return out;
}

void SummarySheet::print(const QString& form, const QString& job, const QString& title, tables::DataSet& table,
                         const std::function<aReplaceItems()>& fill) {
    QStringList lines;
    if (!xLoadPrintForm(xPrintFormPath(form), lines, kSheetLines - 1)) return;
    TxDBReport2 r;
    r.Title = title;
    r.JobName = job;
    r.Table = &table;
    r.RangeFree = false;
    // One page of fixed lines: a smaller page cuts the sheet, it never spreads it.
    r.NoPaging = true;
    r.OnPrint = [&] {
        // Called once for the page, before the loop, so that all 75 lines show the same figures.
        const aReplaceItems entries = fill();
        for (int i = 0; i < kSheetLines; ++i)
            r.PrtOn->PrtText(i + 1, 1, xReplaceFields(lines[i], entries));
    };
    r.Execute();
}

} // namespace qb::orders
