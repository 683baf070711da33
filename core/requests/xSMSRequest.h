#pragma once
// The text-message request and the link to its dispatcher. The gateway
// windows and the dispatcher lie in the outreach part of the program, above
// the windows that send texts (customer card and register, delivery window,
// receivables, companies, counselling, the caller bar), so those windows fill
// a TxSMS here and hand it to xSMSSend; the outreach part installs the
// dispatcher when the program starts.
//
// A request lives inside the caller's handler: create, fill the fields the
// mode needs, xSMSSend, read the outcome if it matters, drop it. The
// dispatcher copies what it needs into the gateway window; nothing of the
// request is kept.

#include <QList>
#include <QString>

#include <memory>

namespace qb::kit {
class TxCursor;
}

// One receiver of a group, as the dispatcher builds it and the gateway
// windows hold it.
struct TSmsReceiver {
    QString Key;      // the row's key field (empty when the request names none)
    QString Mobile;   // the number laid out by xPhoneFormat ("010-1234-5678")
    QString Name;     // the row's name field
    QString DateText; // what ".DATE" becomes in a group text; the dispatcher leaves it empty
    QString Mark;     // " " to send, "*" a number an earlier entry has, "x" excluded by the user
};

// Entries of one group, in the request and in a gateway window.
constexpr int kSmsCapacity = 69999;

class TxSMS {
  public:
    // ---- the group (mode "A": filled by the dispatcher)
    int Count = 0;                 // entries in Receivers
    int DupCount = 0;              // entries marked "*"
    int SkipCount = 0;             // entries excluded by the user; 0 in a request
    QList<TSmsReceiver> Receivers; // entry n is Receivers[n - 1]

    // ---- what the caller fills
    qb::kit::TxCursor* Table = nullptr; // mode "A": the caller's open table, its selection as a query
    QString Mode;                       // "N" empty window, "P" one receiver, "A" the rows of Table
    QString SmsFlagField; // mode "A": a row whose field holds "0" gets no text; empty: every row
    QString KeyField;     // mode "A": copied into each entry's Key; empty: none
    QString Name;         // mode "P": the receiver's name; mode "A": the name field
    QString Mobile;       // mode "P": the receiver's number; mode "A": the mobile field
    QString Mobile2Field; // mode "A": used when the first mobile is too short; empty: none
    QString Message;      // replaces the window's message; empty keeps it
    QString Sender;       // call-back number; blank: this PC's default sender
    int AutoSend = 0;     // 1: the window sends at once and reports nothing

    // ---- the outcome, written back by xSMSSend
    // "sent", "failed", "unknown" (the service's answer did not say what it
    // took: nothing of it counts as sent), or "not sent" (left to the user,
    // refused before the service, or no gateway window to take it).
    QString Result = QStringLiteral("not sent");
    int SentCount = 0;    // receivers the service took
    int FailedCount = 0;  // receivers whose send failed
    int UnknownCount = 0; // receivers of which the service's answer said nothing

    static QString sent() { return QStringLiteral("sent"); }
    static QString failed() { return QStringLiteral("failed"); }
    static QString unknown() { return QStringLiteral("unknown"); }
    static QString notSent() { return QStringLiteral("not sent"); }
};

// The requests of the callers, so that each caller's field names are written
// once. Mode "P": one receiver by value. Mode "A": the rows of `table` as
// queried, with the fields of that table's kind. A mobile that holds nothing
// after its prefix ("01 -") is no receiver: the request has none. A group's
// rows are read as shown (TxCursor::shownField).
TxSMS xSMSPerson(const QString& name, const QString& mobile);
TxSMS xSMSCustomers(qb::kit::TxCursor& customers);         // QBM.DBF
TxSMS xSMSCompanies(qb::kit::TxCursor& companies);         // ZNC.DBF: contact, mobile, second mobile
TxSMS xSMSAnniversaries(qb::kit::TxCursor& anniversaries); // ZNMS.DBF
TxSMS xSMSCounselling(qb::kit::TxCursor& counselling);     // ZNFRONT.DBF

// What the outreach part offers behind xSMSSend and xSMSShow.
class TSmsDispatcher {
  public:
    virtual ~TSmsDispatcher() = default;
    // True when a gateway window is there to take requests.
    virtual bool Ready() const = 0;
    // Fills the window of this PC's gateway from the request and shows it;
    // sends at once when the request asks for it. Writes the outcome back.
    virtual void Send(TxSMS& request) = 0;
    // Brings the window of this PC's gateway to the front as it is.
    virtual void Show() = 0;
};

// Installs the dispatcher; returns the one it replaces (null removes it).
std::unique_ptr<TSmsDispatcher> setSmsDispatcher(std::unique_ptr<TSmsDispatcher> dispatcher);

// Dispatches one request. Always true; the outcome is in request.Result and
// its counts. Without a dispatcher nothing happens and the result is "not sent".
bool xSMSSend(TxSMS& request);
// Brings the gateway window to the front; the request is not read.
void xSMSShow(const TxSMS& request);
// True when texts can be sent: the callers' buttons and menu items are
// enabled only then.
bool xSMSReady();
