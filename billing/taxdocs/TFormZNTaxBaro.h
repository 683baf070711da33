#pragma once
// TFormZNTaxBaro (" 전자세금계산서"): the screen of the electronic tax-invoice
// service. Tab 1 lists the documents waiting to be sent (among the register's
// marked ones, or within its range) and sends them ("바로빌로 전송[F5]"),
// checks the states and opens the service's boxes; tab 2 signs the shop up,
// checks and changes its member data; tab 3 shows balance and prices and
// opens the top-up and member pages; tab 4 the certificate's expiry and its
// and the seal's registration pages; tab 5 the three options of the send;
// tab 6 closes.
//
// One instance lives for the run; the register hands it its settings, marks
// and range before showing it. The main menu opens another with HelpMode:
// it starts on tab 2 and cannot send. Pages of the service open in the
// desktop's browser (qb::Launcher) at the address the service returned.
// Closing always finishes: with the shop a member the states are refreshed
// first (a failure is shown), then the options, the layout and the place are
// kept and the register's list is read again.
//
// The work with the service lives in TaxBaroService; the window binds its
// controls to it.

#include "billing/taxdocs/TaxBaroService.h"
#include "core/kit/TxListForm.h"
#include "core/tables/DataSet.h"

#include <memory>

class QAction;
class QCheckBox;
class QLabel;
class QPushButton;
class QTabWidget;
class TxEdit;

namespace qb::kit {
class TxDBGrid;
}

class TFormZNTaxBaro : public qb::kit::TxListForm {
    Q_OBJECT
  public:
    explicit TFormZNTaxBaro(QWidget* parent = nullptr);
    ~TFormZNTaxBaro() override;

    // Set by the opener before showing.
    bool HelpMode = false;
    TSGSet Settings; // the register's; left empty, this PC's are read
    QString SelMark;
    qint64 SelCount = 0;
    QString RangeFilter;
    qint64 RangeCount = 0;

    // Results of the last send.
    int SentCount = 0;
    int FailCount = 0;

    // The service's work (created on show, for the data folder of the time).
    qb::billing::TaxBaroService& Service();
    qb::tables::DataSet& Table() { return m_table; }

    // The documents to send: "연동예정" and "수정예정", among the marked
    // ones, else within the range; the heading and the count.
    void QueryPending();
    // The member tab and the options as the settings hold them.
    void LoadEtaxSettings();
    // The member boxes as shown.
    qb::billing::EtaxSettings MemberBoxes() const;
    // False, with the message of the first box too short.
    bool CheckMemberEntries();

    // The closing word of a send: what was sent, what failed, and the
    // documents left unsent for their figures.
    static QString SendDoneText(const qb::billing::TaxBaroService::SendCounts& n);

    // What the buttons do. The send is refused, on tab 2, while the shop's
    // own details are the placeholders, and ends with SendDoneText.
    void SpeedButtonSendClick();
    void SpeedButtonStatClick();
    void SpeedButtonCheckClick();
    void SpeedButtonLoginNewClick();
    void SpeedButtonLoginRepClick();
    void SpeedButtonCashShowClick();
    void SpeedButtonCredShowClick();
    void PopUpCancelClick();

