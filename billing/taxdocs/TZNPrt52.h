#pragma once
// TZNPrt52: the list of issued documents by company (business registration
// number), from ZNPRT#52.txt: the documents in number order, the number shown
// on the first document of its group only, each group closed by its subtotal
// (lines 9 to 11, ".Sum13" ... ".SumSeq"); at the end the last group's
// subtotal (lines 9 and 10), line 11 and the grand totals (line 12, ".Tot13"
// ... ".TotSeq"); lines 13 and 14 at every page foot.

#include "billing/taxdocs/TaxIssueList.h"

class TZNPrt52 : public qb::billing::TaxIssueList {
  public:
    TZNPrt52();

    // The register's company choice: 1 every company, 2 one by name, 3 one by
    // business number. Every mode prints the last group's subtotal, as every
    // earlier group got one.
    int CorpMode = 1;

  protected:
    void prepare() override;
    void start() override;
    void record() override;
    void end() override;
    aReplaceItems footFields() const override;

  private:
    bool inGroup() const;
    void subtotal();

    QString m_previous; // the business number of the previous document
    int m_groupCount = 0;
    qb::billing::TaxPrintTotals m_group;
};
