// The list of issued documents by company.
#include "billing/taxdocs/TZNPrt52.h"

namespace {
// The business number before the first document.
const QString NoGroup = QStringLiteral("xxxxxx");

// Right-aligns to four places without cutting: 12 gets two leading spaces, 12345 stays whole.
QString count4(int n) {
    return QString::number(n).rightJustified(4);
}
} // namespace

TZNPrt52::TZNPrt52() : TaxIssueList({"ZNPRT#52", 21, {13, 14}}) {}

// Grouping compares neighbours only, so equal business numbers must arrive together; another order
// would split a company into several groups.
void TZNPrt52::prepare() {
    m_docs.setOrderTag(QStringLiteral("ZNTAX04"));
}

void TZNPrt52::start() {
    TaxIssueList::start();
    m_previous = NoGroup;
    m_groupCount = 0;
    m_group = qb::billing::TaxPrintTotals();
}

bool TZNPrt52::inGroup() const {
    return m_previous != NoGroup;
}

// Must run before the new document is added, while the fields still hold the finished group; only
// then are count and sums cleared.
void TZNPrt52::subtotal() {
    const aReplaceItems fields = footFields();
    for (int n : {9, 10, 11})
        printLine(n, fields);
    m_groupCount = 0;
    m_group = qb::billing::TaxPrintTotals();
    m_afterHeader = true;
}

void TZNPrt52::record() {
    const QString bizNo = m_docs.field(QStringLiteral("ZNTAX04"));
    // For numbers A, A, B the group count runs 1, 2, then the subtotal prints and B starts again
    // at 1. The first document closes nothing.
    const bool same = bizNo == m_previous;
    if (!same && inGroup()) subtotal();
    ++m_groupCount;
    addTotals(m_group);
    ++m_seq;
    addTotals(m_totals);
    const aReplaceItems fields = documentFields(count4(m_groupCount), same ? QString() : xTrim(bizNo));
    separator();
    printLine(8, fields);
    out().PrtRow(fields);
    m_previous = bizNo;
}

void TZNPrt52::end() {
    // The last group was not closed by record(), so its count and sums are still in these fields.
    const aReplaceItems fields = footFields();
    // No group at all: no subtotal to close.
    if (inGroup()) {
        printLine(9, fields);
        printLine(10, fields);
    }
    printLine(11, fields);
    printLine(12, fields);
}

aReplaceItems TZNPrt52::footFields() const {
    aReplaceItems fields = {{QStringLiteral(".Sum13"), figure(m_group.supply), {}},
                            {QStringLiteral(".Sum14"), figure(m_group.tax), {}},
                            {QStringLiteral(".Sum15"), figure(m_group.sum), {}},
                            {QStringLiteral(".SumSeq"), count4(m_groupCount), {}}};
    fields += TaxIssueList::footFields();
    fields.append({QStringLiteral(".TotSeq"), count4(m_seq), {}});
    return fields;
}
