#pragma once
// The windows of a run, found by name. The windows that live for the whole
// run are named to the registry with a maker and made at their first use (a
// look-up, a show), then kept and only shown and hidden; windows created per
// use (the order windows) register themselves and drop out when they are
// destroyed. A name is the window's objectName ("FormQBGuest", or "QBOrder" +
// a stamp for an order window).

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <functional>

namespace qb::kit {

class WindowRegistry {
  public:
    using Maker = std::function<QWidget*()>;
    using Hook = std::function<void(QWidget*)>;

    static WindowRegistry& instance();

    // Registers a window under its objectName; a later window of the same
    // name replaces it. The registry does not own it. The hooks given for
    // that name (whenMade) run on it.
    void add(QWidget* window);
    void remove(QWidget* window);
    // How the window of that name is made at its first use: the maker owns
    // what it makes (the registry never deletes a window). A window of that
    // name already registered stays.
    void addMaker(const QString& name, Maker make);
    void removeMaker(const QString& name);
    // `hook` runs on the window of that name: at once when it exists, and on
    // each window registered under that name later (a made one included).
    // This is how links and settings reach a window that is not made yet.
    void whenMade(const QString& name, Hook hook);
    template <typename T> void whenMade(const QString& name, std::function<void(T*)> hook) {
        whenMade(name, [hook = std::move(hook)](QWidget* w) {
            if (auto* t = qobject_cast<T*>(w)) hook(t);
        });
    }

    // The live window of that name (compared exactly), made now when it has
    // a maker and is not made yet; nullptr when none.
    QWidget* find(const QString& name);
    template <typename T> T* find(const QString& name) { return qobject_cast<T*>(find(name)); }
    // The window of that name only when it is made already: for looks that
    // must not make one (is it shown, tell it when it is there).
    QWidget* findMade(const QString& name) const;
    // Whether a window of that name is made or can be made.
    bool has(const QString& name) const;
    // Shows a registered window (made first when it is not yet; a minimised
    // one restored) and brings it to the front, active; false when none.
    bool showWindow(const QString& name);
    // The window of that name when it is open (visible) and not modal; never makes one.
    QWidget* findOpen(const QString& name) const;
    // The windows made and registered.
    QList<QWidget*> windows() const;
    // Forgets every window, maker and hook (tests, and the end of a run).
    void clear();

  private:
    QList<QPointer<QWidget>> m_windows;
    QHash<QString, Maker> m_makers;
    QHash<QString, QList<Hook>> m_hooks;
    // Names being made: a look-up of one from inside its own making finds none.
    QSet<QString> m_making;
};

} // namespace qb::kit
