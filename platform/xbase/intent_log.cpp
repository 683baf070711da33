/*
 * Records in a side file what each writer is about to change, so that a writer's death halfway can
 * be noticed and repaired by others. Every writer owns one slot, held by a lock on a byte of its
 * own: begin stores the record's images and marks the slot Intent, and clear frees it when the
 * change is through. A slot that is not Free and whose lock can be had belongs to a dead writer;
 * takeDead collects such slots, still locked, and finish or release gives each one back. Slot
 * access goes through a shared memory map where one could be made, else through file reads and
 * writes.
 */
#include "platform/xbase/intent_log.h"

#include "platform/fs/fileio.h"
#include "platform/fs/paths.h"
#include "platform/xbase/change_mark.h"
#include "platform/xbase/environment.h"
#include "platform/xbase/locks.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qb::xbase {
namespace {

// The header is compared byte for byte on open, so changing a constant that goes into it makes
// existing files count as another layout.
constexpr char kMagic[8] = {'Q', 'B', 'N', 'S', 'J', 0x1A, 0, 1};
constexpr QLatin1StringView kSuffix(".NSJ");
constexpr int kHeaderBytes = 64;
constexpr qint64 kStatesAt = 64;
// With 128 slots the state bytes fill 64 to 191; the slot bodies start at 1024, clear of them.
constexpr qint64 kSlotsAt = 1024;
constexpr int kSlotCount = 128;
// What any layout of ours can have: the states end where the table's change
// mark lies, which a layout taken over keeps.
constexpr int kMostSlots = int(ChangeMark::kMarkAt - kStatesAt);
// Head of a slot: record number in bytes 0-3, bit 0 of byte 4 set when a before image exists. The
// before and after images follow, each of the record length.
constexpr int kSlotHead = 16;
// Slot locks lie from 1 GiB on, one byte per slot, far behind the slot data: they stand for
// ownership and cover no contents.
constexpr std::uint64_t kLockBase = 0x40000000ull;

QByteArray headerFor(int recordLength, int slotSize) {
    QByteArray h(kHeaderBytes, '\0');
    std::memcpy(h.data(), kMagic, sizeof kMagic);
    qToLittleEndian<quint32>(quint32(recordLength), h.data() + 8);
    qToLittleEndian<quint32>(quint32(slotSize), h.data() + 12);
    qToLittleEndian<quint32>(quint32(kSlotCount), h.data() + 16);
    return h;
}

} // namespace

QString IntentLog::pathFor(const QString& tablePath) {
    // Named after the table as it is spelled (every user opens the same file).
    const QFileInfo fi(tablePath);
    // data/CUST.DBF gives data/CUST.NSJ; only the last extension is replaced, so a.b.dbf gives
    // a.b.NSJ.
    return fi.path() + QLatin1Char('/') + fi.completeBaseName() + kSuffix;
}

bool IntentLog::isSideFile(const QString& fileName) {
    return fileName.endsWith(kSuffix, Qt::CaseInsensitive);
}

IntentLog::~IntentLog() {
    close();
}

bool IntentLog::open(const QString& path, int recordLength, bool create) {
    close();
    m_path = path;
    m_recordLength = recordLength;
    // Rounded up to whole 64-byte units: a record length of 100 needs 16 + 200 = 216 bytes and
    // gets 256.
    m_slotSize = (kSlotHead + 2 * recordLength + 63) / 64 * 64;
    m_slots = kSlotCount;
    m_own = -1;
    m_noSlot = false;
    const QByteArray native = QFile::encodeName(path);
    m_fd = ::open(native.constData(), O_RDWR | O_CLOEXEC | (create ? O_CREAT : 0), 0666);
    if (m_fd < 0) return false;
    const QByteArray want = headerFor(recordLength, m_slotSize);
    QByteArray have(kHeaderBytes, '\0');
    const qint64 got = fileio::readFully(m_fd, have.data(), kHeaderBytes, 0);
    if (got < 0) {
        close();
        return false;
    }
    // A file just created reads short; one that was extended but never given its header reads as
    // zeros. Both are set up as new.
    const bool fresh = got < kHeaderBytes || have.count('\0') == kHeaderBytes;
    if (fresh) {
        // Every opener writes the same bytes: two making the file at once agree.
        if (!fileio::writeFully(m_fd, want.constData(), want.size(), 0)) {
            close();
            return false;
        }
    } else if (have != want) {
        // Another layout (another table's file, or damage): taken over only
        // while nobody holds a slot of it.
        if (!locks::tryLockRange(m_fd, kLockBase, kMostSlots, locks::Kind::Write)) {
            close();
            return false;
        }
        // The states are emptied before the new header goes in, so that the new layout does not
        // take over old states. The whole range is cleared because the other layout may have had
        // more slots than this one.
        const QByteArray states(kMostSlots, '\0');
        const bool ok = fileio::writeFully(m_fd, states.constData(), states.size(), kStatesAt) &&
                        fileio::writeFully(m_fd, want.constData(), want.size(), 0);
        locks::unlockRange(m_fd, kLockBase, kMostSlots);
        if (!ok) {
            close();
            return false;
        }
    }
    return true;
}

