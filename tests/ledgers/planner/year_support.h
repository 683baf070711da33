#pragma once
// A data folder for the day-planner tests: the program's tables made, the
// clock on 2025.03.10, and readers of the year tables.
#include "core/tables/tables_support.h"

#include "core/print_qstring.h"

#include "core/kit/xCalendar.h"
#include "core/kit/xMessage.h"
#include "core/tables/uLibZN.h"
#include "core/tables/xDataFolder.h"
#include "core/module/xModule.h"
#include "ledgers/planner/YearRecords.h"
#include "platform/seams/clock.h"

#include <gtest/gtest.h>

namespace qb::ledgers {
inline void PrintTo(const YearSlot& s, std::ostream* os) {
    *os << '[' << s.time.toStdString() << '|' << s.text.toStdString() << ']';
}
inline void PrintTo(const YearEventDay& d, std::ostream* os) {
    *os << '[' << d.solar.toStdString() << '|' << d.lunar.toStdString() << ']';
}
} // namespace qb::ledgers

namespace year_test {

using qb::tables::DataSet;

inline QString lunarOf(const QString& solar) {
    bool leap = false;
    return xCalendarPick(solar, leap, "N");
}

inline QString solarOf(const QString& lunar) {
    bool leap = false;
    return xCalendarPick(lunar, leap, "R");
}

// A yearly event as a ZNMS.DBF row.
struct EventRow {
    const char* monthDay;
    const char* kind;
    const char* content;
    const char* person = "";
    const char* note = "";
    const char* yearly = "Y";
};

struct YearFixture : TablesFixture, ::testing::Test {
    qb::kit::MessageScript messages;
    YearFixture() {
        xPrepareDataFolder(data());
        messages.clear();
        qb::Clock::setFixed(QDateTime(QDate(2025, 3, 10), QTime(10, 0)));
    }
    // The days of a year: "DATE|LUNAR|STR1|MEMO1" (line ends shown as "/").
    QStringList days(int year) {
        DataSet ds;
        OpenTIMEZN(data(), ds, false, false, year);
        ds.setOrderTag("DATE");
        QStringList out;
        for (ds.goTop(); !ds.eof(); ds.skip(1))
            out << ds.fieldTrim("DATE") + '|' + ds.fieldTrim("LUNAR") + '|' + ds.fieldTrim("STR1") + '|' +
                       ds.field("MEMO1").replace("\r\n", "/");
        return out;
    }
    // The memo of one day ("" when the day has no row), line ends as "/".
    QString memo(const QString& day) {
        for (const QString& d : days(day.left(4).toInt()))
            if (d.section('|', 0, 0) == day) return d.section('|', 3);
        return QString();
    }
    void events(const QList<EventRow>& rows) {
        DataSet ds;
        OpenZNMS(data(), ds, true, false);
        for (const EventRow& r : rows)
            ds.append([&](DataSet& d) {
                d.setField("ZNMS02M", QString::fromUtf8(r.monthDay));
                d.setField("ZNMS03", QString::fromUtf8(r.kind));
                d.setField("ZNMS04", QString::fromUtf8(r.content));
                d.setField("ZNMS06", QString::fromUtf8(r.person));
                d.setField("ZNMS08", QString::fromUtf8(r.note));
                d.setField("ZNMS05", QString::fromUtf8(r.yearly));
            });
    }
};

} // namespace year_test
