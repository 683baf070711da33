#pragma once
// What the three lists of issued documents share (TZNPrt51 by period,
// TZNPrt52 by company, TZNPrt53 by period with the item lines): a template in
// <data>\sys, the list's own data sets over ZNTAX.DBF (the register's list
// and position stay as they are), the register's filter as their query, and
// a list-report run (core/report/xFormReport.h) with 8 lines kept for the
// page foot.
//
// Template lines: 1 to 6 the page header (".TITLE" centred in the width of
// line 4, ".DATE", ".PG"), 7 the separator between documents, 8 a document;
// the others are each list's own (see their headers). Amounts add up in 64
// bits.

#include "billing/taxdocs/TaxPrintSlots.h"
#include "core/report/xFormReport.h"
#include "core/tables/DataSet.h"

#include <QList>
#include <QString>

namespace qb::billing {

class TaxIssueList : public report::TxFormReport {
  public:
    ~TaxIssueList() override;

    // Set by the register: the xBase filter of the chosen period, company and
    // issue kinds; the register's index order (lists 51 and 53); false, so
    // that the dialog preselects "처음부터".
    QString Filter;
    int IndexOrder = 0;
    bool NoRangeDefault = false;

    // Loads the template (nothing more when it is missing), opens the data
    // sets, runs the list and closes them.
    void Execute(const QString& title);

  protected:
    struct Shape {
        const char* jobName; // also the template's name, with ".txt"
        int lastIndex;       // template lines read, less one
        QList<int> footLines;
    };
    explicit TaxIssueList(const Shape& shape);

    // Each list's own: its data sets' order, its counters at the start of a
    // copy, a document, the lines before the page foot at the end, and the
    // values of the foot's placeholders.
    virtual void prepare();
    // The totals start at 0 with every copy; a list's own start adds to it.
    void start() override;
    virtual void end() = 0;
    virtual aReplaceItems footFields() const;

    // The keyword table of the current document, ".SEQ" and ".TAX04" as given.
    aReplaceItems documentFields(const QString& seq, const QString& bizNo) const;
    // The separator unless the document is the first on its page; then not
    // again until the next page.
    void separator();
    void addTotals(TaxPrintTotals& totals) const;
    static QString figure(qint64 value);

    tables::DataSet m_docs;
    tables::DataSet m_lines; // list 53 only
    TaxPrintTotals m_totals;

  private:
    void header() override;
    void footer() override;

    Shape m_shape;
};

} // namespace qb::billing
