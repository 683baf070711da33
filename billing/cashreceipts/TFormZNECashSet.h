#pragma once
// TFormZNECashSet (" 현금영수증 환경설정"): the cash-receipt settings of this PC,
// <program>\LOG\ZNTYPE.INI [ECASH]: the receipt form and printer on page 1,
// the issuer on page 2. "저장[F12]" writes every key and closes with result
// 1; "취소[Esc]" closes with 2. "시험인쇄" saves first, then prints the test
// page on the port as saved. Created modally by the list window.

#include "core/kit/TxForm.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
class TxEdit;

class TFormZNECashSet : public qb::kit::TxForm {
    Q_OBJECT
  public:
    static constexpr int ResultOK = 1;
    static constexpr int ResultCancel = 2;

    explicit TFormZNECashSet(QWidget* parent = nullptr);

    // Every key into its control, absent keys with the window's defaults.
    void LoadSettings();
    // Every key from its control.
    void SaveSettings();
    // Shows the warning when the registration number fails its check.
    void CheckBizNo();

    QTabWidget* PageControl1 = nullptr;
    // Page " 1.현금영수증 관련 ".
    QComboBox* ComboBoxForm = nullptr;   // CFORM
    QCheckBox* CheckBoxPr1On = nullptr;  // PR1ON
    QComboBox* ComboBoxP1Name = nullptr; // P1Name
    QComboBox* ComboBoxP1Port = nullptr; // P1Port
    QComboBox* ComboBoxP1Baud = nullptr; // P1Baud
    TxEdit* xEditCpum = nullptr;         // CPUM
    QPushButton* ButtonForm = nullptr;   // "양식변경"
    QPushButton* ButtonTest = nullptr;   // "시험인쇄"
    // Page " 2.발급자정보 ".
    TxEdit* xEditFrNo = nullptr;
    QLabel* LabelBizNoWarning = nullptr; // "사업자등록번호에 오류가 있습니다"
    TxEdit* xEditFrComp = nullptr;
    TxEdit* xEditFrName = nullptr;
    TxEdit* xEditFrAddr1 = nullptr;
    TxEdit* xEditFrAddr2 = nullptr;
    TxEdit* xEditFrUp = nullptr;
    TxEdit* xEditFrJong = nullptr;
    TxEdit* xEditFrTel1 = nullptr;
    TxEdit* xEditFrTel2 = nullptr;
    QPushButton* ButtonSave = nullptr;   // "저장[F12]"
    QPushButton* ButtonCancel = nullptr; // "취소[Esc]"

  protected:
    void FormShow() override;

  private:
    void EditForm();
    void RunTestPrint();
    // The issuer's edits with their keys.
    QList<QPair<QString, TxEdit*>> issuerEdits() const;
};
