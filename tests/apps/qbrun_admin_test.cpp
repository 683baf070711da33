// QBRun's administration items: the system check with the product's tables
// and the audit browser's restore of a deleted customer, the backup, and the
// restore followed by the removal of every index file.
#include "common/files.h"
#include "core/print_qstring.h"
#include "common/tempdir.h"

#include "apps/QBRun/QBRunProgram.h"
#include "core/main/TFormMainQB.h"
#include "core/admin/TFormZNBackDisk.h"
#include "core/admin/TFormZNBackHard.h"
#include "core/admin/TFormZNEvent.h"
#include "core/admin/TFormZNSystem.h"
#include "core/kit/TxGrid.h"
#include "core/kit/WindowRegistry.h"
#include "core/kit/kit_test_util.h"
#include "core/kit/xMessage.h"
#include "core/tables/DataSet.h"
#include "core/tables/uLibQB.h"
#include "core/tables/uLibZN.h"
#include "core/tables/uZNEvent.h"
#include "core/module/xModule.h"
#include "platform/ini/inifile.h"
#include "platform/xbase/environment.h"

#include "common/fake_http_server.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QPushButton>

using qb::kit::WindowRegistry;
using qb::tables::DataSet;

namespace {

// Members are built in this order and destroyed in reverse, so the program comes last and goes
// first, while the data folder and the message script still exist. The copy in saved is taken
// before the constructor shortens the lock wait.
struct QBRunAdmin {
    ProgramDirFixture prog;
    qb::xbase::Environment saved = qb::xbase::environment();
    qb::kit::MessageScript messages;
    qbrun::Program program;

    // The registry is emptied before CreateWindows, so that no window left by an earlier test is
    // found in place of this run's own.
    QBRunAdmin() {
        WindowRegistry::instance().clear();
        program.CreateWindows();
        program.MainForm()->show();
        QCoreApplication::processEvents(); // the start-up routine completes the data folder
        // Set only after the start-up routine has run, so the start-up still had the earlier wait.
        qb::xbase::environment().lockWait = std::chrono::milliseconds(150);
        messages.clear(); // the tables the start made for the new data folder
        // The maker's report endpoint is nowhere to be reached from a test.
        qb::IniFile(xProgramLogFile("ZNUSER.INI"))
            .writeString("HELP", "Host", QString::fromStdString(qbtest::FakeHttpServer::refusedUrl()));
    }
    // This body runs before the members are destroyed: the registry lets go of the windows while
    // the program still exists, and the shortened lock wait does not reach the next test.
    ~QBRunAdmin() {
        program.MainForm()->hide();
        WindowRegistry::instance().clear();
        qb::xbase::environment() = saved;
    }
    QString data() const { return prog.path(); }
    // Items are found by caption, so a changed menu text must be changed in these tests too.
    QAction* item(const char* caption) { return program.MainForm()->MenuAction(QString::fromUtf8(caption)); }
};

} // namespace

