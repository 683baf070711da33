#pragma once
// The anniversary rows of ZNMS.DBF: one row per dated event of an owner (a
// customer "M" or a company "C"), with the event's own date and calendar,
// this year's solar and lunar dates, the age, and a copy of the owner's
// addressee data so that the anniversary list can print and text without the
// owner's table. Every row also shows as lines in the day planner
// (core/requests/xYearMemo.h): one on its own date and, for a yearly event of another
// year, one on this year's day.
//
// The anniversary window binds its boxes to these rules; the anniversary list
// takes a row's dates from AnniversaryDates.

#include "core/main/xModuleHooks.h"
#include "core/requests/xOutreachWindows.h"
#include "core/requests/xYearMemo.h"

#include <QString>

#include <optional>

namespace qb::kit {
class TxCursor;
}
namespace qb::tables {
class DataSet;
}

namespace qb::outreach {

// The solar date of a row in a year (ZNDM05) and the lunar date that matches
// it (ZNDM06). Solar is empty when the calendar cannot place the row.
struct TAnniversaryDates {
    QString Solar;
    QString Lunar;
    bool ok() const { return !Solar.isEmpty(); }
};

// The dates of a row (its own date "YYYY.MM.DD", its calendar mark ZNMS03,
// yearly ZNMS05 not "N") in `year`:
//  - a yearly solar row: `year` with the row's month and day (02.29 of a
//    common year runs on to 03.01), and its lunar date;
//  - a yearly lunar or unknown row: the lunar day of `year` with the row's
//    month and day and its solar date; when that solar date lies in the next
//    year, the lunar day of the year before (so that a lunar 12.20 gets this
//    January's day);
//  - a one-off row keeps its own date: solar ("양") its date and its lunar
//    date; lunar or unknown its solar date and its date.
TAnniversaryDates AnniversaryDates(const QString& date, const QString& calendar, bool yearly, int year);

// The age in `year` of a row dated `date`, as ZNDM04 holds it ("%3d").
QString AnniversaryAge(const QString& date, int year);

// What the window's boxes hold.
struct TAnniversaryInput {
    QString Date;     // "YYYY.MM.DD"
    QString Calendar; // "양", "음" or blank
    QString Content;
    QString Note;
    bool Yearly = true;
};

// A stored row as far as its planner lines go.
using TStoredAnniversary = YearMemoAnniversary;
inline TStoredAnniversary StoredAnniversary(const qb::kit::TxCursor& row) {
    return StoredYearMemoAnniversary(row);
}

class AnniversaryRecords {
  public:
    AnniversaryRecords(QString dataFolder, TAnniversaryOwner owner);

    // Why the input cannot be saved in `year`, in the user's words; empty when
    // it can: a blank or impossible date, a mark other than "양", "음" or
    // blank, a lunar date (or, for a yearly lunar row, this year's day) that
    // the calendar cannot convert.
    static QString Check(const TAnniversaryInput& in, int year);

    // The owner's addressee data from the owners' table (flags "0" when the
    // owner is not found or no table is hooked up).
    aDMRecord OwnerCopy() const;
    // Writes every field of a row for the input in `year` (fields only: the
    // caller locks, appends and commits).
    void Write(qb::kit::TxCursor& row, const TAnniversaryInput& in, const aDMRecord& copy, int year) const;

    // The planner lines of a saved input: on its date and, for a yearly event
    // of another year, on this year's day.
    void AddLines(const TAnniversaryInput& in, int year) const;
    // Removes the lines of a stored row, written with its stored name or
    // with the owner's name: on its date and, for a yearly row of another
    // year, on this year's day.
    void RemoveLines(const TStoredAnniversary& row, int year) const;

    // The number part of the owner key (characters 2 to 11).
    QString OwnerNumber() const;

  private:
    QString m_folder;
    TAnniversaryOwner m_owner;
};

} // namespace qb::outreach
