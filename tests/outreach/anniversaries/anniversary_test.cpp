// Anniversaries: a row's dates, the checks of a save, the anniversary window
// with its planner lines, and the solar or lunar choice.
#include "common/elsewhere.h"
#include "core/print_qstring.h"
#include "core/tables/tables_support.h"

#include "core/kit/TxGrid.h"
#include "core/kit/kit_test_util.h"
#include "core/kit/xCalendar.h"
#include "core/kit/xEdit.h"
#include "core/kit/xMessage.h"
#include "core/tables/uLibQB.h"
#include "core/tables/uLibZN.h"
#include "core/tables/xDataFolder.h"
#include "core/module/xModule.h"
#include "core/requests/xOutreachWindows.h"
#include "core/codes/xTable.h"
#include "core/requests/xYearMemo.h"
#include "orders/customers/GuestRecords.h"
#include "outreach/anniversaries/AnniversaryRecords.h"
#include "outreach/Outreach.h"
#include "outreach/anniversaries/TFormZNDays.h"
#include "outreach/anniversaries/TFormZNStatYang.h"
#include "platform/seams/clock.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace qb::outreach;
using qb::tables::DataSet;

namespace {

// The owner key as ZNMS01 holds it: the letter "M", then the customer's number right-aligned in
// ten places, just as QBM01 has it. ZNMS00 takes the number without the letter.
const QString kOwner = "M         1";

// Goes from solar to lunar through the program's own converter and drops the leap flag it hands
// back. Expectations built with this check that a row agrees with the converter; the literal lunar
// dates further down check the conversion itself.
QString lunarOf(const QString& solar) {
    bool leap = false;
    return xCalendarPick(solar, leap, "N");
}

// A data folder with the customer 고객갑 (number 1) and the clock on 2025.03.01.
struct AnniversaryFixture : TablesFixture, ::testing::Test {
    qb::kit::MessageScript messages;
    AnniversaryFixture() {
        xPrepareDataFolder(data());
        // Drops whatever preparing the folder may have reported, so a test's message count starts
        // at zero.
        messages.clear();
        // Makes 2025 "this year" for the window tests: the age, the date in ZNDM05 and the year of
        // the second planner line all follow from it.
        qb::Clock::setFixed(QDateTime(QDate(2025, 3, 1), QTime(10, 0)));
        DataSet qbm;
        OpenQBM(data(), qbm, true, false);
        qbm.append([](DataSet& d) {
            d.setField("QBM01", "         1");
            d.setField("QBM03", "고객갑");
            d.setField("QBM04", "VIP");
            d.setField("QBM21", "123-456");
            d.setField("QBM22", "서울시 가나구");
            d.setField("QBM23", "다라동 12");
            d.setField("QBM24", "02-123-4567");
            d.setField("QBM25", "010-1234-5678");
            // ZNM39 and ZNM49 get different values, so a copy that swapped them on the way to
            // ZNDM39 and ZNDM49 would show.
            d.setField("ZNM39", "2");
            d.setField("ZNM49", "1");
        });
    }

    // The name is passed in apart from the customer table. A test can therefore open the window
    // under a new name while the stored anniversary row still carries the old one.
    TAnniversaryOwner owner(const QString& name = "고객갑") const {
        return {kOwner, name, OpenQBM, "QBM01", qb::orders::FillGuestDMRecord};
    }

