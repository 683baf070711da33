// The system check: the repair of every table and period table, what stops
// it, the deletion of all data behind its access code, and the removal of the
// index files after a restore.
#include "core/print_qstring.h"
#include "core/admin/admin_support.h"
#include "core/kit/kit_test_util.h"

#include "core/admin/SystemCheck.h"
#include "core/admin/TFormZNSystem.h"
#include "core/tables/uZNEvent.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>

#include <gtest/gtest.h>

using qb::admin::SystemCheck;
using qb::tables::DataSet;

namespace {

// Exercises the repair, the table list and the index removal on SystemCheck itself and the buttons
// on TFormZNSystem, then judges each run mostly by the files left in a ShopFolder. A repair needs
// its tables registered first, the family's and then the nine named here, because that order
// decides what has already been touched when a run stops. OtherProcess plays a second user holding
// a table, so it has to stay alive across the call under test. The window tests read the texts
// gathered in f.messages, which is cleared before a further step whose messages are counted.
const QStringList kProductTables = {"QBB.DBF", "QBC.DBF", "QBD.DBF", "QBG.DBF", "QBH.DBF",
                                    "QBM.DBF", "QBP.DBF", "QBS.DBF", "QBT.DBF"};

// The check window as the main window hands it over: the family's tables,
// then the product's nine.
void addProductTables(SystemCheck& check) {
    for (const QString& file : kProductTables) {
        const qb::tables::TableDef* def = &qb::tables::table(file);
        // The opener takes def by value because the variable ends with each pass of the loop,
        // while the check calls the opener only later, during the run.
        check.addTable(file, [def](const QString& folder, DataSet& ds, bool c, bool r) {
            qb::tables::openTable(*def, folder, ds, c, r);
        });
    }
}

// The table files of the data folder and of the period folders the check reopens.
QStringList tablesOf(const ShopFolder& f) {
    // Names are relative to the data folder: "QBM.DBF" for its own tables, "COIN/DB202401.DBF" for
    // a period table. They can go straight into f.path() and be compared with the exceptions in
    // the tests.
    QStringList files;
    for (const QString& folder :
         {QString(), QString("COIN"), QString("TIME"), QString("bill"), QString("DocPay"), QString("DocAut")})
        for (const QString& name : QDir(f.path(folder)).entryList({"*.DBF"}, QDir::Files))
            files << (folder.isEmpty() ? name : folder + '/' + name);
    return files;
}

// Swaps the last four characters, so "COIN/DB202401.DBF" gives "COIN/DB202401.NSX". The name must
// end in a three-letter extension with its dot.
QString indexOf(const QString& dbf) {
    return dbf.chopped(4) + ".NSX";
}

} // namespace

TEST(SystemCheckList, TheFamilysTablesInTheirOrder) {
    const QList<qb::admin::CheckEntry> family = qb::admin::familyCheckTables();
    // Has to be an ASSERT: the lines below index into the list and would read past the end of a
    // shorter one.
    ASSERT_EQ(family.size(), 43);
    EXPECT_EQ(family.first().fileName, "HJDOC.DBF");
    EXPECT_EQ(family[5].fileName, "ZNC.DBF");
    EXPECT_EQ(family.last().fileName, "ZNSYNC.DBF");
    SystemCheck check;
    // Additions beyond the limit are dropped without an error. The name repeats on purpose, as
    // equal names are not merged, and the empty opener does no harm because nothing is run.
    for (int i = 0; i < 120; ++i)
        check.addTable("T.DBF", {});
    EXPECT_EQ(check.tables().size(), SystemCheck::MaxTables);
}