// Deletes customer 2 behind the program's back, then goes through the menu: system check, audit
// browser, F2, and both windows closed again. Afterwards the tables are opened afresh to see what
// was really written.
TEST(QBRunAdmin, TheSystemCheckOpensTheLogWhereF2BringsBackADeletedCustomer) {
    QBRunAdmin run;
    {
        DataSet qbm;
        OpenQBM(run.data(), qbm, true, false);
        for (const char* no : {"         1", "         2"})
            qbm.append([&](DataSet& d) { d.setField("QBM01", no); });
        // removeKey looks the customer up by this tag; the key has the field's form, right-aligned
        // to ten characters.
        qbm.setOrderTag("QBM01");
        ASSERT_TRUE(qbm.removeKey("         2"));
        DataSet log;
        OpenZNEVENT(run.data(), log, true, false);
        // The deletion went straight through the DataSet, so the test writes the audit row itself,
        // with the table, the action and the key of the record F2 has to bring back.
        AddZNEvent("QBM", QStringLiteral("삭제"), "         2", log);
    }
    QAction* check = run.item("시스템점검 /모든자료삭제 (Sys&tem)");
    ASSERT_TRUE(check->isEnabled());
    ASSERT_TRUE(run.item("자료를 외부로 압축보관(백업)하기")->isEnabled());
    ASSERT_TRUE(run.item("압축보관자료를 가져와서 복구하기")->isEnabled());

    QStringList tables;
    // A failed ASSERT inside a callback leaves only that callback, and a callback that never runs
    // fails nothing. This flag makes the test fail if the browser did not open.
    bool browsed = false;
    whenModal([&](QWidget* m) {
        auto* w = qobject_cast<TFormZNSystem*>(m);
        ASSERT_TRUE(w);
        for (const qb::admin::CheckEntry& e : w->Check().tables())
            tables << e.fileName;
        // Prepared before ButtonEvent is clicked, because the click returns only when the browser
        // has been closed; the Escape in the callback does that.
        whenModal([&](QWidget* b) {
            auto* events = qobject_cast<TFormZNEvent*>(b);
            ASSERT_TRUE(events);
            browsed = true;
            // The deletion is the last record, where the browser opens.
            QTest::keyClick(events, Qt::Key_F2);
            QTest::keyClick(events, Qt::Key_Escape);
        });
        w->ButtonEvent->click();
        w->ButtonClose->click();
    });
    check->trigger();
    ASSERT_TRUE(browsed);
    ASSERT_EQ(tables.size(), 52);
    // With 52 tables, mid(43) leaves the last 9, which are the product's own; the 43 before them
    // are only counted.
    EXPECT_EQ(tables.mid(43), (QStringList{"QBB.DBF", "QBC.DBF", "QBD.DBF", "QBG.DBF", "QBH.DBF", "QBM.DBF",
                                           "QBP.DBF", "QBS.DBF", "QBT.DBF"}));
    ASSERT_EQ(run.messages.count(), 1);
    EXPECT_TRUE(run.messages.last().contains(QStringLiteral("복구되지 않습니다")));

    DataSet qbm;
    OpenQBM(run.data(), qbm, false, false);
    qbm.setOrderTag("QBM01");
    EXPECT_TRUE(qbm.seek("         2") && qbm.found());
    DataSet log;
    OpenZNEVENT(run.data(), log, false, false);
    log.goBottom();
    EXPECT_EQ(log.fieldTrim("ZNEVENT06"), QStringLiteral("복구성공"));
}

// Both companies get a deletion row in the log, but only company 2 is really removed, so one
// browser visit meets a restore that works and one that must be refused.
TEST(QBRunAdmin, TheAuditBrowserBringsBackADeletedCompanyButNotOverALiveOne) {
    QBRunAdmin run;
    {
        DataSet znc;
        OpenZNC(run.data(), znc, true, false);
        for (const char* no : {"         1", "         2"})
            znc.append([&](DataSet& d) {
                d.setField("ZNM05", no);
                d.setField("ZNM01", QStringLiteral("가나상사"));
            });
        znc.setOrderTag("ZNM05");
        ASSERT_TRUE(znc.removeKey("         2"));
        DataSet log;
        OpenZNEVENT(run.data(), log, true, false);
        for (const char* no : {"         1", "         2"})
            AddZNEvent("ZNC", QStringLiteral("삭제"), no, log);
    }
    whenModal([&](QWidget* m) {
        auto* w = qobject_cast<TFormZNSystem*>(m);
        ASSERT_TRUE(w);
        whenModal([&](QWidget* b) {
            auto* events = qobject_cast<TFormZNEvent*>(b);
            ASSERT_TRUE(events);
            QTest::keyClick(events, Qt::Key_F2); // the last row: company 2
            // Company 1 is live: its row restores nothing and says why.
            events->Table().goTop();
            // Called directly, it works on the row the table stands on, which goTop has just made
            // company 1's.
            events->RecallRecord();
            QTest::keyClick(events, Qt::Key_Escape);
        });
        w->ButtonEvent->click();
        w->ButtonClose->click();
    });
    run.item("시스템점검 /모든자료삭제 (Sys&tem)")->trigger();
    // One message for each recall, in the order they were made: the success for company 2, then
    // the refusal for company 1.
    ASSERT_EQ(run.messages.count(), 2) << run.messages.texts().join('|').toStdString();
    EXPECT_TRUE(run.messages.texts()[0].contains(QStringLiteral("업체자료를 복구하였습니다")));
    EXPECT_TRUE(run.messages.texts()[1].contains(QStringLiteral("이미 있으므로 복구할 수 없습니다")));
    DataSet znc;
    OpenZNC(run.data(), znc, false, false);
    znc.setOrderTag("ZNM05");
    EXPECT_TRUE(znc.seek("         2") && znc.found());
    // The name shows that the record came back with its contents and not just its key.
    EXPECT_EQ(znc.fieldTrim("ZNM01"), QStringLiteral("가나상사"));
}

