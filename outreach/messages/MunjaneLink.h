#pragma once
// The Munjane service behind its send window: web form posts to the service's
// address (ZNUSER.INI [SMS] MunjaneHost) and a picture upload as a multipart
// post. The login's reply brings the customer id (cid) that every later
// request carries. A request that fails in any way takes its fixed fall-back
// reply, so the window only ever sees the service's codes and texts.
//
// Replies are fields joined by "|": a code, then a detail (a filtered word, a
// count sent), then fields this program does not read.

#include "outreach/messages/SmsGateway.h"
#include "outreach/messages/SmsHttp.h"

#include <chrono>

namespace qb::outreach {

class TSmsMunjaneLink : public TSmsGatewayLink {
  public:
    // Each form post waits no longer than this; the picture upload no longer
    // than UploadTimeout.
    std::chrono::milliseconds Timeout{20000};
    std::chrono::milliseconds UploadTimeout{60000};

    // ---- from the service's last answers
    QString Cid;          // the customer id of the last login reply
    double Balance = 0;   // a whole number
    double SmsPrice = 18; // until the first balance query
    double LmsPrice = 0;
    double MmsPrice = 0;
    qint64 Free = 0; // free messages

    void StartUp() override;
    TSmsLoginReply Login(const TSmsAccount& account) override;
    TSmsBalanceReply QueryBalance(const TSmsAccount& account) override;
    QString BalanceText() const override;
    TSmsAllowance Allowance(const TSmsMessage& message) const override;
    TSmsSendReply SendOne(const TSmsMessage& message, const QString& receiver, const QString& name,
                          int serial) override;
    TSmsSendReply BeginGroup(const TSmsMessage& message) override;
    TSmsBatchReply SendBatch(const TSmsMessage& message, const QStringList& receivers) override;
    QString PageAddress(TSmsPage page, const TSmsAccount& account) const override;
    // While the service's address is not set.
    QString Refusal() const override;

    // The message of a send's code: a failure's line, or for a code above 0
    // "<kind> 전송을 완료하였습니다". `kind` is "SMS", "LMS" or "MMS".
    static QString ResultText(int code, const QString& detail, const QString& kind);
    // What the service calls the message: "SMS", "LMS" (an MMS without
    // picture) or "MMS".
    static QString KindName(const TSmsMessage& message);
    // Uploads a picture; the service's name for it, empty when the upload
    // failed. A path holding a character above "z" (a Korean folder) is first
    // copied to <program>\DOC under the time's name, and the copy goes.
    QString UploadPicture(const QString& file) const;

  private:
    QString post(const QString& path, const QList<TSmsPair>& pairs, const QString& fallback) const;

    TSmsAccount m_account; // of the last login: every request carries it
    QString m_groupFile;   // the picture of the group being sent, as the service named it
    QString m_balanceUnread; // the last balance answer could not be read: what the window says
};

} // namespace qb::outreach
