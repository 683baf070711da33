#include "core/admin/TableHold.h"

#include "platform/fs/fileio.h"
#include "platform/fs/wholefile.h"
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

namespace {

// Why a table could not be opened for reading, in the user's words.
QString openFailure(int err) {
    if (err == EACCES || err == EPERM) return QStringLiteral("읽기 권한 없음");
    return fileio::failureReason(err);
}

} // namespace

bool TableHold::refuse(const xbase::Status& s, const QString& dbfPath) {
    m_inUse = s.code() == xbase::ErrorCode::Open || s.code() == xbase::ErrorCode::LockFailed;
    m_error = dbfPath + QStringLiteral(": ") + s.message();
    release();
    return false;
}

bool TableHold::open(const QString& dbfPath, bool exclusive) {
    release();
    m_error.clear();
    m_inUse = false;
    m_fd = ::open(QFile::encodeName(dbfPath).constData(), O_RDONLY | O_CLOEXEC);
    if (m_fd < 0) {
        m_error = dbfPath + QStringLiteral(": ") + openFailure(errno);
        return false;
    }
    const xbase::Status s = locks::lockOpenMode(m_fd, exclusive);
    return s ? true : refuse(s, dbfPath);
}

bool TableHold::holdExclusive(const QString& dbfPath) {
    return open(dbfPath, true);
}

bool TableHold::holdForReading(const QString& dbfPath) {
    if (!open(dbfPath, false)) return false;
    // The whole-file lock lies where header byte 28 (a production index) puts
    // it, over every record's lock: a read lock there keeps every writer out
    // as the engine's own (write) lock does, and a file opened for reading
    // can take it.
    unsigned char flags = 0;
    const bool production = fileio::readFully(m_fd, &flags, 1, 28) == 1 && (flags & 1) != 0;
    const xbase::Status s = locks::lockRange(
        m_fd, locks::scheme3::fileLockOffset(production), locks::scheme3::fileLockLength(production),
        locks::Kind::Read, xbase::environment().lockWait,
        [] { return QStringLiteral("File Lock Failure. May be locked by another user or task."); });
    return s ? true : refuse(s, dbfPath);
}

void TableHold::release() {
    // Closing the only descriptor of the open file releases its locks.
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
}

} // namespace qb::admin
