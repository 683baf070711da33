#pragma once
// What the loopback fakes share: free ports on 127.0.0.1, a server that
// accepts connections and never says a word (a stalled peer), a scratch
// folder, and a child process that is always stopped (also when the test
// process dies: the child gets SIGKILL with its parent).

#include <chrono>
#include <string>
#include <sys/types.h>
#include <vector>

namespace qbtest {

// A port on 127.0.0.1 that was free a moment ago (bound and released).
// Connecting to it is refused unless someone took it meanwhile.
int unusedPort();

// True once something accepts connections on 127.0.0.1:port.
bool waitForPort(int port, std::chrono::milliseconds limit);

// Listens on a free loopback port and never accepts: a client connects (the
// kernel completes it) and then waits for a greeting or reply that never
// comes.
class SilentServer {
  public:
    SilentServer();
    ~SilentServer();
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;
    int port() const { return m_port; }

  private:
    int m_fd = -1;
    int m_port = 0;
};

// A folder of its own under the system's temporary folder, removed with
// everything in it.
class ScratchFolder {
  public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::string& path() const { return m_path; }

  private:
    std::string m_path;
};

// A program run with its output in `logFile`; stopped (SIGTERM, then
// SIGKILL after a second) by stop() or the destructor.
class ChildProcess {
  public:
    ChildProcess(const std::vector<std::string>& argv, const std::string& logFile);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool running();
    void stop();

  private:
    pid_t m_pid = -1;
};

// The whole of a file ("" when it cannot be read).
std::string readWholeFile(const std::string& path);

} // namespace qbtest
