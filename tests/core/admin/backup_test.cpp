// Backups: what an archive holds, where it goes, what is recorded and
// reported, and what a failure leaves.
#include "core/print_qstring.h"
#include "core/admin/admin_support.h"
#include "core/kit/kit_test_util.h"

#include "core/admin/BackupFiles.h"
#include "core/admin/BackupTransport.h"
#include "core/admin/TFormZNBackDisk.h"
#include "core/admin/TFormZNBackDone.h"
#include "core/kit/TxGrid.h"
#include "core/kit/xFileDialog.h"
#include "core/xModule.h"
#include "core/xModuleShell.h"
#include "platform/ini/inifile.h"
#include "platform/zip/zip.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSysInfo>

#include <gtest/gtest.h>

using qb::tables::DataSet;

namespace {

const QDateTime kWhen(QDate(2024, 3, 5), QTime(9, 7, 30));

// The outside services as the backup uses them, answering as scripted.
struct RecordingTransport : qb::admin::BackupTransport {
    qint64 storedShortBy = 0; // the server keeps that many bytes less
    bool refuseStore = false;
    std::optional<QString> reply = QStringLiteral("9|정상");
    QStringList stores;                        // host:port user folder name
    QList<QList<qb::admin::FormValue>> posts;
    QStringList urls;

    qint64 store(const qb::admin::FtpLogin& login, const QString& folder, const QString& name,
                 const QString& localPath) override {
        stores << QStringLiteral("%1:%2 %3 %4 %5").arg(login.host).arg(login.port).arg(login.user, folder, name);
        if (refuseStore) return -1;
        return QFileInfo(localPath).size() - storedShortBy;
    }
    std::optional<QString> postForm(const QString& url, const QList<qb::admin::FormValue>& fields) override {
        urls << url;
        posts << fields;
        return reply;
    }
};

struct BackupFolder : ShopFolder {
    RecordingTransport transport;
    BackupFolder() {
        qb::Clock::setFixed(kWhen);
        // What no archive holds, and what it holds besides the tables.
        qb::tables::createTableFile(qb::tables::table(u"POSTCODE"), path("POSTCODE.DBF"));
        qb::tables::createTableFile(qb::tables::table(u"ZNSONGTR"), path("ZNSONGTR.DBF"));
        writeFile(path("notes.txt"), "not part of the data");
        QDir().mkpath(path("IMAGE"));
        writeFile(path("IMAGE/M1.OLE"), "picture");
        QDir().mkpath(path("MONTH"));
        writeFile(path("MONTH/202401.TXT"), "month");
    }

    TFormZNBackDone backup(bool skip, bool web = false) {
        TFormZNBackDone b;
        b.SkipDialog = skip;
        b.WebBackup = web;
        b.Transport = &transport;
        return b;
    }

    // The history as recorded: one line per record, the fields joined by "|".
    QStringList history() {
        DataSet h;
        OpenZNBACK(data(), h, false, false);
        QStringList rows;
        for (h.goTop(); !h.eof(); h.skip(1))
            rows << QStringList{h.fieldTrim("ZNBACK01"), h.fieldTrim("ZNBACK02"), h.fieldTrim("ZNBACK03"),
                                h.fieldTrim("ZNBACK04"), h.fieldTrim("ZNBACK05"),
                                QString::number(h.integer("ZNBACK11"))}
                        .join('|');
        return rows;
    }
};

QStringList entryNames(const QString& archive) {
    QStringList names;
    for (const qb::zip::Entry& e : qb::zip::list(archive).entries)
        names << e.name;
    return names;
}

bool unzipTests(const QString& archive, const QString& password) {
    QProcess unzip;
    unzip.start("unzip", {"-t", "-P", password, archive});
    return unzip.waitForFinished(30000) && unzip.exitCode() == 0;
}

} // namespace

