// The anniversary lines of the yearly day planner.
#include "core/xYearMemo.h"

#include "core/kit/xCalendar.h"
#include "core/tables/DataSet.h"
#include "core/tables/uLibZN.h"
#include "core/xModule.h"

namespace {

const QString kNoDate = QStringLiteral("0000.00.00");
const QString kLineEnd = QStringLiteral("\r\n");

} // namespace

QString YearMemoText(const YearMemoLine& line) {
    QString text = QLatin1Char('(') + xTrim(line.Content);
    if (!xIsBlank(line.Note)) text += QLatin1Char('/') + xTrim(line.Note);
    return text + QLatin1Char(')') + xTrim(line.Person);
}

void UpdateYearMemo(const QString& dataFolder, const YearMemoLine& line) {
    const bool add = line.Mode == QLatin1String("A");
    if (!add && line.Mode != QLatin1String("D")) return;
    const QString text = YearMemoText(line);
    QString day = xTrim(line.Date);
    // The table is the year's the caller named, also when its lunar day falls
    // into the next solar year.
    const int year = day.left(4).toInt();
    if (year <= 0) return;
    if (xTrim(line.Calendar) == QStringLiteral("음")) {
        bool leap = false;
        day = xCalendarPick(day, leap, QStringLiteral("R"));
        // A day the calendar does not know: there is no day to write to.
        if (day == kNoDate) return;
    }

    qb::tables::DataSet ds;
    OpenTIMEZN(dataFolder, ds, true, false, year);
    ds.setOrderTag(QStringLiteral("DATE"));
    bool there = ds.seek(day) && !ds.deleted() && ds.fieldTrim(QStringLiteral("DATE")) == day;
    if (!there && !add) return;
    if (!there) {
        bool leap = false;
        const QString lunar = xCalendarPick(day, leap, QStringLiteral("N"));
        ds.append([&](qb::tables::DataSet& d) {
            d.setField(QStringLiteral("DATE"), day);
            d.setField(QStringLiteral("LUNAR"), lunar);
        });
    }

    QString memo = ds.field(QStringLiteral("MEMO1"));
    if (add)
        memo = xIsBlank(memo) ? text : memo + kLineEnd + text;
    else
        memo = xReplace(xReplace(memo, text + kLineEnd, QString()), text, QString());

    if (xIsBlank(memo)) {
        ds.change([](qb::tables::DataSet& d) { d.remove(); });
        return;
    }
    ds.change([&](qb::tables::DataSet& d) {
        d.setField(QStringLiteral("MEMO1"), memo);
        d.setField(QStringLiteral("STR1"), xMemoToText(memo, 0));
    });
}
