#include "platform/xbase/nsx_index.h"

#include "platform/fs/paths.h"
#include "platform/xbase/environment.h"
#include "platform/xbase/locks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace qb::xbase {

using nsx::Page;
using PageP = std::shared_ptr<Page>;

namespace {

constexpr int kPage = nsx::kPageSize;

int cmpEntry(const std::uint8_t* ka, std::uint32_t ra, const std::uint8_t* kb, std::uint32_t rb, int ks) {
    const int c = nsx::compareKeys(ka, kb, std::size_t(ks));
    if (c) return c;
    return ra < rb ? -1 : (ra > rb ? 1 : 0);
}

// First index whose entry is >= (key, recno).
int lowerBound(const Page& p, const std::uint8_t* key, std::uint32_t recno, int ks) {
    int lo = 0, hi = p.count();
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (cmpEntry(p.key(mid, ks), p.recnos[std::size_t(mid)], key, recno, ks) < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

// First index whose key, on its first `len` bytes, is >= key (strict: > key).
int prefixBound(const Page& p, const std::uint8_t* key, int len, int ks, bool strict) {
    int lo = 0, hi = p.count();
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        const int c = len ? nsx::compareKeys(p.key(mid, ks), key, std::size_t(len)) : 0;
        if (c < 0 || (strict && c == 0))
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

std::size_t pageMemory(const Page& p) {
    return p.keys.capacity() + p.recnos.capacity() * 4 + p.children.capacity() * 4 + p.bodies.capacity() * sizeof(nsx::Body) +
           p.pred.capacity() + p.raw.capacity() + 160;
}

void setKeyAt(Page& p, int i, const std::uint8_t* key, std::uint32_t recno, int ks) {
    std::memcpy(p.keys.data() + std::size_t(i) * std::size_t(ks), key, std::size_t(ks));
    p.recnos[std::size_t(i)] = recno;
}

void insertEntry(Page& p, int i, const std::uint8_t* key, std::uint32_t recno, int ks) {
    p.keys.insert(p.keys.begin() + std::ptrdiff_t(i) * ks, key, key + ks);
    p.recnos.insert(p.recnos.begin() + i, recno);
}

void eraseEntry(Page& p, int i, int ks) {
    p.keys.erase(p.keys.begin() + std::ptrdiff_t(i) * ks, p.keys.begin() + std::ptrdiff_t(i + 1) * ks);
    p.recnos.erase(p.recnos.begin() + i);
}

// Leaf body bookkeeping after entry i changed its previous key or appeared.
void refreshBody(Page& leaf, int i, int ks, std::uint8_t trail) {
    if (i < 0 || i >= leaf.count()) return;
    const std::uint8_t* prev = i ? leaf.key(i - 1, ks) : (leaf.hasPred ? leaf.pred.data() : nullptr);
    const nsx::Body b = nsx::entryBody(prev, leaf.key(i, ks), ks, trail);
    leaf.bodyTotal += b.size - leaf.bodies[std::size_t(i)].size;
    leaf.bodies[std::size_t(i)] = b;
}

// A leaf keeping its page bytes has the entry spliced into them; one that
// does not (or whose bytes no longer fit) gets the bookkeeping its size and
// a split need.
void leafInsert(Page& leaf, int i, const std::uint8_t* key, std::uint32_t recno, int ks, std::uint8_t trail) {
    insertEntry(leaf, i, key, recno, ks);
    if (leaf.bodiesValid) {
        leaf.bodies.insert(leaf.bodies.begin() + i, nsx::Body{});
        refreshBody(leaf, i, ks, trail);
        refreshBody(leaf, i + 1, ks, trail);
    }
    const int need = nsx::recnoWidth(recno);
    if (need > leaf.recLen) leaf.recLen = std::uint8_t(need);
    if (nsx::spliceLeaf(leaf, i, 0, 1, ks, trail))
        leaf.rawKept = true;
    else
        nsx::ensureBodies(leaf, ks, trail);
}

// A leaf's entry i leaves: its size goes from the bookkeeping, when there
// is some. A leaf only shrinks when an entry leaves (the next entry, coded
// against the key before instead, never grows by more than the leaving one
// took), so the sizes are first computed where an entry comes in.
void dropBody(Page& leaf, int i) {
    if (!leaf.bodiesValid) return;
    leaf.bodyTotal -= leaf.bodies[std::size_t(i)].size;
    leaf.bodies.erase(leaf.bodies.begin() + i);
}

void leafErase(Page& leaf, int i, int ks, std::uint8_t trail) {
    dropBody(leaf, i);
    eraseEntry(leaf, i, ks);
    if (leaf.bodiesValid) refreshBody(leaf, i, ks, trail);
    if (nsx::spliceLeaf(leaf, i, 1, 0, ks, trail)) leaf.rawKept = true;
}

void setPred(Page& leaf, const std::uint8_t* pred, int ks) {
    leaf.hasPred = pred != nullptr;
    if (pred)
        leaf.pred.assign(pred, pred + ks);
    else
        leaf.pred.clear();
}

int widthFor(const Page& leaf) {
    std::uint32_t top = 0;
    for (std::uint32_t r : leaf.recnos)
        top = std::max(top, r);
    return std::max<int>(leaf.recLen, nsx::recnoWidth(top));
}

} // namespace

// ---- opening -----------------------------------------------------------------------

NsxIndex::~NsxIndex() {
    close();
}

Status NsxIndex::damaged(const QString& what) const {
    Status s{ErrorCode::Damaged, QStringLiteral("Index file %1 is damaged: %2").arg(m_path, what)};
    if (m_damage.isOk()) m_damage = s;
    return s;
}

Status NsxIndex::ioError(const char* what) const {
    const int err = errno;
    return {ErrorCode::Io, QStringLiteral("%1 of index file %2 failed: %3")
                               .arg(QLatin1String(what), m_path, fileio::errorText(err))};
}

Result<std::unique_ptr<NsxIndex>> NsxIndex::open(const QString& path, const NsxOptions& options) {
    std::unique_ptr<NsxIndex> ix(new NsxIndex());
    Status s = ix->openFile(path, options, Making::No);
    if (!s) return s;
    return ix;
}

Result<std::unique_ptr<NsxIndex>> NsxIndex::create(const QString& path, const NsxOptions& options) {
    std::unique_ptr<NsxIndex> ix(new NsxIndex());
    Status s = ix->openFile(path, options, Making::Replace);
    if (!s) return s;
    return ix;
}

namespace {

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether the name `native` still leads to the file open as `fd`.
bool stillNamed(int fd, const QByteArray& native) {
    struct stat held, named;
    return ::fstat(fd, &held) == 0 && ::stat(native.constData(), &named) == 0 && sameFile(held, named);
}

} // namespace

Result<std::unique_ptr<NsxIndex>> NsxIndex::createNew(const QString& path, const QString& indexPath,
                                                      const NsxOptions& options) {
    NsxOptions o = options;
    o.shared = false;
    const QByteArray native = QFileInfo(path).absoluteFilePath().toLocal8Bit();
    const QByteArray index = QFileInfo(indexPath).absoluteFilePath().toLocal8Bit();
    // The file under the name belongs to whoever holds its lock and finds
    // the name still leading to it: only that one removes it, and a build
    // makes its own file anew when the name was taken from it meanwhile.
    for (int attempt = 0; attempt < 16; ++attempt) {
        const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            struct stat left, live;
            if (::fstat(fd, &left) == 0 && ::stat(index.constData(), &live) == 0 && sameFile(left, live)) {
                // A build cut off after it gave its file the index's name.
                ::unlink(native.constData());
            } else if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
                ::close(fd);
                return Status{ErrorCode::Open,
                              QStringLiteral("Index file %1 is being written by another user").arg(path)};
            } else if (stillNamed(fd, native)) {
                ::unlink(native.constData()); // what a build that died left
            }
            ::close(fd);
            continue;
        }
        std::unique_ptr<NsxIndex> ix(new NsxIndex());
        Status s = ix->openFile(path, o, Making::New);
        if (s) return ix;
        if (s.code() != ErrorCode::NotFound) return s;
        // Another build came between: look again.
    }
    return Status{ErrorCode::Open, QStringLiteral("Index file %1 is being written by another user").arg(path)};
}

namespace {

// The first page of index files, mapped, for the handles that look there for
// changes of others. A mapping outlives its handle for the next open of the
// same file: unmapping makes every processor that ran this process drop its
// address translations, which on a virtual machine costs more than the whole
// open. A few are kept, for a minute at most, and one whose file was deleted
// or replaced goes at the first look a second after the last sweep (the kept
// descriptor tells): a look for the file just opened, which is linked, needs
// no look at the others.
struct NsxKeptHeader {
    dev_t dev;
    ino_t ino;
    bool writable;
    int fd; // the file, opened again to see whether it is still linked
    std::shared_ptr<void> map;
    std::chrono::steady_clock::time_point used;
};
constexpr std::size_t kNsxKeptHeaders = 16;
constexpr std::chrono::seconds kNsxKeptHeaderFor(60);
constexpr std::chrono::seconds kNsxKeptHeaderSweep(1);
std::mutex g_nsxKeptMutex;
std::vector<NsxKeptHeader> g_nsxKept;
std::chrono::steady_clock::time_point g_nsxKeptSwept;

// `file`: the file of `fd` as just looked at.
std::shared_ptr<void> nsxHeaderMapping(int fd, const NsxIndex::FileState& file, bool writable) {
    const auto now = std::chrono::steady_clock::now();
    const std::lock_guard<std::mutex> lock(g_nsxKeptMutex);
    if (now - g_nsxKeptSwept >= kNsxKeptHeaderSweep) {
        g_nsxKeptSwept = now;
        std::erase_if(g_nsxKept, [&](const NsxKeptHeader& k) {
            struct stat kst;
            const bool gone = now - k.used > kNsxKeptHeaderFor || ::fstat(k.fd, &kst) != 0 || kst.st_nlink == 0;
            if (gone) ::close(k.fd);
            return gone;
        });
    }
    for (NsxKeptHeader& k : g_nsxKept) {
        if (std::uint64_t(k.dev) == file.dev && std::uint64_t(k.ino) == file.ino && k.writable == writable) {
            k.used = now;
            return k.map;
        }
    }
    void* map = ::mmap(nullptr, kPage, writable ? PROT_READ | PROT_WRITE : PROT_READ, MAP_SHARED, fd, 0);
    if (map == MAP_FAILED) return {};
    std::shared_ptr<void> made(map, [](void* m) { ::munmap(m, kPage); });
    // A description of its own (not a duplicate, which would hold this
    // handle's locks on after it closes).
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    const int keptFd = ::open(self.constData(), O_RDONLY | O_CLOEXEC);
    if (keptFd < 0) return made; // this handle's alone
    if (g_nsxKept.size() >= kNsxKeptHeaders) {
        ::close(g_nsxKept.front().fd);
        g_nsxKept.erase(g_nsxKept.begin());
    }
    g_nsxKept.push_back({dev_t(file.dev), ino_t(file.ino), writable, keptFd, made, now});
    return made;
}

} // namespace

// ---- pages kept for the next open --------------------------------------------------------

// A list or a lookup that opens an index, reads a few hundred keys and closes
// it again would read and decode the same pages at every showing. So a
// handle closing hands its pages to the next handle of this process that
// opens the same file, but only while the file is as it was: the same file
// (device and inode) with the same size and modification and change times,
// and the same change counter, free page, length and tags in its header, all
// looked at under the read lock, which every change of another handle holds
// off until it has written its pages and raised the counter. The times guard
// against a counter that came round to the same value (or a file rebuilt in
// place) as the counter guards against a change within the times' grain. A
// handle takes the pages whole: no two handles share one. Kept for local
// files only (a network file system's times and cache may lag another
// computer's writes), for a few files, a minute at most.
struct NsxIndex::KeptPages {
    // The file, opened again (a description of its own, free of the
    // handle's locks): while it is open its inode number cannot pass to
    // another file.
    struct Pin {
        int fd = -1;
        Pin() = default;
        explicit Pin(int f) : fd(f) {}
        Pin(Pin&& o) noexcept : fd(std::exchange(o.fd, -1)) {}
        Pin& operator=(Pin&& o) noexcept {
            std::swap(fd, o.fd);
            return *this;
        }
        ~Pin() {
            if (fd >= 0) ::close(fd);
        }
    };
    Pin pin;
    FileState file;
    nsx::RootHeader root;
    std::vector<Tag> tags;
    Cache cache;
    std::size_t bytes = 0;
    std::chrono::steady_clock::time_point kept;
};

namespace {
constexpr std::size_t kNsxKeptPagesBytes = std::size_t(32) << 20;
constexpr std::size_t kNsxKeptPagesFiles = 8;
constexpr std::chrono::seconds kNsxKeptPagesFor(60);
std::mutex g_nsxKeptPagesMutex;
// Each handle's cursors carry epochs from a range of its own, so a cursor
// that outlived its handle never passes for one of a handle that took over
// its pages.
std::atomic<std::uint64_t> g_nsxNextEpochs{1};

NsxIndex::FileState nsxFileState(const struct stat& st) {
    NsxIndex::FileState f;
    f.dev = std::uint64_t(st.st_dev);
    f.ino = std::uint64_t(st.st_ino);
    f.size = std::int64_t(st.st_size);
    f.mtimeNs = std::int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    f.ctimeNs = std::int64_t(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    return f;
}

bool nsxSameRoot(const nsx::RootHeader& a, const nsx::RootHeader& b) {
    if (a.version != b.version || a.freePage != b.freePage || a.fileLength != b.fileLength ||
        a.tags.size() != b.tags.size())
        return false;
    for (qsizetype i = 0; i < a.tags.size(); ++i)
        if (a.tags[i].name != b.tags[i].name || a.tags[i].headerPage != b.tags[i].headerPage) return false;
    return true;
}
} // namespace

std::vector<NsxIndex::KeptPages>& NsxIndex::keptPages() {
    static std::vector<KeptPages> kept;
    return kept;
}

bool NsxIndex::takeKeptPages(const FileState& file, const nsx::RootHeader& root) {
    const std::lock_guard<std::mutex> lock(g_nsxKeptPagesMutex);
    std::vector<KeptPages>& kept = keptPages();
    const auto now = std::chrono::steady_clock::now();
    std::erase_if(kept, [&](const KeptPages& k) { return now - k.kept > kNsxKeptPagesFor; });
    const auto it = std::find_if(kept.begin(), kept.end(), [&](const KeptPages& k) {
        return k.file.dev == file.dev && k.file.ino == file.ino;
    });
    if (it == kept.end()) return false;
    // Pages of the file as it was once are of no use to anyone now.
    const bool current = it->file == file && nsxSameRoot(it->root, root);
    if (current) {
        m_root = root;
        m_tags = std::move(it->tags);
        ++m_tagsGeneration;
        m_cache = std::move(it->cache);
        m_cacheBytes = it->bytes;
        // The same file as this handle's: its pin serves again when the
        // pages are handed on at close.
        m_keptPin = std::exchange(it->pin.fd, -1);
    }
    kept.erase(it);
    return current;
}

void NsxIndex::forgetKeptPages() {
    struct stat st;
    if (::fstat(m_fd, &st) != 0) return;
    const FileState file = nsxFileState(st);
    const std::lock_guard<std::mutex> lock(g_nsxKeptPagesMutex);
    std::erase_if(keptPages(), [&](const KeptPages& k) { return k.file.dev == file.dev && k.file.ino == file.ino; });
}

void NsxIndex::keepPages() {
    // Without pages the tags alone are kept: an open that reads a record or
    // two then reads the root header only, not every tag's page.
    if (!m_keepsPages || !m_damage.isOk() || !m_dirty.empty() || m_updateDepth > 0 ||
        m_cacheBytes > kNsxKeptPagesBytes / 2)
        return;
    // The file as it is now must be what the pages were read from. Through
    // the map the counter is looked at without the lock: every change raises
    // it (the tags' too), and a change under way when it is looked at raises
    // it before another handle can read the header, which the handle taking
    // the pages does under the lock. Elsewhere the header is read under the
    // read lock, not waited for (a writer at work makes the pages old).
    FileState file;
    bool current;
    if (m_map) {
        struct stat st;
        current = ::fstat(m_fd, &st) == 0 && !headerChangedCheap();
        if (current) file = nsxFileState(st);
    } else {
        const bool lock = m_opt.shared && !m_writeLocked && !m_readLocked;
        if (lock && !locks::tryLockRange(m_fd, locks::scheme3::kIndexLockOffset, 1, locks::Kind::Read)) return;
        nsx::RootHeader disk;
        current = headerOnDisk(disk, &file).isOk() && nsxSameRoot(disk, m_root);
        if (lock) unlockRead();
    }
    if (!current) return;
    KeptPages::Pin pin(std::exchange(m_keptPin, -1));
    if (pin.fd < 0) {
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(m_fd);
        pin = KeptPages::Pin(::open(self.constData(), O_RDONLY | O_CLOEXEC));
    }
    if (pin.fd < 0) return;
    KeptPages k{std::move(pin), file, m_root, m_tags, std::move(m_cache), m_cacheBytes,
                std::chrono::steady_clock::now()};
    m_cache.clear();
    m_cacheBytes = 0;
    const std::lock_guard<std::mutex> guard(g_nsxKeptPagesMutex);
    std::vector<KeptPages>& kept = keptPages();
    std::erase_if(kept, [&](const KeptPages& o) {
        return (o.file.dev == file.dev && o.file.ino == file.ino) || k.kept - o.kept > kNsxKeptPagesFor;
    });
    kept.push_back(std::move(k));
    // The oldest go first.
    std::size_t bytes = 0;
    for (const KeptPages& o : kept)
        bytes += o.bytes;
    while (kept.size() > kNsxKeptPagesFiles || bytes > kNsxKeptPagesBytes) {
        bytes -= kept.front().bytes;
        kept.erase(kept.begin());
    }
}

Status NsxIndex::openFile(const QString& path, const NsxOptions& options, Making make) {
    m_path = path;
    m_opt = options;
    m_epoch = g_nsxNextEpochs.fetch_add(std::uint64_t(1) << 32);
    const bool create = make != Making::No;
    if (create) m_opt.readOnly = false;
    const QByteArray native = QFileInfo(path).absoluteFilePath().toLocal8Bit();
    int flags = (m_opt.readOnly ? O_RDONLY : O_RDWR) | O_CLOEXEC;
    if (create) flags |= O_CREAT;
    if (make == Making::New) flags |= O_EXCL;
    m_fd = ::open(native.constData(), flags, 0666);
    if (m_fd < 0 && make == Making::New && errno == EEXIST)
        return {ErrorCode::NotFound, QStringLiteral("Index file %1 was made by another build").arg(path)};
    if (m_fd < 0 && !create && !m_opt.readOnly && (errno == EACCES || errno == EROFS)) {
        // A file we may only read: read it, and refuse changes plainly.
        m_opt.readOnly = true;
        m_fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
    }
    if (m_fd < 0) {
        if (errno == ENOENT)
            return {ErrorCode::NotFound, QStringLiteral("Index file %1 does not exist").arg(path)};
        return {ErrorCode::Open,
                QStringLiteral("Cannot open index file %1: %2").arg(path, fileio::errorText())};
    }
    Status s = locks::lockOpenMode(m_fd, !m_opt.shared);
    if (s && make == Making::New && !stillNamed(m_fd, native))
        s = Status{ErrorCode::NotFound, QStringLiteral("Index file %1 was taken for a file left behind").arg(path)};
    if (!s) {
        ::close(m_fd);
        m_fd = -1;
        if (s.code() == ErrorCode::NotFound || make == Making::New) return {ErrorCode::NotFound, s.message()};
        return {ErrorCode::Open, QStringLiteral("Cannot open index file %1: %2").arg(path, s.message())};
    }
    if (create) {
        if (m_opt.shared && !(s = lockWrite())) return s;
        forgetKeptPages();
        if (::ftruncate(m_fd, 0) != 0) return ioError("Truncating");
        m_root = nsx::RootHeader();
        s = writeHeader();
        if (m_opt.shared) unlockWrite();
        if (!s) return s;
    }
    const bool network = environment().networkFiles.value_or(paths::isSharedAcrossComputers(m_fd));
    m_keepsPages = !network && !m_opt.forRebuild;
    FileState file;
    if (!create) {
        if (m_opt.shared && !(s = lockRead())) return s;
        s = readHeaderAndTags(m_keepsPages, &file);
        if (m_opt.shared) unlockRead();
        if (!s) {
            ::close(m_fd);
            m_fd = -1;
            return s;
        }
    }
    if (m_opt.shared) {
        if (network) {
            // The counter is read past this computer's cache of the file where
            // the file system allows it; elsewhere through the cache.
            m_directFd = ::open(native.constData(), O_RDONLY | O_DIRECT | O_CLOEXEC);
        } else {
            struct stat st;
            if (create && ::fstat(m_fd, &st) == 0) file = nsxFileState(st);
            // A writer writes the header through the map too.
            if (!m_opt.readOnly && file.size >= 0) {
                m_mapKeep = nsxHeaderMapping(m_fd, file, true);
                m_mapWritable = m_mapKeep != nullptr;
            }
            if (!m_mapKeep && file.size >= 0) m_mapKeep = nsxHeaderMapping(m_fd, file, false);
            if (m_mapKeep) m_map = static_cast<const std::uint8_t*>(m_mapKeep.get());
        }
    }
    return Status::ok();
}

Status NsxIndex::close() {
    if (m_fd < 0) return Status::ok();
    Status s = flush();
    if (s) keepPages();
    if (m_keptPin >= 0) ::close(std::exchange(m_keptPin, -1)); // not handed on
    m_mapKeep.reset();
    m_map = nullptr;
    m_mapWritable = false;
    if (m_directFd >= 0) ::close(m_directFd);
    m_directFd = -1;
    locks::unlockOpenMode(m_fd);
    ::close(m_fd);
    m_fd = -1;
    m_cache.clear();
    forgetRawPages();
    m_dirty.clear();
    return s;
}

void NsxIndex::discard() {
    m_keepsPages = false; // its pages may hold what was never written
    m_dirty.clear();
    m_changed = false;
    m_rootDirty = false;
    m_opt.readOnly = true; // nothing more reaches the file
    close();
}

Status NsxIndex::readRaw(std::uint64_t offset, std::uint8_t* bytes, std::size_t n) {
    const qint64 got = fileio::readFully(m_fd, bytes, qint64(n), qint64(offset));
    if (got < 0) return ioError("Reading");
    if (got < qint64(n)) return damaged(QStringLiteral("the file ends before offset %1").arg(offset + n));
    return Status::ok();
}

Status NsxIndex::writeRaw(std::uint32_t offset, const std::uint8_t* bytes, std::size_t n) {
    if (m_opt.readOnly)
        return {ErrorCode::ReadOnly, QStringLiteral("Index file %1 is read-only").arg(m_path)};
    // Nothing more goes into a file met damaged, not even what changes made
    // before were still to write (a handle's death-time rebuild covers them).
    if (!m_damage.isOk()) return m_damage;
    if (m_writeHook) {
        Status s = m_writeHook();
        if (!s) return s;
    }
    // Bytes kept from before the write may no longer be the file's.
    forgetRawPages();
    if (!fileio::writeFully(m_fd, bytes, qint64(n), qint64(offset))) return ioError("Writing");
    return Status::ok();
}

Status NsxIndex::headerOnDisk(nsx::RootHeader& out, FileState* file) {
    struct stat st;
    if (::fstat(m_fd, &st) != 0) return ioError("Reading");
    if (file) *file = nsxFileState(st);
    if (st.st_size < kPage) return damaged(QStringLiteral("the file is shorter than one page"));
    std::uint8_t page[kPage];
    Status s = readRaw(0, page, kPage);
    if (!s) return s;
    s = nsx::decodeRoot(page, std::uint64_t(st.st_size), out);
    if (!s) return damaged(s.message());
    return Status::ok();
}

Status NsxIndex::readHeaderAndTags(bool takeKept, FileState* seen) {
    nsx::RootHeader root;
    FileState file;
    Status s = headerOnDisk(root, &file);
    if (!s) return s;
    if (seen) *seen = file;
    if (takeKept && takeKeptPages(file, root)) return Status::ok();
    std::vector<Tag> tags;
    for (const nsx::TagRef& ref : root.tags) {
        std::uint8_t page[kPage];
        if (!(s = readRaw(ref.headerPage, page, kPage))) return s;
        Tag t;
        t.name = ref.name;
        t.headerPage = ref.headerPage;
        if (!(s = nsx::decodeTagHeader(page, t.header)))
            return damaged(QStringLiteral("tag %1: %2").arg(QString::fromLatin1(ref.name), s.message()));
        if (!m_opt.forRebuild &&
            (t.header.rootPage == 0 || t.header.rootPage % kPage || t.header.rootPage >= root.fileLength))
            return damaged(
                QStringLiteral("tag %1 has no valid root page").arg(QString::fromLatin1(ref.name)));
        tags.push_back(std::move(t));
    }
    m_root = root;
    const auto same = [](const Tag& a, const Tag& b) {
        return a.name == b.name && a.headerPage == b.headerPage && a.header.keyExpr == b.header.keyExpr &&
               a.header.forExpr == b.header.forExpr && a.header.keyType == b.header.keyType &&
               a.header.keySize == b.header.keySize && a.header.unique == b.header.unique &&
               a.header.descending == b.header.descending;
    };
    if (!std::equal(tags.begin(), tags.end(), m_tags.begin(), m_tags.end(), same)) ++m_tagsGeneration;
    m_tags = std::move(tags);
    return Status::ok();
}

Status NsxIndex::refresh() {
    if (!m_opt.shared) return Status::ok();
    return readOp([] { return Status::ok(); });
}

int NsxIndex::findTag(QByteArrayView name) const {
    QByteArrayView n = name;
    while (!n.isEmpty() && n.back() == ' ')
        n.chop(1);
    for (std::size_t i = 0; i < m_tags.size(); ++i)
        if (m_tags[i].name.compare(n, Qt::CaseInsensitive) == 0) return int(i);
    return -1;
}

// ---- locks and freshness --------------------------------------------------------------

QString NsxIndex::lockedText() const {
    return QStringLiteral("Index file %1 is locked by another user").arg(m_path);
}
Status NsxIndex::lockRead() {
    return locks::lockRange(m_fd, locks::scheme3::kIndexLockOffset, 1, locks::Kind::Read, m_opt.lockWait,
                            [this] { return lockedText(); });
}
void NsxIndex::unlockRead() {
    locks::unlockRange(m_fd, locks::scheme3::kIndexLockOffset, 1);
}
Status NsxIndex::lockWrite() {
    return locks::lockRange(m_fd, locks::scheme3::kIndexLockOffset, 1, locks::Kind::Write, m_opt.lockWait,
                            [this] { return lockedText(); });
}
void NsxIndex::unlockWrite() {
    locks::unlockRange(m_fd, locks::scheme3::kIndexLockOffset, 1);
}

// Bytes 4..13 of the file as stored now: version, free page, file length.
bool NsxIndex::readCounter(std::uint8_t (&out)[10]) {
    if (m_map) {
        std::memcpy(out, m_map + 4, sizeof out);
        return true;
    }
    ++m_counterReads;
    if (m_directFd >= 0) {
        // Uncached reads want an aligned buffer, offset and length: one read
        // of the first block (the file may be shorter).
        alignas(4096) std::uint8_t block[4096];
        ssize_t got;
        do {
            got = ::pread(m_directFd, block, sizeof block, 0);
        } while (got < 0 && errno == EINTR);
        if (got >= 14) {
            std::memcpy(out, block + 4, sizeof out);
            return true;
        }
        if (got >= 0 || errno != EINVAL) return false;
        // The file system refuses uncached reads after all: read through the cache.
        ::close(m_directFd);
        m_directFd = -1;
    }
    return fileio::readFully(m_fd, out, sizeof out, 4) == qint64(sizeof out);
}

bool NsxIndex::counterChangedOnDisk() {
    std::uint8_t now[10];
    if (!readCounter(now)) return true;
    return nsx::get16(now) != m_root.version || nsx::get32(now + 2) != m_root.freePage ||
           nsx::get32(now + 6) != m_root.fileLength;
}

bool NsxIndex::sameCounter(const nsx::RootHeader& disk) const {
    return disk.version == m_root.version && disk.freePage == m_root.freePage &&
           disk.fileLength == m_root.fileLength;
}

Status NsxIndex::catchUp() {
    // On a local disk the mapped first page is the file's own: an unchanged
    // counter there means nothing changed, without reading the header.
    if (m_map && !headerChangedCheap()) return Status::ok();
    nsx::RootHeader disk;
    Status s = headerOnDisk(disk);
    if (s && (!sameCounter(disk) || disk.tags.size() != m_root.tags.size())) {
        // Another process changed the file (it may have built it again):
        // what was seen of it before, damage too, is looked at afresh.
        dropCache();
        m_damage = Status::ok();
        s = readHeaderAndTags();
    }
    return s;
}

void NsxIndex::dropCache() {
    m_cache.clear();
    forgetRawPages();
    m_cacheBytes = 0;
    m_dirty.clear();
    m_changeLeaves.clear();
    m_walkedLeaves.clear();
    m_counts.clear();
    m_live.clear();
    m_liveKnown = false;
    ++m_epoch;
}

template <class F> Status NsxIndex::readOp(F&& body) {
    if (m_fd < 0) return {ErrorCode::InvalidState, QStringLiteral("Index file %1 is closed").arg(m_path)};
    if (!m_opt.shared || m_writeLocked || m_readLocked) return body();
    Status s;
    if (!m_lookFresh && headerChangedCheap()) {
        if (!(s = lockRead())) return s;
        m_readLocked = true;
        s = catchUp();
        if (!s) {
            unlockRead();
            m_readLocked = false;
            return s;
        }
    }
    m_stale = false;
    s = body();
    if (m_stale) {
        // A page had to be read and the file had changed meanwhile: start over
        // with what is on disk now (the read lock is held from here on).
        m_stale = false;
        dropCache();
        s = readHeaderAndTags();
        if (s) s = body();
    }
    if (m_readLocked) {
        unlockRead();
        m_readLocked = false;
    }
    return s;
}

void NsxIndex::beginLook() {
    if (m_lookDepth++ > 0) return;
    m_lookFresh = false;
    if (m_fd < 0 || !m_opt.shared || m_map || m_writeLocked || m_readLocked) return;
    // The look every operation takes, once; when it fails, each operation
    // looks again and reports what it meets.
    m_lookFresh = readOp([] { return Status::ok(); }).isOk();
}

void NsxIndex::endLook() {
    if (m_lookDepth > 0 && --m_lookDepth == 0) m_lookFresh = false;
}

// ---- page cache --------------------------------------------------------------------------

void NsxIndex::insertCache(int tag, const PageP& page) {
    if (const PageP replaced = m_cache.put(page->offset, tag, page))
        m_cacheBytes -= std::min(m_cacheBytes, pageMemory(*replaced));
    m_cacheBytes += pageMemory(*page);
    evictIfNeeded();
}

void NsxIndex::evictIfNeeded() {
    // Pages of a change in progress stay until the change is complete.
    if (m_cacheBytes <= m_opt.cacheBytes || m_updateDepth > 0) return;
    // Changed pages are written before they leave the cache (only in exclusive
    // use can a change outlive its update).
    m_cache.sweep(
        [&](Cache::Entry& e) {
            Page& p = *e.page;
            if (p.dirty && (!(m_writeLocked || !m_opt.shared) || !writePage(p, e.tag))) return false;
            m_cacheBytes -= std::min(m_cacheBytes, pageMemory(p));
            return true;
        },
        [&] { return m_cacheBytes <= m_opt.cacheBytes * 3 / 4; });
}

namespace {
// Leaves of recent changes kept decoded in shared use (a few MB), and pages
// kept for their memory.
constexpr std::size_t kNsxChangeLeavesKept = 256;
constexpr std::size_t kNsxSparePages = 64;
} // namespace

void NsxIndex::letWalkedLeafGo(PageP leaf) {
    if (!leaf->readAhead || leaf->dirty) return;
    // The last run of leaves passed stays, for a cursor that steps back a
    // little (a grid goes back to its current row after reading on).
    m_walkedLeaves.push_back(leaf->offset);
    leaf.reset();
    while (m_walkedLeaves.size() > std::size_t(kNsxReadAhead)) {
        const std::uint32_t off = m_walkedLeaves.front();
        m_walkedLeaves.pop_front();
        Cache::Entry* e = m_cache.find(off);
        if (!e || !e->page->readAhead || e->page->dirty) continue;
        PageP p = std::move(e->page);
        m_cacheBytes -= std::min(m_cacheBytes, pageMemory(*p));
        m_cache.erase(e);
        // Its memory is reused only when nothing else (a cursor) holds it.
        if (p.use_count() == 1 && m_sparePages.size() < kNsxSparePages) m_sparePages.push_back(std::move(p));
    }
}

PageP NsxIndex::blankPage() {
    if (m_sparePages.empty()) return std::allocate_shared<Page>(PageAllocator<Page>());
    PageP p = std::move(m_sparePages.back());
    m_sparePages.pop_back();
    p->reset();
    return p;
}

void NsxIndex::letChangeLeavesGo() {
    while (m_changeLeaves.size() > kNsxChangeLeavesKept) {
        const std::uint32_t off = m_changeLeaves.front();
        m_changeLeaves.pop_front();
        Cache::Entry* e = m_cache.find(off);
        if (!e || e->page->dirty || !e->page->leaf) continue;
        PageP p = std::move(e->page);
        m_cacheBytes -= std::min(m_cacheBytes, pageMemory(*p));
        m_cache.erase(e);
        // Its memory is reused only when nothing else (a cursor) holds it.
        if (p.use_count() == 1 && m_sparePages.size() < kNsxSparePages) m_sparePages.push_back(std::move(p));
    }
}

void NsxIndex::markDirty(const PageP& page) {
    // Page bytes no splice kept in step with this change are dropped.
    if (!page->rawKept) page->rawValid = false;
    page->rawKept = false;
    if (!page->dirty) {
        page->dirty = true;
        m_dirty.push_back(page->offset);
    }
    m_changed = true;
}

// Shared use: pages are read under the read lock, and only while the file is
// what the cache was read from (else the operation starts over).
Status NsxIndex::readAccess() {
    if (!m_opt.shared || m_writeLocked || m_readLocked) return Status::ok();
    Status s = lockRead();
    if (!s) return s;
    m_readLocked = true;
    // On a local disk the mapped first page is the file's own, and no
    // writer writes it while the read lock is held.
    bool changed = m_map && headerChangedCheap();
    if (!m_map) {
        nsx::RootHeader disk;
        if (!(s = headerOnDisk(disk))) return s;
        changed = !sameCounter(disk);
    }
    if (changed) {
        m_stale = true;
        return Status(ErrorCode::InvalidState, QStringLiteral("index changed"));
    }
    return Status::ok();
}

// A walk that crosses leaves reads the next children of their parent in one
// go (a bulk-built tag has them side by side in the file).
Status NsxIndex::loadSiblings(int tag, const PageP& parent, int from) {
    const Tag& t = m_tags[std::size_t(tag)];
    const int ks = t.keySize();
    const int to = std::min(parent->count() + 1, from + kNsxReadAhead);
    int k = from;
    while (k < to) {
        if (m_cache.contains(parent->children[std::size_t(k)])) {
            ++k;
            continue;
        }
        int end = k + 1;
        while (end < to &&
               parent->children[std::size_t(end)] == parent->children[std::size_t(end) - 1] + kPage &&
               !m_cache.contains(parent->children[std::size_t(end)]))
            ++end;
        const std::uint32_t first = parent->children[std::size_t(k)];
        if (first == 0 || first % kPage ||
            std::uint64_t(first) + std::uint64_t(end - k) * kPage > m_root.fileLength)
            return Status::ok(); // leave it to the single reads to report
        Status s = readAccess();
        if (!s) return s;
        if (m_aheadBytes.empty()) m_aheadBytes.resize(std::size_t(kNsxReadAhead) * kPage);
        std::uint8_t* bytes = m_aheadBytes.data();
        if (!(s = readRaw(first, bytes, std::size_t(end - k) * kPage))) return s;
        ++m_pageReads;
        for (int j = k; j < end; ++j) {
            if (j == 0) continue; // its key before is not in this page: read alone when needed
            PageP page = blankPage();
            const std::uint32_t off = first + std::uint32_t(j - k) * kPage;
            if (!nsx::decodePage(bytes + std::size_t(j - k) * kPage, off, ks, t.trail(), parent->key(j - 1, ks),
                                 m_root.fileLength, *page)) {
                if (m_sparePages.size() < kNsxSparePages) m_sparePages.push_back(std::move(page));
                continue; // a damaged page is reported when it is read alone
            }
            page->readAhead = true;
            m_rawPages.erase(off); // decoded now
            insertCache(tag, page);
        }
        k = end;
    }
    return Status::ok();
}

// A seek that has to read a page reads the children beside it in the file
// too (a bulk-built tag has a branch's children side by side), with the one
// system call, and keeps their bytes as they are: a later seek that wants
// one of them decodes it without reading or locking anything. Seeks spread
// over a large tag so read its leaves a run at a time instead of one each
// time, and a seek that wants none of the others pays a slightly larger read.
// The bytes are what the file held when the cache was, and go with it.
Status NsxIndex::readBeside(const Page& parent, int slot) {
    const std::vector<std::uint32_t>::size_type kids = parent.children.size();
    const auto child = [&](int j) { return parent.children[std::size_t(j)]; };
    const auto held = [&](std::uint32_t off) { return m_cache.contains(off) || m_rawPages.count(off) > 0; };
    if (m_rawPages.count(child(slot)) > 0) return Status::ok(); // (the caller looked in the cache)
    int lo = slot, hi = slot;
    while (lo > 0 && slot - lo < kNsxReadAhead / 2 && child(lo - 1) + kPage == child(lo)) --lo;
    while (std::size_t(hi) + 1 < kids && hi - lo + 1 < kNsxReadAhead && child(hi + 1) == child(hi) + kPage) ++hi;
    const std::uint32_t first = child(lo);
    if (hi == lo || first == 0 || first % kPage ||
        std::uint64_t(first) + std::uint64_t(hi - lo + 1) * kPage > m_root.fileLength)
        return Status::ok(); // the page alone, read (and its faults reported) as ever
    Status s = readAccess();
    if (!s) return s;
    if (m_aheadBytes.empty()) m_aheadBytes.resize(std::size_t(kNsxReadAhead) * kPage);
    if (!(s = readRaw(first, m_aheadBytes.data(), std::size_t(hi - lo + 1) * kPage))) return s;
    ++m_pageReads;
    for (int j = lo; j <= hi; ++j) {
        const std::uint32_t off = child(j);
        if (held(off)) continue;
        const std::uint8_t* bytes = m_aheadBytes.data() + std::size_t(j - lo) * kPage;
        // Sized (not zeroed) and copied in one go: a copy through the
        // list's allocator would go a byte at a time.
        PageVector<std::uint8_t> raw;
        raw.resize(kPage);
        std::memcpy(raw.data(), bytes, kPage);
        m_rawPages.emplace(off, std::move(raw));
        m_rawOrder.push_back(off);
    }
    // The oldest go first; offsets already decoded (or gone) are passed over.
    while (m_rawPages.size() > kNsxRawPagesKept && !m_rawOrder.empty()) {
        m_rawPages.erase(m_rawOrder.front());
        m_rawOrder.pop_front();
    }
    if (m_rawOrder.size() > 4 * kNsxRawPagesKept) {
        std::erase_if(m_rawOrder, [&](std::uint32_t off) { return m_rawPages.count(off) == 0; });
    }
    return Status::ok();
}

void NsxIndex::forgetRawPages() {
    m_rawPages.clear();
    m_rawOrder.clear();
}

Result<PageP> NsxIndex::loadPage(int tag, std::uint32_t offset, const std::uint8_t* pred, bool forChange) {
    if (Cache::Entry* e = m_cache.find(offset)) {
        e->used = true;
        return e->page;
    }
    if (offset == 0 || offset % kPage || offset >= m_root.fileLength)
        return damaged(QStringLiteral("a page reference (%1) lies outside the file").arg(offset));
    Status s;
    std::uint8_t bytes[kPage];
    const std::uint8_t* from = bytes;
    PageVector<std::uint8_t> kept; // read beside a page wanted before, as the file is now
    if (const auto it = m_rawPages.find(offset); it != m_rawPages.end()) {
        kept = std::move(it->second);
        m_rawPages.erase(it);
        from = kept.data();
    } else {
        if (!(s = readAccess())) return s;
        if (!(s = readRaw(offset, bytes, kPage))) return s;
        ++m_pageReads;
    }
    const Tag& t = m_tags[std::size_t(tag)];
    PageP page = blankPage();
    s = nsx::decodePage(from, offset, t.keySize(), t.trail(), pred, m_root.fileLength, *page, forChange);
    if (!s) return damaged(QStringLiteral("tag %1: %2").arg(QString::fromLatin1(t.name), s.message()));
    insertCache(tag, page);
    if (forChange && page->leaf && m_opt.shared) m_changeLeaves.push_back(offset);
    return page;
}

Status NsxIndex::writePage(const Page& p, int tag) {
    std::uint8_t bytes[kPage];
    const Tag& t = m_tags[std::size_t(tag)];
    // A leaf a failed change left too full for its page is never written.
    if (p.leaf && p.leafBytes() > kPage)
        return {ErrorCode::InvalidState,
                QStringLiteral("Index file %1: page %2 was left unfinished by a change that failed").arg(m_path).arg(p.offset)};
    nsx::encodePage(p, t.keySize(), t.trail(), bytes);
    Status s = writeRaw(p.offset, bytes, kPage);
    if (s) const_cast<Page&>(p).dirty = false;
    return s;
}

Status NsxIndex::writeDirty() {
    std::sort(m_dirty.begin(), m_dirty.end());
    m_dirty.erase(std::unique(m_dirty.begin(), m_dirty.end()), m_dirty.end());
    for (std::uint32_t off : m_dirty) {
        Cache::Entry* e = m_cache.find(off);
        if (!e || !e->page->dirty) continue;
        Status s = writePage(*e->page, e->tag);
        if (!s) return s;
    }
    m_dirty.clear();
    return Status::ok();
}

Status NsxIndex::writeTagHeader(int tag) {
    std::uint8_t page[kPage];
    const Tag& t = m_tags[std::size_t(tag)];
    nsx::encodeTagHeader(t.header, page);
    return writeRaw(t.headerPage, page, kPage);
}

Status NsxIndex::writeHeader() {
    // The tag list is made again only when the tags changed (a change of
    // keys leaves it as it is).
    bool same = m_root.tags.size() == qsizetype(m_tags.size());
    for (qsizetype i = 0; same && i < m_root.tags.size(); ++i)
        same = m_root.tags[i].headerPage == m_tags[std::size_t(i)].headerPage &&
               m_root.tags[i].name == m_tags[std::size_t(i)].name;
    if (!same) {
        m_root.tags.clear();
        for (const Tag& t : m_tags)
            m_root.tags.append(nsx::TagRef{t.name, t.headerPage});
    }
    std::uint8_t page[kPage];
    nsx::encodeRoot(m_root, page);
    if (m_mapWritable && m_writeLocked) {
        // The first page is mapped: the header goes into the file's cache
        // without a system call (it is as durable as a write, and a sync
        // writes it). The file never lacks its first page while a writer
        // holds the index lock.
        if (!m_damage.isOk()) return m_damage;
        if (m_writeHook) {
            Status hs = m_writeHook();
            if (!hs) return hs;
        }
        std::memcpy(const_cast<std::uint8_t*>(m_map), page, kPage);
        m_rootDirty = false;
        return Status::ok();
    }
    Status s = writeRaw(0, page, kPage);
    if (s) m_rootDirty = false;
    return s;
}

Result<std::uint32_t> NsxIndex::allocPage() {
    const std::uint32_t head = m_root.freePage;
    m_rootDirty = true;
    m_changed = true;
    if (head != nsx::kNoPage && head != 0 && head % kPage == 0 && head < m_root.fileLength) {
        std::uint8_t page[kPage];
        Status s = readRaw(head, page, kPage);
        if (!s) return s;
        if (!(s = checkFreeHead(head, page))) return s;
        std::uint32_t n = nsx::get32(page + 6);
        if (n != nsx::kNoPage && (n == 0 || n % kPage || n >= m_root.fileLength || n == head))
            n = nsx::kNoPage;
        m_root.freePage = n;
        if (m_liveKnown) m_live.insert(head);
        return head;
    }
    const std::uint32_t off = m_root.fileLength;
    m_root.fileLength += kPage;
    if (m_liveKnown) m_live.insert(off);
    return off;
}

Status NsxIndex::checkFreeHead(std::uint32_t head, const std::uint8_t* page) {
    const auto inUse = [&] {
        return damaged(QStringLiteral("the free page list names page %1, which is in use").arg(head));
    };
    if (m_cache.contains(head)) return inUse();
    // A page freed here is blank but for the link at offset 6; a page of a
    // tree never is. Anything else is looked up among the pages in use.
    bool blank = true;
    for (int i = 0; i < kPage && blank; ++i)
        blank = (i >= 6 && i < 10) || page[i] == 0;
    if (blank) return Status::ok();
    if (!m_liveKnown) {
        Status s = collectLivePages(m_live);
        if (!s) return s;
        m_liveKnown = true;
    }
    return m_live.count(head) ? inUse() : Status::ok();
}

Status NsxIndex::collectLivePages(std::unordered_set<std::uint32_t>& out) {
    out.clear();
    out.insert(0);
    std::uint8_t bytes[kPage];
    // The children of a branch page, from the cache or the file.
    const auto children = [&](std::uint32_t off, std::vector<std::uint32_t>& kids, bool& leaf, int ks) -> Status {
        kids.clear();
        if (const Cache::Entry* e = m_cache.find(off)) {
            leaf = e->page->leaf;
            kids.assign(e->page->children.begin(), e->page->children.end());
            return Status::ok();
        }
        if (off == 0 || off % kPage || off >= m_root.fileLength)
            return damaged(QStringLiteral("a page reference (%1) lies outside the file").arg(off));
        Status s = readRaw(off, bytes, kPage);
        if (!s) return s;
        leaf = bytes[0] & nsx::kNodeLeaf;
        if (leaf) return Status::ok();
        const int count = nsx::get16(bytes + 2);
        if (count > nsx::branchCapacity(ks)) return damaged(QStringLiteral("index page %1 claims %2 keys").arg(off).arg(count));
        kids.push_back(nsx::get32(bytes + 4));
        for (int i = 0; i < count; ++i)
            kids.push_back(nsx::get32(bytes + nsx::kBranchHeader + i * (ks + 8)));
        return Status::ok();
    };
    std::vector<std::uint32_t> kids;
    for (const Tag& t : m_tags) {
        const QString name = QString::fromLatin1(t.name);
        const auto twice = [&](std::uint32_t off) {
            return damaged(QStringLiteral("tag %1 reaches page %2 twice").arg(name).arg(off));
        };
        if (!out.insert(t.headerPage).second) return twice(t.headerPage);
        // Level by level: every page of a level is read; the pages below the
        // last level of branches are leaves and need no reading.
        std::vector<std::uint32_t> level{t.header.rootPage}, below;
        if (!out.insert(t.header.rootPage).second) return twice(t.header.rootPage);
        for (int depth = 0; !level.empty(); ++depth) {
            if (depth > nsx::kMaxTreeDepth) return damaged(QStringLiteral("tag %1 is too deep").arg(name));
            below.clear();
            bool leaves = false;
            for (std::uint32_t off : level) {
                bool leaf = false;
                Status s = children(off, kids, leaf, t.keySize());
                if (!s) return s;
                if (leaf) {
                    leaves = true;
                    continue;
                }
                for (std::uint32_t k : kids) {
                    if (!out.insert(k).second) return twice(k);
                    below.push_back(k);
                }
            }
            if (leaves) break; // all leaves lie at one depth
            level.swap(below);
        }
    }
    return Status::ok();
}

Result<QStringList> NsxIndex::checkFreeList() {
    QStringList problems;
    Status s = readOp([&]() -> Status {
        problems.clear();
        Status st = readAccess(); // the walk reads pages straight from the file
        if (!st) return st;
        std::unordered_set<std::uint32_t> live;
        st = collectLivePages(live);
        if (!st) return st;
        std::unordered_set<std::uint32_t> seen;
        std::uint32_t at = m_root.freePage;
        while (at != nsx::kNoPage && at != 0) {
            if (at % kPage || at >= m_root.fileLength) {
                problems << QStringLiteral("%1: the free page list leads outside the file (%2)").arg(m_path).arg(at);
                break;
            }
            if (!seen.insert(at).second) {
                problems << QStringLiteral("%1: the free page list loops at page %2").arg(m_path).arg(at);
                break;
            }
            if (live.count(at))
                problems << QStringLiteral("%1: the free page list names page %2, which is in use").arg(m_path).arg(at);
            std::uint8_t next[4];
            if (!(st = readRaw(at + 6, next, 4))) return st;
            at = nsx::get32(next);
        }
        return Status::ok();
    });
    if (!s) return s;
    return problems;
}

Status NsxIndex::freePage(std::uint32_t offset) {
    if (Cache::Entry* e = m_cache.find(offset)) {
        e->page->dirty = false;
        m_cacheBytes -= std::min(m_cacheBytes, pageMemory(*e->page));
        m_cache.erase(e);
    }
    std::uint8_t page[kPage];
    std::memset(page, 0, sizeof page);
    nsx::put32(page + 6, m_root.freePage);
    Status s = writeRaw(offset, page, kPage);
    if (!s) return s;
    m_live.erase(offset);
    m_root.freePage = offset;
    m_rootDirty = true;
    m_changed = true;
    return Status::ok();
}

Status NsxIndex::setRoot(int tag, const PageP& page) {
    Tag& t = m_tags[std::size_t(tag)];
    page->root = true;
    markDirty(page);
    if (t.header.rootPage != page->offset) {
        t.header.rootPage = page->offset;
        return writeTagHeader(tag);
    }
    return Status::ok();
}

Status NsxIndex::flush() {
    if (m_fd < 0 || m_opt.readOnly) return Status::ok();
    if (m_opt.shared && !m_writeLocked) return Status::ok(); // shared changes are written as they happen
    Status s = writeDirty();
    if (!s) return s;
    if (m_changed || m_rootDirty) {
        ++m_root.version;
        s = writeHeader();
        m_changed = false;
    }
    return s;
}

Status NsxIndex::sync() {
    if (m_fd < 0 || m_opt.readOnly) return Status::ok();
    Status s = flush();
    if (!s) return s;
    if (::fdatasync(m_fd) != 0) return ioError("Syncing");
    ++m_syncs;
    return Status::ok();
}

// ---- updates ---------------------------------------------------------------------------------

Status NsxIndex::beginUpdate() {
    if (m_fd < 0) return {ErrorCode::InvalidState, QStringLiteral("Index file %1 is closed").arg(m_path)};
    if (m_opt.readOnly)
        return {ErrorCode::ReadOnly, QStringLiteral("Index file %1 is read-only").arg(m_path)};
    if (m_updateDepth++ > 0) return Status::ok();
    if (!m_opt.shared) return Status::ok();
    Status s = lockWrite();
    if (!s) {
        m_updateDepth = 0;
        return s;
    }
    m_writeLocked = true;
    m_changed = false;
    s = catchUp();
    if (!s) {
        unlockWrite();
        m_writeLocked = false;
        m_updateDepth = 0;
    }
    return s;
}

Status NsxIndex::endUpdate() {
    if (m_updateDepth == 0) return Status::ok();
    if (--m_updateDepth > 0) return Status::ok();
    if (!m_opt.shared) {
        evictIfNeeded();
        return Status::ok();
    }
    Status s = Status::ok();
    if (m_changed || m_rootDirty) {
        s = writeDirty();
        if (s) {
            ++m_root.version;
            s = writeHeader();
        }
        m_changed = false;
    }
    if (!s) dropCache(); // what is in memory may not be on disk: read again
    unlockWrite();
    m_writeLocked = false;
    evictIfNeeded();
    letChangeLeavesGo();
    return s;
}

template <class F> Status NsxIndex::updateOp(F&& body) {
    Status s = beginUpdate();
    if (!s) return s;
    s = body();
    Status e = endUpdate();
    if (!s && m_opt.shared) dropCache(); // what is in memory may not be on disk
    return s ? e : s;
}

// No key goes into or out of an index known to be damaged.
Status NsxIndex::insert(int tag, const std::uint8_t* key, std::uint32_t recno) {
    return updateOp([&] { return m_damage.isOk() ? insertLocked(tag, key, recno) : m_damage; });
}

Status NsxIndex::remove(int tag, const std::uint8_t* key, std::uint32_t recno) {
    return updateOp([&] { return m_damage.isOk() ? removeLocked(tag, key, recno) : m_damage; });
}

namespace {

// The entries around the subtree entered through path[n - 1] (each frame a
// branch and the child slot it leads to): the nearest entry before it and
// after it in the pages above, none at the tree's edges.
template <class Path, class Bound>
void subtreeBounds(const Path& path, std::size_t n, int ks, Bound& lo, Bound& hi) {
    lo = hi = Bound();
    for (std::size_t k = n; k-- > 0 && (!lo.key || !hi.key);) {
        const Page& p = *path[k].page;
        const int i = path[k].index;
        if (!lo.key && i > 0) lo = Bound{p.key(i - 1, ks), p.recnos[std::size_t(i) - 1]};
        if (!hi.key && i < p.count()) hi = Bound{p.key(i, ks), p.recnos[std::size_t(i)]};
    }
}

} // namespace

Status NsxIndex::checkLink(int tag, const Page& parent, int slot, Page& child, Bound lo, Bound hi) {
    if (child.linkParent == parent.offset && child.linkSlot == slot) return Status::ok();
    const Tag& t = m_tags[std::size_t(tag)];
    const int ks = t.keySize();
    const auto wrong = [&](const char* why) {
        return damaged(QStringLiteral("tag %1: page %2, child %3 of page %4, %5")
                           .arg(QString::fromLatin1(t.name))
                           .arg(child.offset)
                           .arg(slot)
                           .arg(parent.offset)
                           .arg(QLatin1String(why)));
    };
    // (A child that is its parent or a page above it holds the entries
    // around the slot itself, and fails the test of its keys.)
    if (child.root) return wrong("is marked as a root");
    if (child.count() == 0) return wrong("holds no keys");
    if (lo.key && cmpEntry(child.key(0, ks), child.recnos[0], lo.key, lo.recno, ks) <= 0)
        return wrong("holds keys that belong before it");
    const int last = child.count() - 1;
    if (hi.key && cmpEntry(child.key(last, ks), child.recnos[std::size_t(last)], hi.key, hi.recno, ks) >= 0)
        return wrong("holds keys that belong after it");
    child.linkParent = parent.offset;
    child.linkSlot = slot;
    return Status::ok();
}

template <class Path> Status NsxIndex::checkPathChild(int tag, const Path& path, Page& child) {
    const auto& f = path.back();
    if (child.linkParent == f.page->offset && child.linkSlot == f.index) return Status::ok();
    Bound lo, hi;
    subtreeBounds(path, path.size(), m_tags[std::size_t(tag)].keySize(), lo, hi);
    return checkLink(tag, *f.page, f.index, child, lo, hi);
}

// The write paths' step down to child `i` of `page`: its frame goes on the
// path, `pred` follows the key before the child's subtree.
Result<PageP> NsxIndex::followChild(int tag, std::vector<Frame>& path, const PageP& page, int i,
                                    std::vector<std::uint8_t>& pred, bool& hasPred) {
    const int ks = m_tags[std::size_t(tag)].keySize();
    path.push_back(Frame{page, i, pred, hasPred});
    if (i > 0) {
        pred.assign(page->key(i - 1, ks), page->key(i - 1, ks) + ks);
        hasPred = true;
    }
    Result<PageP> r = loadPage(tag, page->children[std::size_t(i)], hasPred ? pred.data() : nullptr, true);
    if (!r) return r;
    if (Status s = checkPathChild(tag, path, *r.value()); !s) return s;
    return r;
}

Status NsxIndex::insertLocked(int tag, const std::uint8_t* key, std::uint32_t recno) {
    if (tag < 0 || tag >= tagCount()) return {ErrorCode::InvalidState, QStringLiteral("no such tag")};
    const Tag& t = m_tags[std::size_t(tag)];
    const int ks = t.keySize();
    std::vector<Frame> path;
    path.reserve(8); // deeper than any tree of a real table
    std::vector<std::uint8_t> pred;
    bool hasPred = false;
    Result<PageP> r = loadPage(tag, t.header.rootPage, nullptr, true);
    if (!r) return r.status();
    PageP page = r.value();
    while (!page->leaf) {
        const int i = lowerBound(*page, key, recno, ks);
        if (i < page->count() &&
            cmpEntry(page->key(i, ks), page->recnos[std::size_t(i)], key, recno, ks) == 0)
            return Status::ok();
        if (path.size() >= std::size_t(nsx::kMaxTreeDepth)) return damaged(QStringLiteral("the tree is too deep (a loop?)"));
        r = followChild(tag, path, page, i, pred, hasPred);
        if (!r) return r.status();
        page = r.value();
    }
    const int j = lowerBound(*page, key, recno, ks);
    if (j < page->count() && cmpEntry(page->key(j, ks), page->recnos[std::size_t(j)], key, recno, ks) == 0)
        return Status::ok();
    leafInsert(*page, j, key, recno, ks, t.trail());
    markDirty(page);
    path.push_back(Frame{page, j, pred, hasPred});
    ++m_epoch;
    m_counts.clear();
    if (page->leafBytes() > kPage) return splitUp(tag, path);
    return Status::ok();
}

// A new root above `left` and `right`, with the separator between them.
Result<PageP> NsxIndex::growRoot(int tag, const PageP& left, const PageP& right,
                                 const std::vector<std::uint8_t>& sep, std::uint32_t sepRec) {
    Result<std::uint32_t> off = allocPage();
    if (!off) return off.status();
    auto root = std::allocate_shared<Page>(PageAllocator<Page>());
    root->offset = off.value();
    root->leaf = false;
    root->children = {left->offset, right->offset};
    root->keys.assign(sep.begin(), sep.end());
    root->recnos = {sepRec};
    left->root = false;
    insertCache(tag, root);
    Status s = setRoot(tag, root);
    if (!s) return s;
    return root;
}

// The last frame's page is too full: split it and carry the middle key up,
// splitting parents as needed.
Status NsxIndex::splitUp(int tag, std::vector<Frame>& path) {
    const Tag& t = m_tags[std::size_t(tag)];
    const int ks = t.keySize();
    const std::uint8_t trail = t.trail();
    while (!path.empty()) {
        Frame& f = path.back();
        PageP p = f.page;
        const int n = p->count();
        int m; // the separator: entries [0, m) stay, (m, n) move right
        if (p->leaf) {
            if (p->leafBytes() <= kPage) return Status::ok();
            nsx::ensureBodies(*p, ks, trail);
            const int R = p->recLen;
            // Left part: entries [0, m); right part: (m, n) after the separator m.
            std::vector<int> prefix(std::size_t(n) + 1, 0);
            for (int k = 0; k < n; ++k)
                prefix[std::size_t(k) + 1] = prefix[std::size_t(k)] + R + p->bodies[std::size_t(k)].size;
            const auto leftBytes = [&](int mm) { return nsx::kLeafHeader + prefix[std::size_t(mm)]; };
            const auto rightBytes = [&](int mm) {
                return nsx::kLeafHeader + prefix[std::size_t(n)] - prefix[std::size_t(mm) + 1];
            };
            if (f.index == n - 1 && n >= 3 && leftBytes(n - 2) <= kPage) {
                m = n - 2; // a key added at the end: keep this page full
            } else {
                m = 1;
                while (m < n - 2 && leftBytes(m + 1) <= prefix[std::size_t(n)] / 2 + nsx::kLeafHeader)
                    ++m;
                while (m > 1 && leftBytes(m) > kPage)
                    --m;
                while (m < n - 2 && rightBytes(m) > kPage)
                    ++m;
            }
            if (n < 3) return damaged(QStringLiteral("a leaf cannot be split"));
        } else {
            // A branch with one key too many.
            if (n <= nsx::branchCapacity(ks)) return Status::ok();
            m = (f.index == n - 1) ? n - 2 : n / 2;
        }
        Result<std::uint32_t> off = allocPage();
        if (!off) return off.status();
        PageP right = blankPage();
        right->offset = off.value();
        right->leaf = p->leaf;
        right->keys.assign(p->keys.begin() + std::ptrdiff_t(m + 1) * ks, p->keys.end());
        right->recnos.assign(p->recnos.begin() + m + 1, p->recnos.end());
        std::vector<std::uint8_t> sep(p->key(m, ks), p->key(m, ks) + ks);
        const std::uint32_t sepRec = p->recnos[std::size_t(m)];
        if (p->leaf) {
            right->recLen = p->recLen;
            setPred(*right, sep.data(), ks);
            nsx::recomputeBodies(*right, ks, trail);
        } else {
            right->children.assign(p->children.begin() + m + 1, p->children.end());
            p->children.resize(std::size_t(m) + 1);
        }
        p->keys.resize(std::size_t(m) * std::size_t(ks));
        p->recnos.resize(std::size_t(m));
        if (p->leaf) nsx::recomputeBodies(*p, ks, trail);
        insertCache(tag, right);
        if (right->leaf && m_opt.shared) m_changeLeaves.push_back(right->offset);
        markDirty(right);
        markDirty(p);
        // Rare (record numbers grew wider): the right part needs a split too.
        const bool rightTooBig = right->leaf && right->leafBytes() > kPage;
        if (path.size() == 1) {
            Result<PageP> root = growRoot(tag, p, right, sep, sepRec);
            if (!root) return root.status();
            if (!rightTooBig) return Status::ok();
            path.clear();
            path.push_back(Frame{root.value(), 1, {}, false});
            path.push_back(Frame{right, right->count() - 1, sep, true});
            continue;
        }
        Frame& parent = path[path.size() - 2];
        const int ci = parent.index;
        insertEntry(*parent.page, ci, sep.data(), sepRec, ks);
        parent.page->children.insert(parent.page->children.begin() + ci + 1, right->offset);
        markDirty(parent.page);
        if (rightTooBig) {
            parent.index = ci + 1;
            path.back() = Frame{right, right->count() - 1, sep, true};
            continue;
        }
        path.pop_back();
        path.back().index = ci; // where the separator went; the parent is checked next
    }
    return Status::ok();
}

Status NsxIndex::removeLocked(int tag, const std::uint8_t* key, std::uint32_t recno) {
    if (tag < 0 || tag >= tagCount()) return {ErrorCode::InvalidState, QStringLiteral("no such tag")};
    const Tag& t = m_tags[std::size_t(tag)];
    const int ks = t.keySize();
    const std::uint8_t trail = t.trail();
    std::vector<Frame> path;
    path.reserve(8); // deeper than any tree of a real table
    std::vector<std::uint8_t> pred;
    bool hasPred = false;
    Result<PageP> r = loadPage(tag, t.header.rootPage, nullptr, true);
    if (!r) return r.status();
    PageP page = r.value();
    for (;;) {
        const int i = lowerBound(*page, key, recno, ks);
        const bool hit = i < page->count() &&
                         cmpEntry(page->key(i, ks), page->recnos[std::size_t(i)], key, recno, ks) == 0;
        if (page->leaf) {
            if (!hit) return Status::ok();
            leafErase(*page, i, ks, trail);
            markDirty(page);
            path.push_back(Frame{page, i, pred, hasPred});
            break;
        }
        if (hit) {
            // A branch key: put its successor, the first key of the leftmost
            // leaf to its right, in its place.
            path.push_back(Frame{page, i + 1, pred, hasPred});
            std::vector<std::uint8_t> childPred(page->key(i, ks), page->key(i, ks) + ks);
            PageP b = page;
            const std::size_t branchLevel = path.size() - 1;
            r = loadPage(tag, page->children[std::size_t(i) + 1], childPred.data(), true);
            if (!r) return r.status();
            PageP cur = r.value();
            if (Status s = checkPathChild(tag, path, *cur); !s) return s;
            while (!cur->leaf) {
                if (path.size() >= std::size_t(nsx::kMaxTreeDepth))
                    return damaged(QStringLiteral("the tree is too deep (a loop?)"));
                path.push_back(Frame{cur, 0, childPred, true});
                r = loadPage(tag, cur->children[0], childPred.data(), true);
                if (!r) return r.status();
                cur = r.value();
                if (Status s = checkPathChild(tag, path, *cur); !s) return s;
            }
            if (cur->count() == 0) return damaged(QStringLiteral("an empty leaf inside a tree"));
            setKeyAt(*b, i, cur->key(0, ks), cur->recnos[0], ks);
            markDirty(b);
            // The leaf loses its first entry; the key before it is now the
            // moved one, which the next entry was already coded against.
            std::vector<std::uint8_t> moved(cur->key(0, ks), cur->key(0, ks) + ks);
            dropBody(*cur, 0);
            eraseEntry(*cur, 0, ks);
            setPred(*cur, moved.data(), ks);
            markDirty(cur);
            for (std::size_t k = branchLevel + 1; k < path.size(); ++k) {
                path[k].pred = moved;
                path[k].hasPred = true;
            }
            path.push_back(Frame{cur, 0, moved, true});
            break;
        }
        if (path.size() >= std::size_t(nsx::kMaxTreeDepth)) return damaged(QStringLiteral("the tree is too deep (a loop?)"));
        r = followChild(tag, path, page, i, pred, hasPred);
        if (!r) return r.status();
        page = r.value();
    }
    ++m_epoch;
    m_counts.clear();
    return fixEmpty(tag, path);
}

// The last frame's page may have lost its last key: refill it from a
// neighbour or merge it into one, up the tree as far as needed.
Status NsxIndex::fixEmpty(int tag, std::vector<Frame>& path) {
    const Tag& t = m_tags[std::size_t(tag)];
    const int ks = t.keySize();
    const std::uint8_t trail = t.trail();
    while (!path.empty()) {
        PageP e = path.back().page;
        if (e->count() > 0) return Status::ok();
        if (path.size() == 1) {
            if (e->leaf) return Status::ok(); // an empty tree
            Result<PageP> c = loadPage(tag, e->children[0], nullptr, true);
            if (!c) return c.status();
            Status s = checkLink(tag, *e, 0, *c.value(), Bound(), Bound());
            if (!s) return s;
            s = setRoot(tag, c.value());
            if (!s) return s;
            return freePage(e->offset);
        }
        Frame& pf = path[path.size() - 2];
        PageP p = pf.page;
        const int c = pf.index;
        const std::uint8_t* parentPred = pf.hasPred ? pf.pred.data() : nullptr;
        PageP ls, rs;
        // A neighbour, checked as the child of its slot (the path's frame of
        // the parent leads there for the moment).
        const auto neighbour = [&](int slot, const std::uint8_t* pred, PageP& out) -> Status {
            Result<PageP> r = loadPage(tag, p->children[std::size_t(slot)], pred, true);
            if (!r) return r.status();
            Bound lo, hi;
            pf.index = slot;
            subtreeBounds(path, path.size() - 1, ks, lo, hi);
            pf.index = c;
            Status st = checkLink(tag, *p, slot, *r.value(), lo, hi);
            if (st) out = r.value();
            return st;
        };
        if (c > 0) {
            Status s = neighbour(c - 1, c - 1 > 0 ? p->key(c - 2, ks) : parentPred, ls);
            if (!s) return s;
        }
        if (c < p->count()) {
            Status s = neighbour(c + 1, p->key(c, ks), rs);
            if (!s) return s;
        }
        const bool leaf = e->leaf;
        // A leaf's record number width and entry sizes after its keys changed.
        const auto refit = [&](Page& page, int width) {
            page.recLen = std::uint8_t(width);
            nsx::recomputeBodies(page, ks, trail);
        };
        if (ls && ls->count() >= 2) {
            // The separator comes down, the left neighbour's last key goes up.
            const int last = ls->count() - 1;
            e->keys.assign(p->key(c - 1, ks), p->key(c - 1, ks) + ks);
            e->recnos = {p->recnos[std::size_t(c) - 1]};
            setKeyAt(*p, c - 1, ls->key(last, ks), ls->recnos[std::size_t(last)], ks);
            if (leaf) {
                dropBody(*ls, last);
            } else {
                e->children.insert(e->children.begin(), ls->children.back());
                ls->children.pop_back();
            }
            eraseEntry(*ls, last, ks);
            if (leaf) {
                setPred(*e, p->key(c - 1, ks), ks);
                refit(*e, widthFor(*e));
            }
            markDirty(e);
            markDirty(ls);
            markDirty(p);
            return Status::ok();
        }
        if (rs && rs->count() >= 2) {
            // The separator comes down, the right neighbour's first key goes up.
            e->keys.assign(p->key(c, ks), p->key(c, ks) + ks);
            e->recnos = {p->recnos[std::size_t(c)]};
            setKeyAt(*p, c, rs->key(0, ks), rs->recnos[0], ks);
            if (leaf) {
                dropBody(*rs, 0);
            } else {
                e->children.push_back(rs->children.front());
                rs->children.erase(rs->children.begin());
            }
            eraseEntry(*rs, 0, ks);
            if (leaf) {
                setPred(*rs, p->key(c, ks), ks);
                refit(*e, widthFor(*e));
            }
            markDirty(e);
            markDirty(rs);
            markDirty(p);
            return Status::ok();
        }
        if (ls) {
            // The separator joins the left neighbour, this page goes.
            if (leaf) {
                leafInsert(*ls, ls->count(), p->key(c - 1, ks), p->recnos[std::size_t(c) - 1], ks, trail);
            } else {
                insertEntry(*ls, ls->count(), p->key(c - 1, ks), p->recnos[std::size_t(c) - 1], ks);
                ls->children.push_back(e->children[0]);
            }
            eraseEntry(*p, c - 1, ks);
            p->children.erase(p->children.begin() + c);
            markDirty(ls);
            markDirty(p);
            Status s = freePage(e->offset);
            if (!s) return s;
        } else if (rs) {
            // The separator and the right neighbour join this page, which stays.
            e->keys.assign(p->key(c, ks), p->key(c, ks) + ks);
            e->recnos = {p->recnos[std::size_t(c)]};
            e->keys.insert(e->keys.end(), rs->keys.begin(), rs->keys.end());
            e->recnos.insert(e->recnos.end(), rs->recnos.begin(), rs->recnos.end());
            if (leaf)
                refit(*e, std::max(widthFor(*e), int(rs->recLen)));
            else
                e->children.insert(e->children.end(), rs->children.begin(), rs->children.end());
            eraseEntry(*p, c, ks);
            p->children.erase(p->children.begin() + c + 1);
            markDirty(e);
            markDirty(p);
            Status s = freePage(rs->offset);
            if (!s) return s;
        } else {
            return damaged(QStringLiteral("a branch page without keys"));
        }
        path.pop_back();
    }
    return Status::ok();
}

// ---- reading ---------------------------------------------------------------------------------

namespace {
// The key before the subtree of the page at path level `level`.
const std::uint8_t* predOf(const NsxCursor& c, std::size_t level, int ks) {
    while (level > 0) {
        const NsxCursor::Frame& up = c.path[level - 1];
        if (up.index > 0) return up.page->key(up.index - 1, ks);
        --level;
    }
    return nullptr;
}
} // namespace

// Goes down from `page` to its child `i`, which the cursor's path then
// passes through.
Result<PageP> NsxIndex::descend(NsxCursor& c, const PageP& page, int i, bool seeking) {
    const int ks = m_tags[std::size_t(c.tag)].keySize();
    c.path.push_back({page, i});
    const std::uint8_t* pred = i > 0 ? page->key(i - 1, ks) : predOf(c, c.path.size() - 1, ks);
    const std::uint32_t child = page->children[std::size_t(i)];
    bool cached = true;
    if (!m_cache.contains(child)) {
        if (Status s = readBeside(*page, i); !s) return s;
        cached = false;
    }
    Result<PageP> r = cached || !seeking || m_cacheBytes < std::min(m_opt.cacheBytes, kNsxSeekCachedBytes)
                          ? loadPage(c.tag, child, pred)
                          : seekLeaf(c.tag, child, pred);
    if (!r) return r;
    if (c.path.size() > std::size_t(nsx::kMaxTreeDepth))
        return damaged(QStringLiteral("the tree is too deep (a loop?)"));
    if (Status s = checkPathChild(c.tag, c.path, *r.value()); !s) return s;
    return r;
}

// Descends from `page` (already the last frame's child) to its leftmost or
// rightmost entry.
Status NsxIndex::firstIn(PageP page, NsxCursor& c, bool leftmost) {
    for (;;) {
        if (page->leaf) {
            if (page->count() == 0) {
                if (!c.path.empty()) return damaged(QStringLiteral("an empty leaf inside a tree"));
                c.valid = false;
                return Status::ok();
            }
            c.path.push_back({page, leftmost ? 0 : page->count() - 1});
            fillCursor(c);
            return Status::ok();
        }
        Result<PageP> r = descend(c, page, leftmost ? 0 : page->count());
        if (!r) return r.status();
        page = r.value();
    }
}

// Seeks spread over a large tag would keep decoding leaves into fresh
// memory, which costs more to touch the first time than decoding the page
// again a few times: once the cache holds kNsxSeekCachedBytes, a leaf that
// is not cached is decoded for the seeking cursor alone, from the bytes read
// beside the pages seeks wanted before (kept, not cached decoded), into the
// memory of the leaf the cursor's last seek decoded. Branches are cached as
// ever, and a leaf that is cached (a walk's or a change's) is used as it
// is. A leaf whose bytes were not read ahead (its parent's children lie
// apart in the file) is read and cached as before.
Result<PageP> NsxIndex::seekLeaf(int tag, std::uint32_t offset, const std::uint8_t* pred) {
    const auto it = m_rawPages.find(offset);
    if (it == m_rawPages.end() || !(it->second[0] & nsx::kNodeLeaf)) return loadPage(tag, offset, pred);
    const Tag& t = m_tags[std::size_t(tag)];
    PageP page = blankPage();
    if (!nsx::decodePage(it->second.data(), offset, t.keySize(), t.trail(), pred, m_root.fileLength, *page))
        return loadPage(tag, offset, pred); // which names the damage
    page->loose = true;
    return page;
}

void NsxIndex::takeBackLeaf(NsxCursor& c) {
    if (c.path.empty()) return;
    PageP& p = c.path.back().page;
    if (p && p->loose && p.use_count() == 1 && m_sparePages.size() < kNsxSparePages)
        m_sparePages.push_back(std::move(p));
}

Result<PageP> NsxIndex::startAt(int tag, NsxCursor& c) {
    // A fresh cursor that keeps the memory of its path and key (seeks one
    // after another reuse it).
    takeBackLeaf(c);
    c.path.clear();
    c.key.clear();
    c.tag = tag;
    c.epoch = 0;
    c.valid = false;
    c.recno = 0;
    c.run = 0;
    return loadPage(tag, m_tags[std::size_t(tag)].header.rootPage, nullptr);
}

Status NsxIndex::edge(int tag, NsxCursor& c, bool leftmost) {
    return readOp([&]() -> Status {
        Result<PageP> r = startAt(tag, c);
        if (!r) return r.status();
        return firstIn(r.value(), c, leftmost);
    });
}

Status NsxIndex::first(int tag, NsxCursor& c) {
    return edge(tag, c, true);
}

Status NsxIndex::last(int tag, NsxCursor& c) {
    return edge(tag, c, false);
}

Status NsxIndex::stepNext(NsxCursor& c) {
    const int ks = m_tags[std::size_t(c.tag)].keySize();
    NsxCursor::Frame& f = c.path.back();
    if (!f.page->leaf) {
        const int i = f.index;
        f.index = i + 1;
        if ((c.run >= 2 || m_leafChain >= 2) && !m_cache.contains(f.page->children[std::size_t(i) + 1])) {
            Status s = loadSiblings(c.tag, f.page, i + 1);
            if (!s) return s;
        }
        Result<PageP> r = loadPage(c.tag, f.page->children[std::size_t(i) + 1], f.page->key(i, ks));
        if (!r) return r.status();
        if (Status s = checkPathChild(c.tag, c.path, *r.value()); !s) return s;
        Status s = firstIn(r.value(), c, true);
        if (s && c.valid) m_leafEntered = c.path.back().page->offset;
        return s;
    }
    if (f.index + 1 < f.page->count()) {
        ++f.index;
        fillCursor(c);
        return Status::ok();
    }
    ++c.run;
    m_leafChain = f.page->offset == m_leafEntered ? m_leafChain + 1 : 1;
    m_leafEntered = 0;
    PageP passed = std::move(f.page);
    c.path.pop_back();
    letWalkedLeafGo(std::move(passed));
    while (!c.path.empty()) {
        NsxCursor::Frame& up = c.path.back();
        if (up.index < up.page->count()) {
            fillCursor(c);
            return Status::ok();
        }
        c.path.pop_back();
    }
    c.valid = false;
    return Status::ok();
}

Status NsxIndex::stepPrev(NsxCursor& c) {
    const int ks = m_tags[std::size_t(c.tag)].keySize();
    NsxCursor::Frame& f = c.path.back();
    if (!f.page->leaf) {
        const int i = f.index; // entry i: go to the rightmost of the child left of it
        const std::uint8_t* pred = i > 0 ? f.page->key(i - 1, ks) : predOf(c, c.path.size() - 1, ks);
        Result<PageP> r = loadPage(c.tag, f.page->children[std::size_t(i)], pred);
        if (!r) return r.status();
        if (Status s = checkPathChild(c.tag, c.path, *r.value()); !s) return s;
        return firstIn(r.value(), c, false);
    }
    if (f.index > 0) {
        --f.index;
        fillCursor(c);
        return Status::ok();
    }
    c.path.pop_back();
    while (!c.path.empty()) {
        NsxCursor::Frame& up = c.path.back();
        if (up.index > 0) {
            --up.index;
            fillCursor(c);
            return Status::ok();
        }
        c.path.pop_back();
    }
    c.valid = false;
    return Status::ok();
}

// After a change (or a dropped cache) the cursor's pages may be stale: find
// its entry again. `moved` tells that the entry is gone and the cursor now
// stands on its neighbour in the direction of travel.
Status NsxIndex::reposition(NsxCursor& c, bool forward, bool& moved) {
    moved = false;
    const int tag = c.tag;
    const std::vector<std::uint8_t> key = c.key;
    const std::uint32_t recno = c.recno;
    const int ks = m_tags[std::size_t(tag)].keySize();
    if (int(key.size()) != ks) return {ErrorCode::InvalidState, QStringLiteral("cursor of another tag")};
    c.path.clear();
    c.valid = false;
    Result<PageP> r = loadPage(tag, m_tags[std::size_t(tag)].header.rootPage, nullptr);
    if (!r) return r.status();
    PageP page = r.value();
    for (;;) {
        const int i = lowerBound(*page, key.data(), recno, ks);
        const bool hit = i < page->count() &&
                         cmpEntry(page->key(i, ks), page->recnos[std::size_t(i)], key.data(), recno, ks) == 0;
        if (hit || page->leaf) {
            if (page->leaf && i >= page->count()) {
                // Past this leaf: the next entry is up the path.
                if (page->count() == 0) {
                    c.valid = false;
                    moved = true;
                    return Status::ok();
                }
                c.path.push_back({page, page->count() - 1});
                fillCursor(c);
                Status s = stepNext(c);
                if (!s) return s;
                if (!forward && c.valid) {
                    s = stepPrev(c);
                } else if (!forward) {
                    s = last(tag, c);
                }
                moved = true;
                return s;
            }
            c.path.push_back({page, i});
            fillCursor(c);
            if (!hit) {
                moved = true;
                if (!forward) return stepPrev(c);
            }
            return Status::ok();
        }
        r = descend(c, page, i);
        if (!r) return r.status();
        page = r.value();
    }
}

Status NsxIndex::step(NsxCursor& c, bool forward) {
    if (!c.valid) return Status::ok();
    return readOp([&]() -> Status {
        if (c.epoch != m_epoch) {
            bool moved;
            Status s = reposition(c, forward, moved);
            if (!s || moved || !c.valid) return s;
        }
        return forward ? stepNext(c) : stepPrev(c);
    });
}

int NsxIndex::leafRest(const NsxCursor& c, const std::uint8_t*& keys, const std::uint32_t*& recnos) {
    if (!c.valid || c.epoch != m_epoch || c.path.empty() || m_fd < 0) return 0;
    const NsxCursor::Frame& f = c.path.back();
    if (!f.page->leaf || f.index < 0 || f.index >= f.page->count()) return 0;
    // What another process committed is seen at the next move.
    if (m_opt.shared && !m_writeLocked && !m_readLocked && headerChangedCheap()) return 0;
    const int ks = m_tags[std::size_t(c.tag)].keySize();
    keys = f.page->key(f.index, ks);
    recnos = f.page->recnos.data() + f.index;
    return f.page->count() - f.index;
}

void NsxIndex::skipInLeaf(NsxCursor& c, int n) {
    c.path.back().index += n;
    fillCursor(c);
}

Status NsxIndex::next(NsxCursor& c) {
    return step(c, true);
}

Status NsxIndex::prev(NsxCursor& c) {
    return step(c, false);
}

// The first entry whose first `len` bytes are >= `key`, or (`last`) the last
// whose first `len` bytes are <= `key`.
Status NsxIndex::seekPrefix(int tag, const std::uint8_t* key, int len, bool last, NsxCursor& c) {
    return readOp([&]() -> Status {
        Result<PageP> r = startAt(tag, c);
        if (!r) return r.status();
        const int ks = m_tags[std::size_t(tag)].keySize();
        len = std::min(len, ks);
        PageP page = r.value();
        for (;;) {
            const int i = prefixBound(*page, key, len, ks, last);
            if (page->leaf) {
                const int at = last ? i - 1 : i;
                if (at >= 0 && at < page->count()) {
                    c.path.push_back({page, at});
                    fillCursor(c);
                    return Status::ok();
                }
                // Not in this leaf: the neighbour of its edge entry.
                if (page->count() == 0) return Status::ok();
                c.path.push_back({page, last ? 0 : page->count() - 1});
                fillCursor(c);
                return last ? stepPrev(c) : stepNext(c);
            }
            r = descend(c, page, i, true);
            if (!r) return r.status();
            page = r.value();
        }
    });
}

Status NsxIndex::seekFirst(int tag, const std::uint8_t* key, int len, NsxCursor& c) {
    return seekPrefix(tag, key, len, false, c);
}

Status NsxIndex::seekOnward(int tag, const std::uint8_t* key, int len, NsxCursor& c) {
    // Leaves (and the branch entries between them) passed before the seek
    // starts from the top instead.
    constexpr int kOnwardSteps = 8;
    const int ks = m_tags[std::size_t(tag)].keySize();
    len = std::max(0, std::min(len, ks));
    const auto before = [&](const std::uint8_t* k) { return nsx::compareKeys(k, key, std::size_t(len)) < 0; };
    for (int step = 0; step < kOnwardSteps; ++step) {
        if (!c.valid || c.tag != tag || c.epoch != m_epoch || c.path.empty() || m_fd < 0) break;
        // What another process committed is seen by a seek from the top.
        if (m_opt.shared && !m_writeLocked && !m_readLocked && headerChangedCheap()) break;
        NsxCursor::Frame& f = c.path.back();
        const nsx::Page& page = *f.page;
        if (f.index < 0 || f.index >= page.count()) break;
        if (!before(page.key(f.index, ks))) return Status::ok(); // the cursor's entry is the one
        if (page.leaf) {
            if (!before(page.key(page.count() - 1, ks))) {
                // In this leaf: the first key not before `key`.
                int lo = f.index + 1, hi = page.count() - 1;
                while (lo < hi) {
                    const int mid = lo + (hi - lo) / 2;
                    if (before(page.key(mid, ks)))
                        lo = mid + 1;
                    else
                        hi = mid;
                }
                f.index = lo;
                fillCursor(c);
                return Status::ok();
            }
            // Past this leaf: its last entry, then on to the entry after it.
            f.index = page.count() - 1;
            fillCursor(c);
        }
        if (Status s = next(c); !s) return s;
        if (!c.valid) return Status::ok(); // the tag ends before the key
    }
    return seekFirst(tag, key, len, c);
}

Status NsxIndex::seekLast(int tag, const std::uint8_t* key, int len, NsxCursor& c) {
    return seekPrefix(tag, key, len, true, c);
}

Status NsxIndex::seekEntry(int tag, const std::uint8_t* key, std::uint32_t recno, NsxCursor& c) {
    return readOp([&]() -> Status {
        c = NsxCursor();
        c.tag = tag;
        c.key.assign(key, key + m_tags[std::size_t(tag)].keySize());
        c.recno = recno;
        bool moved;
        return reposition(c, true, moved);
    });
}

Status NsxIndex::seekOrder(int tag, const std::uint8_t* key, int len, bool last, NsxCursor& c, bool& found) {
    found = false;
    const int ks = m_tags[std::size_t(tag)].keySize();
    len = std::max(0, std::min(len, ks));
    const auto matches = [&] {
        return c.valid && (len == 0 || std::memcmp(c.key.data(), key, std::size_t(len)) == 0);
    };
    // In ascending terms: the first or last entry with the prefix; the soft
    // position is the next greater entry (ascending) or the next smaller one
    // (descending).
    const bool wantLastAscending = descending(tag) != last;
    Status s = wantLastAscending ? seekLast(tag, key, len, c) : seekFirst(tag, key, len, c);
    if (!s) return s;
    if (matches()) {
        found = true;
        return Status::ok();
    }
    if (descending(tag)) {
        if (wantLastAscending) return Status::ok(); // already the last entry below the prefix
        return seekLast(tag, key, len, c);
    }
    if (!wantLastAscending) return Status::ok();
    return seekFirst(tag, key, len, c);
}

Result<std::uint64_t> NsxIndex::orderPosition(NsxCursor& c) {
    Result<std::uint64_t> pos = position(c);
    if (!pos || !descending(c.tag) || !c.valid) return pos;
    Result<std::uint64_t> n = keyCount(c.tag);
    if (!n) return n;
    return n.value() - pos.value() + 1;
}

Result<std::uint64_t> NsxIndex::subtreeCount(int tag, const Page* parent, int slot, Bound lo, Bound hi,
                                             int depth) {
    const std::uint32_t offset =
        parent ? parent->children[std::size_t(slot)] : m_tags[std::size_t(tag)].header.rootPage;
    const std::uint32_t from = parent ? parent->offset : 0;
    auto it = m_counts.find(offset);
    if (it != m_counts.end()) {
        if (it->second.parent == from && it->second.slot == slot) return it->second.keys;
        return damaged(QStringLiteral("tag %1 reaches page %2 twice")
                           .arg(QString::fromLatin1(m_tags[std::size_t(tag)].name))
                           .arg(offset));
    }
    if (depth > nsx::kMaxTreeDepth) return damaged(QStringLiteral("the tree is too deep (a loop?)"));
    Result<PageP> r = loadPage(tag, offset, lo.key);
    if (!r) return r.status();
    PageP p = r.value();
    if (parent)
        if (Status s = checkLink(tag, *parent, slot, *p, lo, hi); !s) return s;
    std::uint64_t n = std::uint64_t(p->count());
    if (!p->leaf) {
        const int ks = m_tags[std::size_t(tag)].keySize();
        for (int i = 0; i <= p->count(); ++i) {
            const Bound before = i > 0 ? Bound{p->key(i - 1, ks), p->recnos[std::size_t(i) - 1]} : lo;
            const Bound after = i < p->count() ? Bound{p->key(i, ks), p->recnos[std::size_t(i)]} : hi;
            Result<std::uint64_t> sub = subtreeCount(tag, p.get(), i, before, after, depth + 1);
            if (!sub) return sub;
            n += sub.value();
        }
    }
    m_counts[offset] = SubtreeCount{n, from, slot};
    return n;
}

Result<std::uint64_t> NsxIndex::keyCount(int tag) {
    std::uint64_t n = 0;
    Status s = readOp([&]() -> Status {
        Result<std::uint64_t> r = subtreeCount(tag, nullptr, -1, Bound(), Bound(), 0);
        if (!r) return r.status();
        n = r.value();
        return Status::ok();
    });
    if (!s) return s;
    return n;
}

Result<std::uint64_t> NsxIndex::position(NsxCursor& c) {
    if (!c.valid) return std::uint64_t(0);
    std::uint64_t pos = 0;
    Status s = readOp([&]() -> Status {
        if (c.epoch != m_epoch) {
            bool moved;
            Status st = reposition(c, true, moved);
            if (!st) return st;
            if (!c.valid) return Status::ok();
        }
        const int ks = m_tags[std::size_t(c.tag)].keySize();
        pos = 0;
        for (std::size_t level = 0; level < c.path.size(); ++level) {
            const NsxCursor::Frame& f = c.path[level];
            const bool top = level + 1 == c.path.size();
            if (f.page->leaf) {
                pos += std::uint64_t(f.index);
                continue;
            }
            // Children left of the followed one (and the entries between);
            // for the current branch entry, its left child too.
            const int upto = top ? f.index + 1 : f.index;
            Bound lo, hi;
            subtreeBounds(c.path, level, ks, lo, hi);
            for (int k = 0; k < upto; ++k) {
                const Bound before = k > 0 ? Bound{f.page->key(k - 1, ks), f.page->recnos[std::size_t(k) - 1]} : lo;
                const Bound after{f.page->key(k, ks), f.page->recnos[std::size_t(k)]};
                Result<std::uint64_t> sub = subtreeCount(c.tag, f.page.get(), k, before, after, int(level) + 1);
                if (!sub) return sub.status();
                pos += sub.value();
            }
            pos += std::uint64_t(top ? f.index : f.index);
        }
        pos += 1;
        return Status::ok();
    });
    if (!s) return s;
    return pos;
}

Result<std::uint64_t> NsxIndex::entriesAfter(NsxCursor& c) {
    if (!c.valid) return std::uint64_t(0);
    std::uint64_t after = 0;
    Status s = readOp([&]() -> Status {
        if (c.epoch != m_epoch) {
            bool moved;
            Status st = reposition(c, true, moved);
            if (!st) return st;
            if (!c.valid) return Status::ok();
        }
        const int ks = m_tags[std::size_t(c.tag)].keySize();
        after = 0;
        for (std::size_t level = 0; level < c.path.size(); ++level) {
            const NsxCursor::Frame& f = c.path[level];
            const bool top = level + 1 == c.path.size();
            const int n = f.page->count();
            if (f.page->leaf) {
                after += std::uint64_t(n - 1 - f.index);
                continue;
            }
            // Children right of the followed one (for the current branch
            // entry, right of it) and the entries between.
            Bound lo, hi;
            subtreeBounds(c.path, level, ks, lo, hi);
            for (int k = f.index + 1; k <= n; ++k) {
                const Bound before{f.page->key(k - 1, ks), f.page->recnos[std::size_t(k) - 1]};
                const Bound next = k < n ? Bound{f.page->key(k, ks), f.page->recnos[std::size_t(k)]} : hi;
                Result<std::uint64_t> sub = subtreeCount(c.tag, f.page.get(), k, before, next, int(level) + 1);
                if (!sub) return sub.status();
                after += sub.value();
            }
            after += std::uint64_t(top ? n - 1 - f.index : n - f.index);
        }
        return Status::ok();
    });
    if (!s) return s;
    return after;
}

Status NsxIndex::checkTree(int tag, const std::function<void(const std::uint8_t*, std::uint32_t)>& visit) {
    return readOp([&]() -> Status {
        const Tag& t = m_tags[std::size_t(tag)];
        const int ks = t.keySize();
        std::vector<std::uint8_t> prevKey;
        std::uint32_t prevRec = 0;
        bool havePrev = false;
        int leafDepth = -1;
        std::unordered_map<std::uint32_t, bool> seen;
        const QString name = QString::fromLatin1(t.name);
        std::function<Status(std::uint32_t, const std::uint8_t*, int)> walk;
        const auto entry = [&](const Page& p, int i) -> Status {
            const std::uint8_t* k = p.key(i, ks);
            const std::uint32_t rec = p.recnos[std::size_t(i)];
            if (havePrev && cmpEntry(prevKey.data(), prevRec, k, rec, ks) >= 0)
                return damaged(QStringLiteral("tag %1 is out of order at record %2").arg(name).arg(rec));
            prevKey.assign(k, k + ks);
            prevRec = rec;
            havePrev = true;
            if (visit) visit(k, rec);
            return Status::ok();
        };
        walk = [&](std::uint32_t off, const std::uint8_t* pred, int depth) -> Status {
            if (seen.count(off))
                return damaged(QStringLiteral("tag %1 uses page %2 twice").arg(name).arg(off));
            seen[off] = true;
            if (depth > nsx::kMaxTreeDepth) return damaged(QStringLiteral("tag %1 is too deep").arg(name));
            Result<PageP> r = loadPage(tag, off, pred);
            if (!r) return r.status();
            PageP p = r.value();
            if (p->root != (depth == 0))
                return damaged(QStringLiteral("tag %1: page %2 has a wrong root mark").arg(name).arg(off));
            if (p->leaf) {
                if (leafDepth < 0) leafDepth = depth;
                if (leafDepth != depth)
                    return damaged(QStringLiteral("tag %1 has leaves at two depths").arg(name));
                if (p->count() == 0 && depth > 0)
                    return damaged(QStringLiteral("tag %1 has an empty leaf page %2").arg(name).arg(off));
                for (int i = 0; i < p->count(); ++i)
                    if (Status s = entry(*p, i); !s) return s;
                return Status::ok();
            }
            for (int i = 0; i <= p->count(); ++i) {
                Status s = walk(p->children[std::size_t(i)], i > 0 ? p->key(i - 1, ks) : pred, depth + 1);
                if (!s) return s;
                if (i < p->count())
                    if (!(s = entry(*p, i))) return s;
            }
            return Status::ok();
        };
        return walk(t.header.rootPage, nullptr, 0);
    });
}

// ---- building ----------------------------------------------------------------------------------

namespace {

// Eight key bytes from `from` on as one big-endian number (zeros past the key).
inline std::uint64_t chunkAt(const std::uint8_t* key, int ks, int from) {
    std::uint64_t h = 0;
    if (from + 8 <= ks) {
        std::memcpy(&h, key + from, 8);
        return __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? __builtin_bswap64(h) : h;
    }
    for (int b = 0; b < 8; ++b)
        h = (h << 8) | (from + b < ks ? key[from + b] : 0);
    return h;
}

struct SortItem {
    std::uint64_t head; // eight key bytes of the level being sorted
    std::uint32_t idx;
    std::uint32_t recno;
};

// Stable sort of items by head, a byte at a time (bytes that all items share
// are skipped). `tmp` has room for the items.
void radixByHead(SortItem* items, std::size_t n, SortItem* tmp) {
    std::uint32_t counts[8][256] = {};
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint64_t h = items[i].head;
        for (int d = 0; d < 8; ++d)
            ++counts[d][(h >> (8 * d)) & 0xFF];
    }
    SortItem* from = items;
    SortItem* to = tmp;
    for (int d = 0; d < 8; ++d) {
        std::uint32_t* c = counts[d];
        if (c[(items[0].head >> (8 * d)) & 0xFF] == n) continue; // one value: nothing to do
        std::uint32_t sum = 0;
        for (int b = 0; b < 256; ++b) {
            const std::uint32_t k = c[b];
            c[b] = sum;
            sum += k;
        }
        for (std::size_t i = 0; i < n; ++i)
            to[c[(from[i].head >> (8 * d)) & 0xFF]++] = from[i];
        std::swap(from, to);
    }
    if (from != items) std::memcpy(items, from, n * sizeof(SortItem));
}

// Sorts items [lo, hi) by (key, recno), eight key bytes at a time: by the
// bytes at `from` and the record number, then each run of equal bytes by the
// next eight. `ordered`: the items come in record number order, so a stable
// sort by the bytes alone will do (and a run whose bytes are all equal is
// sorted already).
void sortKeys(SortItem* items, std::size_t lo, std::size_t hi, int from, const std::uint8_t* keys, int ks,
              bool ordered, LargeVector<SortItem>& tmp) {
    if (hi - lo < 2) return;
    bool same = true;
    for (std::size_t i = lo; i < hi; ++i) {
        // Keys are read in sorted order, scattered in memory: ask for some ahead.
        if (i + 32 < hi) __builtin_prefetch(keys + std::size_t(items[i + 32].idx) * std::size_t(ks) + from);
        items[i].head = chunkAt(keys + std::size_t(items[i].idx) * std::size_t(ks), ks, from);
        same = same && items[i].head == items[lo].head;
    }
    if (ordered && hi - lo >= 4096) {
        if (!same) {
            if (tmp.size() < hi - lo) tmp.resize(hi - lo);
            radixByHead(items + lo, hi - lo, tmp.data());
        }
    } else if (!same || !ordered) {
        std::sort(items + lo, items + hi, [](const SortItem& a, const SortItem& b) {
            return a.head != b.head ? a.head < b.head : a.recno < b.recno;
        });
    }
    if (from + 8 >= ks) return;
    for (std::size_t i = lo; i < hi;) {
        std::size_t j = i + 1;
        while (j < hi && items[j].head == items[i].head)
            ++j;
        if (j - i > 1) sortKeys(items, i, j, from + 8, keys, ks, true, tmp);
        i = j;
    }
}

} // namespace

struct NsxSortLists {
    LargeVector<SortItem> items, tmp;
};

void NsxBuildData::shareSort(std::vector<NsxBuildData>& builds) {
    const auto lists = std::make_shared<NsxSortLists>();
    for (NsxBuildData& b : builds)
        b.sort = lists;
}

namespace {

// The order of the keys of `keys`/`recnos` by (key, record number), sorted
// in `lists`.
LargeVector<std::uint32_t> sortedOrder(const LargeVector<std::uint8_t>& keyBytes,
                                       const LargeVector<std::uint32_t>& recnos, int ks, NsxSortLists& lists) {
    const std::size_t n = recnos.size();
    LargeVector<SortItem>& items = lists.items;
    items.resize(n);
    bool ordered = true;
    for (std::size_t i = 0; i < n; ++i) {
        items[i] = SortItem{0, std::uint32_t(i), recnos[i]};
        ordered = ordered && (i == 0 || recnos[i - 1] < recnos[i]);
    }
    sortKeys(items.data(), 0, n, 0, keyBytes.data(), ks, ordered, lists.tmp);
    LargeVector<std::uint32_t> order(n);
    for (std::size_t i = 0; i < n; ++i)
        order[i] = items[i].idx;
    return order;
}

// The entries of a build in ascending (key, record number) order: the keys
// still in memory, sorted here, merged with the sorted runs set aside in the
// spill file. A key handed out stays valid until the next call.
class SortedEntries {
  public:
    SortedEntries(NsxBuildData& data, int ks) : m_data(data), m_ks(ks) {}

