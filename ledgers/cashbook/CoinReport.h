#pragma once
// What the money ledger's three text reports share (TZNPrt91 by period,
// TZNPrt92 totals by summary, TZNPrt97 detail by summary): the template from
// <data>\sys (ours installed when the shop has none), a list-report run with
// the report's events, the page number and the flag set by the page header
// and cleared by the first line printed under it, and the figures.
//
// Page header placeholders: ".DATE" today, ".PG" the page number in three
// characters. Figures keep every digit: a total wider than its mask takes
// the room it needs instead of losing its leading digits.

#include "core/report/xPrintForm.h"

#include <QString>
#include <QStringList>

namespace qb::kit {
class TxCursor;
}
namespace qb::report {
class TxDBReport;
class TxPrtOn;
} // namespace qb::report

namespace qb::ledgers {

class CoinReport {
  public:
    virtual ~CoinReport();
    CoinReport(const CoinReport&) = delete;
    CoinReport& operator=(const CoinReport&) = delete;

    // Set: the print dialog preselects no range, the user chooses one.
    bool AskRange = false;

    // A number with the mask's grouping, right-aligned in the mask's width.
    static QString Figure(qint64 value, const QString& mask);

  protected:
    struct Shape {
        const char* jobName; // the report key, also the template's name with ".TXT"
        int lastIndex;       // template lines read, less one
        int footerLines;     // lines kept free at the page foot
    };
    explicit CoinReport(const Shape& shape);

    // Loads the template; false (the loader has told the user) when missing.
    bool loadForm();
    // The run over `table` with the events below (and those configure() adds).
    void run(kit::TxCursor& table, const QString& title);

    virtual void start() = 0;
    virtual void header() = 0;
    virtual void record() = 0;
    virtual void footer() = 0;
    virtual void configure(report::TxDBReport& r) { (void)r; }

    // Template lines 1 to `count` at the page's lines 1 to `count`; then the
    // page number goes on and the after-header flag is set.
    void printHeader(int count, const aReplaceItems& fields);
    // Template line n (1-based) filled, on the next line.
    void printLine(int n, const aReplaceItems& fields = {});
    aReplaceItems pageFields() const;
    report::TxPrtOn& out() const;
    const QStringList& form() const { return m_form; }

    QString m_title;
    int m_page = 1;
    bool m_afterHeader = false;

  private:
    Shape m_shape;
    QStringList m_form;
    report::TxDBReport* m_report = nullptr;
};

} // namespace qb::ledgers
