/*
 * Starts pyftpdlib as a child process on an unused port and polls until it accepts connections,
 * with up to three tries. If none succeeds, the object still exists but is not ready.
 */
#include "common/ftp_server.h"

#include <filesystem>

namespace qbtest {

FtpServer::FtpServer(const std::string& user, const std::string& password) {
    m_root = m_scratch.path() + "/root";
    m_logFile = m_scratch.path() + "/ftp.log";
    std::filesystem::create_directories(m_root);
    // A port taken by someone else between choosing and binding: try another.
    for (int attempt = 0; attempt < 3 && !m_ready; ++attempt) {
        m_port = unusedPort();
        m_process = std::make_unique<ChildProcess>(
            std::vector<std::string>{"/usr/bin/python3", "-m", "pyftpdlib", "-D", "-i", "127.0.0.1", "-p",
                                     std::to_string(m_port), "-w", "-d", m_root, "-u", user, "-P", password},
            m_logFile);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        // Ends early when the child exits, as it does when its port is taken, so a lost port costs
        // one probe of about 200 ms rather than the full 15 seconds.
        while (!m_ready && m_process->running() && std::chrono::steady_clock::now() < until)
            m_ready = waitForPort(m_port, std::chrono::milliseconds(200));
        if (!m_ready) m_process->stop();
    }
}

FtpServer::~FtpServer() {
    stop();
}

void FtpServer::stop() {
    if (m_process) m_process->stop();
}

std::string FtpServer::log() const {
    return readWholeFile(m_logFile);
}

} // namespace qbtest
