#pragma once
// The SMT memo file beside a table.
//
// Header (512 bytes): next free block (LE 4), block size (LE 4), "SIxMemo\0"
// padded to 10 bytes, the number of free-list entries (LE 2) and up to 82
// entries of (length in blocks LE 2, first block LE 4), shortest first.
// Data blocks count from the start of the file; memo data is stored raw from
// its first block, with no header and no terminator; the file ends where the
// last memo ends.
//
// A record's memo field holds 10 binary bytes: item type (LE 2; 1 = text),
// length (LE 4) and first block (LE 4). Blanks mean no memo; an empty text is
// stored as type 1, length 0, block 0.
//
// A new memo takes the shortest free run that fits, else blocks at the end.
// The blocks of the memo it replaces go back to the free list (joining
// neighbours) only once no record on disk points at them any more: the table
// releases them after the record with the new pointer is written, so a writer
// killed in between leaves unused blocks behind, never a free list over a
// memo in use. In shared mode the header is read under the memo lock (1 byte
// at offset 0), read-locked for reading and write-locked while blocks and the
// list change.
//
// A memo file that ends before the start of its last block in use (the one
// before the next free block) was cut short: memos in the part that is gone
// are lost, and a new memo written at the next free block would leave a
// hole of zeros where they were. Such a file is damaged and never written.

#include "platform/xbase/status.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

namespace qb::xbase {

struct MemoPointer {
    std::uint16_t type = 0;
    std::uint32_t length = 0;
    std::uint32_t block = 0;
    bool blank = true; // the field holds blanks (or zeros): no memo
};

class SmtFile {
public:
    static constexpr int kHeaderSize = 512;
    static constexpr int kMaxFreeEntries = 82;

    struct FreeRun {
        std::uint32_t length; // blocks
        std::uint32_t block;
    };
    struct Header {
        std::uint32_t nextFree = 0;
        std::uint32_t blockSize = 0;
        std::vector<FreeRun> freeList;
    };

    SmtFile() = default;
    ~SmtFile();
    SmtFile(const SmtFile&) = delete;
    SmtFile& operator=(const SmtFile&) = delete;

    // Writes an empty memo file (refuses to overwrite one).
    static Status create(const QString& path, int blockSize);

    // Opens with the same share mode as its table. A header that cannot be
    // read or is implausible opens nonetheless; every memo access then reports
    // ErrorCode::Damaged naming the file. So does a file cut short (see
    // cutShort()) for every write, while its memos stay readable.
    Status open(const QString& path, bool exclusive, bool readOnly);
    void close();
    bool isOpen() const { return m_fd >= 0; }
    const QString& path() const { return m_path; }
    int fd() const { return m_fd; }
    int blockSize() const { return int(m_blockSize); }
    // Why the file, as the open found it, is shorter than its header says
    // (empty when it is not).
    const QString& cutShort() const { return m_cutShort; }
    // The same question for a file of `size` bytes whose header gives
    // `nextFree` and `blockSize`.
    static QString cutShortText(qint64 size, std::uint32_t nextFree, std::uint32_t blockSize);

    static MemoPointer decodePointer(QByteArrayView raw10);
    static QByteArray encodePointer(const MemoPointer& p);

    // Memo contents for a record's pointer; empty for no memo.
    Result<QByteArray> read(QByteArrayView raw10);
    // Looks at a free list before blocks of it are reused: ErrorCode::Damaged
    // when a record's memo lies in it. The table supplies it (it knows the
    // records); it runs under the memo lock.
    using FreeListCheck = std::function<Status(const std::vector<FreeRun>& list)>;
    // Stores `data` and returns the new 10-byte pointer. Before blocks of the
    // free list are taken, a list this handle has not seen checked (another
    // process changed it, or it was never looked at) goes through `check`,
    // and runs that overlap each other are damage; a damaged list is not used
    // and nothing is written.
    Result<QByteArray> write(QByteArrayView data, std::chrono::milliseconds lockWait,
                             const FreeListCheck& check = {});
    // Gives the blocks of `raw10` back to the free list; the caller makes sure
    // no record points at them any more. Blocks outside the data or already
    // in the list are left as they are.
    Status release(QByteArrayView raw10, std::chrono::milliseconds lockWait);
    // Back to an empty file (exclusive use).
    Status zap();
    Status sync();

    // The header as stored now (under a read lock in shared mode).
    Result<Header> readHeader(std::chrono::milliseconds lockWait);

    // Blocks a memo of `length` bytes takes.
    static std::uint64_t blocksOf(std::uint64_t length, std::uint32_t blockSize) {
        return (length + blockSize - 1) / blockSize;
    }
    // The runs in block order.
    static std::vector<FreeRun> byBlock(std::vector<FreeRun> list);
    // Whether blocks [first, end) meet a run of `runs`, which are sorted by
    // block and do not overlap each other.
    static bool meetsRun(const std::vector<FreeRun>& runs, std::uint64_t first, std::uint64_t end);

    // Free-list bookkeeping, exposed for tests: give a run back, take a run.
    static void giveBack(std::vector<FreeRun>& list, std::uint32_t block, std::uint32_t length);
    static bool takeRun(std::vector<FreeRun>& list, std::uint32_t length, std::uint32_t& block);

private:
    Status damaged(const QString& why) const;
    Status parseHeader(QByteArrayView bytes, Header& out) const;
    // The header as the file holds it now (`raw`: its bytes); the caller
    // holds the memo lock.
    Status loadHeader(QByteArray& raw, Header& out) const;
    QByteArray encodeHeader(const Header& h) const;
    // Open for writing, with a usable header.
    Status changeable() const;
    // The file holds what its header `h` (just read, under the lock) counts.
    Status wholeFor(const Header& h) const;
    // Writes `h` over the header read as `raw` (the list was `before`).
    Status storeHeader(const Header& h, const QByteArray& raw, const std::vector<FreeRun>& before);

    QString m_path;
    int m_fd = -1;
    bool m_exclusive = false;
    bool m_readOnly = false;
    std::uint32_t m_blockSize = 0; // 0: header unusable
    QString m_headerProblem;
    QString m_cutShort;
    // The free list as last checked or changed by this handle.
    std::vector<FreeRun> m_checkedList;
    bool m_listChecked = false;
};

} // namespace qb::xbase
