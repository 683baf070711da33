/*
 * Prints the rows of PrintTable through the form report base. Run loads the template, prepares the
 * title and starts the run; header, record and footer then fill the template's numbered lines,
 * with RowFields supplying the values of a row.
 */
#include "company/shipments/TZNPrt3A.h"

#include "core/kit/TxCursor.h"
#include "core/module/xModule.h"

void TZNPrt3A::Run(const QString& title) {
    if (!PrintTable) return;
    // A missing template has been reported by the loader: nothing is printed.
    if (!loadForm(QLatin1String(FormName), 11)) return;
    // Centred to the length of the template's entry 3, so the template has to be loaded before
    // this.
    m_title = xCenter(title, xLength(form().value(3)));
    run(*PrintTable, {.title = title,
                      .jobName = QStringLiteral("ZNPRT#A0"),
                      .footerLines = 6,
                      .rangeFree = RangeFlag == 1,
                      .landscape = true});
}

void TZNPrt3A::header() {
    printHeader(6, headerFields(".TITLE", m_title));
}

aReplaceItems TZNPrt3A::RowFields(int seq) const {
    static const QStringList captions = {QStringLiteral("일련번호(부터)"), QStringLiteral("일련번호(까지)"),
                                         QStringLiteral("출고일자"),       QStringLiteral("모 델 명"),
                                         QStringLiteral("제품사양"),       QStringLiteral("수 입 원"),
                                         QStringLiteral("판매점코드"),     QStringLiteral("판매점상호")};
    aReplaceItems items = {xSeqItem(seq, 3)};
    for (int n = 1; n <= 8; ++n) {
        // Two digits with a leading zero: n = 3 fills .MODEL03 from ZNMODEL03 under captions[2].
        const QString digits = QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
        items.append({QStringLiteral(".MODEL") + digits, PrintTable->field(QStringLiteral("ZNMODEL") + digits),
                      captions[n - 1]});
    }
    return items;
}

void TZNPrt3A::record() {
    // Raised before it is passed, so the number includes the row being printed.
    printRecord(7, 8, 8, RowFields(++m_seq));
}

void TZNPrt3A::footer() {
    printLine(9);
    printLine(10);
}
