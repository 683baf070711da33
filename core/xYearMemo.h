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

// Adds the line to its day, or removes it, in the planner table of the year
// that Date names (created when missing). A lunar Date is first turned into
// its solar day; a lunar day the calendar cannot convert gets no line (and
// has none to remove). Adding makes a missing day record, with its lunar date;
// removing takes out every copy of the line, letter case ignored. A day whose
// memo is left blank is deleted; otherwise its STR1 is written anew. A record
// another user holds locked raises the engine's error (qb::Error).
void UpdateYearMemo(const QString& dataFolder, const YearMemoLine& line);
