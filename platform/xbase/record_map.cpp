#include "platform/xbase/record_map.h"

#include "platform/fs/fileio.h"
#include "platform/fs/paths.h"
#include "platform/xbase/environment.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdint>
#include <csignal>
#include <cstring>
#include <mutex>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qb::xbase {
namespace {

std::uintptr_t pageSize() {
    static const long page = ::sysconf(_SC_PAGESIZE);
    return std::uintptr_t(page > 0 ? page : 4096);
}

// A fault while reading a mapping under a guard (the file was cut short
// under it) puts a page of zeros in place and returns to the read, which
// then finds zeros; the guard notes it. Faults elsewhere go to whatever
// handled them before.
// The innermost guard of this thread, if one is held.
thread_local MappingGuard* t_guard = nullptr;
struct sigaction g_previous;
std::once_flag g_installed;

void onBusFault(int sig, siginfo_t* info, void* context) {
    const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
    for (MappingGuard* g = t_guard; g; g = g->outer()) {
        // Returning retries the read, which now finds zeros.
        if (g->covers(address) && g->zeroPageAt(address)) return;
    }
    if (g_previous.sa_flags & SA_SIGINFO) {
        if (g_previous.sa_sigaction) {
            g_previous.sa_sigaction(sig, info, context);
            return;
        }
    } else if (g_previous.sa_handler != SIG_DFL && g_previous.sa_handler != SIG_IGN) {
        g_previous.sa_handler(sig);
        return;
    }
    // The default action: returning retries the access, which now ends the process.
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    ::sigaction(SIGBUS, &dfl, nullptr);
}

void installHandler() {
    std::call_once(g_installed, [] {
        struct sigaction sa {};
        sa.sa_sigaction = onBusFault;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_SIGINFO | SA_NODEFER;
        ::sigaction(SIGBUS, &sa, &g_previous);
    });
}

// The choice of BlockWay, and while there is none, the cheapest block of
// each way (ns per MB) and how many were timed.
std::atomic<int> g_way{BlockWay::Unknown};
std::atomic<std::int64_t> g_best[2] = {INT64_MAX, INT64_MAX};
std::atomic<int> g_timed[2] = {0, 0};
std::mutex g_timing;

} // namespace

BlockWay::Way BlockWay::chosen() {
    return Way(g_way.load(std::memory_order_relaxed));
}

BlockWay::Way BlockWay::toTime() {
    const Way way = chosen();
    if (way != Unknown) return way;
    // The mapping first: the file's blocks are timed beside it.
    return g_timed[1].load(std::memory_order_relaxed) <= g_timed[0].load(std::memory_order_relaxed) ? Mapping : File;
}

void BlockWay::timed(Way way, std::int64_t ns, std::int64_t bytes) {
    if (way == Unknown || bytes <= 0) return;
    const std::lock_guard<std::mutex> lock(g_timing);
    if (chosen() != Unknown) return;
    const int i = way == File ? 0 : 1;
    // The cheapest of each way: a block the machine held up (other work on
    // the core) says little about the way.
    g_best[i] = std::min<std::int64_t>(g_best[i], ns * (std::int64_t(1) << 20) / bytes);
    ++g_timed[i];
    if (g_timed[0] >= kTimedBlocks && g_timed[1] >= kTimedBlocks)
        g_way = g_best[1] < g_best[0] ? Mapping : File;
}

void BlockWay::choose(Way way) {
    const std::lock_guard<std::mutex> lock(g_timing);
    g_way = way;
    g_best[0] = g_best[1] = INT64_MAX;
    g_timed[0] = g_timed[1] = 0;
}

MappingGuard::MappingGuard(const char* begin, std::size_t length)
    : m_begin(reinterpret_cast<std::uintptr_t>(begin)), m_end(m_begin + length),
      m_page(pageSize()), m_outer(t_guard) {
    installHandler();
    t_guard = this;
    std::atomic_signal_fence(std::memory_order_seq_cst);
}

MappingGuard::~MappingGuard() {
    std::atomic_signal_fence(std::memory_order_seq_cst);
    t_guard = m_outer;
}

bool MappingGuard::zeroPageAt(std::uintptr_t address) {
    // mmap is a plain system call, safe in a handler.
    void* page = reinterpret_cast<void*>(address & ~(m_page - 1));
    if (::mmap(page, m_page, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) == MAP_FAILED) return false;
    m_faulted = 1;
    return true;
}

int RecordMap::readsBeforeMapOf(int fd) {
    // Each page first read through a mapping costs a fault, dearer than a
    // read of the file (how much dearer differs widely between machines: on
    // a paravirtualized guest four times and more); it pays where the handle
    // goes on to read the file's pages over and over, or reads them in order
    // (a page holds several records). So a handle maps the file once most of
    // its reads found pages it had read before, or once it read in order;
    // one that reads records scattered over a large file, even a hundred
    // thousand of a million, never does, unless it reads more records than
    // the file has pages.
    struct stat st;
    const std::int64_t pages = ::fstat(fd, &st) == 0 ? std::int64_t(st.st_size) / std::int64_t(pageSize()) : 0;
    m_seen.assign(std::size_t(std::min<std::int64_t>(pages, std::int64_t(1) << 30) / 64 + 1), 0);
    return int(std::clamp<std::int64_t>(pages, kReadsBeforeMap, std::int64_t(1) << 30));
}

bool RecordMap::makeMap(int fd) {
    if (environment().networkFiles.value_or(paths::isSharedAcrossComputers(fd))) {
        m_refused = true;
        return false;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || st.st_size <= 0) return false;
    void* map = ::mmap(nullptr, std::size_t(st.st_size), PROT_READ, MAP_SHARED, fd, 0);
    if (map == MAP_FAILED) {
        m_refused = true;
        return false;
    }
    installHandler();
    m_base = static_cast<const char*>(map);
    m_length = std::size_t(st.st_size);
    m_fd = fd;
    m_pastEnd = 0;
    return true;
}

