#pragma once
// Reads and writes at a file offset that finish the whole range: pread and
// pwrite repeated until it is done, interrupted calls retried. The table
// files, their memos and indexes, and the INI files all go through these.

#include <QString>

#include <cerrno>

namespace qb::fileio {

// Bytes read: `n`, fewer where the file ends first, -1 on an error (errno
// tells which).
qint64 readFully(int fd, void* buf, qint64 n, qint64 offset);

// True when all `n` bytes were written; false on an error (errno tells which).
bool writeFully(int fd, const void* buf, qint64 n, qint64 offset);

// The system's text for an error number.
QString errorText(int err = errno);

} // namespace qb::fileio
