#pragma once
// What the four order and delivery reports share: the range their windows
// ask for with the title and filter made from it, their settings in
// <program>\LOG\QBTYPE.INI, and the run of a report over a data set of its
// own (TQBPrt31 to TQBPrt34 fill its events).
//
// Filters compare dates as text, so a month takes every day of it
// ("YYYY.MM.00" < date < "YYYY.MM.32"). Typed dates and the customer number
// stand between quotes through xQuoted, so a quote typed by the user never
// ends the literal early.

#include "core/report/xPrintForm.h"
#include "core/tables/DataSet.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace qb::report {
class TxDBReport;
}

namespace qb::orders {

// ---- the range -----------------------------------------------------------------

struct OrderReportScope {
    enum class Range { Day = 1, Month, Period, All };
    Range Mode = Range::All;
    QString Day;   // "YYYY.MM.DD" as typed
    QString Month; // "YYYY.MM"
    QString From;  // the period, "YYYY.MM.DD"
    QString To;
    QString GuestNo; // the reports by customer: the customer number as stored; empty otherwise

    // "<prefix>( 일별: d )", "( 월별: m )", "( 기간별: a ~ b )", "( 전체기간 )".
    QString Title(const QString& prefix) const;
    // The customer's condition, then the date field's ("QBH03", "QBD38"),
    // joined by ".and.". Over the whole range without a customer: nothing for
    // the orders; for the deliveries (`needDate`) those that have a date.
    QString Filter(const QString& dateField, bool needDate = false) const;
};

// ---- settings --------------------------------------------------------------------

// A report window's section of QBTYPE.INI ([Rep31] .. [Rep34]).
struct OrderReportSettings {
    int Form = 0;        // RFORM: the layout chosen
    bool NoLine = false; // RNOLINE: no separator line between records
    int Sort = 1;        // SORT: the sort dialog's item (from 1)

    static OrderReportSettings load(const QString& section);
    void save(const QString& section) const;
};

// An amount through its mask ("999,999,999"), the mask widened by thousands
// when the value has more digits, so that a total is never cut.
QString ReportAmount(qint64 value, const QString& mask = QStringLiteral("999,999,999"));

// ---- the run -------------------------------------------------------------------

// Where a report's parts stand in its template (line numbers from 1).
struct OrderReportLayout {
    const char* Template; // "QBPRT#311": the file the report prints from
    const char* JobName;  // "QBPRT#31": the print job
    int LinesRead;        // lines read from the template
    int HeaderLines;      // lines 1 .. HeaderLines head every page
    int Separator;        // the line between two records
    int Record;           // the first line of a record
    int RecordLines;
    int Totals; // two lines at the end of the report
    int Footer; // two lines at the foot of every page
};

// One run of a report: the template, the main data set (its order and query
// set), the driver with 9 footer lines and the counters. The print class
// opens its lookups and sets the driver's record event in `events`; the
// start, header and footer events are the run's own.
class OrderReportRun {
  public:
    OrderReportLayout Layout{};
    QStringList Lines; // the template, line n at index n - 1
    tables::DataSet Table;
    report::TxDBReport* Report = nullptr; // during Execute
    aReplaceItems HeaderItems;            // the page header's own texts (".NAME" ...)
    QString Title;
    int Page = 1;
    int Count = 0; // records (deliveries) printed
    qint64 Sum33 = 0, Sum34 = 0;
    bool FirstOfPage = true;
    bool NoLine = false;

    using OpenProc = void (*)(const QString& folder, tables::DataSet& ds, bool commit, bool rebuild);
    // False (nothing printed) when the template cannot be loaded; the loader
    // has told the user. A table that cannot be opened raises qb::Error.
    bool Execute(const OrderReportLayout& layout, const QString& title, OpenProc openMain, int order,
                 const QString& filter, const std::function<void(report::TxDBReport&)>& events);

    // The header lines at page lines 1 ..: ".HEAD" centred in the width of
    // template line 7 less 4, ".DATE" today, ".PG" the page in 3 and the
    // header items; the page counts on and the next record is its first.
    void PrintHeader();
    // Template line n filled on the next line.
    void PrintLine(int n, const aReplaceItems& items = {});
    // The next record's running number (".SEQ", "%3d"), its first item.
    aReplaceItems NextRecord();
    // A record: the separator unless it is the page's first or separators are
    // off, its lines filled, its Excel row; its goods and freight added to the
    // sums. The page's first record is behind when `lastOfGroup`.
    void PrintRecord(const aReplaceItems& items, const tables::DataSet& amounts, const char* goods,
                     const char* freight, bool lastOfGroup = true);
    // The page foot: the totals when the main table has ended, then the footer.
    void PrintFooter();
    // Room for one more record on the page (as the driver's record loop asks).
    bool PageFull() const;
    // Breaks the page as the driver does: footer, new page, header.
    void BreakPage();
};

// The placeholder of a field as stored, or through its mask, with its Excel caption.
struct ReportField {
    const char* placeholder;
    const char* field;
    const char* caption;
    const char* mask = nullptr; // "999": as a bundle count; "999,999,999": an amount
};
// The items of `fields` from the current record of `ds`; blanks of each
// field's width when `found` is false.
void AppendReportItems(aReplaceItems& items, const tables::DataSet& ds, const QList<ReportField>& fields,
                       bool found = true);

// The same for every record of a run: the fields are looked up in the table
// once, at the first record, as a report reads the same fields of each. It
// serves while the data set stays open on the same table.
class ReportItems {
  public:
    ReportItems(const tables::DataSet& ds, const QList<ReportField>& fields) : m_ds(&ds), m_fields(fields) {}
    void append(aReplaceItems& items, bool found = true) const;

  private:
    struct Item {
        QString placeholder, caption, mask;
        int place = 0;
        int width = 0;
        bool phone = false;
        enum Kind { Text, Bundle, Amount } kind = Text;
    };
    void resolve() const;

    const tables::DataSet* m_ds;
    QList<ReportField> m_fields;
    mutable QList<Item> m_items;
    mutable bool m_resolved = false;
};

// The fields the reports print, in the order of their Excel columns.
// The order's: all of them (31, 33), or without its customer and goods (32).
const QList<ReportField>& OrderReportFields(bool withGoods);
// The customer of an order (33) and the orderer of a delivery (34).
const QList<ReportField>& GuestReportFields();
const QList<ReportField>& OrdererReportFields();
// A delivery's: under its order (32) or on its own (34, with its key,
// recipient and customer number, the captions naming the destination).
const QList<ReportField>& DeliveryReportFields(bool onItsOwn);

} // namespace qb::orders

// The fields every order report takes.
struct TQBPrtFields {
    QString Filter; // of the main table; empty: every record
    int SortNo = 1; // the number of the index order of the main table
    int FormNo = 0; // the layout chosen (the one there is serves)
    bool NoLine = false;
};

// The header texts of the reports by customer.
struct TQBPrtGuest {
    QString GuestName; // ".NAME": name ( number )
    QString GuestTele; // ".TELE": telephone / mobile
    QString GuestAddr; // ".ADDR": address and detail
};
