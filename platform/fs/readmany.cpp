#include "platform/fs/readmany.h"

#include "platform/fs/fileio.h"

#include <linux/io_uring.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

namespace qb::fileio {
namespace {

std::atomic<bool> g_allowed{true};
// The system refused a ring (or its reads) once: not asked again.
std::atomic<bool> g_unavailable{false};
thread_local bool t_usedRing = false;

// Longest read handed to the ring (the kernel's own limit is a little under 2 GB).
constexpr qint64 kRingReadBytes = qint64(1) << 30;

bool retryable(int err) {
    return err == EINTR || err == EAGAIN || err == EBUSY;
}

int enter(int ring, unsigned submit, unsigned complete, unsigned flags) {
    return int(::syscall(__NR_io_uring_enter, ring, submit, complete, flags, nullptr, 0));
}

// One thread's ring: a queue of reads going in and one of results coming
// out, both shared with the kernel.
class Ring {
  public:
    Ring() = default;
    Ring(const Ring&) = delete;
    Ring& operator=(const Ring&) = delete;
    ~Ring() { close(); }

    bool ready() {
        const pid_t pid = ::getpid();
        if (m_fd >= 0 && m_pid == pid) return true;
        // A ring inherited across fork() is the parent's: this process makes its own.
        close();
        return open(pid);
    }

    // Reads r[0, n) (n at most the ring's depth), each result in its `got`
    // (a negative errno where the kernel failed it). False, with nothing
    // read, where the ring refused the reads.
    bool read(int fd, ReadRequest* r, unsigned n) {
        const unsigned tail = *m_sqTail; // this thread alone adds to the queue
        const unsigned mask = *m_sqMask;
        for (unsigned i = 0; i < n; ++i) {
            const unsigned at = (tail + i) & mask;
            io_uring_sqe& e = m_sqes[at];
            std::memset(&e, 0, sizeof e);
            e.opcode = IORING_OP_READ;
            e.fd = fd;
            e.addr = reinterpret_cast<std::uintptr_t>(r[i].into);
            e.len = unsigned(r[i].length);
            e.off = std::uint64_t(r[i].offset);
            e.user_data = i;
            m_sqArray[at] = at;
        }
        __atomic_store_n(m_sqTail, tail + n, __ATOMIC_RELEASE);
        unsigned submitted = 0;
        while (submitted < n) {
            const int k = enter(m_fd, n - submitted, n - submitted, IORING_ENTER_GETEVENTS);
            if (k < 0) {
                if (retryable(errno)) continue;
                if (submitted > 0) break; // those taken complete all the same: collected below
                // Nothing taken: the reads leave the queue unread.
                __atomic_store_n(m_sqTail, tail, __ATOMIC_RELEASE);
                return false;
            }
            submitted += unsigned(k);
        }
        // The results, waited for: the kernel writes into the callers'
        // buffers until the last one has come.
        unsigned head = *m_cqHead, done = 0;
        for (;;) {
            const unsigned end = __atomic_load_n(m_cqTail, __ATOMIC_ACQUIRE);
            for (; head != end; ++head, ++done) {
                const io_uring_cqe& c = m_cqes[head & *m_cqMask];
                if (c.user_data < n) r[c.user_data].got = c.res;
            }
            __atomic_store_n(m_cqHead, head, __ATOMIC_RELEASE);
            if (done >= submitted) break;
            if (enter(m_fd, 0, submitted - done, IORING_ENTER_GETEVENTS) < 0 && !retryable(errno)) ::sched_yield();
        }
        // Reads the kernel never took (it stopped taking them): none of them was read.
        for (unsigned i = submitted; i < n; ++i)
            r[i].got = -EAGAIN;
        if (submitted < n) {
            close();
            return submitted > 0;
        }
        return true;
    }

