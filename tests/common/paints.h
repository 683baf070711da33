#pragma once
// Counts the paint events of the widgets it is installed on, for tests that
// check how often a window repaints.

#include <QEvent>
#include <QObject>

namespace qbtest {

struct PaintCount : QObject {
    int n = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++n;
        return false;
    }
};

} // namespace qbtest
