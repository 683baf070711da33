/*
 * Decides what a backup of the data folder contains, where it goes and how it is named, and clears
 * away what interrupted backups left behind. A BackupWorkFolder keeps a lock on a file inside its
 * temporary folder for as long as the object lives; the sweep combines that lock with the age of
 * the newest change to tell an abandoned folder from one in use. The naming rule that finds
 * leftovers also keeps them out of the list of files to save. The target folder and the web login
 * are read from one ini file in the program's log folder.
 */
#include "core/admin/BackupFiles.h"

#include "core/admin/BackupTransport.h"
#include "core/admin/SystemCheck.h"
#include "core/module/xModule.h"
#include "core/module/xModuleFiles.h"
#include "platform/fs/paths.h"
#include "platform/ini/inifile.h"
#include "platform/xbase/intent_log.h"
#include "platform/xbase/table.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qb::admin {

namespace {

const QString kBackup = QStringLiteral("BACKUP");
const QString kWeb = QStringLiteral("WEB");

// One line of the archive's table: a folder (empty: the data folder), the
// names it contributes, and whether its tables bring their memo files.
struct Source {
    const char* folder;
    const char* mask;
    bool memos;
};
// The order here is the order of the files in the resulting list. A folder that does not exist is
// skipped, so an entry may name one that not every installation has.
const Source kSources[] = {
    {"", "*.DBF", true},        {"COIN", "*.DBF", true},  {"TIME", "*.DBF", true},
    {"DATA", "*.DBF", true},    {"MONTH", "*.*", false},  {"IMAGE", "*.*", false},
    {"MEMO", "*.TXT", false},   {"BILL", "*.DBF", false}, {"DocPay", "*.DBF", false},
    {"DocMem", "*.DBF", false}, {"SYS", "*.TXT", false},  {"LOG", "*.INI", false},
};

bool isTable(const QString& name) {
    return name.endsWith(QLatin1String(".DBF"), Qt::CaseInsensitive);
}

// A table of the data folder's own that stays out of every archive.
bool excludedFromRoot(const QString& name) {
    // Applied only to the data folder itself; a table of the same name in a subfolder is still
    // saved.
    const QString upper = name.trimmed().toUpper();
    return upper == QLatin1String("POSTCODE.DBF") || upper.startsWith(QLatin1String("ZNSONG"));
}

} // namespace

// ---------------------------------------------------------------- what a backup leaves

