// The day planner's records: the slot order, the memo and its headline, the
// day rows, the monthly and yearly events filed next to the anniversary
// lines, and the lunar dates.
#include "year_support.h"

#include "core/requests/xYearMemo.h"
#include "ledgers/planner/YearRecords.h"

using namespace year_test;
using qb::ledgers::YearEvent;
using qb::ledgers::YearEventDay;
using qb::ledgers::YearSlot;

namespace {

struct YearRecords : YearFixture {
    DataSet ds;
    void open(int year) {
        ds.close();
        OpenTIMEZN(data(), ds, true, false, year);
        ds.setOrderTag("DATE");
    }
};

QList<YearSlot> padded(QList<YearSlot> s) {
    while (s.size() < qb::ledgers::kYearSlotCount)
        s.append({qb::ledgers::kYearNoTime, {}});
    return s;
}

} // namespace

// Ascending times, the empty slots last, the texts moved along; equal times
// end next to each other; a blank time as a fresh row stores it counts as empty.
TEST(YearSlots, SortByTimeWithTheEmptyOnesLast) {
    struct Case {
        QList<YearSlot> in;
        QList<YearSlot> out;
    } cases[] = {
        {{{"14:00", "회의"}, {"  :  ", "메모"}, {"09:30", "출근"}},
         {{"09:30", "출근"}, {"14:00", "회의"}, {"  :  ", "메모"}}},
        {{{"11:00", "a"}, {"10:00", "b"}, {"  :  ", ""}, {"11:00", "c"}, {"     ", "d"}},
         {{"10:00", "b"}, {"11:00", "a"}, {"11:00", "c"}, {"  :  ", ""}, {"  :  ", "d"}}},
    };
    for (const Case& c : cases) {
        const QList<YearSlot> sorted = qb::ledgers::SortYearSlots(padded(c.in));
        EXPECT_EQ(sorted.mid(0, c.out.size()), c.out);
        EXPECT_EQ(sorted.size(), qb::ledgers::kYearSlotCount);
    }
}

// The headline skips blank lines; long Hangul lines are cut to the field's 46
// bytes without half a syllable.
TEST_F(YearRecords, TheMemoWritesItsHeadline) {
    open(2025);
    ASSERT_TRUE(qb::ledgers::AddYearDay(ds, 2025, "03.10").added);
    qb::ledgers::StoreYearMemo(ds, "first\r\n  \r\nthird");
    EXPECT_EQ(ds.fieldTrim("STR1"), "first,third");
    EXPECT_EQ(ds.field("MEMO1"), "first\r\n  \r\nthird");

    qb::ledgers::StoreYearMemo(ds, "가나다라마바사아자차카타파하\r\n가나다라마바사아자차카타파하");
    // 14 syllables, the comma and 8 more take 45 bytes; a ninth would be cut in half.
    EXPECT_EQ(ds.fieldTrim("STR1"), "가나다라마바사아자차카타파하,가나다라마바사아");
}

// A day is added once: a second add of the same date moves to it; an
// impossible date adds nothing and says why. The lunar recompute writes the
// same lunar dates again.
TEST_F(YearRecords, DaysAreAddedOnceAndOnlyWhenTheyExist) {
    open(2024);
    auto r = qb::ledgers::AddYearDay(ds, 2024, "02.29");
    EXPECT_TRUE(r.added);
    EXPECT_EQ(ds.fieldTrim("LUNAR"), lunarOf("2024.02.29"));
    qb::ledgers::AddYearDay(ds, 2024, "01.05");
    r = qb::ledgers::AddYearDay(ds, 2024, "02.29");
    EXPECT_FALSE(r.added);
    EXPECT_EQ(ds.fieldTrim("DATE"), "2024.02.29");
    for (const char* bad : {"02.30", "13.01", "00.10", "  .  "}) {
        r = qb::ledgers::AddYearDay(ds, 2024, bad);
        EXPECT_FALSE(r.added);
        EXPECT_EQ(r.message, "날짜가 올바르지 않습니다 : 2024." + QString(bad).trimmed()) << bad;
    }
    EXPECT_EQ(days(2024).size(), 2);

    ds.change([](DataSet& d) { d.setField("LUNAR", "1111.11.11"); });
    EXPECT_EQ(qb::ledgers::RecomputeYearLunar(ds), 2);
    EXPECT_EQ(days(2024), QStringList({"2024.01.05|" + lunarOf("2024.01.05") + "||",
                                       "2024.02.29|" + lunarOf("2024.02.29") + "||"}));
}