TEST(BackupFigures, NamesSizesAndReplies) {
    EXPECT_EQ(qb::admin::localArchiveName(kWhen), "dolven-2024-03-05-0907.zip");
    EXPECT_EQ(qb::admin::webArchiveName("K3M9", kWhen, 0), "K3M9-24-03-05-0907-000000.zip");
    EXPECT_EQ(qb::admin::webArchiveName("K3M9", kWhen, 1234567), "K3M9-24-03-05-0907-1234567.zip");
    const QList<QPair<qint64, QString>> sizes = {{1572864, "1.5"}, {2097152, "2"},   {1048575, "0.9"},
                                                 {1153433, "1.0"}, {1153434, "1.1"}, {104, "0.0"}};
    for (const auto& [bytes, text] : sizes)
        EXPECT_EQ(qb::admin::megabyteText(bytes), text) << bytes;
    const QList<QPair<QString, int>> replies = {
        {"9|정상", 9}, {"-21|접속오류|0", -21}, {"1|중복", 1}, {"정상", -21}, {"", -21}, {"x|y", -21}};
    for (const auto& [reply, code] : replies)
        EXPECT_EQ(TFormZNBackDone::ReplyCode(reply), code) << reply.toStdString();
}

TEST(BackupRun, ALocalBackupHoldsTheDataFolderAndIsRecordedAndReported) {
    BackupFolder f;
    TFormZNBackDone b = f.backup(true);
    ASSERT_EQ(b.RunBackup(), TFormZNBackDone::Outcome::Stored) << b.LastError().toStdString();
    // The first backup without asking lands in the data folder itself.
    const QString archive = f.path("dolven-2024-03-05-0907.zip");
    ASSERT_TRUE(QFileInfo::exists(archive));
    EXPECT_TRUE(unzipTests(archive, "60918245"));
    EXPECT_FALSE(unzipTests(archive, "60918244"));

    QStringList names = entryNames(archive);
    for (const char* in : {"QBM.DBF", "ZNEVENT.DBF", "HJDOC.SMT", "COIN/DB202401.DBF", "COIN/DB202401.SMT",
                           "TIME/ZN2024.DBF", "DATA/ZNG.DBF", "bill/M200610.DBF", "DocPay/p20061001.DBF",
                           "MONTH/202401.TXT", "IMAGE/M1.OLE", "MEMO/QBM-1.TXT", "sys/QBPRT#31.TXT",
                           "LOG/ZNCOLOR.INI"})
        EXPECT_TRUE(names.contains(in)) << in;
    for (const QString& n : names) {
        EXPECT_FALSE(n.endsWith(".NSX")) << n.toStdString();
        EXPECT_FALSE(n.startsWith("ZNSONG") || n == "POSTCODE.DBF" || n == "notes.txt") << n.toStdString();
        EXPECT_FALSE(n.startsWith("DocAut/") || n.startsWith("BackUp/")) << n.toStdString();
    }
    // Every table of the data folder but the two left out, each once.
    QStringList tables = QDir(f.data()).entryList({"*.DBF"}, QDir::Files);
    tables.removeAll("POSTCODE.DBF");
    tables.removeAll("ZNSONGTR.DBF");
    tables.removeAll("ZNSONG.DBF");
    QStringList archived = names.filter(QRegularExpression("^[^/]*\\.DBF$"));
    archived.sort();
    EXPECT_EQ(archived, tables);
    EXPECT_EQ(names.removeDuplicates(), 0);

    for (const QString& memo : QDir(f.data()).entryList({"*.SMT"}, QDir::Files))
        EXPECT_TRUE(names.contains(memo)) << memo.toStdString();

    // The archived files are the files of the folder, byte for byte (the
    // history gained its record after the archive was written).
    QTemporaryDir out;
    ASSERT_TRUE(qb::zip::extract(archive, "60918245", [&](const qb::zip::Entry& e) {
        QDir().mkpath(QFileInfo(out.filePath(e.name)).path());
        return out.filePath(e.name);
    }).ok());
    names.removeAll("ZNBACK.DBF");
    for (const QString& n : names)
        EXPECT_EQ(fileBytes(out.filePath(n)), fileBytes(f.path(n))) << n.toStdString();

    // One history record and the report with the same figures.
    const QString size = qb::admin::megabyteText(QFileInfo(archive).size());
    const QString computer = QSysInfo::machineHostName().left(30);
    ASSERT_EQ(f.history().size(), 1);
    EXPECT_EQ(f.history()[0], QStringList({"2024.03.05", "09:07", computer, archive.left(50), size, "3"}).join('|'));
    ASSERT_EQ(f.transport.posts.size(), 1);
    EXPECT_EQ(f.transport.urls[0], xHelpHost() + "/call/csprogram/csBak.asp");
    EXPECT_EQ(f.transport.posts[0],
              (QList<qb::admin::FormValue>{{"SERI", xInstallSeri()},
                                           {"DATE", "2024.03.05"},
                                           {"TIME", "09:07"},
                                           {"USER", QSysInfo::machineHostName(), true},
                                           {"FILE", archive, true},
                                           {"SIZE", size},
                                           {"GCNT", "3"}, // as the file counts, deleted ones too
                                           {"HCNT", "0"}}));
    EXPECT_TRUE(f.transport.stores.isEmpty());
    EXPECT_EQ(f.messages.count(), 0) << "an accepted report says nothing";
}

