#pragma once
// TFormZNECashKT (" 현금영수증"): the window of the telecom company's
// cash-receipt service. Page 1 lists the receipts still to be sent and sends
// them ("KT로 전송[F5]": refused, turning to page 2, while the shop's merchant
// number is the placeholder; it ends with a word of what it did); page 2 keeps the shop's merchant number and checks
// its registration; page 3 is the help page. Opened modally by the list
// window (with its selection mark) and, with HelpMode, by the main menu.
//
// Other windows use IssueReceipt and CancelReceipt on an instance they only
// create: creation reads the data folder and the merchant number. Those two
// write nothing; the caller stores the outcome. The rules live in
// ECashService; the window binds its controls to it.

#include "billing/cashreceipts/ECashService.h"
#include "core/kit/TxForm.h"
#include "core/tables/DataSet.h"

#include <memory>

class QLabel;
class QPushButton;
class QTabWidget;
class QTextBrowser;
class TxEdit;

namespace qb::kit {
class TxDBGrid;
}

class TFormZNECashKT : public qb::kit::TxForm {
    Q_OBJECT
  public:
    explicit TFormZNECashKT(QWidget* parent = nullptr);
    ~TFormZNECashKT() override;

    // Opens on the merchant page with sending disabled.
    bool HelpMode = false;
    // The list window's selection mark and the number of receipts it marked.
    QString SelMark;
    qint64 SelCount = 0;
    // Requests accepted and refused or failed in the last send.
    int SentCount = 0;
    int FailCount = 0;

    // The merchant number as the requests send it (without "-").
    const QString& MerchantNo() const { return m_service.MerchantNo(); }

    // The two operations other windows call; `issueDate` is "YYYY.MM.DD".
    bool IssueReceipt(const QString& identity, const QString& kind, qint64 supply, qint64 vat,
                      QString& approvalNo, QString& message, QString& requestTime);
    bool CancelReceipt(const QString& approvalNo, const QString& issueDate, const QString& identity,
                       const QString& kind, qint64 supply, qint64 vat, const QString& reason,
                       QString& cancelNo, QString& message, QString& requestTime);

    // The closing word of a send: what was sent, what failed, and the
    // receipts left unsent for their amounts.
    static QString SendDoneText(const qb::billing::ECashService::SendCounts& counts);

    // The stored merchant number into the edit (and MerchantNo).
    void ReadMerchantNo();
    // The edit's text into <data>\LOG\ZNECASH.INI; false when it cannot be written.
    bool WriteMerchantNo();
    // False, with the message shown, when the edit holds fewer than 4 characters.
    bool CheckMerchantNo();

    // The send page's query and its count.
    void ApplyPendingFilter();

    qb::tables::DataSet& Table() { return m_table; }

    QTabWidget* PageControl1 = nullptr;
    // Page " 1.현금영수증 발행".
    QLabel* LabelTitle = nullptr; // "전송대상은 다음과 같습니다", then the send's result
    QLabel* LabelCount = nullptr;
    qb::kit::TxDBGrid* DBGrid1 = nullptr;
    QPushButton* SpeedButtonSend = nullptr; // "KT로 전송[F5]"
    // Page " 2.현금영수증 로그인 및 가맹점등록 ".
    TxEdit* xEditMerchantNo = nullptr;
    QLabel* LabelCheck = nullptr;               // the red result of the merchant check
    QPushButton* SpeedButtonCheck = nullptr;    // "가맹점등록 확인"
    QPushButton* SpeedButtonLoginRep = nullptr; // "회원정보저장"
    // Page " 3.이용안내 ".
    QTextBrowser* MemoHelp = nullptr;
    // "닫기[Esc]" on each page.
    QList<QPushButton*> ButtonsClose;

  protected:
    void FormShow() override;
    void FormClose() override;
    // The window stays open while a send runs.
    void closeEvent(QCloseEvent* e) override;

  private:
    void SpeedButtonSendClick();
    void SpeedButtonCheckClick();
    void SpeedButtonLoginRepClick();

    qb::billing::ECashService m_service;
    qb::tables::DataSet m_table;
    bool m_sending = false;
};
