/*
 * Turns a chosen day, month or period into a report's filter and title, and runs the report over a
 * data set of its own, so the window's filter and position are not touched. PrintLedgerReport asks
 * for the range, sets Filter and Order, and calls Execute. Execute loads the form, opens and
 * filters the rows, and passes them to the run inherited from CoinReport. The list variant prints
 * its rows from a table of columns.
 */
#include "ledgers/bank/LedgerReport.h"

#include "core/kit/xZNScope92.h"
#include "core/module/xModule.h"
#include "core/module/xModuleQuery.h"
#include "ledgers/common/LedgerSeek.h"

#include <QScopeGuard>

namespace qb::ledgers {

namespace {
const QString kLedgerListAmount = QStringLiteral("999,999,999");
} // namespace

// Only trailing blanks are trimmed before padding; a leading blank stays part of the key. An empty
// text becomes all blanks, which LedgerFilter takes as no condition.
QString LedgerDescriptionKey(const QString& typed) {
    return xPadRight(xTrimRight(typed), kDescriptionWidth);
}

QString LedgerFilter(const LedgerScope& scope, const QString& description, const QString& name) {
    QString f;
    switch (scope.kind) {
    case 1:
        f = QStringLiteral("ZNB01 = ") + xLiteral(scope.first);
        break;
    case 2:
        f = QStringLiteral("substr(ZNB01,1,7) = ") + xLiteral(scope.first);
        break;
    default:
        // Both ends are included. The default branch also catches kind 0, so callers leave on a
        // cancelled range before they build a filter.
        f = QStringLiteral("ZNB01 >= ") + xLiteral(scope.first) + QStringLiteral(" .and. ZNB01 <= ") +
            xLiteral(scope.second);
        break;
    }
    if (!xIsBlank(description)) f += QStringLiteral(" .and. ZNB02 = ") + xLiteral(description);
    if (!xIsBlank(name)) f += QStringLiteral(" .and. ") + LedgerNameQuery(name);
    return f;
}

QString LedgerTitle(const QString& subject, const LedgerScope& scope) {
    switch (scope.kind) {
    case 1:
        return QStringLiteral("일별 ") + subject + QStringLiteral(" ( ") + scope.first + QStringLiteral(" )");
    case 2:
        return QStringLiteral("월별 ") + subject + QStringLiteral(" ( ") + scope.first + QStringLiteral(" )");
    default:
        return QStringLiteral("기간별 ") + subject + QStringLiteral(" ( ") + scope.first + QStringLiteral(" ~ ") +
               scope.second + QStringLiteral(" )");
    }
}

LedgerScope AskLedgerScope(QWidget* owner) {
    TFormZNScope92 range(owner);
    range.exec();
    return {range.ScopeKind, range.FromText, range.ToText};
}

void PrintLedgerReport(QWidget* owner, LedgerReport& report, const QString& subject, const QString& name, int order) {
    const LedgerScope scope = AskLedgerScope(owner);
    if (scope.kind == 0) return;
    // Execute reads Filter and Order when it opens the rows, so both have to be set before it is
    // called.
    report.Filter = LedgerFilter(scope, QString(), name);
    report.Order = order;
    report.Execute(LedgerTitle(subject, scope));
}

// ---------------------------------------------------------------- the run

LedgerReport::LedgerReport(const Shape& shape, OpenRoutine open) : CoinReport(shape), m_open(open) {}

void LedgerReport::setOrder(tables::DataSet& ds) {
    ds.setOrder(Order);
}

// Nothing is opened when the form does not load. The guard is set before the open, so the rows are
// closed on every way out, an exception included. The query and order are in place before goTop,
// so that the run starts on the first row of the filtered, sorted view.
void LedgerReport::Execute(const QString& title) {
    m_title = title;
    if (!loadForm()) return;
    const auto closed = qScopeGuard([this] { m_rows.close(); });
    m_open(xServerName(), m_rows, false, false);
    m_rows.setQuery(Filter);
    setOrder(m_rows);
    m_rows.goTop();
    run(m_rows, title);
}

LedgerListReport::LedgerListReport(const Shape& shape, OpenRoutine open, QList<ListColumn> columns)
    : LedgerReport(shape, open), m_columns(std::move(columns)) {}

void LedgerListReport::record() {
    ++m_seq;
    aReplaceItems fields = {xSeqItem(m_seq, 3)};
    for (const ListColumn& c : std::as_const(m_columns)) {
        const QString field = QLatin1String(c.field);
        // Amounts are read as integers and formatted with the shared mask; other columns go in as
        // the field's text.
        const QString value =
            c.amount ? Figure(rows().integer(field), kLedgerListAmount) : rows().field(field);
        fields.append({QLatin1String(c.placeholder), value, c.caption});
    }
    printRecord(7, 8, 8, fields);
}

void LedgerListReport::footer() {
    printLine(9);
    printLine(10);
}

} // namespace qb::ledgers
