/*
 * Wraps flock() for the open mode of a file and open-file-description range locks for everything
 * finer. Waiting is done by polling: lockRange repeats a single non-blocking try with growing
 * pauses until its deadline, while tryLockRange makes just that one try. The scheme3 functions
 * only compute where the lock bytes lie; the caller passes the result to the range functions.
 */
#include "platform/xbase/locks.h"

#include <QThread>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace qb::xbase::locks {
namespace {

struct flock makeLock(short type, std::uint64_t offset, std::uint64_t length) {
    struct flock fl;
    std::memset(&fl, 0, sizeof fl);
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = off_t(offset);
    fl.l_len = off_t(length);
    fl.l_pid = 0; // required by F_OFD_*
    return fl;
}

short typeOf(Kind kind) { return kind == Kind::Read ? F_RDLCK : F_WRLCK; }

// 0 granted, EAGAIN/EACCES busy, other errno a failure.
int tryOnce(int fd, std::uint64_t offset, std::uint64_t length, Kind kind) {
    struct flock fl = makeLock(typeOf(kind), offset, length);
    for (;;) {
        if (::fcntl(fd, F_OFD_SETLK, &fl) == 0) return 0;
        // A signal that interrupts the call says nothing about the lock, so the try is repeated
        // instead of being reported as busy.
        if (errno != EINTR) return errno;
    }
}

} // namespace

Status lockOpenMode(int fd, bool exclusive) {
    for (;;) {
        if (::flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) == 0) return Status::ok();
        if (errno == EINTR) continue;
        // Only a conflicting handle gives the Open error; other refusals are reported as Io, so a
        // caller can tell a busy table from a failing system.
        if (errno == EWOULDBLOCK)
            return {ErrorCode::Open, exclusive ? QStringLiteral("the table is in use")
                                               : QStringLiteral("the table is opened exclusively by another user")};
        return {ErrorCode::Io, fileio::errorText()};
    }
}

void unlockOpenMode(int fd) { ::flock(fd, LOCK_UN); }

Status lockRange(int fd, std::uint64_t offset, std::uint64_t length, Kind kind, std::chrono::milliseconds wait,
                 const std::function<QString()>& failText) {
    using Clock = std::chrono::steady_clock;
    // The deadline is looked at only after a try, so a zero wait still tries once.
    const Clock::time_point deadline = Clock::now() + wait;
    int pauseUs = 200;
    for (;;) {
        const int err = tryOnce(fd, offset, length, kind);
        if (err == 0) return Status::ok();
        if (err != EAGAIN && err != EACCES) return {ErrorCode::Io, fileio::errorText(err)};
        const Clock::time_point now = Clock::now();
        if (now >= deadline) return {ErrorCode::LockFailed, failText()};
        // Short pauses first (the holder usually lets go within a write), then
        // at most 20 ms, never past the deadline.
        auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - now).count();
        QThread::usleep(static_cast<unsigned long>(std::min<long long>(pauseUs, std::max<long long>(left, 1))));
        // The pauses run 200, 400, 800 microseconds and so on up to 12800, then stay at 20000.
        pauseUs = std::min(pauseUs * 2, 20000);
    }
}

// False also covers a failure of the system call, not just a busy range.
bool tryLockRange(int fd, std::uint64_t offset, std::uint64_t length, Kind kind) {
    return tryOnce(fd, offset, length, kind) == 0;
}

void unlockRange(int fd, std::uint64_t offset, std::uint64_t length) {
    struct flock fl = makeLock(F_UNLCK, offset, length);
    while (::fcntl(fd, F_OFD_SETLK, &fl) != 0 && errno == EINTR) {
    }
}

// The kernel sets l_type to F_UNLCK when the lock could be had. Locks of this same description
// never conflict and so do not show; a failed query also returns false.
bool isRangeLockedByOther(int fd, std::uint64_t offset, std::uint64_t length, Kind kind) {
    struct flock fl = makeLock(typeOf(kind), offset, length);
    if (::fcntl(fd, F_OFD_GETLK, &fl) != 0) return false;
    return fl.l_type != F_UNLCK;
}

namespace scheme3 {

// Record numbers start at 1. With a production index they count down from the header byte, record
// 1 at 0x7FFFFFFD; without one, record 3 of a table with a 296-byte header and 50-byte records
// locks 0x40000000 + 396.
std::uint64_t recordOffset(bool productionIndex, std::uint32_t recno, std::uint32_t headerLength,
                           std::uint32_t recordLength) {
    if (productionIndex) return 0x7FFFFFFEull - recno;
    return 0x40000000ull + headerLength + std::uint64_t(recno - 1) * recordLength;
}

std::uint64_t headerOffset(bool productionIndex) { return productionIndex ? 0x7FFFFFFEull : 0x40000000ull; }

// With fileLockLength this covers record bytes but not the header byte: 0x77FFFFFF up to
// 0x7FFFFFFD with a production index, 0x40000001 up to 0x7FFFFFFD without.
std::uint64_t fileLockOffset(bool productionIndex) { return productionIndex ? 0x77FFFFFFull : 0x40000001ull; }

std::uint64_t fileLockLength(bool productionIndex) { return productionIndex ? 0x07FFFFFFull : 0x3FFFFFFDull; }

} // namespace scheme3

} // namespace qb::xbase::locks
