// The list of issued documents of a period.
#include "billing/taxdocs/TZNPrt51.h"

TZNPrt51::TZNPrt51() : TaxIssueList({"ZNPRT#51", 14, {11, 12}}) {}

void TZNPrt51::record() {
    ++m_seq;
    addTotals(m_totals);
    // Padding does not cut: 7 gets two leading spaces, 1234 stays whole.
    const aReplaceItems fields = documentFields(QString::number(m_seq).rightJustified(3),
                                                xTrim(m_docs.field(QStringLiteral("ZNTAX04"))));
    separator();
    printLine(8, fields);
    out().PrtRow(fields);
}

void TZNPrt51::end() {
    const aReplaceItems fields = footFields();
    printLine(9, fields);
    printLine(10, fields);
}
