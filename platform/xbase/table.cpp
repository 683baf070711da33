#include "platform/xbase/table.h"

#include "platform/fs/fileio.h"
#include "platform/fs/paths.h"
#include "platform/fs/readmany.h"
#include "platform/seams/clock.h"
#include "platform/text/cp949.h"
#include "platform/xbase/change_mark.h"
#include "platform/xbase/crypt.h"
#include "platform/xbase/environment.h"
#include "platform/xbase/fieldcodec.h"
#include "platform/xbase/header.h"
#include "platform/xbase/locks.h"
#include "platform/xbase/memo.h"
#include "platform/xbase/record_map.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <map>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <utility>
#include <vector>

namespace qb::xbase {
namespace {

QString recordLockFailure() { return QString::fromLatin1(kRecordLockFailure); }

constexpr char kEof = 0x1A;

// Records a pass reads at once: a block of up to 1 MB, never more than the
// table holds, so that a pass over a small table (an index made for a new,
// empty one) takes no more memory than it reads.
std::uint32_t blockRecords(std::uint32_t total, int reclen) {
    return std::max<std::uint32_t>(1, std::min(total, (1u << 20) / std::uint32_t(reclen)));
}

// Records forEachBlock hands at once. A shared file's block may be read
// twice and the two compared (fileio::readWhole: after a write, or on a
// share): there a block of up to 64 KB,
// which stays in the processor's cache from the reads to the comparison,
// in buffers used again rather than fresh memory faulted in page by page
// (a count of a 100,000-record table took a sixth of the time); an
// exclusive file's block is read once, as a pass reads it.
std::uint32_t handedRecords(std::uint32_t total, int reclen, bool exclusive) {
    if (exclusive) return blockRecords(total, reclen);
    return std::max<std::uint32_t>(1, std::min(total, (1u << 16) / std::uint32_t(reclen)));
}

using fileio::readFully;
using fileio::writeFully;

QString noField(QByteArrayView name) {
    return QStringLiteral("Field not found: %1").arg(QString::fromLatin1(name.toByteArray()));
}

} // namespace

struct Table::Impl {
    // settings
    QString folder;
    QString fileName;
    TableType type = TableType::Nsx;
    bool exclusive = false;
    CommitLevel level = CommitLevel::Normal;
    std::optional<CryptKey> key;
    std::optional<SixCipher> cipher;

    // open state
    int fd = -1;
    QString path;
    bool readOnly = false; // the file could only be opened for reading
    bool damaged = false;  // the layout disagrees with itself: never written
    QString damage;        // why
    Status refusal;        // set by the index layer: writes fail with it until close
    DbfHeader header;
    Schema schema;
    SmtFile memo;
    bool hasMemo = false;
    std::uint32_t count = 0; // exclusive: the count this handle keeps
    bool headerDirty = false; // exclusive: count/date to write
    bool truncatePending = false;

    // position and buffer
    std::uint32_t recno = 0;
    bool eof = true;
    bool bof = true;
    QByteArray rec;  // plain bytes of the current record
    QByteArray orig; // the record as read (valid while dirty)
    QByteArray io;   // scratch for encryption
    QByteArray tail; // scratch: last record and EOF byte
    // Exclusive use: records appended at the end wait here (with nobody else
    // able to read the file) and go out in large writes. Every read of this
    // handle writes them first.
    QByteArray pending;
    std::uint32_t pendingFirst = 0; // record number of pending's first record
    bool dirty = false;
    bool loaded = true;     // false: the move has not read the record yet
    std::uint32_t knownCount = 0; // shared: the most records this handle has seen
    bool appended = false;  // current record is new and not yet written with its content
    bool unreadable = false; // stored encrypted and no key is set

    // locks
    std::vector<std::uint32_t> locked; // sorted
    bool fileLocked = false;
    bool editing = false;

    RecordMap mapped; // records read through a mapping of the file once read often

    // Shared use: the table's change mark (change_mark.h), opened at the
    // first read ahead or write that needs it.
    ChangeMark mark;
    std::uint32_t markMisses = 0; // looks for the side file that found none
    // Looks at the mark held (see Table::beginLook), and the value the
    // outermost one found, once it was read.
    int lookDepth = 0;
    bool lookKnown = false;
    std::uint64_t lookValue = 0;
    std::uint64_t servedAhead = 0; // loads served from records read ahead (statistics)

    // What records read ahead were read under: the writes this process had
    // begun (fileio::writesMade()) and, in shared use, the change mark's
    // value, both taken before the records were read. They stand for the
    // file while both are still the same.
    struct ReadUnder {
        std::uint64_t writes = 0;
        std::uint64_t mark = 0;
    };

    // Records a pass in record order read ahead of it (see load()).
    QByteArray ahead;                // their bytes as stored
    std::uint32_t aheadFirst = 0;    // the number of the first of them
    std::uint32_t aheadCount = 0;    // how many
    ReadUnder aheadUnder;            // what they were read under
    qint64 aheadBytes = 0;           // the size of the last read ahead
    std::uint32_t lastLoad = 0;      // the record load() read last
    // Records a walk in an index order read with the one it stood on (see
    // load()), scattered over the file: slot i of `walkAhead` holds record
    // walkAheadNos[i] (0: none, it was past the end of the file).
    QByteArray walkAhead;
    std::vector<std::uint32_t> walkAheadNos;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> walkAheadSlots; // (record, slot), by record
    std::size_t walkAheadNext = 0;     // the slot the walk is expected to want next
    ReadUnder walkAheadUnder;          // what they were read under
    int inRow = 0;                   // loads in a row, each of the record after the one before

    bool speed = false;
    bool syncPending = false;
    bool memoWritten = false; // a memo of the current change is in the memo file
    IndexMaintainer* maintainer = nullptr;

    // The blocks each record's memos take, to find, before a memo's blocks
    // are given back, another record's memo among them (blocks two records
    // point at: a free list made of them would have new memos written over
    // the other). Made by one pass over the records at the first need, then
    // kept by this handle's own writes; in shared use, records others added
    // since are read at the next look, and what others changed is read
    // again from the file where it would matter.
    struct MemoUse {
        std::uint32_t first;
        std::uint64_t end; // past the last block
    };
    std::unordered_map<std::uint64_t, MemoUse> memoUses;      // by record << 16 | field number
    std::multimap<std::uint32_t, std::uint64_t> memoUsesByBlock; // first block -> key
    std::uint64_t memoLongest = 0;  // blocks of the longest memo seen
    std::uint32_t memoUsesUpTo = 0; // records looked at
    bool memoUsesKnown = false;

    bool isOpen() const { return fd >= 0; }
    bool prodFlag() const { return header.flags & 1; }
    std::chrono::milliseconds wait() const { return environment().lockWait; }
    qint64 offsetOf(std::uint32_t n) const { return qint64(header.headerLength) + qint64(n - 1) * header.recordLength; }
    int reclen() const { return header.recordLength; }

    Status notOpen() const { return {ErrorCode::InvalidState, QStringLiteral("The table is not open")}; }

    // A setting only a closed table takes.
    template <class T>
    Status setWhileClosed(T& setting, const T& value, const char* refusal = kOpenTableError) {
        if (isOpen()) return {ErrorCode::InvalidState, QString::fromLatin1(refusal)};
        setting = value;
        return Status::ok();
    }

    Status writable() const {
        if (!isOpen()) return notOpen();
        if (damaged) return {ErrorCode::Damaged, QStringLiteral("%1 is damaged and is not written: %2").arg(path, damage)};
        if (readOnly) return {ErrorCode::ReadOnly, QStringLiteral("%1 is read-only").arg(path)};
        if (!refusal.isOk()) return refusal;
        return Status::ok();
    }

    // From now on the table is damaged: read-only, every write refused.
    Status markDamaged(const QString& why) {
        damaged = true;
        damage = why;
        return {ErrorCode::Damaged, QStringLiteral("%1 is damaged: %2").arg(path, why)};
    }

    bool isLocked(std::uint32_t n) const { return std::binary_search(locked.begin(), locked.end(), n); }

    // The current record may be changed by this handle.
    Status canChange() {
        Status s = writable();
        if (!s) return s;
        if (eof || recno == 0) return {ErrorCode::InvalidState, QStringLiteral("No current record in %1").arg(path)};
        s = ensureLoaded();
        if (!s) return s;
        if (!exclusive && !fileLocked && !isLocked(recno))
            return {ErrorCode::InvalidState,
                    QStringLiteral("Record %1 of %2 must be locked before it is changed").arg(recno).arg(path)};
        if (unreadable)
            return {ErrorCode::Password, QStringLiteral("%1 is encrypted: a password is needed").arg(path)};
        return Status::ok();
    }

    void beginChange() {
        if (!dirty) {
            if (!appended) {
                // Into orig's own buffer: no allocation per change.
                orig.resize(rec.size());
                std::memcpy(orig.data(), rec.constData(), size_t(rec.size()));
            }
            dirty = true;
        }
    }

    Result<std::uint32_t> countNow() {
        if (!isOpen()) return notOpen();
        if (exclusive) return count;
        struct stat st;
        if (::fstat(fd, &st) != 0) return ioError(path, "fstat");
        if (st.st_size <= header.headerLength) return std::uint32_t(0);
        const std::uint32_t n = std::uint32_t((st.st_size - header.headerLength) / header.recordLength);
        knownCount = std::max(knownCount, n);
        return n;
    }

    // Turns stored bytes (in `rec`) into plain ones: decrypts E/D records.
    void toPlain(char* b) {
        unreadable = false;
        if (b[0] == 'E' || b[0] == 'D') {
            const bool del = b[0] == 'D';
            if (cipher)
                cipher->decrypt(reinterpret_cast<std::uint8_t*>(b + 1), size_t(reclen() - 1));
            else
                unreadable = true;
            b[0] = del ? '*' : ' ';
        }
    }

    void blank() {
        rec.fill(' ', reclen());
        unreadable = false;
    }

    void setEofPosition(std::uint32_t total) {
        recno = total + 1;
        eof = true;
        blank();
    }

    static constexpr qsizetype kPendingLimit = 256 * 1024;

    // Writes the waiting appended records, followed by the EOF byte.
    Status drain() {
        if (pending.isEmpty()) return Status::ok();
        pending += kEof;
        const bool ok = writeFully(fd, pending.constData(), pending.size(), offsetOf(pendingFirst));
        // Emptied, not freed: the next records fill the same buffer.
        pending.resize(0);
        pendingFirst = 0;
        if (!ok) return ioError(path, "write");
        return Status::ok();
    }

