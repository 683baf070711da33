#pragma once
// TFormZNFam (" 가족사항"): the family members of one customer, up to 20 rows
// of name, relation, birthday, solar or lunar calendar and a note. The card
// opens it modally with OwnerKey ("M" + customer number) and OwnerName;
// "자료저장[F12]" writes the changed rows (FamilyRecords) and closes with OK;
// members another PC changed since the window showed them are not written
// over: the kit's stale-save message offers the stored rows or the input.
// "저장취소[Esc]" closes without writing. Enter in an empty relation box picks
// from the family-relation list, in an empty calendar box asks solar or lunar.
// DeleteAll works without showing it. A save after another PC renumbered
// the customer stores nothing, says so and shows the family under the new
// number; one after the customer was deleted stores nothing.

#include "core/kit/TxForm.h"
#include "core/registers/xOwnerCheck.h"
#include "core/requests/xOutreachWindows.h"
#include "orders/customers/FamilyRecords.h"

class QLabel;
class QPushButton;
class TxEdit;

class TFormZNFam : public qb::kit::TxForm {
    Q_OBJECT
  public:
    explicit TFormZNFam(QWidget* parent = nullptr);
    ~TFormZNFam() override;

    QString OwnerKey;
    QString OwnerName;
    // Asked by Enter in an empty calendar box; empty: the program's own
    // " 양력/음력구분" (xChooseSolarLunar).
    TSolarLunarChoice ChooseCalendar;

    // Removes every anniversary row and family row of OwnerKey (the window is not shown).
    void DeleteAll();

    // The boxes of row n (0 to 19).
    struct RowBoxes {
        TxEdit* Name = nullptr;
        TxEdit* Relation = nullptr;
        TxEdit* Birthday = nullptr;
        TxEdit* Calendar = nullptr;
        TxEdit* Note = nullptr;
    };
    QList<RowBoxes> Rows;
    QPushButton* ButtonSave = nullptr;
    QPushButton* ButtonCancel = nullptr;
    QLabel* LabelHint = nullptr;

    // The rows as the boxes hold them.
    qb::orders::FamilyRows Current() const;
    // Writes the changed rows and closes with OK.
    void SaveClick();

  protected:
    void FormShow() override;

  private:
    void showRows(const qb::orders::FamilyRows& rows);
    // The stored rows into the boxes, as the start of the change.
    void loadRows();
    void pickCalendar(TxEdit* box);
    // Enter in an empty relation box: the family-relation list (code list XJ032).
    void pickRelation(TxEdit* box);
    void backFromChoice(TxEdit* box, bool chosen);

    xOwnerCheck m_owner;
    std::unique_ptr<qb::orders::FamilyRecords> m_records;
    qb::orders::FamilyRows m_read; // as shown when the window opened
};
