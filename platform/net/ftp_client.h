#pragma once
// An FTP session on libcurl: log in once, then create folders, store files
// and ask their size over the same connection, which closes with the object
// (or close()). A command the server refuses ends the connection; the next
// call logs in again by itself. Passive mode, or active mode with the PORT
// command.
//
// Remote paths are given as the server should see them: "/WEB-BACK/2025-03-01"
// from the root, "name" in the login folder. They go into the commands as
// UTF-8 bytes.
//
//   FtpClient ftp({host, 3387, "user", password, FtpMode::Passive}, std::chrono::seconds(50));
//   (void)ftp.makeDirectory("/WEB-BACK/2025-03-01");  // may exist already
//   if (Outcome o = ftp.store(archive, "/WEB-BACK/2025-03-01/a.zip"); !o) return o.text;
//   FtpSize s = ftp.size("/WEB-BACK/2025-03-01/a.zip");
//   bool whole = s.outcome && s.bytes == localSize;

#include "platform/net/outcome.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace qb::net {

enum class FtpMode { Passive, Active };

struct FtpAccount {
    std::string host;
    int port = 21;
    std::string user;
    std::string password;
    FtpMode mode = FtpMode::Passive;
};

struct [[nodiscard]] FtpSize {
    Outcome outcome;
    std::int64_t bytes = -1; // the server's answer to SIZE; -1 on failure
};

class FtpClient {
  public:
    // `timeout` bounds connecting, every server answer and any stall of a
    // data transfer; a transfer that keeps moving may take longer.
    FtpClient(FtpAccount account, std::chrono::milliseconds timeout);
    ~FtpClient();
    FtpClient(const FtpClient&) = delete;
    FtpClient& operator=(const FtpClient&) = delete;

    // Connects and logs in (the other calls do so themselves when needed).
    Outcome connect();
    // MKD. A folder that exists already is a failure of the server's, which
    // callers usually ignore.
    Outcome makeDirectory(const std::string& remotePath);
    // STOR of a local file (replacing a file of that name, never appending).
    Outcome store(const std::filesystem::path& localFile, const std::string& remotePath);
    // SIZE, in binary mode.
    FtpSize size(const std::string& remotePath);
    // QUIT and close; later calls connect again.
    void close();

  private:
    struct Session;
    // Runs one command after "TYPE I"; `reply` gets its answer line (the last
    // line with `expectCode`, else the last line).
    Outcome quoted(const std::string& command, const std::string& expectCode, std::string* reply);
    std::string url(const std::string& remotePath) const;
    std::string peer() const;

    FtpAccount m_account;
    std::chrono::milliseconds m_timeout;
    std::unique_ptr<Session> m_session;
};

} // namespace qb::net
