/*
 * Supplies the order figures for the calendar the base form draws, one line per order state. The
 * line index ties everything together: it picks the caption in orderLineWords(), the colour, the
 * counted figure and the drill-down filter. FormShow colours the lines before the base form shows
 * itself. Count, DrillDown and PrintMonth each work from the month and keep nothing between calls.
 */
#include "orders/summaries/TFormQBSumOrder.h"

#include "core/kit/xErrorHandler.h"
#include "core/kit/xWindowState.h"
#include "core/module/xModule.h"
#include "orders/summaries/OrderSummary.h"
#include "orders/summaries/TFormQBQueryShow.h"
#include "orders/summaries/TQBPrt41.h"
#include "orders/codes/TStatTable.h"

using namespace qb::orders;

TFormQBSumOrder::TFormQBSumOrder(QWidget* parent)
    : TSummaryCalendarForm(parent, QStringLiteral("QBSumOrder"),
                           {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"),
                            QStringLiteral("E"), QStringLiteral("F")},
                           orderLineWords()) {
    setObjectName(QStringLiteral("FormQBSumOrder"));
    setWindowTitle(QStringLiteral(" 오더집계"));
    setFixedSize(sizeHint());
}

void TFormQBSumOrder::FormShow() {
    // The lines' colours from the status table; a state it lacks keeps black
    // on the window's colour.
    for (int line = 0; line < kOrderLines; ++line)
        setLineColors(line, Qt::black, QColor());
    // The defaults are set before this block, so a table that fails to load leaves plain lines
    // instead of colours from an earlier show.
    qb::kit::guarded([&] {
        const TStatTables stat = LoadStatTable(xServerName());
        for (int line = 0; line < kOrderLines; ++line)
            if (const TStatTable* s = FindStat(stat, orderLineWords()[line]))
                setLineColors(line, qb::kit::toQColor(s->FColor), qb::kit::toQColor(s->Color));
    });
    TSummaryCalendarForm::FormShow();
}

void TFormQBSumOrder::Count(const SummaryMonth& month) {
    const OrderMonthCount count = CountOrders(xServerName(), month.month());
    for (int cell = 1; cell <= kMonthTotal; ++cell)
        for (int line = 0; line < kOrderLines; ++line)
            setFigure(cell, line, count.at(cell, line).text());
}

void TFormQBSumOrder::DrillDown(int cell, int line) {
    showList<TFormQBQueryShow>(QStringLiteral("FormQBQueryShow"), QStringLiteral("오더집계 > 자료보기"))
        ->LoadOrders(OrderFilter(SummaryMonth(Month()), cell, line));
}

void TFormQBSumOrder::PrintMonth() {
    const SummaryMonth month(Month());
    TQBPrt41 print;
    // Both dates must be set before Execute, which builds its sheet from them.
    print.DateFrom = month.firstDay();
    print.DateTo = month.lastDay();
    print.Execute(QStringLiteral("집계표"));
}
