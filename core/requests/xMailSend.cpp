// The e-mail request and its runner.
#include "core/requests/xMailSend.h"

#include <utility>

namespace {

// Builds mail requests and hands them to the one installed runner. In mode "A", filled here,
// MailName and MailAddr hold field names; in mode "P", filled by xMailOne, the same members hold
// the name and address themselves.
TMailRequest allRows(qb::tables::DataSet& table, const char* nameField) {
    TMailRequest r;
    r.MailMode = QStringLiteral("A");
    r.MailTable = &table;
    r.MailName = QString::fromLatin1(nameField);
    r.MailAddr = QStringLiteral("ZNM18");
    return r;
}

TMailRunner& mailSendRunner() {
    static TMailRunner installed;
    return installed;
}

} // namespace

TMailRequest xMailNone() {
    return {};
}

TMailRequest xMailOne(const QString& name, const QString& address) {
    TMailRequest r;
    r.MailMode = QStringLiteral("P");
    r.MailName = name;
    r.MailAddr = address;
    return r;
}

TMailRequest xMailCustomers(qb::tables::DataSet& customers) {
    return allRows(customers, "QBM03");
}

TMailRequest xMailCompanies(qb::tables::DataSet& companies) {
    return allRows(companies, "ZNM01");
}

TMailRunner setMailRunner(TMailRunner r) {
    return std::exchange(mailSendRunner(), std::move(r));
}

bool xMailSend(const TMailRequest& request) {
    // The first test matters: calling an empty std::function throws std::bad_function_call.
    return mailSendRunner() && mailSendRunner()(request);
}