// Tried once per open, at the first search for a slot. On failure m_map stays null and the helpers
// below keep using the file descriptor.
void IntentLog::mapForWriting() {
    if (m_mapTried) return;
    m_mapTried = true;
    // For a record length of 100 this is 1024 + 128 * 256 = 33792 bytes.
    const qint64 length = kSlotsAt + qint64(m_slots) * m_slotSize;
    struct stat st;
    if (::fstat(m_fd, &st) != 0 || (st.st_size < length && ::ftruncate(m_fd, length) != 0)) return;
    // Between computers a shared map is not kept coherent, so such files stay with plain reads and
    // writes. The environment setting, when present, overrides the detection.
    if (environment().networkFiles.value_or(paths::isSharedAcrossComputers(m_fd))) return;
    // Mapped only where every block of the file is allocated: a write through
    // a map into a hole of a full disk would kill the process.
    if (::posix_fallocate(m_fd, 0, length) != 0) return;
    void* map = ::mmap(nullptr, std::size_t(length), PROT_READ | PROT_WRITE, MAP_SHARED, m_fd, 0);
    if (map == MAP_FAILED) return;
    m_map = static_cast<std::uint8_t*>(map);
    m_mapLength = std::size_t(length);
}

// May run with nothing open, as open and the destructor both call it. States are left as they are:
// a slot not cleared before looks like a dead writer's from here on.
void IntentLog::close() {
    if (m_map) ::munmap(m_map, m_mapLength);
    m_map = nullptr;
    m_mapLength = 0;
    m_mapTried = false;
    if (m_fd >= 0) ::close(m_fd); // drops every slot lock of this handle
    m_fd = -1;
    m_own = -1;
}

std::uint64_t IntentLog::lockOffset(int slot) const {
    return kLockBase + std::uint64_t(slot);
}

qint64 IntentLog::slotOffset(int slot) const {
    return kSlotsAt + qint64(slot) * m_slotSize;
}

bool IntentLog::writeBytes(qint64 offset, const void* bytes, std::size_t n) {
    if (m_map) {
        std::memcpy(m_map + offset, bytes, n);
        return true;
    }
    return fileio::writeFully(m_fd, bytes, qint64(n), offset);
}

bool IntentLog::readBytes(qint64 offset, void* bytes, std::size_t n) {
    if (m_map) {
        std::memcpy(bytes, m_map + offset, n);
        return true;
    }
    return fileio::readFully(m_fd, bytes, qint64(n), offset) == qint64(n);
}

// m_ownState mirrors the own slot's byte, so begin, clear and state need not read the file for it.
void IntentLog::setState(int slot, State state) {
    if (slot == m_own) m_ownState = state;
    if (m_map) {
        // After the slot's bytes: a reader that sees the state sees them.
        __atomic_store_n(m_map + kStatesAt + slot, std::uint8_t(state), __ATOMIC_RELEASE);
        return;
    }
    const std::uint8_t b = state;
    fileio::writeFully(m_fd, &b, 1, kStatesAt + slot);
}

