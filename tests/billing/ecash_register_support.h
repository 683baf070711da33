#pragma once
// The cash-receipt register as the operator uses it: the list window shown
// over the fixture's table, keys pressed, modal windows answered from a timer,
// text typed into the boxes.
#include "ecash_support.h"

#include "core/kit/kit_test_util.h"

#include "billing/TFormZNECash.h"
#include "core/kit/TxGrid.h"
#include "core/kit/xEdit.h"

#include <QTest>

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

struct RegisterFixture : ECashFixture {
    std::unique_ptr<TFormZNECash> list;

    // The list, shown (the table opened, a new mark drawn).
    TFormZNECash& show() {
        if (!list) list = std::make_unique<TFormZNECash>();
        list->show();
        activate(list.get());
        list->DBGrid1->setFocus();
        return *list;
    }
    // The list's data set on that receipt, as a click on its row puts it.
    void go(const QString& no) {
        DataSet& t = list->Table();
        const int order = t.order();
        ASSERT_TRUE(qb::billing::SeekReceipt(t, no)) << qPrintable(no);
        t.setOrder(order);
        list->ShowCurrent();
    }
    QString current() { return list->Table().eof() ? QString() : list->Table().fieldTrim("ZNEC18"); }
    // A key pressed in the list's grid.
    void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        activate(list.get());
        list->DBGrid1->setFocus();
        QTest::keyClick(list->DBGrid1, Qt::Key(k), mods);
    }
};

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
