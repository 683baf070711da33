/*
 * Stores memos in blocks of a side file and reuses the blocks of released ones through a free list
 * in the file's header. A memo is reached by a 10-byte pointer: write returns one, read follows it
 * and release gives its blocks back. Each change loads the header afresh under the memo write
 * lock, works on that copy and stores it last, because other handles may have changed it
 * meanwhile. open must come first; it fixes the block size and notes a damaged header, which later
 * calls then refuse. A handle also remembers the last free list it checked, so the check is
 * repeated only when the list has changed behind its back.
 */
#include "platform/xbase/memo.h"

#include "platform/xbase/locks.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qb::xbase {
namespace {

constexpr std::uint32_t kMaxRun = 0xFFFF; // an entry's length has 2 bytes

using fileio::readFully;
using fileio::writeFully;

// Shortest first is what takeRun needs to find the tightest fit and giveBack to drop the least
// useful runs. The block number settles ties, so equal sets of runs have one order.
void sortByLength(std::vector<SmtFile::FreeRun>& list) {
    std::sort(list.begin(), list.end(), [](const SmtFile::FreeRun& a, const SmtFile::FreeRun& b) {
        return a.length != b.length ? a.length < b.length : a.block < b.block;
    });
}

// Rounds the 512 header bytes up to whole blocks: 16 for blocks of 32 bytes, 1 for blocks of 512
// or more.
std::uint32_t firstDataBlock(std::uint32_t blockSize) {
    return (SmtFile::kHeaderSize + blockSize - 1) / blockSize;
}

// Holds the memo lock for a scope (shared mode only).
class MemoLock {
public:
    MemoLock(int fd, bool active, locks::Kind kind, std::chrono::milliseconds wait, const QString& path)
        : m_fd(fd), m_active(active) {
        // An exclusive handle passes active as false: its open-mode lock already keeps other
        // handles out.
        if (m_active)
            m_status = locks::lockRange(fd, locks::scheme3::kMemoLockOffset, 1, kind, wait, [&path] {
                return QStringLiteral("Memo file %1 is locked by another user or task.").arg(path);
            });
        // Only a lock that was granted is let go in the destructor.
        m_held = m_active && m_status.isOk();
    }
    ~MemoLock() {
        if (m_held) locks::unlockRange(m_fd, locks::scheme3::kMemoLockOffset, 1);
    }
    const Status& status() const { return m_status; }

private:
    int m_fd;
    bool m_active;
    bool m_held = false;
    Status m_status;
};

} // namespace

SmtFile::~SmtFile() { close(); }

Status SmtFile::create(const QString& path, int blockSize) {
    if (blockSize < 1 || blockSize > 65536)
        return {ErrorCode::BadValue, QStringLiteral("Invalid memo block size %1").arg(blockSize)};
    const QByteArray native = QFile::encodeName(path);
    // O_EXCL makes an existing memo file an error, so its memos cannot be overwritten by a new
    // header.
    const int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (errno == EEXIST) return {ErrorCode::Open, QStringLiteral("%1 exists already").arg(path)};
        return ioError(path, "create");
    }
    QByteArray h(kHeaderSize, '\0');
    // A new file has no memos, so the next free block is the first one behind the header; the
    // free-list count stays 0 from the fill.
    qToLittleEndian<quint32>(firstDataBlock(std::uint32_t(blockSize)), h.data());
    qToLittleEndian<quint32>(quint32(blockSize), h.data() + 4);
    std::memcpy(h.data() + 8, "SIxMemo", 7);
    const bool ok = writeFully(fd, h.constData(), h.size(), 0);
    ::close(fd);
    if (!ok) return ioError(path, "write");
    return Status::ok();
}

