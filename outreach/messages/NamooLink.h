#pragma once
// The Namoonet gateway's link: login, balance and SMS over the service's one
// component class (outreach/messages/SmsComponents.h). The window creates the object at
// each start-up, when the service's library lies in the program folder, and
// releases it at each close; without an object Send is refused. The partner
// code and key are the program's own, the same for every shop.

#include "outreach/messages/SmsComponents.h"
#include "outreach/messages/SmsGateway.h"

#include <memory>

namespace qb::outreach {

class TNamooLink : public TSmsGatewayLink {
  public:
    static inline const QString kPartnerCode = QStringLiteral("847");
    static inline const QString kPartnerKey = QStringLiteral("3F2C8A1E-7D4B-4E96-A0C3-5B1D9E7F2A60");
    // One SMS: the counter's layout cut to this many bytes.
    static constexpr int kPartBytes = 80;

    // True when the service's library lies in the program folder.
    static bool LibraryPresent();
    // The start-up's message when it does not.
    static QString LibraryMissingText();
    // The object for this showing, the class's library registered first (without a
    // word) when the class is not; false when the class cannot be created, and
    // Refusal then says why.
    bool Create();
    // No object in this showing: the library is missing.
    void LibraryMissing();
    void Release();
    bool HasObject() const { return bool(m_sms); }
    // The service's own window of a page (payment, sent messages); false
    // without an object. Other pages have none.
    bool ShowPage(TSmsPage page);

    TSmsLoginReply Login(const TSmsAccount& account) override;
    TSmsBalanceReply QueryBalance(const TSmsAccount& account) override;
    QString BalanceText() const override;
    TSmsAllowance Allowance(const TSmsMessage& message) const override;
    TSmsSendReply SendOne(const TSmsMessage& message, const QString& receiver, const QString& name,
                          int serial) override;
    QString PageAddress(TSmsPage page, const TSmsAccount& account) const override;
    void Register() override;
    QString Refusal() const override;

  private:
    QString lastErrorText();

    std::unique_ptr<TNamooSms> m_sms;
    bool m_libraryMissing = false;
    QString m_registration; // why the start-up could not register the class
    TSmsLabels m_labels;
};

} // namespace qb::outreach