namespace {

// The constructor, the name test and the sweep share this prefix. If it changes, work folders left
// under the old one are no longer recognised.
const QString kWorkPrefix = QStringLiteral(".qb-backup-");
const QString kHeld = QStringLiteral(".held");
// Nothing of a live backup stays unchanged this long: it copies, compresses
// and marks its lock file as it goes.
constexpr qint64 kLeftoverSeconds = 120;

const QRegularExpression& partialArchive() {
    // A dot, a name, sixteen lowercase hex digits and ".tmp", as in ".a.zip.0123456789abcdef.tmp",
    // with or without a further dot and six letters or digits.
    static const QRegularExpression re(QStringLiteral("^\\..+\\.[0-9a-f]{16}\\.tmp(\\.[A-Za-z0-9]{6})?$"));
    return re;
}

// The newest change of a file, or of anything in a folder.
QDateTime newestChange(const QFileInfo& info) {
    // A folder's own time does not move when a file inside it grows, so everything below it is
    // looked at as well. A symbolic link is not followed into its target.
    QDateTime newest = info.lastModified();
    if (!info.isDir() || info.isSymLink()) return newest;
    QDirIterator it(info.filePath(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        newest = std::max(newest, it.fileInfo().lastModified());
    }
    return newest;
}

// A work folder whose backup still holds it (on this PC, or on another whose
// locks reach this one).
bool held(const QString& folder) {
    const int fd = ::open(QFile::encodeName(paths::join(folder, kHeld)).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false; // never made, or an earlier version's folder
    // A shared lock fails while the owner has its exclusive one, yet two sweeps can test the same
    // folder at once without taking each other for an owner. Any other failure of the lock also
    // counts as busy, so the folder is kept in case of doubt. Closing the file gives the test lock
    // back.
    const bool busy = ::flock(fd, LOCK_SH | LOCK_NB) != 0;
    ::close(fd);
    return busy;
}

} // namespace

BackupWorkFolder::BackupWorkFolder(const QString& beside) {
    QTemporaryDir made(QDir(beside).filePath(kWorkPrefix + QStringLiteral("XXXXXX")));
    if (!made.isValid()) {
        m_error = made.errorString();
        return;
    }
    // `made` is local and would delete the folder at the end of the constructor; from here on the
    // destructor of this class has that task.
    made.setAutoRemove(false);
    m_path = made.path();
    // O_CLOEXEC keeps the descriptor out of programs started from here. One that inherited it
    // could hold the lock after the backup itself has ended.
    m_fd = ::open(QFile::encodeName(filePath(kHeld)).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (m_fd < 0 || ::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
        // errno is read before close, which may overwrite it. Setting m_fd to -1 afterwards marks
        // the failure, and the destructor and stillWorking then do nothing.
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        if (m_fd >= 0) ::close(m_fd);
        m_fd = -1;
        QDir(m_path).removeRecursively();
    }
}

BackupWorkFolder::~BackupWorkFolder() {
    if (m_fd < 0) return;
    // The folder goes while the lock is still held, so no sweep can take it for abandoned halfway
    // through.
    QDir(m_path).removeRecursively();
    ::close(m_fd);
}

QString BackupWorkFolder::filePath(const QString& name) const {
    return QDir(m_path).filePath(name);
}

void BackupWorkFolder::stillWorking() {
    // Sets the time of the lock file to now. That is the change newestChange finds during a long
    // step that writes nothing into the folder, so such a step has to call this more often than
    // every kLeftoverSeconds.
    if (m_fd >= 0) (void)::futimens(m_fd, nullptr);
}

// Goes by the name alone, so it is also true for the files of a backup that is still running; age
// and lock are for the sweep to check.
bool isBackupLeftover(const QString& name) {
    return name.startsWith(kWorkPrefix) || partialArchive().match(name).hasMatch();
}

int removeBackupLeftovers(const QString& folder) {
    const QDateTime before = QDateTime::currentDateTime().addSecs(-kLeftoverSeconds);
    int removed = 0;
    const QFileInfoList entries =
        QDir(paths::native(folder)).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo& e : entries) {
        if (!isBackupLeftover(e.fileName()) || e.isSymLink()) continue;
        // The age test comes before the lock test because a new folder exists for a moment before
        // its lock does. A last change 90 seconds ago keeps the entry; one 130 seconds ago lets it
        // go on to the next test.
        if (newestChange(e) > before) continue;
        if (e.isDir()) {
            // A folder must carry the work prefix; one that merely looks like a partial archive is
            // left alone.
            if (!e.fileName().startsWith(kWorkPrefix) || held(e.filePath())) continue;
            removed += QDir(e.filePath()).removeRecursively() ? 1 : 0;
        } else {
            // Only what was really removed is counted. Anything that could not be deleted stays
            // for a later sweep.
            removed += QFile::remove(e.filePath()) ? 1 : 0;
        }
    }
    return removed;
}

// ---------------------------------------------------------------- the archive

QByteArray backupPassword() {
    return SystemCheck::accessCode().toLatin1();
}

QString backupIniPath() {
    return xProgramLogFile(QStringLiteral("ZNBACK.INI"));
}

QString backupDirectory(const QString& dataFolder) {
    QString folder = dataFolder;
    // Without this a data folder written with a final slash would give a default with two in a
    // row. The default is only returned, not written to the ini file.
    while (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))
        folder.chop(1);
    paths::makeDir(xProgramLogDir());
    return IniFile(backupIniPath())
        .readString(kBackup, QStringLiteral("DIRECTORY"), folder + QStringLiteral("/BackUp"));
}

void setBackupDirectory(const QString& folder) {
    paths::makeDir(xProgramLogDir());
    IniFile(backupIniPath()).writeString(kBackup, QStringLiteral("DIRECTORY"), folder);
}

FtpLogin webBackupLogin() {
    const IniFile ini(backupIniPath());
    FtpLogin login;
    login.host = ini.readString(kWeb, QStringLiteral("Host")).trimmed();
    login.port = ini.readInteger(kWeb, QStringLiteral("Port"), 3387);
    login.user = ini.readString(kWeb, QStringLiteral("User"), QStringLiteral("user"));
    login.password = ini.readString(kWeb, QStringLiteral("Password"), QStringLiteral("wave7146"));
    return login;
}

QString folderPart(const QString& path) {
    // Both separators count and the later one decides, so "C:\a/b.zip" gives "C:\a". A bare file
    // name gives an empty text.
    const qsizetype at = std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
    return at < 0 ? QString() : path.left(at);
}

// The name goes down to the minute only, so two backups within one minute get the same one;
// freeLocalArchiveName resolves that.
QString localArchiveName(const QDateTime& when) {
    return QStringLiteral("dolven-") + when.toString(QStringLiteral("yyyy-MM-dd-HHmm")) +
           QStringLiteral(".zip");
}

QString freeLocalArchiveName(const QString& folder, const QDateTime& when) {
    return freeArchiveName(folder, localArchiveName(when));
}

// The name is free only at the moment of the check; nothing is created to reserve it.
QString freeArchiveName(const QString& folder, const QString& name) {
    if (!paths::exists(paths::join(folder, name))) return name;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString extension = dot < 0 ? QString() : name.mid(dot);
    QString stem = dot < 0 ? name : name.left(dot);
    static const QRegularExpression numbered(QStringLiteral("^(dolven-\\d{4}-\\d{2}-\\d{2}-\\d{4})-\\d+$"),
                                             QRegularExpression::CaseInsensitiveOption);
    // A counter already there is taken off first, so a second copy of "dolven-STAMP-2.zip" is
    // tried as "-2" and then "-3" instead of becoming "-2-2". Names of another kind keep their
    // whole stem: "list-2.zip" becomes "list-2-2.zip".
    if (const QRegularExpressionMatch m = numbered.match(stem); m.hasMatch()) stem = m.captured(1);
    QString candidate;
    for (int n = 2;; ++n) {
        candidate = stem + QLatin1Char('-') + QString::number(n) + extension;
        if (!paths::exists(paths::join(folder, candidate))) return candidate;
    }
}

QString webArchiveName(const QString& seri, const QDateTime& when, qint64 customers) {
    // Six is the least width of the count: 42 is written as 000042, while 1234567 keeps its seven
    // digits.
    return seri + QLatin1Char('-') + when.toString(QStringLiteral("yy-MM-dd-HHmm")) + QLatin1Char('-') +
           QStringLiteral("%1").arg(customers, 6, 10, QLatin1Char('0')) + QStringLiteral(".zip");
}

QString megabyteText(qint64 bytes) {
    constexpr qint64 kMega = 1024 * 1024;
    const qint64 whole = bytes / kMega;
    const qint64 rest = bytes % kMega;
    if (rest == 0) return QString::number(whole);
    // The decimal is cut off, not rounded, and cannot exceed 9: 1572864 bytes give "1.5", and one
    // byte over a megabyte gives "1.0", whereas exactly one gives "1".
    return QString::number(whole) + QLatin1Char('.') + QString::number(rest * 10 / kMega);
}

qint64 customerCount(const QString& dataFolder) {
    xbase::Table t;
    // Zero also stands for a table that cannot be opened or counted, so it does not prove that
    // there are no customers.
    if (!t.open(paths::native(dataFolder), QStringLiteral("QBM.DBF"), xbase::OpenMode::Shared)) return 0;
    const xbase::Result<std::uint32_t> n = t.recordCount();
    (void)t.close();
    return n ? qint64(n.value()) : 0;
}

QList<BackupFile> collectBackupFiles(const QString& dataFolder, bool withImages,
                                     const std::function<void(int)>& found,
                                     const std::function<void()>& counted) {
    struct Listed {
        const Source* source;
        QString folder; // as it lies
        QString prefix; // in the archive: "" or "COIN/" as spelt on disk
        aDirectory names;
    };
    // All folders are listed before any file is examined, because `found` has to report the total
    // first.
    QList<Listed> listed;
    int total = 0;
    for (const Source& s : kSources) {
        if (!withImages && QLatin1String(s.folder) == QLatin1String("IMAGE")) continue;
        Listed l{&s, paths::native(dataFolder), QString(), {}};
        if (*s.folder) {
            l.folder = paths::native(paths::join(dataFolder, QString::fromLatin1(s.folder)));
            if (!paths::isDir(l.folder)) continue;
            l.prefix = QFileInfo(l.folder).fileName() + QLatin1Char('/');
        }
        xReadDirectory(paths::join(l.folder, QString::fromLatin1(s.mask)), l.names);
        total += int(l.names.size());
        listed.append(std::move(l));
    }
    // The total includes entries that are filtered out below. `counted` runs for those as well, so
    // its calls add up to this total even when the returned list is shorter.
    if (found) found(total);

    QList<BackupFile> files;
    for (const Listed& l : listed) {
        for (const aDirectoryRecord& r : l.names) {
            if (counted) counted();
            // The whole name: a listing's is cut to 32 bytes, and a longer name
            // (a picture's) would name no file.
            const QString name = r.FullName;
            if (r.Kind != QLatin1String("F")) continue;
            if (l.prefix.isEmpty() && excludedFromRoot(name)) continue;
            // What a backup leaves while it runs is no file of the shop's.
            if (isBackupLeftover(name)) continue;
            // The table engine's side files hold no data (and "*.*" would take them).
            if (xbase::IntentLog::isSideFile(name)) continue;
            BackupFile f{l.prefix + name, paths::join(l.folder, name), isTable(name), {}, {}};
            if (f.table && l.source->memos) {
                // "QBM.DBF" loses its last four characters and becomes "QBM.SMT"; isTable has
                // already made sure that the extension is there to cut. A table without a memo
                // file keeps both memo fields empty and is still saved.
                const QString memo =
                    paths::resolve(paths::join(l.folder, name.chopped(4) + QStringLiteral(".SMT")));
                if (QFileInfo(memo).isFile()) {
                    f.memoName = l.prefix + QFileInfo(memo).fileName();
                    f.memoPath = memo;
                }
            }
            files.append(f);
        }
    }
    return files;
}

} // namespace qb::admin
