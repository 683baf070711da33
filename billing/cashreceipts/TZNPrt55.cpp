/*
 * Prints receipts grouped by identity, with one set of sums for the group and one for the whole
 * report. OnRecord compares each identity with the one before it, and a change closes the old
 * group before the new amounts are added. This relies on the rows arriving sorted by ZNEC04; the
 * last group is closed by OnFooter.
 */
#include "billing/cashreceipts/TZNPrt55.h"

#include "core/report/xDBReport.h"
#include "core/module/xModule.h"

using qb::billing::ECashAmount;

namespace {
// The identity before the first record: no stored identity equals it.
const QString kNoIdentity = QStringLiteral("xxxxxx");
} // namespace

// Group and report figures go out together, so one list serves the subtotal, closing and foot
// lines; the values are those at the moment of the call.
aReplaceItems TZNPrt55::totals() const {
    return {
        {QStringLiteral(".Sum06"), ECashAmount(m_sum06, QStringLiteral("999,999,999")), {}},
        {QStringLiteral(".Sum07"), ECashAmount(m_sum07, QStringLiteral("99,999,999")), {}},
        {QStringLiteral(".Sum09"), ECashAmount(m_sum09, QStringLiteral("999,999,999")), {}},
        {QStringLiteral(".SumSeq"), xIntToStrPad(m_groupCount, 4), {}},
        {QStringLiteral(".Tot06"), ECashAmount(m_tot06, QStringLiteral("999,999,999")), {}},
        {QStringLiteral(".Tot07"), ECashAmount(m_tot07, QStringLiteral("99,999,999")), {}},
        {QStringLiteral(".Tot09"), ECashAmount(m_tot09, QStringLiteral("999,999,999")), {}},
        {QStringLiteral(".TotSeq"), xIntToStrPad(m_count, 4), {}},
    };
}

void TZNPrt55::Run(const QString& title) {
    m_run.Execute(QLatin1String(JobName), 21, title, QStringLiteral("ZNEC04"), Filter, [this](TxDBReport& r) {
        r.OnStart = [this] {
            m_run.Page = 1;
            m_count = 0;
            m_groupCount = 0;
            m_previous = kNoIdentity;
            m_sum06 = m_sum07 = m_sum09 = 0;
            m_tot06 = m_tot07 = m_tot09 = 0;
        };
        r.OnHeader = [this] {
            m_run.PrintHeader();
            m_firstOfPage = true;
        };
        r.OnRecord = [this] {
            ++m_count;
            const QString identity = m_run.Table.field(QStringLiteral("ZNEC04"));
            const bool sameGroup = identity == m_previous;
            bool firstOfGroup = false;
            if (!sameGroup) {
                // The first record differs from the start identity but has no group to close. For
                // identities A, A, B the block is printed at the third record with .SumSeq 2, and
                // B then counts from 1 again.
                if (m_count > 1) {
                    const aReplaceItems block = totals();
                    for (int n = 9; n <= 11; ++n)
                        m_run.PrintLine(n, block);
                    m_sum06 = m_sum07 = m_sum09 = 0;
                    m_groupCount = 0;
                }
                firstOfGroup = true;
            }
            ++m_groupCount;
            const qint64 a06 = m_run.Amount("ZNEC06"), a07 = m_run.Amount("ZNEC07"),
                         a09 = m_run.Amount("ZNEC09");
            m_sum06 += a06, m_sum07 += a07, m_sum09 += a09;
            m_tot06 += a06, m_tot07 += a07, m_tot09 += a09;
            aReplaceItems items = m_run.RecordItems(QStringLiteral("%1").arg(m_groupCount, 4));
            // A repeated identity is blanked, also where the group runs on to a new page.
            if (sameGroup)
                for (aReplaceItem& i : items)
                    if (i.Placeholder == QLatin1String(".EC04")) i.Value.clear();
            m_previous = identity;
            if (!m_firstOfPage && !firstOfGroup) m_run.PrintLine(7);
            m_run.PrintLine(8, items);
            m_firstOfPage = false;
            m_run.Report->PrtOn->PrtRow(items);
        };
        r.OnFooter = [this] {
            const aReplaceItems items = totals();
            if (m_run.Table.eof())
                for (int n = 9; n <= 12; ++n)
                    m_run.PrintLine(n, items);
            m_run.PrintLine(13, items);
            m_run.PrintLine(14, items);
        };
    });
}
