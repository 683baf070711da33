#include "platform/fs/fileio.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <unistd.h>

namespace qb::fileio {

namespace {
std::atomic<qint64> g_bytesRead{0};
std::atomic<std::uint64_t> g_writes{0};
}

std::uint64_t writesMade() {
    return g_writes.load(std::memory_order_acquire);
}

qint64 bytesRead() {
    return g_bytesRead.load(std::memory_order_relaxed);
}

void countRead(qint64 n) {
    g_bytesRead.fetch_add(n, std::memory_order_relaxed);
}

qint64 readFully(int fd, void* buf, qint64 n, qint64 offset) {
    char* out = static_cast<char*>(buf);
    qint64 done = 0;
    while (done < n) {
        const ssize_t r = ::pread(fd, out + done, size_t(n - done), off_t(offset + done));
        if (r < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        if (r == 0) break;
        done += r;
    }
    countRead(done);
    return done;
}

void passWrites(int fd) {
    // Past any end the search finds nothing, after it took the lock: no
    // extents walked, and the file position stays where it was.
    (void)::lseek(fd, std::numeric_limits<off_t>::max() / 2, SEEK_HOLE);
}

qint64 readWhole(int fd, void* buf, qint64 n, qint64 offset, qint64 unit) {
    char* const out = static_cast<char*>(buf);
    qint64 got = readFully(fd, out, n, offset);
    if (got <= 0) return got;
    if (unit <= 0 || unit > n) unit = n;
    // The second reads go into a buffer this thread keeps.
    thread_local std::unique_ptr<char[]> again;
    thread_local qint64 againSize = 0;
    if (againSize < n) {
        again = std::make_unique_for_overwrite<char[]>(std::size_t(n));
        againSize = n;
    }
    // [lo, hi): the units not known yet to be as a write left them, each
    // read in one read.
    qint64 lo = 0, hi = got;
    for (;;) {
        passWrites(fd);
        // The writes the read before met are over, those this one meets
        // began after the wait: a unit alike in both is what the file held
        // while no write was under way (short of a write putting back,
        // within the two reads, the very bytes another one changed).
        const qint64 now = readFully(fd, again.get(), hi - lo, offset + lo);
        if (now < 0) return now;
        if (now < hi - lo) {
            // The file is shorter now (something outside cut it): what it
            // holds from here on, checked again.
            std::memcpy(out + lo, again.get(), std::size_t(now));
            got = hi = lo + now;
            if (now == 0) return got;
            continue;
        }
        if (std::memcmp(out + lo, again.get(), std::size_t(hi - lo)) == 0) return got;
        qint64 first = lo, last = hi - 1;
        while (out[first] == again[first - lo])
            ++first;
        while (out[last] == again[last - lo])
            --last;
        // The units that differ are read again; the others stand.
        const qint64 from = first / unit * unit, to = std::min(hi, (last / unit + 1) * unit);
        std::memcpy(out + from, again.get() + (from - lo), std::size_t(to - from));
        lo = from;
        hi = to;
    }
}

bool writeFully(int fd, const void* buf, qint64 n, qint64 offset) {
    // Counted before the bytes change: a reader that finds the count as it
    // was after its read knows no write of this process began since.
    g_writes.fetch_add(1, std::memory_order_acq_rel);
    const char* in = static_cast<const char*>(buf);
    qint64 done = 0;
    while (done < n) {
        const ssize_t w = ::pwrite(fd, in + done, size_t(n - done), off_t(offset + done));
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (w == 0) {
            // Nothing written and no error: it would never finish.
            errno = EIO;
            return false;
        }
        done += w;
    }
    return true;
}

QString errorText(int err) {
    return QString::fromLocal8Bit(std::strerror(err));
}

} // namespace qb::fileio
