/*
 * Reads, sorts, merges and writes the day rows of a year table, and turns monthly and yearly
 * events into memo lines. Slot edits go through StoreYearSlotChanges, which compares what was
 * shown with what was typed and merges the difference into the stored row. Events take another
 * path: the days are worked out first (YearMonthEventDays, YearEventDays), then each line is
 * handed to YearMemoFileLine. No state is kept between calls; the slot and memo writers act on the
 * data set's current row, while AddYearDay and RecomputeYearLunar move it.
 */
#include "ledgers/planner/YearRecords.h"

#include "core/kit/xCalendar.h"
#include "core/tables/DataSet.h"
#include "core/module/xModule.h"
#include "core/requests/xYearMemo.h"

#include <QCoreApplication>
#include <QDate>

namespace qb::ledgers {

namespace {

const QString kYearNoDay = QStringLiteral("0000.00.00");

QString yearTwoDigits(int n) {
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

QString yearNumberText(int year) {
    return QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0'));
}

// An untouched time box gives "  :  ", which trims to ":". A half-typed time such as "  :30" is
// not empty and takes part in the sort.
bool isEmptyYearTime(const QString& time) {
    const QString t = xTrim(time);
    return t.isEmpty() || t == QLatin1String(":");
}

// The solar day of a lunar date, or empty outside the calendar.
QString solarOfLunar(const QString& lunar) {
    bool leap = false;
    const QString solar = xCalendarPick(lunar, leap, QStringLiteral("R"));
    return solar == kYearNoDay ? QString() : solar;
}

// Unlike solarOfLunar, this passes the calendar's answer on as it is, without turning "0000.00.00"
// into an empty text.
QString lunarOfSolar(const QString& solar) {
    bool leap = false;
    return xCalendarPick(solar, leap, QStringLiteral("N"));
}

} // namespace

QString YearTimeField(int slot) {
    return QLatin1Char('H') + yearTwoDigits(slot);
}

QString YearTextField(int slot) {
    return QLatin1Char('T') + yearTwoDigits(slot);
}

// The result has exactly kYearSlotCount entries, slot n at index n - 1; StoreYearSlotChanges
// indexes it on that promise.
QList<YearSlot> ReadYearSlots(const kit::TxCursor& row) {
    QList<YearSlot> slotList;
    for (int n = 1; n <= kYearSlotCount; ++n) {
        const QString time = row.field(YearTimeField(n));
        slotList.append({isEmptyYearTime(time) ? kYearNoTime : time, xTrim(row.field(YearTextField(n)))});
    }
    return slotList;
}

// Times compare as text, which is right for two-digit hours ("09:30" before "14:00"). Example:
// 14:00, empty, 09:30. The first pass swaps slots 1 and 3, giving 09:30, empty, 14:00; the second
// moves the empty one back, giving 09:30, 14:00, empty.
QList<YearSlot> SortYearSlots(QList<YearSlot> slotList) {
    for (YearSlot& s : slotList)
        if (isEmptyYearTime(s.time)) s.time = kYearNoTime;
    for (qsizetype i = 0; i + 1 < slotList.size(); ++i) {
        for (qsizetype j = i + 1; j < slotList.size(); ++j) {
            const bool emptyI = slotList[i].time == kYearNoTime;
            const bool emptyJ = slotList[j].time == kYearNoTime;
            // A blank sorts below a digit, so by text alone the empty slots would come first; both
            // tests of emptiness are needed to push them to the end.
            if ((slotList[i].time > slotList[j].time && !emptyJ) || (emptyI && !emptyJ))
                std::swap(slotList[i], slotList[j]);
        }
    }
    return slotList;
}

void StoreYearSlots(tables::DataSet& ds, const QList<YearSlot>& slotList) {
    ds.change([&](tables::DataSet& d) {
        for (int n = 1; n <= kYearSlotCount; ++n) {
            // A list shorter than 30 clears the remaining slots, and entries past 30 are ignored.
            // No slot is compared with what is stored.
            const YearSlot s = slotList.value(n - 1, {kYearNoTime, {}});
            d.setField(YearTimeField(n), s.time);
            d.setField(YearTextField(n), s.text);
        }
    });
}

// Example: the boxes showed 09:00 in slot 1, the user typed 08:00 in slot 2, and another PC has
// meanwhile stored 10:00 in slot 3. Only slot 2 counts as changed. Sorted, the day is 08:00,
// 09:00, 10:00, so slots 1 and 2 are written and slot 3 is left alone.
bool StoreYearSlotChanges(tables::DataSet& ds, const QList<YearSlot>& shown, const QList<YearSlot>& typed,
                          bool sort) {
    const auto time = [](const QString& t) { return isEmptyYearTime(t) ? kYearNoTime : t; };
    QList<int> changed;
    // Names the fields to be checked for another user's change. Slots moved only by the sort are
    // not listed: their new content comes from the row as read inside the change, not from the
    // boxes.
    QStringList checked;
    for (int n = 1; n <= kYearSlotCount; ++n) {
        const YearSlot was = shown.value(n - 1, {kYearNoTime, {}});
        const YearSlot now = typed.value(n - 1, {kYearNoTime, {}});
        // Both sides are normalized first, so a time stored blank and the box's "  :  " do not
        // count as an edit.
        if (time(was.time) == time(now.time) && xTrim(was.text) == xTrim(now.text)) continue;
        changed << n;
        checked << YearTimeField(n) << YearTextField(n);
    }
    if (changed.isEmpty()) return false;
    ds.change(
        [&](tables::DataSet& d) {
            // Read inside the change, not before it, so that appointments stored since the day was
            // shown are merged and sorted too.
            const QList<YearSlot> stored = ReadYearSlots(d);
            QList<YearSlot> day = stored;
            for (const int n : std::as_const(changed))
                day[n - 1] = {time(typed.value(n - 1).time), xTrim(typed.value(n - 1).text)};
            const QList<YearSlot> sorted = sort ? SortYearSlots(day) : day;
            for (int n = 1; n <= kYearSlotCount; ++n) {
                // Unsorted, only the changed slots are written; sorted, the
                // slots the sort moved too. A slot that stays as it is stored
                // (an empty one stored blank included) is not written, so
                // that another user's change of it still counts as theirs.
                if (!sort && !changed.contains(n)) continue;
                if (sort && !changed.contains(n) && sorted[n - 1] == stored[n - 1]) continue;
                d.setField(YearTimeField(n), sorted[n - 1].time);
                d.setField(YearTextField(n), sorted[n - 1].text);
            }
        },
        checked);
    return true;
}

// STR1 is derived from the memo, so the two are set together; writing MEMO1 alone would leave an
// outdated headline.
void SetYearMemoFields(tables::DataSet& ds, const QString& memo) {
    ds.setField(QStringLiteral("STR1"), xMemoToText(memo, 0));
    ds.setField(QStringLiteral("MEMO1"), memo);
}

void StoreYearMemo(tables::DataSet& ds, const QString& memo) {
    ds.change([&](tables::DataSet& d) { SetYearMemoFields(d, memo); });
}

QString YearWeekday(const QString& date) {
    const QDate d = QDate::fromString(xTrim(date), QStringLiteral("yyyy.MM.dd"));
    return d.isValid() ? xWeekday(d) : QString();
}

// The date is filled in whatever the outcome. A day that already had a row answers added = false
// with an empty message, while "02.29" in 2023 answers added = false with a message.
YearDayAdded AddYearDay(tables::DataSet& ds, int year, const QString& monthDay) {
    YearDayAdded r;
    r.date = yearNumberText(year) + QLatin1Char('.') + xTrim(monthDay);
    const QDate d = QDate::fromString(r.date, QStringLiteral("yyyy.MM.dd"));
    if (!d.isValid()) {
        r.message = QStringLiteral("날짜가 올바르지 않습니다 : ") + r.date;
        return r;
    }
    if (YearMemoSeekDay(ds, r.date)) return r;
    YearMemoNewDay(ds, r.date);
    r.added = true;
    return r;
}

// Writing only LUNAR leaves the DATE order intact during the walk. The data set ends past its last
// row, so a caller that needs a current day must seek it again.
int RecomputeYearLunar(tables::DataSet& ds) {
    int n = 0;
    for (ds.goTop(); !ds.eof(); ds.skip(1)) {
        const QString lunar = lunarOfSolar(ds.fieldTrim(QStringLiteral("DATE")));
        ds.change([&](tables::DataSet& d) { d.setField(QStringLiteral("LUNAR"), lunar); });
        ++n;
    }
    return n;
}

QStringList YearMonthEventDays(int year, const QString& dayText) {
    const QString day = xTrim(dayText);
    if (day.isEmpty() || !xIsDigits(day)) return {};
    // A run of digits too long for an int converts to 0 and is refused by the next test.
    const int n = day.toInt();
    if (n < 1) return {};
    QStringList days;
    for (int m = 1; m <= 12; ++m) {
        const QString month = yearNumberText(year) + QLatin1Char('.') + yearTwoDigits(m);
        const int last = xDaysInMonth(month).toInt();
        // For 2023, "31" gives 01.31, 02.28, 03.31, 04.30 and so on; "32" gives the same days.
        days << month + QLatin1Char('.') + yearTwoDigits(n < last ? n : last);
    }
    return days;
}

// The day is tested before the content, so its message wins when both are wrong.
QString YearMonthEventRefusal(const QString& dayText, const QString& content) {
    if (YearMonthEventDays(2000, dayText).isEmpty())
        return QStringLiteral("행사일자가 올바르지 않습니다 : ") + xTrim(dayText);
    if (xIsBlank(content)) return QStringLiteral("기념내용을 입력하십시오.");
    return {};
}

// The input is checked here again, so a caller that skipped the refusal still files nothing; the
// answer is either 0 or 12.
int FileYearMonthEvent(tables::DataSet& ds, int year, const QString& dayText, const QString& content) {
    if (!YearMonthEventRefusal(dayText, content).isEmpty()) return 0;
    const QString line = xTrim(content);
    const QStringList days = YearMonthEventDays(year, dayText);
    for (const QString& day : days)
        YearMemoFileLine(ds, day, line);
    return int(days.size());
}

QString YearEventText(const YearEvent& event) {
    // Without a person the note is dropped as well.
    if (xIsBlank(event.person)) return xTrim(event.content);
    return YearMemoText({QStringLiteral("A"), {}, {}, event.content, event.note, event.person});
}

QList<YearEventDay> YearEventDays(int year, const YearEvent& event) {
    const QString monthDay = xTrim(event.monthDay);
    QList<YearEventDay> days;
    // Each candidate day passes through here: an unconvertible date, a day of another year and a
    // repeated day are dropped, so the code below may offer the same day twice.
    const auto add = [&](const QString& solar, const QString& lunar) {
        if (solar.isEmpty() || solar.left(4).toInt() != year) return;
        const YearEventDay d{solar, lunar};
        if (!days.contains(d)) days.append(d);
    };
    if (xTrim(event.kind) == QStringLiteral("양")) {
        const QString solar = YearMemoDay(yearNumberText(year) + QLatin1Char('.') + monthDay, QStringLiteral("양"));
        if (!solar.isEmpty()) add(solar, lunarOfSolar(solar));
        return days;
    }
    const QString lunar = yearNumberText(year) + QLatin1Char('.') + monthDay;
    const QString before = yearNumberText(year - 1) + QLatin1Char('.') + monthDay;
    const QString solar = solarOfLunar(lunar);
    // This lunar year's day may lie in the next solar year: then the previous
    // lunar year's is the one of this year.
    if (!solar.isEmpty() && solar.left(4).toInt() > year)
        add(solarOfLunar(before), before);
    else
        add(solar, lunar);
    // One solar year can hold the same lunar date twice: for 2024 and "12.01", lunar 2023.12.01 is
    // 2024.01.11 and lunar 2024.12.01 is 2024.12.31.
    add(solarOfLunar(before), before);
    return days;
}

bool FileYearEvent(tables::DataSet& ds, int year, const YearEventDay& day, const YearEvent& event) {
    const QString line = YearEventText(event);
    const QDate d = QDate::fromString(day.solar, QStringLiteral("yyyy.MM.dd"));
    // Everything is checked before the memo is touched, because the year table must hold only days
    // of its own year.
    if (xIsBlank(line) || !d.isValid() || d.year() != year) return false;
    YearMemoFileLine(ds, day.solar, line, day.lunar);
    return true;
}

int ImportYearEvents(tables::DataSet& ds, int year, tables::DataSet& events) {
    int filed = 0;
    for (events.goTop(); !events.eof(); events.skip(1)) {
        // Keeps the window responsive during a long import. Handlers may run here between two
        // rows, so they must not move or close `events`.
        QCoreApplication::processEvents();
        if (xTrim(events.field(QStringLiteral("ZNMS05"))) != QLatin1String("Y")) continue;
        const YearEvent e{events.field(QStringLiteral("ZNMS02M")), events.field(QStringLiteral("ZNMS03")),
                          events.field(QStringLiteral("ZNMS04")), events.field(QStringLiteral("ZNMS06")),
                          events.field(QStringLiteral("ZNMS08"))};
        for (const YearEventDay& d : YearEventDays(year, e))
            if (FileYearEvent(ds, year, d, e)) ++filed;
    }
    return filed;
}

QString YearEventsImportedText(int filed) {
    if (filed <= 0)
        return QStringLiteral("가져올 연중행사가 없습니다.\r\r[일정/금전관리]의 [연중행사 (국경일,기념일)]에서 "
                              "국경일과 기념일을 등록한 후 다시 작업바랍니다.");
    return QStringLiteral("연중행사 %1건을 가져왔습니다.").arg(filed);
}

} // namespace qb::ledgers
