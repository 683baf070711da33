#pragma once
// The KT caller-ID service (KT PC-Biz, "KT OPEN API"), as an interface of
// ours: the telephone company supplies it as a control on the PC, so the
// program makes it through the component layer by its class name. This build
// registers no entry; the program implementation then stands in, says the
// service is not available and runs the failure paths. A real client
// registers its entry in the program block.

#include "platform/seams/components.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace qb::callerid {

inline const QString kKtCallerClass = QStringLiteral("KTPCBIZX.KTPCBizXCtrl");
inline const QString kKtCallerLibrary = QStringLiteral("KTPCBizX.ocx");

// The program's application key given to the service at login and sign-up
// (40 lower-case hexadecimal characters; the deployment supplies the real one).
inline const QString kKtApplicationKey = QStringLiteral("0000000000000000000000000000000000000000");

// One missed call or unread text message kept by the service.
struct TKtMissedItem {
    QString Seq;      // the service's sequence number
    QString Number;   // the caller's number
    QString Called;   // the subscriber's line that was called
    QString DateTime; // "YYYY-MM-DD hh:mm:ss"
    QString Text;     // text messages: the message
};

class TKtCallerService : public qb::components::Component {
  public:
    // Login and the connect event: codes as the service defines them (200
    // success); the program implementation answers a code outside them.
    virtual int Login(int mode, const QString& appKey, const QString& userId, const QString& password) = 0;
    virtual void Logout() = 0;
    virtual void ShowSettingsDialog() = 0;
    virtual void SignUp(const QString& appKey) = 0;

    // Missed calls and unread text messages: the list, and each entry
    // acknowledged once it is logged.
    virtual QList<TKtMissedItem> MissedCalls() = 0;
    virtual QList<TKtMissedItem> UnreadTexts() = 0;
    virtual void AcknowledgeCall(const QString& seq) = 0;
    virtual void AcknowledgeText(const QString& seq) = 0;
    // The subscriber's lines (numbers without separators).
    virtual QStringList Lines() = 0;

    // Events. A call: the caller, the called line, the service's status
    // ("200" or "201" answered live, else missed) and the call's and the
    // missed entry's sequence numbers. A text message: caller, called line,
    // the message and its sequence number.
    std::function<void(const QString& caller, const QString& callee, const QString& result, const QString& clSeqno,
                       const QString& miSeqno)>
        OnCall;
    std::function<void(const QString& caller, const QString& callee, const QString& message,
                       const QString& slSeqno)>
        OnText;
    std::function<void(int result)> OnConnect;
    std::function<void(int result)> OnLogin;
};

// The program implementation: not available. Every login answers this code.
inline constexpr int kKtNotAvailable = -1;
std::unique_ptr<TKtCallerService> NewKtCallerService();

// "서버로 요청성공함" ... for a login's result code, "기타 요청 실패" for
// a code the service does not name (the settings window's login test).
QString KtLoginResultText(int code);
// The same in the short form of the engine's caption: "서버요청성공" ... "기타요청실패".
QString KtCaptionText(int code);

} // namespace qb::callerid
