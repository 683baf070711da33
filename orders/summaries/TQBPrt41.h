#pragma once
// TQBPrt41: the order summary's month sheet ("QBPRT#41"). Made by the
// summary window for one print and freed.
//
// On paper an order counts by the day number of its order date, in the line
// of its state (as on screen: a state of the shop's own in line A); print day
// 41 carries the month's totals. Keywords beside the sheet's own
// (SummarySheet.h): ".A<nn>" to ".F<nn>" the six lines as "999,999,999 (999)"
// amount (goods plus freight) and count, empty when the count is 0.

#include "orders/summaries/OrderSummary.h"
#include "orders/summaries/SummarySheet.h"

#include <array>

namespace qb::tables {
class DataSet;
}

class TQBPrt41 {
  public:
    QString DateFrom; // "YYYY.MM.DD"
    QString DateTo;

    // Prints the month (the template's message when it is missing).
    void Execute(const QString& title);
    // The driver's page event on the open table: counts the month and gives
    // the page's keywords.
    aReplaceItems PrintPage(qb::tables::DataSet& qbh);

    // After a page: per print day (1 to 41) and line (0 to 5).
    const qb::orders::SummaryCell& cell(int day, int line) const { return m_days[size_t(day - 1)][size_t(line)]; }

    static constexpr const char* FormName = "QBPRT#41";

  private:
    std::array<std::array<qb::orders::SummaryCell, qb::orders::kOrderLines>, qb::orders::kSheetDays> m_days{};
};
