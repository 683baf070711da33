#pragma once
// TFormZNRelMain (" 관계인 자료"): the persons related to one company
// (ZNREL.DBF under the company's number + "C"), with their home and workplace
// addresses and telephones. The company card sets RelKey and runs it modally.
// F2 enters a person (today's date, a mobile starting "01"), F3 changes one,
// F4 deletes one, F12 saves; nothing typed is refused. The company is watched
// (TxOwnerListForm): a save after another PC renumbered it stores nothing and
// shows its persons under the new number.

#include "core/registers/TxOwnerListForm.h"
#include "core/tables/DataSet.h"

#include <QHash>

class QGroupBox;
class QLabel;
class QPushButton;
class QToolButton;
class TxAddressGroup;
class TxEdit;

namespace qb::kit {
class TxDBGrid;
}

namespace qb::company {

class TFormZNRelMain : public TxOwnerListForm {
    Q_OBJECT
  public:
    explicit TFormZNRelMain(QWidget* parent = nullptr);
    ~TFormZNRelMain() override;

    // Set before the window is shown: the company's number + "C".
    QString RelKey;

    // The job-title list (ZNM26) into the title box, cut to ten bytes.
    void PickTitle();

    // The box of a field ("ZNREL03"; the address parts too).
    TxEdit* Box(const QString& field) const { return m_boxes.value(field); }

    tables::DataSet& Relations() { return m_table; }

    kit::TxDBGrid* DBGrid1 = nullptr;
    QGroupBox* GroupBoxEntry = nullptr; // its caption is the state word
    QToolButton* StaticTextZNREL02 = nullptr; // "*구분일자"
    QToolButton* StaticTextZNREL26 = nullptr; // "*직   책"
    TxAddressGroup* Home = nullptr;           // ZNREL32, ZNREL33 with ZNREL34, ZNREL36
    TxAddressGroup* Work = nullptr;           // ZNREL22, ZNREL23 with ZNREL27, ZNREL29
    QLabel* LabelCount = nullptr;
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
    void WriteEntry() override;
    QWidget* FirstEntryInput() const override;
    QString DeleteQuestion() const override;
    QString CounterText() const override;
    void StateEntered() override;
    void ReopenOnOwner(const QString& newNo) override;

  private:
    // The persons of this company only.
    void scopeToCorp();
    TxEdit* addBox(const QString& field, int length, const QString& format = QString());

    tables::DataSet m_table;
    QHash<QString, TxEdit*> m_boxes;
};

} // namespace qb::company