// A bad header does not fail the open. It leaves m_blockSize at 0 and the reason in
// m_headerProblem, and read, write, release and zap then answer with that reason.
Status SmtFile::open(const QString& path, bool exclusive, bool readOnly) {
    close();
    const QByteArray native = QFile::encodeName(path);
    int fd = ::open(native.constData(), (readOnly ? O_RDONLY : O_RDWR) | O_CLOEXEC);
    // Without write permission, or on a read-only file system, the file is still opened for
    // reading, and changeable refuses changes later.
    if (fd < 0 && !readOnly && (errno == EACCES || errno == EROFS)) {
        readOnly = true;
        fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
    }
    if (fd < 0) {
        if (errno == ENOENT) return {ErrorCode::NotFound, QStringLiteral("Memo file not found: %1").arg(path)};
        return ioError(path, "open");
    }
    Status s = locks::lockOpenMode(fd, exclusive);
    if (!s) {
        ::close(fd);
        return {s.code(), QStringLiteral("Cannot open %1: %2").arg(path, s.message())};
    }
    m_fd = fd;
    m_path = path;
    m_exclusive = exclusive;
    m_readOnly = readOnly;
    m_blockSize = 0;
    m_headerProblem.clear();
    m_cutShort.clear();
    // What was checked in a file opened before says nothing about this one, so its free list has
    // to be checked again before blocks are reused.
    m_listChecked = false;
    m_checkedList.clear();
    char buf[8];
    const qint64 n = readFully(fd, buf, 8, 0);
    if (n < 8) {
        m_headerProblem = QStringLiteral("the memo header is shorter than 8 bytes");
    } else {
        const std::uint32_t bs = qFromLittleEndian<quint32>(buf + 4);
        if (bs < 1 || bs > 65536)
            m_headerProblem = QStringLiteral("block size %1").arg(bs);
        else
            m_blockSize = bs;
        struct stat st;
        if (m_blockSize && ::fstat(fd, &st) == 0)
            m_cutShort = cutShortText(st.st_size, qFromLittleEndian<quint32>(buf), m_blockSize);
    }
    return Status::ok();
}

// With blocks of 32 bytes and nextFree 20, the last block in use is 19, starting at byte 608. A
// file of 608 bytes has lost it; one of 609 passes, since write does not pad a memo to the end of
// its block.
QString SmtFile::cutShortText(qint64 size, std::uint32_t nextFree, std::uint32_t blockSize) {
    // The last block in use holds at least one byte of its memo.
    if (blockSize == 0 || nextFree <= firstDataBlock(blockSize) || size > qint64(nextFree - 1) * blockSize)
        return QString();
    return QStringLiteral("it was cut short to %1 bytes, but its memos reach into block %2 (byte %3 on)")
        .arg(size)
        .arg(nextFree - 1)
        .arg(qint64(nextFree - 1) * blockSize);
}

// Called under the memo lock before a change. Appending to a file that was cut short would make it
// long enough to pass this test again, and the loss would no longer show.
Status SmtFile::wholeFor(const Header& h) const {
    struct stat st;
    if (::fstat(m_fd, &st) != 0) return ioError(m_path, "fstat");
    const QString cut = cutShortText(st.st_size, h.nextFree, h.blockSize);
    return cut.isEmpty() ? Status::ok() : damaged(cut);
}

void SmtFile::close() {
    if (m_fd >= 0) {
        locks::unlockOpenMode(m_fd);
        ::close(m_fd);
    }
    // Marks the handle closed, so that open and the destructor can call close whatever the state.
    m_fd = -1;
}

Status SmtFile::damaged(const QString& why) const {
    return {ErrorCode::Damaged, QStringLiteral("%1 is damaged: %2").arg(m_path, why)};
}

// Layout: type (2 bytes), length (4), block (4), little-endian. 01 00, 05 00 00 00, 10 00 00 00 is
// a memo of 5 bytes at block 16. Fewer than 10 bytes, two leading blanks or ten zero bytes mean no
// memo.
MemoPointer SmtFile::decodePointer(QByteArrayView raw) {
    MemoPointer p;
    if (raw.size() < 10) return p;
    const auto* b = reinterpret_cast<const uchar*>(raw.data());
    if ((b[0] == ' ' && b[1] == ' ') || std::all_of(b, b + 10, [](uchar c) { return c == 0; })) return p;
    p.blank = false;
    p.type = qFromLittleEndian<quint16>(b);
    p.length = qFromLittleEndian<quint32>(b + 2);
    p.block = qFromLittleEndian<quint32>(b + 6);
    return p;
}

