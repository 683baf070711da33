#include "platform/fs/wholefile.h"

#include "platform/fs/fileio.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qb::fileio {

namespace {

// The folder's entry of a renamed file reaches the disk with it.
void syncFolder(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    (void)::fsync(fd); // the file is in place already; a folder that cannot be synced changes nothing
    ::close(fd);
}

// The path a write replaces: a link is followed to the file it names, so that
// the link stays.
QString targetOf(const QString& path) {
    const QFileInfo info(path);
    if (!info.isSymLink()) return path;
    const QString target = info.canonicalFilePath();
    return target.isEmpty() ? info.symLinkTarget() : target;
}

// ".NAME." + 16 hex digits + ".new"; `target` empty: any name.
constexpr int kPartDigits = 16;

bool isPartName(QByteArrayView name, QByteArrayView target) {
    const QByteArrayView tail(".new");
    if (!name.startsWith('.') || !name.endsWith(tail)) return false;
    const qsizetype digitsAt = name.size() - tail.size() - kPartDigits;
    if (digitsAt < 3 || name[digitsAt - 1] != '.') return false;
    for (qsizetype i = digitsAt; i < digitsAt + kPartDigits; ++i) {
        const char c = name[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return target.isEmpty() || name.sliced(1, digitsAt - 2) == target;
}

// A new file is left over when no writer holds it (a killed process holds
// nothing) and it has not changed for this long: on a share whose server
// does not pass locks between computers, a writer of another PC still
// changes its file now and then.
constexpr time_t kStaleSeconds = 60;

bool removeIfStale(const QByteArray& path) {
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    bool removed = false;
    struct stat held {}, named{};
    if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && held.st_mtime + kStaleSeconds <= ::time(nullptr) &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::lstat(path.constData(), &named) == 0 &&
        named.st_dev == held.st_dev && named.st_ino == held.st_ino)
        removed = ::unlink(path.constData()) == 0;
    ::close(fd); // the lock goes with it
    return removed;
}

} // namespace

bool isPartFileName(const QString& name) {
    return isPartName(QFile::encodeName(name), {});
}

int removeStaleParts(const QString& folder, const QString& name) {
    const QByteArray dirPath = QFile::encodeName(folder);
    const QByteArray target = QFile::encodeName(name);
    DIR* dir = ::opendir(dirPath.constData());
    if (!dir) return 0;
    QList<QByteArray> found;
    while (const dirent* e = ::readdir(dir))
        if (isPartName(QByteArrayView(e->d_name), target)) found.append(QByteArray(e->d_name));
    ::closedir(dir);
    int removed = 0;
    for (const QByteArray& f : found)
        removed += removeIfStale(dirPath + '/' + f) ? 1 : 0;
    return removed;
}

QString failureReason(int error) {
    switch (error) {
    case 0:
        return QString();
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return QStringLiteral("디스크 공간 부족");
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
        return QStringLiteral("쓰기 권한 없음");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("폴더 없음");
    default:
        return errorText(error);
    }
}

QString Written::reason() const {
    return failureReason(m_error);
}

QString Written::detail() const {
    return m_path + QStringLiteral("\r사유 : ") + reason();
}

QString Written::message() const {
    return QStringLiteral("파일을 저장할 수 없습니다.\r\r") + detail();
}

// ---------------------------------------------------------------- WholeFile

WholeFile::WholeFile(QString path, Sync sync) : m_path(std::move(path)), m_sync(sync) {}

WholeFile::~WholeFile() {
    if (!m_done) cancel();
}

bool WholeFile::start() {
    m_started = true;
    const QString target = targetOf(m_path);
    const QFileInfo info(target);
    struct stat st {};
    const QByteArray targetName = QFile::encodeName(target);
    const bool existing = ::stat(targetName.constData(), &st) == 0;
    if (existing && S_ISDIR(st.st_mode)) {
        fail(EISDIR);
        return false;
    }
    // What a killed writer of this file left goes first.
    removeStaleParts(info.path(), info.fileName());
    // A name of its own beside the target, hidden from file lists, held while
    // it is written. A file removed as left over between its making and its
    // lock is not the one the name gives any more: another name is taken.
    for (int tries = 0; tries < 100; ++tries) {
        m_part = info.path() + QStringLiteral("/.") + info.fileName() +
                 QStringLiteral(".%1.new").arg(QRandomGenerator::global()->generate64(), kPartDigits, 16,
                                               QLatin1Char('0'));
        const QByteArray part = QFile::encodeName(m_part);
        m_fd = ::open(part.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, existing ? (st.st_mode & 0777) : 0666);
        if (m_fd < 0) {
            if (errno == EEXIST) continue;
            break;
        }
        struct stat held {}, named{};
        while (::flock(m_fd, LOCK_EX) != 0 && errno == EINTR) {
        }
        if (::fstat(m_fd, &held) == 0 && ::lstat(part.constData(), &named) == 0 && held.st_dev == named.st_dev &&
            held.st_ino == named.st_ino)
            break;
        ::close(m_fd);
        m_fd = -1;
        errno = EEXIST;
    }
    if (m_fd < 0) {
        const int err = errno;
        m_part.clear();
        fail(err);
        return false;
    }
    // The file keeps the rights it had (the creation mask may have taken some).
    if (existing) (void)::fchmod(m_fd, st.st_mode & 07777);
    return true;
}

void WholeFile::fail(int error) {
    if (m_error == 0) m_error = error ? error : EIO;
    m_gathered.clear();
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_part.isEmpty()) {
        ::unlink(QFile::encodeName(m_part).constData());
        m_part.clear();
    }
}

