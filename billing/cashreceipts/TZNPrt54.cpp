/*
 * Prints one numbered line per receipt while adding up three amounts, through callbacks given to
 * the report run. OnStart clears the sums, OnHeader marks a new page, OnRecord adds before it
 * prints, and OnFooter prints the sums reached so far, so a page foot shows the total since the
 * first receipt and not that of its page.
 */
#include "billing/cashreceipts/TZNPrt54.h"

#include "core/report/xDBReport.h"
#include "core/module/xModule.h"

using qb::billing::ECashAmount;

void TZNPrt54::Run(const QString& title) {
    m_run.Execute(QLatin1String(JobName), 14, title, Order, Filter, [this](TxDBReport& r) {
        r.OnStart = [this] {
            m_sum06 = m_sum07 = m_sum09 = 0;
            m_run.Page = 1;
            m_count = 0;
        };
        r.OnHeader = [this] {
            m_run.PrintHeader();
            m_firstOfPage = true;
        };
        r.OnRecord = [this] {
            ++m_count;
            const aReplaceItems items = m_run.RecordItems(QStringLiteral("%1").arg(m_count, 3));
            m_sum06 += m_run.Amount("ZNEC06");
            m_sum07 += m_run.Amount("ZNEC07");
            m_sum09 += m_run.Amount("ZNEC09");
            if (!m_firstOfPage) m_run.PrintLine(7);
            m_run.PrintLine(8, items);
            m_firstOfPage = false;
            m_run.Report->PrtOn->PrtRow(items);
        };
        r.OnFooter = [this] {
            const aReplaceItems totals{
                {QStringLiteral(".Tot06"), ECashAmount(m_sum06, QStringLiteral("999,999,999")), {}},
                {QStringLiteral(".Tot07"), ECashAmount(m_sum07, QStringLiteral("99,999,999")), {}},
                {QStringLiteral(".Tot09"), ECashAmount(m_sum09, QStringLiteral("999,999,999")), {}},
            };
            // Ordinary page feet come through here too; eof tells the last one.
            if (m_run.Table.eof()) {
                m_run.PrintLine(9, totals);
                m_run.PrintLine(10, totals);
            }
            m_run.PrintLine(11, totals);
            m_run.PrintLine(12, totals);
        };
    });
}
