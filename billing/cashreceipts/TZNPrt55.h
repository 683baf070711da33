#pragma once
// TZNPrt55: the per-identity report of cash receipts ("고객별 발행내역서"):
// the receipts in identity order (tag ZNEC04), the identity printed on the
// first line of its group, a subtotal block after every group (a group of one
// too) and the grand totals, from the template ZNPRT#55.txt (job "ZNPRT#55").
//
// Template lines: 1-6 page header; 7 before every record that is not the
// first of its page or of its group; 8 the record (".SEQ" counts within the
// group); 9-11 the subtotal block (".Sum06", ".Sum07", ".Sum09", ".SumSeq");
// 12 at the end of the report (".Tot06", ".Tot07", ".Tot09", ".TotSeq");
// 13-14 at the foot of every page.

#include "billing/cashreceipts/ECashReport.h"

class TZNPrt55 {
  public:
    QString Filter;

    void Run(const QString& title);

    static constexpr const char* JobName = "ZNPRT#55";

  private:
    // The sums and counters of the footer and the subtotal block.
    aReplaceItems totals() const;

    qb::billing::ECashReportRun m_run;
    qint64 m_sum06 = 0, m_sum07 = 0, m_sum09 = 0; // the group
    qint64 m_tot06 = 0, m_tot07 = 0, m_tot09 = 0; // the report
    int m_count = 0;
    int m_groupCount = 0;
    QString m_previous;
    bool m_firstOfPage = true;
};
