// The open routines: every catalogue table through its own routine, the
// index built when missing, commit levels, rebuild, period tables, the audit log.
#include "core/tables/tables_support.h"

#include "common/full_disk.h"

#include "core/kit/error.h"
#include "core/tables/uLibQB.h"
#include "core/tables/uLibZN.h"
#include "core/tables/uZNEvent.h"
#include "core/tables/xSystemZN.h"
#include "platform/seams/clock.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <gtest/gtest.h>

using qb::tables::DataSet;
using qb::tables::TableDef;
using qb::xbase::CommitLevel;

namespace {

// Every routine by its name, so that a catalogue row without one shows up.
using Routine = std::function<void(const QString&, DataSet&, bool, bool)>;
const QHash<QString, Routine>& routines() {
    static const QHash<QString, Routine> map = {
        {"OpenQBM", OpenQBM},
        {"OpenQBH", OpenQBH},
        {"OpenQBD", OpenQBD},
        {"OpenQBS", OpenQBS},
        {"OpenQBG", OpenQBG},
        {"OpenQBC", OpenQBC},
        {"OpenQBB", OpenQBB},
        {"OpenQBP", OpenQBP},
        {"OpenQBT", OpenQBT},
        {"OpenZNEVENT", OpenZNEVENT},
        {"OpenZNWITH", OpenZNWITH},
        {"OpenZNPASS21", OpenZNPASS21},
        {"OpenZNBACK", OpenZNBACK},
        {"OpenZIPCODE", OpenZIPCODE},
        {"OpenPOSTCODE", OpenPOSTCODE},
        {"OpenZIPAREA", OpenZIPAREA},
        {"OpenZNC", OpenZNC},
        {"OpenZNM", OpenZNM},
        {"OpenZNLST", OpenZNLST},
        {"OpenZNCOM", OpenZNCOM},
        {"OpenZNCOMT", OpenZNCOMT},
        {"OpenHJDOC", OpenHJDOC},
        {"OpenZNCMEM", OpenZNCMEM},
        {"OpenZNFRONT", OpenZNFRONT},
        {"OpenZNMODEL", OpenZNMODEL},
        {"OpenZNREL", OpenZNREL},
        {"OpenZNDOC", OpenZNDOC},
        {"OpenZNGJ", OpenZNGJ},
        {"OpenZNGJS", OpenZNGJS},
        {"OpenZNFAM", OpenZNFAM},
        {"OpenZNMS", OpenZNMS},
        {"OpenZNSMS", OpenZNSMS},
        {"OpenZNMAIL", OpenZNMAIL},
        {"OpenZNECASH", OpenZNECASH},
        {"OpenZNTAX", OpenZNTAX},
        {"OpenZNTAXB", OpenZNTAXB},
        {"OpenZNCIDT", OpenZNCIDT},
        {"OpenZNCID", OpenZNCID},
        {"OpenZNBANK", OpenZNBANK},
        {"OpenZNG", OpenZNG},
        {"OpenZNLENT", OpenZNLENT},
        {"OpenZNL", OpenZNL},
        {"OpenZNCARD", OpenZNCARD},
        {"OpenZND", OpenZND},
        {"OpenHJDOCLST", OpenHJDOCLST},
        {"OpenZNRASA", OpenZNRASA},
        {"OpenZNCCM", OpenZNCCM},
        {"OpenZNSONG", OpenZNSONG},
        {"OpenZNCMS", OpenZNCMS},
        {"OpenZNCMSH", OpenZNCMSH},
        {"OpenZNCMSB", OpenZNCMSB},
        {"OpenZNCMSP", OpenZNCMSP},
        {"OpenZNCMSD", OpenZNCMSD},
        {"OpenZNCMSBK", OpenZNCMSBK},
        {"OpenZNTRANS", OpenZNTRANS},
        {"OpenZNSYNC", OpenZNSYNC},
        // The courier codes are opened by their window, through the same opener.
        {"OpenZNSONGTR",
         [](const QString& folder, DataSet& ds, bool commit, bool rebuild) {
             qb::tables::openTable(qb::tables::table(u"ZNSONGTR"), folder, ds, commit, rebuild);
         }},
    };
    return map;
}

QStringList expectedTags(const TableDef& def) {
    QStringList list;
    for (const qb::tables::TagDef& t : def.tags)
        list << QString::fromLatin1(t.name.toUpper() + '=' + t.expression + (t.descending ? " desc" : ""));
    return list;
}

// Fields as "NAME C10.0".
QStringList fieldList(const QList<qb::xbase::FieldDesc>& fields) {
    QStringList list;
    for (const qb::xbase::FieldDesc& f : fields)
        list << QStringLiteral("%1 %2%3.%4")
                    .arg(QString::fromLatin1(f.name))
                    .arg(f.type)
                    .arg(f.length)
                    .arg(f.decimals);
    return list;
}
QStringList fieldList(qb::tables::DataSet& ds) {
    return fieldList(ds.table().schema().fields);
}
QStringList fieldList(const TableDef& def) {
    return fieldList(def.fields);
}

} // namespace

