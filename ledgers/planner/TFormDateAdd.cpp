/*
 * Asks for a month and a day and hands them on as one text. The constructor builds the boxes and
 * ties the keys to the buttons, and FormShow presets both boxes from the clock. OK joins the boxes
 * into MonthDay and lets OnAdd judge it; without an OnAdd the dialog simply closes with OK.
 */
#include "ledgers/planner/TFormDateAdd.h"

#include "core/kit/xEdit.h"
#include "core/kit/xMessage.h"
#include "core/module/xModule.h"
#include "platform/seams/clock.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace qb::ledgers {

TFormDateAdd::TFormDateAdd(QWidget* parent) : TxForm(parent) {
    setObjectName(QStringLiteral("FormDateAdd"));
    setWindowTitle(QStringLiteral(" 날짜추가"));
    setModal(true);
    xEditMonth = entryBox(this, QStringLiteral("xEditMonth"), 2, QStringLiteral("99"));
    xEditDay = entryBox(this, QStringLiteral("xEditDay"), 2, QStringLiteral("99"));
    xEditMonth->setFixedWidth(40);
    xEditDay->setFixedWidth(40);
    ButtonOk = newButton("ButtonOk", QStringLiteral("확인[F12]"));
    ButtonCancel = newButton("ButtonCancel", QStringLiteral("취소[Esc]"));
    onClick(ButtonOk, [this] {
        // F12 does not move the focus, so the box still being typed in is left here first. If that
        // fails, MonthDay keeps its old value.
        if (!leaveFocusedBox()) return;
        // "03" and "15" give "03.15". Nothing is padded, so a lone "3" goes to OnAdd as "3".
        MonthDay = xTrim(xEditMonth->Text()) + QLatin1Char('.') + xTrim(xEditDay->Text());
        if (OnAdd) {
            // A day refused keeps the dialog and what was typed, to be put right.
            if (const QString refused = OnAdd(MonthDay); !refused.isEmpty()) {
                xMessage(refused);
                xEditDay->setFocus(Qt::OtherFocusReason);
                xEditDay->selectAll();
                return;
            }
        }
        accept();
    });
    onClick(ButtonCancel, [this] { reject(); });
    bindKey(Qt::Key_F12, ButtonOk);
    bindKey(Qt::Key_Escape, ButtonCancel);

    auto* boxes = new QHBoxLayout;
    boxes->addWidget(new QLabel(QStringLiteral("추가할 날짜 :"), this));
    boxes->addWidget(xEditMonth);
    boxes->addWidget(new QLabel(QStringLiteral("월"), this));
    boxes->addWidget(xEditDay);
    boxes->addWidget(new QLabel(QStringLiteral("일"), this));
    boxes->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ButtonOk);
    buttons->addWidget(ButtonCancel);
    auto* l = new QVBoxLayout(this);
    l->addLayout(boxes);
    l->addLayout(buttons);
    l->setSizeConstraint(QLayout::SetFixedSize);
}

void TFormDateAdd::FormShow() {
    const QDate today = Clock::today();
    xEditMonth->SetText(today.toString(QStringLiteral("MM")));
    xEditDay->SetText(today.toString(QStringLiteral("dd")));
    // The size must be final before the move, which places the top left corner: with the screen's
    // centre at (959, 539) a 300 x 100 dialog, its own centre at (149, 49), goes to (810, 490).
    adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    xEditMonth->setFocus();
    xEditMonth->selectAll();
}

} // namespace qb::ledgers
