/*
 * Prints each delivery with the date and the orderer of its order. The run goes through the
 * deliveries, and OnRecord follows two links: QBD01 leads to the order in m_orders, and that
 * order's QBH05 to the customer in m_guests. The second lookup reads the record the first one
 * found, so their order matters.
 */
#include "orders/reports/TQBPrt34.h"

#include "core/report/xDBReport.h"
#include "core/tables/uLibQB.h"
#include "core/module/xModule.h"
#include "orders/desk/OrderRecords.h"

#include <QScopeGuard>

using namespace qb::orders;
using qb::tables::DataSet;

const OrderReportLayout TQBPrt34::Layout{"QBPRT#341", "QBPRT#34", 17, 7, 8, 9, 2, 11, 13};

void TQBPrt34::Execute(const QString& title) {
    m_run.NoLine = NoLine;
    const auto closeLookups = qScopeGuard([this] {
        m_orders.close();
        m_guests.close();
    });
    m_run.Execute(Layout, title, OpenQBD, SortNo, Filter, [this](TxDBReport& r) {
        OpenQBH(xServerName(), m_orders, false, false);
        m_orders.setOrderTag(QStringLiteral("QBH01"));
        OpenQBM(xServerName(), m_guests, false, false);
        m_guests.setOrderTag(QStringLiteral("QBM01"));
        r.OnRecord = [this, delivery = ReportItems(m_run.Table, DeliveryReportFields(true)),
                      orderDate = ReportItems(m_orders, {{".H03", "QBH03", "접수일자"}}),
                      orderer = ReportItems(m_guests, OrdererReportFields())] {
            DataSet& qbd = m_run.Table;
            aReplaceItems items = m_run.NextRecord();
            delivery.append(items);
            const bool order =
                seekExact(m_orders, QStringLiteral("QBH01"), qbd.field(QStringLiteral("QBD01")));
            orderDate.append(items, order);
            // Without an order the customer is not looked up: m_orders would not stand on this
            // delivery's order, and its QBH05 could name someone else. The delivery still prints,
            // with both parts blank.
            const bool guest = order && seekExact(m_guests, QStringLiteral("QBM01"),
                                                  m_orders.field(QStringLiteral("QBH05")));
            orderer.append(items, guest);
            m_run.PrintRecord(items, qbd, "QBD33", "QBD34");
        };
    });
}
