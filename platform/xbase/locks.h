#pragma once
// File locks shared with other processes and with other handles of this one.
//
// Open mode: flock() on the whole file, shared for a shared open and exclusive
// for an exclusive one, never waiting. flock() belongs to the open file
// description, so two handles of one process exclude each other as two
// processes do, and engines of the family that imitate share modes the same
// way see our opens.
//
// Byte-range locks: Linux open-file-description locks (F_OFD_SETLK). They
// conflict with every other description, in this process or another, and with
// the POSIX fcntl() locks other engines take. A lock is retried until the wait
// runs out; a zero wait tries once.
//
// Offsets: the VFP / SIx3 scheme (scheme 3), which the family's NSX driver
// uses. Record and header offsets depend on DBF header byte 28 bit 0 (a
// production index exists); the index lock and the memo lock do not.

#include "platform/xbase/status.h"

#include <chrono>
#include <cstdint>
#include <functional>

namespace qb::xbase::locks {

enum class Kind { Read, Write };

// Open-mode lock on the whole file. Fails at once (ErrorCode::Open) when a
// conflicting handle exists.
Status lockOpenMode(int fd, bool exclusive);
void unlockOpenMode(int fd);

// Byte-range lock of `length` bytes at `offset`, retried for `wait`.
// ErrorCode::LockFailed with the text `failText()` makes when the wait ran
// out (made only then: a lock is mostly free at once); ErrorCode::Io for any
// other refusal of the system.
Status lockRange(int fd, std::uint64_t offset, std::uint64_t length, Kind kind, std::chrono::milliseconds wait,
                 const std::function<QString()>& failText);
// One try, no wait. True when granted.
bool tryLockRange(int fd, std::uint64_t offset, std::uint64_t length, Kind kind);
void unlockRange(int fd, std::uint64_t offset, std::uint64_t length);

// True when some other description holds a lock on the range that would
// conflict with `kind` (F_OFD_GETLK). For tests and diagnostics.
bool isRangeLockedByOther(int fd, std::uint64_t offset, std::uint64_t length, Kind kind);

// Scheme 3 offsets.
namespace scheme3 {
// DBF record lock, 1 byte.
std::uint64_t recordOffset(bool productionIndex, std::uint32_t recno, std::uint32_t headerLength,
                           std::uint32_t recordLength);
// DBF header / append lock, 1 byte.
std::uint64_t headerOffset(bool productionIndex);
// DBF whole-file lock (FLOCK): start and length.
std::uint64_t fileLockOffset(bool productionIndex);
std::uint64_t fileLockLength(bool productionIndex);
// Index file (NSX) lock, 1 byte: Read while pages are read, Write while they change.
constexpr std::uint64_t kIndexLockOffset = 0x7FFFFFFEull;
// Memo file lock, 1 byte: Read while the header and free list are read, Write
// while memo data and the free list change.
constexpr std::uint64_t kMemoLockOffset = 0;
} // namespace scheme3

} // namespace qb::xbase::locks