    // Reads record n into the buffer. false when it is not there (short read).
    //
    // Others may be writing the record while it is read (in shared use): the
    // bytes are those one write or another left, never half of each
    // (fileio::readWhole). Making sure costs a look at the file's change time
    // (on a share, or after a write, a second read and a system call), which
    // a pass in record order pays once for many records: from the
    // third record in a row on, the records after the one asked for are read
    // with it, and the next loads take them from there, as long as the row
    // goes on and nothing was written into the table since they were read
    // (this process wrote nothing, and in shared use the table's change mark
    // is as it was: change_mark.h). A load thus returns what was written
    // before it began, as where each record is read when the load comes to
    // it. A walk in an index order is served the same way (loadWalk): the
    // records the next entries of its leaf point at are read with the one it
    // stands on. A record this handle holds locked is always read from the
    // file, and in shared use nothing is read ahead where the table has no
    // change mark.
    Result<bool> load(std::uint32_t n) {
        if (n == 0) return false;
        if (exclusive && n > count) return false;
        if (!pending.isEmpty()) {
            Status s = drain();
            if (!s) return s;
        }
        inRow = n == lastLoad + 1 ? inRow + 1 : 0;
        lastLoad = n;
        if (inRow == 0 || fileLocked || isLocked(n)) {
            aheadCount = 0;
        } else if (inRow >= kInRowBeforeAhead && readsAhead()) {
            Result<bool> r = loadAhead(n);
            if (!r || r.value()) return r;
        }
        if (!exclusive && inRow < kInRowBeforeAhead && !fileLocked && !isLocked(n)) {
            Result<bool> r = loadWalk(n);
            if (!r || r.value()) return r;
        }
        if (mapped.read(fd, std::uint64_t(offsetOf(n)), rec.data(), std::size_t(reclen()), !exclusive)) {
            toPlain(rec.data());
            return true;
        }
        const qint64 got = readRecords(rec.data(), reclen(), n);
        if (got < 0) return Status(ioError(path, "read"));
        if (got < reclen()) {
            if (exclusive) {
                // The header promised the record: the file is cut short.
                blank();
                return Status{ErrorCode::Damaged,
                              QStringLiteral("%1 is damaged: record %2 is missing from the file").arg(path).arg(n)};
            }
            return false;
        }
        toPlain(rec.data());
        return true;
    }

    static constexpr int kInRowBeforeAhead = 2;
    static constexpr qint64 kFirstAheadBytes = qint64(4) << 10;
    static constexpr qint64 kMostAheadBytes = qint64(64) << 10;

    // Shared use: whether the table's change mark can be had (opened at the
    // first need; `make`: by a writer, which makes the side file where there
    // is none). A reader that found none reads every record from the file,
    // and looks for the side file again only now and then (a writer may have
    // made it since): each look costs a system call.
    static constexpr std::uint32_t kMarkLooks = 256;
    bool hasMark(bool make = false) {
        if (mark.isOpen()) return true;
        if (!make && markMisses++ % kMarkLooks != 0) return false;
        return mark.open(path, fd, make);
    }
    // Whether records read ahead may serve later loads: in exclusive use
    // always (this handle is the table's only writer), in shared use where
    // the table has a change mark.
    bool readsAhead() { return exclusive || hasMark(); }

    // The change mark's value now; where it is read from the file, once for
    // a look (Table::beginLook).
    std::uint64_t markNow() {
        if (lookDepth == 0 || mark.mapped()) return mark.now();
        if (!lookKnown) {
            lookValue = mark.now();
            lookKnown = true;
        }
        return lookValue;
    }

    // Taken before records are read ahead.
    ReadUnder readUnder() { return {fileio::writesMade(), exclusive ? 0 : markNow()}; }
    // Whether records read under `r` still stand for the file.
    bool stillUnder(const ReadUnder& r) {
        return fileio::writesMade() == r.writes && (exclusive || markNow() == r.mark);
    }

    // This handle wrote (or tried to write) a record into the file. Shared:
    // the change mark changes before the record's lock goes, and what this
    // handle read ahead is read again. Exclusive (nobody else has the table
    // open): the side file is made, once, for the shared uses after it.
    void wrote() {
        if (exclusive) {
            if (markMisses == 0) {
                markMisses = 1;
                (void)mark.open(path, fd, true);
            }
            return;
        }
        if (hasMark(true)) (void)mark.changed();
        lookKnown = false;
        aheadCount = 0;
        dropWalkAhead();
    }

    // Record n from the records read ahead, read now with those after it
    // where they do not hold it (or may be out of date). false when it is
    // past the end of the file.
    Result<bool> loadAhead(std::uint32_t n) {
        if (n < aheadFirst || n - aheadFirst >= aheadCount || !stillUnder(aheadUnder)) {
            // Little at first: a pass that stops soon reads little more than it takes.
            aheadBytes = inRow == kInRowBeforeAhead || aheadCount == 0 ? kFirstAheadBytes
                                                                      : std::min(2 * aheadBytes, kMostAheadBytes);
            const qint64 want = std::max<qint64>(1, aheadBytes / reclen()) * reclen();
            if (ahead.size() < want) ahead.resize(want);
            aheadUnder = readUnder();
            const qint64 got = readBlock(ahead.data(), want, n);
            if (got < 0) return Status(ioError(path, "read"));
            aheadFirst = n;
            aheadCount = std::uint32_t(got / reclen());
            if (aheadCount == 0) return false;
        } else {
            ++servedAhead;
        }
        std::memcpy(rec.data(), ahead.constData() + qint64(n - aheadFirst) * reclen(), std::size_t(reclen()));
        toPlain(rec.data());
        return true;
    }

    static constexpr int kMostWalkAhead = 127;

    // Record n from the records a walk in an index order read ahead, or
    // read now with those the walk goes on to (as the index maintainer
    // knows them), all of them checked against writes under way at once.
    // false where the walk knows of none: n is read alone.
    Result<bool> loadWalk(std::uint32_t n) {
        if (!walkAheadNos.empty()) {
            if (stillUnder(walkAheadUnder)) {
                std::size_t slot = walkAheadNext;
                if (slot >= walkAheadNos.size() || walkAheadNos[slot] != n) {
                    const auto it = std::lower_bound(walkAheadSlots.begin(), walkAheadSlots.end(),
                                                     std::pair<std::uint32_t, std::uint32_t>(n, 0));
                    slot = it != walkAheadSlots.end() && it->first == n ? it->second : walkAheadNos.size();
                }
                if (slot < walkAheadNos.size()) {
                    std::memcpy(rec.data(), walkAhead.constData() + qint64(slot) * reclen(), std::size_t(reclen()));
                    walkAheadNext = slot + 1;
                    ++servedAhead;
                    toPlain(rec.data());
                    return true;
                }
            }
            dropWalkAhead();
        }
        if (!maintainer) return false;
        std::uint32_t next[kMostWalkAhead];
        const int more = maintainer->recordsAhead(*owner, n, next, kMostWalkAhead);
        if (more <= 0 || !readsAhead()) return false;
        walkAheadNos.push_back(n);
        // Those this handle holds locked are read when the walk comes to them.
        for (int i = 0; i < more; ++i)
            if (next[i] != 0 && !isLocked(next[i])) walkAheadNos.push_back(next[i]);
        const std::size_t k = walkAheadNos.size();
        if (walkAhead.size() < qint64(k) * reclen()) walkAhead.resize(qint64(k) * reclen());
        walkAheadUnder = readUnder();
        if (!readWalkAhead()) {
            dropWalkAhead();
            return Status(ioError(path, "read"));
        }
        walkAheadSlots.clear();
        for (std::size_t i = 0; i < walkAheadNos.size(); ++i)
            if (walkAheadNos[i] != 0) walkAheadSlots.emplace_back(walkAheadNos[i], std::uint32_t(i));
        std::sort(walkAheadSlots.begin(), walkAheadSlots.end());
        if (walkAheadNos[0] == 0) {
            // n is past the end of the file: as a read of it alone says.
            walkAheadNext = 1;
            return false;
        }
        std::memcpy(rec.data(), walkAhead.constData(), std::size_t(reclen()));
        walkAheadNext = 1;
        toPlain(rec.data());
        return true;
    }

    // The records of walkAheadNos into walkAhead, out of the mapping where
    // the table is mapped, else in one batch of reads; a record past the end
    // of the file gets number 0. false on a read error.
    bool readWalkAhead() {
        const std::size_t k = walkAheadNos.size();
        thread_local std::vector<std::uint64_t> offsets;
        offsets.resize(k);
        for (std::size_t i = 0; i < k; ++i)
            offsets[i] = std::uint64_t(offsetOf(walkAheadNos[i]));
        if (mapped.readScattered(fd, offsets, walkAhead.data(), std::size_t(reclen()), true)) return true;
        thread_local std::vector<fileio::ReadRequest> reads;
        reads.resize(k);
        for (std::size_t i = 0; i < k; ++i)
            reads[i] = {qint64(offsets[i]), reclen(), walkAhead.data() + qint64(i) * reclen(), 0};
        if (!fileio::readManyWhole(fd, reads, reclen())) return false;
        for (std::size_t i = 0; i < k; ++i)
            if (reads[i].got < reclen()) walkAheadNos[i] = 0;
        return true;
    }

    void dropWalkAhead() {
        walkAheadNos.clear();
        walkAheadSlots.clear();
        walkAheadNext = 0;
    }

    // A block read ahead from record n on, the way BlockWay chose (the
    // file where there is no mapping of it, or near its end); blocks of the
    // full size are timed while it has not chosen yet.
    qint64 readBlock(char* into, qint64 bytes, std::uint32_t n) {
        const BlockWay::Way way = mapped.refused() ? BlockWay::File : BlockWay::toTime();
        const bool timing = BlockWay::chosen() == BlockWay::Unknown && bytes > kMostAheadBytes - reclen();
        const auto t0 = timing ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point();
        const auto timed = [&](BlockWay::Way how, qint64 got) {
            if (timing && got == bytes)
                BlockWay::timed(how, std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - t0).count(), got);
            return got;
        };
        if (way == BlockWay::Mapping && mapped.readBlock(fd, std::uint64_t(offsetOf(n)), into, std::size_t(bytes), !exclusive))
            return timed(BlockWay::Mapping, bytes);
        const qint64 got = readRecords(into, bytes, n);
        // (Timed only beside a mapping of the same file: a file no mapping
        // is made of, one on a share, says nothing about the choice.)
        return way == BlockWay::File && mapped.isMapped() ? timed(BlockWay::File, got) : got;
    }

