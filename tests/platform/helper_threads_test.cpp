// The kept threads a count runs its parts on: every part that is called runs
// once and at the same time as the others, the call returns only after all
// of them, the threads serve the next call, two calls at once share them
// out, and a child made by fork() starts threads of its own.
#include "platform/xbase/helper_threads.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

using qb::xbase::HelperThreads;

namespace {

// Waits until `ready` holds, up to a bound; false when it never did.
template <class Ready>
bool waitFor(Ready&& ready) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!ready()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::yield();
    }
    return true;
}

struct Calls {
    std::mutex m;
    std::vector<int> times;             // calls of each part
    std::vector<std::thread::id> where; // the thread of each part
    std::atomic<int> started{0};
    std::atomic<int> over{0};
    bool allMet = true; // every part saw the others started
    // Calls made at the same time: each call's part 0 counts itself in here once its
    // helpers are taken, and every part waits until all the calls are that far, so that
    // no call is over before another has taken its threads.
    std::atomic<int>* together = nullptr;
    int calls = 1;

    explicit Calls(int parts) : times(std::size_t(parts), 0), where(std::size_t(parts)) {}

    // Each part waits for the others to have begun (they run at the same
    // time) and finishes a while after part 0 would have returned.
    void run(int parts, int expectRunning) {
        HelperThreads::run(parts, [&](int i) {
            {
                const std::lock_guard<std::mutex> lock(m);
                ++times[std::size_t(i)];
                where[std::size_t(i)] = std::this_thread::get_id();
            }
            ++started;
            if (together != nullptr && i == 0) ++*together;
            const bool withOthers = together == nullptr || waitFor([&] { return together->load() >= calls; });
            const bool met = withOthers && waitFor([&] { return started.load() >= expectRunning; });
            if (i > 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
            const std::lock_guard<std::mutex> lock(m);
            allMet = allMet && met;
            ++over;
        });
    }
    int called() const {
        int n = 0;
        for (const int t : times)
            n += t;
        return n;
    }
};

TEST(HelperThreads, PartsRunOnceAtTheSameTimeAndAreOverOnReturn) {
    const int most = HelperThreads::kMostKept + 1;
    std::set<std::thread::id> first;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        Calls c(most);
        c.run(most, most);
        EXPECT_EQ(c.over.load(), most);
        EXPECT_TRUE(c.allMet);
        for (int i = 0; i < most; ++i)
            EXPECT_EQ(c.times[std::size_t(i)], 1) << "part " << i;
        EXPECT_EQ(c.where[0], std::this_thread::get_id());
        std::set<std::thread::id> helpers(c.where.begin() + 1, c.where.end());
        EXPECT_EQ(helpers.size(), std::size_t(most - 1));
        EXPECT_EQ(helpers.count(std::this_thread::get_id()), 0u);
        // The same threads again.
        if (round == 0) first = helpers;
        else EXPECT_EQ(helpers, first);
    }
    // More parts than threads are kept: the others are not called.
    Calls c(most + 3);
    c.run(most + 3, most);
    EXPECT_EQ(c.called(), most);
    EXPECT_EQ(c.over.load(), most);
    EXPECT_EQ(c.times[0], 1);
    for (const int t : c.times)
        EXPECT_LE(t, 1);
    // One part: this thread alone.
    Calls one(1);
    one.run(1, 1);
    EXPECT_EQ(one.times[0], 1);
}

TEST(HelperThreads, TwoCallsAtOnceShareTheThreads) {
    const int most = HelperThreads::kMostKept + 1;
    for (int round = 0; round < 20; ++round) {
        Calls a(most), b(most);
        // Each part of a call waits for its own part 0 and for the other call's to have
        // begun: however the two threads are scheduled, both calls are under way at once.
        std::atomic<int> together{0};
        for (Calls* c : {&a, &b}) {
            c->together = &together;
            c->calls = 2;
        }
        std::thread other([&] { b.run(most, 1); });
        a.run(most, 1);
        other.join();
        for (Calls* c : {&a, &b}) {
            EXPECT_EQ(c->times[0], 1);
            EXPECT_TRUE(c->allMet);
            EXPECT_EQ(c->over.load(), c->called());
            for (const int t : c->times)
                EXPECT_LE(t, 1);
        }
        EXPECT_LE(a.called() + b.called(), 2 + HelperThreads::kMostKept);
    }
}

TEST(HelperThreads, ChildOfForkStartsItsOwn) {
    Calls parent(3);
    parent.run(3, 3); // threads kept in this process
    ASSERT_EQ(parent.over.load(), 3);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::alarm(20); // a call that waits for the parent's threads ends here
        Calls child(3);
        child.run(3, 3);
        ::_exit(child.over.load() == 3 && child.allMet ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "the child was stopped by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

} // namespace
