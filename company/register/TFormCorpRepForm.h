#pragma once
// TFormCorpRepForm (" 업체자료 관리대장 양식지정"): the company list's layout
// (ZNFORM.INI [CORPREP] REP_FORM "0", "1" or "2"). The checked layout is
// stored whenever the user leaves one of the buttons and on "확인[Esc]"
// (Enter and Esc), which closes.

#include "core/kit/TxForm.h"

class QGroupBox;
class QPushButton;
class QRadioButton;

class TFormCorpRepForm : public qb::kit::TxForm {
    Q_OBJECT
  public:
    explicit TFormCorpRepForm(QWidget* parent = nullptr);

    QGroupBox* RadioGroupForm = nullptr; // " 양식선택 "
    QRadioButton* RadioForm[3] = {};
    QPushButton* ButtonOK = nullptr; // "확인[Esc]"

  protected:
    void FormShow() override;

  private:
    void store();
};
