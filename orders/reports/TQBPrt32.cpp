/*
 * Prints one entry per delivery, joined to its order. The run goes through the orders, and
 * OnRecord finds the deliveries of each in m_deliveries by order number and prints them with the
 * order's items added.
 */
#include "orders/reports/TQBPrt32.h"

#include "core/report/xDBReport.h"
#include "core/tables/uLibQB.h"
#include "core/module/xModule.h"

#include <QScopeGuard>

using namespace qb::orders;

const OrderReportLayout TQBPrt32::Layout{"QBPRT#321", "QBPRT#32", 20, 11, 12, 13, 2, 15, 17};

void TQBPrt32::Execute(const QString& title) {
    m_run.NoLine = NoLine;
    m_run.HeaderItems = {{QStringLiteral(".NAME"), GuestName, {}},
                         {QStringLiteral(".TELE"), GuestTele, {}},
                         {QStringLiteral(".ADDR"), GuestAddr, {}}};
    // Made before the run starts, so the table is also closed when the run ends in an exception.
    const auto closeLookups = qScopeGuard([this] { m_deliveries.close(); });
    m_run.Execute(Layout, title, OpenQBH, SortNo, Filter, [this](TxDBReport& r) {
        OpenQBD(xServerName(), m_deliveries, false, false);
        m_deliveries.setOrderTag(QStringLiteral("QBD01"));
        r.OnRecord = [this, orderItems = ReportItems(m_run.Table, OrderReportFields(false)),
                      deliveryItems = ReportItems(m_deliveries, DeliveryReportFields(false))] {
            aReplaceItems order;
            // Filled once per order, then copied into the items of each of its deliveries.
            orderItems.append(order);
            // The order's deliveries by their key, each on the page it fits.
            const QString key = m_run.Table.field(QStringLiteral("QBH01"));
            if (xIsBlank(key)) return;
            bool printed = false;
            // Under the QBD01 tag equal keys lie together, so the walk ends at the first other
            // key; an order without deliveries fails the test at once.
            for (m_deliveries.seek(key);
                 !m_deliveries.eof() && m_deliveries.field(QStringLiteral("QBD01")) == key;
                 m_deliveries.skip(1)) {
                if (m_run.PageFull()) m_run.BreakPage();
                aReplaceItems items = m_run.NextRecord();
                items += order;
                deliveryItems.append(items);
                // The deliveries of a page's first order go without separators.
                m_run.PrintRecord(items, m_deliveries, "QBD33", "QBD34", false);
                printed = true;
            }
            // Cleared after the whole order and only if something was printed, so an order without
            // deliveries leaves the next one still the first of its page.
            if (printed) m_run.FirstOfPage = false;
        };
    });
}
