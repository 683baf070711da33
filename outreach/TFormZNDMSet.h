#pragma once
// TFormZNDMSet: the sender block of the labels, ZNDM.INI [DMINFO]: three
// address lines, the postcode and a telephone number. "자료저장[F12]" stores
// the five lines as they stand and ends with Accepted, so that the label
// window reads them again; "저장취소[Esc]" ends with Rejected.

#include "core/kit/TxForm.h"

class QLineEdit;
class QPushButton;

class TFormZNDMSet : public qb::kit::TxForm {
    Q_OBJECT
  public:
    explicit TFormZNDMSet(QWidget* parent = nullptr);

    QLineEdit* EditUserAddr1 = nullptr;
    QLineEdit* EditUserAddr2 = nullptr;
    QLineEdit* EditUserAddr3 = nullptr;
    QLineEdit* EditUserCall = nullptr;
    QLineEdit* EditUserTele = nullptr;
    QPushButton* ButtonSave = nullptr;
    QPushButton* ButtonCancel = nullptr;

  protected:
    void FormShow() override;

  private:
    void save();
};