// Without its ".NSX" every table gets exactly its tags, in order, and opens on
// its default order; open-only routines build nothing.
TEST(TablesOpen, EveryRoutineBuildsItsTagsAndSelectsItsOrder) {
    TablesFixture fx;
    const QString zipcode = fx.path("ZIPCODE");
    for (const TableDef& def : qb::tables::catalogue()) {
        if (def.kind.perPeriod) continue;
        SCOPED_TRACE(def.routine.toStdString() + " " + def.name.toStdString());
        const auto proc = routines().value(def.routine);
        ASSERT_TRUE(proc) << "no routine";
        // Postcode tables lie in <program>\ZIPCODE, whatever folder is passed.
        const bool zip = def.provision == qb::tables::Provision::Shipped;
        fx.create(def.name, zip ? zipcode : fx.data());
        DataSet ds;
        if (def.kind.nameFromDataSet) ds.setTableName(def.fileName());
        proc(fx.data(), ds, false, false);
        EXPECT_TRUE(ds.active());
        EXPECT_FALSE(ds.exclusive());
        EXPECT_EQ(QFileInfo(ds.path()).path(), zip ? zipcode : fx.data());
        EXPECT_EQ(QFileInfo(ds.indexPath()).exists(), !def.kind.openOnly);
        EXPECT_EQ(tagList(ds), expectedTags(def));
        EXPECT_EQ(ds.order(), def.defaultOrder);
        EXPECT_EQ(fieldList(ds), fieldList(def));
        ds.close();
        // Opened again, the index is used as it is; without automatic saving
        // no table opens with the full commit level, whatever the caller asks.
        const QDateTime built = QFileInfo(ds.indexPath()).lastModified();
        fx.setAutoSave("0");
        proc(fx.data(), ds, true, false);
        EXPECT_EQ(tagList(ds), expectedTags(def));
        EXPECT_EQ(QFileInfo(ds.indexPath()).lastModified(), built);
        EXPECT_EQ(ds.commitLevel(), CommitLevel::Normal);
        ds.close();
        fx.setAutoSave("1");
    }
    for (const QString& routine : routines().keys())
        EXPECT_TRUE(qb::tables::findTable(routine.mid(4)) || routine == "OpenZIPAREA") << qPrintable(routine);
}

