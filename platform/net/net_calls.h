#pragma once
// What the module qbnet hands out (its entry qbNetCalls): the calls of this
// layer that go over the wire through libcurl. net_module.cpp passes the
// public calls on to it, so that libcurl and its TLS, Kerberos, LDAP and SSH
// libraries load at the first call, not at a program's start.

#include "platform/net/ftp_client.h"
#include "platform/net/http_client.h"
#include "platform/net/smtp_client.h"
#include "platform/net/soap_client.h"

#include <memory>

namespace qb::net::detail {

// One FTP session of the module.
class FtpLink {
  public:
    virtual ~FtpLink() = default;
    virtual Outcome connect() = 0;
    virtual Outcome makeDirectory(const std::string& remotePath) = 0;
    virtual Outcome store(const std::filesystem::path& localFile, const std::string& remotePath) = 0;
    virtual FtpSize size(const std::string& remotePath) = 0;
};

struct NetCalls {
    Outcome (*sendHttp)(const HttpRequest& request, std::chrono::milliseconds timeout);
    Outcome (*sendMail)(const SmtpAccount& account, const std::string& from, const std::string& to,
                        const std::string& message, std::chrono::milliseconds timeout);
    SoapReply (*callSoap)(const SoapCall& call, std::chrono::milliseconds timeout);
    ParsedDescription (*fetchSoapDescription)(const std::string& url, std::chrono::milliseconds timeout);
    std::unique_ptr<FtpLink> (*openFtp)(const FtpAccount& account, std::chrono::milliseconds timeout);
};

} // namespace qb::net::detail
