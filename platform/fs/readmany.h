#pragma once
// Many reads of one file handed to the system together. Where a system call
// is dear (a paravirtualized guest pays several microseconds for each), a
// list that reads records scattered over a table pays more for the calls
// than for the bytes: here up to kRingDepth reads go to the kernel's I/O
// ring in one call, and the kernel reads them (from its page cache, where
// they are) before the call returns. Each read sees the file as it is at
// that moment, as a pread() would. Where the system has no ring (an old
// kernel, one that forbids it), the reads are pread() calls one after
// another, with the same results.

#include "platform/fs/fileio.h"

#include <QtGlobal>

#include <cstddef>
#include <span>

namespace qb::fileio {

// Reads every request as readFully() would; false when one of them failed
// (its `got` is -1 and errno tells why).
bool readMany(int fd, std::span<ReadRequest> requests);

// The same where other processes may be writing the bytes at the same
// time: each request comes back as one write or another left it, never half
// (settleReads, `unit` as there), its second reads a batch as the first:
// where nothing writes, a look at the file's change time on a local disk,
// elsewhere one wait and one batch more.
bool readManyWhole(int fd, std::span<ReadRequest> requests, qint64 unit = 0);

// Reads a ring takes in one call.
constexpr unsigned kRingDepth = 64;

// For tests: whether reads may go through the ring (they do by default
// where the system has one), and whether the last readMany() of this thread
// used it.
void allowRing(bool allowed);
bool lastReadUsedRing();

} // namespace qb::fileio
