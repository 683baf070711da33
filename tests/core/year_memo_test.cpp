// The anniversary lines of the yearly day planner.
#include "core/tables/tables_support.h"

#include "core/kit/xCalendar.h"
#include "core/tables/uLibZN.h"
#include "core/xModule.h"
#include "core/xYearMemo.h"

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
    EXPECT_EQ(p.days(2026).first().section('|', 2), "(생일기념/아들)홍길동|(생일기념/아들)홍길동/");
    // A line that is not there, or a day without a record, changes nothing.
    p.update("D", "2026.03.05", "", "회갑", "", "홍길동");
    p.update("D", "2026.04.01", "", "회갑", "", "홍길동");
    EXPECT_EQ(p.days(2026).size(), 1);
    // The last line out: the day goes.
    p.update("D", "2026.03.05", "", "생일기념", "아들", "홍길동");
    EXPECT_TRUE(p.days(2026).isEmpty());
}

TEST(YearMemo, ALunarDayIsWrittenOnItsSolarDayInTheYearNamed) {
    Planner p;
    bool leap = false;
    const QString solar = xCalendarPick("2026.07.20", leap, "R");
    ASSERT_EQ(solar.left(4), "2026");
    p.update("A", "2026.07.20", "음", "생일기념", "딸", "홍길동");
    ASSERT_EQ(p.days(2026).size(), 1);
    EXPECT_TRUE(p.days(2026).first().startsWith(solar + "|2026.07.20|")) << p.days(2026).first().toStdString();

    // Late in the lunar year the solar day falls into the next year: still this year's table.
    const QString next = xCalendarPick("2026.12.20", leap, "R");
    ASSERT_EQ(next.left(4), "2027");
    p.update("A", "2026.12.20", "음", "회갑", "", "홍길동");
    EXPECT_EQ(p.days(2026).size(), 2);
    EXPECT_TRUE(p.days(2027).isEmpty());

    // A lunar day the calendar does not know gets no line, and no day "0000.00.00".
    p.update("A", "2026.13.40", "음", "생일기념", "", "홍길동");
    EXPECT_EQ(p.days(2026).size(), 2);
    p.update("D", "2026.07.20", "음", "생일기념", "딸", "홍길동");
    EXPECT_EQ(p.days(2026).size(), 1);
}
