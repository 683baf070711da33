#pragma once
// TFormYearData (" 연중행사"): the yearly events, the rows of ZNMS.DBF whose
// ZNMS05 is "Y", in month-and-day order (tag ZNMS02M). The planner's
// "행사등록" brings them into a year. A stay-on-top tool window of the run,
// shown by the main menu without a right check.
//
// Every event saved here is marked "Y"; only its day, kind, content, remark
// and note are written. "*양/음" (a click, or Enter in an empty kind box)
// asks for the kind (xChooseSolarLunar): "음", "양" or, for "모름", two blanks,
// which the import takes as lunar. F5 searches (TFormYearFound), F9 prints
// the list (TZNPrt31). The counter gives the number of yearly events.

#include "core/kit/TxListForm.h"
#include "core/tables/DataSet.h"

class QGroupBox;
class QLabel;
class QPushButton;
class QToolButton;
class TxEdit;

namespace qb::kit {
class TxDBGrid;
}

namespace qb::ledgers {

class TFormYearData : public kit::TxListForm {
    Q_OBJECT
  public:
    explicit TFormYearData(QWidget* parent = nullptr);
    ~TFormYearData() override;

    tables::DataSet& Table() { return m_table; }
    // "*양/음": the kind box takes the choice.
    void PickKind();
    void RefreshList() override;

    QLabel* LabelCount = nullptr;
    kit::TxDBGrid* DBGrid1 = nullptr;
    QGroupBox* GroupBoxItem = nullptr;
    TxEdit* xEditZNMS02M = nullptr;
    TxEdit* xEditZNMS03 = nullptr;
    TxEdit* xEditZNMS04 = nullptr;
    TxEdit* xEditZNMS06 = nullptr;
    TxEdit* xEditZNMS08 = nullptr;
    QToolButton* StaticTextZNMS03 = nullptr; // "*양/음"

    QPushButton* ButtonNew = nullptr;
    QPushButton* ButtonChange = nullptr;
    QPushButton* ButtonDelete = nullptr;
    QPushButton* ButtonFind = nullptr;
    QPushButton* ButtonPrint = nullptr;
    QPushButton* ButtonSave = nullptr;
    QPushButton* ButtonCancel = nullptr;
    QPushButton* ButtonClose = nullptr;

  protected:
    void OpenTables() override;
    void CloseTables() override;
    void WriteEntry() override;
    QString DeleteQuestion() const override;
    qint64 SearchRecord() override;
    void PrintRecords() override;
    QString CounterText() const override;

  private:
    void buildEntry();
    void buildButtons();
    void layOut(QWidget* navigator);

    tables::DataSet m_table;
    qint64 m_count = 0;
};

} // namespace qb::ledgers
