#pragma once
// TxFormReport: the base of a list report printed from one text template of
// <data>\sys (ours installed when the shop has none) through TxDBReport. A
// print class loads its template, sets its title and calls run() with the
// driver's fields; it fills in the events start, header, record and footer
// with the lines below and never creates a driver itself.
//
// What the base keeps per copy: the page number (1 at the start, on by one
// with every page header), the running number of the records (0 at the
// start) and the flag set by the page header and cleared by the first record
// printed under it, so that a record's separator line stands only between
// records of one page.
//
// Page header placeholders: ".DATE" today, ".PG" the page number right
// aligned in three characters (a page past 999 keeps its digits); the title
// goes in as the print class names it (".TITLE", ".HEAD").

#include "core/report/xPrintForm.h"

#include <QString>
#include <QStringList>

namespace qb::kit {
class TxCursor;
}

namespace qb::report {

class TxDBReport;
class TxPrtOn;

class TxFormReport {
  public:
    virtual ~TxFormReport();
    TxFormReport(const TxFormReport&) = delete;
    TxFormReport& operator=(const TxFormReport&) = delete;

  protected:
    TxFormReport();

    // The driver's fields of a run.
    struct Run {
        QString title;
        QString jobName; // the report key (ZNPRINT.INI section, the template the dialog edits)
        int footerLines = 0;
        bool rangeFree = false;
        bool fromStart = false;
        bool landscape = false;
    };

    // Template lines 1 to lastIndex + 1 of <data>\sys\<name> (".TXT" added
    // to a name without a dot); false (the loader has told the user) when
    // the template is missing.
    bool loadForm(const QString& name, int lastIndex);
    // The run over `table` with the events below (and those configure() adds).
    void run(kit::TxCursor& table, const Run& how);

    virtual void start() {}
    virtual void header() = 0;
    virtual void record() = 0;
    virtual void footer() = 0;
    virtual void configure(TxDBReport& r) { (void)r; }

    // Template lines 1 to `count` at the page's lines 1 to `count`; then the
    // page number goes on and the after-header flag is set.
    void printHeader(int count, const aReplaceItems& fields);
    // Template line n (1-based) filled, on the next line.
    void printLine(int n, const aReplaceItems& fields = {});
    // A record: line `separator` unless it is the first under the page
    // header, lines `first` to `last` filled, and its Excel row.
    void printRecord(int separator, int first, int last, const aReplaceItems& fields);
    // `title` under the placeholder `keyword`, then ".DATE" and ".PG".
    aReplaceItems headerFields(const char* keyword, const QString& title) const;
    aReplaceItems pageFields() const;
    TxPrtOn& out() const;
    const QStringList& form() const { return m_form; }

    QString m_title;
    int m_page = 1;
    int m_seq = 0;
    bool m_afterHeader = false;

  private:
    QStringList m_form;
    TxDBReport* m_report = nullptr;
};

} // namespace qb::report
