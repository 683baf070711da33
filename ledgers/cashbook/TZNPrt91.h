#pragma once
// TZNPrt91: the money ledger's period report, "ZNPRT#91.TXT" (20 lines).
// Walks the month tables of the period in calendar order with a data set of
// its own, each month only when its file exists (a period never creates a
// table), and prints the entries from FromDate to ToDate that pass the
// filters: the VAT choice ("1" VAT entries, "2" entries without VAT, else
// all), and the summary and remark filters (the trimmed text equal to the
// filter; blank: none). After the last month: the subtotals by summary and by
// remark when asked for, then the totals; no page foot follows them.
//
// Template lines: 1-6 the page header (".TITLE" the head text centred in the
// width of line 4, ".HEAD" the period, ".DATE", ".PG"); 7 the separator
// between entries; 8 an entry (".SEQ", ".ZNB01" the date, ".ZNB02", ".ZNB03",
// ".ZNB04", ".ZNB12", ".ZNB11", ".ZNB13" the balance unless NoBalance,
// ".ZNB05" the VAT amount of a VAT entry); 9 the page foot; 10/11 the first
// and further subtotal lines by summary, 12 between the two lists, 13/14 by
// remark (".TLB01", ".TCNT", ".TLB11", ".TLB12"); 15-20 the totals (".HCNT",
// ".HLB11", ".HLB12", ".HLB13" income less expense, always; lines 17 and 18 the VAT totals ".HLB05_O",
// ".HLB05_I", ".HLB05", left out with VatChoice "2").

#include "core/tables/DataSet.h"
#include "ledgers/cashbook/CoinRecords.h"
#include "ledgers/cashbook/CoinReport.h"

#include <QHash>
#include <QList>

namespace qb::ledgers {

class TZNPrt91 : public CoinReport {
  public:
    TZNPrt91();
    ~TZNPrt91() override;

    QString DataFolder; // blank: xServerName()
    QString FromDate;
    QString ToDate;
    QString VatChoice = QStringLiteral("3");
    QString NoSummaryTotals = QStringLiteral("Y");
    QString NoRemarkTotals = QStringLiteral("Y");
    QString NoBalance = QStringLiteral("Y");
    QString SummaryFilter;
    QString RemarkFilter;

    // The report; a period without any month table only says so.
    void Execute(const QString& title);
    static QString NoMonthText();

    // A group of the subtotals: its key as stored, in the order of first appearance.
    struct Group {
        QString key;
        qint64 count = 0;
        qint64 income = 0;
        qint64 expense = 0;
    };

  protected:
    void start() override;
    void header() override;
    void record() override;
    void footer() override;
    void configure(report::TxDBReport& r) override;

  private:
    class Groups {
      public:
        void add(const QString& key, qint64 income, qint64 expense);
        const QList<Group>& list() const { return m_list; }
        void clear();

      private:
        QList<Group> m_list;
        QHash<QString, qsizetype> m_index;
    };

    // Opens the first month of the period from `m_current` on whose file
    // exists; false past the last month.
    bool openFrom();
    bool nextMonth();
    bool takes(const QString& date) const;
    void totals();
    void printGroups(const Groups& groups, int first, int further);

    QString folder() const;

    tables::DataSet m_months;
    CoinMonth m_current;
    CoinMonth m_last;
    Groups m_summaries;
    Groups m_remarks;
    qint64 m_incomeVat = 0;
    qint64 m_expenseVat = 0;
};

} // namespace qb::ledgers
