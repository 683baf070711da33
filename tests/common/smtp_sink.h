#pragma once
// A mail sink on 127.0.0.1 and a free port: tests/common/smtp_sink.py on
// Debian's aiosmtpd, started by the constructor (bounded wait) and stopped by
// the destructor. It stores every accepted message; it can refuse listed
// addressees with 550, demand AUTH with a fixed password, and demand STARTTLS.
//
//   SmtpSink sink({.refuse = {"bad@example.com"}, .password = "secret"});
//   ASSERT_TRUE(sink.ready()) << sink.log();
//   … qb::net::SmtpAccount{"127.0.0.1", sink.port(), "user", "secret"} …
//   for (const SinkMessage& m : sink.messages()) m.data …

#include "common/loopback.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qbtest {

struct SinkOptions {
    std::vector<std::string> refuse;     // RCPT answered with 550
    std::optional<std::string> password; // AUTH demanded (any user name)
    bool startTls = false;               // STARTTLS offered and demanded (a self-signed
                                         // certificate for 127.0.0.1: clients must not verify)
};

struct SinkMessage {
    std::string from;            // MAIL FROM
    std::vector<std::string> to; // accepted RCPTs
    int peerPort = 0;            // the client's port: one per connection
    std::string data;            // the message as received
};

class SmtpSink {
  public:
    explicit SmtpSink(const SinkOptions& options = {});
    ~SmtpSink();

    bool ready() const { return m_ready; }
    int port() const { return m_port; }
    std::string log() const;
    // The stored messages in the order they arrived.
    std::vector<SinkMessage> messages() const;

  private:
    ScratchFolder m_scratch;
    std::string m_folder;
    std::string m_logFile;
    int m_port = 0;
    bool m_ready = false;
    std::unique_ptr<ChildProcess> m_process;
};

} // namespace qbtest
