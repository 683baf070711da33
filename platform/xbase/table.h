#pragma once
// A DBF table with its SMT memo file: the table engine's handle on one table.
//
// Files: "<folder>/<name>.DBF" and, when the table has memo fields,
// "<folder>/<name>.SMT" beside it. Names are found case-insensitively.
//
// Sharing. A shared handle keeps no copy of the header or of records between
// operations: after every move the record is read from the file (at its first
// use), the record count is taken from the file size, so a change or append
// another process committed is seen at the next read. An exclusive handle
// knows nobody else writes: it keeps the record count in memory, gathers
// records appended at the end into large writes, and writes the header when
// it commits or closes.
//
// Writing. Field setters change the current record's buffer; the buffer is
// written ("flushed") when the record is unlocked, on commit, on any move, on
// close, and before pack or zap. In shared mode a record can only be changed
// while this handle holds its lock (lockRecord, beginEdit, or appendBlank,
// which locks the new record); in exclusive mode no lock is needed. Every
// flush goes through one place that also calls the IndexMaintainer, before
// the record reaches the file and after.
//
// Commit levels. Full: a flushed record (and the header after an append) is
// made durable with fdatasync before the operation returns, the memo file and
// (through IndexMaintainer::commit) the index with it. Normal and None:
// written to the file, not synced. Speed mode defers the syncs (and, in
// exclusive mode, the header) to the next commit().
//
// Errors are Status values. The texts name the file or the field concerned.
// A file whose layout is damaged opens read-only where it can be read at all:
// writes are refused with ErrorCode::Damaged and the file is never written.
//
// A Table is not thread-safe; the program uses tables on one thread.

#include "platform/xbase/index_maintainer.h"
#include "platform/xbase/schema.h"
#include "platform/xbase/status.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

namespace qb::xbase {

// The engine's table types; only Nsx (DBF + SMT memo + NSX index) is served.
enum class TableType { SxNone = 0, Ntx = 1, Fox = 2, Nsx = 3, NsxDbt = 4 };

enum class CommitLevel { Full = 0, Normal = 1, None = 2 };

enum class OpenMode { Shared, Exclusive };

// The record-lock failure text callers and users know.
inline constexpr const char* kRecordLockFailure = "Record Lock Failure. May be locked by another user or task.";
inline constexpr const char* kOpenTableError = "Cannot perform this operation on an open table";
inline constexpr const char* kCommitLevelError = "Cannot change the commit level while the table is opened";

// A cheap look at the DBF file as the system sees it, for caches above the
// table (index pages, lists): when two stamps differ, the file changed. In
// shared use the stamp holds the table's change mark (change_mark.h), which
// every write of this engine changes: equal stamps then guarantee that no
// record was written by this engine since. A write by another program shows
// only in the file's size and times, which a write outside the file system's
// time granularity (a few milliseconds; two seconds on some shares) changes;
// the index layer therefore also checks its own NSX version counter.
struct FileStamp {
    std::int64_t size = 0;
    std::int64_t mtimeNs = 0;
    std::int64_t ctimeNs = 0;
    std::uint64_t inode = 0;
    std::uint64_t mark = 0; // the change mark's value (0: exclusive use, or no mark)
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

class Table {
public:
    Table();
    ~Table(); // closes, writing what is pending
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    // ---- settings of a closed table ----------------------------------------
    // Each fails with kOpenTableError (kCommitLevelError for the commit level)
    // while the table is open.
    Status setFolder(const QString& folder);
    Status setFileName(const QString& fileName); // "QBM.DBF"; ".DBF" is added when missing
    Status setTableType(TableType type);
    Status setExclusive(bool exclusive);
    Status setCommitLevel(CommitLevel level);
    QString folder() const;
    QString fileName() const;
    TableType tableType() const;
    bool exclusive() const;
    CommitLevel commitLevel() const;

    // The password of an encrypted table (its first 8 bytes count). May be set
    // before opening or while open; an empty one removes it. While a password
    // is set every record written is stored encrypted. Tables with memo fields
    // cannot be encrypted (ErrorCode::InvalidState).
    Status setPassword(const QByteArray& password);
    bool hasPassword() const;

    // ---- open and close ------------------------------------------------------
    // Opens with the settings above. ErrorCode::NotFound names a missing file;
    // ErrorCode::Open reports a refused share mode; ErrorCode::Damaged a file
    // that is no table; ErrorCode::Password an encrypted table without password.
    Status open();
    // Sets folder, file name and share mode, then opens.
    Status open(const QString& folder, const QString& fileName, OpenMode mode);
    // Writes what is pending, releases every lock and closes the files. The
    // Status reports a failed final write; the table is closed either way.
    Status close();
    bool isOpen() const;
    // Full path of the DBF (of the memo file: empty when the table has none).
    QString path() const;
    QString memoPath() const;
    // True when open read-only because the file is damaged.
    bool isDamaged() const;
    // The check of the record count: empty when the header counts no more
    // records than the file holds, otherwise what is wrong (the damage an
    // append would meet: "the header counts 5 records but the file holds 3").
    Result<QString> recordCountProblem();
    // True when the file could only be opened for reading.
    bool isReadOnlyFile() const;

