#pragma once
// Another PC on the same data folder: the work runs in a process of its own
// (forked, with the tables it opens itself), which has ended when this returns.
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

// True when the work ran through without an exception.
inline bool runElsewhere(const std::function<void()>& work) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        int rc = 1;
        try {
            work();
            rc = 0;
        } catch (...) {
        }
        ::_exit(rc);
    }
    int status = -1;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Another PC that stays on the data folder: `work(a, b)` runs in a process of
// its own, started once (with the tables it opens itself and keeps open),
// each time it is asked; ask() returns once the work is done, true when it
// ran through without an exception. The process ends with the object.
class ElsewhereLoop {
  public:
    explicit ElsewhereLoop(const std::function<void(long long a, long long b)>& work) {
        if (::pipe(m_ask) != 0 || ::pipe(m_done) != 0) return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(m_ask[1]);
            ::close(m_done[0]);
            long long job[2];
            while (::read(m_ask[0], job, sizeof job) == ssize_t(sizeof job)) {
                char ok = 1;
                try {
                    work(job[0], job[1]);
                } catch (...) {
                    ok = 0;
                }
                if (::write(m_done[1], &ok, 1) != 1) break;
            }
            ::_exit(0);
        }
        ::close(m_ask[0]);
        ::close(m_done[1]);
    }
    ~ElsewhereLoop() {
        if (m_pid <= 0) return;
        ::close(m_ask[1]); // the loop's read ends: the process exits
        ::waitpid(m_pid, nullptr, 0);
        ::close(m_done[0]);
    }
    ElsewhereLoop(const ElsewhereLoop&) = delete;
    ElsewhereLoop& operator=(const ElsewhereLoop&) = delete;

    bool ask(long long a, long long b) {
        const long long job[2] = {a, b};
        char ok = 0;
        return m_pid > 0 && ::write(m_ask[1], job, sizeof job) == ssize_t(sizeof job) && ::read(m_done[0], &ok, 1) == 1 &&
               ok == 1;
    }

  private:
    int m_ask[2] = {-1, -1};
    int m_done[2] = {-1, -1};
    pid_t m_pid = -1;
};
