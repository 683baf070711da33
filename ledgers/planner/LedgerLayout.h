#pragma once
// The frame the day planner's list windows share: a top row, the grid with a
// column of its own beside it, and a row of keys ending in the close button.

#include <QList>
#include <QSize>

class QLayout;
class QPushButton;
class QWidget;

namespace qb::ledgers {

void LayOutLedgerWindow(QWidget* window, QLayout* top, QWidget* grid, QLayout* beside,
                        const QList<QPushButton*>& keys, QPushButton* close, QSize size);

} // namespace qb::ledgers
