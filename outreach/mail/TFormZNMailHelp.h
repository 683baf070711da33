#pragma once
// TFormZNMailHelp (" 이메일 회원가입 및 이용안내"): the SMTP account the
// e-mail window sends through (ZNUSER.INI [Mail]), what kind of account is
// needed, and a test letter to the shop's own address, through SMTP or
// through the desktop's mail program. "확인[Esc]" stores the five settings as
// typed (their case too) and ends with the OK result, or, when they cannot be
// stored, says so and stays open with them; closing through the frame stores
// nothing. The e-mail window creates it, shows it modally and
// frees it.

#include "core/kit/TxForm.h"
#include "outreach/mail/MailSender.h"

#include <chrono>

class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class TxEdit;

class TFormZNMailHelp : public qb::kit::TxForm {
    Q_OBJECT
  public:
    explicit TFormZNMailHelp(QWidget* parent = nullptr);

    // The subject of both test letters.
    static QString TestSubject();
    // How long the SMTP test may take.
    std::chrono::milliseconds TestTimeout{std::chrono::seconds(30)};

    // "확인[Esc]": the five settings as they stand, then the OK result; a
    // failed save is said and the window stays.
    void SaveSettings();
    // "SMTP 방식": the text box to the own address; says how it went.
    void TestSmtp();
    // "아웃룩(OutLook) 방식": the same letter to the desktop's mail program.
    void TestMailProgram();

    QTabWidget* PageControl = nullptr;
    TxEdit* EditSite = nullptr;
    TxEdit* EditPort = nullptr;
    TxEdit* EditUser = nullptr;
    TxEdit* EditPass = nullptr;
    TxEdit* EditAddr = nullptr;
    QPlainTextEdit* MemoSample = nullptr;
    QPushButton* ButtonSmtp = nullptr;
    QPushButton* ButtonOutlook = nullptr;
    QPushButton* ButtonHelp = nullptr;
    QPushButton* ButtonOK = nullptr;

  protected:
    void FormShow() override;

  private:
    // An account on the built-in server logs in with its address.
    void copyUserToAddress();
    qb::outreach::MailAccount typedAccount() const;
};
