#pragma once
// TFormQBStat (" 테이블:상태분류"): the editor of the order states QBS.DBF:
// the state words with their note, display order and colours. A list window
// with a browse state and an edit state; created by the main menu, shown
// modally and freed.

#include "core/tables/DataSet.h"
#include "core/kit/TxListForm.h"

class QGroupBox;
class QLabel;
class QPushButton;
class TxEdit;

namespace qb::kit {
class TxDBGrid;
}

class TFormQBStat : public qb::kit::TxListForm {
    Q_OBJECT
  public:
    explicit TFormQBStat(QWidget* parent = nullptr);
    ~TFormQBStat() override;

    // The SEQ proposed for a new row: the last one in SEQ order counted up,
    // four digits with leading zeros ("0001" for an empty table).
    QString NextSeq();

    // The colours of the sample, as the row stores them ($BBGGRR).
    quint32 SampleColor() const { return m_color; }
    quint32 SampleFontColor() const { return m_fontColor; }
    void SetSampleColors(quint32 background, quint32 font);

    qb::kit::TxDBGrid* DBGrid1 = nullptr;
    QGroupBox* GroupBoxInput = nullptr;
    TxEdit* xEditSeq = nullptr;
    TxEdit* xEditStat = nullptr;
    TxEdit* xEditBigo = nullptr;
    TxEdit* xEditColor = nullptr;
    QPushButton* ButtonColor = nullptr;     // "배경색"
    QPushButton* ButtonFontColor = nullptr; // "글자색"
    QLabel* LabelCount = nullptr;

  protected:
    void OpenTables() override;
    void CloseTables() override;
    void ClearEntry() override;
    void LoadEntry() override;
    void WriteEntry() override;
    QString DeleteQuestion() const override;

  private:
    void chooseColor(bool font);

    qb::tables::DataSet m_table;
    quint32 m_color = 0xFFFFFF;
    quint32 m_fontColor = 0x000000;
};