TEST(BackupRun, ARefusedReportIsShownAndTheBackupStaysRecorded) {
    BackupFolder f;
    f.transport.reply.reset();
    QLabel status;
    TFormZNBackDone b = f.backup(true);
    b.StatusLine = &status;
    ASSERT_EQ(b.RunBackup(), TFormZNBackDone::Outcome::Stored);
    EXPECT_EQ(f.messages.texts(), QStringList{QStringLiteral("백업서버 접속오류 : -21|접속오류|0")});
    EXPECT_EQ(f.history().size(), 1);
    EXPECT_EQ(status.text(), QStringLiteral("저장위치 [ ") + f.path("dolven-2024-03-05-0907.zip") +
                                 QStringLiteral(" ] 파일을 보관하였습니다.\r"));

    // A reply that is no acceptance is shown as it came.
    f.messages.clear();
    f.transport.reply = QStringLiteral("3|기간만료");
    qb::Clock::setFixed(kWhen.addSecs(60));
    TFormZNBackDone again = f.backup(true);
    ASSERT_EQ(again.RunBackup(), TFormZNBackDone::Outcome::Stored);
    EXPECT_EQ(f.messages.texts(), QStringList{QStringLiteral("백업서버 접속오류 : 3|기간만료")});
    EXPECT_EQ(f.history().size(), 2);
    EXPECT_TRUE(f.history()[0].startsWith("2024.03.05|09:08")) << "newest first";
}

TEST(BackupRun, ThePlaceIsAskedForAndKeptUnlessTheLastOneIsUsed) {
    BackupFolder f;
    qb::kit::FileDialogScript dialogs;
    QDir().mkpath(f.path("USB/backups"));

    // Cancelled: nothing happens.
    {
        TFormZNBackDone b = f.backup(false);
        EXPECT_EQ(b.RunBackup(), TFormZNBackDone::Outcome::Cancelled);
    }
    ASSERT_EQ(dialogs.count(), 1);
    EXPECT_EQ(dialogs.requests()[0].fileName, "dolven-2024-03-05-0907.zip");
    EXPECT_EQ(dialogs.requests()[0].filter, QStringLiteral("백업화일(*.zip)|*.zip"));
    EXPECT_EQ(QFileInfo(dialogs.requests()[0].folder).canonicalFilePath(), QFileInfo(f.data()).canonicalFilePath());
    EXPECT_TRUE(f.history().isEmpty());
    EXPECT_TRUE(QDir(f.data()).entryList({"*.zip"}).isEmpty());

    // Chosen: written there, and the folder kept for the next time.
    const QString chosen = f.path("USB/backups/mine.zip");
    dialogs.answer(chosen);
    {
        TFormZNBackDone b = f.backup(false);
        ASSERT_EQ(b.RunBackup(), TFormZNBackDone::Outcome::Stored);
    }
    EXPECT_TRUE(unzipTests(chosen, "60918245"));
    EXPECT_EQ(qb::admin::backupDirectory(f.data()), f.path("USB/backups/"));

    // The next backup without asking goes beside it.
    qb::Clock::setFixed(kWhen.addSecs(3600));
    TFormZNBackDone b = f.backup(true);
    ASSERT_EQ(b.RunBackup(), TFormZNBackDone::Outcome::Stored);
    EXPECT_TRUE(QFileInfo::exists(f.path("USB/backups/dolven-2024-03-05-1007.zip")));
    EXPECT_EQ(dialogs.count(), 2);
}