    Status start() {
        if (m_data.keys.size() != m_data.recnos.size() * std::size_t(m_ks))
            return Status(ErrorCode::InvalidState, QStringLiteral("key data does not match the key size"));
        NsxSortLists own;
        m_order = sortedOrder(m_data.keys, m_data.recnos, m_ks, m_data.sort ? *m_data.sort : own);
        m_sources.resize(1);
        if (m_data.spill) {
            // Each run is read through a buffer of its own.
            const std::size_t entry = std::size_t(m_ks) + 4;
            for (const auto& [offset, count] : m_data.spill->runs) {
                Source s;
                s.offset = offset;
                s.left = count;
                s.buffer.resize(std::max<std::size_t>(1, (std::size_t(256) << 10) / entry) * entry);
                m_sources.push_back(std::move(s));
            }
        }
        for (std::size_t i = 0; i < m_sources.size(); ++i)
            if (advance(m_sources[i])) m_heap.push_back(int(i));
        if (!m_status) return m_status;
        std::make_heap(m_heap.begin(), m_heap.end(), after());
        return Status::ok();
    }

    bool next(const std::uint8_t*& key, std::uint32_t& recno) {
        if (m_heap.empty()) return false;
        if (m_heap.size() == 1 && m_sources.size() == 1) {
            // Everything was in memory: no merge.
            Source& s = m_sources[0];
            key = s.key;
            recno = s.recno;
            if (!advance(s)) m_heap.clear();
            return true;
        }
        std::pop_heap(m_heap.begin(), m_heap.end(), after());
        Source& s = m_sources[std::size_t(m_heap.back())];
        std::memcpy(m_current.data(), s.key, std::size_t(m_ks));
        key = m_current.data();
        recno = s.recno;
        if (advance(s))
            std::push_heap(m_heap.begin(), m_heap.end(), after());
        else
            m_heap.pop_back();
        return m_status.isOk();
    }

