#pragma once
// Reads and writes at a file offset that finish the whole range: pread and
// pwrite repeated until it is done, interrupted calls retried. The table
// files, their memos and indexes, and the INI files all go through these.

#include <QString>

#include <cerrno>
#include <cstdint>

namespace qb::fileio {

// Bytes read: `n`, fewer where the file ends first, -1 on an error (errno
// tells which).
qint64 readFully(int fd, void* buf, qint64 n, qint64 offset);

// readFully for bytes another process may be writing at the same time: what
// comes back is what one write or another left, never the first bytes of a
// write under way and the rest from before it. A read of a file is not one
// step against a write of it (the system copies page by page, and a writer
// may be stopped half way), so the bytes are read, every write under way is
// waited out, and they are read again until two reads agree. Where nothing
// writes, that costs a second read and one system call more. `unit`: the
// bytes are records of that length (from `offset` on), each written by a
// write of its own: a record that agrees in two reads stands, and only those
// that differ are read again (0: the bytes are one).
qint64 readWhole(int fd, void* buf, qint64 n, qint64 offset, qint64 unit = 0);

// Returns once no write of the file that was under way when it was called is
// under way any more. (A buffered write holds the file's inode lock while it
// copies; a search for a hole takes the same lock.)
void passWrites(int fd);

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