    QTabWidget* PageControl1 = nullptr;
    // 1. " 1.전자세금계산서 발행"
    QLabel* LabelTitle = nullptr; // "전송대상은 다음과 같습니다", then the send's result
    QLabel* LabelCount = nullptr;
    qb::kit::TxDBGrid* DBGrid1 = nullptr;
    QPushButton* SpeedButtonSend = nullptr; // "바로빌로 전송[F5]"
    QPushButton* SpeedButtonSave = nullptr; // "연동문서함[F6]"
    QPushButton* SpeedButtonSale = nullptr; // "매출보관함[F7]"
    QPushButton* SpeedButtonStat = nullptr; // "상태확인[F8]"
    QPushButton* BitBtnExit = nullptr;      // "닫기[Esc]"
    QAction* PopUpCancel = nullptr;         // "&1. 발행안함 ..."
    // 2. " 2.전자세금계산서 로그인 및 회원가입 "
    TxEdit* xEditNO = nullptr;
    TxEdit* xEditCOMP = nullptr;
    TxEdit* xEditNAME = nullptr;
    TxEdit* xEditPOST = nullptr;
    TxEdit* xEditADDR1 = nullptr;
    TxEdit* xEditADDR2 = nullptr;
    TxEdit* xEditUP = nullptr;
    TxEdit* xEditJONG = nullptr;
    TxEdit* xEditTEL1 = nullptr;
    TxEdit* xEditTEL2 = nullptr;
    TxEdit* xEditCONTACT = nullptr;
    TxEdit* xEditJUMIN = nullptr;
    TxEdit* xEditMOBILE = nullptr;
    TxEdit* xEditEMAIL = nullptr;
    TxEdit* xEditID = nullptr;
    TxEdit* xEditPW = nullptr;
    QPushButton* SpeedButtonLoginNew = nullptr; // "신규회원가입"
    QPushButton* SpeedButtonLoginRep = nullptr; // "회원정보수정"
    QPushButton* SpeedButtonCheck = nullptr;    // "가입여부확인"
    QCheckBox* CheckBoxPW = nullptr;            // "패스워드 변경"
    // 3. " 3.조회 및 충전서비스 "
    QPushButton* SpeedButtonCashShow = nullptr; // "여기를 클릭하면 현재 잔액을 보여줍니다"
    QLabel* LabelBalance = nullptr;
    QLabel* LabelPrice1 = nullptr;
    QLabel* LabelPrice2 = nullptr;
    QLabel* LabelCount1 = nullptr;
    QLabel* LabelCount2 = nullptr;
    QLabel* LabelCount3 = nullptr;
    QPushButton* SpeedButtonCashBank = nullptr; // "여기를 클릭하면 잔액을 충전할 수 있습니다"
    QPushButton* SpeedButtonBaroSite = nullptr; // "여기를 클릭하면 회원전용 홈페이지에 연결합니다 "
    // 4. " 4.인증서 및 인감등록 "
    QPushButton* SpeedButtonCredShow = nullptr; // "여기를 클릭하면 만료일을 보여줍니다"
    QLabel* LabelExpiry = nullptr;
    QPushButton* SpeedButtonCredSave = nullptr; // "여기를 클릭하면 공인인증서를 등록합니다"
    QPushButton* SpeedButton2 = nullptr;        // "여기를 클릭하면 인감을 등록합니다"
    // 5. " 5.선택사항  "
    QCheckBox* CheckBoxETC1 = nullptr;
    QCheckBox* CheckBoxETC2 = nullptr;
    QCheckBox* CheckBoxFILE = nullptr;

  protected:
    void OpenTables() override;
    void CloseTables() override;
    QString CounterText() const override;
    void FormShow() override;
    void FormClose() override;
    void closeEvent(QCloseEvent* e) override;

  private:
    QWidget* buildSendTab();
    QWidget* buildMemberTab();
    QWidget* buildBalanceTab();
    QWidget* buildCertificateTab();
    QWidget* buildOptionsTab();
    // The id and password boxes open (white, editable, reached by Tab) or shut.
    void openLogin(bool open);
    void openPassword(bool open);
    // Asks the service for a page's address and hands it to the browser.
    void openPage(
        const std::function<QString(const qb::billing::TaxBaroClient&, const qb::billing::EtaxSettings&)>& address);
    // "answer : words" of a negative answer.
    QString refusal(qint64 answer);
    void refreshRegister();

    std::unique_ptr<qb::billing::TaxBaroService> m_service;
    qb::tables::DataSet m_table;
    qb::tables::DataSet m_lines;
    qint64 m_count = 0;
    bool m_sending = false;
};