    // `bytes` of the file from `offset` on: in shared use as one write or
    // another left them (fileio::readWhole, `unit` as there).
    qint64 readAt(char* into, qint64 bytes, qint64 offset, qint64 unit = 0) const {
        return exclusive ? readFully(fd, into, bytes, offset) : fileio::readWhole(fd, into, bytes, offset, unit);
    }
    qint64 readRecords(char* into, qint64 bytes, std::uint32_t n) const {
        return readAt(into, bytes, offsetOf(n), reclen());
    }

    // Records read before no longer stand for the file (it was cut short,
    // replaced or closed).
    void forgetReads() {
        mapped.drop();
        mark.close();
        markMisses = 0;
        lookKnown = false;
        aheadCount = 0;
        dropWalkAhead();
        inRow = 0;
        lastLoad = 0;
    }

    // The bytes as they go to the file.
    const char* stored() {
        if (!cipher) return rec.constData();
        io = rec;
        io[0] = rec[0] == '*' ? 'D' : 'E';
        cipher->encrypt(reinterpret_cast<std::uint8_t*>(io.data() + 1), size_t(reclen() - 1));
        return io.constData();
    }

    QByteArray todayBytes() const {
        const QDate d = Clock::today();
        return encodeDateAndCount(std::uint8_t(std::clamp(d.year() - 1900, 0, 255)), std::uint8_t(d.month()),
                                  std::uint8_t(d.day()), 0).left(3);
    }

    Status writeHeaderCount(std::uint32_t n) {
        QByteArray b = todayBytes();
        b += encodeDateAndCount(0, 0, 0, n).mid(3);
        if (!writeFully(fd, b.constData(), b.size(), 1)) return ioError(path, "write");
        header.year = std::uint8_t(b[0]);
        header.month = std::uint8_t(b[1]);
        header.day = std::uint8_t(b[2]);
        header.recordCount = n;
        return Status::ok();
    }

    // Exclusive: header count and date, the EOF byte after the last record.
    Status writeExclusiveHeader() {
        Status s = drain();
        if (!s) return s;
        if (!headerDirty) return Status::ok();
        s = writeHeaderCount(count);
        if (!s) return s;
        const qint64 end = offsetOf(count + 1);
        if (!writeFully(fd, &kEof, 1, end)) return ioError(path, "write");
        if (truncatePending) {
            forgetReads();
            if (::ftruncate(fd, off_t(end + 1)) != 0) return ioError(path, "truncate");
        }
        truncatePending = false;
        headerDirty = false;
        return Status::ok();
    }

    // The DBF, the memo file and (through the hook) the index.
    Status syncFiles() {
        if (::fdatasync(fd) != 0) return ioError(path, "sync");
        if (hasMemo) {
            Status s = memo.sync();
            if (!s) return s;
        }
        return maintainer ? maintainer->commit(*owner) : Status::ok();
    }

    // The memo pointers the record on file holds and the change drops: their
    // blocks go back to the memo file's free list once the record is written.
    std::vector<QByteArray> droppedMemos() const {
        std::vector<QByteArray> out;
        if (!hasMemo || appended || orig.size() != rec.size()) return out;
        for (const FieldDesc& f : schema.fields) {
            if (f.type != 'M') continue;
            const QByteArrayView was(orig.constData() + f.offset, 10), now(rec.constData() + f.offset, 10);
            if (was != now) out.push_back(was.toByteArray());
        }
        return out;
    }

    // The one place a record reaches the file. The index hook hears of it
    // before (so an intent can be recorded) and after (to change the keys).
    Status flush() {
        if (!dirty) return Status::ok();
        Status s = writable();
        if (!s) return s;
        const bool isNew = appended;
        IndexMaintainer::Change change = IndexMaintainer::Change::Replace;
        QByteArrayView before;
        if (isNew) {
            change = IndexMaintainer::Change::Append;
        } else {
            before = orig;
            if (orig.size() == rec.size() &&
                std::memcmp(orig.constData() + 1, rec.constData() + 1, size_t(reclen() - 1)) == 0) {
                if (orig[0] == rec[0]) change = IndexMaintainer::Change::Replace;
                else change = rec[0] == '*' ? IndexMaintainer::Change::Delete : IndexMaintainer::Change::Recall;
            }
        }
        const bool unchanged = !isNew && orig == rec;
        if (maintainer && !unchanged) {
            s = maintainer->recordWriting(*owner, change, recno, before, rec);
            if (!s) return s;
        }
        const std::vector<QByteArray> dropped = droppedMemos();
        // At the full level a new memo is on disk before the record that points at it.
        if (memoWritten && level == CommitLevel::Full && !speed) {
            s = memo.sync();
            if (!s) return s;
        }
        const char* bytes = stored();
        const bool deferred = exclusive && recno == count && !(level == CommitLevel::Full && !speed);
        if (deferred) {
            // Exclusive, the last record, no sync asked for: into the write buffer.
            if (!pending.isEmpty() && recno >= pendingFirst &&
                qint64(recno - pendingFirst) * reclen() < pending.size()) {
                std::memcpy(pending.data() + qint64(recno - pendingFirst) * reclen(), bytes, size_t(reclen()));
            } else {
                if (!pending.isEmpty() && pendingFirst + pending.size() / reclen() != recno) {
                    s = drain();
                    if (!s) return s;
                }
                if (pending.isEmpty()) {
                    pendingFirst = recno;
                    // Room for a whole buffer and its EOF byte at once: growing it a
                    // record at a time copied it over and over.
                    if (pending.capacity() < kPendingLimit + reclen() + 1) pending.reserve(kPendingLimit + reclen() + 1);
                }
                pending.append(bytes, reclen());
            }
            if (pending.size() >= kPendingLimit || !dropped.empty()) {
                // (A record that drops memo blocks is in the file before they are reused.)
                s = drain();
                if (!s) return s;
            }
            wrote();
        } else if (exclusive && recno == count) {
            // The last record of an exclusive table: the EOF byte follows it.
            tail.resize(reclen() + 1);
            std::memcpy(tail.data(), bytes, size_t(reclen()));
            tail[reclen()] = kEof;
            if (!writeFully(fd, tail.constData(), tail.size(), offsetOf(recno))) return ioError(path, "write");
            wrote();
        } else {
            const bool ok = writeFully(fd, bytes, reclen(), offsetOf(recno));
            wrote();
            if (!ok) return ioError(path, "write");
        }
        if (memoUsesKnown && hasMemo && (isNew || !dropped.empty() || orig.size() != rec.size()))
            noteMemoUses(recno, rec.constData());
        dirty = false;
        appended = false;
        memoWritten = false;
        Status hook;
        if (maintainer && !unchanged) hook = maintainer->recordWritten(*owner, change, recno, before, rec);
        if (level == CommitLevel::Full) {
            if (speed) {
                syncPending = true;
            } else {
                if (exclusive) {
                    s = writeExclusiveHeader();
                    if (!s) return s;
                }
                s = syncFiles();
                if (!s) return s;
            }
        }
        for (const QByteArray& p : dropped) {
            s = memo.release(p, wait());
            if (!s) return s;
        }
        return hook;
    }

    // Checks a memo free list against every memo pointer of the file's
    // records (deleted ones too: a recall brings their memos back).
    Status checkMemoFreeList(const std::vector<SmtFile::FreeRun>& list) {
        Status s = drain();
        if (!s) return s;
        const std::vector<SmtFile::FreeRun> runs = SmtFile::byBlock(list);
        std::vector<int> memoOffsets;
        for (const FieldDesc& f : schema.fields)
            if (f.type == 'M') memoOffsets.push_back(f.offset);
        const std::uint32_t bs = std::uint32_t(memo.blockSize());
        Result<std::uint32_t> c = countNow();
        if (!c) return c.status();
        const std::uint32_t total = c.value();
        const int rl = reclen();
        const std::uint32_t chunk = blockRecords(total, rl);
        QByteArray buf(qsizetype(chunk) * rl, Qt::Uninitialized);
        for (std::uint32_t first = 1; first <= total; first += chunk) {
            const std::uint32_t n = std::min(chunk, total - first + 1);
            const qint64 got = readRecords(buf.data(), qint64(n) * rl, first);
            if (got < 0) return ioError(path, "read");
            for (std::uint32_t i = 0; i < std::uint32_t(got / rl); ++i) {
                for (int off : memoOffsets) {
                    const MemoPointer p =
                        SmtFile::decodePointer(QByteArrayView(buf.constData() + qint64(i) * rl + off, 10));
                    if (p.blank || p.length == 0 || bs == 0) continue;
                    if (SmtFile::meetsRun(runs, p.block, p.block + SmtFile::blocksOf(p.length, bs)))
                        return Status{ErrorCode::Damaged,
                                      QStringLiteral("%1 is damaged: its free list holds blocks of the memo of record %2")
                                          .arg(memo.path())
                                          .arg(first + i)};
                }
            }
        }
        return Status::ok();
    }

    static std::uint64_t memoKey(std::uint32_t recno, int field) { return (std::uint64_t(recno) << 16) | std::uint64_t(field); }

    void forgetMemoUses() {
        memoUses.clear();
        memoUsesByBlock.clear();
        memoLongest = 0;
        memoUsesUpTo = 0;
        memoUsesKnown = false;
    }

    // Record `recno`'s memo in field `field` is `raw10` now.
    void noteMemoUse(std::uint32_t recno, int field, QByteArrayView raw10) {
        const std::uint64_t key = memoKey(recno, field);
        if (auto it = memoUses.find(key); it != memoUses.end()) {
            auto [lo, hi] = memoUsesByBlock.equal_range(it->second.first);
            for (auto b = lo; b != hi; ++b)
                if (b->second == key) {
                    memoUsesByBlock.erase(b);
                    break;
                }
            memoUses.erase(it);
        }
        const MemoPointer p = SmtFile::decodePointer(raw10);
        const std::uint32_t bs = std::uint32_t(memo.blockSize());
        if (p.blank || p.length == 0 || bs == 0) return;
        const std::uint64_t blocks = SmtFile::blocksOf(p.length, bs);
        memoUses.emplace(key, MemoUse{p.block, p.block + blocks});
        memoUsesByBlock.emplace(p.block, key);
        memoLongest = std::max(memoLongest, blocks);
    }

