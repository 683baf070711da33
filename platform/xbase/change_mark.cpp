#include "platform/xbase/change_mark.h"

#include "platform/fs/fileio.h"
#include "platform/fs/paths.h"
#include "platform/xbase/environment.h"
#include "platform/xbase/intent_log.h"

#include <QFile>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <mutex>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qb::xbase {
namespace {

// A bijection of 64-bit words that spreads neighbouring inputs all over.
std::uint64_t mix(std::uint64_t z) {
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

// The process's key and the values counted on from it. A child made by
// fork() draws a key of its own: it must not store what its parent stores.
std::mutex g_keyLock;
std::uint64_t g_key = 0;
bool g_keyDrawn = false;
std::atomic<std::uint64_t> g_counted{0};
std::once_flag g_forkHook;

void drawKey() {
    std::uint64_t key = 0;
    if (::getrandom(&key, sizeof key, 0) != ssize_t(sizeof key)) {
        // No random source: the time and the process, which no two live
        // processes share.
        key = std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()) ^
              (std::uint64_t(::getpid()) << 40) ^
              std::uint64_t(std::chrono::system_clock::now().time_since_epoch().count());
    }
    g_key = key;
    g_keyDrawn = true;
}

std::uint64_t readWord(const char* at) {
    return __atomic_load_n(reinterpret_cast<const std::uint64_t*>(at), __ATOMIC_ACQUIRE);
}

} // namespace

std::uint64_t ChangeMark::newValue() {
    std::call_once(g_forkHook, [] {
        ::pthread_atfork([] { g_keyLock.lock(); }, [] { g_keyLock.unlock(); },
                         [] {
                             g_keyDrawn = false;
                             g_keyLock.unlock();
                         });
    });
    std::uint64_t key;
    {
        const std::lock_guard<std::mutex> hold(g_keyLock);
        if (!g_keyDrawn) drawKey();
        key = g_key;
    }
    for (;;) {
        // Distinct counts give distinct values (mix is a bijection); other
        // processes count from keys of their own.
        const std::uint64_t v = mix(key + g_counted.fetch_add(1, std::memory_order_relaxed));
        if (v != 0) return v;
    }
}

bool ChangeMark::open(const QString& tablePath, int tableFd, bool make) {
    close();
    const QByteArray native = QFile::encodeName(IntentLog::pathFor(tablePath));
    m_network = environment().networkFiles.value_or(paths::isSharedAcrossComputers(tableFd));
    int fd = ::open(native.constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT && make) {
        fd = ::open(native.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            // Whoever may write the table may write its mark.
            struct stat table;
            if (::fstat(tableFd, &table) == 0) {
                (void)!::fchown(fd, uid_t(-1), table.st_gid);
                (void)::fchmod(fd, table.st_mode & 0666);
            }
        } else if (errno == EEXIST) {
            fd = ::open(native.constData(), O_RDWR | O_CLOEXEC);
        }
    }
    m_writable = fd >= 0;
    if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS))
        fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    m_fd = fd;
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        close();
        return false;
    }
    if (st.st_size < kMarkEnd && m_writable) {
        // The file grows to hold the word by its last byte: a file another
        // process made longer meanwhile is not cut, and a word it stored
        // meanwhile at worst changes, which only makes readers read again.
        const char zero = 0;
        if (fileio::writeFully(fd, &zero, 1, kMarkEnd - 1)) st.st_size = kMarkEnd;
    }
    if (m_network) {
        m_directFd = ::open(native.constData(), O_RDONLY | O_DIRECT | O_CLOEXEC);
    } else if (st.st_size >= kMarkEnd) {
        const bool store = m_writable && ::posix_fallocate(fd, 0, kMarkEnd) == 0;
        void* map = ::mmap(nullptr, std::size_t(kMarkEnd), PROT_READ | (store ? PROT_WRITE : 0), MAP_SHARED, fd, 0);
        if (map != MAP_FAILED) {
            m_map = static_cast<const char*>(map);
            m_mapWritable = store;
        }
    }
    return true;
}

void ChangeMark::close() {
    if (m_map) ::munmap(const_cast<char*>(m_map), std::size_t(kMarkEnd));
    m_map = nullptr;
    m_mapWritable = false;
    if (m_directFd >= 0) ::close(m_directFd);
    m_directFd = -1;
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    m_writable = false;
}

std::uint64_t ChangeMark::now() const {
    if (m_map) return readWord(m_map + kMarkAt);
    if (m_fd < 0) return newValue();
    ++m_fileReads;
    if (m_directFd >= 0) {
        // Reads past the cache want an aligned buffer, offset and length.
        alignas(4096) char block[4096];
        ssize_t got;
        do {
            got = ::pread(m_directFd, block, sizeof block, 0);
        } while (got < 0 && errno == EINTR);
        if (got >= kMarkEnd) return readWord(block + kMarkAt);
        if (got >= 0) return 0; // no word stored yet
        if (errno != EINVAL) return newValue();
        // The file system refuses reads past the cache after all: through it,
        // as the index reads its counter there.
        ::close(m_directFd);
        m_directFd = -1;
    }
    alignas(8) char word[8];
    const qint64 got = fileio::readFully(m_fd, word, sizeof word, kMarkAt);
    if (got == qint64(sizeof word)) return readWord(word);
    return got >= 0 ? 0 : newValue();
}

bool ChangeMark::changed() {
    const std::uint64_t v = newValue();
    if (m_mapWritable) {
        __atomic_store_n(reinterpret_cast<std::uint64_t*>(const_cast<char*>(m_map) + kMarkAt), v, __ATOMIC_RELEASE);
        return true;
    }
    return m_writable && fileio::writeFully(m_fd, &v, sizeof v, kMarkAt);
}

} // namespace qb::xbase
