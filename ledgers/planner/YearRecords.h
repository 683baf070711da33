#pragma once
// The day planner's records: one table per year, TIME\ZN<yyyy>.DBF (tag DATE),
// one row per day that carries something. A row holds the solar date DATE,
// its lunar date LUNAR, the memo MEMO1 of the day's events and notes (one per
// line), its headline STR1 (the memo's lines joined with ","), and 30
// appointment slots: the time H01..H30 ("HH:MM", "  :  " when empty) and the
// text T01..T30.
//
// The memo's event lines are filed through core/requests/xYearMemo.h, which the
// anniversary window uses too: a line goes in after the day's copies of it
// came out, whole lines only, so that each writer keeps the others' lines.
//
// The window's slots are written as changes of the day it showed: only the
// slots the user changed, merged under the row's lock into what is stored,
// so that another PC's appointment on the same day stays; a slot another PC
// changed since the day was shown is not overwritten (kit::RecordChanged).

#include <QList>
#include <QString>
#include <QStringList>

namespace qb::kit {
class TxCursor;
}
namespace qb::tables {
class DataSet;
}

namespace qb::ledgers {

inline constexpr int kYearSlotCount = 30;
// The time of an empty slot, as the time box's mask shows it.
inline const QString kYearNoTime = QStringLiteral("  :  ");

struct YearSlot {
    QString time; // "HH:MM" as typed, "  :  " for none
    QString text;
    bool operator==(const YearSlot&) const = default;
};

// "H01".."H30" and "T01".."T30".
QString YearTimeField(int slot);
QString YearTextField(int slot);

// The current row's slots: times as stored, texts trimmed.
QList<YearSlot> ReadYearSlots(const kit::TxCursor& row);
// Ascending time order, the empty slots last, by exchanges: for each i and
// each later j, slots i and j trade places when time i is greater than time j
// (as text) and j holds a time, or when i is empty and j is not. Among equal
// times the order is what the exchanges leave.
QList<YearSlot> SortYearSlots(QList<YearSlot> slotList);

// Writers of the current day row, each locking it: all 30 slots, or the memo
// with its headline.
void StoreYearSlots(tables::DataSet& ds, const QList<YearSlot>& slotList);
// The slots the user changed: those of `typed` that differ from `shown` (what
// the boxes showed, as read). Under the row's lock they replace the stored
// ones, the other slots stay as stored, and with `sort` the day is sorted.
// The data set keeps the row's image from when it was shown
// (DataSet::beginChange): a changed slot that another user changed since
// raises kit::RecordChanged, a deleted row kit::RecordDeleted, with nothing
// written. False, writing nothing, when no slot changed.
bool StoreYearSlotChanges(tables::DataSet& ds, const QList<YearSlot>& shown, const QList<YearSlot>& typed,
                          bool sort);
void StoreYearMemo(tables::DataSet& ds, const QString& memo);
// The memo's fields written into the locked current row (STR1, MEMO1).
void SetYearMemoFields(tables::DataSet& ds, const QString& memo);

// The weekday syllable of a "YYYY.MM.DD" ("토" for 2016.04.30); blank for a
// text that names no day.
QString YearWeekday(const QString& date);

// Adds the row of a day of `year` ("MM.DD" as the date dialog gives it) and
// makes it current. A day that has a row already is only made current: the
// event writers find one row per day. An impossible month and day adds
// nothing and answers "날짜가 올바르지 않습니다 : " + the date.
struct YearDayAdded {
    bool added = false;
    QString date;
    QString message; // not empty when refused
};
YearDayAdded AddYearDay(tables::DataSet& ds, int year, const QString& monthDay);

// LUNAR of every row computed again from DATE; answers the rows written.
int RecomputeYearLunar(tables::DataSet& ds);

// ---- events

// The twelve days of a monthly event in `year`: the day text padded to two
// digits in every month; a day the month lacks ("31" in April) and "32" or
// above give the month's last day. Empty for a day that names none (blank,
// "00", not a number).
QStringList YearMonthEventDays(int year, const QString& dayText);
// Why a monthly event is refused, or empty when it may be filed.
QString YearMonthEventRefusal(const QString& dayText, const QString& content);
// Files the trimmed content in each of the twelve days (nothing when refused);
// answers the days filed.
int FileYearMonthEvent(tables::DataSet& ds, int year, const QString& dayText, const QString& content);

// A yearly event as the import reads it from ZNMS.DBF.
struct YearEvent {
    QString monthDay; // ZNMS02M "MM.DD"
    QString kind;     // ZNMS03: "양" solar, anything else lunar
    QString content;  // ZNMS04
    QString person;   // ZNMS06
    QString note;     // ZNMS08
};
// The line of an event: the bare content without a person; otherwise
// "(" + content + ["/" + note] + ")" + person, the anniversary lines' form.
QString YearEventText(const YearEvent& event);

struct YearEventDay {
    QString solar;
    QString lunar;
    bool operator==(const YearEventDay&) const = default;
};
// The days of `year` an event falls on. A solar event: its month and day of
// the year (02.29 of a common year on 03.01, as the anniversary lines do).
// A lunar event: the solar day of this lunar year's date, or of the previous
// lunar year's when this one's lies in the next solar year, and also the
// previous lunar year's when that lies in this solar year. Dates that
// convert to no day of `year` ("13.40", outside the calendar's years) give none.
QList<YearEventDay> YearEventDays(int year, const YearEvent& event);

// Files the line of an event on one day of the year (the planner's
// AddEventLine); nothing for a day outside `year` or one that names no day.
bool FileYearEvent(tables::DataSet& ds, int year, const YearEventDay& day, const YearEvent& event);

// Files every yearly event (ZNMS05 "Y") of `events` (ZNMS.DBF, walked from its
// first row in its current order) into the year table; answers the lines filed.
int ImportYearEvents(tables::DataSet& ds, int year, tables::DataSet& events);
// What the import says: how many lines it filed, or, when none, where the
// yearly events are entered.
QString YearEventsImportedText(int filed);

} // namespace qb::ledgers