QByteArray SmtFile::encodePointer(const MemoPointer& p) {
    if (p.blank) return QByteArray(10, ' ');
    QByteArray b(10, '\0');
    qToLittleEndian<quint16>(p.type, b.data());
    qToLittleEndian<quint32>(p.length, b.data() + 2);
    qToLittleEndian<quint32>(p.block, b.data() + 6);
    return b;
}

// Takes no memo lock and does not look at the header: the pointer alone gives place and length. A
// blank pointer and an empty memo both return an empty array, even when no file is open.
Result<QByteArray> SmtFile::read(QByteArrayView raw10) {
    const MemoPointer p = decodePointer(raw10);
    if (p.blank || p.length == 0) return QByteArray();
    if (m_fd < 0) return Status{ErrorCode::InvalidState, QStringLiteral("No memo file is open")};
    if (m_blockSize == 0) return damaged(m_headerProblem);
    if (p.block < firstDataBlock(m_blockSize))
        return damaged(QStringLiteral("a memo pointer (block %1) points into the header").arg(p.block));
    // Widened to 64 bits before multiplying, as a block number times the block size can pass 4 GB.
    const qint64 offset = qint64(p.block) * m_blockSize;
    if (p.length > (16u << 20)) {
        // A large length may be garbage: look at the size before allocating.
        struct stat st;
        if (::fstat(m_fd, &st) != 0) return ioError(m_path, "fstat");
        if (offset + qint64(p.length) > st.st_size)
            return damaged(QStringLiteral("a memo pointer (block %1, %2 bytes) runs past the end of the file")
                               .arg(p.block)
                               .arg(p.length));
    }
    QByteArray out(qsizetype(p.length), Qt::Uninitialized);
    const qint64 n = readFully(m_fd, out.data(), out.size(), offset);
    if (n < 0) return ioError(m_path, "read");
    if (n < out.size())
        return damaged(QStringLiteral("a memo pointer (block %1, %2 bytes) runs past the end of the file")
                           .arg(p.block)
                           .arg(p.length));
    return out;
}

// Next free block at 0, block size at 4, signature from 8, entry count at 18, then entries of 6
// bytes from 20: length (2) and first block (4).
Status SmtFile::parseHeader(QByteArrayView b, Header& h) const {
    if (b.size() < kHeaderSize) return damaged(QStringLiteral("the memo header is shorter than 512 bytes"));
    const auto* p = reinterpret_cast<const uchar*>(b.data());
    h.nextFree = qFromLittleEndian<quint32>(p);
    h.blockSize = qFromLittleEndian<quint32>(p + 4);
    // The block size must still be the one found at open, because read computes its offsets from
    // m_blockSize.
    if (h.blockSize != m_blockSize || h.blockSize == 0)
        return damaged(QStringLiteral("block size %1").arg(h.blockSize));
    // A lower number would let the next appended memo overwrite the header.
    if (h.nextFree < firstDataBlock(h.blockSize))
        return damaged(QStringLiteral("next free block %1 lies in the header").arg(h.nextFree));
    const int count = qFromLittleEndian<quint16>(p + 18);
    // Checked before the loop, which would otherwise read entries beyond the header.
    if (count > kMaxFreeEntries) return damaged(QStringLiteral("%1 free-list entries").arg(count));
    h.freeList.clear();
    for (int i = 0; i < count; ++i) {
        const uchar* e = p + 20 + 6 * i;
        FreeRun r{qFromLittleEndian<quint16>(e), qFromLittleEndian<quint32>(e + 2)};
        // Entries that point outside the data are dropped rather than reused.
        if (r.length == 0 || r.block < firstDataBlock(h.blockSize) || r.block + quint64(r.length) > h.nextFree)
            continue;
        h.freeList.push_back(r);
    }
    return Status::ok();
}

// The list must already fit the header; giveBack trims it to kMaxFreeEntries, and takeRun never
// adds a run.
QByteArray SmtFile::encodeHeader(const Header& h) const {
    QByteArray b(kHeaderSize, '\0');
    qToLittleEndian<quint32>(h.nextFree, b.data());
    qToLittleEndian<quint32>(h.blockSize, b.data() + 4);
    std::memcpy(b.data() + 8, "SIxMemo", 7);
    qToLittleEndian<quint16>(quint16(h.freeList.size()), b.data() + 18);
    for (size_t i = 0; i < h.freeList.size(); ++i) {
        qToLittleEndian<quint16>(quint16(h.freeList[i].length), b.data() + 20 + 6 * i);
        qToLittleEndian<quint32>(h.freeList[i].block, b.data() + 22 + 6 * i);
    }
    return b;
}

