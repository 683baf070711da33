#pragma once
// What the four text-message gateway windows share besides their window: the
// record of how each gateway differs (TSmsGatewayTraits) and the one link a
// gateway's service side implements (TSmsGatewayLink). The window
// (TFormZNSmsCall) runs the checks, the counts, the kept message and the
// messages; a link only talks to its service and answers with values and the
// service's own texts.

#include <QString>
#include <QStringList>

#include <optional>

class QPlainTextEdit;

namespace qb::outreach {

enum class TSmsGateway { Surem, Namoonet, MSoft, Munjane };

// When the window logs in before a send.
enum class TSmsLoginBeforeSend {
    OnceInRun, // unless a login was tried already in this run (Surem, Namoonet)
    Always,    // before every send (Munjane)
    Never,     // only at start-up and on the login button (M-Soft)
};

// Where the window keeps its message between runs.
enum class TSmsKept {
    IniLines, // ZNSMSMSG.INI [SMS] SENDMESS000... with a terminator; options in ZNSTRING.INI
    TextFile, // ZNSMSMSG.TXT; options in ZNSMSMSG.INI [SMS]
    Own,      // the gateway's window keeps it itself (Namoonet)
};

struct TSmsGatewayTraits {
    TSmsGateway Gateway = TSmsGateway::Munjane;
    QString ClassName; // the window's class; its registry name is this without the "T"
    QChar Kind;        // the window kind of a group fill: 'S', 'N', 'M', 'J'
    QString Caption;
    // The account in ZNUSER.INI [SMS]; Surem's second account for gateway code "2".
    QString IdKey, PassKey, IdKey2, PassKey2;

    bool Full = true;            // title box, SMS/MMS choice, picture, Excel list, exclusion
    bool Pack = false;           // the PACK label
    bool Registration = false;   // the registration button
    bool DupeCheckBox = false;   // duplicates dropped by the window's own check box; never confirms
    int MmsFromBytes = 0;        // the counter chooses MMS from this many bytes; 0: no choice, "n / 80"
    bool KindChecks = false;     // the kind, reservation, picture and title checks before a send
    bool TitleFromLines = false; // an MMS without title takes the message's first two lines
    bool ConfirmOnSend = false;  // ANSW is asked when Send is pressed (else within the kind checks)
    TSmsLoginBeforeSend LoginBeforeSend = TSmsLoginBeforeSend::Always;
    bool DigitsOnly = false; // sender and receiver numbers as their digits (else trimmed)
    int SenderMinLength = 1; // a shorter sender is refused with SenderShortText
    QString SenderShortText;
    bool BalanceCheck = true;    // a group is refused when the balance pays for fewer texts
    bool ShortageFigure = false; // the refusal names the count the balance pays for
    bool Batches = false;        // a group goes in batches of numbers, without progress window
    QString GroupFirstLine;      // the summary's first line; "%1" is "SMS" or "MMS"
    TSmsKept Kept = TSmsKept::IniLines;
    QString OptionsSection; // ZNSTRING.INI section of the kept options (IniLines)
    QString Terminator;     // the key value after the kept lines (IniLines)
    QString HelpPage;       // empty: the help button does nothing
    QString AccountHint;    // where the user registers the account (empty-account message)
    QString LoginHint;      // where the user checks the account (failed-login message)
    QString CountCaption, PriceCaption;
    int FillWidth = 0;                // the dispatcher sets this width before showing; 0: none
    bool TemplateTitle = false;       // a template also fills the title (first 90 bytes)
    bool TemplateControlText = false; // a template's one line is the message trimmed on the right
    bool PictureChoosesKind = false;  // attaching a picture chooses MMS, dropping it SMS
    bool LetPaintAfterFill = true;    // the dispatcher lets the window paint after a fill
    bool LoginBeforePages = false;    // the account pages are opened after a fresh login

