/*
 * Supplies the delivery figures for the calendar the base form draws. The constructor passes the
 * base three column letters and three captions, and every column index used later follows their
 * order. Count reads the month from the server and fills the cells, while DrillDown and PrintMonth
 * rebuild the month from Month(). The two radio buttons are the only state kept here, and
 * Measure() reads them afresh for each count.
 */
#include "orders/summaries/TFormQBSongResv.h"

#include "core/module/xModule.h"
#include "orders/summaries/TFormQBResvShow.h"
#include "orders/summaries/TQBPrt42.h"

#include <QButtonGroup>
#include <QRadioButton>

using namespace qb::orders;

TFormQBSongResv::TFormQBSongResv(QWidget* parent)
    : TSummaryCalendarForm(parent, QStringLiteral("QBSongResv"), {QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")},
                           {QStringLiteral("배송완료"), QStringLiteral("배송취소"), QStringLiteral("배송예정")},
                           QStringLiteral("A")) {
    setObjectName(QStringLiteral("FormQBSongResv"));
    setWindowTitle(QStringLiteral(" 배송집계"));
    RadioButtonSales = new QRadioButton(QStringLiteral("판매금액(건수)"), this);
    RadioButtonSales->setObjectName(QStringLiteral("RadioButtonSales"));
    RadioButtonFreight = new QRadioButton(QStringLiteral("택배비(묶음)"), this);
    RadioButtonFreight->setObjectName(QStringLiteral("RadioButtonFreight"));
    RadioButtonSales->setChecked(true);
    // A button group is exclusive by default, so one button stays checked and Measure() needs to
    // look at just one of them.
    auto* measure = new QButtonGroup(this);
    measure->addButton(RadioButtonSales);
    measure->addButton(RadioButtonFreight);
    addToButtonRow(RadioButtonSales);
    addToButtonRow(RadioButtonFreight);
    // buttonClicked fires on user clicks, not on setChecked, so the default set above starts no
    // count.
    connect(measure, &QButtonGroup::buttonClicked, this, [this] { Recount(); });
    // Taken after both buttons are in the row, so that the fixed size has room for them.
    setFixedSize(sizeHint());
}

DeliveryMeasure TFormQBSongResv::Measure() const {
    return RadioButtonFreight->isChecked() ? DeliveryMeasure::Freight : DeliveryMeasure::Sales;
}

void TFormQBSongResv::Count(const SummaryMonth& month) {
    const DeliveryMonthCount count = CountDeliveries(xServerName(), month.month(), Measure());
    // Cells count from 1 up to and including kMonthTotal, groups from 0.
    for (int cell = 1; cell <= kMonthTotal; ++cell)
        for (int g = 0; g < kDeliveryGroups; ++g)
            setFigure(cell, g, count.at(cell, DeliveryGroup(g)).text());
}

void TFormQBSongResv::DrillDown(int cell, int line) {
    // The measure is not passed on: both figures of a cell open the same list.
    showList<TFormQBResvShow>(QStringLiteral("FormQBResvShow"), QStringLiteral("배송현황 > 자료보기"))
        ->LoadList(DeliveryFilter(SummaryMonth(Month()), cell, DeliveryGroup(line)));
}

void TFormQBSongResv::PrintMonth() {
    const SummaryMonth month(Month());
    TQBPrt42 print(month.firstDay(), month.lastDay());
    print.Print(QStringLiteral("배송현황 집계표"));
}
