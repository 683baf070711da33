#include "platform/fs/fileio.h"

#include <atomic>
#include <cstring>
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
