#pragma once
// The program block of QBCaller: the windows of the run in their order of
// creation, the caller bar first, and their wiring. main() runs it; tests
// run it too, without the message loop.

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class TFormMainQBCaller;

namespace qbcaller {

// A window created at start and kept for the run. `create` is empty while the
// window is not built yet, and for windows made per use.
struct StartWindow {
    QString className;
    std::function<QWidget*()> create;
};

QList<StartWindow> StartWindows();

class Program {
  public:
    Program() = default;
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Creates the windows in order, registers each with the window registry
    // under its name ("FormQBGuest") and wires them. Creating a window opens
    // no table.
    void CreateWindows();
    TFormMainQBCaller* MainForm() const { return m_main; }
    const QList<QWidget*>& Windows() const { return m_windows; }

  private:
    TFormMainQBCaller* m_main = nullptr;
    QList<QWidget*> m_windows;
};

} // namespace qbcaller
