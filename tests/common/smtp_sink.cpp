/*
 * Runs the Python mail sink as a child process and reads back what it leaves on disk. The
 * constructor picks a port, starts the script and waits until it answers; ready() tells whether
 * that worked. Script and test share only a scratch folder: the script's output goes to the log,
 * and each message is an .eml file with an .env file of the same stem.
 */
#include "common/smtp_sink.h"

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <thread>

namespace qbtest {

SmtpSink::SmtpSink(const SinkOptions& options) {
    m_folder = m_scratch.path() + "/mail";
    m_logFile = m_scratch.path() + "/smtp.log";
    std::filesystem::create_directories(m_folder);
    // unusedPort() releases the port before the script binds it, so another program can take it in
    // between. Each new attempt therefore picks a new port.
    for (int attempt = 0; attempt < 3 && !m_ready; ++attempt) {
        m_port = unusedPort();
        std::vector<std::string> argv{"/usr/bin/python3", QB_TESTS_COMMON_DIR "/smtp_sink.py",
                                      "--port",           std::to_string(m_port),
                                      "--folder",         m_folder};
        for (const std::string& a : options.refuse) {
            argv.push_back("--refuse");
            argv.push_back(a);
        }
        if (options.startTls) {
            argv.push_back("--tls");
            argv.push_back(QB_TESTS_COMMON_DIR "/loopback-cert.pem");
            argv.push_back(QB_TESTS_COMMON_DIR "/loopback-key.pem");
        }
        if (options.password) {
            argv.push_back("--password");
            argv.push_back(*options.password);
        }
        m_process = std::make_unique<ChildProcess>(argv, m_logFile);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        // Both signs are needed, as a connection alone could be answered by another program on
        // that port. A child that exits early ends the wait before the 15 seconds are up.
        while (!m_ready && m_process->running() && std::chrono::steady_clock::now() < until)
            m_ready = log().find("ready") != std::string::npos &&
                      waitForPort(m_port, std::chrono::milliseconds(200));
        if (!m_ready) {
            m_process->stop();
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
}

SmtpSink::~SmtpSink() {
    if (m_process) m_process->stop();
}

std::string SmtpSink::log() const {
    return readWholeFile(m_logFile);
}

std::vector<SinkMessage> SmtpSink::messages() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(m_folder))
        if (e.path().extension() == ".eml") names.push_back(e.path().stem().string());
    // A directory is listed in no defined order, so the stems are sorted as text; arrival order
    // rests on the script's file names sorting that way.
    std::sort(names.begin(), names.end());
    std::vector<SinkMessage> out;
    for (const std::string& n : names) {
        SinkMessage m;
        m.data = readWholeFile(m_folder + "/" + n + ".eml");
        std::istringstream env(readWholeFile(m_folder + "/" + n + ".env"));
        for (std::string line; std::getline(env, line);) {
            if (line.rfind("from=", 0) == 0)
                m.from = line.substr(5);
            else if (line.rfind("to=", 0) == 0)
                m.to.push_back(line.substr(3));
            else if (line.rfind("peer=", 0) == 0)
                m.peerPort = std::stoi(line.substr(5));
        }
        out.push_back(std::move(m));
    }
    return out;
}

} // namespace qbtest
