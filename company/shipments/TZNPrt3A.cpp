#include "company/shipments/TZNPrt3A.h"

#include "company/PrintLines.h"
#include "core/kit/TxCursor.h"
#include "core/report/xDBReport.h"
#include "core/report/xPrtOn.h"
#include "core/module/xModule.h"
#include "platform/seams/clock.h"

#include <QScopeGuard>

void TZNPrt3A::Run(const QString& title) {
    if (!PrintTable) return;
    // A missing template has been reported by the loader: nothing is printed.
    if (!xLoadPrintForm(xPrintFormPath(QLatin1String(FormName)), m_form, 11)) return;
    m_title = xCenter(title, xLength(m_form.value(3)));

    qb::report::TxDBReport r;
    r.Title = title;
    r.JobName = QStringLiteral("ZNPRT#A0");
    r.FooterLines = 6;
    r.Table = PrintTable;
    r.RangeFree = RangeFlag == 1;
    r.Landscape = true;
    r.OnStart = [this] {
        m_page = 1;
        m_seq = 0;
    };
    r.OnHeader = [this] { header(); };
    r.OnRecord = [this] { record(); };
    r.OnFooter = [this] { footer(); };
    m_report = &r;
    const auto done = qScopeGuard([this] { m_report = nullptr; });
    r.Execute();
}

void TZNPrt3A::print(int n, const aReplaceItems& fields) {
    qb::company::PrintFormLine(*m_report, m_form, n, fields);
}

void TZNPrt3A::header() {
    qb::company::PrintPageHeader(*m_report, m_form, 6, m_title, m_page);
    ++m_page;
    m_first = true;
}

aReplaceItems TZNPrt3A::RowFields(int seq) const {
    static const QStringList captions = {QStringLiteral("일련번호(부터)"), QStringLiteral("일련번호(까지)"),
                                         QStringLiteral("출고일자"),       QStringLiteral("모 델 명"),
                                         QStringLiteral("제품사양"),       QStringLiteral("수 입 원"),
                                         QStringLiteral("판매점코드"),     QStringLiteral("판매점상호")};
    aReplaceItems items = {{QStringLiteral(".SEQ"), QString::asprintf("%3d", seq), QStringLiteral("순번")}};
    for (int n = 1; n <= 8; ++n) {
        const QString digits = QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
        items.append({QStringLiteral(".MODEL") + digits, PrintTable->field(QStringLiteral("ZNMODEL") + digits),
                      captions[n - 1]});
    }
    return items;
}

void TZNPrt3A::record() {
    ++m_seq;
    const aReplaceItems fields = RowFields(m_seq);
    if (!m_first) print(7);
    print(8, fields);
    m_report->PrtOn->PrtRow(fields);
    m_first = false;
}

void TZNPrt3A::footer() {
    print(9);
    print(10);
}