  private:
    bool open(pid_t pid) {
        io_uring_params p{};
        const int fd = int(::syscall(__NR_io_uring_setup, kRingDepth, &p));
        if (fd < 0) return false;
        m_fd = fd;
        m_pid = pid;
        const std::size_t sqBytes = p.sq_off.array + p.sq_entries * sizeof(unsigned);
        const std::size_t cqBytes = p.cq_off.cqes + p.cq_entries * sizeof(io_uring_cqe);
        const bool single = (p.features & IORING_FEAT_SINGLE_MMAP) != 0;
        const auto map = [&](std::size_t bytes, off_t what) -> void* {
            void* m = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_POPULATE, fd, what);
            return m == MAP_FAILED ? nullptr : m;
        };
        m_ringsBytes = single ? std::max(sqBytes, cqBytes) : sqBytes;
        m_rings = map(m_ringsBytes, IORING_OFF_SQ_RING);
        if (!m_rings) return close(), false;
        char* cq = static_cast<char*>(m_rings);
        if (!single) {
            m_cqBytes = cqBytes;
            m_cqMap = map(cqBytes, IORING_OFF_CQ_RING);
            if (!m_cqMap) return close(), false;
            cq = static_cast<char*>(m_cqMap);
        }
        m_sqesBytes = p.sq_entries * sizeof(io_uring_sqe);
        m_sqes = static_cast<io_uring_sqe*>(map(m_sqesBytes, IORING_OFF_SQES));
        if (!m_sqes) return close(), false;
        char* sq = static_cast<char*>(m_rings);
        m_sqTail = reinterpret_cast<unsigned*>(sq + p.sq_off.tail);
        m_sqMask = reinterpret_cast<unsigned*>(sq + p.sq_off.ring_mask);
        m_sqArray = reinterpret_cast<unsigned*>(sq + p.sq_off.array);
        m_cqHead = reinterpret_cast<unsigned*>(cq + p.cq_off.head);
        m_cqTail = reinterpret_cast<unsigned*>(cq + p.cq_off.tail);
        m_cqMask = reinterpret_cast<unsigned*>(cq + p.cq_off.ring_mask);
        m_cqes = reinterpret_cast<io_uring_cqe*>(cq + p.cq_off.cqes);
        return p.sq_entries >= kRingDepth;
    }

    void close() {
        if (m_sqes) ::munmap(m_sqes, m_sqesBytes);
        if (m_cqMap) ::munmap(m_cqMap, m_cqBytes);
        if (m_rings) ::munmap(m_rings, m_ringsBytes);
        if (m_fd >= 0) ::close(m_fd);
        m_sqes = nullptr;
        m_cqMap = nullptr;
        m_rings = nullptr;
        m_fd = -1;
    }

    int m_fd = -1;
    pid_t m_pid = 0;
    void* m_rings = nullptr;
    std::size_t m_ringsBytes = 0;
    void* m_cqMap = nullptr; // the results' queue, where the kernel maps it apart
    std::size_t m_cqBytes = 0;
    io_uring_sqe* m_sqes = nullptr;
    std::size_t m_sqesBytes = 0;
    unsigned* m_sqTail = nullptr;
    unsigned* m_sqMask = nullptr;
    unsigned* m_sqArray = nullptr;
    unsigned* m_cqHead = nullptr;
    unsigned* m_cqTail = nullptr;
    unsigned* m_cqMask = nullptr;
    io_uring_cqe* m_cqes = nullptr;
};

// The requests through the ring; how many it took (their `got` set), 0
// where there is none.
std::size_t readThroughRing(int fd, std::span<ReadRequest> requests) {
    if (requests.size() < 2 || !g_allowed.load(std::memory_order_relaxed) ||
        g_unavailable.load(std::memory_order_relaxed))
        return 0;
    for (const ReadRequest& q : requests)
        if (q.length <= 0 || q.length > kRingReadBytes) return 0;
    thread_local Ring ring;
    std::size_t taken = 0;
    while (taken < requests.size()) {
        if (!ring.ready()) {
            g_unavailable = true;
            break;
        }
        const unsigned n = unsigned(std::min<std::size_t>(kRingDepth, requests.size() - taken));
        if (!ring.read(fd, requests.data() + taken, n)) {
            g_unavailable = true;
            break;
        }
        taken += n;
    }
    return taken;
}

} // namespace

bool readMany(int fd, std::span<ReadRequest> requests) {
    const std::size_t viaRing = readThroughRing(fd, requests);
    t_usedRing = viaRing > 0;
    bool ok = true;
    for (std::size_t i = 0; i < requests.size(); ++i) {
        ReadRequest& q = requests[i];
        if (i < viaRing) {
            if (q.got == q.length) {
                countRead(q.got);
                continue;
            }
            // A kernel without this kind of read says so once: not asked again.
            if (q.got == -EINVAL || q.got == -EOPNOTSUPP) g_unavailable = true;
        }
        // Not read through the ring, or only in part (a short read, an
        // error): the rest as readFully() reads it, with its errors.
        const qint64 had = i < viaRing && q.got > 0 ? q.got : 0;
        if (had > 0) countRead(had);
        const qint64 rest = readFully(fd, q.into + had, q.length - had, q.offset + had);
        q.got = rest < 0 ? -1 : had + rest;
        if (rest < 0) ok = false;
    }
    return ok;
}

bool readManyWhole(int fd, std::span<ReadRequest> requests, qint64 unit) {
    const ReadStart start = startRead(fd);
    if (!readMany(fd, requests)) return false;
    return settleReads(fd, start, requests, unit, [fd](std::span<ReadRequest> again) { return readMany(fd, again); });
}

void allowRing(bool allowed) {
    g_allowed = allowed;
}

bool lastReadUsedRing() {
    return t_usedRing;
}

} // namespace qb::fileio
