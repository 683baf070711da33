#pragma once
// TFormZNCorpMember (" 사원정보관리"): the employees of one company
// (ZNCMEM.DBF) with the person cards of those flagged "등록" (ZNM.DBF). The
// company card fills the public fields and runs it modally. F2 enters a new
// employee with the next person number, F3 changes one, F4 deletes one (its
// person card stays), F12 saves the row and its card; the record work is
// PersonRecords'. The company is watched (TxOwnerListForm): a save after
// another PC renumbered it stores nothing and shows its employees under the
// new number.

#include "company/people/PersonRecords.h"
#include "core/registers/TxOwnerListForm.h"
#include "core/tables/DataSet.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QToolButton;
class TxEdit;

namespace qb::kit {
class TxDBGrid;
}

namespace qb::company {

class TFormZNCorpMember : public TxOwnerListForm {
    Q_OBJECT
  public:
    explicit TFormZNCorpMember(QWidget* parent = nullptr);
    ~TFormZNCorpMember() override;

    // The company, set before the window is shown: its number and name as
    // stored, and its mailing address, telephone and fax.
    QString CorpNo;
    QString CorpName;
    QString CorpZip;
    QString CorpAddr1;
    QString CorpAddr2;
    QString CorpTel;
    QString CorpFax;
    void SetCorp(const TCorpMemberArgs& args);

    // What the keys and boxes do.
    // The last person number into "LastNo", the next one into the number box.
    void NextPersonNo();
    // A choice in the flag box: "등록" proposes a number, anything else clears it.
    void FlagChosen();
    // The job-title list (ZNM26) into the title box.
    void PickTitle();
    // "자료저장[F12]".
    void SaveMember();

    tables::DataSet& Members() { return m_members; }

    kit::TxDBGrid* DBGrid1 = nullptr;
    QGroupBox* GroupBoxEntry = nullptr; // its caption is the state word
    TxEdit* xEditZNCMEM01 = nullptr;    // 관리번호
    TxEdit* xEditZNCMEM02 = nullptr;    // 부 서 명
    TxEdit* xEditZNCMEM03 = nullptr;    // *직 책 명
    TxEdit* xEditZNCMEM04 = nullptr;    // 성    명
    QComboBox* ComboBoxZNCMEM05 = nullptr; // 개인등록: "등록" / "안함"
    QToolButton* StaticTextTitle = nullptr; // "*직 책 명"
    QLabel* LabelLastNo = nullptr;          // the last person number, red
    QLabel* LabelCount = nullptr;           // the company's rows
    QPushButton* ButtonNew = nullptr;
    QPushButton* ButtonChange = nullptr;
    QPushButton* ButtonDelete = nullptr;
    QPushButton* ButtonSave = nullptr;
    QPushButton* ButtonCancel = nullptr;
    QPushButton* ButtonClose = nullptr;

  protected:
    void OpenTables() override;
    void CloseTables() override;
    void ClearEntry() override;
    void LoadEntry() override;
    QWidget* FirstEntryInput() const override;
    QString DeleteQuestion() const override;
    QString CounterText() const override;
    void StateEntered() override;
    bool FormKeyDown(QKeyEvent* e) override;
    void ReopenOnOwner(const QString& newNo) override;

  private:
    TCorpMemberArgs corp() const;
    // The company's rows only.
    void scopeToCorp();

    tables::DataSet m_members;
    QString m_folder;
};

} // namespace qb::company
