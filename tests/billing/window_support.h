#pragma once
// Windows as the operator uses them, for the billing tests: made active as a
// click makes them, modal windows answered from a timer, text typed into
// boxes.
#include "core/kit/kit_test_util.h"

#include "core/kit/xEdit.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// Makes the window the active one, as a click on it does. The offscreen
// platform may hand the activation back to the window below when a modal
// window opens or closes over a window that stays on top.
inline void activate(QWidget* w) {
    for (int i = 0; i < 100 && QApplication::activeWindow() != w; ++i) {
        w->activateWindow();
        QTest::qWait(10);
    }
    EXPECT_EQ(QApplication::activeWindow(), w) << qPrintable(w->objectName());
}

// Runs `act` once a modal window of class T is shown and active (also one
// that another modal window opens). Gives up after about two seconds.
template <typename T> void whenModalOf(std::function<void(T*)> act) {
    auto tries = std::make_shared<int>(0);
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [act, tries, poll] {
        if (auto* w = qobject_cast<T*>(QApplication::activeModalWidget()); w && w->isVisible()) {
            activate(w);
            act(w);
            return;
        }
        if (++*tries < 200) QTimer::singleShot(10, *poll);
    };
    QTimer::singleShot(0, *poll);
}

// A box emptied and filled as the user types it.
inline void typeInto(TxEdit* box, const QString& text) {
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    typeText(box, text);
}

// Leaves the focused box the way Enter does in these windows.
inline void leave(QWidget* window) {
    pressKey(window, Qt::Key_Return);
}
