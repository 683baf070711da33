#pragma once
// Sending one composed message over SMTP on libcurl: its own connection,
// MAIL FROM the sender, one RCPT, the message through libcurl's read
// callback (libcurl doubles leading dots), then the connection closes.
// Port 465 speaks TLS from the start; on any other port STARTTLS is used
// when the server offers it, plain SMTP otherwise. With a user name set the
// client logs in when the server offers AUTH.
//
//   SmtpAccount a{"smtp.example.com", 587, "user", "password"};
//   Outcome o = sendMail(a, "me@example.com", "you@example.com", composeMessage(parts),
//                        std::chrono::seconds(30));
//   if (!o) errors << o.text; // server not found, refused login, refused address …

#include "platform/net/outcome.h"

#include <chrono>
#include <string>

namespace qb::net {

struct SmtpAccount {
    std::string host;
    int port = 25;
    std::string user; // empty: no login
    std::string password;
    bool verifyTls = true; // check the server's certificate when TLS is used
};

// The whole conversation within `timeout`. A refused sender or addressee is
// NetError::AddressRefused, a refused login NetError::LoginRefused; the text
// names the address or server and carries the server's own reply line.
// Outcome::status is the last SMTP reply code.
Outcome sendMail(const SmtpAccount& account, const std::string& from, const std::string& to,
                 const std::string& message, std::chrono::milliseconds timeout);

} // namespace qb::net
