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
// year. A day whose memo is left blank is deleted; otherwise its STR1 is
// written anew. False, with nothing done, for a date that names no day. A
// record another user holds locked raises the engine's error (qb::Error).
bool UpdateYearMemo(const QString& dataFolder, const YearMemoLine& line);

// A stored anniversary row (ZNMS.DBF) as far as its planner lines go.
struct YearMemoAnniversary {
    QString Date;     // ZNMS02, its own date
    QString Calendar; // ZNMS03
    QString Content;  // ZNMS04
    QString Note;     // ZNMS08
    QString Person;   // ZNMS06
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
void RemoveAnniversaryLines(const QString& dataFolder, const YearMemoAnniversary& row, const QString& ownerName,
                            int year);
