#pragma once
// The vendor components behind the Surem and Namoonet gateway windows, as
// interfaces of ours: the classes the services supply in their libraries
// beside the program ("SMSCall.DLL", "MMSCall.DLL", "NamooSMSCOM.DLL"),
// created by their registry names through the component layer
// (platform/seams/components.h). Methods take their arguments in the order the
// services define; out values are references. A real client derives from the
// interface and registers its class entry in the program block; until then
// the classes are not registered and the windows say so.
//
// Beside them, what the two component gateways share: the registration
// messages, the class-missing text, the balance labels and the hosts of their
// web pages.

#include "outreach/messages/SmsGateway.h"
#include "platform/seams/components.h"

#include "outreach/messages/SmsHttp.h"

#include <QString>

#include <functional>
#include <optional>

namespace qb::outreach {

// ---------------------------------------------------------------- Surem

inline const QString kSuremSmsClass = QStringLiteral("SMSCALL.SMSCALLMSG");
inline const QString kSuremMmsClass = QStringLiteral("MMSCALL.MMSCALLMSG");
inline const QString kSuremSmsLibrary = QStringLiteral("SMSCall.DLL");
inline const QString kSuremMmsLibrary = QStringLiteral("MMSCall.DLL");

// SMSCALL.SMSCALLMSG: login, SMS and balance. Each call answers a result
// code, 1 meaning success; the balance and unit price go in and come back.
class TSuremSmsCall : public qb::components::Component {
  public:
    virtual int Login(const QString& userId, const QString& password, QString& loginReply, QString& spare1,
                      QString& spare2, QString& spare3, QString& spare4, int& balance, int& unitPrice) = 0;
    // One SMS (one part of a longer text). Numbers in three parts each.
    virtual int SendSMS(int zero, const QString& userId, const QString& password, const QString& loginReply,
                        const QString& sender, const QString& toPrefix, const QString& toMiddle,
                        const QString& toLast, const QString& toName, const QString& fromPrefix,
                        const QString& fromMiddle, const QString& fromLast, const QString& message,
                        const QString& reserveDate, const QString& reserveTime, int& balance,
                        int& unitPrice) = 0;
    // `kind` is "s".
    virtual int Balance(const QString& userId, const QString& password, const QString& loginReply,
                        const QString& kind, int& balance, int& unitPrice, QString& text, int& spare1,
                        int& spare2) = 0;
};

// MMSCALL.MMSCALLMSG: the MMS.
class TSuremMmsCall : public qb::components::Component {
  public:
    // `serial` "0" for one receiver, the receiver's running number right-
    // aligned to 5 in a group; `mode` "D"; `reservation` date and time as one
    // text; `picture` the file's path, empty without one.
    virtual int SendMMS(const QString& serial, const QString& mode, const QString& userId,
                        const QString& loginReply, const QString& receiver, const QString& sender,
                        const QString& title, const QString& message, const QString& reservation,
                        const QString& picture, int zero1, int zero2) = 0;
};

// ---------------------------------------------------------------- Namoonet

inline const QString kNamooClass = QStringLiteral("NamooSMSCOM.sms");
inline const QString kNamooLibrary = QStringLiteral("NamooSMSCOM.DLL");
// The description the registry keeps for the class when it is registered.
inline const QString kNamooDescription = QStringLiteral("sms Class");

// The error record a failed send returns.
struct TNamooErrorRecord {
    int Code = 0;
    QString Text;
};
// The balance record: the money balance and a second amount.
struct TNamooBalanceRecord {
    int Balance = 0;
    int Extra = 0;
};

// NamooSMSCOM.sms. Each method answers whether the call itself went through
// (false: the object failed; the out values are not to be read); the
// service's own answer is in the out values.
class TNamooSms : public qb::components::Component {
  public:
    virtual bool Login(int zero1, int zero2, const QString& partnerCode, const QString& partnerKey,
                       const QString& userId, const QString& password, bool& success) = 0;
    // `error` is empty when the service returned no error record.
    virtual bool Send(const QString& reservation, const QString& receiver, const QString& sender, int zero1,
                      const QString& message, int zero2, std::optional<TNamooErrorRecord>& error,
                      bool& success) = 0;
    virtual bool Balance(std::optional<TNamooBalanceRecord>& balance, bool& success) = 0;
    virtual bool LastErrorCode(int& code) = 0;
    virtual bool LastErrorText(QString& text) = 0;
    virtual bool UnitPrice(int& price) = 0;
    // The service's own windows of sent messages and of payment; `code` "0000".
    virtual bool ShowSentList(const QString& code) = 0;
    virtual bool ShowPayment(const QString& code) = 0;
};

// ---------------------------------------------------------------- shared

// The text of a class that cannot be created.
QString xSmsClassMissing(const QString& progId);

// Start-up: a class found not registered has its library in the program
// folder registered, without a word; why that failed, empty when it did not.
// The window says what comes of it once, through the link's Refusal.
QString xSmsRegisterMissing(const QString& library);
// What a component gateway's window says while the class it sends with cannot
// be made: the service and its library cannot be used, why (`reason`), and
// where to go from there.
QString xSmsComponentMissing(const QString& service, const QString& library, const QString& reason);
// The registration button: a registered class is registered again only when
// the user confirms; `label` names it in the question.
void xSmsRegisterAgain(const QString& library, const QString& label, bool registered);

// The three balance labels, each formatted "###,###" (0 shows empty).
TSmsLabels xSmsLabels(qint64 balance, qint64 count, qint64 price);
// The balance button's message over the labels.
QString xSmsBalanceText(const TSmsLabels& labels);

// A gateway's web address from <program>\LOG\ZNUSER.INI [SMS] `key`, trimmed,
// without a closing "/"; empty when not set (no host is built in).

} // namespace qb::outreach
