#pragma once
// TFormZNMailSend: the e-mail window (" 이메일 보내기"). It sends one HTML
// letter to a list of addressees, each over a connection of his own through
// the shop's SMTP server, or hands it to the desktop's mail program through a
// "mailto:" link with at most 90 blind copies. Subject and text may be kept
// between runs (ZNMAIL.TXT, ZNSTRING.INI [ZNMailSend]), saved as templates and
// taken from them (ZNMAIL.DBF); the address list goes to and comes from .XLS.
//
// A window of the run (QBRun only), created at start and never freed: the
// opener fills the request fields (core/requests/xMailSend.h) and shows it; the list
// is filled on each show from the request. Showing it while it is shown only
// brings it to the front. Failures of a send go to the error list DVERR.TXT,
// which is opened for the user.

#include "core/kit/TxForm.h"
#include "core/requests/xMailSend.h"
#include "outreach/mail/MailSender.h"

#include <chrono>
#include <memory>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;
class TxEdit;

namespace qb::kit {
class TxStringGrid;
}

class TFormZNMailSend : public qb::kit::TxForm, public TMailRequest {
    Q_OBJECT
  public:
    // The list always offers at least this many rows.
    static constexpr int MinRows = 998;
    // The mail program takes the addresses of the first rows only.
    static constexpr int MailtoRows = 90;

    explicit TFormZNMailSend(QWidget* parent = nullptr);
    ~TFormZNMailSend() override;

    // The account of the last read (on show, and after the account window's OK).
    qb::outreach::MailAccount Account;
    // Where a send writes its failures; DVERR.TXT in the home folder.
    QString ErrorListFile;
    // How long one letter may take, connection included.
    std::chrono::milliseconds SendTimeout{std::chrono::seconds(30)};

    // ZNUSER.INI [Mail] into Account (the window took its colour on show).
    void ReadMailSettings();
    // "환경설정" needs the administrator's right, "메일양식 저장하기" the
    // change right, "SMTP 메일전송" the print right.
    void SetMailRights();
    // One letter to one addressee; false, with its line in the error list,
    // when it was not sent. Only during a send.
    bool SendOneMail(int row, const QString& name, const QString& address);

    // What the buttons do.
    void SendSmtp();
    void SendByMailProgram();
    void LoadTemplate();
    void SaveTemplate();
    void LoadAddresses();
    void SaveAddresses();
    void EditSettings();

    // The address list: row 0 the headings; the data rows from 1.
    QString Address(int row) const;
    QString Name(int row) const;
    int RowCount() const;
    // The proposed name of the address export: "MAIL--YY-MM-DD.XLS".
    static QString ExportName();

    TxEdit* EditTitle = nullptr;
    QPlainTextEdit* MemoText = nullptr;
    qb::kit::TxStringGrid* Grid = nullptr;
    QCheckBox* CheckBoxSave = nullptr; // keep the text when the window closes
    QCheckBox* CheckBoxDown = nullptr; // close the window after a send without failures
    QPushButton* ButtonSetup = nullptr;
    QPushButton* ButtonSmtp = nullptr;
    QPushButton* ButtonOutlook = nullptr;
    QPushButton* ButtonLoadTemplate = nullptr;
    QPushButton* ButtonSaveTemplate = nullptr;
    QPushButton* ButtonLoadExcel = nullptr;
    QPushButton* ButtonSaveExcel = nullptr;
    QPushButton* ButtonClose = nullptr;

  protected:
    void FormShow() override;
    void FormClose() override;
    bool FormKeyDown(QKeyEvent* e) override;

  private:
    void bindControls();
    void setUpGrid();
    void fillList();
    int fillFromTable();
    void numberRows(int lastUsed);
    void moveToNextCell();
    void commitCell();
    qb::outreach::MailLetter letter() const;

    QString m_dataFolder;
    std::unique_ptr<qb::outreach::MailErrorList> m_errors; // during a send
};
