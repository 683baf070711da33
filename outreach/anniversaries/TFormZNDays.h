#pragma once
// TFormZNDays (" 기념일관리"): the anniversaries of one owner in ZNMS.DBF, in
// a list with a browse state and an edit state. The opener (the customer
// card, through xShowAnniversaries of core/requests/xOutreachWindows.h) sets OwnerKey,
// OwnerName, KeyField and the hooks OpenMasterTable and FillDMRecordHook, and
// shows it modally. A save writes the row with this year's dates, the age and
// the owner's addressee copy, and puts its lines into the day planner; a
// delete takes them out again (AnniversaryRecords).
//
// Enter in an empty calendar box, or a click on "*양음구분 ", asks solar or
// lunar (TFormZNStatYang); Enter in an empty content box, or a click on
// "*기념내용 ", picks from the code list "ZNMS04". The box
// "일회행사를 초기값으로 지정" presets new rows as one-off events; it is kept
// in ZNSTRING.INI [ZNDays] DataA. The owner is watched (TxOwnerListForm): a
// save after another PC renumbered it stores nothing and shows its rows
// under the new number.

#include "core/registers/TxOwnerListForm.h"
#include "core/tables/DataSet.h"
#include "core/main/xModuleHooks.h"
#include "outreach/anniversaries/AnniversaryRecords.h"

#include <optional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QToolButton;
class TxEdit;

namespace qb::kit {
class TxDBGrid;
}

namespace qb::outreach {

class TFormZNDays : public TxOwnerListForm, public TFamilyHooks {
    Q_OBJECT
  public:
    explicit TFormZNDays(QWidget* parent = nullptr);
    ~TFormZNDays() override;

    QString OwnerKey;  // kind letter + number: "M" + customer number
    QString OwnerName;
    QString KeyField;  // the owners' tag on which FillDMRecordHook finds a number
    QString DataFolder; // taken on show

    // The opener's fields at once.
    void SetOwner(const TAnniversaryOwner& owner);
    TAnniversaryOwner Owner() const;
    // What the boxes hold.
    TAnniversaryInput Input() const;

    kit::TxDBGrid* DBGrid1 = nullptr;
    QLabel* LabelCount = nullptr;
    QGroupBox* GroupBoxInput = nullptr;
    TxEdit* xEditZNMS02 = nullptr; // the date
    QToolButton* StaticTextZNMS03 = nullptr; // "*양음구분 "
    TxEdit* xEditZNMS03 = nullptr;
    QToolButton* StaticTextZNMS04 = nullptr; // "*기념내용 "
    TxEdit* xEditZNMS04 = nullptr;
    TxEdit* xEditZNMS08 = nullptr; // the note
    QRadioButton* RadioButtonYearly = nullptr; // "연중행사 (매년시행)"
    QRadioButton* RadioButtonOnce = nullptr;   // "일회행사 (해당년도)"
    QCheckBox* CheckBoxDataA = nullptr;        // "일회행사를 초기값으로 지정"

    // The pick lists of the calendar and content boxes; the focus moves on
    // when something was picked or the list was opened from its caption.
    void PickCalendar(bool clicked);
    void PickContent(bool clicked);

  protected:
    void OpenTables() override;
    void CloseTables() override;
    void ClearEntry() override;
    void LoadEntry() override;
    void WriteEntry() override;
    bool BeforeSave() override;
    void AfterSave() override;
    QString DeleteQuestion() const override;
    void DeleteCurrent() override;
    QString CounterText() const override;
    void FormShow() override;
    void FormClose() override;
    void ReopenOnOwner(const QString& newNo) override;

  private:
    void buildEntry();
    void layOut(QWidget* navigator);
    AnniversaryRecords records() const;
    static int thisYear();

    tables::DataSet m_table;
    // Taken by BeforeSave for the write and the planner lines that follow it.
    aDMRecord m_copy;
    std::optional<TStoredAnniversary> m_before;
};

// The anniversary window for the entry xShowAnniversaries: created, shown
// modally and freed.
void ShowAnniversaries(QWidget* parent, const TAnniversaryOwner& owner);

} // namespace qb::outreach