IntentLog::State IntentLog::stateOf(int slot) {
    std::uint8_t b = 0;
    if (m_map)
        b = __atomic_load_n(m_map + kStatesAt + slot, __ATOMIC_ACQUIRE);
    else if (fileio::readFully(m_fd, &b, 1, kStatesAt + slot) != 1)
        b = 0;
    // An unknown value counts as Rewriting, the state that does not vouch for the slot's images.
    return b > Rewriting ? Rewriting : State(b);
}

bool IntentLog::readStates(std::vector<std::uint8_t>& out) {
    out.assign(std::size_t(m_slots), 0);
    if (m_map) {
        for (int i = 0; i < m_slots; ++i)
            out[std::size_t(i)] = __atomic_load_n(m_map + kStatesAt + i, __ATOMIC_ACQUIRE);
        return true;
    }
    // A short read is fine: until the file is extended it ends after the header, and the states
    // not read keep the 0 assigned above.
    return fileio::readFully(m_fd, out.data(), m_slots, kStatesAt) >= 0;
}

bool IntentLog::syncFile() {
    return ::fdatasync(m_fd) == 0;
}

// Finds a slot that is both unlocked and Free and keeps its lock until abandon or close, so later
// calls return at once.
bool IntentLog::acquire() {
    if (m_own >= 0) return true;
    if (m_fd < 0 || m_noSlot) return false;
    mapForWriting();
    for (int i = 0; i < m_slots; ++i) {
        if (!locks::tryLockRange(m_fd, lockOffset(i), 1, locks::Kind::Write)) continue;
        if (stateOf(i) == Free) {
            m_own = i;
            m_ownState = Free;
            return true;
        }
        // A dead writer's intent: left for the repair under the index lock.
        locks::unlockRange(m_fd, lockOffset(i), 1);
    }
    // Remembered until the next open, so that a full log does not cost 128 lock attempts for every
    // write.
    m_noSlot = true;
    return false;
}

// Returns false when no slot could be had or the intent could not be stored or synced. An empty
// before stands for an append.
bool IntentLog::begin(std::uint32_t recno, QByteArrayView before, QByteArrayView after, bool sync) {
    if (!acquire()) return false;
    if (m_ownState == Intent && m_ownRecno == recno && !m_ownBefore && before.isEmpty())
        return true; // the append of that record, recorded already: its repair reads the record as stored
    // The slot's bytes must never be half old, half new while it holds an
    // intent: meanwhile a death means a rebuild.
    if (m_ownState != Free) setState(m_own, Rewriting);
    m_ownRecno = recno;
    m_ownBefore = !before.isEmpty();
    const std::size_t length = std::size_t(kSlotHead + 2 * m_recordLength);
    // Into the map directly, else through a buffer.
    if (!m_map) m_scratch.resize(qsizetype(length));
    // Writing into the map is fine at this point: the slot is either Free, so its bytes are not
    // read, or already marked Rewriting.
    std::uint8_t* b = m_map ? m_map + slotOffset(m_own) : reinterpret_cast<std::uint8_t*>(m_scratch.data());
    std::memset(b, 0, length);
    qToLittleEndian<quint32>(recno, b);
    b[4] = before.isEmpty() ? 0 : 1;
    const auto put = [&](std::uint8_t* at, QByteArrayView record) {
        if (!record.isEmpty())
            std::memcpy(at, record.data(), std::size_t(std::min<qsizetype>(record.size(), m_recordLength)));
    };
    put(b + kSlotHead, before);
    put(b + kSlotHead + m_recordLength, after);
    if (!m_map && !writeBytes(slotOffset(m_own), b, length)) return false;
    // Set last, so that Intent is seen only over a complete record number and images.
    setState(m_own, Intent);
    return !sync || syncFile();
}

bool IntentLog::markRewriting(bool sync) {
    if (!acquire()) return false;
    const State now = m_ownState;
    if (now == Rewriting) return true;
    // A Free slot may still hold an old intent's head, which is zeroed here so that a repair does
    // not read a stale record number. From Intent the contents stay and only the state changes.
    if (now == Free) {
        const char none[kSlotHead] = {};
        if (!writeBytes(slotOffset(m_own), none, sizeof none)) return false;
    }
    setState(m_own, Rewriting);
    return !sync || syncFile();
}

IntentLog::State IntentLog::state() const {
    return m_own >= 0 ? m_ownState : Free;
}

