/*
 * Turns paths written with backslashes and in any letter case into paths that exist on Linux, and
 * tells which file systems are shared between computers. native() chains toNative() and resolve();
 * the checks for existence, folders and network paths go through it, while
 * isSharedAcrossComputers() takes its path as given. The program folder is shared state: an
 * override kept under a mutex wins over the executable's folder, which is worked out once.
 */
#include "platform/fs/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QStringList>

#include <dirent.h>
#include <linux/magic.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace qb::paths {
namespace {

QMutex& overrideMutex() {
    static QMutex m;
    return m;
}
// Hold overrideMutex() while using the reference.
QString& overrideDir() {
    static QString dir;
    return dir;
}

// The entry of `dir` whose name is `part` but for case, or empty. Where a
// folder holds several (on a file system that tells case apart), the first in
// a listing sorted by name without case, then with, as QDir would list them.
// Read straight from the folder: a data folder's tables are looked up one by
// one, and a sorted list of every entry for each cost more than the lookup.
QString entryOfCase(const QString& dir, const QString& part) {
    // An empty folder name means the current folder, as resolve() passes for the first part of a
    // relative path.
    DIR* d = ::opendir(QFile::encodeName(dir.isEmpty() ? QStringLiteral(".") : dir).constData());
    if (!d) return {};
    QString match;
    while (const dirent* e = ::readdir(d)) {
        const char* n = e->d_name;
        if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0))) continue;
        const QString name = QFile::decodeName(n);
        if (name.compare(part, Qt::CaseInsensitive) != 0) continue;
        if (match.isEmpty()) {
            match = name;
            continue;
        }
        const int r = name.compare(match, Qt::CaseInsensitive);
        // For "DATA.DBF" with both "data.dbf" and "Data.dbf" present, "Data.dbf" wins whatever
        // order the folder lists them in, since "D" sorts before "d".
        if (r < 0 || (r == 0 && name.compare(match, Qt::CaseSensitive) < 0)) match = name;
    }
    ::closedir(d);
    return match;
}

QString executableDir() {
    char buf[4096];
    // readlink adds no terminating zero, so one byte of the buffer is kept for it.
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return QDir::currentPath() + '/';
    buf[n] = 0;
    return QFileInfo(QString::fromLocal8Bit(buf)).absolutePath() + '/';
}

QString withSlash(QString dir) {
    if (!dir.endsWith('/')) dir += '/';
    return dir;
}

enum class FileSystemKind { Local, Network, Fuse };

// The cast keeps magic numbers with the top bit of 32 set from comparing as negative where f_type
// is a signed 32-bit field. A type not listed counts as local.
FileSystemKind kindOf(const struct statfs& fs) {
    switch (static_cast<unsigned long>(fs.f_type)) {
    case NFS_SUPER_MAGIC:
    case CIFS_SUPER_MAGIC:
    case SMB2_SUPER_MAGIC:
    case SMB_SUPER_MAGIC:
    case CEPH_SUPER_MAGIC:
    case V9FS_MAGIC:
    case AFS_SUPER_MAGIC:
    case AFS_FS_MAGIC:
    case CODA_SUPER_MAGIC:
    case NCP_SUPER_MAGIC:
        return FileSystemKind::Network;
    case FUSE_SUPER_MAGIC:
        return FileSystemKind::Fuse;
    default:
        return FileSystemKind::Local;
    }
}

} // namespace

QString programDir() {
    {
        QMutexLocker lock(&overrideMutex());
        // The copy to return is made before the lock is released.
        if (!overrideDir().isEmpty()) return overrideDir();
    }
    static const QString real = executableDir();
    return real;
}

void setProgramDir(const QString& dir) {
    QMutexLocker lock(&overrideMutex());
    // An empty text removes the override; any other ends in a slash, as executableDir() does.
    overrideDir() = dir.isEmpty() ? QString() : withSlash(toNative(dir));
}

QString toNative(const QString& path) {
    QString p = path;
    p.replace('\\', '/');
    return p;
}

// Walks the path part by part, taking each as written if it exists and else by its name without
// case: "/srv/DATA/new.txt" becomes "/srv/data/new.txt" where only "data" exists.
QString resolve(const QString& path) {
    if (path.isEmpty() || QFileInfo::exists(path)) return path;
    const bool absolute = path.startsWith('/');
    const bool trailing = path.endsWith('/');
    const QStringList parts = path.split('/', Qt::SkipEmptyParts);
    QString cur = absolute ? QStringLiteral("/") : QString();
    int i = 0;
    for (; i < parts.size(); ++i) {
        const QString& part = parts[i];
        QString exact = cur + part;
        if (QFileInfo::exists(exact.isEmpty() ? QStringLiteral(".") : exact)) {
            cur = exact + '/';
            continue;
        }
        QString match;
        if (part != QLatin1String(".") && part != QLatin1String("..")) match = entryOfCase(cur, part);
        if (match.isEmpty()) break;
        cur += match + '/';
    }
    // From the first part not found on, the rest is kept as written, so a file yet to be made
    // lands in the folder that was found.
    for (; i < parts.size(); ++i) cur += parts[i] + '/';
    // Drops the slash the loop added unless the caller's path had one; a lone "/" stays.
    if (!trailing && cur.size() > 1) cur.chop(1);
    return cur;
}

QString native(const QString& path) { return resolve(toNative(path)); }

QString join(const QString& folder, const QString& name) {
    return toNative(folder) + '/' + toNative(name);
}

bool exists(const QString& path) { return QFileInfo::exists(native(path)); }

bool isDir(const QString& path) { return QFileInfo(native(path)).isDir(); }

bool makeDir(const QString& path) {
    const QString p = native(path);
    if (QFileInfo(p).isDir()) return true;
    return QDir().mkpath(p);
}

bool isNetworkPath(const QString& path) {
    // Network names are known by their first two characters, before native() and without a look at
    // the disk.
    if (path.startsWith(QLatin1String("\\\\")) || path.startsWith(QLatin1String("//"))) return true;
    QString p = native(path);
    if (p.isEmpty()) return false;
    // The nearest folder that exists carries the file system the path lies on.
    QFileInfo info(QFileInfo(p).absoluteFilePath());
    while (!info.exists()) {
        const QString parent = info.absolutePath();
        // The root is its own parent, which ends the climb.
        if (parent == info.absoluteFilePath()) return false;
        info = QFileInfo(parent);
    }
    struct statfs fs {};
    if (::statfs(QFile::encodeName(info.absoluteFilePath()).constData(), &fs) != 0) return false;
    // A FUSE mount is not a network path here, though isSharedAcrossComputers() counts it as
    // shared.
    return kindOf(fs) == FileSystemKind::Network;
}

bool isSharedAcrossComputers(int fd) {
    struct statfs fs {};
    if (fd < 0 || ::fstatfs(fd, &fs) != 0) return false;
    return kindOf(fs) != FileSystemKind::Local;
}

bool isSharedAcrossComputers(const QString& path) {
    struct statfs fs {};
    if (::statfs(QFile::encodeName(path).constData(), &fs) != 0) return false;
    return kindOf(fs) != FileSystemKind::Local;
}

} // namespace qb::paths
