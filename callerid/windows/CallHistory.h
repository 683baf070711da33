#pragma once
// The whole call log as the history browser and the call volume read it:
// the history table ZNCID.DBF and the recent calls ZNCIDT.DBF (same layout),
// each in date-and-time order. Nothing here shows anything.

#include "callerid/engine/CallLog.h"
#include "callerid/engine/CallerViews.h"

#include <QList>
#include <QString>

#include <array>
#include <functional>

namespace qb::callerid {

// Where a call of either table lies: Table 'D' history, 'T' recent.
struct THistoryRef {
    QChar Table;
    qint64 RecNo = 0;
};

// The newest `max` calls, history rows first (date order within each): the
// recent calls are kept whole before older history rows are left out. Only
// their places: a list of many calls reads a call when it shows it.
QList<THistoryRef> CallHistoryRefs(const QString& dataFolder, int max);

// The re-check of a call logged before its number was registered: a number
// of 8 characters or more that names a caller is looked up again, and a
// found owner is written into the record (under its lock). True when one
// was; `data` then holds it. Shorter numbers are never looked up, as at the
// call: a contains-search of "12" would find anyone.
bool RecheckCallOwner(CallLog& log, qint64 recNo, const QString& number, const TLookupEvent& lookup,
                      const QString& addNo, TCallerData& data);

// A day box left empty (blanks and the dots of its mask).
bool CallDayBlank(const QString& day);

// Deletes every call of the table from `from` to `to` (days compared as
// text), each under its record's lock. A blank end or an end before the
// start deletes nothing. Returns the calls deleted.
int DeleteCallDays(tables::DataSet& table, const QString& from, const QString& to);
// How many calls that delete would take.
qint64 CountCallDays(tables::DataSet& table, const QString& from, const QString& to);

// Calls of one year by month and day: Counts[m][d] for months 1-12 and days
// 1-31, Counts[m][32] the month's total. Row and column 0 are unused.
struct TCallVolume {
    std::array<std::array<int, 33>, 13> Counts{};
    int Total() const;
};

// One call as the count sees it.
struct TVolumeCall {
    QString Date; // "YYYY.MM.DD"
    QString Time;
    QString Tele;
};

// Counts calls given in date-and-time order: a call from the same number as
// the call before it is not counted again, whatever its day.
void CountCalls(const QList<TVolumeCall>& calls, TCallVolume& volume);

// The calls of a year in both tables, merged in date-and-time order (a
// history row before a recent row of the same minute). `step` is called per
// row read and stops the reading by answering false.
QList<TVolumeCall> YearCalls(const QString& dataFolder, int year, const std::function<bool()>& step = {});
// How many rows of the year YearCalls reads.
qint64 YearCallCount(const QString& dataFolder, int year);

} // namespace qb::callerid
