#pragma once
// Reads and writes at a file offset that finish the whole range: pread and
// pwrite repeated until it is done, interrupted calls retried. The table
// files, their memos and indexes, and the INI files all go through these.

#include <QString>

#include <cerrno>
#include <cstdint>
#include <memory>
#include <span>
#include <type_traits>
#include <utility>

namespace qb::fileio {

// Bytes read: `n`, fewer where the file ends first, -1 on an error (errno
// tells which).
qint64 readFully(int fd, void* buf, qint64 n, qint64 offset);

// A read of `length` bytes at `offset` of a file into `into`.
struct ReadRequest {
    qint64 offset = 0;
    qint64 length = 0;
    char* into = nullptr;
    // Bytes read: `length`, fewer where the file ends first, -1 on an error.
    qint64 got = 0;
};

// A callable handed down for the length of a call, neither copied nor kept.
template <class Signature> class CallRef;
template <class R, class... Args> class CallRef<R(Args...)> {
  public:
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, CallRef>>>
    CallRef(F&& f) // NOLINT: made from any callable in place
        : m_object(const_cast<void*>(static_cast<const void*>(std::addressof(f)))),
          m_call([](void* object, Args... args) -> R {
              return (*static_cast<std::remove_reference_t<F>*>(object))(std::forward<Args>(args)...);
          }) {}
    R operator()(Args... args) const { return m_call(m_object, std::forward<Args>(args)...); }

  private:
    void* m_object;
    R (*m_call)(void*, Args...);
};

// What a read of bytes other processes may be writing takes before it
// begins (startRead), for settleReads to tell by one look after it that no
// write met it. Empty: nothing to tell by, the read is made again.
struct ReadStart {
    std::uint64_t file = 0;   // the file's inode
    std::int64_t changed = 0; // its change time in nanoseconds; 0: empty
};

// The rule by which every read of bytes other processes may be writing at
// the same time comes back as what one write or another left, never the
// first bytes of a write under way and the rest from before it; the file
// reads (readWhole, readManyWhole) and the copies out of a mapping of a
// table (RecordMap) all follow it, here. A read of a file is not one step
// against a write of it (the system copies page by page, and a writer may
// be stopped half way), so: `pieces` were read once (each `got` bytes of
// `length` at `offset`, in `into`), after `start` was taken.
//
// Where the file lies on this computer's own disk (a file system noteFile
// vouches for), every write sets the file's change time before it changes a
// byte, while it holds the file's inode lock. startRead looked at the change
// time, and at a time the clock had passed it (so that any later write sets
// another), then waited out every write under way (passWrites); a read
// after that which finds the change time as it was met no write: one look,
// and the pieces stand as read. That look is kept for the file's later
// reads until the change time moves.
//
// Else (a write came, the file lies on a share, or it was never noted):
// every write under way is waited out (passWrites), the pieces are read
// again, and where a piece's second read differs from its first it is taken
// and read again in turn, until a read finds every piece as the one before
// it. The writes the first read met are over by the second, and those the
// second meets began after the wait: a piece alike in both is what the file
// held while no write was under way (short of a write putting back, between
// the two reads, the very bytes another one changed). A piece the second
// read finds shorter (something cut the file meanwhile) keeps what it holds
// now (`got` says how much). `unit`: the pieces are records of that length
// (from each piece's offset on), each written by a write of its own: a
// record alike in two reads stands, and only the records that differ are
// read again (0: each piece is one).
//
// `readAgain(again)` reads each of `again` (offset and length in the file,
// a buffer in `into`) and sets its `got` (-1: an error, which ends it with
// false); where the bytes can be looked at where they lie (a mapping of the
// file) it may point `into` at them instead of copying. false: an error.
ReadStart startRead(int fd);
bool settleReads(int fd, ReadStart start, std::span<ReadRequest> pieces, qint64 unit,
                 CallRef<bool(std::span<ReadRequest> again)> readAgain);

// readFully for bytes another process may be writing at the same time:
// started, read, then settled (settleReads). Where nothing writes, on a
// local disk that costs a look at the file's change time; elsewhere a second
// read and one system call more. `unit` as there.
qint64 readWhole(int fd, void* buf, qint64 n, qint64 offset, qint64 unit = 0);

// Returns once no write of the file that was under way when it was called is
// under way any more, where the file lies on this computer's own disk: a
// buffered write holds the file's inode lock while it copies, and so does
// a look at the file that takes the lock. A search for a hole takes it on
// ext4, btrfs and tmpfs, a look at the file's extents on XFS (noteFile
// says which a file wants). On a network share it returns at once: there
// the writes of other computers lie beyond this computer's locks.
void passWrites(int fd);
// Notes which look at the file lets passWrites wait on the file system the
// open file `fd` lies on (a table does at its open), and whether the file's
// change time tells the writes of others (ext4, btrfs, tmpfs, XFS, unless
// `otherComputers` says others write it from beyond this computer), until
// forgetFile(fd) (at its close). A file never noted is searched for a hole,
// and its reads are made twice (settleReads).
void noteFile(int fd, bool otherComputers = false);
void forgetFile(int fd);

// True when all `n` bytes were written; false on an error (errno tells which).
bool writeFully(int fd, const void* buf, qint64 n, qint64 offset);

// Bytes read from files since the program started, through readFully and
// the table engine's mapped record reads: what a window costs where the data
// folder lies on a network share, for the benchmarks. Never reset.
qint64 bytesRead();
// Adds to that count (a read that does not go through readFully).
void countRead(qint64 n);

// Writes begun through writeFully in this process so far (never reset): a
// pass that read records ahead of handing them out looks whether this
// process wrote anything since.
std::uint64_t writesMade();

// The system's text for an error number.
QString errorText(int err = errno);

} // namespace qb::fileio
