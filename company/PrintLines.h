#pragma once
// The lines of a text-template list print, shared by the company part's
// lists: a template line with its values put in at the next line, and the
// page header with its title, today's date and the page number.

#include "core/report/xPrintForm.h"

#include <QStringList>

namespace qb::report {
class TxDBReport;
}

namespace qb::company {

// Line n (from 1) of the template, its values put in, on the page's next line.
void PrintFormLine(report::TxDBReport& report, const QStringList& form, int n, const aReplaceItems& fields);
// Lines 1 to `lines` of the template at the page's top, with .TITLE, .DATE
// (today) and .PG (the page number, three wide).
void PrintPageHeader(report::TxDBReport& report, const QStringList& form, int lines, const QString& title, int page);

} // namespace qb::company
