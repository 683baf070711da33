// The text-message request and its dispatcher link.
#include "core/requests/xSMSRequest.h"

#include "core/module/xModule.h"

#include <utility>

namespace {

// Fills text-message requests and passes them to the one installed dispatcher, which the program
// owns through a unique_ptr. A group request (mode "A") carries a table and field names, a
// personal one (mode "P") the name and number themselves.
TxSMS group(qb::kit::TxCursor& table, const char* name, const char* mobile, const char* flag,
            const char* key) {
    TxSMS r;
    r.Mode = QStringLiteral("A");
    r.Table = &table;
    r.Name = QString::fromLatin1(name);
    r.Mobile = QString::fromLatin1(mobile);
    r.SmsFlagField = QString::fromLatin1(flag);
    r.KeyField = QString::fromLatin1(key);
    return r;
}

std::unique_ptr<TSmsDispatcher>& dispatcher() {
    static std::unique_ptr<TSmsDispatcher> installed;
    return installed;
}

} // namespace

TxSMS xSMSPerson(const QString& name, const QString& mobile) {
    TxSMS r;
    r.Mode = QStringLiteral("P");
    r.Name = name;
    r.Mobile = xPhoneValue(mobile);
    return r;
}

TxSMS xSMSCustomers(qb::kit::TxCursor& customers) {
    return group(customers, "QBM03", "QBM25", "ZNM49", "QBM01");
}

TxSMS xSMSCompanies(qb::kit::TxCursor& companies) {
    TxSMS r = group(companies, "ZNC18", "ZNM13", "ZNM49", "ZNM05");
    r.Mobile2Field = QStringLiteral("ZNM12");
    return r;
}

TxSMS xSMSAnniversaries(qb::kit::TxCursor& anniversaries) {
    return group(anniversaries, "ZNMS06", "ZNDM11", "ZNDM49", "ZNMS00");
}

TxSMS xSMSCounselling(qb::kit::TxCursor& counselling) {
    // No flag or key field is named for this table, so both members stay empty.
    return group(counselling, "ZNFRONT04", "ZNFRONT12", "", "");
}

std::unique_ptr<TSmsDispatcher> setSmsDispatcher(std::unique_ptr<TSmsDispatcher> d) {
    return std::exchange(dispatcher(), std::move(d));
}

bool xSMSSend(TxSMS& request) {
    // Reset first, so that a request used again without a dispatcher does not keep the result and
    // counts of its last sending.
    request.Result = TxSMS::notSent();
    request.SentCount = 0;
    request.FailedCount = 0;
    request.UnknownCount = 0;
    if (dispatcher()) dispatcher()->Send(request);
    // True even without a dispatcher: the outcome is in Result and the counts.
    return true;
}

void xSMSShow(const TxSMS&) {
    if (dispatcher()) dispatcher()->Show();
}

bool xSMSReady() {
    return dispatcher() && dispatcher()->Ready();
}
