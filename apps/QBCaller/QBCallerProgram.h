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

// A window of the run, made at its first use and then kept. `create` is empty
// for windows made anew at each use.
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

    // Names each window of the run to the window registry under its name
    // ("FormQBGuest") with its maker, makes the caller bar and wires the
    // windows (those not made yet when they are). Creating a window opens no
    // table.
    void CreateWindows();
    TFormMainQBCaller* MainForm() const { return m_main; }
    // The windows of the run made so far, in the order they were made.
    const QList<QWidget*>& Windows() const { return m_windows; }

  private:
    TFormMainQBCaller* m_main = nullptr;
    QList<QWidget*> m_windows;
};

} // namespace qbcaller
