/*
 * Prints one entry per order: Execute copies the caller's fields into m_run and starts it with a
 * setup lambda, which installs the OnRecord handler that fills and prints the items of the current
 * order.
 */
#include "orders/reports/TQBPrt31.h"

#include "core/report/xDBReport.h"
#include "core/tables/uLibQB.h"
#include "core/module/xModule.h"

using namespace qb::orders;
using qb::tables::DataSet;

// The numbers after the first follow the template lines listed in the header, so they change
// together with the template.
const OrderReportLayout TQBPrt31::Layout{"QBPRT#311", "QBPRT#31", 17, 10, 11, 12, 1, 13, 15};

void TQBPrt31::Execute(const QString& title) {
    m_run.NoLine = NoLine;
    m_run.HeaderItems = {{QStringLiteral(".NAME"), GuestName, {}},
                         {QStringLiteral(".TELE"), GuestTele, {}},
                         {QStringLiteral(".ADDR"), GuestAddr, {}}};
    m_run.Execute(Layout, title, OpenQBH, SortNo, Filter, [this](TxDBReport& r) {
        r.OnRecord = [this, order = ReportItems(m_run.Table, OrderReportFields(true))] {
            DataSet& qbh = m_run.Table;
            aReplaceItems items = m_run.NextRecord();
            order.append(items);
            m_run.PrintRecord(items, qbh, "QBH33", "QBH34");
        };
    });
}
