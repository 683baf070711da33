/*
 * Asks for one line of text in a small dialog. FormShow copies the caller's title, heading and
 * starting text into the widgets, so they must be set before showing; the OK handler puts the
 * trimmed text in Answer.
 */
#include "billing/taxdocs/TFormZNStatGet.h"

#include "core/kit/xEdit.h"
#include "core/module/xModule.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TFormZNStatGet::TFormZNStatGet(QWidget* parent) : TxForm(parent) {
    setObjectName(QStringLiteral("FormZNStatGet"));
    setWindowTitle(QStringLiteral(" 자료입력"));
    setPositionKey(QStringLiteral("ZNStatGet"), 200, 200);

    LabelHeading = new QLabel(this);
    LabelHeading->setObjectName(QStringLiteral("LabelHeading"));
    xEditText = new TxEdit(this);
    xEditText->setObjectName(QStringLiteral("xEditText"));
    xEditText->setMinimumWidth(320);
    ButtonOK = newButton("ButtonOK", QStringLiteral("확인[F12]"));
    ButtonCancel = newButton("ButtonCancel", QStringLiteral("취소[Esc]"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ButtonOK);
    buttons->addWidget(ButtonCancel);
    auto* l = new QVBoxLayout(this);
    l->addWidget(LabelHeading);
    l->addWidget(xEditText);
    l->addLayout(buttons);
    // Keeps the window at the layout's size hint, so it follows the heading's length and the user
    // cannot resize it.
    l->setSizeConstraint(QLayout::SetFixedSize);

    onClick(ButtonOK, [this] {
        // Stored before done closes the form. Cancel leaves Answer as it was, so the caller must
        // check the result first.
        Answer = xTrim(xEditText->Text());
        done(ResultOK);
    });
    onClick(ButtonCancel, [this] { done(ResultCancel); });
    bindKey(Qt::Key_F12, ButtonOK);
    bindKey(Qt::Key_Escape, ButtonCancel);
}

void TFormZNStatGet::FormShow() {
    setWindowTitle(QLatin1Char(' ') + Title);
    LabelHeading->setText(Heading);
    xEditText->SetText(InitialText);
    xEditText->setFocus();
}

// Covers both the main and the keypad Enter key.
bool TFormZNStatGet::FormKeyDown(QKeyEvent* e) {
    if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) return false;
    return press(ButtonOK);
}
