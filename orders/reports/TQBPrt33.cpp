/*
 * Prints each order with its customer, whom OnRecord looks up in m_guests by the number in QBH05;
 * the guard closes that table however Execute ends.
 */
#include "orders/reports/TQBPrt33.h"

#include "core/report/xDBReport.h"
#include "core/tables/uLibQB.h"
#include "core/module/xModule.h"
#include "orders/desk/OrderRecords.h"

#include <QScopeGuard>

using namespace qb::orders;
using qb::tables::DataSet;

const OrderReportLayout TQBPrt33::Layout{"QBPRT#331", "QBPRT#33", 17, 7, 8, 9, 2, 11, 13};

void TQBPrt33::Execute(const QString& title) {
    m_run.NoLine = NoLine;
    const auto closeLookups = qScopeGuard([this] { m_guests.close(); });
    m_run.Execute(Layout, title, OpenQBH, SortNo, Filter, [this](TxDBReport& r) {
        OpenQBM(xServerName(), m_guests, false, false);
        m_guests.setOrderTag(QStringLiteral("QBM01"));
        r.OnRecord = [this, order = ReportItems(m_run.Table, OrderReportFields(true)),
                      guest = ReportItems(m_guests, GuestReportFields())] {
            DataSet& qbh = m_run.Table;
            aReplaceItems items = m_run.NextRecord();
            order.append(items);
            // The customer's items are added even when the lookup fails, with false as the flag,
            // so they print blank instead of showing whichever record m_guests stands on.
            guest.append(items, seekExact(m_guests, QStringLiteral("QBM01"), qbh.field(QStringLiteral("QBH05"))));
            m_run.PrintRecord(items, qbh, "QBH33", "QBH34");
        };
    });
}
