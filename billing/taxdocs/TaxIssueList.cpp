// The lists of issued documents: what the three share.
#include "billing/taxdocs/TaxIssueList.h"

#include "core/report/xDBReport.h"
#include "core/tables/uLibZN.h"

#include <QScopeGuard>

namespace qb::billing {

TaxIssueList::TaxIssueList(const Shape& shape) : m_shape(shape) {}
TaxIssueList::~TaxIssueList() = default;

void TaxIssueList::Execute(const QString& title) {
    // Kept because header() prints it later, from within run().
    m_title = title;
    const QString job = QLatin1String(m_shape.jobName);
    if (!loadForm(job + QStringLiteral(".txt"), m_shape.lastIndex)) return;
    // Set up before the tables are opened, so that an error raised by the opening, by prepare() or
    // by the run still closes both data sets.
    const auto closed = qScopeGuard([this] {
        m_docs.close();
        m_lines.close();
    });
    OpenZNTAX(xServerName(), m_docs, false, false);
    prepare();
    // The order is chosen in prepare() and the filter set before run() starts, so the run finds
    // the documents already sorted and selected.
    m_docs.setQuery(Filter);
    run(m_docs, {title, job, 8, NoRangeDefault});
}

// A list's own start has to call this one, or a second copy would go on adding to the sums of the
// first and print them doubled.
void TaxIssueList::start() {
    m_totals = TaxPrintTotals();
}

void TaxIssueList::prepare() {
    // 0 keeps the order the table was opened with.
    if (IndexOrder > 0) m_docs.setOrder(IndexOrder);
}

void TaxIssueList::header() {
    printHeader(6, headerFields(".TITLE", xCenter(m_title, xLength(form().value(3)))));
}

void TaxIssueList::footer() {
    // end() comes before the foot's values are fetched, so its lines print above the foot and
    // anything it adds to the totals is still included. On earlier pages the foot shows the totals
    // as they have run up so far.
    if (m_docs.eof()) end();
    const aReplaceItems fields = footFields();
    for (int n : m_shape.footLines)
        printLine(n, fields);
}

aReplaceItems TaxIssueList::footFields() const {
    return {{QStringLiteral(".Tot13"), figure(m_totals.supply), {}},
            {QStringLiteral(".Tot14"), figure(m_totals.tax), {}},
            {QStringLiteral(".Tot15"), figure(m_totals.sum), {}}};
}

void TaxIssueList::separator() {
    // Called ahead of a document: the first on a page merely clears the flag, so three documents
    // on a page get two separators, with none directly under the header.
    if (!m_afterHeader) printLine(7);
    m_afterHeader = false;
}

// Adds the amounts stored in the document's header record, not those of its lines; the caller
// picks the totals they go to.
void TaxIssueList::addTotals(TaxPrintTotals& totals) const {
    totals.supply += m_docs.integer(QStringLiteral("ZNTAX13"));
    totals.tax += m_docs.integer(QStringLiteral("ZNTAX14"));
    totals.sum += m_docs.integer(QStringLiteral("ZNTAX15"));
}

QString TaxIssueList::figure(qint64 value) {
    // Fourteen places: 1234567 becomes "1,234,567" with five blanks before it, which keeps the
    // columns of a list aligned.
    return TaxFigure(value, QStringLiteral("99,999,999,999"));
}

aReplaceItems TaxIssueList::documentFields(const QString& seq, const QString& bizNo) const {
    auto text = [this](const char* field) { return xTrim(m_docs.field(QLatin1String(field))); };
    auto amount = [this](const char* field) { return figure(m_docs.integer(QLatin1String(field))); };
    // Texts are trimmed, whereas amounts keep the fixed width of figure(). The sequence text and
    // the business number come from the caller, since the lists differ in them.
    return {
        {QStringLiteral(".SEQ"), seq, QStringLiteral("순번"), true},
        {QStringLiteral(".TAX01"), text("ZNTAX01"), QStringLiteral("문서번호")},
        {QStringLiteral(".TAX02"), text("ZNTAX02"), QStringLiteral("발행일자")},
        {QStringLiteral(".TAX03"), text("ZNTAX03"), QStringLiteral("업체번호")},
        {QStringLiteral(".TAX04"), bizNo, QStringLiteral("사업자번호")},
        {QStringLiteral(".TAX05"), text("ZNTAX05"), QStringLiteral("업체명")},
        {QStringLiteral(".TAX06"), text("ZNTAX06"), QStringLiteral("대표자명")},
        {QStringLiteral(".TAX07"), text("ZNTAX07"), QStringLiteral("주소1")},
        {QStringLiteral(".TAX08"), text("ZNTAX08"), QStringLiteral("주소2")},
        {QStringLiteral(".TAX09"), text("ZNTAX09"), QStringLiteral("업태")},
        {QStringLiteral(".TAX10"), text("ZNTAX10"), QStringLiteral("종목")},
        {QStringLiteral(".TAX24"), text("ZNTAX24"), QStringLiteral("담당자")},
        {QStringLiteral(".TAX25"), text("ZNTAX25"), QStringLiteral("휴대폰")},
        {QStringLiteral(".TAX26"), text("ZNTAX26"), QStringLiteral("이메일")},
        {QStringLiteral(".TAX13"), amount("ZNTAX13"), QStringLiteral("공급가액")},
        {QStringLiteral(".TAX14"), amount("ZNTAX14"), QStringLiteral("부가세액")},
        {QStringLiteral(".TAX15"), amount("ZNTAX15"), QStringLiteral("합계금액")},
        {QStringLiteral(".TAX16"), amount("ZNTAX16"), QStringLiteral("이전잔액")},
        {QStringLiteral(".TAX17"), amount("ZNTAX17"), QStringLiteral("입금금액")},
        {QStringLiteral(".TAX18"), amount("ZNTAX18"), QStringLiteral("최종잔액")},
        {QStringLiteral(".TAX19"), text("ZNTAX19"), QStringLiteral("기타사항1")},
        {QStringLiteral(".TAX20"), text("ZNTAX20"), QStringLiteral("기타사항2")},
    };
}

} // namespace qb::billing