    // The anniversary rows, in record order: the named fields, trailing blanks dropped.
    QStringList rows(const QStringList& fields) {
        DataSet ds;
        OpenZNMS(data(), ds, false, false);
        ds.setOrder(0);
        QStringList out;
        for (ds.goTop(); !ds.eof(); ds.skip(1)) {
            QStringList values;
            for (const QString& f : fields)
                values << xTrimRight(ds.field(f));
            out << values.join('|');
        }
        return out;
    }
    // Each day record of the year table: "DATE|MEMO1" (line ends as "/").
    QStringList planner(int year) {
        DataSet ds;
        // Each year has its own planner table, so a line must be looked for under the year of its
        // solar day.
        OpenTIMEZN(data(), ds, false, false, year);
        ds.setOrderTag("DATE");
        QStringList out;
        for (ds.goTop(); !ds.eof(); ds.skip(1))
            out << ds.fieldTrim("DATE") + '|' + xTrimRight(ds.field("MEMO1")).replace("\r\n", "/");
        // A day record with an empty memo would still give "DATE|", so an empty list means that
        // the day records themselves are gone, not just their text.
        return out;
    }
};

// The window on the customer, shown.
struct DaysWindow : AnniversaryFixture {
    // Declared in the derived fixture, so the window is destroyed before the message script and
    // the data folder of the base.
    std::unique_ptr<TFormZNDays> w;
    // A second call builds a new window, so whatever that one still knows must have been stored.
    // The ASSERT leaves only this helper; the calling test runs on after a failure.
    void open(const QString& name = "고객갑") {
        w = std::make_unique<TFormZNDays>();
        w->SetOwner(owner(name));
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }
    ~DaysWindow() override {
        if (w) w->close();
    }
    // F2 or F3, then the boxes as typed (the calendar box typed too), then F12.
    void enter(int key, const QString& date, const QString& calendar, const QString& content,
               const QString& note) {
        pressKey(w.get(), key);
        // Stops before typing if the key did not open the entry with the date box focused; the
        // keystrokes would otherwise land elsewhere.
        ASSERT_TRUE(w->xEditZNMS02->hasFocus());
        typeText(w->xEditZNMS02, date);
        // These three boxes are set directly, without keystrokes. An empty or wrong mark therefore
        // reaches F12 as it is, and the calendar dialog that Enter opens in an empty box stays out
        // of the way.
        w->xEditZNMS03->SetText(calendar);
        w->xEditZNMS04->SetText(content);
        w->xEditZNMS08->SetText(note);
        pressKey(w.get(), Qt::Key_F12);
    }
};

} // namespace

// ---------------------------------------------------------------- a row's dates

