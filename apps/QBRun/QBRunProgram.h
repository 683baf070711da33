#pragma once
// The program block of QBRun: which windows exist for the run, how each is
// made, and how the main window reaches what lies above its layer.
// main() runs it; tests run it too, without the message loop.

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class TFormMainQB;

namespace qbrun {

// A window of the run, made at its first use and then kept. `create` is empty
// while the window is not built yet; the main window then keeps its menu item disabled.
struct StartWindow {
    QString className;
    std::function<QWidget*()> create;
};

// The windows of the run; the main window first.
QList<StartWindow> StartWindows();

class Program {
  public:
    Program() = default;
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Makes the main window, names every other window to the window registry
    // with its maker under its name ("FormQBGuest"), to be made at its first
    // use, and wires them. Making a window opens no table.
    void CreateWindows();
    TFormMainQB* MainForm() const { return m_main; }
    // The windows made so far, in the order they were made.
    const QList<QWidget*>& Windows() const { return m_windows; }

  private:
    TFormMainQB* m_main = nullptr;
    QList<QWidget*> m_windows;
};

} // namespace qbrun
