#pragma once
// SummarySheet: what the two printed month sheets share. A sheet lays the
// month out by day of the month: print day d (1 to 40) is the first day plus
// d - 1 days, print day 41 the month's total. It prints one page of 75
// template lines through the one-record driver, on the sheet's table, whose
// current record does not matter (an empty table prints a sheet as well).
//
// Keywords of every sheet: ".S01" to ".S40" the day "YYYY.MM.DD (요일)",
// ".S41" the total's caption "YYYY년 MM월 합계", ".L01" to ".L40" the lunar
// day "MM.DD", ".DATE" today "YYYY.MM.DD". Each sheet adds its figures.

#include "core/report/xPrintForm.h"

#include <QString>

#include <array>
#include <functional>

namespace qb::tables {
class DataSet;
}

namespace qb::orders {

inline constexpr int kSheetDays = 41;
inline constexpr int kSheetLines = 75;

class SummarySheet {
  public:
    // The month's first and last day, "YYYY.MM.DD".
    SummarySheet(QString dateFrom, QString dateTo);

    const QString& DateFrom() const { return m_from; }
    const QString& DateTo() const { return m_to; }
    // The print day of a stored date from the first to the last day: its day
    // of the month; 0 for a date outside them or no calendar day.
    int dayOf(const QString& stored) const;
    // The keywords of the days and of today, the figures' entries before them.
    aReplaceItems items(const aReplaceItems& figures) const;

    // Loads the template <data>\sys\<form> (the loader tells the user when it
    // is missing: nothing prints), then runs the driver with `title` and the
    // job name `job` on `table`: each copy's page prints template lines 1 to
    // 75 filled with what `fill` returns.
    void print(const QString& form, const QString& job, const QString& title, tables::DataSet& table,
               const std::function<aReplaceItems()>& fill);

  private:
    QString m_from;
    QString m_to;
    std::array<QString, kSheetDays> m_dayText;
    std::array<QString, kSheetDays> m_lunar;
};

// Two digits: "01" to "41".
QString sheetDayNo(int day);

} // namespace qb::orders