TEST(YearRecordsWeekday, OneSyllableOrNone) {
    EXPECT_EQ(qb::ledgers::YearWeekday("2016.04.30"), "토");
    EXPECT_EQ(qb::ledgers::YearWeekday("2025.03.10"), "월");
    EXPECT_EQ(qb::ledgers::YearWeekday("0000.00.00"), "");
}

TEST(YearMonthEvents, TheDaysOfEveryMonth) {
    const QStringList last = qb::ledgers::YearMonthEventDays(2024, "32");
    ASSERT_EQ(last.size(), 12);
    EXPECT_EQ(last[0], "2024.01.31");
    EXPECT_EQ(last[1], "2024.02.29");
    EXPECT_EQ(last[3], "2024.04.30");
    EXPECT_EQ(qb::ledgers::YearMonthEventDays(2024, "31"), last);
    EXPECT_EQ(qb::ledgers::YearMonthEventDays(2025, "99")[1], "2025.02.28");
    EXPECT_EQ(qb::ledgers::YearMonthEventDays(2025, "5 ")[6], "2025.07.05");
    for (const char* none : {"", "  ", "00", "0", "x1"})
        EXPECT_TRUE(qb::ledgers::YearMonthEventDays(2025, none).isEmpty()) << none;
    EXPECT_EQ(qb::ledgers::YearMonthEventRefusal("15", "  "), "기념내용을 입력하십시오.");
    EXPECT_FALSE(qb::ledgers::YearMonthEventRefusal("00", "월례회").isEmpty());
    EXPECT_TRUE(qb::ledgers::YearMonthEventRefusal("15", "월례회").isEmpty());
}

// Twelve rows, made where missing, each ending with the line; a second run
// leaves one line per day; an empty content files nothing.
TEST_F(YearRecords, AMonthlyEventFilesOneLinePerMonth) {
    open(2025);
    qb::ledgers::AddYearDay(ds, 2025, "03.15");
    qb::ledgers::StoreYearMemo(ds, "월례회\r\n보고");
    EXPECT_EQ(qb::ledgers::FileYearMonthEvent(ds, 2025, "15", " 월례회 "), 12);
    EXPECT_EQ(qb::ledgers::FileYearMonthEvent(ds, 2025, "15", "월례회"), 12);
    const QStringList all = days(2025);
    ASSERT_EQ(all.size(), 12);
    for (int m = 1; m <= 12; ++m) {
        const QString day = QString("2025.%1.15").arg(m, 2, 10, QChar('0'));
        EXPECT_TRUE(all[m - 1].startsWith(day + '|' + lunarOf(day) + '|')) << all[m - 1].toStdString();
        EXPECT_EQ(all[m - 1].section('|', 3), m == 3 ? "보고/월례회" : "월례회");
    }
    EXPECT_EQ(qb::ledgers::FileYearMonthEvent(ds, 2025, "15", ""), 0);
    EXPECT_EQ(memo("2025.03.15"), "보고/월례회");
}

// Lines go whole: a longer line of another writer holding the text stays,
// and a day that keeps an appointment keeps its row when its last line goes.
TEST_F(YearRecords, LinesAreRemovedWholeAndAppointmentsStay) {
    open(2025);
    UpdateYearMemo(data(), {"A", "2025.06.01", "양", "생일기념", "", "김"});
    UpdateYearMemo(data(), {"A", "2025.06.01", "양", "생일기념", "", "김갑을"});
    qb::ledgers::FileYearMonthEvent(ds, 2025, "01", "(생일기념)김");
    EXPECT_EQ(memo("2025.06.01"), "(생일기념)김갑을/(생일기념)김");
    EXPECT_EQ(YearMemoWithoutLine("a\r\nAB\r\nb", "ab"), "a\r\nb");

    UpdateYearMemo(data(), {"A", "2025.07.20", "양", "결혼기념", "", "이"});
    ASSERT_TRUE(YearMemoSeekDay(ds, "2025.07.20"));
    qb::ledgers::StoreYearSlots(ds, {{"09:30", "병원"}});
    UpdateYearMemo(data(), {"D", "2025.07.20", "양", "결혼기념", "", "이"});
    open(2025);
    ASSERT_TRUE(YearMemoSeekDay(ds, "2025.07.20"));
    EXPECT_EQ(ds.field("H01"), "09:30");
    EXPECT_EQ(ds.fieldTrim("T01"), "병원");
    EXPECT_EQ(ds.fieldTrim("STR1"), "");
    // Without an appointment the emptied day goes, as before.
    UpdateYearMemo(data(), {"D", "2025.06.01", "양", "생일기념", "", "김갑을"});
    qb::ledgers::FileYearMonthEvent(ds, 2025, "01", "x");
    UpdateYearMemo(data(), {"D", "2025.06.01", "양", "생일기념", "", "김"});
    EXPECT_EQ(memo("2025.06.01"), "x");
}

