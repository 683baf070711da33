/*
 * Paints list cells in colours picked by the row's state. For each cell paint() fetches the state
 * through stateOf(), asks the m_colors callback for text and highlight colours, and then either
 * lets the base class draw a formatted column or draws the text itself. The grid's column list
 * decides both where the state is found and which way a cell is drawn.
 */
#include "billing/StateGridDelegate.h"

#include <QPainter>

namespace qb::billing {

StateGridDelegate::StateGridDelegate(kit::TxDBGrid* grid, QString stateField, FieldWidth fieldWidth,
                                     Colors colors, bool colorNumbers)
    : QStyledItemDelegate(grid), m_grid(grid), m_stateField(std::move(stateField)),
      m_fieldWidth(std::move(fieldWidth)), m_colors(std::move(colors)), m_colorNumbers(colorNumbers) {}

QString StateGridDelegate::stateOf(const QModelIndex& index) const {
    const QList<kit::TxColumn>& columns = m_grid->columns();
    // The place in columns() serves as the model's column number, so both must keep the same
    // order. A grid without the state column yields an empty state for each row.
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].field == m_stateField)
            return index.model()->index(index.row(), i).data().toString().trimmed();
    return QString();
}

void StateGridDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    const kit::TxColumn& c = m_grid->columns().value(index.column());
    const bool selected = opt.state & QStyle::State_Selected;
    const StateColors colors = m_colors(stateOf(index), selected);
    if (selected && colors.highlight.isValid()) opt.palette.setColor(QPalette::Highlight, colors.highlight);
    // A column with a format counts as a number column. The row's highlight, set above, applies to
    // it even when m_colorNumbers is off.
    if (!c.format.isEmpty()) {
        if (m_colorNumbers && colors.text.isValid()) {
            opt.palette.setColor(QPalette::Text, colors.text);
            opt.palette.setColor(QPalette::HighlightedText, colors.text);
        }
        QStyledItemDelegate::paint(p, opt, index);
        return;
    }
    const QString text = opt.text;
    // With the text emptied, the style draws just the cell's background and selection; the text
    // follows below at its own offset.
    opt.text.clear();
    const QWidget* w = opt.widget;
    if (QStyle* style = w ? w->style() : nullptr) style->drawControl(QStyle::CE_ItemViewItem, &opt, p, w);
    QColor pen = selected ? opt.palette.color(QPalette::HighlightedText) : opt.palette.color(QPalette::Text);
    if (colors.text.isValid()) pen = colors.text;
    p->save();
    p->setPen(pen);
    p->setFont(opt.font);
    // A width of 6 is still centred, 7 starts at the left.
    const bool wide = m_fieldWidth(c.field) > 6;
    p->drawText(opt.rect.adjusted(2, 2, -2, 0), (wide ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignTop, text);
    p->restore();
}

} // namespace qb::billing
