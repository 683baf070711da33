/*
 * Counts a range of orders by print day and state line and turns the sums into template keywords.
 * Execute opens the order table and hands the driver a callback to PrintPage, which walks that
 * same table, so it has to stay open for the whole print.
 */
#include "orders/summaries/TQBPrt41.h"

#include "core/tables/DataSet.h"
#include "core/tables/uLibQB.h"
#include "core/module/xModule.h"

using namespace qb::orders;

void TQBPrt41::Execute(const QString& title) {
    qb::tables::DataSet qbh;
    OpenQBH(xServerName(), qbh, false, false);
    qbh.setOrderTag(QStringLiteral("QBH03"));
    SummarySheet(DateFrom, DateTo)
        .print(QLatin1String(FormName), QLatin1String(FormName), title, qbh, [&] { return PrintPage(qbh); });
}

aReplaceItems TQBPrt41::PrintPage(qb::tables::DataSet& qbh) {
    const SummarySheet sheet(DateFrom, DateTo);
    // Cleared on each call, so a repeated page event does not add the month twice.
    m_days = {};
    walkKeyRange(qbh, QStringLiteral("QBH03"), DateFrom, DateTo, [&] {
        const int day = sheet.dayOf(qbh.field(QStringLiteral("QBH03")));
        // Day 0 means the date has no place on the sheet; the order is then missing from the
        // totals too.
        if (day == 0) return;
        const size_t line = size_t(orderLineOf(qbh.field(QStringLiteral("QBH02"))));
        const qint64 amount = qbh.integer(QStringLiteral("QBH33")) + qbh.integer(QStringLiteral("QBH34"));
        m_days[size_t(day - 1)][line].add(amount, 1);
        // The last slot collects the month's totals.
        m_days[kSheetDays - 1][line].add(amount, 1);
    });
    aReplaceItems figures;
    for (int d = 1; d <= kSheetDays; ++d)
        for (int line = 0; line < kOrderLines; ++line)
            figures.append({QStringLiteral(".") + QLatin1Char(char('A' + line)) + sheetDayNo(d),
                            m_days[size_t(d - 1)][size_t(line)].text(3), QString()});
    return sheet.items(figures);
}
