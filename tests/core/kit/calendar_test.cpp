// The calendar: the solar/lunar converter against the published lunar calendar,
// the month view, and the picker driven by keys and clicks.
#include "core/print_qstring.h"
#include "common/tempdir.h"
#include "core/kit/TFormZNCalendar.h"
#include "core/kit/xCalendar.h"
#include "core/module/xModule.h"
#include "platform/ini/inifile.h"
#include "platform/seams/clock.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

namespace {

const QString kNoDate = QStringLiteral("0000.00.00");

QDate day(const char* text) {
    return QDate::fromString(QLatin1String(text), QStringLiteral("yyyy.MM.dd"));
}

QString lunarText(int y, int m, int d) {
    return QStringLiteral("%1.%2.%3")
        .arg(y, 4, 10, QLatin1Char('0'))
        .arg(m, 2, 10, QLatin1Char('0'))
        .arg(d, 2, 10, QLatin1Char('0'));
}

// The reference list: the solar date of the first day of every lunar month,
// listed independently of the program's table (see scripts/lunar).
struct MonthStart {
    int year, month;
    bool leap;
    QDate first;
};
struct Reference {
    QList<MonthStart> months;
    QDate last;
};

Reference loadReference() {
    Reference r;
    QFile f(QStringLiteral(QB_FIXTURES_DIR "/calendar/lunar_month_starts.txt"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
    while (!f.atEnd()) {
        const QStringList p = QString::fromLatin1(f.readLine()).split(' ', Qt::SkipEmptyParts);
        if (p.size() == 2 && p[0] == "END") r.last = QDate::fromString(p[1].trimmed(), "yyyy.MM.dd");
        if (p.size() == 4)
            r.months.append(
                {p[0].toInt(), p[1].toInt(), p[2] == "1", QDate::fromString(p[3].trimmed(), "yyyy.MM.dd")});
    }
    return r;
}

} // namespace

// Every day of the table, both ways.
TEST(Calendar, AgreesWithThePublishedCalendarOnEveryDay) {
    const Reference ref = loadReference();
    ASSERT_GT(ref.months.size(), 1800);
    ASSERT_EQ(ref.last, day("2050.12.31"));

    int solarDays = 0, leapDays = 0, lunarDays = 0;
    QDate d = day("1901.01.01");
    qsizetype m = 0;
    for (; d <= ref.last; d = d.addDays(1)) {
        while (m + 1 < ref.months.size() && ref.months[m + 1].first <= d)
            ++m;
        const MonthStart& s = ref.months[m];
        const QString expected = lunarText(s.year, s.month, int(s.first.daysTo(d)) + 1);
        bool leap = !s.leap;
        ASSERT_EQ(TFormZNCalendar::ConvertDate(xDateStr(d), leap, "N"), expected)
            << xDateStr(d).toStdString();
        ASSERT_EQ(leap, s.leap) << xDateStr(d).toStdString();
        ++solarDays;
        leapDays += s.leap;
    }
    EXPECT_EQ(solarDays, 54787);
    EXPECT_GT(leapDays, 1500);

    // Lunar to solar for every day of the regular months whose solar days the
    // table covers (from solar 1901 on, so the end of lunar 1900 as well); a
    // day of a leap month asked for gives the same day of the regular month.
    for (qsizetype i = 0; i < ref.months.size(); ++i) {
        const MonthStart& s = ref.months[i];
        if (s.year < 1900) continue;
        const QDate end = i + 1 < ref.months.size() ? ref.months[i + 1].first : ref.last.addDays(1);
        const int length = int(s.first.daysTo(end));
        ASSERT_TRUE(length == 29 || length == 30 || i + 1 == ref.months.size()) << s.year << "." << s.month;
        if (s.leap) continue;
        for (int n = 1; n <= length; ++n) {
            bool leap = true;
            const QString lunar = lunarText(s.year, s.month, n);
            const QDate solar = s.first.addDays(n - 1);
            ASSERT_EQ(TFormZNCalendar::ConvertDate(lunar, leap, "R"),
                      solar.year() < 1901 ? kNoDate : xDateStr(solar))
                << lunar.toStdString();
            ASSERT_TRUE(leap); // not touched in this direction
            ++lunarDays;
        }
    }
    EXPECT_GT(lunarDays, 53000);
}

TEST(Calendar, KnownYearsAndDates) {
    struct Case {
        const char* date;
        const char* mode;
        const char* result;
        bool leap;
    } cases[] = {
        // Lunar 1902: new year, lunar date of 1 January, and back.
        {"1902.02.08", "N", "1902.01.01", false},
        {"1902.01.01", "R", "1902.02.08", false},
        {"1902.01.01", "N", "1901.11.22", false},
        // Lunar 1903: a leap month after month 5.
        {"1903.01.29", "N", "1903.01.01", false},
        {"1903.01.01", "N", "1902.12.03", false},
        {"1903.06.25", "N", "1903.05.01", true},
        {"1903.07.23", "N", "1903.05.29", true},
        {"1903.07.24", "N", "1903.06.01", false},
        {"1903.05.01", "R", "1903.05.27", false}, // the regular month 5
        {"1903.06.01", "R", "1903.07.24", false},
        // 2016's lunar new year fell on 8 February.
        {"2016.02.08", "N", "2016.01.01", false},
        {"2016.01.01", "R", "2016.02.08", false},
        {"2016.02.09", "N", "2016.01.02", false},
        {"2026.12.12", "N", "2026.11.04", false},
        // Solar 1 January 2034 lies in the leap eleventh month of 2033.
        {"2034.01.01", "N", "2033.11.11", true},
        // A 30th asked of a 29-day month runs on into the next day.
        {"2024.01.30", "R", "2024.03.10", false},
        // The ends of the table.
        {"1901.01.01", "N", "1900.11.11", false},
        {"1900.11.11", "R", "1901.01.01", false},
        {"1901.02.18", "N", "1900.12.30", false},
        {"1900.12.30", "R", "1901.02.18", false},
        {"2050.12.31", "N", "2050.11.18", false},
        {"2050.11.18", "R", "2050.12.31", false},
    };
    for (const Case& c : cases) {
        bool leap = !c.leap;
        EXPECT_EQ(xCalendarPick(c.date, leap, c.mode), c.result) << c.date << " " << c.mode;
        if (QLatin1String(c.mode) == QLatin1String("N")) {
            EXPECT_EQ(leap, c.leap) << c.date;
        }
    }

    // The month lengths of lunar 1902, first day to first day.
    const int lengths1902[] = {30, 29, 30, 29, 29, 30, 29, 30, 29, 30, 30, 30};
    bool leap = false;
    for (int m = 1; m <= 12; ++m) {
        const QDate a = day(qPrintable(xCalendarPick(lunarText(1902, m, 1), leap, "R")));
        const QDate b = m < 12 ? day(qPrintable(xCalendarPick(lunarText(1902, m + 1, 1), leap, "R")))
                               : day(qPrintable(xCalendarPick("1903.01.01", leap, "R")));
        EXPECT_EQ(a.daysTo(b), lengths1902[m - 1]) << m;
    }
}

TEST(Calendar, OutsideTheTableOrNotADate) {
    const char* const dates[] = {"1900.12.31", "2051.01.01", "    .  .  ", "",        "abcd.ef.gh",
                                 "2024.13.01", "2024.00.10", "2024.02.30", "2024.1.5"};
    for (const char* date : dates) {
        for (const char* mode : {"N", "R"}) {
            if (QLatin1String(date) == QLatin1String("2024.02.30") &&
                QLatin1String(mode) == QLatin1String("R"))
                continue; // a lunar 30th is a date
            bool leap = true;
            EXPECT_EQ(TFormZNCalendar::ConvertDate(date, leap, mode), kNoDate) << date << " " << mode;
            EXPECT_TRUE(leap) << date;
        }
    }
    bool leap = false;
    EXPECT_EQ(TFormZNCalendar::ConvertDate("2050.11.19", leap, "R"), kNoDate); // past the published data
    EXPECT_EQ(TFormZNCalendar::ConvertDate("2050.12.01", leap, "R"), kNoDate);
    EXPECT_EQ(TFormZNCalendar::FirstYear(), 1901);
    EXPECT_EQ(TFormZNCalendar::LastYear(), 2050);
}

// ---------------------------------------------------------------- the window

TEST(Calendar, MonthView) {
    ProgramDirFixture prog;
    TFormZNCalendar form;
    EXPECT_EQ(form.windowTitle(), " 달력");
    EXPECT_EQ(form.AdvSpinEditYYYY->minimum(), 1901);
    EXPECT_EQ(form.AdvSpinEditYYYY->maximum(), 2050);

    // September 2024 starts on a Sunday: the first row is the week before.
    form.SelectedDate = day("2024.09.15");
    form.ShowMonth();
    auto cell = [&](int i) { return form.StaticText[size_t(i - 1)]; };
    EXPECT_EQ(form.findChild<QLabel*>("StaticText08"), cell(8));
    EXPECT_EQ(cell(1)->text(), "25");
    EXPECT_FALSE(cell(1)->isEnabled());
    EXPECT_EQ(cell(8)->text(), "1");
    EXPECT_TRUE(cell(8)->isEnabled());
    EXPECT_EQ(cell(22)->text(), "15");
    EXPECT_EQ(cell(22)->palette().color(QPalette::Window), QColor(255, 255, 0));
    EXPECT_EQ(cell(21)->palette().color(QPalette::Window), QColor(255, 255, 255));
    EXPECT_EQ(cell(37)->text(), "30");
    EXPECT_EQ(cell(38)->text(), "1");
    EXPECT_FALSE(cell(38)->isEnabled());
    EXPECT_EQ(form.LabelDate->text(), "2024.09.15");
    EXPECT_EQ(form.LabelUmDay->text(), "4357년 08월 13일 (평달)");
    EXPECT_EQ(form.LabelKanJi->text(), "갑진(甲辰)년 / 용");

    // A month starting on Saturday, in a leap month; the animal with its blanks.
    form.SelectedDate = day("1984.12.01");
    form.ShowMonth();
    EXPECT_EQ(cell(1)->text(), "25");
    EXPECT_EQ(cell(7)->text(), "1");
    EXPECT_EQ(form.LabelKanJi->text(), "갑자(甲子)년 / 쥐  ");
    EXPECT_EQ(form.LabelUmDay->text(), "4317년 10월 09일 (윤달)");

    // Outside the table the lunar labels stay empty.
    form.SelectedDate = day("2051.03.01");
    form.ShowMonth();
    EXPECT_EQ(form.LabelDate->text(), "2051.03.01");
    EXPECT_TRUE(form.LabelUmDay->text().isEmpty());
    EXPECT_TRUE(form.LabelKanJi->text().isEmpty());
}

TEST(Calendar, PickerOpensOnTodayMovesAndReturnsTheChosenDay) {
    ProgramDirFixture prog;
    qb::Clock::setFixed(QDateTime(day("2024.01.31"), QTime(10, 0)));

    QStringList seen;
    QTimer::singleShot(0, [&] {
        auto* form = qobject_cast<TFormZNCalendar*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        seen << form->LabelDate->text();
        EXPECT_EQ(form->pos(), QPoint(12, 120)); // the default place

        QTest::keyClick(form, Qt::Key_Down); // the last day of January, a week on
        seen << form->LabelDate->text() << QString::number(form->AdvSpinEditMM->value());
        QTest::keyClick(form->ButtonSelect, Qt::Key_Left); // keys reach the window first
        QTest::keyClick(form, Qt::Key_Up);
        QTest::keyClick(form, Qt::Key_Right);
        seen << form->LabelDate->text();

        // Spinners: month 13 is January of the next year, 0 December before.
        form->AdvSpinEditMM->setValue(13);
        seen << form->LabelDate->text() << QString::number(form->AdvSpinEditYYYY->value());
        form->AdvSpinEditMM->setValue(0);
        seen << form->LabelDate->text();
        form->SelectedDate = day("2024.02.29");
        form->AdvSpinEditYYYY->setValue(2023);
        seen << form->LabelDate->text();
        form->AdvSpinEditMM->setValue(3);
        seen << form->LabelDate->text();

        // A click on a day of the month, then F12.
        QLabel* target = nullptr;
        for (QLabel* c : form->StaticText)
            if (c->isEnabled() && c->text() == "15") target = c;
        ASSERT_NE(target, nullptr);
        QTest::mouseClick(target, Qt::LeftButton);
        seen << form->LabelDate->text();
        QTest::mouseClick(form->StaticText[0], Qt::LeftButton); // a day of February: disabled
        seen << form->LabelDate->text();
        QTest::keyClick(form, Qt::Key_F12);
    });
    QString picked;
    EXPECT_TRUE(xCalendar(picked));
    EXPECT_EQ(picked, "2023.03.15");
    EXPECT_EQ(seen, (QStringList{"2024.01.31", "2024.02.07", "2", "2024.01.31", "2025.01.31", "2025",
                                 "2024.12.31", "2023.02.28", "2023.03.28", "2023.03.15", "2023.03.15"}));

    // The place is kept; Esc cancels and still hands back the day shown.
    const qb::IniFile ini(prog.path("LOG/ZNPOSITION.INI"));
    EXPECT_EQ(ini.readString("xCalendar", "TOP", ""), "120");
    EXPECT_EQ(ini.readString("xCalendar", "LEFT", ""), "12");
    QTimer::singleShot(0, [] {
        auto* form = qobject_cast<TFormZNCalendar*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        QTest::keyClick(form, Qt::Key_Right);
        QTest::keyClick(form, Qt::Key_Escape);
    });
    EXPECT_FALSE(xCalendar(picked));
    EXPECT_EQ(picked, "2024.02.01");

    // A double click chooses at once.
    QTimer::singleShot(0, [] {
        auto* form = qobject_cast<TFormZNCalendar*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        for (QLabel* c : form->StaticText)
            if (c->isEnabled() && c->text() == "3") QTest::mouseDClick(c, Qt::LeftButton);
    });
    EXPECT_TRUE(xCalendar(picked));
    EXPECT_EQ(picked, "2024.01.03");
}