TEST(AnniversaryDates, ThisYearsDaysByTheRowsCalendar) {
    struct Case {
        const char* date;
        const char* calendar;
        bool yearly;
        QString solar, lunar;
    };
    // A yearly row keeps its month and day and moves to the given year in its own calendar: lunar
    // 08.15 becomes lunar 2025.08.15, which is solar 2025.10.06. Lunar 2025.12.20 would be solar
    // 2026.02.07, as the one-off row shows, so the yearly row falls back to lunar 2024.12.20,
    // solar 2025.01.19. Two blanks give the same dates as "음". An empty solar date means the day
    // cannot be converted.
    const Case cases[] = {
        {"1970.05.05", "양", true, "2025.05.05", lunarOf("2025.05.05")},
        {"1970.08.15", "음", true, "2025.10.06", "2025.08.15"},
        // Lunar 12.20 of 2025 falls in 2026: last year's lunar day, this January.
        {"1970.12.20", "음", true, "2025.01.19", "2024.12.20"},
        {"1970.12.20", "  ", true, "2025.01.19", "2024.12.20"},
        // A leap-day birthday in a common year.
        {"1996.02.29", "양", true, "2025.03.01", lunarOf("2025.03.01")},
        // One-off rows keep their own date.
        {"2020.03.01", "양", false, "2020.03.01", lunarOf("2020.03.01")},
        {"2025.12.20", "음", false, "2026.02.07", "2025.12.20"},
        {"1899.12.01", "음", false, "", "1899.12.01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.date) + c.calendar);
        // The year is an argument, so this test needs neither the fixture nor a pinned clock.
        const TAnniversaryDates d = AnniversaryDates(c.date, c.calendar, c.yearly, 2025);
        EXPECT_EQ(d.Solar, c.solar);
        if (!c.solar.isEmpty()) {
            EXPECT_EQ(d.Lunar, c.lunar);
        }
    }
    // The birth year counts as one: 2025 - 1970 + 1 = 56. The text is right-aligned in three
    // places, hence the leading blank.
    EXPECT_EQ(AnniversaryAge("1970.05.05", 2025), " 56");
    EXPECT_EQ(AnniversaryAge("1970.05.05", 2024), " 55");
}

// Check returns the text of the refusal, and an empty text means the row may be saved. Calendar
// and date are judged together: day 30 of month 2 passes as lunar and fails as solar.
TEST(AnniversaryDates, ASaveRefusesWhatTheCalendarCannotPlace) {
    struct Case {
        const char* date;
        const char* calendar;
        bool yearly;
        bool ok;
    };
    // A lunar month has at most 30 days, so lunar 01.31 is refused. The mark must match exactly:
    // "양력" fails although it starts with "양". An empty mark is accepted with a valid solar date
    // but gets no lunar leeway, as 2025.02.30 shows. Lunar dates of 1850 and 1899 lie outside what
    // can be converted, yearly or not.
    for (const Case& c : {Case{"1970.05.05", "양", true, true}, Case{"1970.05.05", "  ", true, true},
                          Case{"1970.05.05", "", false, true}, Case{"2025.02.30", "음", true, true},
                          Case{"2025.02.30", "양", true, false}, Case{"2025.02.30", "", true, false},
                          Case{"    .  .  ", "양", true, false}, Case{"1970.05.05", "X", true, false},
                          Case{"1970.05.05", "양력", true, false}, Case{"1899.12.01", "음", true, false},
                          Case{"2025.13.01", "음", true, false}, Case{"2025.01.31", "음", true, false},
                          Case{"1850.01.01", "  ", false, false}})
        EXPECT_EQ(AnniversaryRecords::Check({c.date, c.calendar, "생일기념", "", c.yearly}, 2025).isEmpty(), c.ok)
            << c.date << ' ' << c.calendar;
}

// A yearly row has two planner lines, one for its original year and one for the given year. Each
// goes into the table of the year its solar day falls in: lunar 1970.12.20 is solar 1971.01.16, so
// it lands in the 1971 table. For 2025 the line stands on 2026.02.07, whereas AnniversaryDates
// steps back to January 2025 for the same row.
TEST_F(AnniversaryFixture, LunarRowsPutTheirLinesOnTheSolarDaysOfTheirYears) {
    const AnniversaryRecords records(data(), owner());
    struct Case {
        const char* date;
        QStringList lines; // "year:DATE|MEMO1"
    };
    const Case cases[] = {
        {"1970.08.15", {"1970:1970.09.15|(생일기념)고객갑", "2025:2025.10.06|(생일기념)고객갑"}},
        {"1970.12.20", {"1971:1971.01.16|(생일기념)고객갑", "2026:2026.02.07|(생일기념)고객갑"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date);
        const TAnniversaryInput in{c.date, "음", "생일기념", "", true};
        records.AddLines(in, 2025);
        QStringList lines;
        // Reading all four years shows a line in a wrong table as well as a missing one.
        for (int year : {1970, 1971, 2025, 2026})
            for (const QString& day : planner(year))
                lines << QString::number(year) + ':' + day;
        EXPECT_EQ(lines, c.lines);
        // Removal gets the row's lunar date, not the solar days, so it has to arrive at the same
        // two days as AddLines. The name is part of the row here because it is part of the line.
        records.RemoveLines({c.date, "음", "생일기념", "", "고객갑", true}, 2025);
        for (int year : {1970, 1971, 2025, 2026})
            EXPECT_TRUE(planner(year).isEmpty()) << year;
    }
}

// ---------------------------------------------------------------- the window

TEST_F(DaysWindow, ANewYearlyAnniversaryWritesItsRowItsTwoLinesAndTheAddresseeCopy) {
    open();
    EXPECT_EQ(w->windowTitle(), " 기념일관리");
    EXPECT_EQ(w->LabelCount->text(), "0 건");
    EXPECT_EQ(w->GroupBoxInput->title(), "자료조회");
    // The boxes stay locked until F2 or F3 starts an entry.
    EXPECT_FALSE(w->GroupBoxInput->isEnabled());

    pressKey(w.get(), Qt::Key_F2);
    EXPECT_EQ(w->GroupBoxInput->title(), "신규입력");
    EXPECT_TRUE(w->RadioButtonYearly->isChecked());
    typeText(w->xEditZNMS02, "19700505");
    pressKey(w.get(), Qt::Key_Return);
    ASSERT_TRUE(w->xEditZNMS03->hasFocus());
    // Enter in the empty calendar box asks; confirmed at once it is solar.
    whenModalOf<TFormZNStatYang>([](TFormZNStatYang* d) {
        EXPECT_EQ(d->windowTitle(), " 양력/음력구분");
        EXPECT_TRUE(d->RadioButtonYang->isChecked());
        pressKey(d, Qt::Key_F12);
    });
    // This key press returns only after the dialog has closed, so the handler that answers it had
    // to be registered beforehand.
    pressKey(w.get(), Qt::Key_Return);
    EXPECT_EQ(w->xEditZNMS03->Text(), "양");
    activate(w.get());
    // The focus comes back with the activation, which a busy machine may deliver late.
    EXPECT_TRUE(focusArrives(w->xEditZNMS04));
    typeText(w->xEditZNMS04, "생일기념");
    pressKey(w.get(), Qt::Key_Return);
    typeText(w->xEditZNMS08, "메모");
    pressKey(w.get(), Qt::Key_F12);
    // A refused save would have left a message here, and its text is printed on failure.
    EXPECT_EQ(messages.count(), 0) << qPrintable(messages.last());
    EXPECT_EQ(w->GroupBoxInput->title(), "자료조회");
    EXPECT_EQ(w->LabelCount->text(), "1 건");

    // ZNMS02M repeats the month and day of ZNMS02, and ZNMS05 is "Y" for a yearly row. The age
    // keeps its leading blank because rows() trims on the right only.
    EXPECT_EQ(rows({"ZNMS00", "ZNMS01", "ZNMS02", "ZNMS02M", "ZNMS03", "ZNMS04", "ZNMS05", "ZNMS06", "ZNMS07",
                    "ZNMS08", "ZNDM04", "ZNDM05", "ZNDM06", "ZNDM13"}),
              QStringList("         1|" + kOwner + "|1970.05.05|05.05|양|생일기념|Y|고객갑||메모| 56|2025.05.05|" +
                          lunarOf("2025.05.05") + "|M"));
    // The customer's telephone, mobile, grade and address: slots 3, 4, 5 and 12 to 16.
    EXPECT_EQ(rows({"ZNDM02", "ZNDM08", "ZNDM09", "ZNDM11", "ZNDM12", "ZNDM21", "ZNDM22", "ZNDM23", "ZNDM24",
                    "ZNDM31", "ZNDM32", "ZNDM33", "ZNDM39", "ZNDM49"}),
              QStringList("||02-123-4567|010-1234-5678|VIP|||||123-456|서울시 가나구|다라동 12|2|1"));
    // The note follows the content after a slash inside the brackets; without a note the slash is
    // left out too, as the other tests show.
    EXPECT_EQ(planner(1970), QStringList("1970.05.05|(생일기념/메모)고객갑"));
    EXPECT_EQ(planner(2025), QStringList("2025.05.05|(생일기념/메모)고객갑"));

    // Deleting asks, then takes both lines and both days with the row.
    messages.answer(true);
    // The question comes up during this key press, so its answer had to be queued before.
    pressKey(w.get(), Qt::Key_F4);
    EXPECT_EQ(messages.last(), "1970.05.05 / 생일기념\r\r확실히 삭제하겠습니까?");
    EXPECT_TRUE(rows({"ZNMS01"}).isEmpty());
    EXPECT_TRUE(planner(1970).isEmpty());
    EXPECT_TRUE(planner(2025).isEmpty());
    EXPECT_EQ(w->LabelCount->text(), "0 건");
}

// Another PC renumbers the customer (1 to 3, his rows going along) while his
// anniversaries are open here: F12 stores nothing and says so; the window
// lists his rows under 3, where the next F12 stores.
TEST_F(DaysWindow, ACustomerRenumberedElsewhereGetsNoRowUnderHisOldNumber) {
    open();
    enter(Qt::Key_F2, "19700505", "양", "생일기념", "");
    // The change happens behind the open window, whose OwnerKey still holds number 1 when the next
    // F12 comes.
    ASSERT_TRUE(runElsewhere([&] {
        qb::orders::GuestRecords(data()).MoveGuestLinks("         1", "         3");
        DataSet qbm;
        OpenQBM(data(), qbm, false, false);
        // Record 1 is the one customer the fixture appended. His links were moved first; his own
        // number follows.
        qbm.go(1);
        qbm.change([](DataSet& d) { d.setField("QBM01", "         3"); });
    }));
    enter(Qt::Key_F2, "19800101", "양", "결혼기념", "");
    // Comparing the whole list of texts also proves that the first save said nothing.
    EXPECT_EQ(messages.texts(), QStringList{xOwnerRenumberedText("고객", {"         1", "         3"})});
    // One row remains, the earlier one under its new number; the wedding entry was not stored
    // under either number.
    EXPECT_EQ(rows({"ZNMS00", "ZNMS01", "ZNMS04"}), QStringList({"         3|M         3|생일기념"}));
    EXPECT_EQ(w->OwnerKey, "M         3");
    EXPECT_EQ(w->LabelCount->text(), "1 건");
    // The refused entry is made again from the start, now under the key the window took over.
    enter(Qt::Key_F2, "19800101", "양", "결혼기념", "");
    EXPECT_EQ(rows({"ZNMS00", "ZNMS01", "ZNMS04"}),
              QStringList({"         3|M         3|생일기념", "         3|M         3|결혼기념"}));
    EXPECT_EQ(w->LabelCount->text(), "2 건");
}

TEST_F(DaysWindow, AChangeMovesBothLinesAndADeleteFindsLinesOfTheStoredAndTheCurrentName) {
    open();
    enter(Qt::Key_F2, "19700505", "양", "결혼기념", "");
    enter(Qt::Key_F3, "19700506", "양", "결혼기념", "");
    EXPECT_EQ(rows({"ZNMS02", "ZNDM05"}), QStringList("1970.05.06|2025.05.06"));
    EXPECT_EQ(planner(1970), QStringList("1970.05.06|(결혼기념)고객갑"));
    // One line per year is left, so the change took the lines of 05.05 away as well as writing
    // those of 05.06.
    EXPECT_EQ(planner(2025), QStringList("2025.05.06|(결혼기념)고객갑"));
    w->close();

    // The customer was renamed since: the lines of both names go.
    UpdateYearMemo(data(), {"A", "1970.05.06", "양", "결혼기념", "", "새이름"});
    UpdateYearMemo(data(), {"A", "2025.05.06", "양", "결혼기념", "", "새이름"});
    // The stored row still says 고객갑 while the window now has 새이름. Both planner days hold a line
    // for each name, and a delete that looked for just one name would leave the other behind.
    open("새이름");
    messages.answer(true);
    pressKey(w.get(), Qt::Key_F4);
    EXPECT_TRUE(planner(1970).isEmpty());
    EXPECT_TRUE(planner(2025).isEmpty());
}

TEST_F(DaysWindow, AnImpossibleDateOrMarkIsRefusedAndNothingIsWritten) {
    open();
    enter(Qt::Key_F2, "19700505", "양", "생일기념", "");
    // Taken after one valid save, so the comparison at the end covers the row, its dates and the
    // planner lines of both years.
    const QStringList before = rows({"ZNMS02", "ZNMS03", "ZNDM05"}) + planner(1970) + planner(2025);
    struct Case {
        int key;
        const char* date;
        const char* calendar;
        const char* says;
    };
    // A day the month lacks is refused by its box, with the month's days.
    for (const Case& c : {Case{Qt::Key_F2, "20250230", "양", "2025년 2월은 1일부터 28일까지입니다."},
                          Case{Qt::Key_F2, "", "양", "올바른 날짜가 아닙니다"},
                          Case{Qt::Key_F3, "19700505", "X", "양음구분은"},
                          Case{Qt::Key_F2, "18991201", "음", "바꿀 수 없는 날짜"}}) {
        SCOPED_TRACE(c.date);
        // Counts from zero for each case, so exactly one message means that the refusal is not
        // reported a second time by a later check.
        messages.clear();
        enter(c.key, c.date, c.calendar, "생일기념", "");
        ASSERT_EQ(messages.count(), 1);
        EXPECT_TRUE(messages.last().contains(c.says)) << qPrintable(messages.last());
        // A refused save leaves the entry open for correction; Escape then ends it, so the next
        // case can start with its own key.
        EXPECT_TRUE(w->editing());
        pressKey(w.get(), Qt::Key_Escape);
        EXPECT_FALSE(w->editing());
    }
    EXPECT_EQ(rows({"ZNMS02", "ZNMS03", "ZNDM05"}) + planner(1970) + planner(2025), before);
}

TEST_F(DaysWindow, AOneOffEventKeepsItsOwnDatesAndTheDefaultIsKept) {
    open();
    // The ticked box makes "once" the preset of a new entry, which F2 shows at once.
    w->CheckBoxDataA->setChecked(true);
    pressKey(w.get(), Qt::Key_F2);
    EXPECT_TRUE(w->RadioButtonOnce->isChecked());
    pressKey(w.get(), Qt::Key_Escape);
    enter(Qt::Key_F2, "20200301", "양", "개업기념", "");
    // The age is still counted to this year, 2025 - 2020 + 1 = 6, although both dates stay in
    // 2020.
    EXPECT_EQ(rows({"ZNMS02", "ZNMS05", "ZNDM04", "ZNDM05", "ZNDM06"}),
              QStringList("2020.03.01|N|  6|2020.03.01|" + lunarOf("2020.03.01")));
    // No copy in this year's planner.
    EXPECT_EQ(planner(2020), QStringList("2020.03.01|(개업기념)고객갑"));
    EXPECT_TRUE(planner(2025).isEmpty());
    EXPECT_EQ(w->RadioButtonOnce->isChecked(), true);
    w->close();
    // The "Y" passed here is the value for a missing entry, so reading "D" proves that the choice
    // was written.
    EXPECT_EQ(xReadString("ZNDays", "DataA", "Y"), "D");

    open();
    EXPECT_TRUE(w->CheckBoxDataA->isChecked());
}

TEST_F(DaysWindow, AnOwnerWithoutRowsHasNothingToDelete) {
    // Another customer's row is not this owner's.
    DataSet ms;
    // Written straight into the table, past the window, with the owner key "M         2" against
    // the window's "M         1".
    OpenZNMS(data(), ms, true, false);
    ms.append([](DataSet& d) {
        d.setField("ZNMS01", "M         2");
        d.setField("ZNMS02", "1980.01.01");
    });
    open();
    EXPECT_EQ(w->LabelCount->text(), "0 건");
    // No answer is queued: with an empty list F4 must report at once and not ask whether to
    // delete.
    pressKey(w.get(), Qt::Key_F4);
    EXPECT_EQ(messages.last(), "삭제할 자료가 없습니다.\r\r확인 후 다시 작업바랍니다.");
    EXPECT_EQ(rows({"ZNMS01"}), QStringList("M         2"));
}

TEST_F(DaysWindow, TheCaptionsOpenTheCalendarChoiceAndTheContentList) {
    for (const char* content : {"생일기념", "결혼기념"}) {
        DataSet with;
        OpenZNWITH(data(), with, true, false);
        with.append([&](DataSet& d) { d.setField("ZNMS04", content); });
    }
    open();
    pressKey(w.get(), Qt::Key_F2);
    // A value other than the dialog's own preset, so a cancelled choice that wrote "양" anyway
    // would be noticed.
    w->xEditZNMS03->SetText("음");
    // A cancelled choice leaves the box as it was.
    whenModalOf<TFormZNStatYang>([](TFormZNStatYang* d) { pressKey(d, Qt::Key_Escape); });
    w->StaticTextZNMS03->click();
    EXPECT_EQ(w->xEditZNMS03->Text(), "음");
    activate(w.get());

    // Enter in the empty content box picks from the list "ZNMS04"; the note is next.
    w->xEditZNMS04->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->xEditZNMS04->hasFocus(); }, kModalWaitMs));
    whenModalOf<TFormZNTable>([](TFormZNTable* d) {
        // The list opens on its first entry, so one step down reaches 결혼기념, the content appended
        // second.
        pressKey(d, Qt::Key_Down);
        pressKey(d, Qt::Key_Return);
    });
    pressKey(w.get(), Qt::Key_Return);
    EXPECT_EQ(w->xEditZNMS04->Text(), "결혼기념");
    activate(w.get());
    EXPECT_TRUE(QTest::qWaitFor([&] { return w->xEditZNMS08->hasFocus(); }, kModalWaitMs)) << qPrintable(
        QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString("none"));
}

