#pragma once
// TFormQBCode: the one maintenance window of the four code tables of the order
// business: items (QBG.DBF), introducers (QBC.DBF), bank accounts (QBB.DBF)
// and customer grades (QBP.DBF). Each is a sequence number and a name (items
// also a unit price and a sold-out mark). The windows differ only in what
// CodeTableDef says; TFormQBGood, TFormQBCorp, TFormQBBank and TFormQBPart
// are thin classes over this one.

#include "core/tables/DataSet.h"
#include "core/tables/TableOpen.h"
#include "core/kit/TxListForm.h"

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class TxEdit;

namespace qb::kit {
class TxDBGrid;
}

struct CodeTableDef {
    QString objectName;                       // "FormQBGood"
    QString caption;                          // " 자료관리 > 품목등록"
    QString table;                            // "QBG"
    qb::tables::OpenTableProc open = nullptr; // OpenQBG
    QString seqField;                         // "QBG01"
    QString nameField;                        // "QBG02"
    QString nameTitle;                        // "품목"
    int nameWidth = 14;                       // bytes
    QString seqMask;                          // "999", or empty for a plain box of three
    bool items = false;                       // price QBG03 and stock QBG04
    bool startAtLast = true;                  // the last record in sequence order; items: the first
    bool padSeq = true;                       // "7" becomes "007" when the number input is left
    bool renumber = true;                     // the pop-up item that numbers the table anew
    // The grid's Excel export: pop-up caption, title and columns (field, heading).
    QString excelCaption = QStringLiteral("&1. 엑셀로 저장하기 - 화면의 내용을 엑셀파일로 저장합니다");
    QString excelTitle;
    QList<QPair<QString, QString>> excelColumns;
    QString positionKey;
    int defaultTop = 90;
    int defaultLeft = 250;
};

class TFormQBCode : public qb::kit::TxListForm {
    Q_OBJECT
  public:
    TFormQBCode(const CodeTableDef& def, QWidget* parent = nullptr);
    ~TFormQBCode() override;

    const CodeTableDef& def() const { return m_def; }

    // Numbers every record anew in sequence-number order: 001, 002, ... The
    // records keep their order; gaps and duplicates disappear.
    void Renumber();

    qb::kit::TxDBGrid* DBGrid1 = nullptr;
    QGroupBox* GroupBoxInput = nullptr;
    TxEdit* xEditSeq = nullptr;
    TxEdit* xEditName = nullptr;
    TxEdit* xEditPrice = nullptr;         // items only
    QCheckBox* CheckBoxSoldOut = nullptr; // items only: "품절상태"
    QLabel* LabelCount = nullptr;
    QAction* ActionExcel = nullptr;
    QAction* ActionRenumber = nullptr; // windows with renumbering only

  protected:
    void OpenTables() override;
    void CloseTables() override;
    void ClearEntry() override;
    void LoadEntry() override;
    void WriteEntry() override;
    QString DeleteQuestion() const override;
    bool FormKeyDown(QKeyEvent* e) override;
    void StateEntered() override;

  private:
    CodeTableDef m_def;
    qb::tables::DataSet m_table;
};
