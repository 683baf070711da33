/*
 * Counts deliveries by print day and group and turns them into template keywords. Print opens the
 * table and passes FillPage to the driver as its page callback; FillPage has Accumulate count
 * first and then formats the result. The sheet built in the constructor fixes the date range for
 * both steps.
 */
#include "orders/summaries/TQBPrt42.h"

#include "core/tables/DataSet.h"
#include "core/tables/uLibQB.h"
#include "core/module/xModule.h"
#include "orders/desk/OrderRules.h"

using namespace qb::orders;

TQBPrt42::TQBPrt42(const QString& dateFrom, const QString& dateTo) : m_sheet(dateFrom, dateTo) {}

void TQBPrt42::Print(const QString& title) {
    qb::tables::DataSet qbd;
    OpenQBD(xServerName(), qbd, false, false);
    m_sheet.print(QLatin1String(FormName), QLatin1String(FormName), title, qbd, [&] { return FillPage(qbd); });
}

// Starts from zero on each call, so counting again replaces the earlier figures.
void TQBPrt42::Accumulate(qb::tables::DataSet& qbd) {
    m_days = {};
    const auto add = [&](const char* dateField, DeliveryGroup group) {
        const int day = m_sheet.dayOf(qbd.field(QLatin1String(dateField)));
        if (day == 0) return;
        const qint64 freight = qbd.integer(QStringLiteral("QBD34"));
        const qint64 bundles = qbd.integer(QStringLiteral("QBD32"));
        const qint64 amount = qbd.integer(QStringLiteral("QBD33")) + freight;
        // Every delivery goes into its day and into the totals slot. With QBD33 30000, freight
        // 2500 and 2 bundles, both gain Amount 32500, Count 1, Freight 2500 and Bundles 2.
        for (Group* g : {&m_days[size_t(day - 1)][group], &m_days[kSheetDays - 1][group]}) {
            g->Amount += amount;
            g->Count += 1;
            g->Freight += freight;
            g->Bundles += bundles;
        }
    };
    // Two separate walks, each on its own date field: a delivery with both dates in the range
    // counts once as sent and once more in the second walk.
    walkKeyRange(qbd, QStringLiteral("QBD38"), m_sheet.DateFrom(), m_sheet.DateTo(), [&] { add("QBD38", Sent); });
    walkKeyRange(qbd, QStringLiteral("QBD42"), m_sheet.DateFrom(), m_sheet.DateTo(), [&] {
        add("QBD42", isState(qbd.field(QStringLiteral("QBD02")), state::Cancelled) ? Cancelled : Planned);
    });
}

aReplaceItems TQBPrt42::FillPage(qb::tables::DataSet& qbd) {
    Accumulate(qbd);
    aReplaceItems figures;
    // Indexed by group, so the order must stay sent, cancelled, planned.
    static const char letters[] = {'B', 'C', 'D'};
    for (int d = 1; d <= kSheetDays; ++d) {
        for (int g = 0; g < kDeliveryGroups; ++g) {
            const Group& x = m_days[size_t(d - 1)][size_t(g)];
            const QString key = QStringLiteral(".") + QLatin1Char(letters[g]) + sheetDayNo(d);
            figures.append({key + QLatin1Char('1'), summaryFigure(x.Amount, x.Count, 3), QString()});
            figures.append({key + QLatin1Char('2'), summaryFigure(x.Freight, x.Bundles, 3), QString()});
        }
    }
    return m_sheet.items(figures);
}
