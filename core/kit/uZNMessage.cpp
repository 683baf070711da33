/*
 * Supplies the measuring and styling helpers that both message windows use, and the one-button
 * window itself. Each show runs FormShow, which derives size, label text and button position from
 * Message and then centres the window. Esc is turned into a button click, so keyboard and mouse
 * both end in accept.
 */
#include "core/kit/uZNMessage.h"

#include "core/kit/xDialogOwner.h"
#include "core/kit/xWindowState.h"
#include "platform/text/cp949.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace qb::kit {

// Empty parts are kept, so an empty text still counts as one line and a trailing CR adds one.
// "가나\rabc" gives 2 lines and a widest of 4, since each Hangul syllable takes two bytes.
MessageExtent messageExtent(const QString& text) {
    const QStringList parts = text.split(QLatin1Char('\r'));
    MessageExtent e;
    e.lines = int(parts.size());
    for (const QString& p : parts)
        e.widest = std::max(e.widest, int(qb::cp949::byteLength(p)));
    return e;
}

// For example 5 gives 2 (from 2.5) and 7 gives 4 (from 3.5). Both windows pass 5 * widest, which
// is never negative.
int halfToEven(int n) {
    const int q = n / 2;
    if (n % 2 == 0) return q;
    return q % 2 == 0 ? q : q + 1; // n / 2 ends in .5: the even neighbour
}

QString messageLabelText(const QString& text) {
    QString t = QStringLiteral("\r\r") + text;
    // CRLF is replaced first; otherwise its CR would become a second line break in the next step.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

void prepareMessageWindow(QDialog* dialog) {
    installDialogOwner();
    dialog->setWindowTitle(QStringLiteral(" 확인"));
    dialog->setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                           Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setBackground(dialog, 0x80FFFF);
    QFont f(QStringLiteral("굴림체"));
    f.setPixelSize(12);
    dialog->setFont(f);
}

QLabel* addMessageLabel(QDialog* dialog) {
    auto* label = new QLabel(dialog);
    label->setObjectName(QStringLiteral("LabelMessage"));
    label->setWordWrap(false);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

// Uses the widget's current width and height, so it must run after sizing. Adding the screen's
// origin keeps the window on its own monitor when there are several.
void centreOnScreen(QWidget* w) {
    const QScreen* s = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    if (!s) return;
    const QRect g = s->geometry();
    w->move(g.x() + (g.width() - w->width()) / 2, g.y() + (g.height() - w->height()) / 2);
}

} // namespace qb::kit

using namespace qb::kit;

TFormZNMessage::TFormZNMessage(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormZNMessage"));
    prepareMessageWindow(this);
    LabelMessage = addMessageLabel(this);
    ButtonOK = new QPushButton(QStringLiteral("     확인[Esc]"), this);
    ButtonOK->setObjectName(QStringLiteral("ButtonOK"));
    setButtonColor(ButtonOK, 0xEBEBEB);
    ButtonOK->installEventFilter(this);
    connect(ButtonOK, &QPushButton::clicked, this, &QDialog::accept);
}

void TFormZNMessage::FormShow() {
    const MessageExtent e = messageExtent(Message);
    // Two lines with a widest of 10 bytes give a window 340 wide and 144 high, with the button at
    // left 115, top 109.
    const int h = 12 * e.lines + 120;
    const int w = 5 * e.widest + 290;
    setFixedSize(w, h);
    LabelMessage->setText(messageLabelText(Message));
    LabelMessage->setGeometry(45, 0, w - 45, h - 42);
    ButtonOK->setGeometry(halfToEven(5 * e.widest) + 90, h - 42 + 7, 110, 27);
    centreOnScreen(this);
}

void TFormZNMessage::showEvent(QShowEvent* e) {
    // The layout is done before the base handler runs, so Message must be set before the window is
    // shown.
    FormShow();
    QDialog::showEvent(e);
}

// Keys reach the window before its button: Esc presses the button.
bool TFormZNMessage::eventFilter(QObject* obj, QEvent* e) {
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
        ButtonOK->click();
        return true;
    }
    return QDialog::eventFilter(obj, e);
}

void TFormZNMessage::keyPressEvent(QKeyEvent* e) {
    // Handles Esc when the button does not have the focus. QDialog itself would reject on Esc,
    // whereas the click accepts.
    if (e->key() == Qt::Key_Escape) {
        ButtonOK->click();
        return;
    }
    QDialog::keyPressEvent(e);
}