    void noteMemoUses(std::uint32_t recno, const char* record) {
        for (int i = 0; i < int(schema.fields.size()); ++i)
            if (schema.fields[i].type == 'M')
                noteMemoUse(recno, i, QByteArrayView(record + schema.fields[i].offset, 10));
    }

    // Records up to the end of the file are in memoUses.
    Status memoUsesCurrent() {
        Status s = drain();
        if (!s) return s;
        Result<std::uint32_t> c = countNow();
        if (!c) return c.status();
        const std::uint32_t total = c.value();
        if (!memoUsesKnown) forgetMemoUses();
        const int rl = reclen();
        const std::uint32_t chunk = blockRecords(total, rl);
        QByteArray buf;
        for (std::uint32_t first = memoUsesUpTo + 1; first <= total; first += chunk) {
            const std::uint32_t n = std::min(chunk, total - first + 1);
            buf.resize(qsizetype(n) * rl);
            const qint64 got = readRecords(buf.data(), buf.size(), first);
            if (got < 0) return ioError(path, "read");
            for (std::uint32_t i = 0; i < std::uint32_t(got / rl); ++i)
                noteMemoUses(first + i, buf.constData() + qint64(i) * rl);
        }
        memoUsesUpTo = std::max(memoUsesUpTo, total);
        memoUsesKnown = true;
        return Status::ok();
    }

    // The memo `raw10` of record `recno`'s field `field` (as on file) is
    // about to go: damage when another record's memo takes any of its blocks.
    Status memoStandsAlone(std::uint32_t recno, int field, QByteArrayView raw10) {
        const MemoPointer p = SmtFile::decodePointer(raw10);
        const std::uint32_t bs = std::uint32_t(memo.blockSize());
        if (p.blank || p.length == 0 || bs == 0) return Status::ok();
        Status s = memoUsesCurrent();
        if (!s) return s;
        const std::uint64_t first = p.block, end = p.block + SmtFile::blocksOf(p.length, bs);
        const std::uint64_t from = first > memoLongest ? first - memoLongest : 0;
        const std::uint64_t self = memoKey(recno, field);
        std::vector<std::uint64_t> stale;
        for (auto it = memoUsesByBlock.lower_bound(std::uint32_t(std::min<std::uint64_t>(from, 0xFFFFFFFFu)));
             it != memoUsesByBlock.end() && it->first < end; ++it) {
            if (it->second == self) continue;
            const MemoUse& use = memoUses.at(it->second);
            if (use.end <= first) continue;
            const std::uint32_t other = std::uint32_t(it->second >> 16);
            const int otherField = int(it->second & 0xFFFF);
            if (!exclusive) {
                // What another process wrote since it was noted counts.
                char now[10];
                if (readAt(now, 10, offsetOf(other) + schema.fields[otherField].offset) != 10)
                    return ioError(path, "read");
                const MemoPointer q = SmtFile::decodePointer(QByteArrayView(now, 10));
                if (q.blank || q.length == 0 || q.block >= end || q.block + SmtFile::blocksOf(q.length, bs) <= first) {
                    stale.push_back(it->second);
                    continue;
                }
            }
            return markDamaged(QStringLiteral("the memo of record %1 shares blocks of %2 with the memo of record %3")
                                   .arg(recno)
                                   .arg(memo.path())
                                   .arg(other));
        }
        for (std::uint64_t key : stale) {
            // Noted again as the file holds it now.
            const std::uint32_t r = std::uint32_t(key >> 16);
            const int f = int(key & 0xFFFF);
            char now[10];
            if (readAt(now, 10, offsetOf(r) + schema.fields[f].offset) == 10)
                noteMemoUse(r, f, QByteArrayView(now, 10));
        }
        return Status::ok();
    }

    // Calls `keep` for each record that stays in a pack, in order, reading
    // the file in large blocks.
    Status forEachKept(const std::function<Status(const char* records, qint64 bytes)>& keep) {
        const int rl = reclen();
        const std::uint32_t chunk = blockRecords(count, rl);
        QByteArray in(qsizetype(chunk) * rl, Qt::Uninitialized);
        QByteArray out;
        for (std::uint32_t first = 1; first <= count; first += chunk) {
            const std::uint32_t n = std::min(chunk, count - first + 1);
            const qint64 bytes = qint64(n) * rl;
            if (readFully(fd, in.data(), bytes, offsetOf(first)) != bytes) return ioError(path, "read");
            out.clear();
            for (std::uint32_t i = 0; i < n; ++i) {
                const char* r = in.constData() + qint64(i) * rl;
                if (r[0] == '*' || r[0] == 'D') continue;
                out.append(r, rl);
            }
            if (!out.isEmpty()) {
                Status s = keep(out.constData(), out.size());
                if (!s) return s;
            }
        }
        return Status::ok();
    }

