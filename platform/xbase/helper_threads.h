#pragma once
// Threads a pass over a table runs its parts on, kept from one pass to the
// next. A thread started for each pass costs its start, and what the thread
// keeps for its reads (KeptBuffer, the second buffer of fileio::readWhole)
// is fresh memory again, each 4 KB page faulting at its first touch: on a
// paravirtualized guest several milliseconds a pass, more than a count of
// a hundred thousand records takes otherwise.

#include <functional>

namespace qb::xbase {

class HelperThreads {
  public:
    // At most this many threads are kept; a call that wants more while all
    // are busy goes with fewer.
    static constexpr int kMostKept = 3;

    // Calls part(0) on this thread and part(1) .. part(parts - 1) each on a
    // kept thread at the same time, as many as can be had (a part that gets
    // no thread is not called: the parts must share out the work among
    // those that run); returns once every call is over.
    static void run(int parts, const std::function<void(int)>& part);
};

} // namespace qb::xbase
