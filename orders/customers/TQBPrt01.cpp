#include "orders/customers/TQBPrt01.h"

#include "core/report/xDBReport2.h"
#include "core/tables/DataSet.h"
#include "core/tables/uLibQB.h"
#include "core/module/xModule.h"
#include "core/module/xModuleQuery.h"
#include "orders/customers/GuestPrintItems.h"

using qb::orders::GuestPrintItems;
using qb::orders::OrderPrintItems;
using qb::tables::DataSet;

namespace {
constexpr int kCardLines = 18;
constexpr int kOrderLine = 18; // line 19
constexpr int kLastLine = 34;  // templates of up to 35 lines
constexpr int kSpare = 5;      // lines left free below the orders
} // namespace

void TQBPrt01::Run(const QString& title) {
    QStringList form;
    if (!xLoadPrintForm(xPrintFormPath(QLatin1String(JobName)), form, kLastLine)) return;
    DataSet orders;
    OpenQBH(xServerName(), orders, false, false);
    orders.setOrderTag(QStringLiteral("QBH01"));

    TxDBReport2 r;
    r.Title = title;
    r.JobName = QLatin1String(JobName);
    r.Table = &Table;
    r.RangeFree = RangeFree;
    r.FromStart = FromStart;
    r.OnPrint = [&] {
        TxPrtOn& p = *r.PrtOn;
        const aReplaceItems guest = GuestPrintItems(Table);
        for (int i = 0; i < kCardLines; ++i)
            p.PrtText(i + 1, 1, xReplaceFields(form[i], guest));
        // The customer's orders, newest first, while the page has room.
        // Found through the customer-number tag: a card reads its own orders, not all.
        const QList<qint64> found = orders.recordsHolding(
            QStringLiteral("QBH05"), Table.field(QStringLiteral("QBM01")), QStringLiteral("QBH01"));
        for (auto at = found.crbegin(); at != found.crend(); ++at) {
            if (p.CurLine() > p.LastLine - kSpare) break;
            orders.go(*at);
            p.PrtText(p.CurLine() + 1, 1, xReplaceFields(form[kOrderLine], OrderPrintItems(orders)));
        }
        for (int i = kOrderLine + 1; i <= kOrderLine + 2; ++i)
            p.PrtText(p.CurLine() + 1, 1, xReplaceFields(form[i], guest));
    };
    r.Execute();
    orders.close();
}
