#pragma once
// The Surem gateway's link: the window's login, balance, SMS and MMS over the
// service's two component classes (outreach/messages/SmsComponents.h). Each start-up
// registers a class that is not registered and makes the SMS object; while it
// cannot be made the window says so once (Refusal) and sends nothing. The
// service's web pages lie on the host of ZNUSER.INI [SMS] `SuremHost`.

#include "outreach/messages/SmsComponents.h"
#include "outreach/messages/SmsGateway.h"

#include <memory>

namespace qb::outreach {

// A telephone number's three parts, as the service takes numbers.
struct TPhoneParts {
    QString Prefix, Middle, Last;
};
// The parts of a number of digits: "013" numbers 4/3/rest, 11 digits 3/4/4,
// 10 digits 3/3/4, 9 digits 2/3/4, any other length 3/3/rest.
TPhoneParts SplitPhone(const QString& digits);

class TSuremLink : public TSmsGatewayLink {
  public:
    // An SMS goes in parts of this many bytes.
    static constexpr int kPartBytes = 88;

    // Registers the classes not registered (without a word) and makes the SMS object.
    void StartUp() override;
    TSmsLoginReply Login(const TSmsAccount& account) override;
    TSmsBalanceReply QueryBalance(const TSmsAccount& account) override;
    QString BalanceText() const override;
    TSmsAllowance Allowance(const TSmsMessage& message) const override;
    TSmsSendReply SendOne(const TSmsMessage& message, const QString& receiver, const QString& name,
                          int serial) override;
    QString PageAddress(TSmsPage page, const TSmsAccount& account) const override;
    // The registration button: each class registered again, at once when it
    // is not registered, after a question when it is.
    void Register() override;
    QString Refusal() const override;

  private:
    TSuremSmsCall* sms();
    TSuremMmsCall* mms();
    TSmsSendReply sendSms(const TSmsMessage& message, const QString& receiver, const QString& name);
    TSmsSendReply sendMms(const TSmsMessage& message, const QString& receiver, int serial);
    TSmsLabels labels() const;

    std::unique_ptr<TSuremSmsCall> objSMS;
    std::unique_ptr<TSuremMmsCall> objMMS;
    bool m_smsMissing = false; // the SMS class could not be created at its last use
    QString m_registration;    // why the start-up could not register the SMS class
    QString m_userId, m_password;
    QString m_loginReply;
    int m_balance = 0;
    int m_price = 0;
};

} // namespace qb::outreach
