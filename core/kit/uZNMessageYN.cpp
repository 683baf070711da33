/*
 * Asks a yes/no question in a window built with the helpers of the one-button message window. Each
 * show lays it out again from Message. A mouse click or the Y or N key ends in done with ResultYes
 * or ResultNo, the keys going through the button's click so that there is one path to each answer.
 */
#include "core/kit/uZNMessageYN.h"

#include "core/kit/uZNMessage.h"
#include "core/kit/xWindowState.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

using namespace qb::kit;

TFormZNMessageYN::TFormZNMessageYN(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormZNMessageYN"));
    prepareMessageWindow(this);
    LabelMessage = addMessageLabel(this);
    ButtonYes = new QPushButton(QStringLiteral("    예 ( &Y )"), this);
    ButtonYes->setObjectName(QStringLiteral("ButtonYes"));
    ButtonNo = new QPushButton(QStringLiteral("   아니오( &N )"), this);
    ButtonNo->setObjectName(QStringLiteral("ButtonNo"));
    for (QPushButton* b : {ButtonYes, ButtonNo}) {
        setButtonColor(b, 0xEBEBEB);
        // Keys go to the focused button first, so both buttons need the filter.
        b->installEventFilter(this);
    }
    connect(ButtonYes, &QPushButton::clicked, this, [this] { done(ResultYes); });
    // ResultNo is not zero, so a caller must compare with ResultYes rather than test exec() for
    // truth.
    connect(ButtonNo, &QPushButton::clicked, this, [this] { done(ResultNo); });
}

void TFormZNMessageYN::FormShow() {
    const MessageExtent e = messageExtent(Message);
    const int h = 12 * e.lines + 120;
    const int w = 5 * e.widest + 340;
    setFixedSize(w, h);
    LabelMessage->setText(messageLabelText(Message));
    LabelMessage->setGeometry(60, 0, w - 60, h - 42);
    // With a widest of 7 bytes, 17.5 rounds to 18, so Yes starts at 50 and No at 178, leaving 8
    // pixels between them.
    const int yesLeft = halfToEven(5 * e.widest) + 32;
    ButtonYes->setGeometry(yesLeft, h - 42 + 7, 120, 27);
    ButtonNo->setGeometry(yesLeft + 128, h - 42 + 7, 120, 27);
    centreOnScreen(this);
}

void TFormZNMessageYN::showEvent(QShowEvent* e) {
    FormShow();
    QDialog::showEvent(e);
}

// Y and N answer at once, whichever button has the focus. Esc does nothing.
bool TFormZNMessageYN::eventFilter(QObject* obj, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Y) {
            ButtonYes->click();
            return true;
        }
        if (key == Qt::Key_N) {
            ButtonNo->click();
            return true;
        }
        // Swallowed here because QDialog would otherwise close the window as rejected, without an
        // answer.
        if (key == Qt::Key_Escape) return true;
    }
    return QDialog::eventFilter(obj, e);
}

// The same keys for when neither button has the focus.
void TFormZNMessageYN::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Y) return ButtonYes->click();
    if (e->key() == Qt::Key_N) return ButtonNo->click();
    if (e->key() == Qt::Key_Escape) return;
    QDialog::keyPressEvent(e);
}