    // ---- structure -----------------------------------------------------------
    const Schema& schema() const;
    int fieldCount() const;
    // Field index by name, case-insensitively; -1 when the table lacks it.
    int fieldIndex(QByteArrayView name) const;
    // Header byte 0 and byte 28 (bit 0: a production index exists).
    std::uint8_t version() const;
    bool productionIndexFlag() const;
    // Sets or clears header byte 28 bit 0. Exclusive use only (it moves the
    // record lock offsets of scheme 3 for everybody).
    Status setProductionIndexFlag(bool on);
    // Memo block size read from the memo file (0 without one).
    int memoBlockSize() const;

    // ---- position --------------------------------------------------------------
    // Record count, deleted records included. Shared: from the file size, fresh
    // at each call; exclusive: the count this handle keeps, which starts as
    // the file's whole records where the file holds more than its header
    // counts (the header is then put right on close). A header counting more
    // than the file holds is damage.
    Result<std::uint32_t> recordCount();
    // Current record number; recordCount()+1 at the end of file.
    std::uint32_t recNo() const;
    bool eof() const;
    bool bof() const;
    // Makes record `recno` current. Its bytes are read from the file at their
    // first use after the move (a lock taken right after the move reads them
    // once, under the lock). A number outside 1..count moves to the end of
    // file (blank record, eof() true) and is no error.
    Status go(std::uint32_t recno);
    // The table stands on record `recno` with no change pending: a move
    // writes nothing.
    bool standsUnchangedOn(std::uint32_t recno) const;
    // The step of a walk in an index order, where it costs nothing: the table
    // stands on a record with no change pending, and record `to` is known to
    // exist; it becomes current as go() makes it. False: nothing moved, and
    // go() is the way.
    bool stepQuietly(std::uint32_t to);
    // Physical order. With Environment::hideDeleted, deleted records are
    // stepped over.
    Status goTop();
    Status goBottom();
    Status skip(std::int64_t count = 1);
    // Reads the current record again from the file (after a lock, for one).
    Status refresh();

    // ---- records -------------------------------------------------------------
    // Adds a blank record at the end and makes it current. Shared: under the
    // header lock (two processes appending at once get two records), followed
    // by the end-of-file byte; the new record is locked for this handle until
    // it is unlocked. A header that counts more records than the file holds
    // refuses the append with ErrorCode::Damaged (the table is damaged from
    // then on, and stays readable).
    Status appendBlank();
    bool deleted() const;
    // Mark or unmark the current record (a change like a field write).
    Status deleteRecord();
    Status recall();
    // Exclusive use only. Pack removes records marked deleted and renumbers the
    // rest (and compacts nothing in the memo file: memo blocks keep their
    // places); the packed records are written to a new file that replaces
    // the table in one rename ("<table>~" beside it while it is written).
    // Zap removes every record and empties the memo file.
    Status pack();
    Status zap();

    // The current record as plain bytes (byte 0 ' ' or '*'), recordLength()
    // long. Valid until the next move or change.
    QByteArrayView recordBytes() const;
    int recordLength() const;
    // Record `recno` as plain bytes without moving (for index builds).
    Result<QByteArray> readRecord(std::uint32_t recno);
    // Record `recno` as the file holds it now (plain bytes), whatever change
    // this handle has not written yet.
    Result<QByteArray> readFileRecord(std::uint32_t recno);
    // A record's plain bytes as they are stored (encrypted while a password
    // is set), and back; the index layer keeps copies of records this way.
    // plainBytes is empty for a stored encrypted record without a password.
    QByteArray storedBytes(QByteArrayView plain) const;
    QByteArray plainBytes(QByteArrayView stored) const;
    // Calls `visit` for records 1..count in order with their plain bytes, reading
    // the file in large blocks (a snapshot of each block; use it for index
    // builds and bulk reads, not for records being changed). Stops early when
    // `visit` returns false.
    Status forEachRecord(const std::function<bool(std::uint32_t recno, QByteArrayView bytes)>& visit);
    // The same a block at a time: `count` records from `first` on, one after
    // the other in `bytes`, for a pass that looks at few bytes of each.
    // `reads`: how a table others may be writing (shared use) is read.
    enum class BlockReads {
        // Each record as one write or another left it (fileio::readWhole).
        Whole,
        // For a pass that takes of each record its deletion flag alone, a
        // byte no write leaves half written: every write under way is waited
        // out once before the first block, then each block is read once. The
        // other bytes of a record may be half of a write begun since: trust
        // them only where the file's stamp shows that none was.
        Flags,
    };
    Status forEachBlock(
        const std::function<bool(std::uint32_t first, std::uint32_t count, QByteArrayView bytes)>& visit,
        BlockReads reads = BlockReads::Whole);