// Works on a copy, so the caller's list keeps its order by length.
std::vector<SmtFile::FreeRun> SmtFile::byBlock(std::vector<FreeRun> list) {
    std::sort(list.begin(), list.end(), [](const FreeRun& a, const FreeRun& b) { return a.block < b.block; });
    return list;
}

// The runs must be in block order and must not overlap; the range asked for ends before `end`.
// With runs 16 to 19 and 30 to 31, the range 18 to 22 meets the first, while 20 to 30 meets
// neither.
bool SmtFile::meetsRun(const std::vector<FreeRun>& runs, std::uint64_t first, std::uint64_t end) {
    // The last run that starts before `end`; the ones before it end before it starts.
    auto it = std::upper_bound(runs.begin(), runs.end(), end,
                               [](std::uint64_t e, const FreeRun& r) { return e <= r.block; });
    return it != runs.begin() && std::uint64_t(std::prev(it)->block) + std::prev(it)->length > first;
}

void SmtFile::giveBack(std::vector<FreeRun>& list, std::uint32_t block, std::uint32_t length) {
    while (length > 0) {
        // An entry cannot hold more than 65535 blocks, so 70000 go in as runs of 65535 and 4465.
        const std::uint32_t part = std::min(length, kMaxRun);
        list.push_back({part, block});
        block += part;
        length -= part;
    }
    // Join neighbours (in block order) while the joined run still fits its entry.
    list = byBlock(std::move(list));
    std::vector<FreeRun> joined;
    for (const FreeRun& r : list) {
        if (!joined.empty() && joined.back().block + joined.back().length == r.block &&
            joined.back().length + r.length <= kMaxRun)
            joined.back().length += r.length;
        else
            joined.push_back(r);
    }
    list.swap(joined);
    // Back to shortest first, so that the loop below drops from the front. Blocks of a dropped run
    // stay in the file but are no longer offered for reuse.
    sortByLength(list);
    // A full list forgets its shortest runs.
    while (list.size() > size_t(kMaxFreeEntries)) list.erase(list.begin());
}

// The list comes sorted by length, so the first run long enough is the tightest. From runs of 3 at
// block 40 and 8 at block 16, a request for 5 gets block 16 and leaves 3 at block 21.
bool SmtFile::takeRun(std::vector<FreeRun>& list, std::uint32_t length, std::uint32_t& block) {
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].length < length) continue;
        block = list[i].block;
        list[i].block += length;
        list[i].length -= length;
        if (list[i].length == 0) list.erase(list.begin() + qsizetype(i));
        // The shortened run may now belong further forward.
        sortByLength(list);
        return true;
    }
    return false;
}

Result<SmtFile::Header> SmtFile::readHeader(std::chrono::milliseconds lockWait) {
    if (m_fd < 0) return Status{ErrorCode::InvalidState, QStringLiteral("No memo file is open")};
    if (m_blockSize == 0) return damaged(m_headerProblem);
    // The read lock keeps out writers that hold the memo lock, so the header is not seen halfway
    // through their change.
    MemoLock lock(m_fd, !m_exclusive, locks::Kind::Read, lockWait, m_path);
    if (!lock.status()) return lock.status();
    QByteArray raw;
    Header h;
    Status s = loadHeader(raw, h);
    if (!s) return s;
    return h;
}

// Hands back the raw bytes too, because storeHeader copies the signature from them. A short read
// reaches parseHeader as a short view and is refused there. In shared use the caller holds the
// memo lock.
Status SmtFile::loadHeader(QByteArray& raw, Header& h) const {
    raw = QByteArray(kHeaderSize, '\0');
    const qint64 n = readFully(m_fd, raw.data(), kHeaderSize, 0);
    if (n < 0) return ioError(m_path, "read");
    return parseHeader(QByteArrayView(raw.constData(), n), h);
}

