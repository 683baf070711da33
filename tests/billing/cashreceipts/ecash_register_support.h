#pragma once
// The cash-receipt register as the operator uses it: the list window shown
// over the fixture's table, keys pressed, modal windows answered from a timer,
// text typed into the boxes.
#include "ecash_support.h"

#include "../window_support.h"

#include "billing/cashreceipts/TFormZNECash.h"
#include "core/kit/TxGrid.h"
#include "core/kit/xEdit.h"

#include <QTest>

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

