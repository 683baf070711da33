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
