/*
 * Prints template lines with their fields filled in. PrintPageHeader writes to fixed rows from the
 * top, while PrintFormLine goes on below the current line. Template lines count from 1, and a
 * missing one prints as empty text.
 */
#include "company/PrintLines.h"

#include "core/report/xDBReport.h"
#include "core/report/xPrtOn.h"
#include "core/module/xModule.h"
#include "platform/seams/clock.h"

namespace qb::company {

void PrintFormLine(report::TxDBReport& report, const QStringList& form, int n, const aReplaceItems& fields) {
    auto& out = *report.PrtOn;
    out.PrtText(out.CurLine() + 1, 1, xReplaceFields(form.value(n - 1), fields));
}

// Template line k lands on row k, and every header line gets all three fields, so a template may
// place them on any of these lines.
void PrintPageHeader(report::TxDBReport& report, const QStringList& form, int lines, const QString& title, int page) {
    const aReplaceItems fields = {{QStringLiteral(".TITLE"), title, {}},
                                  {QStringLiteral(".DATE"), xDateStr(qb::Clock::today()), {}},
                                  {QStringLiteral(".PG"), xIntToStrPad(page, 3), {}}};
    for (int k = 1; k <= lines; ++k) report.PrtOn->PrtText(k, 1, xReplaceFields(form.value(k - 1), fields));
}

} // namespace qb::company
