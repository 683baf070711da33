#include "platform/xbase/helper_threads.h"

#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include <unistd.h>

namespace qb::xbase {
namespace {

struct Helper {
    std::mutex m;
    std::condition_variable wake;
    std::function<void()> job; // set while the helper has one to run
};

// The kept threads of this process. Never destroyed: the threads wait for
// work to the end of the process.
struct Kept {
    pid_t pid = 0;
    std::mutex m;
    std::vector<Helper*> idle;
    int started = 0;
};

Kept& kept() {
    static std::mutex g;
    static Kept* k = nullptr;
    const std::lock_guard<std::mutex> lock(g);
    // A child made by fork() has none of its parent's threads.
    if (!k || k->pid != ::getpid()) {
        k = new Kept;
        k->pid = ::getpid();
    }
    return *k;
}

void serve(Helper* h) {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock<std::mutex> lock(h->m);
            h->wake.wait(lock, [&] { return bool(h->job); });
            job = std::move(h->job);
            h->job = nullptr;
        }
        job();
    }
}

// Up to `wanted` threads that wait for work, fresh ones started while fewer
// than kMostKept are.
std::vector<Helper*> take(Kept& k, int wanted) {
    std::vector<Helper*> got;
    const std::lock_guard<std::mutex> lock(k.m);
    while (int(got.size()) < wanted && !k.idle.empty()) {
        got.push_back(k.idle.back());
        k.idle.pop_back();
    }
    while (int(got.size()) < wanted && k.started < HelperThreads::kMostKept) {
        auto* h = new Helper;
        try {
            std::thread(serve, h).detach();
        } catch (const std::system_error&) {
            delete h;
            break; // no more threads to be had
        }
        ++k.started;
        got.push_back(h);
    }
    return got;
}

} // namespace

void HelperThreads::run(int parts, const std::function<void(int)>& part) {
    Kept& k = kept();
    const std::vector<Helper*> helpers = parts > 1 ? take(k, parts - 1) : std::vector<Helper*>();
    struct {
        std::mutex m;
        std::condition_variable over;
        std::size_t left;
    } calls;
    calls.left = helpers.size();
    for (std::size_t i = 0; i < helpers.size(); ++i) {
        Helper* h = helpers[i];
        const std::lock_guard<std::mutex> lock(h->m);
        h->job = [&, h, i] {
            part(int(i) + 1);
            {
                // Waiting again before the call counts as over, so that the
                // next call finds it.
                const std::lock_guard<std::mutex> back(k.m);
                k.idle.push_back(h);
            }
            // Told under the lock: `calls` lives on the caller's stack, gone
            // once it sees none left.
            const std::lock_guard<std::mutex> told(calls.m);
            --calls.left;
            calls.over.notify_all();
        };
        h->wake.notify_one();
    }
    part(0);
    std::unique_lock<std::mutex> lock(calls.m);
    calls.over.wait(lock, [&] { return calls.left == 0; });
}

} // namespace qb::xbase