namespace {

bool sameList(const std::vector<SmtFile::FreeRun>& a, const std::vector<SmtFile::FreeRun>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const SmtFile::FreeRun& x, const SmtFile::FreeRun& y) {
                          return x.length == y.length && x.block == y.block;
                      });
}

// Runs of the list that share a block: where two memos would be written.
bool runsOverlap(const std::vector<SmtFile::FreeRun>& runs) {
    // Once sorted by block, comparing neighbours is enough: if two runs share a block, some
    // neighbouring pair does as well.
    const std::vector<SmtFile::FreeRun> list = SmtFile::byBlock(runs);
    for (std::size_t i = 1; i < list.size(); ++i)
        if (std::uint64_t(list[i - 1].block) + list[i - 1].length > list[i].block) return true;
    return false;
}

} // namespace

// Puts the memo into free or new blocks and returns its pointer. It knows nothing of a memo it
// replaces; the blocks of that one come back only through release.
Result<QByteArray> SmtFile::write(QByteArrayView data, std::chrono::milliseconds lockWait,
                                  const FreeListCheck& check) {
    if (Status s = changeable(); !s) return s;
    // The length has 4 bytes in the pointer.
    if (quint64(data.size()) > 0xFFFFFFFFull)
        return Status{ErrorCode::BadValue, QStringLiteral("A memo of %1 bytes is too long").arg(data.size())};
    MemoLock lock(m_fd, !m_exclusive, locks::Kind::Write, lockWait, m_path);
    if (!lock.status()) return lock.status();

    QByteArray buf;
    Header h;
    Status s = loadHeader(buf, h);
    if (!s) return s;
    if (!(s = wholeFor(h))) return s;
    const std::vector<FreeRun> before = h.freeList;
    const std::uint32_t nextBefore = h.nextFree;

    MemoPointer p;
    p.blank = false;
    // With type 1 the pointer of an empty memo is not ten zero bytes, which decodePointer would
    // take for no memo at all.
    p.type = 1;
    p.length = std::uint32_t(data.size());
    if (!data.isEmpty()) {
        // Rounded up to whole blocks: 100 bytes in blocks of 32 take 4.
        const std::uint64_t blocks = (std::uint64_t(data.size()) + h.blockSize - 1) / h.blockSize;
        std::uint32_t block = 0;
        // Found out before anything is taken, so that an unsound list is refused while nothing has
        // changed. A memo of more than 65535 blocks fits no entry and goes to the end of the file.
        const bool fits = blocks <= kMaxRun && std::any_of(h.freeList.begin(), h.freeList.end(),
                                                           [&](const FreeRun& r) { return r.length >= blocks; });
        if (fits && !(m_listChecked && sameList(m_checkedList, h.freeList))) {
            // Blocks of a list nobody here has looked at are about to be reused.
            if (runsOverlap(h.freeList))
                return damaged(QStringLiteral("runs of its free list overlap each other"));
            // The caller's check comes second and may still refuse the list; only a list that
            // passed both is remembered.
            if (check && !(s = check(h.freeList))) return s;
            m_checkedList = h.freeList;
            m_listChecked = true;
        }
        if (fits && takeRun(h.freeList, std::uint32_t(blocks), block)) {
            p.block = block;
        } else {
            // Block numbers have 4 bytes, so the next free block must stay within them.
            if (std::uint64_t(h.nextFree) + blocks > 0xFFFFFFFFull)
                return Status{ErrorCode::BadValue, QStringLiteral("%1 is full").arg(m_path)};
            p.block = h.nextFree;
            h.nextFree += std::uint32_t(blocks);
        }
        // The data goes in before the header. If this write fails, the stored header still counts
        // the blocks as free or lying beyond the end, and no pointer to them is returned.
        if (!writeFully(m_fd, data.data(), data.size(), qint64(p.block) * h.blockSize))
            return ioError(m_path, "write");
    }
    // (Blocks taken from a sound list leave a sound list.)
    if (!sameList(h.freeList, before) || h.nextFree != nextBefore) {
        if (!(s = storeHeader(h, buf, before))) return s;
    }
    return encodePointer(p);
}