    // Pack through a new file: its number of records, or -1 when no file
    // can be made beside the table (the caller packs in place).
    Result<int> packIntoNewFile() {
        const QString tmp = path + QLatin1Char('~');
        const QByteArray native = QFile::encodeName(tmp);
        struct stat st;
        if (::fstat(fd, &st) != 0) return Status(ioError(path, "fstat"));
        const int nfd = ::open(native.constData(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, st.st_mode & 07777);
        if (nfd < 0) return -1;
        bool done = false;
        struct Cleanup {
            int fd;
            QByteArray name;
            bool& done;
            ~Cleanup() {
                if (done) return;
                ::close(fd);
                ::unlink(name.constData());
            }
        } cleanup{nfd, native, done};
        // Nobody can use the new file before the pack is over: it is opened
        // exclusively before its name is the table's.
        if (Status s = locks::lockOpenMode(nfd, true); !s) return s;
        QByteArray head(header.headerLength, '\0');
        if (readFully(fd, head.data(), head.size(), 0) != head.size()) return Status(ioError(path, "read"));
        qint64 at = head.size();
        std::uint32_t kept = 0;
        Status s = forEachKept([&](const char* records, qint64 bytes) -> Status {
            if (!writeFully(nfd, records, bytes, at)) return ioError(tmp, "write");
            at += bytes;
            kept += std::uint32_t(bytes / reclen());
            return Status::ok();
        });
        if (!s) return s;
        const QByteArray date = todayBytes();
        head.replace(1, 7, encodeDateAndCount(std::uint8_t(date[0]), std::uint8_t(date[1]),
                                              std::uint8_t(date[2]), kept));
        if (!writeFully(nfd, head.constData(), head.size(), 0) || !writeFully(nfd, &kEof, 1, at))
            return Status(ioError(tmp, "write"));
        if (level == CommitLevel::Full && ::fdatasync(nfd) != 0) return Status(ioError(tmp, "sync"));
        if (::rename(native.constData(), QFile::encodeName(path).constData()) != 0) return -1;
        done = true;
        forgetReads();
        locks::unlockOpenMode(fd);
        fileio::forgetFile(fd);
        ::close(fd);
        fd = nfd;
        fileio::noteFile(fd, environment().networkFiles.value_or(false));
        header.year = std::uint8_t(date[0]);
        header.month = std::uint8_t(date[1]);
        header.day = std::uint8_t(date[2]);
        header.recordCount = kept;
        count = kept;
        headerDirty = false;
        truncatePending = false;
        if (level == CommitLevel::Full) syncFolder();
        return int(kept);
    }

    // Records move towards the start of the file, never past what is still unread.
    Status packInPlace() {
        std::uint32_t kept = 0;
        Status s = forEachKept([&](const char* records, qint64 bytes) -> Status {
            if (!writeFully(fd, records, bytes, offsetOf(kept + 1))) return ioError(path, "write");
            kept += std::uint32_t(bytes / reclen());
            return Status::ok();
        });
        if (!s) return s;
        count = kept;
        headerDirty = true;
        truncatePending = true;
        return writeExclusiveHeader();
    }

    // Makes a rename in the table's folder durable.
    void syncFolder() const {
        const int dfd = ::open(QFile::encodeName(QFileInfo(path).path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dfd < 0) return;
        ::fsync(dfd);
        ::close(dfd);
    }

    Status lockRecordNow(std::uint32_t n) {
        if (isLocked(n)) return Status::ok();
        if (!exclusive) {
            Status s = locks::lockRange(fd, locks::scheme3::recordOffset(prodFlag(), n, header.headerLength, reclen()), 1,
                                        locks::Kind::Write, wait(), recordLockFailure);
            if (!s) return s;
        }
        locked.insert(std::upper_bound(locked.begin(), locked.end(), n), n);
        return Status::ok();
    }

    void releaseRecord(std::uint32_t n) {
        auto it = std::lower_bound(locked.begin(), locked.end(), n);
        if (it == locked.end() || *it != n) return;
        locked.erase(it);
        if (!exclusive) locks::unlockRange(fd, locks::scheme3::recordOffset(prodFlag(), n, header.headerLength, reclen()), 1);
        if (n == recno) editing = false;
    }

    Status releaseAll() {
        Status s = flush();
        while (!locked.empty()) releaseRecord(locked.back());
        if (fileLocked) {
            if (!exclusive)
                locks::unlockRange(fd, locks::scheme3::fileLockOffset(prodFlag()),
                                   locks::scheme3::fileLockLength(prodFlag()));
            fileLocked = false;
        }
        editing = false;
        return s;
    }

    // Records a handle has seen exist for as long as it is open: a shared
    // table only grows (pack and zap need exclusive use).
    std::uint32_t known() const { return exclusive ? count : knownCount; }

    // Record n, known to exist and nothing pending, becomes current unread.
    void moveToKnown(std::uint32_t n) {
        editing = false;
        appended = false;
        bof = false;
        recno = n;
        eof = false;
        loaded = false;
        unreadable = false;
    }

    // Moves to record n (flushing first); out of range goes to the end. A
    // record known to exist is read at its first use, so a lock taken right
    // after the move reads it once, after the lock.
    Status goTo(std::uint32_t n) {
        if (dirty) {
            Status s = flush();
            if (!s) return s;
        }
        editing = false;
        appended = false;
        bof = false;
        if (n >= 1 && n <= known()) {
            moveToKnown(n);
            return Status::ok();
        }
        loaded = true;
        Result<bool> r = load(n);
        if (!r) {
            recno = n;
            eof = false;
            return r.status();
        }
        if (r.value()) {
            recno = n;
            eof = false;
            knownCount = std::max(knownCount, n);
            return Status::ok();
        }
        Result<std::uint32_t> c = countNow();
        if (!c) return c.status();
        knownCount = std::max(knownCount, c.value());
        setEofPosition(c.value());
        return Status::ok();
    }

    // Reads the current record when the move left it unread. The check is
    // made at every field read; the read itself apart, so that the check is
    // all a caller holds.
    Status ensureLoaded() { return loaded ? Status::ok() : loadCurrent(); }
    [[gnu::noinline]] Status loadCurrent() {
        loaded = true;
        Result<bool> r = load(recno);
        if (!r) {
            blank();
            return r.status();
        }
        if (!r.value()) {
            blank();
            return {ErrorCode::Damaged,
                    QStringLiteral("%1 is damaged: record %2 is missing from the file").arg(path).arg(recno)};
        }
        return Status::ok();
    }

    bool isDeleted() {
        (void)ensureLoaded();
        return !rec.isEmpty() && rec[0] == '*';
    }

    Table* owner = nullptr;
};

// ---------------------------------------------------------------------------

Table::Table() : d(std::make_unique<Impl>()) { d->owner = this; }

Table::~Table() { close(); }

Status Table::setFolder(const QString& folder) {
    return d->setWhileClosed(d->folder, folder);
}

Status Table::setFileName(const QString& fileName) {
    return d->setWhileClosed(d->fileName, fileName);
}

Status Table::setTableType(TableType type) {
    return d->setWhileClosed(d->type, type);
}

Status Table::setExclusive(bool exclusive) {
    return d->setWhileClosed(d->exclusive, exclusive);
}

Status Table::setCommitLevel(CommitLevel level) {
    return d->setWhileClosed(d->level, level, kCommitLevelError);
}

QString Table::folder() const { return d->folder; }
QString Table::fileName() const { return d->fileName; }
TableType Table::tableType() const { return d->type; }
bool Table::exclusive() const { return d->exclusive; }
CommitLevel Table::commitLevel() const { return d->level; }

Status Table::setPassword(const QByteArray& password) {
    if (d->isOpen() && !password.isEmpty() && d->hasMemo)
        return {ErrorCode::InvalidState, QStringLiteral("%1 has memo fields and cannot be encrypted").arg(d->path)};
    if (d->isOpen()) {
        Status s = d->flush();
        if (!s) return s;
    }
    if (password.isEmpty()) {
        d->key.reset();
        d->cipher.reset();
    } else {
        d->key = SixCipher::workKey(password);
        d->cipher.emplace(*d->key);
    }
    // The current record is read again with the new key.
    if (d->isOpen() && !d->eof) return d->goTo(d->recno);
    return Status::ok();
}

bool Table::hasPassword() const { return d->key.has_value(); }

Status Table::open(const QString& folder, const QString& fileName, OpenMode mode) {
    if (d->isOpen()) return {ErrorCode::InvalidState, QString::fromLatin1(kOpenTableError)};
    d->folder = folder;
    d->fileName = fileName;
    d->exclusive = mode == OpenMode::Exclusive;
    return open();
}

Status Table::open() {
    if (d->isOpen()) return {ErrorCode::InvalidState, QString::fromLatin1(kOpenTableError)};
    if (d->type != TableType::Nsx && d->type != TableType::SxNone)
        return {ErrorCode::Open, QStringLiteral("Table type %1 is not supported").arg(int(d->type))};
    if (d->fileName.isEmpty()) return {ErrorCode::Open, QStringLiteral("No table file name is set")};
    QString name = d->fileName;
    if (QFileInfo(name).suffix().isEmpty()) name += QStringLiteral(".DBF");
    // The name as given first; only a name not found so is looked for in
    // another case (a look of its own at every open otherwise).
    QString path = paths::toNative(d->folder.isEmpty() ? name : paths::join(d->folder, name));
    bool readOnly = false;
    int fd = -1, err = 0;
    for (int attempt = 0; attempt < 2; ++attempt) {
        const QByteArray native = QFile::encodeName(path);
        readOnly = false;
        fd = ::open(native.constData(), O_RDWR | O_CLOEXEC);
        if (fd < 0 && (errno == EACCES || errno == EROFS)) {
            readOnly = true;
            fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
        }
        err = fd < 0 ? errno : 0;
        if (fd >= 0 || err != ENOENT || attempt == 1) break;
        const QString found = paths::resolve(path);
        if (found == path) break;
        path = found;
    }
    if (fd < 0) {
        errno = err;
        if (errno == ENOENT || errno == ENOTDIR)
            return {ErrorCode::NotFound, QStringLiteral("Table file not found: %1").arg(path)};
        return ioError(path, "open");
    }
    auto fail = [&](Status s) {
        locks::unlockOpenMode(fd);
        ::close(fd);
        return s;
    };
    Status s = locks::lockOpenMode(fd, d->exclusive);
    if (!s) {
        ::close(fd);
        return {s.code(), QStringLiteral("Cannot open %1: %2").arg(path, s.message())};
    }

    // One read covers the header of any ordinary table.
    QByteArray block(4096, '\0');
    qint64 got = readFully(fd, block.data(), block.size(), 0);
    if (got < 0) return fail(ioError(path, "read"));
    DbfHeader h;
    s = parseHeader(QByteArrayView(block.constData(), got), path, h);
    if (!s) return fail(s);
    if (h.headerLength > block.size()) {
        block.resize(h.headerLength);
        got = readFully(fd, block.data(), h.headerLength, 0);
        if (got < 0) return fail(ioError(path, "read"));
    }
    Schema schema;
    s = parseFields(QByteArrayView(block.constData(), std::min<qint64>(got, h.headerLength)), h, path, schema);
    if (!s) return fail(s);

    struct stat st;
    if (::fstat(fd, &st) != 0) return fail(ioError(path, "fstat"));
    const qint64 onFile = st.st_size > h.headerLength ? (st.st_size - h.headerLength) / h.recordLength : 0;

    d->damaged = false;
    d->damage.clear();
    d->refusal = Status::ok();
    bool countCorrected = false;
    if (d->exclusive) {
        d->count = h.recordCount;
        if (qint64(h.recordCount) > onFile) {
            // The header promises more records than the file holds.
            d->damaged = true;
            d->damage = QStringLiteral("the header counts %1 records but the file holds %2")
                            .arg(h.recordCount)
                            .arg(onFile);
            d->count = std::uint32_t(onFile);
        } else if (onFile > qint64(h.recordCount)) {
            // Whole records past the count (an append cut off before the
            // header was written) are records, as shared handles count them;
            // the header is put right on close.
            d->count = std::uint32_t(std::min<qint64>(onFile, 0xFFFFFFFF));
            countCorrected = true;
        }
    }

    const bool encryptedHeader = isEncryptedVersion(h.version);
    if (encryptedHeader && !d->key)
        return fail({ErrorCode::Password, QStringLiteral("%1 is encrypted: set its password before opening it").arg(path)});
    if (d->key && schema.hasMemo())
        return fail({ErrorCode::InvalidState, QStringLiteral("%1 has memo fields and cannot be encrypted").arg(path)});

    d->hasMemo = schema.hasMemo();
    if (d->hasMemo) {
        const MemoKind kind = memoKindOf(h.version);
        if (kind != MemoKind::Smt && kind != MemoKind::None)
            return fail({ErrorCode::Open, QStringLiteral("%1 keeps its memos in a file type that is not supported "
                                                         "(version 0x%2)")
                                              .arg(path)
                                              .arg(h.version, 2, 16, QLatin1Char('0'))});
        const QFileInfo fi(path);
        const QString memoPath = paths::resolve(fi.path() + '/' + fi.completeBaseName() + QStringLiteral(".SMT"));
        s = d->memo.open(memoPath, d->exclusive, readOnly);
        if (!s) return fail(s);
        if (!d->memo.cutShort().isEmpty() && !d->damaged) {
            // As a table that holds fewer records than it counts: readable, never written.
            d->damaged = true;
            d->damage = QStringLiteral("its memo file %1 is damaged: %2").arg(memoPath, d->memo.cutShort());
        }
    }

    d->fd = fd;
    fileio::noteFile(fd, environment().networkFiles.value_or(false));
    d->path = path;
    d->readOnly = readOnly;
    d->header = h;
    d->schema = schema;
    d->headerDirty = countCorrected;
    d->truncatePending = countCorrected;
    d->pending.clear();
    d->memoWritten = false;
    d->forgetMemoUses();
    d->dirty = d->appended = d->editing = d->fileLocked = false;
    d->speed = false;
    d->syncPending = false;
    d->locked.clear();
    d->rec = QByteArray(h.recordLength, ' ');
    d->knownCount = d->exclusive ? d->count : std::uint32_t(std::min<qint64>(onFile, 0xFFFFFFFF));
    d->loaded = true;
    d->recno = 0;
    d->eof = d->bof = true;
    // Opening goes to the first record (an error reading it is the record's,
    // not the open's: the table stays open).
    (void)goTop();
    return Status::ok();
}

Status Table::close() {
    if (!d->isOpen()) return Status::ok();
    Status s = d->flush();
    const bool writable = d->writable().isOk();
    if (d->exclusive && writable) {
        Status h = d->writeExclusiveHeader();
        if (s) s = h;
    }
    if ((d->level == CommitLevel::Full || d->syncPending) && writable) {
        Status y = d->syncFiles();
        if (s) s = y;
    }
    if (d->maintainer) d->maintainer->tableClosing(*this);
    d->dirty = false;
    (void)d->releaseAll();
    if (d->hasMemo) d->memo.close();
    d->forgetReads();
    locks::unlockOpenMode(d->fd);
    fileio::forgetFile(d->fd);
    ::close(d->fd);
    d->fd = -1;
    d->hasMemo = false;
    d->refusal = Status::ok();
    d->recno = 0;
    d->eof = d->bof = true;
    return s;
}

bool Table::isOpen() const { return d->isOpen(); }
QString Table::path() const { return d->path; }
QString Table::memoPath() const { return d->hasMemo ? d->memo.path() : QString(); }
bool Table::isDamaged() const { return d->damaged; }

Result<QString> Table::recordCountProblem() {
    if (!d->isOpen()) return d->notOpen();
    struct stat st;
    if (::fstat(d->fd, &st) != 0) return ioError(d->path, "fstat");
    const qint64 onFile = st.st_size > d->header.headerLength
                              ? (st.st_size - d->header.headerLength) / d->header.recordLength
                              : 0;
    char counted[4];
    if (readFully(d->fd, counted, 4, 4) != 4) return ioError(d->path, "read");
    const std::uint32_t headerCount = qFromLittleEndian<quint32>(counted);
    if (qint64(headerCount) <= onFile) return QString();
    return QStringLiteral("the header counts %1 records but the file holds %2").arg(headerCount).arg(onFile);
}
bool Table::isReadOnlyFile() const { return d->readOnly; }

const Schema& Table::schema() const { return d->schema; }
int Table::fieldCount() const { return int(d->schema.fields.size()); }
int Table::fieldIndex(QByteArrayView name) const { return d->schema.indexOf(name); }
std::uint8_t Table::version() const { return d->header.version; }
bool Table::productionIndexFlag() const { return d->prodFlag(); }
int Table::memoBlockSize() const { return d->hasMemo ? d->memo.blockSize() : 0; }

Status Table::setProductionIndexFlag(bool on) {
    Status s = d->writable();
    if (!s) return s;
    if (!d->exclusive)
        return {ErrorCode::ReadOnly, QStringLiteral("%1 must be opened exclusively to change its index flag").arg(d->path)};
    const std::uint8_t flags = on ? (d->header.flags | 1) : (d->header.flags & ~1);
    if (flags == d->header.flags) return Status::ok();
    const char b = char(flags);
    if (!writeFully(d->fd, &b, 1, 28)) return ioError(d->path, "write");
    d->header.flags = flags;
    return Status::ok();
}

Result<std::uint32_t> Table::recordCount() { return d->countNow(); }
std::uint32_t Table::recNo() const { return d->recno; }
bool Table::eof() const { return d->eof; }
bool Table::bof() const { return d->bof; }

Status Table::go(std::uint32_t recno) {
    if (!d->isOpen()) return d->notOpen();
    return d->goTo(recno);
}

bool Table::standsUnchangedOn(std::uint32_t recno) const {
    return d->isOpen() && !d->eof && !d->dirty && d->recno == recno;
}

bool Table::stepQuietly(std::uint32_t to) {
    Impl& t = *d;
    if (!t.isOpen() || t.eof || t.dirty || to < 1 || to > t.known()) return false;
    t.moveToKnown(to);
    return true;
}

Status Table::refresh() {
    if (!d->isOpen()) return d->notOpen();
    if (d->eof || d->dirty) return Status::ok();
    return d->goTo(d->recno);
}

Status Table::goTop() {
    if (!d->isOpen()) return d->notOpen();
    Status s = d->goTo(1);
    if (!s) return s;
    if (!d->eof && environment().hideDeleted && d->isDeleted()) s = skip(1);
    d->bof = d->eof;
    return s;
}

Status Table::goBottom() {
    if (!d->isOpen()) return d->notOpen();
    Status s = d->flush();
    if (!s) return s;
    Result<std::uint32_t> c = d->countNow();
    if (!c) return c.status();
    s = d->goTo(c.value());
    if (!s) return s;
    if (!d->eof && environment().hideDeleted && d->isDeleted()) s = skip(-1);
    return s;
}

Status Table::skip(std::int64_t n) {
    if (!d->isOpen()) return d->notOpen();
    const bool hide = environment().hideDeleted;
    if (n == 0) return refresh();
    const int step = n > 0 ? 1 : -1;
    std::int64_t left = n > 0 ? n : -n;
    while (left > 0) {
        if (step > 0) {
            if (d->eof) return Status::ok();
            Status s = d->goTo(d->recno + 1);
            if (!s) return s;
            if (d->eof) return Status::ok();
        } else {
            std::uint32_t from = d->recno;
            if (d->eof) {
                Result<std::uint32_t> c = d->countNow();
                if (!c) return c.status();
                from = c.value() + 1;
            }
            if (from <= 1) {
                // Before the first record: stay on the first one, BOF set.
                Status s = d->goTo(1);
                if (hide && !d->eof && d->isDeleted()) {
                    s = skip(1);
                }
                d->bof = true;
                return s;
            }
            Status s = d->goTo(from - 1);
            if (!s) return s;
        }
        if (hide && d->isDeleted()) continue;
        --left;
    }
    return Status::ok();
}

Status Table::appendBlank() {
    Status s = d->writable();
    if (!s) return s;
    s = d->flush();
    if (!s) return s;
    d->editing = false;
    if (d->exclusive) {
        // Nothing reaches the file yet; the index hook hears of it all the same.
        if (d->maintainer) {
            d->blank();
            s = d->maintainer->recordWriting(*this, IndexMaintainer::Change::Append, d->count + 1, {}, d->rec);
            if (!s) return s;
        }
        ++d->count;
        d->headerDirty = true;
        d->recno = d->count;
    } else {
        const std::uint64_t hdrLock = locks::scheme3::headerOffset(d->prodFlag());
        s = locks::lockRange(d->fd, hdrLock, 1, locks::Kind::Write, d->wait(), recordLockFailure);
        if (!s) return s;
        struct Unlock {
            int fd;
            std::uint64_t off;
            ~Unlock() { locks::unlockRange(fd, off, 1); }
        } unlock{d->fd, hdrLock};
        Result<std::uint32_t> c = d->countNow();
        if (!c) return c.status();
        // A header that counts records the file does not hold: the file was
        // cut short, and counting on from it would leave the header (and the
        // index) disagreeing with what was there. Refused; the rest stays readable.
        char counted[4];
        if (readFully(d->fd, counted, 4, 4) != 4) return ioError(d->path, "read");
        const std::uint32_t headerCount = qFromLittleEndian<quint32>(counted);
        if (headerCount > c.value())
            return d->markDamaged(QStringLiteral("the header counts %1 records but the file holds %2")
                                      .arg(headerCount)
                                      .arg(c.value()));
        const std::uint32_t n = c.value() + 1;
        s = d->lockRecordNow(n);
        if (!s) return s;
        d->blank();
        if (d->maintainer) {
            s = d->maintainer->recordWriting(*this, IndexMaintainer::Change::Append, n, {}, d->rec);
            if (!s) {
                d->releaseRecord(n);
                return s;
            }
        }
        // The blank record claims its place while the header lock is held,
        // the end-of-file byte after it as every engine of the family writes it.
        d->tail.resize(d->reclen() + 1);
        std::memcpy(d->tail.data(), d->stored(), size_t(d->reclen()));
        d->tail[d->reclen()] = kEof;
        const bool written = writeFully(d->fd, d->tail.constData(), d->tail.size(), d->offsetOf(n));
        d->wrote();
        if (!written) {
            d->releaseRecord(n);
            return ioError(d->path, "write");
        }
        s = d->writeHeaderCount(n);
        if (!s) return s;
        d->recno = n;
        d->knownCount = std::max(d->knownCount, n);
    }
    d->blank();
    d->loaded = true;
    d->orig.clear();
    d->eof = d->bof = false;
    d->appended = true;
    d->dirty = true;
    return Status::ok();
}

bool Table::deleted() const { return d->isDeleted(); }

Status Table::deleteRecord() {
    Status s = d->canChange();
    if (!s) return s;
    if (d->isDeleted()) return Status::ok();
    d->beginChange();
    d->rec[0] = '*';
    return Status::ok();
}

Status Table::recall() {
    Status s = d->canChange();
    if (!s) return s;
    if (!d->isDeleted()) return Status::ok();
    d->beginChange();
    d->rec[0] = ' ';
    return Status::ok();
}

Status Table::pack() {
    Status s = d->writable();
    if (!s) return s;
    if (!d->exclusive) return {ErrorCode::ReadOnly, QStringLiteral("%1 must be opened exclusively to pack it").arg(d->path)};
    s = d->flush();
    if (s) s = d->drain();
    if (!s) return s;
    if (d->maintainer && !(s = d->maintainer->tableChanging(*this))) return s;
    // The records that stay go into a new file beside the table, which then
    // takes the table's name in one rename: a pack cut off anywhere leaves
    // the table as it was or packed, never half moved. Where no file can be
    // made beside it the records move within the file.
    Result<int> packed = d->packIntoNewFile();
    if (!packed) return packed.status();
    if (packed.value() < 0) {
        s = d->packInPlace();
        if (!s) return s;
    }
    d->locked.clear();
    d->forgetMemoUses(); // the records have new numbers
    Status hook = d->maintainer ? d->maintainer->tablePacked(*this) : Status::ok();
    s = goTop();
    return hook ? s : hook;
}

Status Table::zap() {
    Status s = d->writable();
    if (!s) return s;
    if (!d->exclusive) return {ErrorCode::ReadOnly, QStringLiteral("%1 must be opened exclusively to zap it").arg(d->path)};
    if (d->maintainer && !(s = d->maintainer->tableChanging(*this))) return s;
    d->dirty = false;
    d->appended = false;
    d->pending.clear();
    d->count = 0;
    d->headerDirty = true;
    d->truncatePending = true;
    s = d->writeExclusiveHeader();
    if (!s) return s;
    if (d->hasMemo) {
        s = d->memo.zap();
        if (!s) return s;
    }
    d->locked.clear();
    d->forgetMemoUses();
    d->setEofPosition(0);
    d->bof = true;
    return d->maintainer ? d->maintainer->tableZapped(*this) : Status::ok();
}

QByteArrayView Table::recordBytes() const {
    (void)d->ensureLoaded();
    return d->rec;
}
int Table::recordLength() const { return d->header.recordLength; }

Result<QByteArray> Table::readRecord(std::uint32_t recno) {
    if (!d->isOpen()) return d->notOpen();
    if (Status s = d->drain(); !s) return s;
    if (recno == d->recno && !d->eof && (d->dirty || d->appended)) return d->rec;
    QByteArray b(d->reclen(), Qt::Uninitialized);
    if (d->exclusive && recno > d->count)
        return Status{ErrorCode::BadValue, QStringLiteral("Record %1 is not in %2").arg(recno).arg(d->path)};
    const qint64 got = recno == 0 ? 0 : d->readRecords(b.data(), b.size(), recno);
    if (got < 0) return ioError(d->path, "read");
    if (got < b.size()) return Status{ErrorCode::BadValue, QStringLiteral("Record %1 is not in %2").arg(recno).arg(d->path)};
    const bool wasUnreadable = d->unreadable;
    d->toPlain(b.data());
    const bool unreadable = d->unreadable;
    d->unreadable = wasUnreadable;
    if (unreadable) return Status{ErrorCode::Password, QStringLiteral("%1 is encrypted: a password is needed").arg(d->path)};
    return b;
}

Result<QByteArray> Table::readFileRecord(std::uint32_t recno) {
    if (!d->isOpen()) return d->notOpen();
    if (Status s = d->drain(); !s) return s;
    QByteArray b(d->reclen(), Qt::Uninitialized);
    const qint64 got = recno == 0 ? 0 : d->readRecords(b.data(), b.size(), recno);
    if (got < 0) return ioError(d->path, "read");
    if (got < b.size()) return Status{ErrorCode::BadValue, QStringLiteral("Record %1 is not in %2").arg(recno).arg(d->path)};
    return plainBytes(b);
}

QByteArray Table::storedBytes(QByteArrayView plain) const {
    QByteArray b = plain.toByteArray();
    if (!d->cipher || b.size() != d->reclen()) return b;
    const bool del = b[0] == '*';
    b[0] = del ? 'D' : 'E';
    d->cipher->encrypt(reinterpret_cast<std::uint8_t*>(b.data() + 1), size_t(b.size() - 1));
    return b;
}

QByteArray Table::plainBytes(QByteArrayView stored) const {
    QByteArray b = stored.toByteArray();
    if (b.isEmpty() || (b[0] != 'E' && b[0] != 'D')) return b;
    if (!d->cipher) return QByteArray();
    const bool del = b[0] == 'D';
    d->cipher->decrypt(reinterpret_cast<std::uint8_t*>(b.data() + 1), size_t(b.size() - 1));
    b[0] = del ? '*' : ' ';
    return b;
}

void Table::refuseWrites(const Status& why) {
    if (d->isOpen()) d->refusal = why;
}

Status Table::forEachRecord(const std::function<bool(std::uint32_t, QByteArrayView)>& visit) {
    return forEachBlock([&](std::uint32_t first, std::uint32_t count, QByteArrayView bytes) {
        const qsizetype rl = bytes.size() / qsizetype(count);
        for (std::uint32_t i = 0; i < count; ++i)
            if (!visit(first + i, bytes.sliced(qsizetype(i) * rl, rl))) return false;
        return true;
    });
}

Status Table::forEachBlock(const std::function<bool(std::uint32_t, std::uint32_t, QByteArrayView)>& visit,
                           BlockReads reads) {
    if (!d->isOpen()) return d->notOpen();
    Status s = d->flush();
    if (s) s = d->drain();
    if (!s) return s;
    // Flags alone: what every write begun before the pass left, each block
    // read once (not twice, as a check against writes under way would).
    const bool once = !d->exclusive && reads == BlockReads::Flags;
    if (once) fileio::passWrites(d->fd);
    Result<std::uint32_t> c = d->countNow();
    if (!c) return c.status();
    const std::uint32_t total = c.value();
    const int rl = d->reclen();
    const std::uint32_t chunk = handedRecords(total, rl, d->exclusive);
    QByteArray buf(qsizetype(chunk) * rl, Qt::Uninitialized);
    for (std::uint32_t first = 1; first <= total; first += chunk) {
        const std::uint32_t n = std::min(chunk, total - first + 1);
        const qint64 want = qint64(n) * rl;
        const qint64 got = once ? readFully(d->fd, buf.data(), want, d->offsetOf(first))
                                : d->readRecords(buf.data(), want, first);
        if (got < 0) return ioError(d->path, "read");
        const std::uint32_t have = std::uint32_t(got / rl);
        // Encrypted records are handed plain; without the password the
        // records before the first of them are handed, then the error.
        char* const records = buf.data();
        std::uint32_t plain = 0;
        for (; plain < have; ++plain) {
            char* r = records + qint64(plain) * rl;
            if (r[0] != 'E' && r[0] != 'D') continue;
            if (!d->cipher) break;
            const bool del = r[0] == 'D';
            d->cipher->decrypt(reinterpret_cast<std::uint8_t*>(r + 1), size_t(rl - 1));
            r[0] = del ? '*' : ' ';
        }
        if (plain > 0 && !visit(first, plain, QByteArrayView(buf.constData(), qsizetype(plain) * rl)))
            return Status::ok();
        if (plain < have)
            return {ErrorCode::Password, QStringLiteral("%1 is encrypted: a password is needed").arg(d->path)};
        if (have < n) break; // the file ends early (shared: it may have shrunk)
    }
    return Status::ok();
}

// ---- field reads ---------------------------------------------------------------

QByteArrayView Table::fieldView(int index) const {
    // Read for every field of every record a pass visits: the record is
    // loaded once, the rest is a look-up.
    const Impl& t = *d;
    if (index < 0 || index >= t.schema.fields.size()) return {};
    (void)d->ensureLoaded();
    const FieldDesc& f = t.schema.fields[index];
    return QByteArrayView(t.rec.constData() + f.offset, f.length);
}

Result<QByteArray> Table::fieldBytes(QByteArrayView name) const {
    const int i = d->schema.indexOf(name);
    if (i < 0) return Status{ErrorCode::NoField, noField(name)};
    if (Status l = d->ensureLoaded(); !l) return l;
    if (d->unreadable) return Status{ErrorCode::Password, QStringLiteral("%1 is encrypted: a password is needed").arg(d->path)};
    return fieldView(i).toByteArray();
}

Result<QByteArray> Table::memoBytes(int index) {
    if (!d->isOpen()) return d->notOpen();
    if (index < 0 || index >= d->schema.fields.size())
        return Status{ErrorCode::NoField, QStringLiteral("Field number %1 not found").arg(index + 1)};
    const FieldDesc& f = std::as_const(d->schema.fields)[index];
    if (f.type != 'M')
        return Status{ErrorCode::BadValue, QStringLiteral("Field %1 is not a memo").arg(QString::fromLatin1(f.name))};
    if (d->eof) return QByteArray();
    if (Status l = d->ensureLoaded(); !l) return l;
    return d->memo.read(fieldView(index));
}

Result<QByteArray> Table::memoBytes(QByteArrayView name) {
    const int i = d->schema.indexOf(name);
    if (i < 0) return Status{ErrorCode::NoField, noField(name)};
    return memoBytes(i);
}

Result<QString> Table::getString(QByteArrayView name) {
    const int i = d->schema.indexOf(name);
    if (i < 0) return Status{ErrorCode::NoField, noField(name)};
    return getString(i);
}

Result<QString> Table::getString(int i) {
    if (i < 0 || i >= d->schema.fields.size())
        return Status{ErrorCode::NoField, QStringLiteral("Field number %1 not found").arg(i + 1)};
    if (Status l = d->ensureLoaded(); !l) return l;
    if (d->unreadable) return Status{ErrorCode::Password, QStringLiteral("%1 is encrypted: a password is needed").arg(d->path)};
    const FieldDesc& f = std::as_const(d->schema.fields)[i];
    if (f.type == 'M') {
        Result<QByteArray> m = memoBytes(i);
        if (!m) return m.status();
        return cp949::decode(m.value());
    }
    return cp949::decode(fieldView(i));
}

Result<std::int64_t> Table::getLong(QByteArrayView name) const {
    const int i = d->schema.indexOf(name);
    if (i < 0) return Status{ErrorCode::NoField, noField(name)};
    return getLong(i);
}

Result<std::int64_t> Table::getLong(int i) const {
    if (i < 0 || i >= d->schema.fields.size())
        return Status{ErrorCode::NoField, QStringLiteral("Field number %1 not found").arg(i + 1)};
    if (Status l = d->ensureLoaded(); !l) return l;
    if (d->unreadable) return Status{ErrorCode::Password, QStringLiteral("%1 is encrypted: a password is needed").arg(d->path)};
    const FieldDesc& f = std::as_const(d->schema.fields)[i];
    const QByteArrayView v = fieldView(i);
    if (f.type == 'L') return std::int64_t(codec::isTrue(v[0]) ? 1 : 0);
    std::optional<std::int64_t> n = codec::parseInteger(v);
    if (!n)
        return Status{ErrorCode::BadValue,
                      QStringLiteral("Field %1 holds a number beyond 64 bits").arg(QString::fromLatin1(f.name))};
    return *n;
}

Result<std::int32_t> Table::getInteger(QByteArrayView name) const {
    Result<std::int64_t> v = getLong(name);
    if (!v) return v.status();
    if (v.value() < INT32_MIN || v.value() > INT32_MAX)
        return Status{ErrorCode::BadValue, QStringLiteral("Field %1 holds a number beyond 32 bits")
                                               .arg(QString::fromLatin1(name.toByteArray()))};
    return std::int32_t(v.value());
}

Result<double> Table::getDouble(QByteArrayView name) const {
    const int i = d->schema.indexOf(name);
    if (i < 0) return Status{ErrorCode::NoField, noField(name)};
    if (Status l = d->ensureLoaded(); !l) return l;
    if (d->unreadable) return Status{ErrorCode::Password, QStringLiteral("%1 is encrypted: a password is needed").arg(d->path)};
    const QByteArrayView v = fieldView(i);
    if (std::as_const(d->schema.fields)[i].type == 'L') return codec::isTrue(v[0]) ? 1.0 : 0.0;
    return codec::parseDouble(v);
}

Result<bool> Table::getLogical(QByteArrayView name) const {
    const int i = d->schema.indexOf(name);
    if (i < 0) return Status{ErrorCode::NoField, noField(name)};
    if (Status l = d->ensureLoaded(); !l) return l;
    if (d->unreadable) return Status{ErrorCode::Password, QStringLiteral("%1 is encrypted: a password is needed").arg(d->path)};
    return codec::isTrue(fieldView(i)[0]);
}

// ---- field writes -----------------------------------------------------------------

Status Table::setBytes(int index, QByteArrayView bytes) {
    Status s = d->canChange();
    if (!s) return s;
    if (index < 0 || index >= d->schema.fields.size())
        return {ErrorCode::NoField, QStringLiteral("Field number %1 not found").arg(index + 1)};
    const FieldDesc& f = std::as_const(d->schema.fields)[index];
    if (f.type == 'M') return setMemo(index, bytes);
    // Cut on a character boundary, pad with blanks.
    const qsizetype used = bytes.size() <= f.length ? bytes.size() : cp949::boundary(bytes, f.length);
    const char* now = d->rec.constData() + f.offset;
    if ((used == 0 || std::memcmp(now, bytes.data(), size_t(used)) == 0) &&
        std::all_of(now + used, now + f.length, [](char c) { return c == ' '; }))
        return Status::ok();
    d->beginChange(); // before the bytes change: `orig` keeps them as they were
    char* at = d->rec.data() + f.offset;
    if (used > 0) std::memcpy(at, bytes.data(), size_t(used));
    std::memset(at + used, ' ', size_t(f.length - used));
    return Status::ok();
}

Status Table::setBytes(QByteArrayView name, QByteArrayView bytes) {
    const int i = d->schema.indexOf(name);
    if (i < 0) return {ErrorCode::NoField, noField(name)};
    return setBytes(i, bytes);
}

Status Table::setString(QByteArrayView name, QStringView text) {
    const int i = d->schema.indexOf(name);
    if (i < 0) return {ErrorCode::NoField, noField(name)};
    const FieldDesc& f = std::as_const(d->schema.fields)[i];
    const QByteArray bytes = cp949::encode(text);
    switch (f.type) {
    case 'N':
    case 'F': {
        bool blank = false;
        std::optional<double> v = codec::textToNumber(bytes, &blank);
        if (blank) return setBytes(i, QByteArray());
        if (!v)
            return {ErrorCode::BadValue, QStringLiteral("\"%1\" is not a number for field %2")
                                             .arg(text.toString(), QString::fromLatin1(f.name))};
        return setDouble(name, *v);
    }
    case 'L': {
        const QByteArray t = bytes.trimmed().toUpper();
        if (t.isEmpty()) return setBytes(i, " ");
        const char c = t.startsWith('.') && t.size() > 1 ? t[1] : t[0];
        return setLogical(name, codec::isTrue(c));
    }
    default:
        return setBytes(i, bytes);
    }
}

Status Table::setInteger(QByteArrayView name, std::int64_t value) {
    const int i = d->schema.indexOf(name);
    if (i < 0) return {ErrorCode::NoField, noField(name)};
    const FieldDesc& f = std::as_const(d->schema.fields)[i];
    if (f.type == 'L') return setLogical(name, value != 0);
    if (f.type != 'N' && f.type != 'F') return setBytes(i, QByteArray::number(qlonglong(value)));
    Status s = d->canChange();
    if (!s) return s;
    QByteArray buf(f.length, ' ');
    const bool fits = codec::formatInteger(value, f.decimals, buf.data(), f.length);
    s = setBytes(i, buf);
    if (s && !fits)
        return {ErrorCode::BadValue, QStringLiteral("Data width error: %1 does not fit field %2")
                                         .arg(value)
                                         .arg(QString::fromLatin1(f.name))};
    return s;
}

Status Table::setDouble(QByteArrayView name, double value) {
    const int i = d->schema.indexOf(name);
    if (i < 0) return {ErrorCode::NoField, noField(name)};
    const FieldDesc& f = std::as_const(d->schema.fields)[i];
    if (f.type == 'L') return setLogical(name, value != 0);
    QByteArray buf(f.length, ' ');
    bool fits = true;
    if (f.type == 'N' || f.type == 'F') {
        fits = codec::formatNumber(value, f.decimals, buf.data(), f.length);
    } else {
        buf = QByteArray::number(value, 'g', 15);
    }
    Status s = setBytes(i, buf);
    if (s && !fits)
        return {ErrorCode::BadValue, QStringLiteral("Data width error: %1 does not fit field %2")
                                         .arg(value, 0, 'g', 15)
                                         .arg(QString::fromLatin1(f.name))};
    return s;
}

Status Table::setLogical(QByteArrayView name, bool value) {
    const int i = d->schema.indexOf(name);
    if (i < 0) return {ErrorCode::NoField, noField(name)};
    return setBytes(i, value ? "T" : "F");
}

Status Table::setMemo(int index, QByteArrayView bytes) {
    Status s = d->canChange();
    if (!s) return s;
    if (index < 0 || index >= d->schema.fields.size())
        return {ErrorCode::NoField, QStringLiteral("Field number %1 not found").arg(index + 1)};
    const FieldDesc& f = std::as_const(d->schema.fields)[index];
    if (f.type != 'M') return setBytes(index, bytes);
    // The pointer the field holds now: the file's, or one this change made
    // earlier, whose blocks nobody else points at.
    const QByteArray current = fieldView(index).toByteArray();
    const bool onFile =
        !d->appended && (!d->dirty || QByteArrayView(d->orig.constData() + f.offset, 10) == current);
    // Its blocks go back to the free list once the record no longer points
    // at them: none of them may be another record's.
    if (onFile && !(s = d->memoStandsAlone(d->recno, index, current))) return s;
    Result<QByteArray> p = d->memo.write(bytes, d->wait(), [this](const std::vector<SmtFile::FreeRun>& list) {
        return d->checkMemoFreeList(list);
    });
    if (!p) {
        // A free list over memos in use: writing would overwrite them.
        if (p.status().code() == ErrorCode::Damaged) d->markDamaged(p.status().message());
        return p.status();
    }
    if (!onFile) {
        s = d->memo.release(current, d->wait());
        if (!s) return s;
    }
    d->beginChange();
    std::memcpy(d->rec.data() + f.offset, p.value().constData(), 10);
    d->memoWritten = true;
    return Status::ok();
}

Status Table::setMemo(QByteArrayView name, QByteArrayView bytes) {
    const int i = d->schema.indexOf(name);
    if (i < 0) return {ErrorCode::NoField, noField(name)};
    return setMemo(i, bytes);
}

// ---- locks ---------------------------------------------------------------------------

Status Table::lockRecord(std::uint32_t recno) {
    if (!d->isOpen()) return d->notOpen();
    if (d->isLocked(recno)) return Status::ok();
    if (d->readOnly) return {ErrorCode::ReadOnly, QStringLiteral("%1 is read-only").arg(d->path)};
    // The current record exists; any other number is checked against the file.
    if (recno != d->recno || d->eof) {
        Result<std::uint32_t> c = d->countNow();
        if (!c) return c.status();
        if (recno == 0 || recno > c.value())
            return {ErrorCode::InvalidState, QStringLiteral("Record %1 is not in %2").arg(recno).arg(d->path)};
    }
    Status s = d->lockRecordNow(recno);
    if (!s) return s;
    // A change starts from what is committed now, not from what was read before.
    if (!d->exclusive && recno == d->recno && !d->eof && !d->dirty) {
        d->loaded = false;
        Status l = d->ensureLoaded();
        if (!l) return l;
    }
    return Status::ok();
}

Status Table::unlockRecord(std::uint32_t recno) {
    if (!d->isOpen()) return d->notOpen();
    Status s;
    if (recno == d->recno) s = d->flush();
    d->releaseRecord(recno);
    return s;
}

Status Table::unlockAll() {
    if (!d->isOpen()) return d->notOpen();
    return d->releaseAll();
}

bool Table::isRecordLocked(std::uint32_t recno) const { return d->isLocked(recno) || d->fileLocked; }

Status Table::lockFile() {
    if (!d->isOpen()) return d->notOpen();
    if (d->readOnly) return {ErrorCode::ReadOnly, QStringLiteral("%1 is read-only").arg(d->path)};
    if (d->fileLocked || d->exclusive) {
        d->fileLocked = true;
        return Status::ok();
    }
    Status s = locks::lockRange(d->fd, locks::scheme3::fileLockOffset(d->prodFlag()),
                                locks::scheme3::fileLockLength(d->prodFlag()), locks::Kind::Write, d->wait(),
                                [] { return QStringLiteral("File Lock Failure. May be locked by another user or task."); });
    if (!s) return s;
    d->fileLocked = true;
    if (!d->eof && !d->dirty) {
        d->loaded = false;
        Status l = d->ensureLoaded();
        if (!l) return l;
    }
    return Status::ok();
}

Status Table::beginEdit() {
    if (!d->isOpen()) return d->notOpen();
    if (d->eof) return {ErrorCode::InvalidState, QStringLiteral("No current record in %1").arg(d->path)};
    Status s = d->writable();
    if (!s) return s;
    if (!d->fileLocked) {
        s = lockRecord(d->recno);
        if (!s) return s;
    }
    d->editing = true;
    return Status::ok();
}

bool Table::isEditing() const { return d->editing; }

// ---- commit -------------------------------------------------------------------------

Status Table::flushRecord() { return d->isOpen() ? d->flush() : Status::ok(); }

Status Table::commit() {
    if (!d->isOpen()) return d->notOpen();
    Status s = d->flush();
    if (!s) return s;
    if (!d->writable()) return Status::ok();
    if (d->exclusive) {
        s = d->writeExclusiveHeader();
        if (!s) return s;
    }
    if (d->level == CommitLevel::Full || d->syncPending) {
        d->syncPending = false;
        return d->syncFiles();
    }
    return Status::ok();
}

Status Table::setSpeedMode(bool on) {
    if (d->speed == on) return Status::ok();
    if (on) {
        d->speed = true;
        return Status::ok();
    }
    d->speed = false;
    return d->isOpen() ? commit() : Status::ok();
}

bool Table::speedMode() const { return d->speed; }

void Table::beginLook() {
    if (d->lookDepth++ == 0) d->lookKnown = false;
}

void Table::endLook() {
    if (d->lookDepth > 0 && --d->lookDepth == 0) d->lookKnown = false;
}

std::uint64_t Table::readsServedAhead() const { return d->servedAhead; }
std::uint64_t Table::markFileReads() const { return d->mark.fileReads(); }

void Table::setIndexMaintainer(IndexMaintainer* maintainer) { d->maintainer = maintainer; }
IndexMaintainer* Table::indexMaintainer() const { return d->maintainer; }
int Table::fileDescriptor() const { return d->fd; }

Result<FileStamp> Table::fileStamp() const {
    if (!d->isOpen()) return d->notOpen();
    if (Status s = d->drain(); !s) return s;
    struct stat st;
    if (::fstat(d->fd, &st) != 0) return ioError(d->path, "fstat");
    FileStamp f;
    f.size = st.st_size;
    f.mtimeNs = std::int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    f.ctimeNs = std::int64_t(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    f.inode = st.st_ino;
    if (!d->exclusive && d->hasMark()) f.mark = d->markNow();
    return f;
}

} // namespace qb::xbase
