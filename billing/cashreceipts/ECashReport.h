#pragma once
// What the two cash-receipt reports share: the range the list asks for and
// the title and filter made from it, the placeholders of a receipt's line,
// and the run over a data set of the report's own.
//
// Filters compare issue dates as text, so a month takes every day of it
// ("YYYY.MM.00" < date < "YYYY.MM.32") and a receipt never sent (a blank
// issue date) is in no report. Texts the user typed go between quotes
// without their own quotes.

#include "core/report/xPrintForm.h"
#include "core/tables/DataSet.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace qb::report {
class TxDBReport;
}

namespace qb::billing {

// The range of a report, as the range dialog (TFormZNScope46) returns it.
struct ECashReportScope {
    int RangeKind = 0; // 0 cancelled, 1 one day, 2 one month, 3 a period
    QString FromDate;  // the day "YYYY.MM.DD", the month "YYYY.MM" or the period's first day
    QString ToDate;    // the period's last day
    QString StateOption = QStringLiteral("A"); // "A" all, "Y" approved only, "N" not approved only
    QString IdNo;                              // at most one of these three: the receipts of that
    QString Item;                              // identity number, item or customer number
    QString GuestNo;

    // "<report> ( 일별: 2026.12.12 )", "( 월별: 2026.12 )", "( 기간: a ~ b )".
    QString Title(const QString& report) const;
    // The xBase filter, its parts joined by ".and."; empty when cancelled.
    QString Filter() const;
};

// An amount as the reports print it: through the field's mask, widened by
// thousands when the value has more digits than the mask (a total is never cut).
QString ECashAmount(qint64 value, const QString& mask);

// One run of a cash-receipt report: the template, a data set of its own on
// ZNECASH.DBF with the order and filter, and the report driver with 8 footer
// lines. The report class sets the driver's events in `events`.
class ECashReportRun {
  public:
    QString Title;
    QStringList Lines; // the template, line n at index n - 1
    tables::DataSet Table;
    report::TxDBReport* Report = nullptr; // during Execute
    int Page = 1;

    // False (nothing printed) when the template cannot be loaded; the loader
    // has told the user. `order` is a tag name.
    bool Execute(const QString& jobName, int lastIndex, const QString& title, const QString& order,
                 const QString& filter, const std::function<void(report::TxDBReport&)>& events);

    // Header lines 1 to 6 at page lines 1 to 6: ".TITLE" centred in the width
    // of line 4, ".DATE" today, ".PG" the page in 3; then the page counts on.
    void PrintHeader();
    // Template line n filled (with no items: as it stands) on the next line.
    void PrintLine(int n, const aReplaceItems& items = {});
    // ".SEQ", then ".EC01" to ".EC18" of the current record as stored, the
    // amounts formatted, with their Excel captions.
    aReplaceItems RecordItems(const QString& seq) const;
    qint64 Amount(const char* field) const;
};

} // namespace qb::billing
