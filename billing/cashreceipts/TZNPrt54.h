#pragma once
// TZNPrt54: the period report of cash receipts ("기간별 발행내역서"), one line
// per receipt with running totals, from the template ZNPRT#54.txt (job
// "ZNPRT#54"). The list sets the filter and its order, calls Run and frees it.
//
// Template lines: 1-6 page header; 7 before every record that is not the
// first of its page; 8 the record; 9-10 at the end of the report; 11-12 at
// the foot of every page (".Tot06", ".Tot07", ".Tot09": the sums so far).

#include "billing/cashreceipts/ECashReport.h"

class TZNPrt54 {
  public:
    QString Filter;
    // The list's index order, a tag name ("ZNEC18", "ZNEC01").
    QString Order = QStringLiteral("ZNEC18");

    // Prints through the driver's dialog; nothing when the template is missing.
    void Run(const QString& title);

    static constexpr const char* JobName = "ZNPRT#54";

  private:
    qb::billing::ECashReportRun m_run;
    qint64 m_sum06 = 0, m_sum07 = 0, m_sum09 = 0;
    int m_count = 0;
    bool m_firstOfPage = true;
};
