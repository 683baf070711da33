#pragma once
// TFormZNComMenu (" 테이블선택"): the pick list of one detail value (a column
// of ZNCOMT.DBF in record order). "선택[F12]", Enter or a double click takes
// the current entry; "테이블관리" edits the list (TFormZNComTable).

#include "core/kit/TxForm.h"
#include "core/tables/DataSet.h"

class QPushButton;

namespace qb::kit {
class TxDBGrid;
}

namespace qb::company {

class TFormZNComMenu : public kit::TxForm {
    Q_OBJECT
  public:
    explicit TFormZNComMenu(QWidget* parent = nullptr);
    ~TFormZNComMenu() override;

    // Set before the window is shown.
    QString ColumnName;
    QString ColumnCaption;
    // The entry chosen, as stored (padded to the column's width).
    QString PickedValue;

    // What the buttons do.
    void Select();
    void EditTable();

    tables::DataSet& Table() { return m_table; }

    kit::TxDBGrid* DBGrid1 = nullptr;
    QPushButton* ButtonSelect = nullptr;
    QPushButton* ButtonCancel = nullptr;
    QPushButton* ButtonTable = nullptr;

  protected:
    void FormShow() override;
    void FormClose() override;
    bool FormKeyDown(QKeyEvent* e) override;

  private:
    tables::DataSet m_table;
};

} // namespace qb::company