TEST(SolarLunarChoice, TheTickedButtonGivesTheMarkAndCancelGivesNone) {
    ProgramDirFixture dir;
    struct Case {
        const char* radio; // empty: as it opens
        int key;
        bool chosen;
        QString answer;
    };
    for (const Case& c : {Case{"", Qt::Key_F12, true, "양"}, Case{"RadioButtonUm", Qt::Key_F12, true, "음"},
                          Case{"RadioButtonNo", Qt::Key_F12, true, "  "},
                          Case{"RadioButtonUm", Qt::Key_Escape, false, "그대로"}}) {
        SCOPED_TRACE(c.radio);
        whenModalOf<TFormZNStatYang>([&](TFormZNStatYang* d) {
            if (*c.radio) d->findChild<QRadioButton*>(c.radio)->setChecked(true);
            pressKey(d, c.key);
        });
        // A start value the dialog cannot produce: after Escape it must still be there, which
        // shows that Ask leaves the variable alone on cancel.
        QString answer = "그대로";
        EXPECT_EQ(TFormZNStatYang::Ask(nullptr, answer), c.chosen);
        EXPECT_EQ(answer, c.answer);
    }
    // The installed entry asks the same dialog.
    install();
    whenModalOf<TFormZNStatYang>([](TFormZNStatYang* d) { pressKey(d, Qt::Key_F12); });
    QString answer;
    // The handler above waits for TFormZNStatYang, so the call gets its answer only if install()
    // has tied this entry to that dialog.
    EXPECT_TRUE(xChooseSolarLunar(nullptr, answer));
    EXPECT_EQ(answer, "양");
}
