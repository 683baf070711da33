#include "core/admin/TableHold.h"

#include "platform/fs/fileio.h"
#include "platform/xbase/environment.h"
#include "platform/xbase/locks.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

namespace qb::admin {

namespace locks = qb::xbase::locks;

TableHold& TableHold::operator=(TableHold&& other) noexcept {
    if (this != &other) {
        release();
        m_fd = other.m_fd;
        other.m_fd = -1;
    }
    return *this;
}

bool TableHold::open(const QString& dbfPath, bool exclusive, bool forWriting) {
    release();
    m_error.clear();
    m_fd = ::open(QFile::encodeName(dbfPath).constData(), (forWriting ? O_RDWR : O_RDONLY) | O_CLOEXEC);
    if (m_fd < 0) {
        m_error = dbfPath + QStringLiteral(": ") + fileio::errorText();
        return false;
    }
    const xbase::Status s = locks::lockOpenMode(m_fd, exclusive);
    if (!s) {
        m_error = s.message();
        release();
        return false;
    }
    return true;
}

bool TableHold::holdExclusive(const QString& dbfPath) {
    return open(dbfPath, true, false);
}

bool TableHold::holdForReading(const QString& dbfPath) {
    // The engine's file lock is a write lock, which the system grants only on
    // a file opened for writing; nothing is written through it.
    if (!open(dbfPath, false, true)) return false;
    // The whole-file lock lies where header byte 28 (a production index) puts it.
    unsigned char flags = 0;
    const bool production = fileio::readFully(m_fd, &flags, 1, 28) == 1 && (flags & 1) != 0;
    const xbase::Status s = locks::lockRange(
        m_fd, locks::scheme3::fileLockOffset(production), locks::scheme3::fileLockLength(production),
        locks::Kind::Write, xbase::environment().lockWait,
        [] { return QStringLiteral("File Lock Failure. May be locked by another user or task."); });
    if (!s) {
        m_error = s.message();
        release();
        return false;
    }
    return true;
}

void TableHold::release() {
    // Closing the only descriptor of the open file releases its locks.
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
}

} // namespace qb::admin
