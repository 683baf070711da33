#pragma once
// The M-Soft service behind its send window: web form posts to the service's
// address (ZNUSER.INI [SMS] MSoftHost), and the picture of an MMS uploaded
// by FTP first (MSoftFtp "host:port", by default the web host on port 21;
// active mode, the service's one upload account for every user). A request
// that fails in any way takes its fixed fall-back reply: login 3, balance -1,
// prices "0|0|0", a send -7.

#include "outreach/messages/SmsGateway.h"
#include "outreach/messages/SmsHttp.h"

#include <chrono>

namespace qb::outreach {

class TSmsMSoftLink : public TSmsGatewayLink {
  public:
    // Each form post waits no longer than this; each FTP answer no longer than FtpTimeout.
    std::chrono::milliseconds Timeout{20000};
    std::chrono::milliseconds FtpTimeout{50000};

    // ---- from the service's last answers (whole numbers)
    int Balance = 0;
    int SmsPrice = 18; // until the first balance query
    int LmsPrice = 0;
    int MmsPrice = 0;

    void StartUp() override;
    TSmsLoginReply Login(const TSmsAccount& account) override;
    TSmsBalanceReply QueryBalance(const TSmsAccount& account) override;
    QString BalanceText() const override;
    TSmsAllowance Allowance(const TSmsMessage& message) const override;
    TSmsSendReply SendOne(const TSmsMessage& message, const QString& receiver, const QString& name,
                          int serial) override;
    TSmsSendReply BeginGroup(const TSmsMessage& message) override;
    QString PageAddress(TSmsPage page, const TSmsAccount& account) const override;
    // While the service's address is not set.
    QString Refusal() const override;

    // The message of a send's code; `reply` is the service's answer as it came.
    static QString ResultText(int code, const QString& reply, const QString& kind);
    // Uploads a picture by FTP as "test" + the time "yymmddhhmmss" + the
    // file's extension; that name, or empty when the upload failed (the
    // server must report the file with a size above 0).
    QString UploadPicture(const QString& file) const;
    // Where pictures go: host and port.
    static QPair<QString, int> FtpAddress();

  private:
    QString post(const QString& path, const QList<TSmsPair>& pairs, const QString& fallback) const;

    TSmsAccount m_account; // of the last login
    QString m_groupFile;   // the picture of the group being sent, as uploaded
    QString m_balanceUnread; // the last balance answer could not be read: what the window says
};

} // namespace qb::outreach
