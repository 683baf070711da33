#pragma once
// The drawing of the billing registers' lists: the text of a row takes the
// colour its state field asks for (and, while the row is selected, maybe its
// own highlight); text fields are drawn 2 pixels in from the cell's left and
// top edge, those wider than six characters from the left, narrower ones
// centred. Number columns keep the grid's drawing, coloured or not as the
// register says.
#include "core/kit/TxGrid.h"

#include <QStyledItemDelegate>

#include <functional>

namespace qb::billing {

struct StateColors {
    QColor text;      // invalid: the grid's own
    QColor highlight; // of the selected row; invalid: the grid's own
};

class StateGridDelegate : public QStyledItemDelegate {
  public:
    using Colors = std::function<StateColors(const QString& state, bool selected)>;
    using FieldWidth = std::function<int(const QString& field)>;

    StateGridDelegate(kit::TxDBGrid* grid, QString stateField, FieldWidth fieldWidth, Colors colors,
                      bool colorNumbers);

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  private:
    QString stateOf(const QModelIndex& index) const;

    kit::TxDBGrid* m_grid;
    QString m_stateField;
    FieldWidth m_fieldWidth;
    Colors m_colors;
    bool m_colorNumbers;
};

} // namespace qb::billing
