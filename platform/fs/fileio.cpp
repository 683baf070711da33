#include "platform/fs/fileio.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <limits>
#include <linux/fiemap.h>
#include <linux/fs.h>
#include <linux/magic.h>
#include <memory>
#include <sys/ioctl.h>
#include <sys/stat.h>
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

// What noteFile found of a file, by file descriptor (for those below the
// bound): the way passWrites waits, and whether the change time tells writes.
enum NotedWay : std::uint8_t { SearchHole = 0, LookAtExtents = 1, ChangeTimeTells = 2 };
constexpr int kNotedFiles = 4096;
std::atomic<std::uint8_t> g_noted[kNotedFiles];

// The look of startRead kept for a file's later reads (ReadStart), by file
// descriptor; `changed` 0: none kept. `notBefore`: where the clock had not
// passed the change time yet, when it will have (no look is taken sooner).
struct KeptLook {
    std::atomic<std::uint64_t> file{0};
    std::atomic<std::int64_t> changed{0};
    std::atomic<std::int64_t> notBefore{0};
};
KeptLook g_kept[kNotedFiles];

std::int64_t nanoseconds(const struct timespec& t) {
    return std::int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

} // namespace

void noteFile(int fd, bool otherComputers) {
    if (fd < 0 || fd >= kNotedFiles) return;
    struct statfs fs {};
    const bool known = ::fstatfs(fd, &fs) == 0;
    std::uint8_t way = known && fs.f_type == XFS_SUPER_MAGIC ? LookAtExtents : SearchHole;
    // The file systems whose writes set the change time under the inode lock
    // passWrites waits on, before the bytes change.
    if (known && !otherComputers)
        switch (static_cast<unsigned long>(fs.f_type)) {
        case EXT4_SUPER_MAGIC: // (ext2 and ext3 too, written by the ext4 driver)
        case BTRFS_SUPER_MAGIC:
        case TMPFS_MAGIC:
        case XFS_SUPER_MAGIC:
            way |= ChangeTimeTells;
            break;
        default:
            break;
        }
    g_kept[fd].changed.store(0, std::memory_order_relaxed);
    g_kept[fd].notBefore.store(0, std::memory_order_relaxed);
    g_noted[fd].store(way, std::memory_order_release);
}

void forgetFile(int fd) {
    if (fd < 0 || fd >= kNotedFiles) return;
    g_noted[fd].store(SearchHole, std::memory_order_relaxed);
    g_kept[fd].changed.store(0, std::memory_order_relaxed);
    g_kept[fd].notBefore.store(0, std::memory_order_relaxed);
}

void passWrites(int fd) {
    if (fd >= 0 && fd < kNotedFiles && (g_noted[fd].load(std::memory_order_relaxed) & LookAtExtents)) {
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

ReadStart startRead(int fd) {
    if (fd < 0 || fd >= kNotedFiles || !(g_noted[fd].load(std::memory_order_acquire) & ChangeTimeTells)) return {};
    KeptLook& kept = g_kept[fd];
    if (const std::int64_t changed = kept.changed.load(std::memory_order_acquire); changed != 0)
        return {kept.file.load(std::memory_order_relaxed), changed};
    struct timespec now {};
    if (::clock_gettime(CLOCK_REALTIME_COARSE, &now) != 0) return {};
    if (nanoseconds(now) < kept.notBefore.load(std::memory_order_relaxed)) return {};
    struct stat st {};
    if (::fstat(fd, &st) != 0) return {};
    // A write after this one sets a change time other than this only once
    // the clock writes take it from has passed it; on a file system that
    // keeps whole seconds (nothing below the second stored), by a second.
    const std::int64_t changed = nanoseconds(st.st_ctim);
    const std::int64_t by = st.st_ctim.tv_nsec == 0 ? 1000000000 : 1;
    if (changed == 0) return {};
    if (nanoseconds(now) < changed + by) {
        kept.notBefore.store(changed + by, std::memory_order_relaxed);
        return {};
    }
    // The writes that set it may still be under way: waited out. Every
    // write that begins from here on sets another.
    passWrites(fd);
    kept.file.store(std::uint64_t(st.st_ino), std::memory_order_relaxed);
    kept.changed.store(changed, std::memory_order_release);
    return {std::uint64_t(st.st_ino), changed};
}

namespace {

// Whether no write met a read of `fd` made after `start` was taken: the
// file's change time is as startRead saw it. Else the look is not kept.
bool noWriteSince(int fd, ReadStart start) {
    if (start.changed == 0) return false;
    // The bytes were taken before the change time is looked at (a copy out
    // of a mapping included).
    std::atomic_thread_fence(std::memory_order_seq_cst);
    struct stat st {};
    if (::fstat(fd, &st) == 0 && std::uint64_t(st.st_ino) == start.file && nanoseconds(st.st_ctim) == start.changed)
        return true;
    std::int64_t kept = start.changed;
    g_kept[fd].changed.compare_exchange_strong(kept, 0, std::memory_order_relaxed);
    return false;
}

} // namespace

bool settleReads(int fd, ReadStart start, std::span<ReadRequest> pieces, qint64 unit,
                 CallRef<bool(std::span<ReadRequest> again)> readAgain) {
    thread_local SettleScratch s;
    s.open.clear();
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (pieces[i].got < 0) return false;
        if (pieces[i].got > 0) s.open.push_back({i, 0, pieces[i].got});
    }
    if (s.open.empty() || noWriteSince(fd, start)) return true;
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
    const ReadStart start = startRead(fd);
    ReadRequest piece{offset, n, static_cast<char*>(buf), 0};
    piece.got = readFully(fd, piece.into, n, offset);
    if (piece.got <= 0) return piece.got;
    const bool ok = settleReads(fd, start, std::span<ReadRequest>(&piece, 1), unit, [fd](std::span<ReadRequest> again) {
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
