#include "callerid/windows/CallerWorkWindows.h"

#include "core/kit/error.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QWidget>

#include <exception>

namespace qb::callerid {

namespace {

QStringList& startNames() {
    static QStringList names;
    return names;
}

const char* const kCallerOwnWindows[] = {"FormZNCallerMain", "FormZNCallerBig", "FormZNCallerYN",
                                         "FormZNCallerAll"};

bool isCallerBar(const QWidget* w) {
    return w->objectName().toUpper().startsWith(QLatin1String("FORMMAIN"));
}

// Windows a user works in: not menus, tool tips or the desktop.
bool isUserWindow(const QWidget* w) {
    if (!w->isWindow() || !w->isVisible()) return false;
    const Qt::WindowType type = w->windowType();
    return type == Qt::Window || type == Qt::Dialog || type == Qt::Tool;
}

bool isCallerOwnWindow(const QWidget* w) {
    for (const char* own : kCallerOwnWindows)
        if (w->objectName() == QLatin1String(own)) return true;
    return false;
}

bool isStartWindow(const QWidget* w) {
    const QString name = w->objectName();
    if (name.isEmpty()) return false;
    return isCallerOwnWindow(w) || startNames().contains(name);
}

// Keeps a caller window over a modal dialog while that dialog is shown: when
// the dialog hides (or is destroyed, which hides it first) the window becomes
// a window of its own again, still shown if it was, and not taken down with
// the dialog.
class CallerModalGuest : public QObject {
  public:
    CallerModalGuest(QWidget* guest, QWidget* host, Qt::WindowFlags flags)
        : QObject(guest), m_guest(guest), m_host(host), m_flags(flags) {
        host->installEventFilter(this);
        guest->installEventFilter(this);
    }

    bool eventFilter(QObject* obj, QEvent* e) override {
        if (e->type() == QEvent::Hide && (obj == m_host || obj == m_guest)) leave(obj == m_host);
        return false;
    }

  private:
    void leave(bool hostLeft) {
        QWidget* guest = m_guest;
        if (!guest) return;
        if (m_host) m_host->removeEventFilter(this);
        guest->removeEventFilter(this);
        const bool shown = hostLeft && guest->isVisible();
        const QRect place = guest->geometry();
        guest->setParent(nullptr, m_flags);
        guest->setGeometry(place);
        if (shown) guest->show();
        deleteLater();
    }

    QPointer<QWidget> m_guest;
    QPointer<QWidget> m_host;
    Qt::WindowFlags m_flags;
};

} // namespace

void SetStartWindowNames(const QStringList& names) {
    startNames() = names;
}

QStringList StartWindowNames() {
    return startNames();
}

int CountWorkWindows() {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (isUserWindow(w) && !isStartWindow(w) && !isCallerBar(w)) ++n;
    return n;
}

void ShowCallerWindow(QWidget* window) {
    QWidget* modal = QApplication::activeModalWidget();
    // A caller window waiting for its answer (the confirmation) is no host:
    // what comes after it waits behind it.
    const bool waiting = modal && modal != window && isCallerOwnWindow(modal);
    if (modal && !waiting && modal != window && !window->isAncestorOf(modal) && window->parentWidget() != modal) {
        const Qt::WindowFlags flags = window->windowFlags();
        const QRect place = window->geometry();
        window->setParent(modal, (flags & ~Qt::WindowType_Mask) | Qt::Tool);
        window->setGeometry(place);
        new CallerModalGuest(window, modal, flags);
    }
    if (window->isMinimized()) window->showNormal();
    window->show();
    window->raise();
    window->activateWindow();
    if (waiting) {
        modal->raise();
        modal->activateWindow();
    }
}

int CloseWorkWindows(QWidget* self) {
    // Modal dialogs first, the innermost one first; a dialog that stays
    // (it refuses to go) ends this pass.
    for (QWidget* modal = QApplication::activeModalWidget(); modal && modal != self;) {
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
        QWidget* next = QApplication::activeModalWidget();
        if (next == modal) break;
        modal = next;
    }
    int closed = 0;
    QList<QPointer<QWidget>> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        windows.append(w);
    try {
        for (const QPointer<QWidget>& w : std::as_const(windows)) {
            if (!w || w == self || !isUserWindow(w) || w->isModal() || isCallerBar(w)) continue;
            const QString name = w->objectName().toUpper();
            if (name == QLatin1String("FORMZNCALLERMAIN") || name == QLatin1String("FORMZNCALLERYN")) continue;
            if (w->close()) ++closed;
        }
    } catch (const std::exception&) {
        // The first window that fails to close ends the pass; the record still opens.
    }
    return closed;
}

} // namespace qb::callerid
