// The list of issued documents with their item lines.
#include "billing/taxdocs/TZNPrt53.h"

#include "core/report/xDBReport.h"
#include "core/tables/uLibZN.h"
#include "core/module/xModuleQuery.h"

TZNPrt53::TZNPrt53() : TaxIssueList({"ZNPRT#53", 14, {14, 15}}) {}

void TZNPrt53::prepare() {
    TaxIssueList::prepare();
    OpenZNTAXB(xServerName(), m_lines, false, false);
    // The scope set in record() is a range of this order, so the order has to be chosen first.
    m_lines.setOrderTag(QStringLiteral("ZNTAXB01"));
}

void TZNPrt53::configure(qb::report::TxDBReport& r) {
    r.DetailTable = &m_lines;
    r.OnDetail = [this] { detail(); };
    // Also called before a page break inside the lines: the document goes on.
    r.OnDetailEnd = [this] {
        if (m_lines.eof()) documentEnd();
    };
}

void TZNPrt53::record() {
    ++m_seq;
    addTotals(m_totals);
    const QString number = m_docs.field(QStringLiteral("ZNTAX01"));
    // The item entries start out empty but present: detail() finds them by placeholder, and a
    // document without lines prints them blank.
    m_fields = documentFields(QString::number(m_seq).rightJustified(3),
                              xTrim(m_docs.field(QStringLiteral("ZNTAX04")))) +
               lineFields(false);
    m_lineNo = 0;
    // The document's lines lie together in this order: read them, not the table.
    const QString key = qb::billing::TaxNumberKey(number);
    m_lines.setScope(key, key);
    m_lines.setQuery(QStringLiteral("ZNTAXB01 = ") + xQuoted(key));
}

aReplaceItems TZNPrt53::lineFields(bool fromLine) const {
    // Gives empty text, not a zero, when there is no line to read.
    auto amount = [this, fromLine](qint64 v, const char* mask = "99,999,999,999") {
        return fromLine ? qb::billing::TaxFigure(v, QLatin1String(mask)) : QString();
    };
    // With "Y" the stored amount already contains the tax: 11,000 with tax 1,000 prints 10,000
    // supply and 11,000 total. Otherwise 10,000 with tax 1,000 prints 10,000 and 11,000, the tax
    // being added.
    const bool included = fromLine && m_lines.field(QStringLiteral("ZNTAXB09")) == QLatin1String("Y");
    const qint64 supply = fromLine ? m_lines.integer(QStringLiteral("ZNTAXB08")) : 0;
    const qint64 vat = fromLine ? m_lines.integer(QStringLiteral("ZNTAXB10")) : 0;
    auto text = [this, fromLine](const char* field) {
        return fromLine ? xTrim(m_lines.field(QLatin1String(field))) : QString();
    };
    return {
        {QStringLiteral(".B04"), text("ZNTAXB04"), QStringLiteral("품목")},
        {QStringLiteral(".B05"), text("ZNTAXB05"), QStringLiteral("규격")},
        {QStringLiteral(".B06"), amount(fromLine ? m_lines.integer(QStringLiteral("ZNTAXB06")) : 0),
         QStringLiteral("단가")},
        {QStringLiteral(".B07"),
         amount(fromLine ? m_lines.integer(QStringLiteral("ZNTAXB07")) : 0, "9,999,999"),
         QStringLiteral("수량")},
        {QStringLiteral(".B08"), amount(included ? supply - vat : supply), QStringLiteral("공급가액")},
        {QStringLiteral(".B10"), amount(vat), QStringLiteral("부가세액")},
        {QStringLiteral(".B99"), amount(included ? supply : supply + vat), QStringLiteral("합계금액")},
    };
}

// Overwrites only the item entries in m_fields, so the document's own entries stay available for
// its further lines and for documentEnd().
void TZNPrt53::detail() {
    const aReplaceItems line = lineFields(true);
    for (const aReplaceItem& e : line)
        for (aReplaceItem& f : m_fields)
            if (f.Placeholder == e.Placeholder) f.Value = e.Value;
    if (m_lineNo++ == 0) {
        separator();
        printLine(8, m_fields);
    } else {
        printLine(9, m_fields);
    }
    out().PrtRow(m_fields);
}

// Reached from OnDetailEnd once the item lines are used up; m_fields then still carries the last
// line's values, or blanks if there was none.
void TZNPrt53::documentEnd() {
    printLine(10, m_fields);
    printLine(11, m_fields);
    m_afterHeader = false;
}

void TZNPrt53::end() {
    const aReplaceItems fields = footFields();
    printLine(12, fields);
    printLine(13, fields);
}