TEST(YearEvents, TheLineOfAnEvent) {
    EXPECT_EQ(qb::ledgers::YearEventText({"05.05", "양", " 어린이날 ", "", "공휴일"}), "어린이날");
    EXPECT_EQ(qb::ledgers::YearEventText({"05.05", "양", "생일", " 김철수 ", ""}), "(생일)김철수");
    EXPECT_EQ(qb::ledgers::YearEventText({"05.05", "양", "생일", "김철수", " 아들 "}), "(생일/아들)김철수");
}

// Solar days stay in the year (02.29 of a common year on 03.01); a lunar day
// comes from this or the previous lunar year, whichever lies in the year;
// dates that name no day give none.
TEST(YearEvents, TheDaysAnEventFallsOn) {
    using qb::ledgers::YearEventDays;
    EXPECT_EQ(YearEventDays(2025, {"05.05", "양", "x"}),
              QList<YearEventDay>({{"2025.05.05", lunarOf("2025.05.05")}}));
    EXPECT_EQ(YearEventDays(2025, {"02.29", "양", "x"}),
              QList<YearEventDay>({{"2025.03.01", lunarOf("2025.03.01")}}));
    const QString jan = solarOf("2024.12.20");
    ASSERT_TRUE(jan.startsWith("2025.01.")) << jan.toStdString();
    ASSERT_TRUE(solarOf("2025.12.20").startsWith("2026."));
    EXPECT_EQ(YearEventDays(2025, {"12.20", "음", "x"}), QList<YearEventDay>({{jan, "2024.12.20"}}));
    EXPECT_EQ(YearEventDays(2025, {"12.20", "  ", "x"}), QList<YearEventDay>({{jan, "2024.12.20"}}));
    EXPECT_EQ(YearEventDays(2025, {"08.15", "음", "x"}),
              QList<YearEventDay>({{solarOf("2025.08.15"), "2025.08.15"}}));
    for (const char* kind : {"양", "음"})
        EXPECT_TRUE(YearEventDays(2025, {"13.40", kind, "x"}).isEmpty()) << kind;
    EXPECT_TRUE(YearEventDays(2080, {"05.05", "음", "x"}).isEmpty());
}

// The import over a ZNMS.DBF of yearly and other rows: each yearly event on
// its day, nothing for a row without "Y" or a date that names none, the
// anniversary line already on a day kept, and a second run adds no line.
TEST_F(YearRecords, TheYearlyImport) {
    events({{"05.05", "양", "어린이날"},
            {"05.08", "양", "생일", "김철수", "아들"},
            {"05.09", "양", "생일", "박영희"},
            {"12.20", "음", "제사"},
            {"06.06", "양", "현충일", "", "", "N"},
            {"13.40", "양", "없는날"}});
    UpdateYearMemo(data(), {"A", "2025.05.05", "양", "생일기념", "", "홍길동"});
    open(2025);
    DataSet znms;
    OpenZNMS(data(), znms, true, false);
    EXPECT_EQ(qb::ledgers::ImportYearEvents(ds, 2025, znms), 4);
    const QString jan = solarOf("2024.12.20");
    const QStringList first = days(2025);
    EXPECT_EQ(first,
              QStringList({jan + "|2024.12.20|제사|제사",
                           "2025.05.05|" + lunarOf("2025.05.05") +
                               "|(생일기념)홍길동,어린이날|"
                               "(생일기념)홍길동/어린이날",
                           "2025.05.08|" + lunarOf("2025.05.08") + "|(생일/아들)김철수|(생일/아들)김철수",
                           "2025.05.09|" + lunarOf("2025.05.09") + "|(생일)박영희|(생일)박영희"}));
    EXPECT_EQ(qb::ledgers::ImportYearEvents(ds, 2025, znms), 4);
    EXPECT_EQ(days(2025), first);
    EXPECT_TRUE(days(2026).isEmpty());
}
