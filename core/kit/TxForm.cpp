/*
 * Gives dialogs a shared life cycle, keyboard routing and guarded handlers. While a window is
 * shown it filters the application's events: a key press meant for one of its controls goes
 * through dispatchKey(), which asks FormKeyDown() first and then the bindings in the order they
 * were bound, and the control gets the key only when neither acted. The first show sets m_open and
 * installs the filter, and the matching hide undoes both, so the show and close hooks run once per
 * opening. A focus move that must wait for activation is parked in m_onActive and replayed from
 * event().
 */
#include "core/kit/TxForm.h"

#include "core/kit/xEdit.h"
#include "core/kit/xErrorHandler.h"
#include "core/kit/xWindowState.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace qb::kit {

TxForm::TxForm(QWidget* parent) : QDialog(parent) {
    installDefaultHandler();
}

TxForm::~TxForm() {
    // qApp is null once the application object is gone; a window that outlives it has no filter to
    // remove.
    if (qApp) qApp->removeEventFilter(this);
}

void TxForm::setPositionKey(const QString& key, int defTop, int defLeft) {
    m_positionKey = key;
    m_defTop = defTop;
    m_defLeft = defLeft;
}

bool TxForm::press(QAbstractButton* button) {
    // Visibility is asked relative to the window, so a button hidden on purpose is refused while
    // one whose window is not on screen still counts.
    if (!button || !button->isEnabled() || !button->isVisibleTo(button->window())) return false;
    button->click();
    return true;
}

QPushButton* TxForm::newButton(const char* name, const QString& caption, const QString& hint) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(QString::fromLatin1(name));
    if (!hint.isEmpty()) b->setToolTip(hint);
    b->setAutoDefault(false);
    return b;
}

QVBoxLayout* TxForm::layOutOkCancel(QWidget* body, QPushButton* ok, QPushButton* cancel, std::function<void()> act,
                                    int cancelResult) {
    onClick(ok, std::move(act));
    onClick(cancel, [this, cancelResult] { done(cancelResult); });
    bindKey(Qt::Key_F12, ok);
    bindKey(Qt::Key_Escape, cancel);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* l = new QVBoxLayout(this);
    l->addWidget(body);
    l->addLayout(buttons);
    return l;
}

void TxForm::bindKey(QKeyCombination key, QAbstractButton* button) {
    bindKey(key, [button] { return press(button); });
}

void TxForm::bindKey(QKeyCombination key, QAction* action) {
    bindKey(key, [action] {
        if (!action->isEnabled()) return false;
        action->trigger();
        return true;
    });
}

void TxForm::bindKey(QKeyCombination key, std::function<bool()> handler) {
    m_keys.append({key, std::move(handler)});
}

void TxForm::unbindKey(QKeyCombination key) {
    // Drops each binding that shares the key, not just the first.
    m_keys.removeIf([key](const Binding& b) { return b.key == key; });
}

void TxForm::onClick(QAbstractButton* button, std::function<void()> handler) {
    connect(button, &QAbstractButton::clicked, this, guard([handler = std::move(handler)] { handler(); }));
}

bool TxForm::dispatchKey(QKeyEvent* e) {
    bool handled = false;
    guarded([&] {
        if (FormKeyDown(e)) {
            handled = true;
            return;
        }
        const QKeyCombination k = e->keyCombination();
        // The keypad's Enter counts as Enter.
        const QKeyCombination plain(k.keyboardModifiers() & ~Qt::KeypadModifier, k.key());
        // A handler that answers false lets the search go on, so the first binding that acts wins.
        // The key compared has lost its keypad flag, so a binding made with KeypadModifier would
        // not match.
        for (const Binding& b : std::as_const(m_keys)) {
            if (b.key != plain) continue;
            // What is being typed into a box is finished before the key acts on it.
            if (auto* box = qobject_cast<TxEdit*>(QApplication::focusWidget())) box->FinishTyping();
            if (b.press()) {
                handled = true;
                return;
            }
        }
    });
    return handled;
}

// Key preview: while the window is shown it sees the keys of its controls first.
bool TxForm::eventFilter(QObject* obj, QEvent* e) {
    if (e->type() == QEvent::KeyPress && obj->isWidgetType()) {
        auto* w = static_cast<QWidget*>(obj);
        // Keys sent to the window itself are left to keyPressEvent(), which dispatches them;
        // otherwise they would be offered twice.
        if (w != this && w->window() == this) {
            auto* ke = static_cast<QKeyEvent*>(e);
            if (dispatchKey(ke)) return true;
            // Esc would make some controls close the window; it acts only when bound.
            if (ke->key() == Qt::Key_Escape) return false;
        }
    }
    return QDialog::eventFilter(obj, e);
}

void TxForm::keyPressEvent(QKeyEvent* e) {
    if (dispatchKey(e)) return;
    if (e->key() == Qt::Key_Escape) return; // no implicit close
    QDialog::keyPressEvent(e);
}

void TxForm::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // A spontaneous show is the window system restoring a minimised window, and m_open marks an
    // opening already handled: neither may run FormShow() again.
    if (e->spontaneous() || m_open) return;
    m_open = true;
    qApp->installEventFilter(this);
    if (m_usesColor) guarded([this] { m_color = applyWindowColor(this); });
    guarded([this] { FormShow(); });
    if (!m_positionKey.isEmpty()) xReadPosition(this, m_positionKey, m_defTop, m_defLeft);
}

void TxForm::hideEvent(QHideEvent* e) {
    if (!e->spontaneous() && m_open) {
        m_open = false;
        qApp->removeEventFilter(this);
        // Guarded apart from the line below, so an error in FormClose() does not keep the
        // placement from being written.
        guarded([this] { FormClose(); });
        if (!m_positionKey.isEmpty()) guarded([this] { xWritePosition(this, m_positionKey); });
    }
    QDialog::hideEvent(e);
}

// The last guard for handlers a window overrides itself.
void TxForm::returnToBox(QWidget* box, bool moveOn) {
    // The box may be destroyed while the move waits for activation; the pointer then reads null
    // and the move does nothing.
    QPointer<QWidget> target(box);
    auto move = [this, target, moveOn] {
        if (!target) return;
        target->setFocus();
        if (moveOn) focusNextChild();
    };
    activateWindow();
    if (isActiveWindow()) {
        // A move still waiting from an earlier call is dropped, or it would pull the focus away
        // again later.
        m_onActive = {};
        move();
    } else {
        m_onActive = std::move(move);
    }
}

bool TxForm::leaveFocusedBox() {
    auto* box = qobject_cast<TxEdit*>(QApplication::focusWidget());
    if (box && box->window() == this && box->isEnabled() && !box->ApplyExit()) return false;
    // A date typed into a box that was left without its check (a pick list or
    // another window took the focus) is judged before the save stores it.
    for (TxEdit* date : findChildren<TxEdit*>())
        if (date != box && date->window() == this && date->isEnabled() && date->isVisible() &&
            !date->CheckDate())
            return false;
    return true;
}

bool TxForm::event(QEvent* e) {
    // After the activation has put the focus back where it was.
    if (e->type() == QEvent::WindowActivate && m_onActive)
        QTimer::singleShot(0, this, [move = std::exchange(m_onActive, {})] { guarded(move); });
    bool result = false;
    guarded([&] { result = QDialog::event(e); });
    return result;
}

} // namespace qb::kit
