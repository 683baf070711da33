#pragma once
// TQBPrt42: the delivery summary's month sheet ("QBPRT#42"). Made by the
// summary window with the month's first and last day for one print and freed.
//
// On paper a day counts by the day number of its dates: the deliveries sent
// that day (QBD38), and by the planned date (QBD42) those cancelled ("취소")
// and every other one as planned. Each group in two figures: amount (sales
// plus freight) with the count, and freight with the bundles. Print day 41
// carries the month's totals.
//
// Keywords beside the sheet's own (SummarySheet.h): ".B<nn>1", ".C<nn>1",
// ".D<nn>1" sent, cancelled, planned as "999,999,999 (999)" amount and count;
// ".B<nn>2", ".C<nn>2", ".D<nn>2" the same groups as freight and bundles;
// empty when the count (or the bundles) is 0.

#include "orders/summaries/OrderSummary.h"
#include "orders/summaries/SummarySheet.h"

#include <array>

namespace qb::tables {
class DataSet;
}

class TQBPrt42 {
  public:
    TQBPrt42(const QString& dateFrom, const QString& dateTo);

    // Prints the month (the template's message when it is missing).
    void Print(const QString& title);
    // The driver's page event on the open table: counts the month and gives
    // the page's keywords.
    aReplaceItems FillPage(qb::tables::DataSet& qbd);
    // Counts the month on the open table.
    void Accumulate(qb::tables::DataSet& qbd);

    struct Group {
        qint64 Amount = 0, Count = 0, Freight = 0, Bundles = 0;
    };
    // Per print day (1 to 41) the three groups: sent, cancelled, planned.
    const Group& group(int day, qb::orders::DeliveryGroup g) const { return m_days[size_t(day - 1)][g]; }

    static constexpr const char* FormName = "QBPRT#42";

  private:
    qb::orders::SummarySheet m_sheet;
    std::array<std::array<Group, qb::orders::kDeliveryGroups>, qb::orders::kSheetDays> m_days{};
};
