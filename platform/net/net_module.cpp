// The public calls that go over the wire, passed on to the module qbnet
// (net_entry.cpp), loaded at the first of them.
#include "platform/modules/loader.h"
#include "platform/net/net_calls.h"

namespace qb::net {
namespace {

const detail::NetCalls* netCalls(std::string& missing) {
    QString error;
    const auto* calls = qb::modules::table<detail::NetCalls>("qbnet", "qbNetCalls", &error);
    if (!calls) missing = error.toStdString();
    return calls;
}

Outcome moduleMissing(const std::string& text) {
    return Outcome::failure(NetError::BadRequest, text);
}

} // namespace

Outcome sendHttp(const HttpRequest& request, std::chrono::milliseconds timeout) {
    std::string missing;
    const detail::NetCalls* calls = netCalls(missing);
    return calls ? calls->sendHttp(request, timeout) : moduleMissing(missing);
}

Outcome sendMail(const SmtpAccount& account, const std::string& from, const std::string& to,
                 const std::string& message, std::chrono::milliseconds timeout) {
    std::string missing;
    const detail::NetCalls* calls = netCalls(missing);
    return calls ? calls->sendMail(account, from, to, message, timeout) : moduleMissing(missing);
}

SoapReply callSoap(const SoapCall& call, std::chrono::milliseconds timeout) {
    std::string missing;
    const detail::NetCalls* calls = netCalls(missing);
    if (calls) return calls->callSoap(call, timeout);
    SoapReply reply;
    reply.outcome = moduleMissing(missing);
    return reply;
}

ParsedDescription fetchSoapDescription(const std::string& url, std::chrono::milliseconds timeout) {
    std::string missing;
    const detail::NetCalls* calls = netCalls(missing);
    if (calls) return calls->fetchSoapDescription(url, timeout);
    ParsedDescription parsed;
    parsed.outcome = moduleMissing(missing);
    return parsed;
}

// This side's session is the module's.
struct FtpClient::Session {
    std::unique_ptr<detail::FtpLink> link;
};

FtpClient::FtpClient(FtpAccount account, std::chrono::milliseconds timeout)
    : m_account(std::move(account)), m_timeout(timeout) {}

FtpClient::~FtpClient() = default;

void FtpClient::close() {
    m_session.reset();
}

namespace {

// The module's session of an FtpClient, opened at its first call after the
// start or a close(); null with the reason in `missing` when the module cannot
// be loaded. (A template, for the session's type is the client's own.)
template <typename S>
detail::FtpLink* ftpLinkOf(std::unique_ptr<S>& session, const FtpAccount& account,
                           std::chrono::milliseconds timeout, std::string& missing) {
    if (!session)
        if (const detail::NetCalls* calls = netCalls(missing))
            session = std::make_unique<S>(S{calls->openFtp(account, timeout)});
    return session ? session->link.get() : nullptr;
}

} // namespace

Outcome FtpClient::connect() {
    std::string missing;
    detail::FtpLink* link = ftpLinkOf(m_session, m_account, m_timeout, missing);
    return link ? link->connect() : moduleMissing(missing);
}

Outcome FtpClient::makeDirectory(const std::string& remotePath) {
    std::string missing;
    detail::FtpLink* link = ftpLinkOf(m_session, m_account, m_timeout, missing);
    return link ? link->makeDirectory(remotePath) : moduleMissing(missing);
}

Outcome FtpClient::store(const std::filesystem::path& localFile, const std::string& remotePath) {
    std::string missing;
    detail::FtpLink* link = ftpLinkOf(m_session, m_account, m_timeout, missing);
    return link ? link->store(localFile, remotePath) : moduleMissing(missing);
}

FtpSize FtpClient::size(const std::string& remotePath) {
    std::string missing;
    detail::FtpLink* link = ftpLinkOf(m_session, m_account, m_timeout, missing);
    if (link) return link->size(remotePath);
    return FtpSize{moduleMissing(missing), -1};
}

} // namespace qb::net
