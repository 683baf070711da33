#pragma once
// Helpers of the kit's tests: driving modal windows without blocking, keys.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

// How long the helpers below wait for a modal window: time enough for one
// that a busy machine, running the suites side by side, is slow to open.
constexpr qint64 kModalWaitMs = 30000;

inline std::shared_ptr<QElapsedTimer> startedClock() {
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    return clock;
}

// Calls `done` from the event loop, at once and then every 10 ms, until it
// answers true. Each call is held by its timer alone: nothing is left behind.
inline void pollUntil(std::function<bool()> done, int delayMs = 0) {
    QTimer::singleShot(delayMs, [done = std::move(done)]() mutable {
        if (!done()) pollUntil(std::move(done), 10);
    });
}

// Runs a test's `act` on modal window `w`. When an expectation in it failed
// (or an assertion left it early) and the window is still open, the window
// is closed: the exec() or the procedure waiting for it returns, and the
// test fails instead of waiting for a key that never comes.
template <typename T> void actOnModal(T* w, const std::function<void(T*)>& act) {
    const QPointer<QWidget> open(w);
    act(w);
    if (!open || !open->isVisible() || !::testing::Test::HasFailure()) return;
    if (auto* dialog = qobject_cast<QDialog*>(open.data()))
        dialog->reject();
    else
        open->close();
}

// Runs `act` on the next modal window once it is shown (the caller then runs
// exec() or a procedure that does). Gives up after kModalWaitMs.
inline void whenModal(std::function<void(QWidget*)> act) {
    auto clock = startedClock();
    pollUntil([act, clock] {
        QWidget* w = QApplication::activeModalWidget();
        if (w && w->isVisible()) {
            actOnModal(w, act);
            return true;
        }
        return clock->elapsed() >= kModalWaitMs;
    });
}

// Makes the window the active one, as a click on it does. The offscreen
// platform may hand the activation back to the window below when a modal
// window opens or closes over a window that stays on top. Waits as long as
// for a modal window: a busy machine is slow to deliver the activation.
inline void activate(QWidget* w) {
    QElapsedTimer clock;
    clock.start();
    while (QApplication::activeWindow() != w && clock.elapsed() < kModalWaitMs) {
        w->activateWindow();
        QTest::qWait(10);
    }
    EXPECT_EQ(QApplication::activeWindow(), w) << qPrintable(w->objectName());
}

// Whether `box` has the focus, given the time a busy machine takes to hand the
// activation back to its window after a modal window closed over it.
inline bool focusArrives(QWidget* box) {
    QElapsedTimer clock;
    clock.start();
    while (!box->hasFocus() && clock.elapsed() < kModalWaitMs) {
        if (QApplication::activeWindow() != box->window()) box->window()->activateWindow();
        QTest::qWait(10);
    }
    return box->hasFocus();
}

// Runs `act` once a modal window of class T is shown and active (also one
// that another modal window opens). Gives up after kModalWaitMs.
template <typename T> void whenModalOf(std::function<void(T*)> act) {
    auto clock = startedClock();
    pollUntil([act, clock] {
        if (auto* w = qobject_cast<T*>(QApplication::activeModalWidget()); w && w->isVisible()) {
            activate(w);
            actOnModal(w, act);
            return true;
        }
        return clock->elapsed() >= kModalWaitMs;
    });
}

// Closes a modal window of class T that opens while `owner` lives, and tells
// whether one did: a window that should not open cannot hang the test.
template <typename T> std::shared_ptr<bool> rejectIfModal(QWidget* owner) {
    auto opened = std::make_shared<bool>(false);
    auto clock = startedClock();
    pollUntil([owner = QPointer<QWidget>(owner), opened, clock] {
        if (!owner) return true;
        if (auto* w = qobject_cast<T*>(QApplication::activeModalWidget()); w && w->isVisible()) {
            *opened = true;
            w->reject();
            return true;
        }
        return clock->elapsed() >= kModalWaitMs;
    });
    return opened;
}

// A key as the user types it, to the widget that has the focus in `w`'s window.
inline void typeKey(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier,
                    const QString& text = {}) {
    QWidget* target = w->window()->focusWidget() ? w->window()->focusWidget() : w;
    QTest::keyClick(target, Qt::Key(key), mods);
    (void)text;
}

// A character with its text (letters and digits for key handlers that read text).
inline void typeChar(QWidget* w, char c) {
    QWidget* target = w->window()->focusWidget() ? w->window()->focusWidget() : w;
    QTest::keyClick(target, c);
}

// Text as the user types it, one key event per character carrying the text
// (QTest::keyClicks cannot type Hangul).
inline void typeText(QWidget* w, const QString& text) {
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
    }
}

// A key to the widget that has the focus when it is in `window`, else to the window.
inline void pressKey(QWidget* window, int key) {
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus && focus->window() == window ? focus : window, Qt::Key(key));
}

// While it lives, every modal window that comes up (other than `over`, a
// modal window the test runs in) is noted by its class and closed, however
// late it comes: for keys and buttons that must open nothing, which then
// fail rather than wait on a window no one closes.
class ModalsClosed {
  public:
    explicit ModalsClosed(QWidget* over = nullptr) : m_over(over) {
        m_watch.setInterval(10);
        QObject::connect(&m_watch, &QTimer::timeout, [this] {
            QWidget* m = QApplication::activeModalWidget();
            if (!m || m == m_over || !m->isVisible()) return;
            m_opened << QString::fromLatin1(m->metaObject()->className());
            m->close();
        });
        m_watch.start();
    }
    // The windows closed so far, once what the event loop holds is done (a
    // window opened from it would come up there).
    QStringList opened() {
        QCoreApplication::processEvents();
        return m_opened;
    }

  private:
    QWidget* m_over;
    QTimer m_watch;
    QStringList m_opened;
};
