#pragma once
// TFormDMMake (" 기념일현황/양력일기준"): the anniversaries of all owners in
// ZNMS.DBF by this year's solar date. It narrows them to a range (F10) and
// starts again (F11), searches (F5), sorts (F6), marks rows with Space, opens
// the owner's record (F7), prints the anniversary report (F9), texts one owner
// or the marked rows, prints address labels of the marked rows, exports to
// Excel, and once a year recomputes every row's dates, age and addressee copy.
//
// Created at start and kept for the run; the main menu fills the hooks
// (OpenMasterTable, NameField, FillDMRecordHook, OnOpenRecord) and shows it.
// Every show opens both tables, draws a new mark and starts with the default
// list; every close keeps the order, the grid layout and the place.

#include "core/kit/TxListForm.h"
#include "core/tables/DataSet.h"
#include "core/main/xModuleHooks.h"
#include "outreach/anniversaries/AnniversaryList.h"

class QLabel;
class QPushButton;

namespace qb::kit {
class TxDBGrid;
}

namespace qb::outreach {

class TFormDMMake : public kit::TxListForm, public TFamilyHooks {
    Q_OBJECT
  public:
    explicit TFormDMMake(QWidget* parent = nullptr);
    ~TFormDMMake() override;

    QString DataFolder;
    QString SelMark;
    qint64 SelCount = 0;
    QString ListFilter;
    qint64 ListCount = 0;
    // The range that presets the range dialog.
    TDMRange Range;
    // The line above the grid: the hint, or the range in force.
    QString TitleText() const;

    tables::DataSet& Table() { return m_table; }
    tables::DataSet& Master() { return m_master; }

    // What the buttons, keys and pop-up items do.
    void DefaultFilter();
    // The range dialog's outcome applied (F10 after "설정[F12]").
    void ApplyRange(const TDMRange& range);
    void SetRange();
    void ToggleMark();
    void OpenOwner();
    void SendOne();
    void SendMarked();
    void PrintLabels();
    void PrintReport();
    void ExportExcel();
    // Pop-up 2: asks, then recomputes this year's dates of every row.
    void PopUpAgeClick();
    // The recomputation without the question; the counter shows each row.
    TDMRecomputeResult Recompute(int year);

    QLabel* LabelTitle = nullptr;
    QLabel* LabelCount = nullptr;
    kit::TxDBGrid* DBGrid1 = nullptr;
    QPushButton* ButtonSearch = nullptr; // "검색[F5]"
    QPushButton* ButtonSort = nullptr;   // "정렬[F6]"
    QPushButton* ButtonOwner = nullptr;  // "고객정보[F7]"
    QPushButton* ButtonReport = nullptr; // "보고서[F9]"
    QPushButton* ButtonRange = nullptr;  // "범위설정[F10]"
    QPushButton* ButtonAll = nullptr;    // "전체자료[F11]"
    QPushButton* ButtonSmsOne = nullptr; // "개별문자"
    QPushButton* ButtonSmsAll = nullptr; // "단체문자"
    QPushButton* ButtonLabels = nullptr; // "우편라벨(DM)"
    QPushButton* ButtonClose = nullptr;  // "완료[Esc]"

  protected:
    void OpenTables() override;
    void CloseTables() override;
    QString CounterText() const override;
    qint64 SearchRecord() override;
    void SortTable() override;
    void AllRecords() override;
    void FormShow() override;

  private:
    void showList(bool atFirst);

    tables::DataSet m_table;
    tables::DataSet m_master;
    QString m_title;
};

} // namespace qb::outreach