TEST(QBRunAdmin, ABackupThenARestoreBringsTheTablesBackAndTheirIndexesGo) {
    QBRunAdmin run;
    {
        DataSet qbm;
        OpenQBM(run.data(), qbm, true, false);
        qbm.append([&](DataSet& d) { d.setField("QBM01", "         1"); });
    }
    // Read after the block above has ended its DataSet; these bytes are the measure for the
    // restored file.
    const QByteArray customers = fileBytes(run.prog.path("QBM.DBF"));
    // Written before the window opens, which shows it as a ticked box.
    xWriteString("uBackDiskette", "SKIP", "Y");
    whenModal([](QWidget* m) {
        auto* w = qobject_cast<TFormZNBackDisk*>(m);
        ASSERT_TRUE(w);
        EXPECT_TRUE(w->CheckBoxSkip->isChecked());
        QTest::keyClick(w, Qt::Key_F12);
    });
    run.item("자료를 외부로 압축보관(백업)하기")->trigger();
    // No report server is reachable: the backup is kept, and the failed report
    // is the event log's, not the operator's; the operator hears it is done.
    ASSERT_EQ(run.messages.count(), 1) << run.messages.texts().join('\n').toStdString();
    EXPECT_TRUE(run.messages.last().startsWith(QStringLiteral("백업을 마쳤습니다.")))
        << run.messages.last().toStdString();
    const QStringList archives = QDir(run.data()).entryList({"dolven-*.zip"});
    ASSERT_EQ(archives.size(), 1);

    {
        DataSet qbm;
        OpenQBM(run.data(), qbm, true, false);
        // Without this second customer the final comparison would pass even if the restore did
        // nothing.
        qbm.append([&](DataSet& d) { d.setField("QBM01", "         2"); });
    }
    ASSERT_NE(fileBytes(run.prog.path("QBM.DBF")), customers);
    // Drops the backup's message, so the count of 2 below is the restore's question and its
    // result.
    run.messages.clear();
    whenModal([&](QWidget* m) {
        auto* w = qobject_cast<TFormZNBackHard*>(m);
        ASSERT_TRUE(w);
        ASSERT_TRUE(w->LoadArchive(run.prog.path(archives[0])));
        QTest::keyClick(w, Qt::Key_F12);
    });
    // The yes to the restore's question has to be waiting before the item is triggered.
    run.messages.answer(true);
    run.item("압축보관자료를 가져와서 복구하기")->trigger();
    ASSERT_EQ(run.messages.count(), 2);
    EXPECT_TRUE(run.messages.texts()[0].endsWith(QStringLiteral("복구하시겠습니까 ?")));
    EXPECT_TRUE(run.messages.last().contains(QStringLiteral("개의 파일을 복구하였습니다.")));
    EXPECT_EQ(fileBytes(run.prog.path("QBM.DBF")), customers);
    EXPECT_TRUE(QDir(run.data()).entryList({"*.NSX"}).isEmpty()) << "every index of the data folder went";
    DataSet qbm;
    OpenQBM(run.data(), qbm, false, false);
    // Only customer 1 is left, and the table opens although its index files are gone.
    EXPECT_EQ(qbm.queryCount(), 1);
}
