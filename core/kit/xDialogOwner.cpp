#include "core/kit/xDialogOwner.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHash>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace qb::kit {

namespace {

// The windows that belong in front of their opener.
bool ownedWhenShown(const QWidget* w) {
    if (!w->isWindow()) return false;
    return w->windowModality() != Qt::NonModal || w->windowType() == Qt::Tool;
}

// True when `window` is `of` or transient (at any depth) for it: making `of`
// transient for such a window would close a loop.
bool leadsTo(const QWindow* window, const QWindow* of) {
    for (const QWindow* w = window; w; w = w->transientParent())
        if (w == of) return true;
    return false;
}

// The windows that were active, the latest last, and whether each was modal.
struct ActiveWindow {
    QPointer<QWidget> window;
    bool modal = false;
};

QList<ActiveWindow>& recentlyActive() {
    static QList<ActiveWindow> windows;
    return windows;
}

void noteActive(QWidget* w) {
    QList<ActiveWindow>& list = recentlyActive();
    list.removeIf([w](const ActiveWindow& a) { return a.window == w; });
    list.append({w, w->isModal()});
    while (list.size() > 8)
        list.removeFirst();
}

// Dialogs that belong to a window of their own while it is shown.
QHash<const QWidget*, QPointer<QWidget>>& chosenOwners() {
    static QHash<const QWidget*, QPointer<QWidget>> owners;
    return owners;
}

QWidget* chosenOwner(const QWidget* dialog) {
    QWidget* owner = chosenOwners().value(dialog);
    return owner && owner != dialog && owner->isVisible() ? owner : nullptr;
}

// The window each modal window shown now belongs to, to be active again when it closes.
QHash<const QWidget*, QPointer<QWidget>>& modalOpeners() {
    static QHash<const QWidget*, QPointer<QWidget>> openers;
    return openers;
}

// The window a modal window that has just closed belonged to, until it is
// active again: a window shown meanwhile belongs to it too, whichever window
// the window manager has given the focus to in between.
QPointer<QWidget>& returningTo() {
    static QPointer<QWidget> window;
    return window;
}

class DialogOwner : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* obj, QEvent* e) override {
        // The show event comes before the window is mapped: the window
        // manager learns the parent with the window itself.
        if (e->type() == QEvent::Show && obj->isWidgetType()) take(static_cast<QWidget*>(obj));
        if (e->type() == QEvent::Hide && obj->isWidgetType()) giveBack(static_cast<QWidget*>(obj));
        if (e->type() == QEvent::WindowActivate && obj->isWidgetType() && static_cast<QWidget*>(obj)->isWindow())
            noteActive(static_cast<QWidget*>(obj));
        return false;
    }

  private:
    static void take(QWidget* w) {
        if (!ownedWhenShown(w)) return;
        QWindow* handle = w->windowHandle();
        if (!handle) return;
        // A parent widget that is shown already gave it its place.
        if (w->parentWidget() && w->parentWidget()->isVisible()) {
            if (!w->isModal()) return;
            modalOpeners().insert(w, w->parentWidget()->window());
            QWindow* parent = w->parentWidget()->window()->windowHandle();
            if (QWindow* front = inFrontOfAll(w, parent); front != parent) handle->setTransientParent(front);
            return;
        }
        QWidget* opener = chosenOwner(w);
        if (!opener) opener = dialogOpener(w);
        if (!opener) return;
        if (opener == returningTo()) returningTo() = nullptr;
        if (w->isModal()) modalOpeners().insert(w, opener->window());
        QWindow* parent = opener->window()->windowHandle();
        if (w->isModal()) parent = inFrontOfAll(w, parent);
        if (!parent || leadsTo(parent, handle)) return;
        handle->setTransientParent(parent);
    }

    // A modal window takes the keys of the whole program: it stands in front
    // of every window of it, those that stay on top included (a list that
    // stays on top would otherwise cover a dialog opened from the main
    // window's menu, which nothing could then reach). Shown from a window
    // that does not stay on top while one does, it is made transient for
    // that one, which a window manager stacks it above, in its layer; the
    // window it was opened from still has the keys back when it closes.
    static QWindow* inFrontOfAll(const QWidget* w, QWindow* parent) {
        const auto onTop = [](const QWidget* t) {
            return t->isVisible() && !t->isMinimized() && t->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        };
        if (!parent || w->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) return parent;
        for (const QWindow* p = parent; p; p = p->transientParent())
            if (p->flags().testFlag(Qt::WindowStaysOnTopHint)) return parent;
        QWidget* top = nullptr;
        for (const ActiveWindow& a : recentlyActive()) // the latest active one wins
            if (a.window && a.window != w && onTop(a.window)) top = a.window;
        if (!top)
            for (QWidget* t : QApplication::topLevelWidgets())
                if (t != w && !t->isModal() && onTop(t)) top = t;
        QWindow* handle = top ? top->windowHandle() : nullptr;
        return handle && !leadsTo(handle, w->windowHandle()) ? handle : parent;
    }

    // A modal window closed: the window it belonged to is made active again. A
    // window manager gives the focus back to a normal window by itself, but not
    // always to a tool window (the planner, the ledgers), whose keys would go
    // to the main window behind it. Another modal window shown meanwhile (a
    // message right after a dialog) keeps the focus; its own close gives it back.
    static void giveBack(QWidget* w) {
        const QPointer<QWidget> opener = modalOpeners().take(w);
        if (!opener) return;
        returningTo() = opener;
        QTimer::singleShot(0, opener, [opener] {
            if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != opener) return;
            if (returningTo() == opener) returningTo() = nullptr;
            if (!opener || !opener->isVisible() || opener->isMinimized() ||
                QApplication::activeWindow() == opener)
                return;
            opener->activateWindow();
        });
    }
};

} // namespace

