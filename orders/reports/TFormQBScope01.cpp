/*
 * Extends the date dialog of TFormQBScope02 with a group that limits which customers count. The
 * constructor builds the group and appends it as a row, FormShow resets it, and setClicked copies
 * it into Limits before the base class finishes. The caller reads Limits together with the dates
 * of the base class.
 */
#include "orders/reports/TFormQBScope01.h"

#include "core/kit/xEdit.h"
#include "core/module/xModule.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

TFormQBScope01::TFormQBScope01(QWidget* parent)
    : TFormQBScope02(parent, QStringLiteral("QBScope01"), 290, 360) {
    setObjectName(QStringLiteral("FormQBScope01"));
    // A single "&" in a group title marks a shortcut letter; doubled, it shows as one "&".
    GroupBoxMode = new QGroupBox(QStringLiteral(" 금액&&갯수 범위지정 "), this);
    GroupBoxMode->setObjectName(QStringLiteral("GroupBoxMode"));
    auto radio = [this](const char* name, const QString& caption) {
        auto* r = new QRadioButton(caption, GroupBoxMode);
        r->setObjectName(QLatin1String(name));
        return r;
    };
    RadioButtonAll = radio("RadioButtonAll", QStringLiteral("1. 전체 고객을 대상으로 합니다."));
    RadioButtonAmount =
        radio("RadioButtonAmount", QStringLiteral("2. 아래의 금액과 횟수 이상의 자료로 한정합니다."));
    RadioButtonCount = radio("RadioButtonCount", QStringLiteral("3. 아래의 갯수 범위의 자료로 한정합니다."));
    auto number = [this](const char* name, const QString& mask) {
        auto* e = new TxEdit(GroupBoxMode);
        e->setObjectName(QLatin1String(name));
        e->SetTextFormat(mask);
        e->SetKeyEnter(true);
        e->setFixedWidth(110);
        return e;
    };
    xEditAmount = number("xEditAmount", QStringLiteral("999,999,999"));
    xEditTimes = number("xEditTimes", QStringLiteral("999,999,999"));
    xEditCountFrom = number("xEditCountFrom", QStringLiteral("99,999,999"));
    xEditCountTo = number("xEditCountTo", QStringLiteral("99,999,999"));
    auto* g = new QGridLayout(GroupBoxMode);
    g->addWidget(RadioButtonAll, 0, 0, 1, 4);
    g->addWidget(RadioButtonAmount, 1, 0, 1, 4);
    g->addWidget(new QLabel(QStringLiteral("금액"), GroupBoxMode), 2, 0, Qt::AlignRight);
    g->addWidget(xEditAmount, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("횟수"), GroupBoxMode), 2, 2, Qt::AlignRight);
    g->addWidget(xEditTimes, 2, 3);
    g->addWidget(RadioButtonCount, 3, 0, 1, 4);
    g->addWidget(xEditCountFrom, 4, 1);
    g->addWidget(new QLabel(QStringLiteral("부터"), GroupBoxMode), 4, 2, Qt::AlignLeft);
    g->addWidget(xEditCountTo, 4, 3);
    g->addWidget(new QLabel(QStringLiteral("까지"), GroupBoxMode), 4, 4, Qt::AlignLeft);
    addRow(GroupBoxMode);
}

// Values typed at an earlier showing are dropped: each opening starts with all customers and four
// zeros.
void TFormQBScope01::FormShow() {
    TFormQBScope02::FormShow();
    RadioButtonAll->setChecked(true);
    for (TxEdit* e : {xEditAmount, xEditTimes, xEditCountFrom, xEditCountTo})
        e->SetText(QStringLiteral("0"));
}

void TFormQBScope01::setClicked() {
    // Mode follows the numbers in the radio captions; 0 is left for the case that none is checked.
    Limits.Mode = RadioButtonAll->isChecked()      ? 1
                  : RadioButtonAmount->isChecked() ? 2
                  : RadioButtonCount->isChecked()  ? 3
                                                   : 0;
    // All four numbers are read whatever the mode, so Mode decides which of them apply; in mode 1
    // they carry no limit.
    Limits.MinAmount = xStrToInt(xEditAmount->Text());
    Limits.MinCount = xStrToInt(xEditTimes->Text());
    Limits.CountFrom = xStrToInt(xEditCountFrom->Text());
    Limits.CountTo = xStrToInt(xEditCountTo->Text());
    // Called last, so that Limits is complete before the base handler takes over.
    TFormQBScope02::setClicked();
}

// Names the amount box as what follows the dates, passing over the radio buttons that stand above
// it.
QWidget* TFormQBScope01::afterDates() const {
    return xEditAmount;
}