TEST(SystemCheckRun, PacksEveryTableAndBuildsEachIndexAgain) {
    ShopFolder f;
    SystemCheck check;
    for (const qb::admin::CheckEntry& e : qb::admin::familyCheckTables())
        check.addTable(e.fileName, e.open);
    addProductTables(check);
    // A stale index must not survive: it would disagree with the packed records.
    QFile::remove(f.path("QBM.NSX"));
    // QFile::copy never overwrites, so the real index had to be removed first. QBM now carries an
    // index built over another table's records.
    QFile::copy(f.path("QBS.NSX"), f.path("QBM.NSX"));

    int maximum = 0;
    QStringList steps;
    ASSERT_TRUE(
        check.runCheck(f.data(), {[&](int m) { maximum = m; }, [&](const QString& t) { steps << t; }}))
        << check.problems().join('\n').toStdString();
    // The maximum announced to the progress display must equal the number of steps reported, or
    // the bar would stop short or run over.
    EXPECT_EQ(steps.size(), maximum);
    EXPECT_EQ(steps.first(), QStringLiteral("인덱스검사: HJDOC.DBF"));
    EXPECT_TRUE(steps.contains(QStringLiteral("인덱스검사: /BILL/M200610.DBF")));
    EXPECT_TRUE(steps.contains(QStringLiteral("인덱스검사: /DocAut/a2006.DBF")));

    // Deleted records are gone; every index agrees with its table.
    EXPECT_EQ(recordsIn(f.path("QBM.DBF")), 2);
    // One deleted record has gone from each: the tests that leave these tables unpacked find three
    // records in QBM and two in this month.
    EXPECT_EQ(recordsIn(f.path("COIN/DB202401.DBF")), 1);
    EXPECT_EQ(recordsIn(f.path("bill/M200610.DBF")), 1);
    EXPECT_EQ(recordsIn(f.path("DocPay/p20061001.DBF")), 1);
    EXPECT_EQ(recordsIn(f.path("DocAut/a2006.DBF")), 1);
    const QStringList tables = tablesOf(f);
    // Guards the loop below, which would pass without testing anything if the folders were listed
    // empty.
    EXPECT_GT(tables.size(), 55);
    QStringList indexed;
    for (const QString& t : tables) {
        if (t == "ZNWITH.DBF" || t == "ZNCOMT.DBF" || t == "ZNPASS21.DBF" || t.startsWith("COIN/XY"))
            continue; // no index of their own
        EXPECT_TRUE(QFileInfo::exists(f.path(indexOf(t)))) << t.toStdString();
        indexed << f.path(t);
    }
    // The indexes are compared in one call over full paths; an empty answer means that none
    // disagrees with its table.
    EXPECT_EQ(indexesDisagree(indexed), QString());
    // A file of the ledger's folder that is no month of it: no month is made for it.
    EXPECT_FALSE(QFileInfo::exists(f.path("COIN/DB999999.DBF")));
    EXPECT_FALSE(QFileInfo::exists(f.path("COIN/XY999999.NSX")));
    EXPECT_EQ(fileBytes(f.path("sys/QBPRT#31.TXT")), "report template");
}

// Runs the same repair once with the table removed and once with it held. Each case gets a fresh
// ShopFolder, because a stopped run leaves index files missing. Both tables belong to the family,
// so the product's tables and the period tables come after the stop and show what a halted run
// leaves alone.
TEST(SystemCheckRun, AMissingOrBusyTableStopsTheRepairAndKeepsWhatIsInUse) {
    struct Case {
        const char* name;
        bool missing; // else held by another process
    };
    for (const Case& c : {Case{"ZNBANK.DBF", true}, Case{"ZNCARD.DBF", false}}) {
        SCOPED_TRACE(c.name);
        ShopFolder f;
        SystemCheck check;
        for (const qb::admin::CheckEntry& e : qb::admin::familyCheckTables())
            check.addTable(e.fileName, e.open);
        addProductTables(check);
        const QByteArray customers = fileBytes(f.path("QBM.DBF"));
        const QByteArray busyIndex = fileBytes(f.path(indexOf(c.name)));
        // Declared outside the branch so that the hold lasts through the check, and after the
        // folder so that it is released before the folder goes.
        std::unique_ptr<OtherProcess> other;
        if (c.missing) {
            ASSERT_TRUE(QFile::remove(f.path(c.name)));
        } else {
            other = std::make_unique<OtherProcess>(f.path(c.name));
            // Without the hold the repair would find nothing in its way, and the failure would
            // wrongly point at the check.
            ASSERT_TRUE(other->held());
        }

        EXPECT_FALSE(check.runCheck(f.data()));
        // Gives "인덱스검사 : ZNBANK.DBF (not exists)" for the missing table and "인덱스검사 : ZNCARD.DBF"
        // for the held one. The blank before the colon sets it apart from the step texts.
        const QString line = QStringLiteral("인덱스검사 : ") + c.name + (c.missing ? " (not exists)" : "");
        ASSERT_FALSE(check.problems().isEmpty());
        EXPECT_EQ(check.problems().first(), line);
        if (!c.missing) {
            EXPECT_EQ(fileBytes(f.path(indexOf(c.name))), busyIndex) << "its index stays";
        }
        // The tables after it are neither packed nor reopened: their index stays gone.
        EXPECT_EQ(fileBytes(f.path("QBM.DBF")), customers);
        // Index files are removed ahead of the packing, so a run that stops early leaves the later
        // tables without theirs.
        EXPECT_FALSE(QFileInfo::exists(f.path("QBM.NSX")));
        EXPECT_EQ(recordsIn(f.path("COIN/DB202401.DBF")), 2);

        const QString stopped = check.checkStoppedText(f.data());
        EXPECT_TRUE(stopped.startsWith(QStringLiteral("시스템점검을 중지하였습니다.\r\r")));
        // The problem follows the dashes directly and ends the text, so it is the only one listed:
        // the repair gives up at the first table it cannot use.
        EXPECT_TRUE(stopped.endsWith(
            QStringLiteral("---------------------------------------------------------------\r") + line +
            "\r"));
    }
}

