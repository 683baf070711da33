#include "core/tables/TableOpen.h"

#include "core/tables/EngineError.h"

#include "core/tables/DataSet.h"
#include "core/kit/error.h"
#include "core/module/xModule.h"
#include "platform/fs/paths.h"
#include "platform/xbase/create.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace qb::tables {

namespace {

// Builds the table's tags in an exclusive open. A build that fails leaves no
// index file behind: a partial one would be taken for the table's index. When
// the exclusive open is refused, the index being built is someone else's.
void buildIndex(const TableDef& def, DataSet& ds) {
    ds.close();
    ds.setOrder(0);
    ds.setExclusive(true);
    bool opened = false;
    try {
        ds.open();
        opened = true;
        ds.createTags(def.tags);
        ds.close();
    } catch (...) {
        const QString index = ds.indexPath();
        try {
            ds.close();
        } catch (...) {
        }
        if (opened) QFile::remove(index);
        ds.setExclusive(false);
        throw;
    }
    ds.setExclusive(false);
}

// Steps common to every routine that builds an index: the data set is bound to
// `folder` and `fileName`; then rebuild, build, commit level, open, order.
void bindAndOpen(const TableDef& def, const QString& folder, const QString& fileName, DataSet& ds,
                 bool commit, bool rebuild) {
    ds.setDatabaseName(folder);
    ds.setTableName(fileName);
    if (def.encrypted() && !ds.hasPassword()) ds.setPassword(def.password);
    const QString index = TablePath{folder, fileName}.indexPath();
    if (def.kind.rebuild && rebuild && paths::exists(index)) QFile::remove(index);
    if (!paths::exists(index) && !def.tags.isEmpty()) buildIndex(def, ds);
    ds.setExclusive(false);
    ds.setCommitLevel(commitLevelFor(def, commit));
    ds.setOrder(0);
    ds.open();
    try {
        ds.setOrder(def.defaultOrder);
    } catch (...) {
        // An index without the table's tags (another program's, a damaged
        // one) is repaired by the system check; until then the table stays shut.
        ds.close();
        throw;
    }
}

void openTableOnly(const TableDef& def, const QString& folder, DataSet& ds, bool commit) {
    // Opened shared like every other table (the routine of the equipment
    // captions is the one that says so; no caller opens the others exclusively).
    if (ds.exclusive()) ds.setExclusive(false);
    ds.setCommitLevel(commitLevelFor(def, commit));
    ds.setDatabaseName(folder);
    if (ds.tableName().isEmpty()) ds.setTableName(def.fileName());
    if (def.encrypted() && !ds.hasPassword()) ds.setPassword(def.password);
    ds.open();
}

void addFields(xbase::TableCreator& creator, const TableDef& def, const QString& path) {
    for (const xbase::FieldDesc& f : def.fields) {
        const xbase::Status s = creator.addField({f.name, f.type, f.length, f.decimals});
        if (!s) raiseEngineError(s, path, QString::fromLatin1(f.name));
    }
}

} // namespace

xbase::CommitLevel commitLevelFor(const TableDef& def, bool commitFlag) {
    const bool full = def.commitFollowsAutoSave ? xAutoSave() : (commitFlag && xAutoSave());
    return full ? xbase::CommitLevel::Full : xbase::CommitLevel::Normal;
}

void openTable(const TableDef& def, const QString& folder, DataSet& ds, bool commit, bool rebuild) {
    Q_ASSERT(!def.kind.perPeriod);
    if (def.closesOpenDataSet) ds.close();
    const QString where = tableFolder(def, folder);
    if (def.kind.openOnly) {
        openTableOnly(def, where, ds, commit);
        return;
    }
    QString fileName = def.fileName();
    if (def.kind.nameFromDataSet && !ds.tableName().isEmpty()) fileName = ds.tableName();
    bindAndOpen(def, where, fileName, ds, commit, rebuild);
}

