#pragma once
// TFormZNLstSet (" 환경설정"): the transaction statement's layout and its
// closing line (ZNLST.INI [ZNLST], LstPrintSettings). "저장[F12]" writes them
// and closes with 1; "취소[Esc]" closes with 2 and writes nothing;
// "양식변경" opens the chosen layout's template in the text editor.

#include "core/kit/TxForm.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;
class TxEdit;

class TFormZNLstSet : public qb::kit::TxForm {
    Q_OBJECT
  public:
    static constexpr int ResultOK = 1;
    static constexpr int ResultCancel = 2;

    explicit TFormZNLstSet(QWidget* parent = nullptr);

    QGroupBox* GroupBoxSet = nullptr;
    QComboBox* ComboBoxForm = nullptr;
    QCheckBox* CheckBoxLine = nullptr;
    TxEdit* xEditLine = nullptr;
    QPushButton* ButtonForm = nullptr; // "양식변경"
    QPushButton* ButtonSave = nullptr;
    QPushButton* ButtonCancel = nullptr;

    void SaveSettings();
    void EditForm();

  protected:
    void FormShow() override;
};
