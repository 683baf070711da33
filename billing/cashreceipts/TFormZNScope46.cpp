/*
 * Builds the report range dialog on top of the common date dialog and turns its controls into the
 * scope results. IdNo, Item and GuestNo travel both ways: FormShow puts them in the boxes as
 * proposals, and done writes back the one whose radio button is checked and empties the others. A
 * caller that shows the dialog again must therefore set its proposals again first.
 */
#include "billing/cashreceipts/TFormZNScope46.h"

#include "core/kit/xEdit.h"
#include "core/module/xModule.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Buttons with the same parent exclude one another in Qt, so the group box passed as parent keeps
// the scope choice apart from the approval choice.
QRadioButton* radio(QWidget* parent, const char* name, const QString& caption) {
    auto* r = new QRadioButton(caption, parent);
    r->setObjectName(QLatin1String(name));
    return r;
}

TxEdit* proposal(QWidget* parent, const char* name, int width) {
    auto* e = new TxEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->SetMaxLength(width);
    e->SetKeyEnter(true);
    return e;
}

} // namespace

TFormZNScope46::TFormZNScope46(QWidget* parent) : TFormZNScope92(parent) {
    setObjectName(QStringLiteral("FormZNScope46"));
    setPositionKey(QStringLiteral("ZNScope46"), 240, 110);

    GroupBoxRange = new QGroupBox(QStringLiteral("출력범위 지정"), this);
    GroupBoxRange->setObjectName(QStringLiteral("GroupBoxRange"));
    RadioButtonAll = radio(GroupBoxRange, "RadioButtonAll", QStringLiteral("범위를 지정하지 않음"));
    RadioButtonIdNo = radio(GroupBoxRange, "RadioButtonIdNo", QStringLiteral("아래의 신분확인으로 지정"));
    RadioButtonItem = radio(GroupBoxRange, "RadioButtonItem", QStringLiteral("아래의 품목으로 지정"));
    RadioButtonGuest = radio(GroupBoxRange, "RadioButtonGuest", QStringLiteral("아래의 고객번호로 지정"));
    xEditIdNo = proposal(GroupBoxRange, "xEditIdNo", 20);
    xEditItem = proposal(GroupBoxRange, "xEditItem", 20);
    xEditGuestNo = proposal(GroupBoxRange, "xEditGuestNo", 10);
    auto* g = new QGridLayout(GroupBoxRange);
    g->addWidget(RadioButtonAll, 0, 0, 1, 2);
    g->addWidget(RadioButtonIdNo, 1, 0, 1, 2);
    g->addWidget(RadioButtonItem, 2, 0, 1, 2);
    g->addWidget(RadioButtonGuest, 3, 0, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("신분확인"), GroupBoxRange), 4, 0);
    g->addWidget(xEditIdNo, 4, 1);
    g->addWidget(new QLabel(QStringLiteral("품    목"), GroupBoxRange), 5, 0);
    g->addWidget(xEditItem, 5, 1);
    g->addWidget(new QLabel(QStringLiteral("고객번호"), GroupBoxRange), 6, 0);
    g->addWidget(xEditGuestNo, 6, 1);

    GroupBoxOption = new QGroupBox(QStringLiteral("승인여부"), this);
    GroupBoxOption->setObjectName(QStringLiteral("GroupBoxOption"));
    RadioButtonOptionA =
        radio(GroupBoxOption, "RadioButtonOptionA", QStringLiteral("전체자료를 대상으로 합니다"));
    RadioButtonOptionN =
        radio(GroupBoxOption, "RadioButtonOptionN", QStringLiteral("현금영수증 발행안한 자료만으로 합니다"));
    RadioButtonOptionY =
        radio(GroupBoxOption, "RadioButtonOptionY", QStringLiteral("현금영수증 발행한 자료만으로 합니다"));
    auto* o = new QVBoxLayout(GroupBoxOption);
    for (const char* line : {"승인취소 되었거나 승인대기중인", "자료만 보고서로 인쇄하려면 아래에서  ",
                             "발행안함을 선택하면 됩니다."})
        o->addWidget(new QLabel(QString::fromUtf8(line), GroupBoxOption));
    o->addWidget(RadioButtonOptionA);
    o->addWidget(RadioButtonOptionN);
    o->addWidget(RadioButtonOptionY);

    // The date group of the common dialog with the option below it, the scope
    // beside them, the buttons at the foot: low enough for a laptop screen.
    auto* l = static_cast<QGridLayout*>(layout());
    // Taking the buttons out of the grid leaves them children of the dialog, so they can be placed
    // again in the new bottom row.
    l->removeWidget(ButtonSet);
    l->removeWidget(ButtonCancel);
    l->addWidget(GroupBoxOption, 1, 0, 1, 2);
    l->addWidget(GroupBoxRange, 0, 2, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ButtonSet);
    buttons->addWidget(ButtonCancel);
    l->addLayout(buttons, 2, 0, 1, 3);
    // The size is fixed last because the hint has to count both new groups and the moved buttons.
    setFixedSize(sizeHint());
}

// The common dialog's setup runs first; then each showing starts with no scope and all receipts,
// whatever was chosen the last time.
void TFormZNScope46::FormShow() {
    TFormZNScope92::FormShow();
    RangeKind = 0;
    xEditIdNo->SetText(xTrim(IdNo));
    xEditItem->SetText(xTrim(Item));
    xEditGuestNo->SetText(xTrim(GuestNo));
    RadioButtonAll->setChecked(true);
    RadioButtonOptionA->setChecked(true);
}

void TFormZNScope46::done(int result) {
    if (result == ResultOK) {
        RangeKind = ScopeKind;
        FromDate = FromText;
        // Only kind 3 has an end date; for the other kinds ToDate is emptied so that no earlier
        // one remains.
        ToDate = ScopeKind == 3 ? ToText : QString();
        StateOption = RadioButtonOptionY->isChecked()   ? QStringLiteral("Y")
                      : RadioButtonOptionN->isChecked() ? QStringLiteral("N")
                                                        : QStringLiteral("A");
        // A checked scope with an empty box gives an empty value, the same result as no scope.
        IdNo = RadioButtonIdNo->isChecked() ? xTrim(xEditIdNo->Text()) : QString();
        Item = RadioButtonItem->isChecked() ? xTrim(xEditItem->Text()) : QString();
        GuestNo = RadioButtonGuest->isChecked() ? xTrim(xEditGuestNo->Text()) : QString();
    } else {
        // This branch resets RangeKind alone; the other results keep what they held.
        RangeKind = 0;
    }
    // The inherited done comes last, so the results are in place before the dialog ends.
    TFormZNScope92::done(result);
}