TEST(SystemCheckWindow, ChecksOnlyWhereTheDataLies) {
    ShopFolder f;
    // Both spellings of a network folder must be recognised, with backslashes and with slashes.
    for (const char* client : {"\\\\SERVER\\DATA\\", "//server/data/"}) {
        f.messages.clear();
        TFormZNSystem w;
        w.ServerName = QString::fromLatin1(client);
        w.show();
        w.ButtonCheck->click();
        ASSERT_EQ(f.messages.count(), 1);
        // Messages show every "\" as "/".
        EXPECT_EQ(f.messages.last(),
                  SystemCheck::serverOnlyText(QString::fromLatin1(client)).replace('\\', '/'));
        EXPECT_TRUE(w.ButtonCheck->isEnabled()) << "nothing ran";
        w.close();
    }

    // A local folder is checked; the buttons stay disabled afterwards.
    f.messages.clear();
    TFormZNSystem w;
    w.ServerName = f.data();
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral(" 시스템점검"));
    EXPECT_FALSE(w.ProgressBar1->isVisible());
    w.ButtonCheck->click();
    ASSERT_EQ(f.messages.count(), 1);
    EXPECT_EQ(f.messages.last(), SystemCheck::checkDoneText(f.data()));
    EXPECT_TRUE(f.messages.last().contains(QStringLiteral("수리센터")));
    EXPECT_FALSE(w.ButtonCheck->isEnabled());
    EXPECT_FALSE(w.ButtonEvent->isEnabled());
    EXPECT_FALSE(w.ButtonClose->isEnabled());
    // Only the shape is tested, two digits on each side of a colon, since the value differs from
    // run to run.
    EXPECT_TRUE(QRegularExpression("^\\d\\d:\\d\\d$").match(w.LabelTime->text()).hasMatch())
        << w.LabelTime->text().toStdString();
    EXPECT_EQ(recordsIn(f.path("QBM.DBF")), 3) << "the product's tables come from the main window";
    w.close();
}

TEST(SystemCheckDeletion, EmptiesEverythingButThreeTablesBehindTheAccessCode) {
    ShopFolder f;
    // Rows in two tables that stay, and the postcodes lying in the data folder.
    qb::tables::createTableFile(qb::tables::table(u"POSTCODE"), f.path("POSTCODE.DBF"));
    // Whole files are kept, not record counts, so that a table emptied and filled again would be
    // noticed.
    const QByteArray kept[] = {fileBytes(f.path("POSTCODE.DBF")), fileBytes(f.path("ZNWITH.DBF"))};
    {
        // Puts an older entry into the event log, so that the single record expected later can be
        // told from it. The block ends the data set before the deletion needs the table.
        DataSet log;
        OpenZNEVENT(f.data(), log, true, false);
        AddZNEvent("QBM", QStringLiteral("입력"), "         1", log);
    }

    TFormZNSystem w;
    w.ServerName = f.data();
    w.show();
    w.PageControl1->setCurrentIndex(1);
    EXPECT_FALSE(w.ButtonDelete->isEnabled());
    w.EditCode->setText("60918244");
    EXPECT_FALSE(w.ButtonDelete->isEnabled());
    w.EditCode->setText("60918245");
    // A click on a disabled button does nothing, so going on without this would only fail later
    // and less clearly.
    ASSERT_TRUE(w.ButtonDelete->isEnabled());
    w.ButtonDelete->click();
    EXPECT_EQ(w.result(), 1);
    // Comparing the whole list also shows that no further question is asked after the code.
    EXPECT_EQ(f.messages.texts(), QStringList{SystemCheck::deletionDoneText()});

    for (const QString& name : QDir(f.data()).entryList({"*.DBF"}, QDir::Files)) {
        if (name == "POSTCODE.DBF" || name == "ZNWITH.DBF" || name == "ZNCMSBK.DBF") continue;
        // The log's one record is the deletion's own entry, read back below; the older one went
        // with the rest. QBS ends with its six states, and the other tables with no record at all.
        const qint64 expected = name == "ZNEVENT.DBF" ? 1 : name == "QBS.DBF" ? 6 : 0;
        EXPECT_EQ(recordsIn(f.path(name)), expected) << name.toStdString();
    }
    EXPECT_EQ(fileBytes(f.path("POSTCODE.DBF")), kept[0]);
    EXPECT_EQ(fileBytes(f.path("ZNWITH.DBF")), kept[1]);
    DataSet log;
    OpenZNEVENT(f.data(), log, false, false);
    log.goTop();
    EXPECT_EQ(log.fieldTrim("ZNEVENT03") + log.fieldTrim("ZNEVENT04") + log.fieldTrim("ZNEVENT05"),
              QStringLiteral("ALL정리ALLCLEAR"));
    log.close();
    EXPECT_TRUE(indexAgrees(f.path("ZNEVENT.DBF")));
    // The states' index, gone with the rows, is built at the next open.
    DataSet states;
    OpenQBS(f.data(), states, false, false);
    EXPECT_EQ(states.queryCount(), 6);
    states.close();
    EXPECT_TRUE(indexAgrees(f.path("QBS.DBF")));

    // The period tables of the ledger, the planner and DATA go with their files.
    for (const char* gone : {"COIN/DB202401.DBF", "COIN/DB202401.SMT", "COIN/DB202401.NSX", "TIME/ZN2024.DBF",
                             "TIME/ZN2024.NSX", "DATA/ZN20240101.DBF"})
        EXPECT_FALSE(QFileInfo::exists(f.path(gone))) << gone;
    // Shares the folder with the dated ZN20240101.DBF but is no period table, so it stays.
    EXPECT_TRUE(QFileInfo::exists(f.path("DATA/ZNG.DBF")));
    EXPECT_TRUE(QFileInfo::exists(f.path("COIN/XY999999.DBF"))) << "no month of the ledger";
    EXPECT_TRUE(QFileInfo::exists(f.path("bill/M200610.DBF")));
}

