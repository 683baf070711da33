#pragma once
// TFormZNComTable (" 테이블관리"): the pick list of one detail value, a column
// of ZNCOMT.DBF read in record order. F2 adds an entry at the end, F3 changes
// the current one, F4 removes it (the later entries move up, the last one
// becomes blank) and F5 inserts a blank entry below it (the later entries
// move down); the other lists in the shared rows stay as they are.

#include "core/kit/TxListForm.h"
#include "core/tables/DataSet.h"

class QGroupBox;
class QLabel;
class QPushButton;
class TxEdit;

namespace qb::kit {
class TxDBGrid;
}

namespace qb::company {

class TFormZNComTable : public kit::TxListForm {
    Q_OBJECT
  public:
    explicit TFormZNComTable(QWidget* parent = nullptr);
    ~TFormZNComTable() override;

    // Set before the window is shown: the list's column and its caption.
    QString ColumnName;
    QString ColumnCaption;

    // What the buttons do.
    void DeleteEntry();
    void InsertBlank();

    tables::DataSet& Table() { return m_table; }

    kit::TxDBGrid* DBGrid1 = nullptr;
    QGroupBox* GroupBoxEntry = nullptr;
    TxEdit* xEditEntry = nullptr; // "내 용"
    QLabel* LabelCount = nullptr; // record number / records
    QPushButton* ButtonNew = nullptr;
    QPushButton* ButtonChange = nullptr;
    QPushButton* ButtonDelete = nullptr;
    QPushButton* ButtonInsert = nullptr;
    QPushButton* ButtonSave = nullptr;
    QPushButton* ButtonCancel = nullptr;
    QPushButton* ButtonClose = nullptr;

  protected:
    void OpenTables() override;
    void CloseTables() override;
    QString CounterText() const override;

  private:
    tables::DataSet m_table;
    bool m_bound = false; // the box is bound to the column of the first show
};

} // namespace qb::company
