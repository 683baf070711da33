// The anniversary lines of the yearly day planner.
#include "core/tables/tables_support.h"

#include "core/kit/xCalendar.h"
#include "core/tables/uLibZN.h"
#include "core/module/xModule.h"
#include "core/requests/xYearMemo.h"

#include <gtest/gtest.h>

using qb::tables::DataSet;

namespace {

struct Planner : TablesFixture {
    // Day records of a year: DATE|LUNAR|STR1|MEMO1 (line ends shown as "/").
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
    void update(const char* mode, const QString& date, const QString& calendar, const QString& content,
                const QString& note, const QString& person) {
        UpdateYearMemo(data(), {mode, date, calendar, content, note, person});
    }
};

QString lunarOf(const QString& solar) {
    bool leap = false;
    return xCalendarPick(solar, leap, "N");
}

} // namespace

TEST(YearMemo, TheLineReadsContentNoteAndPerson) {
    EXPECT_EQ(YearMemoText({"A", "2026.03.05", "", " 생일기념 ", " 아들 ", " 홍길동 "}), "(생일기념/아들)홍길동");
    EXPECT_EQ(YearMemoText({"A", "2026.03.05", "", "결혼기념", "  ", "홍길동"}), "(결혼기념)홍길동");
}

TEST(YearMemo, LinesAreAddedToTheirDayAndRemovedAgain) {
    Planner p;
    p.update("A", "2026.03.05", "양", "생일기념", "아들", "홍길동");
    EXPECT_EQ(p.days(2026), QStringList({"2026.03.05|" + lunarOf("2026.03.05") + "|(생일기념/아들)홍길동|"
                                         "(생일기념/아들)홍길동"}));
    p.update("A", "2026.03.05", "", "Wedding", "", "Kim");
    EXPECT_EQ(p.days(2026).first().section('|', 2),
              "(생일기념/아들)홍길동,(Wedding)Kim|(생일기념/아들)홍길동/(Wedding)Kim");

    // Removing ignores letter case and takes every copy; another line stays.
    p.update("A", "2026.03.05", "", "Wedding", "", "Kim");
    p.update("D", "2026.03.05", "", "WEDDING", "", "kim");
    EXPECT_EQ(p.days(2026).first().section('|', 2), "(생일기념/아들)홍길동|(생일기념/아들)홍길동");
    // A line that is not there, or a day without a record, changes nothing.
    p.update("D", "2026.03.05", "", "회갑", "", "홍길동");
    p.update("D", "2026.04.01", "", "회갑", "", "홍길동");
    EXPECT_EQ(p.days(2026).size(), 1);
    // The last line out: the day goes.
    p.update("D", "2026.03.05", "", "생일기념", "아들", "홍길동");
    EXPECT_TRUE(p.days(2026).isEmpty());
}

TEST(YearMemo, ALunarDayIsWrittenOnItsSolarDayInThatDaysYear) {
    Planner p;
    bool leap = false;
    const QString solar = xCalendarPick("2026.07.20", leap, "R");
    ASSERT_EQ(solar.left(4), "2026");
    p.update("A", "2026.07.20", "음", "생일기념", "딸", "홍길동");
    ASSERT_EQ(p.days(2026).size(), 1);
    EXPECT_TRUE(p.days(2026).first().startsWith(solar + "|2026.07.20|")) << p.days(2026).first().toStdString();

    // Late in the lunar year the solar day falls into the next year: the line
    // goes where the planner of that year looks.
    struct Case {
        const char* lunar;
        int year;
        const char* day;
    };
    for (const Case& c : {Case{"2025.12.20", 2026, "2026.02.07"}, Case{"1970.12.20", 1971, "1971.01.16"}}) {
        SCOPED_TRACE(c.lunar);
        const QString day = QString(c.day) + '|';
        p.update("A", c.lunar, "음", "회갑", "", "홍길동");
        EXPECT_EQ(p.days(c.year).filter(day), QStringList(day + c.lunar + "|(회갑)홍길동|(회갑)홍길동"));
        EXPECT_TRUE(p.days(c.year - 1).isEmpty());
        p.update("D", c.lunar, "음", "회갑", "", "홍길동");
        EXPECT_TRUE(p.days(c.year).filter(day).isEmpty());
    }

    // A lunar day the calendar does not know, or a day that is none, gets no
    // line and no day "0000.00.00".
    for (const char* date : {"1899.12.01", "2026.13.40", "    .  .  ", ""})
        EXPECT_FALSE(UpdateYearMemo(p.data(), {"A", date, "음", "생일기념", "", "홍길동"})) << date;
    EXPECT_EQ(p.days(2026).size(), 1);
    EXPECT_FALSE(QDir(p.path("TIME")).entryList(QDir::Files).join(' ').contains("ZN1899"));
    p.update("D", "2026.07.20", "음", "생일기념", "딸", "홍길동");
    EXPECT_TRUE(p.days(2026).isEmpty());
}

TEST(YearMemo, RemovingTakesWholeLinesOnly) {
    Planner p;
    p.update("A", "2025.05.05", "양", "생일기념", "", "김");
    p.update("A", "2025.05.05", "양", "생일기념", "", "김갑을");
    p.update("D", "2025.05.05", "양", "생일기념", "", "김");
    EXPECT_EQ(p.days(2025), QStringList("2025.05.05|" + lunarOf("2025.05.05") +
                                        "|(생일기념)김갑을|(생일기념)김갑을"));
}

TEST(YearMemo, ALunarLineThatEarlierVersionsFiledUnderTheNamedYearIsCleanedToo) {
    Planner p;
    // As the program once wrote it: lunar 1970.12.20 on its solar day 1971.01.16, in ZN1970.
    {
        DataSet ds;
        OpenTIMEZN(p.data(), ds, true, false, 1970);
        ds.append([](DataSet& d) {
            d.setField("DATE", "1971.01.16");
            d.setField("LUNAR", "1970.12.20");
            d.setField("MEMO1", "(생일기념)홍길동\r\n(메모)다른일");
            d.setField("STR1", "(생일기념)홍길동,(메모)다른일");
        });
    }
    p.update("A", "1970.12.20", "음", "생일기념", "", "홍길동");
    p.update("D", "1970.12.20", "음", "생일기념", "", "홍길동");
    EXPECT_TRUE(p.days(1971).isEmpty());
    EXPECT_EQ(p.days(1970), QStringList("1971.01.16|1970.12.20|(메모)다른일|(메모)다른일"));
}

TEST(YearMemo, TheDayOfADateRunsPastAMonthsEndOnIntoTheNext) {
    struct Case {
        const char* date;
        const char* calendar;
        const char* day;
    };
    for (const Case& c : {Case{"2025.02.29", "양", "2025.03.01"}, Case{"2024.02.29", "양", "2024.02.29"},
                          Case{"2025.04.31", "", "2025.05.01"}, Case{"2025.05.05", "  ", "2025.05.05"},
                          Case{"2025.08.15", "음", "2025.10.06"}, Case{"2025.13.01", "양", ""},
                          Case{"2025.02.32", "양", ""}, Case{"2025.2.5", "양", ""}})
        EXPECT_EQ(YearMemoDay(c.date, c.calendar), c.day) << c.date;
}