TEST(TablesOpen, CommitLevelFromTheFlagAndAutoSave) {
    const struct {
        const char* mode; // nullptr: no settings file
        bool flag;
        CommitLevel level;
        CommitLevel users; // the users table follows AutoSaveMode alone
    } cases[] = {
        {nullptr, true, CommitLevel::Full, CommitLevel::Full},
        {nullptr, false, CommitLevel::Normal, CommitLevel::Full},
        {"1", true, CommitLevel::Full, CommitLevel::Full},
        {"1", false, CommitLevel::Normal, CommitLevel::Full},
        {"", true, CommitLevel::Full, CommitLevel::Full},
        {"0", true, CommitLevel::Normal, CommitLevel::Normal},
        {"0", false, CommitLevel::Normal, CommitLevel::Normal},
    };
    for (const auto& c : cases) {
        TablesFixture fx;
        if (c.mode) fx.setAutoSave(c.mode);
        fx.create(u"QBM");
        fx.create(u"ZNPASS21");
        DataSet qbm, users;
        OpenQBM(fx.data(), qbm, c.flag, false);
        OpenZNPASS21(fx.data(), users, c.flag, false);
        EXPECT_EQ(qbm.commitLevel(), c.level) << (c.mode ? c.mode : "none") << " " << c.flag;
        EXPECT_EQ(users.commitLevel(), c.users) << (c.mode ? c.mode : "none") << " " << c.flag;
    }
}

// A routine that honours the rebuild flag builds the index again; the others
// keep the one there is.
TEST(TablesOpen, RebuildFlag) {
    TablesFixture fx;
    auto foreignIndex = [&](const char* name, const char* expression) {
        fx.create(QString::fromLatin1(name));
        DataSet ds(QString::fromLatin1(name) + ".DBF");
        ds.setDatabaseName(fx.data());
        ds.open();
        ds.createTags({{"ODD", expression, false}});
    };
    foreignIndex("ZNC", "ZNM01");
    DataSet znc;
    EXPECT_NE(errorOf([&] { OpenZNC(fx.data(), znc, false, false); }), "")
        << "the default order is missing from that index";
    EXPECT_FALSE(znc.active());
    OpenZNC(fx.data(), znc, false, true);
    EXPECT_EQ(tagList(znc), expectedTags(qb::tables::table(u"ZNC")));
    EXPECT_EQ(znc.order(), 3);
    EXPECT_EQ(znc.tagName(3), "ZNM05");

    foreignIndex("QBM", "QBM01");
    DataSet qbm;
    OpenQBM(fx.data(), qbm, false, true);
    EXPECT_EQ(tagList(qbm), QStringList({"ODD=QBM01"}));
}

// Tags are built only under exclusive use; the routine fails while another
// user has the table open, and leaves neither a half index nor an exclusive
// data set behind.
TEST(TablesOpen, IndexBuildRefusedWhileTheTableIsInUse) {
    TablesFixture fx;
    fx.create(u"QBH");
    DataSet user("QBH.DBF");
    user.setDatabaseName(fx.data());
    user.open();
    DataSet ds;
    EXPECT_NE(errorOf([&] { OpenQBH(fx.data(), ds, true, false); }), "");
    EXPECT_FALSE(ds.active());
    EXPECT_FALSE(ds.exclusive());
    EXPECT_FALSE(QFileInfo::exists(fx.path("QBH.NSX")));
    user.close();
    OpenQBH(fx.data(), ds, true, false);
    EXPECT_EQ(ds.tagCount(), 6);
}

TEST(TablesOpen, MissingTablesAndPostcodeFolders) {
    TablesFixture fx;
    DataSet ds;
    const QString error = errorOf([&] { OpenQBM(fx.data(), ds, false, false); });
    EXPECT_NE(error.indexOf("QBM.DBF", 0, Qt::CaseInsensitive), -1) << qPrintable(error);
    EXPECT_FALSE(ds.active());

    // POSTCODE.DBF comes from <program>\ZIPCODE only when ZIPCODE.DBF lies there.
    const QString other = fx.path("OTHER");
    fx.create(u"POSTCODE", other);
    OpenPOSTCODE(other, ds, false, false);
    EXPECT_EQ(QFileInfo(ds.path()).path(), other);
    ds.close();
    fx.create(u"POSTCODE", fx.path("ZIPCODE"));
    fx.create(u"ZIPCODE", fx.path("ZIPCODE"));
    OpenPOSTCODE(other, ds, false, false);
    EXPECT_EQ(QFileInfo(ds.path()).path(), fx.path("ZIPCODE"));
    ds.close();

    // The province tables: the data set names the file, under the folder passed.
    fx.create(u"ZIPJJ", fx.path("ZIPCODE"));
    DataSet area("ZIPJJ.DBF");
    OpenZIPAREA(fx.data(), area, false, false);
    EXPECT_EQ(area.path(), fx.path("ZIPCODE/ZIPJJ.DBF"));
    EXPECT_EQ(tagList(area), QStringList({"ETC=ETC"}));
    DataSet none;
    EXPECT_NE(errorOf([&] { OpenZIPAREA(fx.data(), none, false, false); }), "");
}

