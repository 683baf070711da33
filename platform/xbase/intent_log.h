#pragma once
// The intent log beside a table's index: "<base>.NSJ", a side file of this
// engine alone. It holds no business data, other engines of the family never
// look at it, and it is made again when it is missing.
//
// It lets a writer that dies in the middle of a change leave the index
// repairable instead of silently wrong. Before a record's bytes reach the
// table, the writer puts the record number and the record before and after
// the change into a slot of its own (state 1); once the tags are current again
// it empties the slot. A writer whose change starts writing index pages marks
// its slot "rewriting" (state 2): pages of a tree written halfway are beyond a
// repair of one record. An exclusive handle, which keeps index pages in memory,
// marks its slot rewriting from its first change until the index is written.
//
// Slots belong to whoever holds their lock: an open-file-description range
// lock of one byte per slot, lying past the file's bytes (so reading a slot
// is never blocked where locks are mandatory). Each handle opens the file on
// its own, so two handles of one process hold slots apart, and closing one
// frees nothing of the other; the death of a process drops its locks. A slot
// that holds an intent and whose lock can be taken is therefore a dead
// writer's: the taker repairs it under the index write lock and empties it.
// A slot naming a record past the end of the table is just emptied, so a side
// file restored from elsewhere does no harm.
//
// Layout (little-endian): magic "QBNSJ", 0x1A, 0, version 1; record length
// (4), slot size (4), slot count (4); at 64 one state byte per slot; at 1016
// the table's change mark (8 bytes, change_mark.h: the file is made for it
// beside every table in shared use, indexed or not); slot i at 1024 + i *
// slot size: record number (4), flags (1: the record before is kept), 11
// reserved bytes, the record before, the record after (each as stored in the
// table, encrypted where the table is).
//
// On a local disk the file is used through a shared memory map (an intent
// costs no system call); where other computers share the file it is read
// and written with ordinary reads and writes.

#include "platform/xbase/status.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

namespace qb::xbase {

class IntentLog {
  public:
    enum State : std::uint8_t { Free = 0, Intent = 1, Rewriting = 2 };

    struct Slot {
        int index = -1;
        State state = Free;
        std::uint32_t recno = 0;
        QByteArray before; // empty for an append
        QByteArray after;
    };

    // The side file of the table at `tablePath`.
    static QString pathFor(const QString& tablePath);
    // Whether a file name is such a side file (a backup leaves these out).
    static bool isSideFile(const QString& fileName);

    IntentLog() = default;
    ~IntentLog();
    IntentLog(const IntentLog&) = delete;
    IntentLog& operator=(const IntentLog&) = delete;

    // Opens the side file for records of `recordLength` bytes, creating it
    // when missing and `create` is set (a reader has no intents to record).
    // False when it cannot be used (missing, a folder that cannot be written,
    // a file of another table that is in use): the table then works without it.
    // A handle that records intents maps the file at its first (on a local
    // disk; Environment::networkFiles or the file system decides).
    bool open(const QString& path, int recordLength, bool create);
    void close();
    bool isOpen() const { return m_fd >= 0; }
    const QString& path() const { return m_path; }

    // ---- this handle's slot -----------------------------------------------------
    // Records an intent in this handle's slot (taken at its first use and held
    // until close). False when no slot could be had. `sync`: made durable
    // before it returns.
    bool begin(std::uint32_t recno, QByteArrayView before, QByteArrayView after, bool sync);
    // Marks this handle's slot rewriting (taking one when needed).
    bool markRewriting(bool sync);
    State state() const;
    // The change is complete: the slot is empty again.
    void clear();
    // The change failed halfway: the slot keeps its intent and is let go, so
    // the next index writer (this handle's included) repairs it.
    void abandon();

    // ---- dead writers' slots ---------------------------------------------------
    // A quick look: some slot other than this handle's is not free.
    bool othersBusy();
    // The slots other than this handle's that hold an intent and whose lock
    // this handle could take (it now holds them). A slot found held by a live
    // writer is tried again only after a short while, unless `everySlot`
    // (busy writers would otherwise cost each other a lock call per write).
    std::vector<Slot> takeDead(bool everySlot = true);
    // Empties a slot taken by takeDead and lets it go.
    void finish(const Slot& slot);
    // Lets a taken slot go as it is (its repair failed).
    void release(const Slot& slot);
    // After a build of the whole index: every slot this handle holds or can
    // take is emptied (what they asked for is in the new index).
    void clearAfterRebuild();

  private:
    std::uint64_t lockOffset(int slot) const;
    void mapForWriting();
    qint64 slotOffset(int slot) const;
    bool acquire();
    void setState(int slot, State state);
    State stateOf(int slot);
    bool readStates(std::vector<std::uint8_t>& out);
    bool writeBytes(qint64 offset, const void* bytes, std::size_t n);
    bool readBytes(qint64 offset, void* bytes, std::size_t n);
    bool syncFile();

    QString m_path;
    int m_fd = -1;
    std::uint8_t* m_map = nullptr;
    std::size_t m_mapLength = 0;
    bool m_mapTried = false;
    int m_recordLength = 0;
    int m_slotSize = 0;
    int m_slots = 0;
    int m_own = -1; // this handle's slot, -1 before its first use
    State m_ownState = Free;
    std::uint32_t m_ownRecno = 0; // of the intent in this handle's slot
    bool m_ownBefore = false;
    bool m_noSlot = false; // every slot was taken: work without one
    QByteArray m_scratch;
    std::vector<std::int64_t> m_liveUntil; // per slot: found held, not tried again before (steady ns)
};

} // namespace qb::xbase