void IntentLog::clear() {
    if (m_own >= 0 && m_ownState != Free) setState(m_own, Free);
}

// Gives up the lock but leaves the state, so an unfinished intent can then be collected by
// takeDead like a dead writer's. The next begin looks for another slot.
void IntentLog::abandon() {
    if (m_own < 0) return;
    locks::unlockRange(m_fd, lockOffset(m_own), 1);
    m_own = -1;
}

// Looks at states only and tries no locks, so a dead writer's slot counts as busy just like a live
// one's.
bool IntentLog::othersBusy() {
    if (m_fd < 0) return false;
    if (m_map) {
        for (int i = 0; i < m_slots; ++i)
            if (i != m_own && __atomic_load_n(m_map + kStatesAt + i, __ATOMIC_ACQUIRE) != Free) return true;
        return false;
    }
    std::vector<std::uint8_t> states;
    if (!readStates(states)) return false;
    for (int i = 0; i < m_slots; ++i)
        if (i != m_own && states[std::size_t(i)] != Free) return true;
    return false;
}

// The slots returned stay locked by this handle; the caller must pass each one to finish or
// release, or nobody else can take it.
std::vector<IntentLog::Slot> IntentLog::takeDead(bool everySlot) {
    std::vector<Slot> dead;
    std::vector<std::uint8_t> states;
    if (m_fd < 0 || !readStates(states)) return dead;
    const std::int64_t now = std::chrono::steady_clock::now().time_since_epoch().count();
    constexpr std::int64_t kRetryNs = 20'000'000;
    m_liveUntil.resize(std::size_t(m_slots), 0);
    for (int i = 0; i < m_slots; ++i) {
        if (i == m_own || states[std::size_t(i)] == Free) continue;
        // A slot found locked is not tried again for 20 ms, which saves lock calls while its
        // writer is at work. everySlot skips this wait.
        if (!everySlot && now < m_liveUntil[std::size_t(i)]) continue;
        if (!locks::tryLockRange(m_fd, lockOffset(i), 1, locks::Kind::Write)) {
            m_liveUntil[std::size_t(i)] = now + kRetryNs; // a live writer's
            continue;
        }
        Slot s;
        s.index = i;
        s.state = stateOf(i); // again, under the lock: another repairer may have emptied it
        QByteArray body(kSlotHead + 2 * m_recordLength, '\0');
        if (s.state == Free || !readBytes(slotOffset(i), body.data(), std::size_t(body.size()))) {
            locks::unlockRange(m_fd, lockOffset(i), 1);
            continue;
        }
        s.recno = qFromLittleEndian<quint32>(body.constData());
        // For an append before stays empty, which tells the repair that no earlier record existed.
        if (body[4] & 1) s.before = body.mid(kSlotHead, m_recordLength);
        s.after = body.mid(kSlotHead + m_recordLength, m_recordLength);
        dead.push_back(std::move(s));
    }
    return dead;
}

void IntentLog::finish(const Slot& slot) {
    // Freed while still locked: unlocked first, the slot could be taken by another repairer as a
    // dead intent again.
    setState(slot.index, Free);
    locks::unlockRange(m_fd, lockOffset(slot.index), 1);
}

// For a slot that was not repaired: its state stays, so a later takeDead finds it again.
void IntentLog::release(const Slot& slot) {
    locks::unlockRange(m_fd, lockOffset(slot.index), 1);
}

// For use once the index was rebuilt from the table, which makes the intents of dead writers
// pointless. Slots whose lock is held belong to live writers and are left to them.
void IntentLog::clearAfterRebuild() {
    if (m_fd < 0) return;
    clear();
    std::vector<std::uint8_t> states;
    if (!readStates(states)) return;
    for (int i = 0; i < m_slots; ++i) {
        // The own slot was dealt with by clear; going on with it here would unlock it while m_own
        // still claims it.
        if (i == m_own || states[std::size_t(i)] == Free) continue;
        if (!locks::tryLockRange(m_fd, lockOffset(i), 1, locks::Kind::Write)) continue;
        setState(i, Free);
        locks::unlockRange(m_fd, lockOffset(i), 1);
    }
}

} // namespace qb::xbase