TEST(TablesOpen, PeriodTablesAreCreatedOnFirstUse) {
    TablesFixture fx;
    DataSet ds;
    OpenCOINDB(fx.data(), ds, true, false, "200610");
    EXPECT_EQ(ds.path(), fx.path("COIN/DB200610.DBF"));
    EXPECT_EQ(fieldList(ds), fieldList(qb::tables::table(u"OpenCOINDB")));
    EXPECT_EQ(tagList(ds), QStringList({"ZNB01=ZNB01", "ZNB02=ZNB02+ZNB03+ZNB01", "ZNB03=ZNB03"}));
    EXPECT_EQ(ds.order(), 1);
    EXPECT_EQ(ds.recCount(), 0);
    ds.append([](DataSet& d) { d.setField("ZNB02", "10월 입금"); });

    // Opening again (the routine closes the open data set first) keeps the table.
    OpenCOINDB(fx.data(), ds, true, false, "200610");
    EXPECT_EQ(ds.recCount(), 1);
    OpenCOINDB(fx.data(), ds, true, true, "200610"); // rebuild honoured
    EXPECT_EQ(ds.tagCount(), 3);
    ds.setOrderTag("ZNB02");
    EXPECT_TRUE(ds.seek("10월"));

    OpenTIMEZN(fx.data(), ds, false, false, 2006);
    EXPECT_EQ(ds.path(), fx.path("TIME/ZN2006.DBF"));
    EXPECT_EQ(ds.table().schema().fields.size(), 65);
    EXPECT_EQ(ds.recCount(), 0);
    EXPECT_TRUE(QFileInfo::exists(fx.path("TIME/ZN2006.SMT")));

    OpenDOCAUT(fx.data(), ds, false, false, "7");
    EXPECT_EQ(tagList(ds), QStringList({"DAUT02=DAut02+DAut01 desc"}));

    // Every family: its folder, fields, tags and order 1.
    const struct {
        std::function<void(DataSet&)> open;
        const char* routine;
        const char* file;
    } families[] = {
        {[&](DataSet& d) { OpenCOINDB(fx.data(), d, false, false, "200611"); }, "OpenCOINDB",
         "COIN/DB200611.DBF"},
        {[&](DataSet& d) { OpenTIMEZN(fx.data(), d, false, false, 2008); }, "OpenTIMEZN", "TIME/ZN2008.DBF"},
        {[&](DataSet& d) { OpenBILL(fx.data(), d, false, false, "200610"); }, "OpenBILL", "BILL/M200610.DBF"},
        {[&](DataSet& d) { OpenDOCPAY(fx.data(), d, false, false, "20061001"); }, "OpenDOCPAY",
         "DOCPAY/p20061001.DBF"},
        {[&](DataSet& d) { OpenDOCMEM(fx.data(), d, false, false, "20061001"); }, "OpenDOCMEM",
         "DOCMEM/m20061001.DBF"},
        {[&](DataSet& d) { OpenDOCAUT(fx.data(), d, false, false, "20061001"); }, "OpenDOCAUT",
         "DOCAUT/a20061001.DBF"},
    };
    for (const auto& f : families) {
        const TableDef& def = qb::tables::table(QString::fromLatin1(f.routine));
        f.open(ds);
        EXPECT_EQ(ds.path(), fx.path(f.file)) << f.routine;
        EXPECT_EQ(fieldList(ds), fieldList(def)) << f.routine;
        EXPECT_EQ(tagList(ds), expectedTags(def)) << f.routine;
        EXPECT_EQ(ds.order(), 1) << f.routine;
    }

    // A table created anew does not take over an index that was left behind.
    QFile::copy(fx.path("COIN/DB200610.NSX"), fx.path("COIN/DB200612.NSX"));
    OpenCOINDB(fx.data(), ds, true, false, "200612");
    EXPECT_EQ(ds.recCount(), 0);
    EXPECT_EQ(ds.orders().check().value(), QStringList());

    // A bad period names no file; an existing table is never created again.
    for (const char* bad : {"2006-10", "../x", "20061"})
        EXPECT_NE(errorOf([&] { OpenCOINDB(fx.data(), ds, false, false, bad); }), "") << bad;
    EXPECT_FALSE(ds.active());
    DataSet spare;
    EXPECT_FALSE(CreateCOINDB(spare, fx.path("COIN/DB200610.DBF")));
    EXPECT_TRUE(CreateTIMEZN(spare, fx.path("TIME/ZN2007.DBF")));
    EXPECT_FALSE(CreateBILL(spare, fx.path("NOFOLDER/M200610.DBF")));

    // The data folder itself must exist: only one level is created.
    EXPECT_NE(errorOf([&] { OpenCOINDB(fx.path("GONE"), ds, false, false, "200611"); }), "");
    EXPECT_FALSE(QFileInfo::exists(fx.path("GONE")));
}

