#pragma once
// TFormZNSmsCall: the send window of a text-message gateway, the base of the
// four gateways' windows. A gateway's window is this window with the
// gateway's record of differences (TSmsGatewayTraits) and its service link
// (TSmsGatewayLink); the program block creates it at start, registers it
// under its name and keeps it for the run: closing only hides it.
//
// The window logs in and shows the balance when it is shown, holds the
// message (with symbols, templates, a picture), one receiver or a receiver
// table of up to 69,999 entries (a dispatched group or an Excel list), and
// sends: to the receiver box's number, or to the whole table while the box
// reads "단체발송(n)". Every result and error goes through ShowNote, which is
// silent while the window runs an automatic request (quiet mode); questions
// are always asked.

#include "core/kit/TxForm.h"
#include "core/requests/xSMSRequest.h"
#include "outreach/messages/SmsGateway.h"

#include <QHash>

#include <array>
#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QAction;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class TxEdit;
struct TSmsExcelRow;

namespace qb::outreach {

// What the last send came to, for the request that asked for it.
struct TSmsOutcome {
    int Sent = 0;    // receivers the service took
    int Failed = 0;  // receivers whose send failed
    int Unknown = 0; // receivers of batches whose answer did not say what went
    // "unknown" when any receiver is, else "failed", "sent" or "not sent"
    // (stopped by a check, a question or a short balance)
    QString Result() const;
};

// The symbols of the 24 symbol boxes, in order.
extern const std::array<const char*, 24> kSmsSymbols;

class TFormZNSmsCall : public qb::kit::TxForm {
    Q_OBJECT
  public:
    TFormZNSmsCall(const TSmsGatewayTraits& traits, std::unique_ptr<TSmsGatewayLink> link,
                   QWidget* parent = nullptr);
    ~TFormZNSmsCall() override;

    const TSmsGatewayTraits& Traits() const { return m_traits; }
    TSmsGatewayLink& Link() const { return *m_link; }

    // ---- controls
    TxEdit* xEditTo = nullptr;   // "  받을사람": a number, or "단체발송(n)"
    TxEdit* xEditFrom = nullptr; // "보내는사람"
    QPlainTextEdit* MemoMessage = nullptr;
    QLabel* LabelMessage = nullptr; // byte count
    TxEdit* xEditHead = nullptr;    // title of an LMS or MMS
    QRadioButton* RadioButtonSMS = nullptr;
    QRadioButton* RadioButtonMMS = nullptr;
    QRadioButton* RadioButtonS0 = nullptr; // "즉시전송"
    QRadioButton* RadioButtonS1 = nullptr; // "예약전송"
    TxEdit* xEditDate = nullptr;           // "9999.99.99"
    TxEdit* xEditTime = nullptr;           // "99:99"
    QLabel* LabelCost = nullptr;
    QLabel* LabelCount = nullptr;
    QLabel* LabelDanga = nullptr;
    QCheckBox* CheckBoxSave = nullptr;
    QCheckBox* CheckBoxDown = nullptr;
    QCheckBox* CheckBoxDupe = nullptr; // gateways that drop duplicates by their own box
    QGroupBox* GroupBoxInfo = nullptr; // " 전송정보 / " + user id after a login
    QListWidget* ListBoxNames = nullptr;
    QStackedWidget* PageControl1 = nullptr; // the list page and the picture page
    QLabel* Image1 = nullptr;
    QLabel* StaticTextPic = nullptr;
    QLabel* StaticTextPack = nullptr;
    std::array<QLineEdit*, 24> xEditS{}; // xEditS01 .. xEditS24
    QPushButton* SpeedButtonSendOK = nullptr;
    QPushButton* SpeedButtonSaveNo = nullptr;
    QPushButton* SpeedButtonLogin = nullptr;
    QPushButton* SpeedButtonCashRefer = nullptr;
    QPushButton* SpeedButtonPayMent = nullptr;
    QPushButton* SpeedButtonResult = nullptr;
    QPushButton* SpeedButtonManage = nullptr;
    QPushButton* SpeedButtonLoad = nullptr;
    QPushButton* SpeedButtonSave = nullptr;
    QPushButton* SpeedButtonExcel = nullptr;
    QPushButton* SpeedButtonHelp = nullptr;
    QPushButton* SpeedButtonSystem = nullptr;
    QPushButton* SpeedButtonClose = nullptr;
    QMenu* PopupNames = nullptr;
    QAction* PopUpDele = nullptr; // "발송대상에서 제외/제외취소"

    // ---- the receiver table
    int Count = 0;
    int DupCount = 0;
    int SkipCount = 0;
    QList<TSmsReceiver> Receivers; // entry n is Receivers[n - 1]

