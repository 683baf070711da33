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
