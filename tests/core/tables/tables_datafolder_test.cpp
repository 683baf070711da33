// New data folders: every missing table of the catalogue created empty with
// its index, the question for a folder that holds no table, nothing touched twice.
#include "core/tables/tables_support.h"

#include "core/kit/xMessage.h"
#include "core/tables/uLibQB.h"
#include "core/tables/uLibZN.h"
#include "core/tables/xDataFolder.h"
#include "core/module/xModule.h"
#include "common/files.h"
#include "platform/fs/paths.h"

#include <QDir>
#include <QFileInfo>

#include <ctime>
#include <sys/time.h>

#include <gtest/gtest.h>

using qb::tables::DataSet;
using qb::tables::TableDef;

namespace {

QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

QStringList dataFolderFiles() {
    QStringList names;
    for (const TableDef* def : qb::tables::dataFolderTables())
        names << def->fileName();
    return names;
}

} // namespace

TEST(TablesDataFolder, AnEmptyFolderBecomesACompleteDataFolder) {
    TablesFixture fx;
    const qb::tables::FolderCompletion done = qb::tables::createMissingTables(fx.data());
    EXPECT_EQ(done.error, "");
    EXPECT_EQ(done.created, dataFolderFiles());

    for (const TableDef* def : qb::tables::dataFolderTables()) {
        SCOPED_TRACE(def->name.toStdString());
        EXPECT_TRUE(QFileInfo::exists(fx.path(def->fileName())));
        EXPECT_EQ(QFileInfo::exists(fx.path(def->indexFileName())), !def->tags.isEmpty());
        EXPECT_EQ(QFileInfo::exists(fx.path(def->memoFileName())), def->hasMemo());
        DataSet ds;
        if (def->kind.nameFromDataSet) ds.setTableName(def->fileName());
        qb::tables::openTable(*def, fx.data(), ds, false, false);
        EXPECT_EQ(ds.tagCount(), def->tags.size());
        EXPECT_EQ(ds.table().schema().fields.size(), def->fields.size());
        EXPECT_EQ(ds.recCount(), def->initialRows.size());
    }
    // Shipped data is not made up.
    for (const char* name : {"ZIPCODE.DBF", "POSTCODE.DBF", "ZNSONGTR.DBF", "ZIPSW.DBF"})
        EXPECT_FALSE(QFileInfo::exists(fx.path(name))) << name;
    EXPECT_FALSE(QFileInfo::exists(fx.path("ZIPCODE")));

    // The order statuses in SEQ order, with their notes and colours.
    DataSet qbs;
    OpenQBS(fx.data(), qbs, false, false);
    QStringList states;
    for (qbs.goTop(); !qbs.eof(); qbs.skip(1)) {
        states << qbs.field("SEQ") + qbs.field("STAT");
        EXPECT_FALSE(qbs.fieldTrim("BIGO").isEmpty());
        EXPECT_NE(qbs.integer("COLOR"), qbs.integer("FCOLOR"));
    }
    EXPECT_EQ(states, QStringList({"0001접수", "0002입금", "0003후불", "0004완결", "0005미결", "0006취소"}));
    EXPECT_TRUE(qbs.seek("0003"));
    qbs.setOrderTag("STAT");
    EXPECT_TRUE(qbs.seek("미결"));
    EXPECT_EQ(qbs.field("SEQ"), "0005");

    // The users table is encrypted with its fixed password and opens through its routine.
    QFile users(fx.path("ZNPASS21.DBF"));
    ASSERT_TRUE(users.open(QIODevice::ReadOnly));
    EXPECT_EQ(quint8(users.read(1).at(0)), 0x06);
    users.close();
    DataSet pass;
    OpenZNPASS21(fx.data(), pass, true, false);
    pass.append([](DataSet& d) {
        d.setField("USERNAME", "관리자");
        d.setField("USERID", "ADMIN");
    });
    pass.close();
    OpenZNPASS21(fx.data(), pass, true, false);
    pass.goTop();
    EXPECT_EQ(pass.fieldTrim("USERNAME"), "관리자");
    pass.close();
    DataSet noPassword("ZNPASS21.DBF");
    noPassword.setDatabaseName(fx.data());
    EXPECT_THROW(noPassword.open(), qb::Error);

    // A second pass creates nothing and changes nothing.
    const QByteArray before = digestOf(fx.data());
    const qb::tables::FolderCompletion again = qb::tables::createMissingTables(fx.data());
    EXPECT_TRUE(again.created.isEmpty());
    EXPECT_EQ(again.error, "");
    EXPECT_EQ(digestOf(fx.data()), before);
}