// A month's table that a full disk does not let be made is said with its
// reason, not as a missing table of a folder to check; once there is room
// the same open makes it.
TEST(TablesOpen, APeriodTableThatCannotBeMadeSaysWhy) {
    QB_ON_FULL_DISK();
    TablesFixture fx;
    ASSERT_TRUE(QDir().mkpath(fx.path("COIN")));
    DataSet ds;
    QString error;
    {
        fulldisk::Full full(fx.path("COIN"));
        error = errorOf([&] { OpenCOINDB(fx.data(), ds, true, false, "202405"); });
    }
    EXPECT_TRUE(error.contains(QStringLiteral("사유 : 디스크 공간 부족"))) << qPrintable(error);
    EXPECT_TRUE(error.contains("DB202405.DBF")) << qPrintable(error);
    EXPECT_FALSE(error.contains(QStringLiteral("자료폴더(서버지정)를 확인"))) << qPrintable(error);
    EXPECT_FALSE(ds.active());
    EXPECT_FALSE(QFileInfo::exists(fx.path("COIN/DB202405.DBF")));
    OpenCOINDB(fx.data(), ds, true, false, "202405");
    EXPECT_TRUE(ds.active());
}

TEST(TablesOpen, AuditLog) {
    TablesFixture fx;
    fx.create(u"ZNEVENT");
    qb::Clock::setFixed(QDateTime(QDate(2006, 10, 9), QTime(14, 5, 33)));
    DataSet log("ZNEVENT.DBF");
    OpenZNEVENT(fx.data(), log, true, false);
    EXPECT_EQ(tagList(log), QStringList({"ZNEVENT01=ZNEVENT01", "ZNEVENT05=ZNEVENT05"}));
    AddZNEvent("QBM", "입력", "        12", log);
    AddZNEvent("ONE", "변경", "        12", log, "        13");
    ASSERT_EQ(log.recCount(), 2);
    const char* fields[] = {"ZNEVENT01", "ZNEVENT02", "ZNEVENT03", "ZNEVENT04",
                            "ZNEVENT05", "ZNEVENT06", "ZNEVENT07"};
    QStringList first, second;
    log.go(1);
    for (const char* f : fields)
        first << log.field(f);
    log.go(2);
    for (const char* f : fields)
        second << log.field(f);
    EXPECT_EQ(first, QStringList({"2006.10.09", "14:05", "QBM", "입력", "        12", "          ",
                                  "DOLVEN        "}));
    EXPECT_EQ(second[2], "ONE");
    EXPECT_EQ(second[5], "        13");
    log.close();

    // A data set that names no file opens the log under its own name.
    DataSet unnamed;
    OpenZNEVENT(fx.data(), unnamed, false, false);
    EXPECT_EQ(unnamed.recCount(), 2);
}