namespace {
// Pieces are gathered up to this many bytes before they are written.
constexpr qsizetype kGatherBytes = qsizetype(64) << 10;
} // namespace

bool WholeFile::write(QByteArrayView bytes) {
    if (m_done || m_error) return false;
    if (!m_started && !start()) return false;
    if (m_gathered.size() + bytes.size() > kGatherBytes && !flushGathered()) return false;
    m_size += bytes.size();
    if (bytes.size() >= kGatherBytes) return writeOut(bytes.data(), bytes.size());
    if (m_gathered.capacity() < kGatherBytes) m_gathered.reserve(kGatherBytes);
    m_gathered.append(bytes);
    return true;
}

bool WholeFile::flushGathered() {
    if (m_gathered.isEmpty()) return true;
    const bool ok = writeOut(m_gathered.constData(), m_gathered.size());
    m_gathered.clear();
    return ok;
}

bool WholeFile::writeOut(const char* data, qint64 left) {
    while (left > 0) {
        const ssize_t n = ::write(m_fd, data, size_t(left));
        if (n < 0) {
            if (errno == EINTR) continue;
            fail(errno);
            return false;
        }
        if (n == 0) {
            fail(EIO); // nothing written and no error: it would never finish
            return false;
        }
        data += n;
        left -= n;
    }
    return true;
}

Written WholeFile::commit() {
    if (m_done) return {m_path, m_error ? m_error : EINVAL};
    if (!m_started && !start()) {
        m_done = true;
        return {m_path, m_error};
    }
    if (!m_error) flushGathered();
    m_done = true;
    if (m_error) return {m_path, m_error};
    if (m_sync == Sync::Durable && ::fsync(m_fd) != 0) {
        fail(errno);
        return {m_path, m_error};
    }
    // A network file system reports a write it could not make at the latest here.
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0 && errno != EINTR) {
        fail(errno);
        return {m_path, m_error};
    }
    const QString target = targetOf(m_path);
    if (::rename(QFile::encodeName(m_part).constData(), QFile::encodeName(target).constData()) != 0) {
        fail(errno);
        return {m_path, m_error};
    }
    m_part.clear();
    if (m_sync == Sync::Durable) syncFolder(QFileInfo(target).path());
    return {m_path, 0};
}

void WholeFile::cancel() {
    m_done = true;
    m_gathered.clear();
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    if (!m_part.isEmpty()) ::unlink(QFile::encodeName(m_part).constData());
    m_part.clear();
}

// ---------------------------------------------------------------- at once

Written writeWhole(const QString& path, QByteArrayView bytes, Sync sync) {
    WholeFile f(path, sync);
    f.write(bytes);
    return f.commit();
}

Written copyWhole(const QString& from, const QString& to, Sync sync) {
    const int in = ::open(QFile::encodeName(from).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return {from, errno};
    WholeFile out(to, sync);
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    int readError = 0;
    for (;;) {
        const ssize_t n = ::read(in, buffer.data(), size_t(buffer.size()));
        if (n < 0) {
            if (errno == EINTR) continue;
            readError = errno;
            break;
        }
        if (n == 0 || !out.write(QByteArrayView(buffer.constData(), n))) break;
    }
    ::close(in);
    if (readError) {
        out.cancel();
        return {from, readError};
    }
    return out.commit();
}

} // namespace qb::fileio
