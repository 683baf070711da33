#pragma once
// TFormZNDMSet: the sender block of the labels, ZNDM.INI [DMINFO]: three
// address lines, the postcode and a telephone number. "자료저장[F12]" stores
// the five lines as they stand and ends with Accepted, so that the label
// window reads them again; "저장취소[Esc]" ends with Rejected.

#include "core/kit/TxForm.h"
#include "core/kit/xEdit.h"

class QPushButton;

class TFormZNDMSet : public qb::kit::TxForm {
    Q_OBJECT
  public:
    explicit TFormZNDMSet(QWidget* parent = nullptr);

    TxEdit* EditUserAddr1 = nullptr;
    TxEdit* EditUserAddr2 = nullptr;
    TxEdit* EditUserAddr3 = nullptr;
    TxEdit* EditUserCall = nullptr;
    TxEdit* EditUserTele = nullptr;
    QPushButton* ButtonSave = nullptr;
    QPushButton* ButtonCancel = nullptr;

  protected:
    void FormShow() override;

  private:
    void save();
};
