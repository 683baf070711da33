// The entry of the module qbnet: the clients on libcurl, as net_calls.h lists them.
#include "platform/net/net_calls.h"

#include <QtGlobal>

namespace qb::net::detail {
namespace {

// Forwards each virtual call to an FtpClient it owns, so callers outside the module need only the
// FtpLink interface. The client lives exactly as long as the link.
class CurlFtpLink final : public FtpLink {
  public:
    CurlFtpLink(const FtpAccount& account, std::chrono::milliseconds timeout) : m_client(account, timeout) {}
    Outcome connect() override { return m_client.connect(); }
    Outcome makeDirectory(const std::string& remotePath) override { return m_client.makeDirectory(remotePath); }
    Outcome store(const std::filesystem::path& localFile, const std::string& remotePath) override {
        return m_client.store(localFile, remotePath);
    }
    FtpSize size(const std::string& remotePath) override { return m_client.size(remotePath); }

  private:
    FtpClient m_client;
};

std::unique_ptr<FtpLink> openCurlFtp(const FtpAccount& account, std::chrono::milliseconds timeout) {
    return std::make_unique<CurlFtpLink>(account, timeout);
}

} // namespace
} // namespace qb::net::detail

// C linkage keeps the exported name unmangled, since the loader looks it up as the string
// "qbNetCalls".
extern "C" Q_DECL_EXPORT const qb::net::detail::NetCalls* qbNetCalls() {
    using namespace qb::net;
    // Static, so the returned pointer stays valid after the call. The entries are matched by
    // position and must follow the field order of NetCalls.
    static const detail::NetCalls calls{&sendHttp, &sendMail, &callSoap, &fetchSoapDescription,
                                        &detail::openCurlFtp};
    return &calls;
}