    // The reservation text for an immediate send (`reserved` false) or for
    // the date "YYYY.MM.DD" and time "HH:MM" of the window's boxes.
    QString Reservation(bool reserved, const QString& date, const QString& time) const;
};

// The four gateways' records.
const TSmsGatewayTraits& xSmsTraits(TSmsGateway gateway);
// The gateway of a code of ZNUSER.INI [SMS] SMS ("1" and "2" Surem, "3"
// Namoonet, "4" M-Soft, "5" Munjane); null for any other code.
const TSmsGatewayTraits* xSmsTraitsOfCode(const QString& code);

// ---------------------------------------------------------------- the link

enum class TSmsKind { SMS, MMS }; // MMS without picture goes out as LMS
enum class TSmsPage { Payment, Result, Manage };

struct TSmsAccount {
    QString Id;
    QString Password;
    QString GatewayCode; // "1" or "2" for Surem, the window's code otherwise
};

// The three balance labels as the window shows them.
struct TSmsLabels {
    QString Cost;  // balance
    QString Count; // texts the balance pays for
    QString Price; // unit price
};

struct TSmsLoginReply {
    bool Ok = false;
    QString Text;    // a failure: the service's lines; the window adds where to check the account
    QString Caption; // the window's caption after this login; empty keeps it
    std::optional<TSmsLabels> Labels; // figures that came with the login
    bool BalanceAfter = false;        // the window queries the balance after this login
};

struct TSmsBalanceReply {
    bool Ok = false;
    QString Text; // a failure: what the window shows
    TSmsLabels Labels;
};

// One text as the window hands it to the link.
struct TSmsMessage {
    TSmsKind Kind = TSmsKind::SMS;
    QString Sender;      // as the gateway takes it (digits, or trimmed)
    QString Text;        // the message (".NAME" and ".DATE" already replaced in a group)
    QString Title;       // LMS and MMS
    QString Picture;     // the attached picture's path; empty: none
    QString Reservation; // TSmsGatewayTraits::Reservation
};

struct TSmsSendReply {
    bool Ok = false;
    QString Text; // the service's result text; empty: nothing to show
};

// The answer to one batch of a group.
struct TSmsBatchReply {
    int Sent = 0; // numbers the service took
    bool Ok = true;
    QString Text; // a failure the window shows before its summary; empty: none
    // The service's answer does not say what it took: none of the batch counts
    // as sent (nor as failed).
    bool Unknown = false;
};

// What the balance pays for, for a group of a kind.
struct TSmsAllowance {
    qint64 Count = 0; // texts; 0 when the unit price is unknown or 0
    QString Figure;   // the line naming it ("SMS 가능건수 : 1,234")
    // Why the balance is not known (the service's last answer could not be
    // read); the window refuses a group with it. Empty: Count holds.
    QString Unknown;
};

class TSmsGatewayLink {
  public:
    virtual ~TSmsGatewayLink() = default;

    // At each start-up of the window, before the login: component checks,
    // prices reset to their start values.
    virtual void StartUp() {}
    virtual TSmsLoginReply Login(const TSmsAccount& account) = 0;
    virtual TSmsBalanceReply QueryBalance(const TSmsAccount& account) = 0;
    // The balance button's message after a query.
    virtual QString BalanceText() const = 0;
    virtual TSmsAllowance Allowance(const TSmsMessage& message) const = 0;
    // One text to one receiver; serial is 0 for a single send and the running
    // number of the receiver in a group.
    virtual TSmsSendReply SendOne(const TSmsMessage& message, const QString& receiver, const QString& name,
                                  int serial) = 0;
    // Before the first text of a group, after its balance check: what the
    // group's texts share goes to the service once (the picture of an MMS).
    // Not Ok: nothing of the group is sent and the window shows Text.
    virtual TSmsSendReply BeginGroup(const TSmsMessage& message) {
        (void)message;
        return {true, QString()};
    }
    // One batch of a group (gateways with batches only). A batch the service
    // refused, or that did not reach it, answers Ok false with the text the
    // window shows; one whose answer does not say what went, Unknown as well.
    virtual TSmsBatchReply SendBatch(const TSmsMessage& message, const QStringList& receivers) {
        (void)message;
        (void)receivers;
        return {0, false, QString(), false};
    }
    // The numbers of one batch.
    virtual int BatchSize() const { return 500; }
    // The service's page for a button; empty: the button does nothing.
    virtual QString PageAddress(TSmsPage page, const TSmsAccount& account) const = 0;
    // The registration button (component gateways).
    virtual void Register() {}
    // Why nothing can be sent at all: the service is not set up on this PC
    // (its address is not set, its component is missing). The text says so
    // and where to set it; empty when the window may go on. The window shows
    // it in place of a login's failure and refuses Send with it.
    virtual QString Refusal() const { return QString(); }
};

// The texts a balance pays for at a unit price: its whole part, and 0 when the
// price is 0 or less (an unknown price never divides by zero); never more than
// kSmsMostAffordable. For the links.
constexpr qint64 kSmsMostAffordable = 999999999;
qint64 xSmsAffordable(double balance, double price);

// A message box's text with Windows line ends, as it is counted, sent and
// stored, and the way back into the box.
QString xSmsMemoText(const QPlainTextEdit* memo);
void xSmsSetMemoText(QPlainTextEdit* memo, const QString& text);

} // namespace qb::outreach