QWidget* dialogOpener(const QWidget* dialog) {
    if (QWidget* back = returningTo(); back && back != dialog && back->isVisible()) return back;
    for (QWidget* candidate : {QApplication::activeWindow(), QApplication::activeModalWidget()}) {
        if (!candidate) continue;
        QWidget* top = candidate->window();
        if (top != dialog && top->isVisible()) return top;
    }
    // Nothing active: the last active window while it is shown, or, when that
    // was a modal window that has just closed, the one that was active before it.
    const QList<ActiveWindow>& recent = recentlyActive();
    for (auto it = recent.crbegin(); it != recent.crend(); ++it) {
        QWidget* w = it->window;
        if (w && w != dialog && w->isVisible()) return w;
        if (!it->modal) break;
    }
    return nullptr;
}

void setDialogOwner(QWidget* dialog, QWidget* owner) {
    if (!dialog) return;
    installDialogOwner();
    chosenOwners().insert(dialog, owner);
    QObject::connect(dialog, &QObject::destroyed, [dialog] { chosenOwners().remove(dialog); });
}

namespace {

// Keeps a window above those that stay on top while it, or a window it
// opened (transient for it at any depth), has the focus.
class InFront : public QObject {
  public:
    explicit InFront(QWidget* window) : QObject(window), m_window(window) {
        setObjectName(QStringLiteral("qb_in_front"));
        connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* focus) {
            if (!focus) return;
            const bool mine = ownsFocus(focus);
            setAbove(mine);
            // A window it opened has the keys: that one stays in front of it,
            // whether it was just raised or the manager put a new window under it.
            if (mine && focus != m_window->windowHandle()) focus->raise();
        });
        connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state != Qt::ApplicationActive) setAbove(false);
        });
    }

    void setAbove(bool on) {
        if (!m_window || m_above == on) return;
        // A window that stays on top by itself keeps doing so.
        if (!on && m_ownHint) return;
        m_above = on;
        const Qt::WindowFlags flags = m_window->windowFlags();
        m_window->overrideWindowFlags(on ? flags | Qt::WindowStaysOnTopHint : flags & ~Qt::WindowStaysOnTopHint);
        if (QWindow* handle = m_window->windowHandle()) handle->setFlag(Qt::WindowStaysOnTopHint, on);
        if (on) m_window->raise();
    }

    void start() {
        m_ownHint = m_window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) && !m_above;
    }

  private:
    bool ownsFocus(const QWindow* focus) const {
        const QWindow* mine = m_window ? m_window->windowHandle() : nullptr;
        return mine && leadsTo(focus, mine);
    }

    QPointer<QWidget> m_window;
    bool m_above = false;
    bool m_ownHint = false;
};

} // namespace

void showInFront(QWidget* window) {
    if (!window) return;
    window = window->window();
    auto* keeper = static_cast<InFront*>(
        window->findChild<QObject*>(QStringLiteral("qb_in_front"), Qt::FindDirectChildrenOnly));
    if (!keeper) {
        keeper = new InFront(window);
        keeper->start();
    }
    if (window->isMinimized()) window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    keeper->setAbove(true);
    window->raise();
    window->activateWindow();
}

void installDialogOwner() {
    static QPointer<QObject> installed;
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app || (installed && installed->parent() == app)) return;
    installed = new DialogOwner(app);
    app->installEventFilter(installed);
}

} // namespace qb::kit