    // ---- fields: read ----------------------------------------------------------
    // Raw bytes of a field of the current record (CP949 as stored, padded to
    // the width). Zero-copy; valid until the next move or change.
    QByteArrayView fieldView(int index) const;
    Result<QByteArray> fieldBytes(QByteArrayView name) const;
    // Text padded with blanks to the field's width (decoded from CP949). For a
    // memo field: the memo's text. For L: "T" or "F" (blank when blank).
    Result<QString> getString(QByteArrayView name);
    // The same by field index (fieldIndex()), for reading one field of many records.
    Result<QString> getString(int index);
    // Numbers: N fields by value (blank is 0); C fields by their leading number;
    // L fields 1 / 0. A value beyond the type's range is ErrorCode::BadValue.
    Result<std::int32_t> getInteger(QByteArrayView name) const;
    Result<std::int64_t> getLong(QByteArrayView name) const;
    Result<std::int64_t> getLong(int index) const;
    Result<double> getDouble(QByteArrayView name) const;
    Result<bool> getLogical(QByteArrayView name) const;
    // Memo contents by field (raw bytes). An empty or blank memo is empty.
    Result<QByteArray> memoBytes(QByteArrayView name);
    Result<QByteArray> memoBytes(int index);

    // ---- fields: write ---------------------------------------------------------
    // Into the current record (which must be locked in shared mode; see above).
    // Text: cut on a character boundary or padded with blanks to the width. For
    // an N field the text is read as a number (blank text writes a blank field);
    // for a memo field it replaces the memo.
    Status setString(QByteArrayView name, QStringView text);
    Status setBytes(QByteArrayView name, QByteArrayView bytes);
    Status setBytes(int index, QByteArrayView bytes);
    // Numbers are written right-aligned with the field's decimals. A number too
    // wide for the field fills it with '*' as the family does, and the call
    // reports ErrorCode::BadValue ("Data width error").
    Status setInteger(QByteArrayView name, std::int64_t value);
    Status setDouble(QByteArrayView name, double value);
    Status setLogical(QByteArrayView name, bool value);
    // Memo: writes the text into the memo file now (reusing free blocks) and
    // the new pointer into the record buffer. The blocks of the memo it
    // replaces are freed once the record is written. A free list that holds
    // blocks of a record's memo is damage: the write is refused and the
    // table is damaged (read-only) from then on.
    Status setMemo(QByteArrayView name, QByteArrayView bytes);
    Status setMemo(int index, QByteArrayView bytes);

    // ---- locks -------------------------------------------------------------------
    // Record lock by number, retried for Environment::lockWait, then
    // kRecordLockFailure (ErrorCode::LockFailed). Locking the current record reads
    // it again, so a change starts from the committed bytes. Exclusive: always
    // granted without touching the file.
    Status lockRecord(std::uint32_t recno);
    // Flushes the record when it is the current one, then releases its lock.
    Status unlockRecord(std::uint32_t recno);
    Status unlockAll();
    bool isRecordLocked(std::uint32_t recno) const;
    // Whole-file lock (FLOCK of the lock scheme): no other handle can lock a
    // record or append while it is held. Released by unlockAll().
    Status lockFile();
    // Edit state: locks the current record (as lockRecord) until it is unlocked.
    Status beginEdit();
    bool isEditing() const;

    // ---- commit ------------------------------------------------------------------
    // Writes the pending record and, exclusive, the header; with commit level Full
    // the files are synced before it returns.
    Status commit();
    // Writes the current record's pending change (through the index hook)
    // without committing: what an index search must see first.
    Status flushRecord();
    // Speed mode for bulk changes: flushes do not sync; the header of an
    // exclusive table waits for commit(). Turning it off commits.
    Status setSpeedMode(bool on);
    bool speedMode() const;

    // ---- records read ahead in shared use -------------------------------------
    // A pass in record order, and a walk in an index order, read the records
    // ahead of where they stand together; those serve later reads only while
    // the table's change mark says nothing was written into the table since
    // (change_mark.h). Where the mark is read from the file (files other
    // computers change), each such read reads it once; between beginLook()
    // and endLook() (calls nest) it is read once for all of them, at the
    // first: what was written after that is seen after endLook().
    void beginLook();
    void endLook();
    // Statistics for tests: the reads served from records read ahead, and
    // the reads of the change mark from the file (not through a map).
    std::uint64_t readsServedAhead() const;
    std::uint64_t markFileReads() const;

    // ---- for the index layer ---------------------------------------------------
    // Until the table closes every write fails with `why` (an index whose
    // tags the engine cannot keep): the table is read-only.
    void refuseWrites(const Status& why);
    // The maintainer is not owned; detach it (nullptr) before it is destroyed.
    void setIndexMaintainer(IndexMaintainer* maintainer);
    IndexMaintainer* indexMaintainer() const;
    // The DBF's file descriptor (for fstat and for locks on the DBF itself).
    int fileDescriptor() const;
    Result<FileStamp> fileStamp() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace qb::xbase
