#pragma once
// TFormZNSaup (" 사업자등록증"): the business registration of one owner, a
// customer (OwnerKind blank) or a company ("C"), found by its full key
// (SaupRecords). An owner with a registration sees it for change (" 사업자정보
// ( 수정 ) "); one without starts a new one (" 사업자정보 ( 신규 ) ") from the
// opener's defaults, kind "개인". "자료저장[F12]" stores it and closes with 1;
// "저장취소[Esc]" closes with 2 and writes nothing. A registration or
// sub-workplace number that fails the check only shows its red label: the
// record is saved as typed. Modal, on top; the opener reads nothing back. A
// save after another PC renumbered the owner stores nothing, says so and
// shows the registration under the new number; one after the owner was
// deleted stores nothing.

#include "core/kit/TxForm.h"
#include "core/registers/xOwnerCheck.h"
#include "core/tables/DataSet.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class TxEdit;

class TFormZNSaup : public qb::kit::TxForm {
    Q_OBJECT
  public:
    static constexpr int ResultOK = 1;
    static constexpr int ResultCancel = 2;

    explicit TFormZNSaup(QWidget* parent = nullptr);
    ~TFormZNSaup() override;

    // ---- set by the opener before showing
    QString OwnerNo;
    QString OwnerKind; // "C" a company; blank a customer
    // What a new registration shows.
    QString DefCompany;
    QString DefOwner;
    QString DefAddr1;
    QString DefAddr2;
    QString DefContact;
    QString DefMobile;
    QString DefMail;

    // The owner's registration, or the defaults, into the boxes.
    void LoadSaup();
    // "자료저장[F12]": stores the boxes and closes with 1; false (the window
    // stays) when the owner has no number.
    bool SaveSaup();
    // Whether the owner had a registration when the window showed it.
    bool IsChange() const { return m_change; }

    QGroupBox* GroupBoxSaup = nullptr; // " 사업자정보 ( 신규 ) " / " 사업자정보 ( 수정 ) "
    TxEdit* xEditHJDOC12 = nullptr;    // 등록번호
    TxEdit* xEditHJDOC34 = nullptr;    // 종사업장번호
    TxEdit* xEditHJDOC03 = nullptr;    // 상호
    TxEdit* xEditHJDOC04 = nullptr;    // 대표자명
    TxEdit* xEditHJDOC07 = nullptr;    // 업태
    TxEdit* xEditHJDOC09 = nullptr;    // 종목
    TxEdit* xEditHJDOC05 = nullptr;    // 주소
    TxEdit* xEditHJDOC06 = nullptr;
    TxEdit* xEditHJDOC24 = nullptr; // 담당자명
    TxEdit* xEditHJDOC25 = nullptr; // 휴대폰
    TxEdit* xEditHJDOC26 = nullptr; // 이메일
    QLabel* LabelBizNoError = nullptr;   // "사업자번호 오류"
    QLabel* LabelJongNoError = nullptr;  // "종사업장번호 오류"
    QGroupBox* GroupBoxCash = nullptr;   // " 현금영수증 "
    QComboBox* ComboBoxHJDOC31 = nullptr; // 발행구분: "개인", "사업"
    TxEdit* xEditHJDOC32 = nullptr;      // 신분확인
    QPushButton* ButtonSave = nullptr;   // "자료저장[F12]"
    QPushButton* ButtonCancel = nullptr; // "저장취소[Esc]"

  protected:
    void FormShow() override;
    bool FormKeyDown(QKeyEvent* e) override;

  private:
    void build();
    void wire();

    bool m_change = false;
    qb::tables::RecordImage m_shown; // the registration as the window shows it
    xOwnerCheck m_owner;
};
