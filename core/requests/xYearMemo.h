#pragma once
// The anniversary lines of the yearly day planner. Every dated event of a
// customer or a company (a family member's birthday, a wedding day) shows in
// the planner of the data folder, TIME\ZN<yyyy>.DBF, as one line of its day's
// memo MEMO1: "(content/note)person". STR1 holds the day's lines joined with
// "," for the planner's one-line view. The family window, the anniversary
// window and the deletion of a customer add and remove these lines; the
// planner's own events are written in the same form, so each writer finds
// the lines of the others.

#include <QString>

namespace qb::kit {
class TxCursor;
}
namespace qb::tables {
class DataSet;
}

struct YearMemoLine {
    QString Mode;     // "A" adds the line, "D" removes it
    QString Date;     // the day "YYYY.MM.DD"; a lunar day when Calendar is "음"
    QString Calendar; // "양" solar, "음" lunar, blank unknown (taken as solar)
    QString Content;  // what the day is: "생일기념"
    QString Note;     // the relation or a remark; left out of the line when blank
    QString Person;   // whose day it is: the owner's name
};

// "(" + Content + "/" + Note + ")" + Person, each trimmed; without "/" and the
// note when the note is blank.
QString YearMemoText(const YearMemoLine& line);

// The solar day "YYYY.MM.DD" a line of `date` stands on: a lunar date
// (calendar "음") converted in its own year; a solar date as it is, except
// that a day past its month's end (02.29 of a common year, as this year's
// day of a leap-day birthday) runs on into the next month, as the lunar
// calendar does with a 30th. Empty when the text names no day or the
// calendar cannot convert it.
QString YearMemoDay(const QString& date, const QString& calendar);

// Adds the line to its day, or removes it, in the planner table of the year
// of the solar day it stands on (YearMemoDay; the table is created when a
// line is added to a missing one). Adding makes a missing day record with its
// lunar date and puts the line under the day's others. Removing takes out
// every line of the memo that equals the line (trimmed, letter case ignored);
// for a lunar date it also cleans the table of the year the date names, where
// earlier versions of the program put lines whose day fell into the next
// year. A day whose memo is left blank is deleted unless it holds an
// appointment; otherwise its STR1 is written anew. False, with nothing done, for a date that names no day. A
// record another user holds locked raises the engine's error (qb::Error).
bool UpdateYearMemo(const QString& dataFolder, const YearMemoLine& line);

// ---- the day steps every writer of a year table shares (the planner's own
// events as well as the lines above). `ds` is the year table on tag DATE.

// Puts `ds` on the live row of `day` ("YYYY.MM.DD"); false when there is none.
bool YearMemoSeekDay(qb::tables::DataSet& ds, const QString& day);
// Appends the row of `day` with its lunar date (`lunar`, or xCalendarPick of
// the day when blank) and its 30 slots empty ("  :  " and no text); it
// becomes current.
void YearMemoNewDay(qb::tables::DataSet& ds, const QString& day, const QString& lunar = QString());
// The memo without its lines equal to `text` (trimmed, letter case ignored),
// each taken with its line break; a longer line holding the text stays.
// `removed` tells whether any went.
QString YearMemoWithoutLine(const QString& memo, const QString& text, bool* removed = nullptr);
// Whether any of the row's 30 slots holds a time or a text.
bool YearMemoDayHasSlots(const qb::kit::TxCursor& row);
// Writes the memo of the current day row and its headline STR1 (the memo's
// non-blank lines joined with ","). A blank memo deletes the row unless one
// of its slots holds an appointment.
void YearMemoWriteDay(qb::tables::DataSet& ds, const QString& memo);
// Files a line in a day: the row is found or made (with `lunar`, see
// YearMemoNewDay), the day's lines equal to the line go, and the line is put
// after the rest of the memo (trimmed). The day's row stays current.
void YearMemoFileLine(qb::tables::DataSet& ds, const QString& day, const QString& text,
                      const QString& lunar = QString());

// A stored anniversary row (ZNMS.DBF) as far as its planner lines go.
struct YearMemoAnniversary {
    QString Date;       // ZNMS02, its own date
    QString Calendar;   // ZNMS03
    QString Content;    // ZNMS04
    QString Note;       // ZNMS08
    QString Person;     // ZNMS06
    bool Yearly = true; // ZNMS05 not "N"
};
// The anniversary row the cursor stands on.
YearMemoAnniversary StoredYearMemoAnniversary(const qb::kit::TxCursor& row);

// The day of `date` ("YYYY.MM.DD") in `year`: `year` with characters 5 to 10
// of the trimmed date (".MM.DD").
QString YearMemoSameDay(int year, const QString& date);

// Removes the planner lines of a stored anniversary as the anniversary window
// put them: on its own date and, for a yearly row of a year other than `year`,
// on that day of `year`; each written with the row's stored name or with
// `ownerName` (when it is another). Other lines of those days stay. A record
// another user holds locked raises the engine's error (qb::Error).
void RemoveAnniversaryLines(const QString& dataFolder, const YearMemoAnniversary& row,
                            const QString& ownerName, int year);
