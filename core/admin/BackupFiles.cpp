#include "core/admin/BackupFiles.h"

#include "core/admin/BackupTransport.h"
#include "core/admin/SystemCheck.h"
#include "core/module/xModule.h"
#include "core/module/xModuleFiles.h"
#include "platform/fs/paths.h"
#include "platform/ini/inifile.h"
#include "platform/xbase/intent_log.h"
#include "platform/xbase/table.h"

#include <QFileInfo>
#include <QRegularExpression>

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
    const QString upper = name.trimmed().toUpper();
    return upper == QLatin1String("POSTCODE.DBF") || upper.startsWith(QLatin1String("ZNSONG"));
}

} // namespace

QByteArray backupPassword() {
    return SystemCheck::accessCode().toLatin1();
}

QString backupIniPath() {
    return xProgramLogFile(QStringLiteral("ZNBACK.INI"));
}

QString backupDirectory(const QString& dataFolder) {
    QString folder = dataFolder;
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
    const qsizetype at = std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
    return at < 0 ? QString() : path.left(at);
}

QString localArchiveName(const QDateTime& when) {
    return QStringLiteral("dolven-") + when.toString(QStringLiteral("yyyy-MM-dd-HHmm")) +
           QStringLiteral(".zip");
}

QString freeLocalArchiveName(const QString& folder, const QDateTime& when) {
    return freeArchiveName(folder, localArchiveName(when));
}

QString freeArchiveName(const QString& folder, const QString& name) {
    if (!paths::exists(paths::join(folder, name))) return name;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString extension = dot < 0 ? QString() : name.mid(dot);
    QString stem = dot < 0 ? name : name.left(dot);
    static const QRegularExpression numbered(QStringLiteral("^(dolven-\\d{4}-\\d{2}-\\d{2}-\\d{4})-\\d+$"),
                                             QRegularExpression::CaseInsensitiveOption);
    if (const QRegularExpressionMatch m = numbered.match(stem); m.hasMatch()) stem = m.captured(1);
    QString candidate;
    for (int n = 2;; ++n) {
        candidate = stem + QLatin1Char('-') + QString::number(n) + extension;
        if (!paths::exists(paths::join(folder, candidate))) return candidate;
    }
}

QString webArchiveName(const QString& seri, const QDateTime& when, qint64 customers) {
    return seri + QLatin1Char('-') + when.toString(QStringLiteral("yy-MM-dd-HHmm")) + QLatin1Char('-') +
           QStringLiteral("%1").arg(customers, 6, 10, QLatin1Char('0')) + QStringLiteral(".zip");
}

QString megabyteText(qint64 bytes) {
    constexpr qint64 kMega = 1024 * 1024;
    const qint64 whole = bytes / kMega;
    const qint64 rest = bytes % kMega;
    if (rest == 0) return QString::number(whole);
    return QString::number(whole) + QLatin1Char('.') + QString::number(rest * 10 / kMega);
}

qint64 customerCount(const QString& dataFolder) {
    xbase::Table t;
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
    if (found) found(total);

    QList<BackupFile> files;
    for (const Listed& l : listed) {
        for (const aDirectoryRecord& r : l.names) {
            if (counted) counted();
            const QString name = r.Name.trimmed();
            if (r.Kind != QLatin1String("F")) continue;
            if (l.prefix.isEmpty() && excludedFromRoot(name)) continue;
            // The table engine's side files hold no data (and "*.*" would take them).
            if (xbase::IntentLog::isSideFile(name)) continue;
            BackupFile f{l.prefix + name, paths::join(l.folder, name), isTable(name), {}, {}};
            if (f.table && l.source->memos) {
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