    const Status& status() const { return m_status; }

  private:
    struct Source {
        std::size_t pos = 0; // the memory run: the next place in the order
        std::uint64_t offset = 0, left = 0; // a run of the file
        std::vector<std::uint8_t> buffer;
        std::size_t at = 0, filled = 0;
        const std::uint8_t* key = nullptr;
        std::uint32_t recno = 0;
    };

    // "a comes after b", for a heap whose top is the smallest entry.
    bool later(int a, int b) const {
        const Source& x = m_sources[std::size_t(a)];
        const Source& y = m_sources[std::size_t(b)];
        const int c = std::memcmp(x.key, y.key, std::size_t(m_ks));
        return c != 0 ? c > 0 : x.recno > y.recno;
    }
    struct After {
        const SortedEntries* self;
        bool operator()(int a, int b) const { return self->later(a, b); }
    };
    After after() const { return After{this}; }

    bool advance(Source& s) {
        if (&s == &m_sources[0]) {
            if (s.pos == m_order.size()) return false;
            if (s.pos + 16 < m_order.size())
                __builtin_prefetch(m_data.keys.data() + std::size_t(m_order[s.pos + 16]) * std::size_t(m_ks));
            const std::uint32_t i = m_order[s.pos++];
            s.key = m_data.keys.data() + std::size_t(i) * std::size_t(m_ks);
            s.recno = m_data.recnos[i];
            return true;
        }
        const std::size_t entry = std::size_t(m_ks) + 4;
        if (s.at == s.filled) {
            if (s.left == 0) return false;
            const std::size_t want = std::size_t(std::min<std::uint64_t>(s.left, s.buffer.size() / entry)) * entry;
            if (fileio::readFully(m_data.spill->fd, s.buffer.data(), qint64(want), qint64(s.offset)) !=
                qint64(want)) {
                m_status = Status(ErrorCode::Io, QStringLiteral("Reading the keys set aside for an index build"));
                return false;
            }
            s.offset += want;
            s.left -= want / entry;
            s.at = 0;
            s.filled = want;
        }
        const std::uint8_t* p = s.buffer.data() + s.at;
        s.recno = nsx::get32(p);
        s.key = p + 4;
        s.at += entry;
        return true;
    }

