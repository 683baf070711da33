#include "platform/fs/fileio.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <limits>
#include <linux/fiemap.h>
#include <linux/fs.h>
#include <linux/magic.h>
#include <memory>
#include <sys/ioctl.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <vector>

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

namespace {

// The way passWrites waits, by file descriptor (for those below the bound).
enum PassWay : std::uint8_t { SearchHole = 0, LookAtExtents = 1 };
constexpr int kNotedFiles = 4096;
std::atomic<std::uint8_t> g_passWay[kNotedFiles];

} // namespace

void noteFile(int fd) {
    if (fd < 0 || fd >= kNotedFiles) return;
    struct statfs fs {};
    const bool xfs = ::fstatfs(fd, &fs) == 0 && fs.f_type == XFS_SUPER_MAGIC;
    g_passWay[fd].store(xfs ? LookAtExtents : SearchHole, std::memory_order_relaxed);
}

void forgetFile(int fd) {
    if (fd >= 0 && fd < kNotedFiles) g_passWay[fd].store(SearchHole, std::memory_order_relaxed);
}

void passWrites(int fd) {
    if (fd >= 0 && fd < kNotedFiles && g_passWay[fd].load(std::memory_order_relaxed) == LookAtExtents) {
        // XFS takes the lock for the extents, not for the search: past any
        // end, asking for none, after it took it.
        struct fiemap look {};
        look.fm_start = std::uint64_t(std::numeric_limits<off_t>::max() / 2);
        look.fm_length = 1;
        (void)::ioctl(fd, FS_IOC_FIEMAP, &look);
        return;
    }
    // Past any end the search finds nothing, after it took the lock: no
    // extents walked, and the file position stays where it was.
    (void)::lseek(fd, std::numeric_limits<off_t>::max() / 2, SEEK_HOLE);
}

namespace {

// A stretch of a piece not known yet to be as a write left it: [from, to)
// of piece `piece`.
struct Unsettled {
    std::size_t piece;
    qint64 from, to;
};

// What settleReads keeps for the next call on this thread: its lists and
// the buffer of its second reads.
struct SettleScratch {
    std::vector<Unsettled> open, next;
    std::vector<ReadRequest> again;
    std::unique_ptr<char[]> buffer;
    qint64 size = 0;
};

} // namespace

bool settleReads(int fd, std::span<ReadRequest> pieces, qint64 unit,
                 CallRef<bool(std::span<ReadRequest> again)> readAgain) {
    thread_local SettleScratch s;
    s.open.clear();
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (pieces[i].got < 0) return false;
        if (pieces[i].got > 0) s.open.push_back({i, 0, pieces[i].got});
    }
    while (!s.open.empty()) {
        passWrites(fd);
        qint64 bytes = 0;
        for (const Unsettled& u : s.open)
            bytes += u.to - u.from;
        if (s.size < bytes) {
            s.buffer = std::make_unique_for_overwrite<char[]>(std::size_t(bytes));
            s.size = bytes;
        }
        s.again.clear();
        qint64 at = 0;
        for (const Unsettled& u : s.open) {
            s.again.push_back({pieces[u.piece].offset + u.from, u.to - u.from, s.buffer.get() + at, 0});
            at += u.to - u.from;
        }
        if (!readAgain(s.again)) return false;
        s.next.clear();
        for (std::size_t k = 0; k < s.open.size(); ++k) {
            const Unsettled& u = s.open[k];
            const ReadRequest& a = s.again[k];
            ReadRequest& p = pieces[u.piece];
            if (a.got < 0) return false;
            char* const was = p.into + u.from;
            const qint64 length = u.to - u.from;
            if (a.got == length && std::memcmp(was, a.into, std::size_t(length)) == 0) continue;
            if (a.got < length) {
                // The file is shorter now: what it holds from here on, read again.
                std::memcpy(was, a.into, std::size_t(a.got));
                p.got = u.from + a.got;
                if (a.got > 0) s.next.push_back({u.piece, u.from, p.got});
                continue;
            }
            qint64 first = 0, last = length - 1;
            while (was[first] == a.into[first])
                ++first;
            while (was[last] == a.into[last])
                --last;
            std::memcpy(was + first, a.into + first, std::size_t(last - first + 1));
            if (unit <= 0) {
                s.next.push_back(u);
                continue;
            }
            // The records that differ are read again; the others stand.
            const qint64 lo = u.from + first, hi = u.from + last;
            s.next.push_back({u.piece, lo / unit * unit, std::min(u.to, (hi / unit + 1) * unit)});
        }
        std::swap(s.open, s.next);
    }
    return true;
}

qint64 readWhole(int fd, void* buf, qint64 n, qint64 offset, qint64 unit) {
    ReadRequest piece{offset, n, static_cast<char*>(buf), 0};
    piece.got = readFully(fd, piece.into, n, offset);
    if (piece.got <= 0) return piece.got;
    const bool ok = settleReads(fd, std::span<ReadRequest>(&piece, 1), unit, [fd](std::span<ReadRequest> again) {
        for (ReadRequest& a : again)
            a.got = readFully(fd, a.into, a.length, a.offset);
        return true;
    });
    return ok ? piece.got : -1;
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
