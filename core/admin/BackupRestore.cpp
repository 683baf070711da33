#include "core/admin/BackupRestore.h"

#include "core/admin/BackupFiles.h"
#include "core/admin/TableHold.h"
#include "platform/fs/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>

#include <cstdio>
#include <list>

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

bool isIndex(const QString& name) {
    return name.endsWith(QLatin1String(".NSX"), Qt::CaseInsensitive);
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

struct Planned {
    int index = 0;  // the entry's index in the archive
    QString name;   // its safe relative name
    QString target; // where it lands
    QString staged; // where it was extracted to
};

// The moves done so far, undone in reverse order on a failure.
class Swap {
  public:
    explicit Swap(QString aside) : m_aside(std::move(aside)) {}

    bool makeFolder(const QString& folder) {
        if (QFileInfo(folder).isDir()) return true;
        if (!makeFolder(QFileInfo(folder).path())) return false;
        if (!QDir().mkdir(folder)) return false;
        m_steps.push_back({Step::Made, folder, {}});
        return true;
    }
    // Keeps an existing file aside.
    bool setAside(const QString& path) {
        if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink()) return true;
        const QString kept = m_aside + QLatin1Char('/') + QString::number(m_steps.size());
        if (!move(path, kept)) return false;
        m_steps.push_back({Step::Aside, path, kept});
        return true;
    }
    bool place(const QString& staged, const QString& target) {
        if (!move(staged, target)) return false;
        m_steps.push_back({Step::Placed, target, {}});
        return true;
    }
    void undo() {
        for (auto it = m_steps.rbegin(); it != m_steps.rend(); ++it) {
            switch (it->kind) {
            case Step::Placed:
                QFile::remove(it->path);
                break;
            case Step::Aside:
                move(it->kept, it->path);
                break;
            case Step::Made:
                QDir().rmdir(it->path);
                break;
            }
        }
        m_steps.clear();
    }

  private:
    struct Step {
        enum Kind { Made, Aside, Placed } kind;
        QString path;
        QString kept;
    };
    QString m_aside;
    std::list<Step> m_steps;
};

} // namespace

RestoreResult restoreArchive(const QString& archive, const QString& dataFolder,
                             const zip::Progress& progress) {
    RestoreResult result;
    const auto refuse = [&](const QString& why) {
        result.message = kRefused + why;
        return result;
    };
    const QString root = QFileInfo(paths::native(dataFolder)).canonicalFilePath();
    if (root.isEmpty()) return refuse(QStringLiteral("자료폴더를 찾을 수 없습니다 : ") + dataFolder);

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

    // Every entry decrypted and checked before the data folder changes.
    QTemporaryDir staging(root + QStringLiteral("/.qb-restore-XXXXXX"));
    if (!staging.isValid()) return refuse(root + QStringLiteral(" : ") + staging.errorString());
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
    if (!extracted) return refuse(readFailure(extracted));

    // Into place; what they replace stays aside until every file is in.
    const QString aside = staging.filePath(QStringLiteral("replaced"));
    if (!QDir().mkdir(aside)) return refuse(aside + QStringLiteral(" : ") + QStringLiteral("cannot be made"));
    Swap swap(aside);
    for (const QString& folder : folders) {
        if (!swap.makeFolder(folder)) {
            swap.undo();
            return refuse(QStringLiteral("폴더를 만들 수 없습니다 : ") + folder);
        }
    }
    for (const Planned& p : plan) {
        bool ok = swap.makeFolder(QFileInfo(p.target).path()) && swap.setAside(p.target);
        // A restored table must not meet the index of the table it replaces.
        if (ok && backupRestoreIsTable(p.name)) {
            const QFileInfo t(p.target);
            ok = swap.setAside(
                paths::resolve(t.path() + QLatin1Char('/') + t.completeBaseName() + QStringLiteral(".NSX")));
        }
        ok = ok && swap.place(p.staged, p.target);
        if (!ok) {
            swap.undo();
            return refuse(QStringLiteral("파일을 옮기는 중에 문제가 발생하여 원래의 자료로 되돌렸습니다 : ") +
                          p.name);
        }
    }
    result.restored = true;
    result.files = int(plan.size());
    return result;
}

} // namespace qb::admin
