#pragma once
// pyftpdlib (Debian's, through /usr/bin/python3) on 127.0.0.1 and a free
// port, serving a scratch folder to one user with write rights; passive and
// active mode both work. Started by the constructor (bounded wait), stopped
// by the destructor. Its command log (debug level) is kept for the test:
// log() shows "PORT" or "PASV"/"EPSV", "STOR", "SIZE" as the client sent them.
//
//   FtpServer ftp("picload", "img8093");
//   ASSERT_TRUE(ftp.ready()) << ftp.log();
//   … qb::net::FtpAccount{"127.0.0.1", ftp.port(), "picload", "img8093"} …
//   readWholeFile(ftp.root() + "/test.jpg")

#include "common/loopback.h"

#include <memory>
#include <string>

namespace qbtest {

class FtpServer {
  public:
    FtpServer(const std::string& user, const std::string& password);
    ~FtpServer();

    bool ready() const { return m_ready; }
    int port() const { return m_port; }
    const std::string& root() const { return m_root; } // the served folder
    std::string log() const;
    // Stops the server; later connections are refused.
    void stop();

  private:
    ScratchFolder m_scratch;
    std::string m_root;
    std::string m_logFile;
    int m_port = 0;
    bool m_ready = false;
    std::unique_ptr<ChildProcess> m_process;
};

} // namespace qbtest
