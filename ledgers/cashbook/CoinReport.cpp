#include "ledgers/cashbook/CoinReport.h"

#include "core/report/xDBReport.h"
#include "core/report/xPrtOn.h"
#include "core/module/xModule.h"
#include "platform/seams/clock.h"

#include <QScopeGuard>

namespace qb::ledgers {

CoinReport::CoinReport(const Shape& shape) : m_shape(shape) {}
CoinReport::~CoinReport() = default;

QString CoinReport::Figure(qint64 value, const QString& mask) {
    static const QString wide = QStringLiteral("999,999,999,999,999,999");
    return xTrim(xFormat(QString::number(value), wide)).rightJustified(mask.size());
}

bool CoinReport::loadForm() {
    const QString job = QLatin1String(m_shape.jobName);
    return xLoadPrintForm(xPrintFormPath(job + QStringLiteral(".TXT")), m_form, m_shape.lastIndex);
}

void CoinReport::run(kit::TxCursor& table, const QString& title) {
    report::TxDBReport r;
    r.Title = title;
    r.JobName = QLatin1String(m_shape.jobName);
    r.Table = &table;
    r.FooterLines = m_shape.footerLines;
    r.RangeFree = AskRange;
    r.OnStart = [this] {
        m_page = 1;
        m_afterHeader = false;
        start();
    };
    r.OnHeader = [this] { header(); };
    r.OnRecord = [this] { record(); };
    r.OnFooter = [this] { footer(); };
    configure(r);
    m_report = &r;
    const auto done = qScopeGuard([this] { m_report = nullptr; });
    r.Execute();
}

report::TxPrtOn& CoinReport::out() const {
    return *m_report->PrtOn;
}

aReplaceItems CoinReport::pageFields() const {
    return {{QStringLiteral(".DATE"), xDateStr(Clock::today()), {}},
            {QStringLiteral(".PG"), xIntToStrPad(m_page, 3), {}}};
}

void CoinReport::printHeader(int count, const aReplaceItems& fields) {
    for (int i = 0; i < count; ++i)
        out().PrtText(i + 1, 1, xReplaceFields(m_form.value(i), fields));
    ++m_page;
    m_afterHeader = true;
}

void CoinReport::printLine(int n, const aReplaceItems& fields) {
    out().PrtText(out().CurLine() + 1, 1, xReplaceFields(m_form.value(n - 1), fields));
}

} // namespace qb::ledgers