TEST(BackupRun, ATableInUseFailsTheBackupAndLeavesNothingBehind) {
    BackupFolder f;
    OtherProcess other(f.path("QBH.DBF"), true);
    ASSERT_TRUE(other.held());
    QLabel status;
    QProgressBar bar;
    TFormZNBackDone b = f.backup(true);
    b.StatusLine = &status;
    b.ProgressBar = &bar;
    EXPECT_EQ(b.RunBackup(), TFormZNBackDone::Outcome::Failed);
    EXPECT_EQ(status.text(), QStringLiteral("파일압축에 실패하였습니다"));
    EXPECT_FALSE(bar.isVisible());
    ASSERT_EQ(f.messages.count(), 1);
    EXPECT_TRUE(f.messages.last().contains("QBH.DBF")) << f.messages.last().toStdString();
    EXPECT_TRUE(QDir(f.data()).entryList({"dolven*"}).isEmpty());
    EXPECT_TRUE(QDir(f.path("BackUp")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_TRUE(f.history().isEmpty());
    EXPECT_TRUE(f.transport.posts.isEmpty());
}

TEST(BackupRun, AWebBackupCountsOnlyWhenTheServerHoldsTheWholeArchive) {
    BackupFolder f;
    ASSERT_TRUE(QFile::remove(f.path("QBM.DBF")));
    qb::IniFile(qb::admin::backupIniPath()).writeString("WEB", "Host", "127.0.0.1");
    const QString name = xInstallSeri() + "-24-03-05-0907-000000.zip";
    const QString local = f.path("BackUp/" + name);

    struct Case {
        const char* what;
        bool refuse;
        qint64 shortBy;
    };
    for (const Case& c : {Case{"refused", true, 0}, Case{"short", false, 1}}) {
        SCOPED_TRACE(c.what);
        f.messages.clear();
        f.transport.refuseStore = c.refuse;
        f.transport.storedShortBy = c.shortBy;
        QLabel status;
        TFormZNBackDone b = f.backup(false, true);
        b.StatusLine = &status;
        EXPECT_EQ(b.RunBackup(), TFormZNBackDone::Outcome::Failed);
        EXPECT_EQ(status.text(), QStringLiteral("웹서버에 연결이 되지 않습니다. 고객지원실로 문의하세요"));
        EXPECT_EQ(f.messages.texts(), QStringList{QStringLiteral("백업서버 접속오류 : 0")});
        EXPECT_TRUE(f.history().isEmpty());
        EXPECT_TRUE(f.transport.posts.isEmpty());
        EXPECT_TRUE(unzipTests(local, "60918245")) << "the local archive stays";
    }

    f.messages.clear();
    f.transport.refuseStore = false;
    f.transport.storedShortBy = 0;
    f.transport.stores.clear();
    TFormZNBackDone b = f.backup(false, true);
    ASSERT_EQ(b.RunBackup(), TFormZNBackDone::Outcome::Stored);
    EXPECT_EQ(f.transport.stores, QStringList{"127.0.0.1:3387 user /WEB-BACK/2024-03-05 " + name});
    EXPECT_FALSE(QFileInfo::exists(local));
    ASSERT_EQ(f.history().size(), 1);
    const QStringList row = f.history()[0].split('|');
    EXPECT_EQ(row.mid(0, 2), (QStringList{"2024.03.05", "09:07"}));
    EXPECT_EQ(row[3], QStringLiteral("웹") + name);
    EXPECT_EQ(row[5], "0");
    ASSERT_EQ(f.transport.posts.size(), 1);
    EXPECT_EQ(f.transport.posts[0][4], (qb::admin::FormValue{"FILE", QStringLiteral("웹") + name, true}));
    EXPECT_EQ(f.transport.posts[0][6], (qb::admin::FormValue{"GCNT", "0"}));
    EXPECT_EQ(f.messages.count(), 0);

    // Without a host there is no web backup at all.
    qb::IniFile(qb::admin::backupIniPath()).deleteKey("WEB", "Host");
    f.transport.stores.clear();
    TFormZNBackDone none = f.backup(false, true);
    EXPECT_EQ(none.RunBackup(), TFormZNBackDone::Outcome::Failed);
    EXPECT_TRUE(f.transport.stores.isEmpty());
}

TEST(BackupDialog, KeepsItsOptionsListsTheHistoryAndClosesAfterAStoredBackup) {
    BackupFolder f;
    xWriteString("uBackDiskette", "SKIP", "Y");
    {
        TFormZNBackDisk w;
        w.Transport = &f.transport;
        w.show();
        EXPECT_EQ(w.windowTitle(), QStringLiteral(" 자료보관(백업)"));
        EXPECT_TRUE(w.CheckBoxSkip->isChecked());
        EXPECT_FALSE(w.CheckBoxWeb->isChecked());
        EXPECT_EQ(w.Grid->model()->rowCount(), 0);

        // Nothing to delete yet.
        w.ItemDelete->trigger();
        EXPECT_EQ(f.messages.last(), QStringLiteral("삭제할 자료가 없습니다.\r\r확인 후 다시 작업바랍니다."));

        QTest::keyClick(&w, Qt::Key_F12);
        EXPECT_EQ(w.result(), 1);
        EXPECT_FALSE(w.isVisible());
    }
    EXPECT_EQ(f.history().size(), 1);
    EXPECT_EQ(xReadString("uBackDiskette", "SKIP", "N"), "Y");
    EXPECT_EQ(xReadString("uBackDiskette", "WEB", "N"), "N");

    // A cancelled place keeps the dialog open; the history shows and can be trimmed.
    qb::kit::FileDialogScript dialogs;
    TFormZNBackDisk w;
    w.Transport = &f.transport;
    w.show();
    EXPECT_EQ(w.Grid->model()->rowCount(), 1);
    w.CheckBoxSkip->setChecked(false);
    QTest::keyClick(&w, Qt::Key_F12);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(dialogs.count(), 1);
    f.messages.clear();
    f.messages.answer(true);
    w.ItemDelete->trigger();
    EXPECT_EQ(f.messages.texts(), QStringList{QStringLiteral("확실히 삭제하겠습니까 ?")});
    EXPECT_EQ(w.Grid->model()->rowCount(), 0);
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_EQ(w.result(), 2);
    EXPECT_TRUE(f.history().isEmpty());
    EXPECT_EQ(xReadString("uBackDiskette", "SKIP", "N"), "N");
}

TEST(InstallSeri, MadeOnceAndKeptBesideTheCourierSettings) {
    ProgramDirFixture prog;
    qb::IniFile tarvo(prog.path("LOG/ZNTARVO.INI"));
    const QString first = xInstallSeri();
    EXPECT_TRUE(QRegularExpression("^[0-9A-Z]{16}$").match(first).hasMatch()) << first.toStdString();
    EXPECT_EQ(xInstallSeri(), first);
    EXPECT_EQ(tarvo.readString("TARVO", "Seri"), first);

    // A kept value is used as it is; the section's other keys stay; a blank one is made anew.
    tarvo.writeString("TARVO", "Mode", "TEST");
    tarvo.writeString("TARVO", "Seri", "SHOP-0001");
    EXPECT_EQ(xInstallSeri(), "SHOP-0001");
    tarvo.writeString("TARVO", "Seri", "  ");
    const QString again = xInstallSeri();
    EXPECT_EQ(again.size(), 16);
    EXPECT_EQ(tarvo.readString("TARVO", "Seri"), again);
    EXPECT_EQ(tarvo.readString("TARVO", "Mode"), "TEST");
}
