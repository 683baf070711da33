/*
 * Gives the tests loopback ports, a listening socket, temporary folders and child processes, the
 * last three released by their destructors. A caller takes a port from unusedPort(), starts a
 * child told to listen on it, and polls with waitForPort() until a connection succeeds. A socket,
 * folder or fork that fails leaves -1 or an empty path, which the destructors test before they
 * release anything.
 */
#include "common/loopback.h"

#include <arpa/inet.h>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <netinet/in.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace qbtest {

namespace {

sockaddr_in loopback(int port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}

// A socket bound to a free loopback port; -1 on failure.
int boundSocket(int& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    sockaddr_in a = loopback(0);
    socklen_t len = sizeof a;
    // Port 0 lets the kernel pick a free port, and getsockname writes the pick back into `a`.
    // `port` is set only on success, so unusedPort() returns 0 on failure.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
        ::close(fd);
        return -1;
    }
    port = ntohs(a.sin_port);
    return fd;
}

} // namespace

int unusedPort() {
    int port = 0;
    const int fd = boundSocket(port);
    if (fd >= 0) ::close(fd);
    return port;
}

bool waitForPort(int port, std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
        // Each try takes a new socket, since one whose connect failed can't portably be reused.
        // With a limit of 200 ms and immediate refusals this makes about four tries.
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        const sockaddr_in a = loopback(port);
        const bool up = ::connect(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0;
        ::close(fd);
        if (up) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

SilentServer::SilentServer() {
    m_fd = boundSocket(m_port);
    if (m_fd >= 0 && ::listen(m_fd, 16) != 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

SilentServer::~SilentServer() {
    if (m_fd >= 0) ::close(m_fd);
}

ScratchFolder::ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qbnet-XXXXXX").string();
    // mkdtemp fills in the X's in place, so it needs a writable string. On failure m_path stays
    // empty and the destructor removes nothing.
    if (::mkdtemp(pattern.data())) m_path = pattern;
}

ScratchFolder::~ScratchFolder() {
    std::error_code ec;
    if (!m_path.empty()) std::filesystem::remove_all(m_path, ec);
}

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::string& logFile) {
    // Everything the child needs is made before the fork: between fork and
    // exec only system calls are safe in a process with threads.
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const pid_t parent = ::getpid();
    m_pid = ::fork();
    if (m_pid != 0) return;
    // The child: dies with the test process, writes into the log.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // If the parent died before prctl took effect, no death signal would come, so the child checks
    // that its parent is still the same.
    if (::getppid() != parent) ::_exit(127);
    const int log = ::open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (log >= 0) {
        ::dup2(log, STDOUT_FILENO);
        ::dup2(log, STDERR_FILENO);
        ::close(log);
    }
    ::execv(args[0], args.data());
    ::_exit(127);
}

ChildProcess::~ChildProcess() {
    stop();
}

bool ChildProcess::running() {
    if (m_pid <= 0) return false;
    int status = 0;
    // This also reaps an exited child. Its pid may then be reused, so m_pid is cleared to keep
    // stop() from signalling a stranger.
    if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
        m_pid = -1;
        return false;
    }
    return true;
}

void ChildProcess::stop() {
    if (m_pid <= 0) return;
    ::kill(m_pid, SIGTERM);
    // 100 polls of 10 ms give the child about one second to exit before SIGKILL.
    for (int i = 0; i < 100; ++i) {
        int status = 0;
        if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(m_pid, SIGKILL);
    int status = 0;
    ::waitpid(m_pid, &status, 0);
    m_pid = -1;
}

std::string readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace qbtest
