#pragma once
// TFormZNCom (" 기타내역"): the twenty other details of one company under the
// captions the shop gave them. A click on the caption of value 1 to 12, or
// Enter in its empty box, picks the value from its list (TFormZNComMenu);
// "저장[F12]" writes the company's row and closes; "환경설정[F9]" (right
// "SUP") renames the captions (TFormZNComSet). A save after another PC
// renumbered the company writes nothing, says so and shows the company's
// row under its new number; one after it was deleted writes nothing.

#include "core/kit/TxForm.h"
#include "core/registers/xOwnerCheck.h"
#include "core/tables/DataSet.h"

#include <QList>
#include <QStringList>

class QLabel;
class QPushButton;
class QToolButton;
class TxEdit;

namespace qb::company {

class TFormZNCom : public kit::TxForm {
    Q_OBJECT
  public:
    explicit TFormZNCom(QWidget* parent = nullptr);
    ~TFormZNCom() override;

    // Set before the window is shown: the company's number + "C", and its name.
    QString CorpKey;
    QString CorpName;

    // What the buttons and captions do.
    void SaveDetails();
    void EditSettings();
    // The pick list of value n (1 to 12) into its box; `moveOn` then leaves the box.
    void PickValue(int n, bool moveOn);
    // The captions from ZNCOM.INI onto the boxes.
    void LoadCaptions();

    QList<TxEdit*> Boxes;          // values 1 to 20
    QList<QToolButton*> PickCaptions; // "*" captions of values 1 to 12
    QList<QLabel*> Captions;       // captions of values 13 to 20
    QStringList CaptionTexts;      // the twenty captions as read
    qb::tables::RecordImage Shown; // the company's row as the boxes show it
    QPushButton* ButtonSave = nullptr;
    QPushButton* ButtonCancel = nullptr;
    QPushButton* ButtonSettings = nullptr;

  protected:
    void FormShow() override;

  private:
    // The company's row into the boxes.
    void showDetails();

    xOwnerCheck m_owner;
};

} // namespace qb::company
