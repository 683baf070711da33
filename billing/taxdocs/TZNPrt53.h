#pragma once
// TZNPrt53: the list of issued documents of a period with their item lines,
// from ZNPRT#53.txt: per document the separator (line 7), its first line on
// line 8 and every further one on line 9, then lines 10 and 11 (a document
// without lines prints these two only); at the end lines 12 and 13 with the
// totals; lines 14 and 15 at every page foot. The item lines go through the
// driver's detail loop, so a long document continues under a new page header.

#include "billing/taxdocs/TaxIssueList.h"

class TZNPrt53 : public qb::billing::TaxIssueList {
  public:
    TZNPrt53();

  protected:
    void prepare() override;
    void record() override;
    void end() override;
    void configure(qb::report::TxDBReport& r) override;

  private:
    void detail();
    void documentEnd();
    // The line entries (".B04" ...) of the current line, or empty ones.
    aReplaceItems lineFields(bool fromLine) const;

    aReplaceItems m_fields; // the document's entries, then its line's
    int m_lineNo = 0;
};
