#include "core/kit/WindowRegistry.h"

namespace qb::kit {

WindowRegistry& WindowRegistry::instance() {
    static WindowRegistry r;
    return r;
}

void WindowRegistry::add(QWidget* window) {
    if (!window) return;
    m_windows.removeIf([window](const QPointer<QWidget>& w) {
        return !w || w == window || w->objectName() == window->objectName();
    });
    m_windows.append(window);
}

void WindowRegistry::remove(QWidget* window) {
    m_windows.removeIf([window](const QPointer<QWidget>& w) { return !w || w == window; });
}

QWidget* WindowRegistry::find(const QString& name) const {
    for (const QPointer<QWidget>& w : m_windows)
        if (w && w->objectName() == name) return w;
    return nullptr;
}

bool WindowRegistry::showWindow(const QString& name) {
    QWidget* w = find(name);
    if (!w) return false;
    // A window the user minimised comes back at its size, not as a task-bar entry.
    if (w->isMinimized()) w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
    w->show();
    w->raise();
    w->activateWindow();
    return true;
}

QWidget* WindowRegistry::findOpen(const QString& name) const {
    QWidget* w = find(name);
    return w && w->isVisible() && !w->isModal() ? w : nullptr;
}

QList<QWidget*> WindowRegistry::windows() const {
    QList<QWidget*> out;
    for (const QPointer<QWidget>& w : m_windows)
        if (w) out.append(w);
    return out;
}

void WindowRegistry::clear() {
    m_windows.clear();
}

} // namespace qb::kit