TEST(SystemCheckDeletion, RefusesNetworkFoldersAndReportsTablesInUse) {
    ShopFolder f;
    {
        TFormZNSystem w;
        w.ServerName = "//server/data/";
        w.show();
        w.EditCode->setText("60918245");
        w.ButtonDelete->click();
        EXPECT_EQ(f.messages.texts(), QStringList{SystemCheck::serverOnlyText("//server/data/")});
        EXPECT_NE(w.result(), 1);
        w.close();
    }
    EXPECT_EQ(recordsIn(f.path("QBM.DBF")), 3);

    f.messages.clear();
    const QByteArray customers = fileBytes(f.path("QBM.DBF"));
    OtherProcess other(f.path("QBM.DBF"));
    ASSERT_TRUE(other.held());
    OtherProcess planner(f.path("TIME/ZN2024.DBF"));
    ASSERT_TRUE(planner.held());
    SystemCheck check;
    EXPECT_FALSE(check.deleteAllData(f.data()));
    // Unlike the repair, the deletion goes on past a table in use and lists each one, by file name
    // without its folder.
    EXPECT_EQ(check.problems(), (QStringList{"QBM.DBF", "ZN2024.DBF"}));
    EXPECT_EQ(fileBytes(f.path("QBM.DBF")), customers);
    EXPECT_TRUE(QFileInfo::exists(f.path("QBM.NSX")));
    EXPECT_TRUE(QFileInfo::exists(f.path("TIME/ZN2024.DBF")));
    EXPECT_TRUE(check.deletionStoppedText().endsWith("QBM.DBF\rZN2024.DBF\r"));
}

TEST(SystemCheckIndexes, AfterARestoreEveryIndexGoesButThoseInUse) {
    ShopFolder f;
    // Removal goes by the index files found, not by a list of tables, so an index whose table no
    // longer exists must go too.
    writeFile(f.path("GONE.NSX"), "an index without its table");
    OtherProcess other(f.path("QBH.DBF"));
    ASSERT_TRUE(other.held());
    const QStringList kept = SystemCheck::removeAllIndexFiles(f.data());
    EXPECT_EQ(kept, QStringList{"QBH.NSX"});
    EXPECT_TRUE(QDir(f.data()).entryList({"*.NSX"}, QDir::Files) == QStringList{"QBH.NSX"});
    EXPECT_TRUE(QDir(f.path("COIN")).entryList({"*.NSX"}, QDir::Files).isEmpty());
    EXPECT_TRUE(QDir(f.path("TIME")).entryList({"*.NSX"}, QDir::Files).isEmpty());
    // Other period folders are the restore's business.
    EXPECT_TRUE(QFileInfo::exists(f.path("bill/M200610.NSX")));
    // The tables build their index again when next opened.
    DataSet qbm;
    OpenQBM(f.data(), qbm, false, false);
    // Two, although the file still holds three records: the deleted one is not packed away here,
    // only left out of the rebuilt index.
    EXPECT_EQ(qbm.queryCount(), 2);
    qbm.close();
    EXPECT_TRUE(indexAgrees(f.path("QBM.DBF")));
}