    // ---- state
    bool Quiet = false;         // every ShowNote is silent
    bool LoginTried = false;    // a login was tried in this run
    bool ConfirmSend = false;   // ZNUSER.INI [SMS] ANSW
    bool DropDuplicates = true; // ZNUSER.INI [SMS] DUPE
    QString GatewayCode;        // "1" or "2": which Surem account
    bool GroupLoaded = false;   // the dispatcher loaded a group in this run
    QString PictureFile;        // the picture last chosen

    // ---- handlers (the buttons' and labels'; the dispatcher and tests call them too)
    void SpeedButtonSendOKClick();
    void SpeedButtonSaveNoClick();
    void SpeedButtonLoginClick();
    void SpeedButtonCashReferClick();
    // Opens the service's page of a button; a gateway whose component shows
    // its pages itself replaces it.
    virtual void OpenPage(TSmsPage page);
    void SpeedButtonHelpClick();
    void SpeedButtonSystemClick();
    void SpeedButtonCloseClick();
    void MemoMessageChange();
    void SymbolClick(int index); // 0 .. 23
    void StaticTextPackClick();
    void StaticTextPicClick();
    void SpeedButtonLoadClick();
    void SpeedButtonSaveClick();
    void SpeedButtonExcelClick();
    void PopUpDeleClick();

    // ---- operations
    bool Login(bool reportSuccess);
    void QueryBalance();
    void CheckAndSend();
    void SetServiceButtons(bool on);
    // Every message of the window; silent while Quiet.
    void ShowNote(const QString& text);
    // The message box's text with Windows line ends, as it is counted and sent.
    QString MessageText() const;
    void SetMessageText(const QString& text);
    // The byte count of the message (the counter).
    int MessageBytes() const;
    // The account of this window's gateway code, as ZNUSER.INI holds it.
    TSmsAccount Account() const;

    // ---- what the dispatcher hands over
    // An automatic request begins: quiet from the start-up its showing runs
    // until AutoSendNow returns.
    void BeginAutomatic();
    // Quiet mode, then Send; quiet ends when it returns. What the send came to.
    TSmsOutcome AutoSendNow();
    // The outcome of the last send.
    const TSmsOutcome& LastOutcome() const { return m_outcome; }
    // Replaces the receiver table and the list by a group; the receiver box
    // reads "단체발송(n)".
    void SetGroup(const TxSMS& group, const QStringList& lines);
    // The list shows one receiver (mode "P"); the receiver table stays.
    void SetSingle(const QString& line, const QString& number);
    void ClearReceivers();

    // The line of a receiver in the list: mark, number right-aligned to 5,
    // ")  ", mobile padded to 16, name. The name starts at character 26.
    static QString ListLine(const QString& mark, int number, const QString& mobile, const QString& name);
    static QString GroupBoxText(int count);

  protected:
    void FormShow() override;
    void FormClose() override;
    bool eventFilter(QObject* obj, QEvent* e) override;

    // The start-up and close of the window; a gateway whose window keeps its
    // message or starts otherwise replaces them.
    virtual void StartUp();
    virtual void KeepMessage();
    void RestoreMessage();
    // True from an automatic request's fill to the end of its send.
    bool Automatic() const { return m_automatic; }

  private:
    void buildControls();
    void layoutControls();
    void bindControls();
    bool isGroupSend() const;
    QString numberOf(const QString& box) const;
    QString reservation() const;
    bool kindChecks(TSmsMessage& message, QString& reservationText);
    bool refuseUnsendable(const QString& text);
    void SendOne(const TSmsMessage& message, const QString& receiver, const QString& name);
    void SendGroup(const TSmsMessage& message);
    void sendInBatches(const TSmsMessage& message, int toSend);
    void sendEach(const TSmsMessage& message);
    void showLabels(const TSmsLabels& labels);
    void showPicture(bool attached);
    bool pictureAttached() const;

  public:
    // An Excel list becomes the receiver table: empty mobiles skipped, a
    // number that a later row has too marked "*".
    void TakeExcelRows(const QList<TSmsExcelRow>& rows);

  private:
    QString optionsValue(const QString& key) const;
    void setOptionsValue(const QString& key, const QString& value);

    TSmsGatewayTraits m_traits;
    std::unique_ptr<TSmsGatewayLink> m_link;
    TSmsOutcome m_outcome;
    bool m_automatic = false;
    bool m_listShowsGroup = false;             // the list's lines are the receiver table's entries
    QHash<int, QString> m_markBeforeExclusion; // entry index -> its mark before "x"
};

} // namespace qb::outreach
