#pragma once
// TFormZNSongTR (" 타르보택배 도착지 코드관리"): the courier's destination codes
// (ZNSONGTR.DBF) to browse, search, export and import. Opened modally from the
// delivery window's courier tab. A shop without the courier's list gets an
// empty table in its data folder on the first opening, to import the
// courier's sheet into ("엑셀을 붙여넣기").
//
// The search walks the table in its order from the first record (Enter in the
// search box) or from the record after the current one (F11, "▷") to the
// first whose search text ETC holds the text typed.

#include "core/kit/TxListForm.h"
#include "core/tables/DataSet.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace qb::kit {
class TxDBGrid;
}

class TFormZNSongTR : public qb::kit::TxListForm {
    Q_OBJECT
  public:
    explicit TFormZNSongTR(QWidget* parent = nullptr);
    ~TFormZNSongTR() override;

    qb::kit::TxDBGrid* DBGrid1 = nullptr;
    QLabel* LabelCount = nullptr;
    QLabel* LabelSeek = nullptr;
    QLineEdit* EditData = nullptr;
    QPushButton* ButtonSeek = nullptr;   // "▷"
    QPushButton* ButtonExport = nullptr; // "엑셀로 저장하기"
    QPushButton* ButtonImport = nullptr; // "엑셀을 붙여넣기"
    QPushButton* ButtonClose = nullptr;  // "완료[Esc]"

    qb::tables::DataSet& Table() { return m_table; }

    // The search walk; true when a record was found (it is then current).
    // Without one the current record stays and the message is shown.
    bool SeekText(bool fromStart);
    void ExportExcel();
    void ImportExcel();

    static QString notFoundText();

  protected:
    void OpenTables() override;
    void CloseTables() override;
    bool FormKeyDown(QKeyEvent* e) override;

  private:
    qb::tables::DataSet m_table;
};
