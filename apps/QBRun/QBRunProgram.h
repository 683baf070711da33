#pragma once
// The program block of QBRun: which windows exist for the run, in which order
// they are created, and how the main window reaches what lies above its layer.
// main() runs it; tests run it too, without the message loop.

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class TFormMainQB;

namespace qbrun {

// A window created at start and kept for the run. `create` is empty while the
// window is not built yet; the main window then keeps its menu item disabled.
struct StartWindow {
    QString className;
    std::function<QWidget*()> create;
};

// The windows of the run in their order of creation; the main window first.
QList<StartWindow> StartWindows();

class Program {
  public:
    Program() = default;
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Creates the windows in order, registers each with the window registry
    // under its name ("FormQBGuest") and wires the main window. Creating a
    // window opens no table.
    void CreateWindows();
    TFormMainQB* MainForm() const { return m_main; }
    // The windows created, in order.
    const QList<QWidget*>& Windows() const { return m_windows; }

  private:
    TFormMainQB* m_main = nullptr;
    QList<QWidget*> m_windows;
};

} // namespace qbrun