// Only what is missing is made; a table that is there keeps its records, and
// an index left without its table is not taken for the new table's.
TEST(TablesDataFolder, ExistingTablesAreNeverTouched) {
    TablesFixture fx;
    fx.create(u"QBM");
    DataSet qbm;
    OpenQBM(fx.data(), qbm, true, false);
    qbm.append([](DataSet& d) { d.setField("QBM01", "         1"); });
    qbm.close();
    const QByteArray dbf = [&] {
        QFile f(fx.path("QBM.DBF"));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    {
        // A stray index of a table that is gone.
        fx.create(u"QBH");
        DataSet qbh("QBH.DBF");
        qbh.setDatabaseName(fx.data());
        qbh.open();
        qbh.createTags({{"STRAY", "QBH02", false}});
    }
    QFile::remove(fx.path("QBH.DBF"));

    const qb::tables::FolderCompletion done = qb::tables::createMissingTables(fx.data());
    EXPECT_FALSE(done.created.contains("QBM.DBF"));
    EXPECT_TRUE(done.created.contains("QBH.DBF"));
    EXPECT_EQ(done.created.size(), dataFolderFiles().size() - 1);
    QFile f(fx.path("QBM.DBF"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), dbf);
    DataSet qbh;
    OpenQBH(fx.data(), qbh, false, false);
    EXPECT_EQ(qbh.tagCount(), 6);
    EXPECT_EQ(qbh.tagName(1), "QBH01");
}

TEST(TablesDataFolder, AFailureStopsWithTheEngineText) {
    TablesFixture fx;
    // Something in the way of ZNLST's memo file.
    QDir().mkpath(fx.path("ZNLST.SMT/x"));
    const qb::tables::FolderCompletion done = qb::tables::createMissingTables(fx.data());
    EXPECT_NE(done.error.indexOf("ZNLST.SMT"), -1) << qPrintable(done.error);
    const QStringList all = dataFolderFiles();
    EXPECT_EQ(done.created, all.mid(0, all.indexOf("ZNLST.DBF"))) << "what was made before stays";
    EXPECT_FALSE(QFileInfo::exists(fx.path("ZNLST.DBF")));

    // The user hears of both.
    qb::kit::MessageScript script;
    QDir(fx.path("ZNLST.SMT")).removeRecursively();
    QDir().mkpath(fx.path("ZNGJ.SMT/x"));
    const QStringList made = xPrepareDataFolder(fx.data());
    EXPECT_TRUE(made.contains("ZNLST.DBF"));
    EXPECT_FALSE(made.contains("ZNGJ.DBF"));
    ASSERT_EQ(script.count(), 1);
    EXPECT_TRUE(script.last().startsWith(xCreatedTablesText(made))) << qPrintable(script.last());
    EXPECT_TRUE(script.last().contains("ZNGJ.SMT"));
}

// The entry point the program calls at start and after the data folder changed.
TEST(TablesDataFolder, PrepareAsksOnlyForAFolderWithoutTables) {
    TablesFixture fx;
    qb::kit::MessageScript script;

    // The program's own folder, as the settings name it by default (upper
    // case): no question, and one line that a new data folder was made (a new
    // shop has no use for the list of every table).
    const QStringList first = xPrepareDataFolder(xServerName());
    EXPECT_EQ(first, dataFolderFiles());
    ASSERT_EQ(script.count(), 1);
    EXPECT_EQ(script.shown()[0].kind, qb::kit::BoxKind::Message);
    EXPECT_EQ(script.last(), xNewDataFolderText(qb::paths::native(xServerName())));
    EXPECT_TRUE(script.last().startsWith("새 자료폴더를 만들었습니다: ")) << qPrintable(script.last());
    EXPECT_FALSE(script.last().contains('\r'));

    // A second start creates nothing and says nothing.
    script.clear();
    EXPECT_TRUE(xPrepareDataFolder(fx.data()).isEmpty());
    EXPECT_EQ(script.count(), 0);

    // A folder named in the settings that holds none of the tables: asked; no
    // leaves it as it was, also when it does not exist.
    const QString empty = fx.path("SHOP");
    QDir().mkpath(empty);
    script.answer(false);
    EXPECT_TRUE(xPrepareDataFolder(empty).isEmpty());
    ASSERT_EQ(script.count(), 1);
    EXPECT_EQ(script.shown()[0].kind, qb::kit::BoxKind::Question);
    EXPECT_EQ(script.last(), "선택한 폴더에 자료가 없습니다. 새 자료폴더로 만들겠습니까 ?");
    EXPECT_TRUE(filesIn(empty).isEmpty());
    script.answer(false);
    EXPECT_TRUE(xPrepareDataFolder(fx.path("TYPO/SHOP")).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(fx.path("TYPO")));

    // Yes fills it, and says so in a line.
    script.clear();
    script.answer(true);
    EXPECT_EQ(xPrepareDataFolder(empty), dataFolderFiles());
    EXPECT_EQ(script.count(), 2);
    EXPECT_EQ(script.last(), xNewDataFolderText(empty));
    for (const QString& name : dataFolderFiles())
        EXPECT_TRUE(QFileInfo::exists(empty + '/' + name)) << qPrintable(name);

    // A folder with some of the tables is completed without a question, and
    // told which it lacked.
    const QString partial = fx.path("PART");
    fx.create(u"QBM", partial);
    script.clear();
    const QStringList made = xPrepareDataFolder(partial);
    EXPECT_EQ(made.size(), dataFolderFiles().size() - 1);
    ASSERT_EQ(script.count(), 1);
    EXPECT_EQ(script.shown()[0].kind, qb::kit::BoxKind::Message);
    EXPECT_EQ(script.last(), xCreatedTablesText(made));
    EXPECT_EQ(script.unanswered(), 0);
}

// Opening the data folder removes the new files that writes a kill stopped
// left in it and in its folders; a file written a moment ago (maybe by
// another PC right now) stays.
TEST(TablesDataFolder, OpeningRemovesWhatKilledWritesLeft) {
    TablesFixture fx;
    qb::kit::MessageScript script;
    ASSERT_TRUE(QDir().mkpath(fx.path("MEMO")));
    const QString left = fx.path(".ZNCOLOR.INI.00c0ffee00c0ffee.new");
    const QString leftInMemo = fx.path("MEMO/.QBM-1.TXT.00c0ffee00c0ffee.new");
    const QString fresh = fx.path("MEMO/.QBM-2.TXT.1111111111111111.new");
    for (const QString& p : {left, leftInMemo, fresh})
        writeFile(p, "half written");
    const struct timeval old[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
    for (const QString& p : {left, leftInMemo})
        ASSERT_EQ(::utimes(QFile::encodeName(p).constData(), old), 0);
    xPrepareDataFolder(fx.data());
    EXPECT_FALSE(QFile::exists(left));
    EXPECT_FALSE(QFile::exists(leftInMemo));
    EXPECT_TRUE(QFile::exists(fresh));
}