    NsxBuildData& m_data;
    int m_ks;
    LargeVector<std::uint32_t> m_order;
    std::vector<Source> m_sources;
    std::vector<int> m_heap;
    std::vector<std::uint8_t> m_current = std::vector<std::uint8_t>(nsx::kMaxKeySize);
    Status m_status;
};

} // namespace

Status NsxIndex::buildPages(const Tag& t, NsxBuildData& data, std::uint32_t firstOffset, std::uint32_t& rootOffset,
                            std::uint32_t& endOffset) {
    const int ks = t.keySize();
    const std::uint8_t trail = t.trail();
    SortedEntries entries(data, ks);
    Status s = entries.start();
    if (!s) return s;
    std::uint32_t maxRec = data.spill ? data.spill->maxRecno : 0;
    for (std::uint32_t r : data.recnos)
        maxRec = std::max(maxRec, r);
    const int R = nsx::recnoWidth(maxRec);

    // Leaves, coded as they fill and written in batches behind the tag
    // header page: as many entries as fit; the entry that does not fit goes
    // up as the key between two leaves. The two newest leaves stay in memory
    // (the last may have to borrow from the one before).
    std::vector<std::uint8_t> sepKeys;  // the keys between leaves
    std::vector<std::uint32_t> sepRecs; // and their record numbers
    std::vector<std::uint8_t> batch(kPage, 0);
    std::uint32_t batchAt = firstOffset + kPage; // file offset of the batch's first page
    std::size_t nLeaves = 1;
    int lastBefore = -1; // where the last entry of the leaf before the current one starts
    constexpr std::size_t kBatch = 64;
    std::uint8_t entry[nsx::kPageSize];
    const auto putRecno = [&](std::uint8_t* p, std::uint32_t rec) {
        for (int b = 0; b < R; ++b) {
            p[b] = std::uint8_t(rec);
            rec >>= 8;
        }
    };
    const auto finish = [&](std::uint8_t* page, int count, int used) {
        page[0] = nsx::kNodeLeaf;
        page[1] = std::uint8_t(R);
        nsx::put16(page + 2, std::uint16_t(count));
        nsx::put16(page + 4, std::uint16_t(used));
    };
    // The previous two keys handed out (the source reuses its memory).
    std::vector<std::uint8_t> prevKey(static_cast<std::size_t>(ks)), olderKey(static_cast<std::size_t>(ks));
    std::uint32_t prevRec = 0, olderRec = 0;
    bool havePrev = false;
    int used = nsx::kLeafHeader, count = 0, last = -1;
    const std::uint8_t* key = nullptr;
    std::uint32_t rec = 0;
    while (entries.next(key, rec)) {
        if (t.header.unique && havePrev && std::memcmp(prevKey.data(), key, std::size_t(ks)) == 0) continue;
        std::uint8_t* page = batch.data() + batch.size() - kPage;
        putRecno(entry, rec);
        const int size = R + nsx::encodeEntryBody(entry + R, R, havePrev ? prevKey.data() : nullptr, key, ks, trail);
        std::swap(olderKey, prevKey);
        std::memcpy(prevKey.data(), key, std::size_t(ks));
        olderRec = prevRec;
        prevRec = rec;
        havePrev = true;
        if (used + size <= kPage) {
            std::memcpy(page + used, entry, std::size_t(size));
            last = used;
            used += size;
            ++count;
            continue;
        }
        finish(page, count, used);
        lastBefore = last;
        sepKeys.insert(sepKeys.end(), key, key + ks);
        sepRecs.push_back(rec);
        if (batch.size() / kPage >= kBatch) {
            // Out to the file, all but the leaf just finished.
            const std::size_t out = batch.size() - kPage;
            if (!(s = writeRaw(batchAt, batch.data(), out))) return s;
            std::memmove(batch.data(), batch.data() + out, kPage);
            batch.resize(kPage);
            batchAt += std::uint32_t(out);
        }
        batch.resize(batch.size() + kPage, 0);
        ++nLeaves;
        used = nsx::kLeafHeader;
        count = 0;
        last = -1;
    }
    if (!entries.status()) return entries.status();
    std::uint8_t* page = batch.data() + batch.size() - kPage;
    finish(page, count, used);
    if (nLeaves > 1 && count == 0) {
        // The last key went up and left nothing for the last leaf: the key
        // before it goes up instead, the last key fills the leaf.
        std::uint8_t* before = page - kPage;
        std::memset(before + lastBefore, 0, std::size_t(kPage - lastBefore));
        finish(before, nsx::get16(before + 2) - 1, lastBefore);
        // The entry before the last (olderKey) goes up in place of the last.
        std::memcpy(sepKeys.data() + sepKeys.size() - std::size_t(ks), olderKey.data(), std::size_t(ks));
        sepRecs.back() = olderRec;
        putRecno(entry, prevRec);
        const int size = R + nsx::encodeEntryBody(entry + R, R, olderKey.data(), prevKey.data(), ks, trail);
        std::memcpy(page + nsx::kLeafHeader, entry, std::size_t(size));
        finish(page, 1, nsx::kLeafHeader + size);
    }
    if (nLeaves == 1) page[0] |= nsx::kNodeRoot;
    if (!(s = writeRaw(batchAt, batch.data(), batch.size()))) return s;
    batch = std::vector<std::uint8_t>();

    // Levels of branches, grouping the pages below as full as they go.
    struct Branch {
        std::vector<std::uint32_t> children;
        std::vector<std::size_t> keys;
        std::uint32_t offset;
    };
    std::uint32_t next = firstOffset + kPage + std::uint32_t(nLeaves) * kPage;
    std::vector<std::uint32_t> level;
    for (std::size_t i = 0; i < nLeaves; ++i)
        level.push_back(firstOffset + kPage + std::uint32_t(i) * kPage);
    std::vector<std::size_t> levelSeps(sepRecs.size());
    for (std::size_t i = 0; i < levelSeps.size(); ++i)
        levelSeps[i] = i;
    const std::uint32_t branchesAt = next;
    std::vector<std::vector<Branch>> branchLevels;
    const std::size_t cap = std::size_t(nsx::branchCapacity(ks));
    while (level.size() > 1) {
        const std::size_t M = level.size();
        std::vector<std::pair<std::size_t, std::size_t>> groups; // children [a, b]
        for (std::size_t a = 0; a < M;) {
            const std::size_t b = std::min(a + cap, M - 1);
            groups.push_back({a, b});
            a = b + 1;
        }
        if (groups.size() > 1 && groups.back().first == groups.back().second) {
            groups[groups.size() - 2].second -= 1;
            groups.back().first -= 1;
        }
        std::vector<Branch> pages;
        std::vector<std::uint32_t> up;
        std::vector<std::size_t> upSeps;
        for (std::size_t g = 0; g < groups.size(); ++g) {
            Branch br;
            for (std::size_t k = groups[g].first; k <= groups[g].second; ++k) {
                br.children.push_back(level[k]);
                if (k < groups[g].second) br.keys.push_back(levelSeps[k]);
            }
            br.offset = next;
            next += kPage;
            up.push_back(br.offset);
            if (g + 1 < groups.size()) upSeps.push_back(levelSeps[groups[g].second]);
            pages.push_back(std::move(br));
        }
        branchLevels.push_back(std::move(pages));
        level = std::move(up);
        levelSeps = std::move(upSeps);
    }
    rootOffset = level.front();
    endOffset = next;

    // Each level of branches after the leaves.
    std::vector<std::uint8_t> out(std::size_t(next - branchesAt), 0);
    for (std::size_t lv = 0; lv < branchLevels.size(); ++lv) {
        const bool top = lv + 1 == branchLevels.size();
        for (const Branch& br : branchLevels[lv]) {
            std::uint8_t* p = out.data() + (br.offset - branchesAt);
            p[0] = top ? nsx::kNodeRoot : 0;
            p[1] = 4;
            nsx::put16(p + 2, std::uint16_t(br.keys.size()));
            nsx::put32(p + 4, br.children[0]);
            for (std::size_t k = 0; k < br.keys.size(); ++k) {
                std::uint8_t* e = p + nsx::kBranchHeader + k * std::size_t(ks + 8);
                nsx::put32(e, br.children[k + 1]);
                nsx::put32(e + 4, sepRecs[br.keys[k]]);
                std::memcpy(e + 8, sepKeys.data() + br.keys[k] * std::size_t(ks), std::size_t(ks));
            }
        }
    }
    if (!out.empty()) return writeRaw(branchesAt, out.data(), out.size());
    return Status::ok();
}

NsxSpill::~NsxSpill() {
    if (fd >= 0) ::close(fd);
}

Status NsxIndex::spill(NsxBuildData& data, int keySize) {
    const std::size_t n = data.recnos.size();
    if (n == 0) return Status::ok();
    if (data.keys.size() != n * std::size_t(keySize))
        return Status(ErrorCode::InvalidState, QStringLiteral("key data does not match the key size"));
    const auto failed = [] {
        return Status(ErrorCode::Io, QStringLiteral("Cannot set aside the keys of an index build in %1 (%2)")
                                         .arg(QDir::tempPath(), QString::fromLocal8Bit(std::strerror(errno))));
    };
    if (!data.spill) {
        // An unnamed file in the temporary folder of this computer (not the
        // data folder, which may lie on a network).
        auto sp = std::make_shared<NsxSpill>();
        const QByteArray tmp = QFile::encodeName(QDir::tempPath());
        sp->fd = ::open(tmp.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
        if (sp->fd < 0) {
            QByteArray name = tmp + "/nsx-build-XXXXXX";
            sp->fd = ::mkostemp(name.data(), O_CLOEXEC);
            if (sp->fd < 0) return failed();
            ::unlink(name.constData());
        }
        data.spill = std::move(sp);
    }
    NsxSpill& sp = *data.spill;
    NsxSortLists own;
    const LargeVector<std::uint32_t> order = sortedOrder(data.keys, data.recnos, keySize, data.sort ? *data.sort : own);
    const std::size_t entry = std::size_t(keySize) + 4;
    std::vector<std::uint8_t> out(std::max<std::size_t>(1, (std::size_t(1) << 20) / entry) * entry);
    const std::uint64_t start = sp.size;
    std::size_t at = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t k = order[i];
        nsx::put32(out.data() + at, data.recnos[k]);
        std::memcpy(out.data() + at + 4, data.keys.data() + std::size_t(k) * std::size_t(keySize),
                    std::size_t(keySize));
        sp.maxRecno = std::max(sp.maxRecno, data.recnos[k]);
        at += entry;
        if (at == out.size() || i + 1 == n) {
            if (!fileio::writeFully(sp.fd, out.data(), qint64(at), qint64(sp.size))) return failed();
            sp.size += at;
            at = 0;
        }
    }
    sp.runs.emplace_back(start, n);
    data.keys.clear();
    data.recnos.clear();
    return Status::ok();
}

Status NsxIndex::freeTree(int tag) {
    std::vector<std::uint32_t> pages;
    const Status known = m_damage;
    Status s = checkTree(tag, {});
    // A damaged tree is abandoned rather than freed page by page (and its
    // damage goes with it).
    if (!s) {
        m_damage = known;
        return Status::ok();
    }
    std::function<Status(std::uint32_t, const std::uint8_t*)> collect =
        [&](std::uint32_t off, const std::uint8_t* pred) -> Status {
        Result<PageP> r = loadPage(tag, off, pred);
        if (!r) return r.status();
        PageP p = r.value();
        pages.push_back(off);
        if (!p->leaf) {
            const int ks = m_tags[std::size_t(tag)].keySize();
            for (int i = 0; i <= p->count(); ++i) {
                Status st = collect(p->children[std::size_t(i)], i > 0 ? p->key(i - 1, ks) : pred);
                if (!st) return st;
            }
        }
        return Status::ok();
    };
    s = collect(m_tags[std::size_t(tag)].header.rootPage, nullptr);
    if (!s) return Status::ok();
    for (std::uint32_t off : pages)
        if (!(s = freePage(off))) return s;
    return Status::ok();
}

Status NsxIndex::addTag(const QByteArray& name, const nsx::TagHeader& header, NsxBuildData data) {
    if (name.isEmpty() || name.size() > 11)
        return {ErrorCode::BadValue,
                QStringLiteral("Tag name \"%1\" is not valid").arg(QString::fromLatin1(name))};
    if (header.keySize == 0 || header.keySize > nsx::kMaxKeySize ||
        (isNumericKey(header.keyType) && header.keySize != 8))
        return {ErrorCode::BadValue,
                QStringLiteral("Tag %1 has key size %2").arg(QString::fromLatin1(name)).arg(header.keySize)};
    return updateOp([&]() -> Status {
        const QByteArray upper = name.toUpper();
        int idx = findTag(upper);
        std::uint32_t headerPage = 0;
        if (idx >= 0) {
            Status st = freeTree(idx);
            if (!st) return st;
            headerPage = m_tags[std::size_t(idx)].headerPage;
        } else if (tagCount() >= nsx::kMaxTags) {
            return Status(ErrorCode::BadValue,
                          QStringLiteral("Index file %1 has %2 tags already").arg(m_path).arg(nsx::kMaxTags));
        }
        Tag t;
        t.name = upper;
        t.header = header;
        const std::uint32_t first = m_root.fileLength;
        std::uint32_t root = 0, end = 0;
        Status st = buildPages(t, data, first, root, end);
        if (!st) return st;
        t.header.rootPage = root;
        std::uint8_t head[kPage] = {};
        if (idx >= 0) {
            // Keep the tag's place (its order number) and header page; the
            // header page written at the end stays unused, first on the
            // free list.
            t.headerPage = headerPage;
            nsx::put32(head + 6, m_root.freePage);
        } else {
            t.headerPage = first;
            nsx::encodeTagHeader(t.header, head);
        }
        if (!(st = writeRaw(first, head, kPage))) return st;
        m_root.fileLength = end;
        if (idx >= 0) {
            m_root.freePage = first; // the unused header page
            m_tags[std::size_t(idx)] = t;
            if (!(st = writeTagHeader(idx))) return st;
        } else {
            m_tags.push_back(t);
        }
        ++m_tagsGeneration;
        m_rootDirty = true;
        m_changed = true;
        ++m_epoch;
        m_counts.clear();
        m_liveKnown = false; // the new tag's pages
        if (!m_opt.shared) {
            // Exclusive: the header is final now; nothing else is pending.
            ++m_root.version;
            st = writeDirty();
            if (st) st = writeHeader();
            m_changed = false;
            return st;
        }
        return Status::ok();
    });
}

Status NsxIndex::rebuild(const std::vector<std::pair<QByteArray, nsx::TagHeader>>& tags,
                         std::vector<NsxBuildData> data) {
    return updateOp([&]() -> Status {
        const std::uint16_t version = m_root.version;
        dropCache();
        m_damage = Status::ok(); // the old pages go
        if (m_writeHook) {
            Status hs = m_writeHook();
            if (!hs) return hs;
        }
        if (::ftruncate(m_fd, kPage) != 0) return ioError("Truncating");
        m_root = nsx::RootHeader();
        m_root.version = version;
        m_tags.clear();
        ++m_tagsGeneration;
        Status st = writeHeader();
        if (!st) return st;
        for (std::size_t i = 0; i < tags.size(); ++i) {
            st = addTag(tags[i].first, tags[i].second, i < data.size() ? std::move(data[i]) : NsxBuildData());
            if (!st) return st;
        }
        m_changed = true;
        return Status::ok();
    });
}

} // namespace qb::xbase
