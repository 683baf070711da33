#include "core/admin/BackupRestore.h"

#include "core/admin/BackupFiles.h"
#include "core/admin/TableHold.h"
#include "platform/fs/fileio.h"
#include "platform/fs/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>

#include <QSet>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <list>
#include <optional>
#include <unistd.h>

namespace qb::admin {

namespace {

const QString kRefused =
    QStringLiteral("백업자료를 복구하지 못하였습니다. 자료폴더는 바뀌지 않았습니다.\r\r");

QString readFailure(const zip::Status& s) {
    switch (s.code) {
    case zip::Code::NotFound:
        return QStringLiteral("백업파일을 찾을 수 없습니다.");
    case zip::Code::MultiDisk:
        return QStringLiteral("여러 장의 디스켓에 나뉘어 저장된 백업파일은 복구할 수 없습니다.\r"
                              "하나의 파일로 된 백업파일을 선택하십시오.");
    case zip::Code::WrongPassword:
    case zip::Code::Damaged:
        return QStringLiteral("백업파일의 암호가 맞지 않거나 파일이 손상되었습니다.");
    case zip::Code::NotZip:
        return QStringLiteral("백업파일이 손상되었거나 압축파일이 아닙니다.");
    default:
        return QStringLiteral("백업파일을 읽는 중에 문제가 발생하였습니다.");
    }
}

// The index and the engine's intent log beside it (".NSJ"): both belong to
// the table as it is, never to one from elsewhere.
bool isIndex(const QString& name) {
    return name.endsWith(QLatin1String(".NSX"), Qt::CaseInsensitive) ||
           name.endsWith(QLatin1String(".NSJ"), Qt::CaseInsensitive);
}
bool backupRestoreIsTable(const QString& name) {
    return name.endsWith(QLatin1String(".DBF"), Qt::CaseInsensitive);
}

// True when the path, or the nearest part of it that exists, lies in `root`
// (a canonical folder) once every link on the way is followed.
bool staysInside(const QString& root, const QString& path) {
    QString p = path;
    while (!QFileInfo::exists(p) && !QFileInfo(p).isSymLink()) {
        const QString parent = QFileInfo(p).path();
        if (parent == p) return false;
        p = parent;
    }
    const QString canonical = QFileInfo(p).canonicalFilePath();
    return !canonical.isEmpty() && (canonical == root || canonical.startsWith(root + QLatin1Char('/')));
}

bool move(const QString& from, const QString& to) {
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

bool restorePathPresent(const QString& path) {
    return QFileInfo::exists(path) || QFileInfo(path).isSymLink();
}

// Makes what was written to a folder's entries (a rename, a new file) last
// through a power failure.
void restoreSyncFolder(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

struct Planned {
    int index = 0;  // the entry's index in the archive
    QString name;   // its safe relative name
    QString target; // where it lands
    QString staged; // where it was extracted to
};

const QString kRestoreStagingPrefix = QStringLiteral(".qb-restore-");
const QString kRestoreJournalName = QStringLiteral("journal");
const QString kRestoreLockName = QStringLiteral("lock");
const QByteArray kRestoreJournalHead = QByteArrayLiteral("qb-restore-journal 1");

std::function<void(int)>& restoreMoveHook() {
    static std::function<void(int)> hook;
    return hook;
}
void restoreBeforeMove(int step) {
    if (restoreMoveHook()) restoreMoveHook()(step);
}

// One move of a restore, both ways. Paths are relative to the data folder,
// so that a journal written on one PC is read on another that reaches the
// folder under another name.
struct RestoreMove {
    enum Kind : char { Made = 'M', Aside = 'A', Placed = 'P' } kind;
    QString from; // Made: the folder made; Aside: the file replaced; Placed: the extracted copy
    QString to;   // Aside: where the replaced file is kept; Placed: the target
};

// The plan of a restore: the moves in the order they are done. Undone in
// reverse order; each undo looks at the folder first, so that undoing again
// after an interruption of the undo is harmless.
class RestoreMovePlan {
  public:
    explicit RestoreMovePlan(QString root) : m_root(std::move(root)) {}

    QString full(const QString& rel) const { return m_root + QLatin1Char('/') + rel; }
    QString rel(const QString& path) const { return QDir(m_root).relativeFilePath(path); }

    // The folders to make for `folder`, outermost first.
    void makeFolder(const QString& folder) {
        if (QFileInfo(folder).isDir() || m_made.contains(folder)) return;
        makeFolder(QFileInfo(folder).path());
        m_made.insert(folder);
        m_moves.append({RestoreMove::Made, rel(folder), {}});
    }
    void setAside(const QString& path, const QString& aside) {
        if (!restorePathPresent(path) || m_aside.contains(path)) return;
        m_aside.insert(path);
        m_moves.append(
            {RestoreMove::Aside, rel(path), rel(aside + QLatin1Char('/') + QString::number(m_moves.size()))});
    }
    void place(const QString& staged, const QString& target) {
        m_moves.append({RestoreMove::Placed, rel(staged), rel(target)});
    }

    const QList<RestoreMove>& moves() const { return m_moves; }
    int files() const {
        return int(std::count_if(m_moves.begin(), m_moves.end(),
                                 [](const RestoreMove& m) { return m.kind == RestoreMove::Placed; }));
    }

    // Does move `i`; false (with the path in `failed`) when it cannot.
    bool apply(int i, QString& failed) const {
        const RestoreMove& m = m_moves[i];
        bool ok = false;
        switch (m.kind) {
        case RestoreMove::Made:
            ok = QDir().mkdir(full(m.from));
            break;
        case RestoreMove::Aside:
        case RestoreMove::Placed:
            ok = move(full(m.from), full(m.to));
            break;
        }
        if (!ok) failed = m.from;
        return ok;
    }
    // True when every file of the archive is in place.
    bool allPlaced() const {
        for (const RestoreMove& m : m_moves)
            if (m.kind == RestoreMove::Placed && restorePathPresent(full(m.from))) return false;
        return true;
    }
    // Puts the folder back as it was before the first move; false with the
    // first path that could not go back.
    bool undo(QString& failed) const {
        bool ok = true;
        for (auto it = m_moves.rbegin(); it != m_moves.rend(); ++it) {
            const QString from = full(it->from), to = full(it->to);
            switch (it->kind) {
            case RestoreMove::Placed:
                if (!restorePathPresent(from) && restorePathPresent(to) && !move(to, from))
                    ok = false, failed = it->to;
                break;
            case RestoreMove::Aside:
                if (restorePathPresent(to) && !move(to, from)) ok = false, failed = it->from;
                break;
            case RestoreMove::Made:
                QDir().rmdir(from); // left when something else came into it
                break;
            }
        }
        return ok;
    }

    // The journal: the head line, a line per move, "." at the end; written to
    // another name and synced, then renamed into place, so that a journal
    // found is always whole.
    bool write(const QString& file) const {
        QByteArray text = kRestoreJournalHead + '\n';
        for (const RestoreMove& m : m_moves)
            text += char(m.kind) + QByteArray(" ") + QUrl::toPercentEncoding(m.from) + ' ' +
                    QUrl::toPercentEncoding(m.to) + '\n';
        text += ".\n";
        const QString part = file + QStringLiteral(".part");
        const int fd =
            ::open(QFile::encodeName(part).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0) return false;
        const bool written = fileio::writeFully(fd, text.constData(), text.size(), 0) && ::fsync(fd) == 0;
        ::close(fd);
        if (!written || !move(part, file)) return false;
        restoreSyncFolder(QFileInfo(file).path());
        return true;
    }
    static std::optional<RestoreMovePlan> read(const QString& root, const QString& file) {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
        const QList<QByteArray> lines = f.readAll().split('\n');
        if (lines.size() < 3 || lines.first() != kRestoreJournalHead) return std::nullopt;
        RestoreMovePlan plan(root);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray& line = lines[i];
            if (line == ".") return plan;
            const QList<QByteArray> parts = line.split(' ');
            if (parts.size() != 3 || parts[0].size() != 1 || !QByteArrayView("MAP").contains(parts[0][0]))
                return std::nullopt;
            plan.m_moves.append({RestoreMove::Kind(parts[0][0]),
                                 QString::fromUtf8(QByteArray::fromPercentEncoding(parts[1])),
                                 QString::fromUtf8(QByteArray::fromPercentEncoding(parts[2]))});
        }
        return std::nullopt; // no end: not a journal written whole
    }

  private:
    QString m_root;
    QList<RestoreMove> m_moves;
    QSet<QString> m_made, m_aside;
};

QString restoreUndoneText(int files) {
    return QStringLiteral("지난번 백업자료 복구가 파일을 옮기는 중에 끊겼습니다.\r"
                          "자료폴더를 복구하기 전의 상태로 되돌렸습니다. (복구하려던 파일 %1개)\r\r"
                          "백업자료가 필요하면 복구를 다시 하십시오.")
        .arg(files);
}
QString restoreFinishedText(int files) {
    return QStringLiteral("지난번 백업자료 복구가 마무리 정리 중에 끊겼습니다.\r"
                          "복구한 파일 %1개가 모두 제자리에 있어 복구를 마저 끝냈습니다.")
        .arg(files);
}
// `earlier`: a restore that stopped before; else this one, which failed.
QString restoreNotUndoneText(const QString& failed, const QString& folder, bool earlier = true) {
    return (earlier ? QStringLiteral("지난번 백업자료 복구가 파일을 옮기는 중에 끊겼는데, ")
                    : QStringLiteral("파일을 옮기는 중에 문제가 발생하였는데, ")) +
           QStringLiteral("자료폴더를 복구하기 전의 상태로 되돌리지 못하였습니다 : %1\r"
                          "원래의 파일은 %2 폴더에 보관되어 있습니다.\r\r"
                          "모든 컴퓨터에서 프로그램을 종료한 후 다시 시작하십시오. 다시 시작하면 되돌리기를 "
                          "다시 시도합니다.")
               .arg(failed, paths::native(folder));
}

} // namespace

void setRestoreMoveHook(std::function<void(int)> hook) {
    restoreMoveHook() = std::move(hook);
}

RestoreRecovery recoverRestores(const QString& dataFolder) {
    RestoreRecovery r;
    const QString root = QFileInfo(paths::native(dataFolder)).canonicalFilePath();
    if (root.isEmpty()) return r;
    const QStringList left = QDir(root).entryList({kRestoreStagingPrefix + QLatin1Char('*')},
                                                  QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    QStringList texts;
    for (const QString& name : left) {
        const QString folder = root + QLatin1Char('/') + name;
        // A restore still running (here or on another PC) holds its folder.
        TableHold running;
        if (QFileInfo::exists(folder + QLatin1Char('/') + kRestoreLockName) &&
            !running.holdExclusive(folder + QLatin1Char('/') + kRestoreLockName)) {
            r.busy = true;
            continue;
        }
        const QString journal = folder + QLatin1Char('/') + kRestoreJournalName;
        if (QFileInfo::exists(journal)) {
            const std::optional<RestoreMovePlan> plan = RestoreMovePlan::read(root, journal);
            if (!plan) {
                // Unreadable: nothing is moved on a guess, the folder stays.
                r.failed = true;
                texts << restoreNotUndoneText(paths::native(journal), folder);
                continue;
            }
            QString failed;
            if (plan->allPlaced()) {
                r.finished = true;
                texts << restoreFinishedText(plan->files());
            } else if (plan->undo(failed)) {
                r.undone = true;
                texts << restoreUndoneText(plan->files());
            } else {
                r.failed = true;
                texts << restoreNotUndoneText(failed, folder);
                continue;
            }
            // The journal goes first: a folder without one holds nothing to do.
            QFile::remove(journal);
            restoreSyncFolder(folder);
        }
        // No journal: the restore stopped before its first move (or after
        // its end); what is left is copies.
        running.release();
        QDir(folder).removeRecursively();
    }
    r.message = texts.join(QStringLiteral("\r\r"));
    return r;
}

RestoreResult restoreArchive(const QString& archive, const QString& dataFolder,
                             const zip::Progress& progress) {
    RestoreResult result;
    const auto refuse = [&](const QString& why) {
        result.message = kRefused + why;
        return result;
    };
    const QString root = QFileInfo(paths::native(dataFolder)).canonicalFilePath();
    if (root.isEmpty()) return refuse(QStringLiteral("자료폴더를 찾을 수 없습니다 : ") + dataFolder);

    // A restore that stopped half-way is ended first: this one plans on the
    // folder as it really is.
    const RestoreRecovery earlier = recoverRestores(root);
    result.recovered = earlier.message;
    if (earlier.failed) return refuse(earlier.message);
    if (earlier.busy)
        return refuse(QStringLiteral("다른 컴퓨터에서 백업자료를 복구하고 있습니다.\r"
                                     "그 복구가 끝난 후 다시 시도하십시오."));

    const zip::Listing listing = zip::list(archive);
    if (!listing.status) return refuse(readFailure(listing.status));

    // Where every entry lands; nothing outside the data folder.
    QList<Planned> plan;
    QHash<QString, qsizetype> byTarget;
    QStringList folders;
    for (const zip::Entry& e : listing.entries) {
        if (e.isLink)
            return refuse(QStringLiteral("백업파일에 링크 항목이 있어 복구할 수 없습니다 : ") + e.name);
        const std::optional<QString> name = zip::safeName(e.name);
        if (!name)
            return refuse(
                QStringLiteral("백업파일에 자료폴더 밖을 가리키는 항목이 있어 복구할 수 없습니다 : ") +
                e.name);
        const QString target = paths::resolve(root + QLatin1Char('/') + *name);
        if (!staysInside(root, target))
            return refuse(
                QStringLiteral("백업파일에 자료폴더 밖을 가리키는 항목이 있어 복구할 수 없습니다 : ") +
                e.name);
        if (e.isDir) {
            folders << target;
            continue;
        }
        if (isIndex(*name)) continue; // rebuilt from the tables
        // A file never takes the place of a folder (and everything in it).
        if (QFileInfo(target).isDir())
            return refuse(
                QStringLiteral("백업파일의 항목이 자료폴더의 폴더와 이름이 같아 복구할 수 없습니다 : ") +
                e.name);
        const Planned p{e.index, *name, target, {}};
        if (byTarget.contains(target)) {
            plan[byTarget.value(target)] = p; // the later entry of one file wins, as with any unzip
        } else {
            byTarget.insert(target, plan.size());
            plan.append(p);
        }
    }

    // A table that someone has open is not replaced underneath them.
    std::list<TableHold> holds;
    for (const Planned& p : plan) {
        if (!backupRestoreIsTable(p.name) || !QFileInfo(p.target).isFile()) continue;
        holds.emplace_back();
        if (!holds.back().holdExclusive(p.target))
            return refuse(
                QStringLiteral("다른 컴퓨터나 창에서 사용중인 파일이 있어 복구할 수 없습니다 : ") + p.name +
                QStringLiteral("\r\r모든 창을 닫고 네트웍상의 다른 컴퓨터에서도 프로그램을 종료한 후 "
                               "다시 시도하십시오."));
    }

    // Every entry decrypted and checked before the data folder changes. The
    // staging folder is held while the restore runs, so that the recovery of
    // another PC leaves it alone; it is removed here unless the folder could
    // not be put back, and then the next start tries again.
    QTemporaryDir staging(root + QLatin1Char('/') + kRestoreStagingPrefix + QStringLiteral("XXXXXX"));
    if (!staging.isValid()) return refuse(root + QStringLiteral(" : ") + staging.errorString());
    TableHold running;
    {
        QFile lock(staging.filePath(kRestoreLockName));
        const bool made = lock.open(QIODevice::WriteOnly);
        lock.close();
        if (!made || !running.holdExclusive(lock.fileName()))
            return refuse(staging.path() + QStringLiteral(" : ") +
                          (made ? running.error() : lock.errorString()));
    }
    QHash<int, qsizetype> byIndex;
    for (qsizetype i = 0; i < plan.size(); ++i) {
        plan[i].staged = staging.filePath(QString::number(plan[i].index));
        byIndex.insert(plan[i].index, i);
    }
    const zip::Status extracted = zip::extract(
        archive, backupPassword(),
        [&](const zip::Entry& e) {
            const auto it = byIndex.constFind(e.index);
            return it == byIndex.constEnd() ? QString() : plan[*it].staged;
        },
        progress);
    // A file that cannot be written is this folder's fault, not the backup's.
    if (extracted.code == zip::Code::WriteFailed)
        return refuse(QStringLiteral("자료폴더에 파일을 쓸 수 없습니다 : ") + root + QStringLiteral("\r") +
                      extracted.message);
    if (!extracted) return refuse(readFailure(extracted));

    // Every move, planned and journaled before the first: what they replace
    // stays aside until every file is in.
    const QString aside = staging.filePath(QStringLiteral("replaced"));
    if (!QDir().mkdir(aside)) return refuse(aside + QStringLiteral(" : ") + QStringLiteral("cannot be made"));
    RestoreMovePlan moves(root);
    for (const QString& folder : folders)
        moves.makeFolder(folder);
    for (const Planned& p : plan) {
        moves.makeFolder(QFileInfo(p.target).path());
        moves.setAside(p.target, aside);
        // A restored table must not meet the index of the table it replaces,
        // nor that index's intent log.
        if (backupRestoreIsTable(p.name)) {
            const QFileInfo t(p.target);
            for (const char* side : {".NSX", ".NSJ"})
                moves.setAside(
                    paths::resolve(t.path() + QLatin1Char('/') + t.completeBaseName() + QLatin1String(side)),
                    aside);
        }
        moves.place(p.staged, p.target);
    }
    const QString journal = staging.filePath(kRestoreJournalName);
    restoreBeforeMove(-1);
    if (!moves.write(journal))
        return refuse(journal + QStringLiteral(" : ") + QStringLiteral("복구 기록을 쓸 수 없습니다."));

    for (int i = 0; i < moves.moves().size(); ++i) {
        restoreBeforeMove(i);
        QString failed;
        if (moves.apply(i, failed)) continue;
        QString notBack;
        if (!moves.undo(notBack)) {
            // The originals stay in the staging folder, with the journal.
            staging.setAutoRemove(false);
            return refuse(restoreNotUndoneText(notBack, staging.path(), false));
        }
        return refuse(QStringLiteral("파일을 옮기는 중에 문제가 발생하여 원래의 자료로 되돌렸습니다 : ") +
                      failed);
    }
    restoreBeforeMove(int(moves.moves().size()));
    // Done: the journal goes first, then the copies of what was replaced.
    QFile::remove(journal);
    restoreSyncFolder(staging.path());
    result.restored = true;
    result.files = int(plan.size());
    return result;
}

} // namespace qb::admin
