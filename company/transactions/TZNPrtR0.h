#pragma once
// TZNPrtR0: a company's transaction statement as a text report from
// <data>\sys\ZNPRT#R<n>.TXT, the layout n from ZNLST.INI (LstPrintSettings).
// Twelve template lines: 1-6 the page header (".TITLE" centred over the
// length of line 4, ".DATE", ".PG"), 7 the separator before every row but the
// first of a page, 8 the row, 9-10 the grand totals after the last row, 11-12
// the page footer at every page end. The footer lines show the sums so far
// (".SUM04" ... ".SUM12") and the balance of the last row printed (".SUM07");
// ".LINE" is the closing line on the last page when it is wanted.
//
// The caller sets the table (queried to the rows to print, in tag ZNLST01
// order) and the range flag, calls Print and frees the object.

#include "core/report/xFormReport.h"

namespace qb::kit {
class TxCursor;
}

class TZNPrtR0 : public qb::report::TxFormReport {
  public:
    qb::kit::TxCursor* Table = nullptr;
    bool AskRange = true;

    void Print(const QString& title);

    // The placeholders of the current row, with their Excel captions.
    aReplaceItems RowFields(int seq) const;

  protected:
    void start() override;
    void header() override;
    void record() override;
    void footer() override;

  private:
    QString m_line;
    qint64 m_sum04 = 0, m_sum05 = 0, m_sum06 = 0, m_sum11 = 0, m_sum10 = 0, m_sum12 = 0;
    QString m_balance;
};
