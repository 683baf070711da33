#pragma once
// TxCompanyList: what the company's list windows with an entry group under
// the grid share (the counselling log TFormZNFront, the serial shipments
// TFormZNModelMain, the transactions TFormZNLstMain): their table, the record
// counter and the grid (a double click changes the record while the change
// key allows it), the keys by their roles under their names, the one button
// that cancels an edit and closes the window in browse (Esc), the memo, and
// the arrangement: a top row, the grid, the entry row and a row of keys with
// the save and cancel keys on its right. The shipments and transactions
// belong to a company (TxOwnerListForm); the counselling log to none. A new
// list window of this kind starts here with its columns, boxes and keys.

#include "core/registers/TxOwnerListForm.h"
#include "core/tables/DataSet.h"

class QLabel;
class QLayout;
class QPlainTextEdit;
class QPushButton;

namespace qb::kit {
class TxDBGrid;
struct TxColumn;
} // namespace qb::kit

namespace qb::company {

class TxCompanyList : public TxOwnerListForm {
    Q_OBJECT
  public:
    ~TxCompanyList() override;

    tables::DataSet& Table() { return m_table; }

    QLabel* LabelCount = nullptr;
    kit::TxDBGrid* DBGrid1 = nullptr;
    QPlainTextEdit* Memo88 = nullptr;
    QPushButton* ButtonNew = nullptr;
    QPushButton* ButtonChange = nullptr;
    QPushButton* ButtonDelete = nullptr;
    QPushButton* ButtonSearch = nullptr;
    QPushButton* ButtonSort = nullptr;
    QPushButton* ButtonReport = nullptr;
    QPushButton* ButtonSet = nullptr;
    QPushButton* ButtonSave = nullptr;
    QPushButton* ButtonCancel = nullptr; // cancels an edit, closes in browse

  protected:
    TxCompanyList(const kit::ListSettings& settings, QWidget* parent);

    // On `page`: the counter "LabelCount" and the grid "DBGrid1" with its
    // columns, taken as the list's grid; a double click changes the record
    // when `changeOnDoubleClick`.
    void addListGrid(QWidget* page, const QList<kit::TxColumn>& columns, bool changeOnDoubleClick);
    // A key of its role, named `name`.
    QPushButton* roleButton(kit::ListButton role, const char* name, const QString& caption);
    // The button that cancels an edit and closes the window in browse (Esc).
    void addCancelClose(const QString& caption);
    // The memo "Memo88" on `parent` (Tab leaves it).
    void addMemo(QWidget* parent);
    // `page` holds `top`, the grid, `lower` and the keys: `keys` on the left,
    // `right` (the save and cancel keys) on the right.
    void layOutList(QWidget* page, QLayout* top, QLayout* lower, const QList<QPushButton*>& keys,
                    const QList<QPushButton*>& right);
    // The table opened on show and handed to the list (once: a second show
    // keeps the list's hold on it).
    void takeTable();
    void CloseTables() override;

    tables::DataSet m_table;
};

} // namespace qb::company
