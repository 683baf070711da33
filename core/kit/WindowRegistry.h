#pragma once
// The windows of a run, found by name. The windows that live for the whole
// run are created once at start, registered, and from then on only shown and
// hidden; windows created per use (the order windows) register themselves
// and drop out when they are destroyed. A name is the window's objectName
// ("FormQBGuest", or "QBOrder" + a stamp for an order window).

#include <QList>
#include <QPointer>
#include <QWidget>

namespace qb::kit {

class WindowRegistry {
  public:
    static WindowRegistry& instance();

    // Registers a window under its objectName; a later window of the same
    // name replaces it. The registry does not own it.
    void add(QWidget* window);
    void remove(QWidget* window);
    // The live window of that name (compared exactly); nullptr when none.
    QWidget* find(const QString& name) const;
    template <typename T> T* find(const QString& name) const { return qobject_cast<T*>(find(name)); }
    // Shows a registered window (a minimised one restored) and brings it to
    // the front, active; false when none.
    bool showWindow(const QString& name);
    // The window of that name when it is open (visible) and not modal.
    QWidget* findOpen(const QString& name) const;
    QList<QWidget*> windows() const;
    // Forgets every window (tests, and the end of a run).
    void clear();

  private:
    QList<QPointer<QWidget>> m_windows;
};

} // namespace qb::kit
