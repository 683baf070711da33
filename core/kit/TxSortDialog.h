#pragma once
// TxSortDialog: the sort dialogs of the list windows. A radio group whose
// items stand for index orders of the caller's table: a click sets that order
// at once; a key from "1" up to "E" chooses the item at that place in the code
// alphabet (1-9, then A-Z; past the last item: the last item; a character that
// is not in the alphabet: no item) and closes. "확인[Esc]" (Enter, Esc) closes.
// A window's own sort dialog is a subclass that sets its caption, items and
// position key (TFormCorpSort, TFormZNFrontSort, TFormQBGuestSort ...).

#include "core/kit/TxForm.h"

class QButtonGroup;
class QGroupBox;
class QPushButton;

namespace qb::kit {

class TxCursor;

struct SortChoice {
    QString caption;
    int order = 0; // 0: the item's place (item n selects order n)
};

// The code alphabet of sort keys and quotation rows.
inline const QString kCodeAlphabet = QStringLiteral("123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");

class TxSortDialog : public TxForm {
    Q_OBJECT
  public:
    explicit TxSortDialog(QWidget* parent = nullptr);

    // The table whose order is switched (SortSet); not owned.
    void setTable(TxCursor* table) { m_table = table; }
    TxCursor* table() const { return m_table; }
    // The items, laid out in `columns` columns.
    void setChoices(const QList<SortChoice>& choices, int columns = 1);
    int choiceCount() const;
    // The selected item (from 0); -1 when none.
    int selectedItem() const;
    // Selects an item as a click does: the table takes its order.
    void chooseItem(int item);

    QGroupBox* RadioGroupSort = nullptr;
    QPushButton* ButtonOK = nullptr;

  protected:
    void FormShow() override;
    bool FormKeyDown(QKeyEvent* e) override;

  private:
    int orderOf(int item) const;

    TxCursor* m_table = nullptr;
    QList<SortChoice> m_choices;
    QButtonGroup* m_group = nullptr;
};

} // namespace qb::kit
