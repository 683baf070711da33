/*
 * Prints the rows of a cursor it does not own through a text template, one numbered line per row.
 * Execute hands the cursor to the base class's run(), and record() and footer() supply the fields
 * for the event line and the page foot.
 */
#include "ledgers/planner/TZNPrt31.h"

#include "core/kit/TxCursor.h"
#include "core/module/xModule.h"

namespace qb::ledgers {

TZNPrt31::TZNPrt31() : CoinReport({"ZNPRT#31", 9, 6, 6}) {}

void TZNPrt31::Execute(const QString& title) {
    m_title = title;
    // Without a cursor, or when the template cannot be loaded, nothing is run.
    if (!Table || !loadForm()) return;
    run(*Table, title);
}

void TZNPrt31::record() {
    ++m_seq;
    // Everything except "양" counts as lunar, a blank kind included.
    const bool solar = xTrim(Table->field(QStringLiteral("ZNMS03"))) == QStringLiteral("양");
    const aReplaceItems fields = {
        xSeqItem(m_seq, 3),
        {QStringLiteral(".S02"), Table->field(QStringLiteral("ZNMS02M")), QStringLiteral("기념일자")},
        {QStringLiteral(".S03"), solar ? QStringLiteral(" 양") : QStringLiteral("*음"),
         QStringLiteral("구분")},
        {QStringLiteral(".S04"), xTrim(Table->field(QStringLiteral("ZNMS04"))), QStringLiteral("기념내용")},
        {QStringLiteral(".S06"), xTrim(Table->field(QStringLiteral("ZNMS06"))), QStringLiteral("고객성명")},
        {QStringLiteral(".S08"), xTrim(Table->field(QStringLiteral("ZNMS08"))), QStringLiteral("참고사항")},
    };
    printRecord(7, 8, 8, fields);
}

void TZNPrt31::footer() {
    printLine(9, pageFields());
    printLine(10, pageFields());
}

} // namespace qb::ledgers
