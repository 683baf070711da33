/*
 * Stacks a list window's three parts from top to bottom; the middle row takes the spare height and
 * the grid in it the spare width, ahead of the column beside it.
 */
#include "ledgers/planner/LedgerLayout.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace qb::ledgers {

void LayOutLedgerWindow(QWidget* window, QLayout* top, QWidget* grid, QLayout* beside,
                        const QList<QPushButton*>& keys, QPushButton* close, QSize size) {
    auto* middle = new QHBoxLayout;
    middle->addWidget(grid, 1);
    middle->addLayout(beside);

    auto* row = new QHBoxLayout;
    for (QPushButton* b : keys)
        row->addWidget(b);
    row->addStretch(1);
    row->addWidget(close);

    auto* l = new QVBoxLayout(window);
    l->addLayout(top);
    l->addLayout(middle, 1);
    l->addLayout(row);
    window->resize(size);
}

} // namespace qb::ledgers