bool RecordMap::readAndWorth(int fd, std::uint64_t offset, std::size_t n) {
    if (m_readsBeforeMap == 0) m_readsBeforeMap = readsBeforeMapOf(fd);
    m_inOrder = offset >= m_lastEnd && offset <= m_lastEnd + pageSize() ? m_inOrder + 1 : 0;
    m_lastEnd = offset + n;
    const std::uint64_t page = offset / pageSize();
    if (page / 64 < m_seen.size()) {
        std::uint64_t& word = m_seen[std::size_t(page / 64)];
        const std::uint64_t bit = std::uint64_t(1) << (page % 64);
        m_again += (word & bit) ? 1 : 0;
        word |= bit;
    }
    ++m_reads;
    return m_inOrder >= kReadsBeforeMap || (m_again >= kReadsBeforeMap && 2 * m_again >= m_reads) ||
           m_reads >= m_readsBeforeMap;
}

bool RecordMap::read(int fd, std::uint64_t offset, char* out, std::size_t n, bool whole) {
    if (m_base && m_fd != fd) drop();
    if (!m_base) {
        if (m_refused || !readAndWorth(fd, offset, n) || !makeMap(fd)) return false;
        m_seen = {};
    }
    if (offset + n > m_length) {
        // Records appended since the mapping was made: the file for now, a
        // larger mapping once they are read often.
        if (++m_pastEnd < kReadsBeforeMap) return false;
        drop();
        m_reads = kReadsBeforeMap;
        if (!makeMap(fd) || offset + n > m_length) return false;
    }
    return copyOut(fd, std::span<const std::uint64_t>(&offset, 1), out, n, whole);
}

bool RecordMap::readBlock(int fd, std::uint64_t offset, char* out, std::size_t n, bool whole) {
    if (m_base && m_fd != fd) drop();
    if (!m_base) {
        if (m_refused || !makeMap(fd)) return false;
        m_seen = {};
    }
    return offset + n <= m_length && copyOut(fd, std::span<const std::uint64_t>(&offset, 1), out, n, whole);
}

bool RecordMap::readScattered(int fd, std::span<const std::uint64_t> offsets, char* out, std::size_t n, bool whole) {
    if (m_base && m_fd != fd) drop();
    if (!m_base) {
        // Counted as reads one by one would be: the mapping is made once
        // it pays, and not before the walks read a few hundred records (a
        // grid showing its first rows would pay the faults of a fresh
        // mapping for a few dozen).
        if (m_refused) return false;
        bool worth = false;
        for (const std::uint64_t offset : offsets)
            worth = readAndWorth(fd, offset, n) || worth;
        m_walkReads += offsets.size();
        if (!worth || m_walkReads < kWalkReadsBeforeMap || !makeMap(fd)) return false;
        m_seen = {};
    }
    for (const std::uint64_t offset : offsets)
        if (offset + n > m_length) return false;
    return copyOut(fd, offsets, out, n, whole);
}

bool RecordMap::copyOut(int fd, std::span<const std::uint64_t> offsets, char* out, std::size_t n, bool whole) {
    // A file cut short under the mapping faults: its pages read as zeros
    // from then on, and the copy answers "not read" (the caller reads the
    // file), the mapping dropped.
    const MappingGuard guard(m_base, m_length);
    // Records scattered over the file miss the caches each: asked for all at
    // once, their lines come in side by side rather than one record's after
    // another's.
    if (offsets.size() > 1)
        for (const std::uint64_t offset : offsets)
            for (std::size_t at = 0; at < n; at += 64)
                __builtin_prefetch(m_base + offset + at);
    const fileio::ReadStart start = whole ? fileio::startRead(fd) : fileio::ReadStart{};
    char* to = out;
    for (const std::uint64_t offset : offsets) {
        std::memcpy(to, m_base + offset, n);
        to += n;
    }
    bool settled = true;
    if (whole) {
        // A copy out of the mapping meets a write under way as a read of the
        // file does: settled as a read of the file is (fileio::settleReads),
        // a second look at each record, where one is wanted, taken where it
        // lies in the mapping. One look serves all the records.
        thread_local std::vector<fileio::ReadRequest> pieces;
        pieces.resize(offsets.size());
        for (std::size_t i = 0; i < offsets.size(); ++i)
            pieces[i] = {qint64(offsets[i]), qint64(n), out + i * n, qint64(n)};
        settled = fileio::settleReads(fd, start, pieces, 0, [this](std::span<fileio::ReadRequest> again) {
            for (fileio::ReadRequest& a : again) {
                a.into = const_cast<char*>(m_base) + a.offset;
                a.got = a.length;
            }
            return true;
        });
    }
    if (guard.faulted() || !settled) {
        drop();
        return false;
    }
    fileio::countRead(qint64(n * offsets.size()));
    // Zeros at either end are what a file cut short shows inside its last page.
    for (std::size_t i = 0; i < offsets.size(); ++i)
        if (n != 0 && (out[i * n] == 0 || out[i * n + n - 1] == 0)) return false;
    return true;
}

void RecordMap::drop() {
    if (m_base) ::munmap(const_cast<char*>(m_base), m_length);
    m_base = nullptr;
    m_length = 0;
    m_fd = -1;
    m_reads = 0;
    m_readsBeforeMap = 0;
    m_inOrder = 0;
    m_lastEnd = 0;
    m_again = 0;
    m_seen = {};
    m_pastEnd = 0;
    m_walkReads = 0;
    m_refused = false;
}

} // namespace qb::xbase
