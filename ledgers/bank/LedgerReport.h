#pragma once
// The deposit, loan and card ledgers' reports: the range the report buttons
// ask for, the filter and the title they build from it, and the run that the
// four print classes (TZNPrt93 to TZNPrt96) share: a data set of its own over
// the ledger table, opened by the table's open routine, with the filter as
// its query, in the window's order.
//
// Filter: a day `ZNB01 = "2024.05.20"`, a month `substr(ZNB01,1,7) =
// "2024.05"` or a period `ZNB01 >= "…" .and. ZNB01 <= "…"`, then `.and. ZNB02
// = "…"` for a description and `.and. ZNB03 = "…"` for the remembered
// account, loan or card. Every text goes in through xLiteral, so a name that
// holds a double quote stays one constant.

#include "core/tables/DataSet.h"
#include "ledgers/cashbook/CoinReport.h"

#include <QString>

class QWidget;

namespace qb::ledgers {

// What a range dialog chose: 0 nothing (cancelled), 1 a day, 2 a month,
// 3 a period from `first` to `second`.
struct LedgerScope {
    int kind = 0;
    QString first;
    QString second;
};

// The deposit descriptions' width (ZNB02 of ZNBANK.DBF).
constexpr int kDescriptionWidth = 12;

// The description as the filter compares it: padded to the field's width, so
// that "입금" does not also take "입금이자" (the engine compares only as many
// characters as the constant holds).
QString LedgerDescriptionKey(const QString& typed);
// The report filter; `description` (already a key) and `name` (as stored)
// only when not blank.
QString LedgerFilter(const LedgerScope& scope, const QString& description, const QString& name);
// "일별 <subject> ( day )", "월별 <subject> ( month )", "기간별 <subject> ( first ~ last )".
QString LedgerTitle(const QString& subject, const LedgerScope& scope);
// The day, month or period of the shared range dialog; kind 0 when cancelled.
LedgerScope AskLedgerScope(QWidget* owner);

class LedgerReport;

// A report button: the shared range dialog, then `report` over the rows of
// that range and of `name` (blank: all) in `order`, titled by `subject`.
// Nothing is printed when the range is cancelled.
void PrintLedgerReport(QWidget* owner, LedgerReport& report, const QString& subject, const QString& name, int order);

// A report over a ledger table of its own.
class LedgerReport : public CoinReport {
  public:
    using OpenRoutine = void (*)(const QString& folder, tables::DataSet& ds, bool commit, bool rebuild);

    QString Filter;
    int Order = 1;

    void Execute(const QString& title);

  protected:
    LedgerReport(const Shape& shape, OpenRoutine open);
    // Sets the order of the report's rows; the default takes `Order`.
    virtual void setOrder(tables::DataSet& ds);

    tables::DataSet& rows() { return m_rows; }

  private:
    OpenRoutine m_open;
    tables::DataSet m_rows;
};

// A row report: line 7 between rows, line 8 a row; its columns as
// placeholder, field, caption and whether the field is an amount.
struct ListColumn {
    const char* placeholder;
    const char* field;
    QString caption;
    bool amount = false;
};

class LedgerListReport : public LedgerReport {
  protected:
    LedgerListReport(const Shape& shape, OpenRoutine open, QList<ListColumn> columns);
    void record() override;
    // Lines 9 and 10 as they stand.
    void footer() override;

  private:
    QList<ListColumn> m_columns;
};

} // namespace qb::ledgers
