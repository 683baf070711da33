/*
 * Keeps the item list so that names and index orders can be looked up even when the dialog is
 * never shown. When it is, FormShow turns SortNo into a selection and done() writes the accepted
 * one back.
 */
#include "orders/reports/TFormQBReportSort.h"

#include <QKeyEvent>

TFormQBReportSort::TFormQBReportSort(QWidget* parent, const QString& positionKey,
                                     const QList<qb::kit::SortChoice>& items)
    : TxSortDialog(parent), m_items(items) {
    setPositionKey(positionKey, 320, 390);
    setChoices(items);
    setFixedSize(sizeHint());
}

QString TFormQBReportSort::NameOf(int sortNo) const {
    if (sortNo < 1 || sortNo > m_items.size()) return {};
    const QString& caption = m_items[sortNo - 1].caption;
    // Without a "." indexOf gives -1, and mid(0) returns the whole caption.
    return caption.mid(caption.indexOf(QLatin1Char('.')) + 1);
}

int TFormQBReportSort::OrderOf(int sortNo) const {
    if (sortNo < 1 || sortNo > m_items.size()) return 1;
    const int order = m_items[sortNo - 1].order;
    return order > 0 ? order : sortNo;
}

void TFormQBReportSort::FormShow() {
    TxSortDialog::FormShow();
    // Items count from 0, SortNo from 1: with four items, SortNo 9 selects index 3.
    chooseItem(std::clamp(SortNo, 1, choiceCount()) - 1);
}

void TFormQBReportSort::done(int result) {
    if (result == QDialog::Accepted && selectedItem() >= 0) {
        SortNo = selectedItem() + 1;
        SortName = NameOf(SortNo);
    }
    TxSortDialog::done(result);
}

bool TFormQBReportSort::FormKeyDown(QKeyEvent* e) {
    const QString upper = e->text().toUpper();
    // Text that upper-casing leaves alone passes unchanged; "a" goes on as a new event with "A".
    if (upper == e->text()) return TxSortDialog::FormKeyDown(e);
    QKeyEvent typed(e->type(), e->key(), e->modifiers(), upper, e->isAutoRepeat(), ushort(e->count()));
    return TxSortDialog::FormKeyDown(&typed);
}
