#pragma once
// TFormZNSmsHelp (" 문자메시지 회원가입 "): where the user chooses the
// text-message gateway of this PC, signs up with one, enters each gateway's
// account and sets three send options. It reads and writes
// <program>\LOG\ZNUSER.INI [SMS], which the dispatcher and the gateway
// windows read, and after a save, when the shop has set the maker's host,
// reports the chosen gateway and account to the maker (xMakerReportHost() +
// "/call/csprogram/csMemCall.asp"; the reply is not used and a failure goes
// to the event log, not to the user). The main menu shows it modally.
//
// The radio buttons' order on the screen is not the codes' order: row 2 is
// code "4" (M-Soft), row 3 code "2" (Surem's second account), row 4 code "3"
// (Namoonet). "확인[Esc]" (and Esc) saves and closes with result 1; closing
// by the frame saves nothing. F3 enables the sign-up of code "2".

#include "core/kit/TxForm.h"

#include <array>

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;
class TxEdit;

namespace qb::outreach {

class TFormZNSmsHelp : public qb::kit::TxForm {
    Q_OBJECT
  public:
    static constexpr int Rows = 5;
    // One row of the first tab, in screen order.
    struct TGatewayRow {
        const char* Caption;
        const char* Code;  // ZNUSER.INI [SMS] SMS
        const char* IdKey; // the account's keys as this window writes them
        const char* PassKey;
        const char* HostKey; // the sign-up page's host (ZNUSER.INI [SMS]); null: no sign-up here
        const char* JoinPath;
    };
    static const std::array<TGatewayRow, Rows>& GatewayRows();

    explicit TFormZNSmsHelp(QWidget* parent = nullptr);
    ~TFormZNSmsHelp() override;

    QTabWidget* PageControl1 = nullptr;
    std::array<QRadioButton*, Rows> RadioButtonSMS{};
    std::array<TxEdit*, Rows> xEditID{};
    std::array<TxEdit*, Rows> xEditPass{}; // row 4's holds lower case only
    std::array<QPushButton*, Rows> SpeedButtonJoin{};
    QCheckBox* CheckBoxTele = nullptr; // OKTele, three states
    TxEdit* xEditTele = nullptr;       // UserTele
    QCheckBox* CheckBoxAnsw = nullptr;
    QCheckBox* CheckBoxDupe = nullptr;
    QPushButton* SpeedButtonHelp = nullptr; // "도움말[F1]"
    QPushButton* SpeedButtonOK = nullptr;   // "확인[Esc]"

    // The code of the chosen row ("5" when none of the first four is chosen).
    QString ChosenCode() const;
    // Reads [SMS] into the controls; the first tab comes to the front.
    void LoadSettings();
    // Writes [SMS] from the controls as they stand.
    void SaveSettings();
    // Reports the chosen gateway and its account id to the maker; nothing
    // when the id is blank. Failures pass silently.
    void ReportMember();
    // "확인[Esc]": save, report, close with result 1.
    void SpeedButtonOKClick();
    // A sign-up button: the gateway's sign-up page in the browser.
    void SpeedButtonJoinClick(int row);

  protected:
    void FormShow() override;

  private:
    void buildControls();
};

} // namespace qb::outreach
