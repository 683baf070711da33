#pragma once
// The sort dialogs of the order reports (TFormQBHisSort, TFormQBDetSort): a
// radio item per index order of the report's main table, chosen by click or
// by its key ("1" to "9", "A" to "E"; past the last item: the last), the
// choice confirmed with "확인[Esc]" (Esc, Enter) or at once by a key.
//
// The caller sets SortNo (the item, from 1) and reads SortNo and SortName
// (the item's text after its first ".") after the dialog closed with OK.
// No table is switched: the report takes the order when it prints.

#include "core/kit/TxSortDialog.h"

class TFormQBReportSort : public qb::kit::TxSortDialog {
    Q_OBJECT
  public:
    int SortNo = 1;
    QString SortName;

    // An item's text after its first "." (empty for a number beyond the list).
    QString NameOf(int sortNo) const;
    // The index order an item selects.
    int OrderOf(int sortNo) const;

    void done(int result) override;

  protected:
    TFormQBReportSort(QWidget* parent, const QString& positionKey, const QList<qb::kit::SortChoice>& items);
    void FormShow() override;
    // A letter key chooses its item typed with or without Shift.
    bool FormKeyDown(QKeyEvent* e) override;

  private:
    QList<qb::kit::SortChoice> m_items;
};