// Shared by write and release, and asked before they take the lock.
Status SmtFile::changeable() const {
    if (m_fd < 0) return {ErrorCode::InvalidState, QStringLiteral("No memo file is open")};
    if (m_readOnly) return {ErrorCode::ReadOnly, QStringLiteral("%1 is read-only").arg(m_path)};
    if (m_blockSize == 0) return damaged(m_headerProblem);
    return Status::ok();
}

// The caller passes the bytes loadHeader read and the free list as it was before the change. The
// 10 bytes copied back end just before the entry count, which must come from the new header.
Status SmtFile::storeHeader(const Header& h, const QByteArray& raw, const std::vector<FreeRun>& before) {
    QByteArray hb = encodeHeader(h);
    // Keep the signature as the file has it.
    std::memcpy(hb.data() + 8, raw.constData() + 8, 10);
    if (!writeFully(m_fd, hb.constData(), hb.size(), 0)) return ioError(m_path, "write");
    // A list this handle knew sound stays known after this handle's change.
    if (m_listChecked && sameList(m_checkedList, before)) m_checkedList = h.freeList;
    return Status::ok();
}

// Gives a memo's blocks back to the free list. The caller must no longer need the memo, since a
// later write may reuse its blocks at once.
Status SmtFile::release(QByteArrayView raw10, std::chrono::milliseconds lockWait) {
    const MemoPointer old = decodePointer(raw10);
    if (old.blank || old.length == 0) return Status::ok();
    Status s = changeable();
    if (!s) return s;
    MemoLock lock(m_fd, !m_exclusive, locks::Kind::Write, lockWait, m_path);
    if (!lock.status()) return lock.status();
    QByteArray buf;
    Header h;
    if (!(s = loadHeader(buf, h))) return s;
    if (!(s = wholeFor(h))) return s;
    const std::uint64_t blocks = blocksOf(old.length, h.blockSize);
    // A pointer outside the blocks in use has nothing to give back; it is ignored rather than
    // reported.
    if (old.block < firstDataBlock(h.blockSize) || old.block + blocks > h.nextFree) return Status::ok();
    // Blocks that are already free, even in part, must not be entered again: the runs would
    // overlap and two later memos could be written to the same place.
    if (meetsRun(byBlock(h.freeList), old.block, old.block + blocks)) return Status::ok();
    const std::vector<FreeRun> before = h.freeList;
    giveBack(h.freeList, old.block, std::uint32_t(blocks));
    // (Blocks nobody points at join a sound list and keep it sound.)
    return storeHeader(h, buf, before);
}

// Empties the file down to its header, keeping block size and signature; pointers handed out
// before lose their memos. It takes no memo lock itself, unlike write and release.
Status SmtFile::zap() {
    if (m_fd < 0) return Status{ErrorCode::InvalidState, QStringLiteral("No memo file is open")};
    if (m_readOnly) return Status{ErrorCode::ReadOnly, QStringLiteral("%1 is read-only").arg(m_path)};
    if (m_blockSize == 0) return damaged(m_headerProblem);
    QByteArray sig(10, '\0');
    if (readFully(m_fd, sig.data(), 10, 8) != 10) sig = QByteArray("SIxMemo\0\0\0", 10);
    Header h;
    h.blockSize = m_blockSize;
    h.nextFree = firstDataBlock(m_blockSize);
    QByteArray hb = encodeHeader(h);
    std::memcpy(hb.data() + 8, sig.constData(), 10);
    if (!writeFully(m_fd, hb.constData(), hb.size(), 0)) return ioError(m_path, "write");
    // The header goes first: if the cut then fails, the file is merely longer than it needs to be.
    // The other way round, the old next free block would point past the end and the file would
    // count as cut short.
    if (::ftruncate(m_fd, kHeaderSize) != 0) return ioError(m_path, "truncate");
    return Status::ok();
}

// A closed or read-only handle has nothing to flush and reports success.
Status SmtFile::sync() {
    if (m_fd >= 0 && !m_readOnly && ::fdatasync(m_fd) != 0) return ioError(m_path, "sync");
    return Status::ok();
}

} // namespace qb::xbase
