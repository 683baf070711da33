/*
 * Keeps one list of weak window pointers for the process, plus makers and hooks stored by name. A
 * look-up through find tries the list first, then runs the maker and hands the result to add,
 * which clears out dead and same-named entries and runs the hooks. showWindow goes through find
 * and so may create a window, while findMade and findOpen only read the list.
 */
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
    const auto hooks = m_hooks.constFind(window->objectName());
    if (hooks == m_hooks.constEnd()) return;
    // A copy: a hook may add hooks of its own.
    const QList<Hook> run = *hooks;
    // A hook may destroy the window; the weak pointer then turns null and the remaining hooks are
    // skipped.
    const QPointer<QWidget> alive(window);
    for (const Hook& hook : run)
        if (alive) hook(window);
}

void WindowRegistry::remove(QWidget* window) {
    m_windows.removeIf([window](const QPointer<QWidget>& w) { return !w || w == window; });
}

void WindowRegistry::addMaker(const QString& name, Maker make) {
    m_makers.insert(name, std::move(make));
}

void WindowRegistry::removeMaker(const QString& name) {
    m_makers.remove(name);
}

void WindowRegistry::whenMade(const QString& name, Hook hook) {
    // Stored before it is run, so the hook also applies to later windows of this name.
    m_hooks[name].append(hook);
    if (QWidget* w = findMade(name)) hook(w);
}

QWidget* WindowRegistry::findMade(const QString& name) const {
    for (const QPointer<QWidget>& w : m_windows)
        if (w && w->objectName() == name) return w;
    return nullptr;
}

QWidget* WindowRegistry::find(const QString& name) {
    if (QWidget* w = findMade(name)) return w;
    const auto maker = m_makers.constFind(name);
    // A name already in m_making gives null, which stops endless recursion when maker A looks up B
    // and B's maker looks up A.
    if (maker == m_makers.constEnd() || !*maker || m_making.contains(name)) return nullptr;
    // The maker may look up other windows of the run, which are made in turn.
    const Maker make = *maker;
    m_making.insert(name);
    QWidget* w = nullptr;
    try {
        w = make();
    } catch (...) {
        // If the name stayed in the set after an exception, no later find could make this window.
        m_making.remove(name);
        throw;
    }
    m_making.remove(name);
    if (!w) return nullptr;
    // Must come before add, which uses objectName both to replace older entries and to pick the
    // hooks.
    w->setObjectName(name);
    add(w);
    return w;
}

bool WindowRegistry::has(const QString& name) const {
    return findMade(name) || m_makers.value(name);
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
    QWidget* w = findMade(name);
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
    m_makers.clear();
    m_hooks.clear();
}

} // namespace qb::kit
