/*
 * Prints a list report from a text template. run() builds the report driver on its own stack,
 * passes its start, header, record and footer events to the virtual methods, and executes it.
 * Those events print through out(), which reaches the driver through m_report and therefore works
 * only while run() is executing. loadForm() comes first, since a template line not loaded prints
 * as empty text.
 */
#include "core/report/xFormReport.h"

#include "core/report/xDBReport.h"
#include "core/report/xPrtOn.h"
#include "core/module/xModule.h"
#include "platform/seams/clock.h"

#include <QScopeGuard>

namespace qb::report {

TxFormReport::TxFormReport() = default;
TxFormReport::~TxFormReport() = default;

bool TxFormReport::loadForm(const QString& name, int lastIndex) {
    return xLoadPrintForm(xPrintFormPath(name), m_form, lastIndex);
}

void TxFormReport::run(kit::TxCursor& table, const Run& how) {
    TxDBReport r;
    r.Title = how.title;
    r.JobName = how.jobName;
    r.Table = &table;
    r.FooterLines = how.footerLines;
    r.RangeFree = how.rangeFree;
    r.FromStart = how.fromStart;
    r.Landscape = how.landscape;
    r.OnStart = [this] {
        m_page = 1;
        m_seq = 0;
        m_afterHeader = false;
        start();
    };
    r.OnHeader = [this] { header(); };
    r.OnRecord = [this] { record(); };
    r.OnFooter = [this] { footer(); };
    // Comes after the fields and events are set, so an override can replace them.
    configure(r);
    m_report = &r;
    // The driver dies with this frame, so the pointer is cleared even when Execute() throws.
    const auto done = qScopeGuard([this] { m_report = nullptr; });
    r.Execute();
}

TxPrtOn& TxFormReport::out() const {
    return *m_report->PrtOn;
}

aReplaceItems TxFormReport::pageFields() const {
    return {{QStringLiteral(".DATE"), xDateStr(Clock::today()), {}},
            // Three wide; a page past 999 keeps all its digits.
            {QStringLiteral(".PG"), QString::number(m_page).rightJustified(3), {}}};
}

aReplaceItems TxFormReport::headerFields(const char* keyword, const QString& title) const {
    return aReplaceItems{{QLatin1String(keyword), title, {}}} + pageFields();
}

void TxFormReport::printHeader(int count, const aReplaceItems& fields) {
    for (int i = 0; i < count; ++i)
        out().PrtText(i + 1, 1, xReplaceFields(m_form.value(i), fields));
    // Fields built before the call still hold this page's number.
    ++m_page;
    m_afterHeader = true;
}

void TxFormReport::printLine(int n, const aReplaceItems& fields) {
    out().PrtText(out().CurLine() + 1, 1, xReplaceFields(m_form.value(n - 1), fields));
}

void TxFormReport::printRecord(int separator, int first, int last, const aReplaceItems& fields) {
    // printRecord(5, 6, 7, f) prints 6, 7 under a header and 5, 6, 7 after another record.
    if (!m_afterHeader) printLine(separator);
    for (int n = first; n <= last; ++n)
        printLine(n, fields);
    out().PrtRow(fields);
    m_afterHeader = false;
}

} // namespace qb::report