namespace {

xbase::Status makePeriodTable(const TableDef& def, const QString& path) {
    xbase::TableCreator creator;
    xbase::Status s = creator.begin(paths::native(path), int(def.fields.size()));
    if (!s) return s;
    addFields(creator, def, path);
    return creator.execute();
}

void openPeriod(const TableDef& def, DataSet& ds, bool commit, bool rebuild,
                const std::optional<TablePath>& place, const QString& period) {
    ds.close();
    if (!place) throw Error(QStringLiteral("Invalid period \"%1\" for %2").arg(period, def.routine));
    // One level: the data folder itself must be there.
    if (!paths::isDir(place->folder)) QDir().mkdir(place->folder);
    const TablePath path{paths::native(place->folder), place->file};
    if (!paths::exists(path.path())) {
        // An index left from a table of that name that is gone is not this one's.
        const xbase::Status made = makePeriodTable(def, path.path());
        if (made) QFile::remove(path.indexPath());
        // A table that cannot be made in a folder that is there (a full disk,
        // no right to write) is said with its reason; one another PC made
        // meanwhile opens, and a folder that is gone is told as a missing table.
        else if (!paths::exists(path.path()) && paths::isDir(path.folder))
            raiseEngineError(made, path.path());
        ds.close();
    }
    bindAndOpen(def, path.folder, QFileInfo(path.path()).fileName(), ds, commit, rebuild);
}

} // namespace

void openPeriodTable(const TableDef& def, const QString& dataFolder, DataSet& ds, bool commit, bool rebuild,
                     const QString& period) {
    openPeriod(def, ds, commit, rebuild, periodPath(def, dataFolder, period), period);
}

void openPeriodTable(const TableDef& def, const QString& dataFolder, DataSet& ds, bool commit, bool rebuild,
                     int year) {
    openPeriod(def, ds, commit, rebuild, periodPath(def, dataFolder, year), QString::number(year));
}

bool createPeriodTable(const TableDef& def, const QString& path) {
    return bool(makePeriodTable(def, path));
}

void createTableFile(const TableDef& def, const QString& path) {
    xbase::CreateOptions options;
    options.password = def.password;
    xbase::TableCreator creator;
    xbase::Status s = creator.begin(paths::native(path), int(def.fields.size()), options);
    if (!s) raiseEngineError(s, path);
    addFields(creator, def, path);
    s = creator.execute();
    if (!s) raiseEngineError(s, path);
}

// ---------------------------------------------------------------- data folders

void appendInitialRows(const TableDef& def, DataSet& ds) {
    for (const FixedRow& row : def.initialRows) {
        ds.append([&row](DataSet& d) {
            for (const FieldValue& v : row) {
                if (v.value.typeId() == QMetaType::QString)
                    d.setField(QString::fromLatin1(v.field), v.value.toString());
                else
                    d.setInteger(QString::fromLatin1(v.field), v.value.toLongLong());
            }
        });
    }
}

bool holdsCatalogueTables(const QString& dataFolder) {
    for (const TableDef* def : dataFolderTables())
        if (paths::exists(tablePath(*def, dataFolder).path())) return true;
    return false;
}

FolderCompletion createMissingTables(const QString& dataFolder) {
    FolderCompletion result;
    try {
        for (const TableDef* def : dataFolderTables()) {
            const TablePath place = tablePath(*def, dataFolder);
            const QString path = place.path();
            if (paths::exists(path)) continue;
            // An index left without its table belongs to nothing now.
            const QString index = place.indexPath();
            if (paths::exists(index) && !QFile::remove(index))
                throw Error(QStringLiteral("자료파일 없이 남아있는 색인파일을 지울 수 없어 자료파일을 만들지 "
                                           "못했습니다.\r다른 프로그램이 이 파일을 사용중인지, 자료폴더에 쓸 수 "
                                           "있는지 확인한 후 다시 작업하십시요.\r\r%1")
                                .arg(paths::toNative(index)));
            createTableFile(*def, path);
            result.created.append(def->fileName());
            DataSet ds;
            openTable(*def, dataFolder, ds, false, false);
            appendInitialRows(*def, ds);
            ds.close();
        }
    } catch (const Error& e) {
        result.error = e.text();
    }
    return result;
}

} // namespace qb::tables
