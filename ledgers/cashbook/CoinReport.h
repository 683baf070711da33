#pragma once
// What the ledgers' text reports share on top of the list-report base
// (core/report/xFormReport.h): the template named by the report key, the
// range the user chooses or not, the page header with ".HEAD" and the
// figures. Figures keep every digit: a total wider than its mask takes the
// room it needs instead of losing its leading digits.
//
// CoinSummaryReport: the money ledger's two month reports by summary
// (TZNPrt92 totals, TZNPrt97 detail) walk the ledger's own data set in
// summary order (tag ZNB02) and put its order and record back afterwards.

#include "core/report/xFormReport.h"

#include <QString>

namespace qb::kit {
class TxCursor;
}
namespace qb::tables {
class DataSet;
}

namespace qb::ledgers {

class CoinReport : public report::TxFormReport {
  public:
    // Set: the print dialog preselects no range, the user chooses one.
    bool AskRange = false;

    // A number with the mask's grouping, right-aligned in the mask's width.
    static QString Figure(qint64 value, const QString& mask);

  protected:
    struct Shape {
        const char* jobName; // the report key, also the template's name with ".TXT"
        int lastIndex;       // template lines read, less one
        int footerLines;     // lines kept free at the page foot
        int headerLines = 0; // the page header of header(): lines 1 .. headerLines
    };
    explicit CoinReport(const Shape& shape);

    // Loads the template; false (the loader has told the user) when missing.
    bool loadForm();
    // The run over `table` with the events (and those configure() adds).
    void run(kit::TxCursor& table, const QString& title);
    // The page header: lines 1 to the shape's headerLines with ".HEAD" the
    // title, ".DATE" and ".PG".
    void header() override;

  private:
    Shape m_shape;
};

class CoinSummaryReport : public CoinReport {
  public:
    tables::DataSet* Table = nullptr; // the ledger's month

    void Execute(const QString& title);

  protected:
    using CoinReport::CoinReport;
};

} // namespace qb::ledgers
