// Restore: a backup brought back byte for byte, all or nothing; whatever
// refuses an archive leaves the data folder exactly as it was.
#include "core/print_qstring.h"
#include "core/admin/admin_support.h"
#include "core/kit/kit_test_util.h"

#include "core/main/TFormMainQB.h"
#include "core/admin/BackupRestore.h"
#include "core/admin/TFormZNBackDone.h"
#include "core/admin/TFormZNBackHard.h"
#include "core/kit/TxGrid.h"
#include "core/kit/xFileDialog.h"
#include "core/module/xModule.h"
#include "platform/ini/inifile.h"
#include "platform/zip/zip.h"

#include "common/fake_http_server.h"
#include "common/full_disk.h"

#include <QLabel>
#include <QPushButton>
#include <QUrl>

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

#include <gtest/gtest.h>

using qb::tables::DataSet;

namespace {

struct RestoreFolder : ShopFolder {
    QTemporaryDir outside; // where backups are kept, and what no restore may touch
    QString archive;
    TreeState backedUp;

    RestoreFolder() {
        qb::Clock::setFixed(QDateTime(QDate(2024, 3, 5), QTime(9, 7)));
        qb::IniFile(xProgramLogFile("ZNBACK.INI")).writeString("BACKUP", "DIRECTORY", outside.path() + "/");
        // No report server: the backup is kept and says so.
        qb::IniFile(xProgramLogFile("ZNUSER.INI"))
            .writeString("HELP", "Host", QString::fromStdString(qbtest::FakeHttpServer::refusedUrl()));
        TFormZNBackDone b;
        b.SkipDialog = true;
        EXPECT_EQ(b.RunBackup(), TFormZNBackDone::Outcome::Stored) << b.LastError().toStdString();
        archive = outside.filePath("dolven-2024-03-05-0907.zip");
        QTemporaryDir copy;
        EXPECT_TRUE(qb::zip::extract(archive, "60918245", [&](const qb::zip::Entry& e) {
                        QDir().mkpath(QFileInfo(copy.filePath(e.name)).path());
                        return copy.filePath(e.name);
                    }).ok());
        backedUp = treeState(copy.path());
        messages.clear();
    }

    // The files an archive holds, as they lie in the data folder now.
    TreeState archivedState() {
        QTemporaryDir copy;
        for (const qb::zip::Entry& e : qb::zip::list(archive).entries) {
            QDir().mkpath(QFileInfo(copy.filePath(e.name)).path());
            QFile::copy(path(e.name), copy.filePath(e.name));
        }
        return treeState(copy.path());
    }

    // An archive of our own making with the backup's password.
    QString archiveOf(const QList<QPair<QString, QByteArray>>& entries,
                      const QByteArray& password = "60918245") {
        const QString file = outside.filePath(QStringLiteral("made%1.zip").arg(m_made++));
        QList<qb::zip::SourceFile> sources;
        for (const auto& [name, bytes] : entries) {
            const QString src = outside.filePath(QStringLiteral("src%1").arg(m_made++));
            writeFile(src, bytes);
            sources.append({name, src});
        }
        EXPECT_TRUE(qb::zip::create(file, sources, password).ok());
        return file;
    }

    // An archive with names and kinds no backup of ours writes.
    QString rawArchive(const QByteArray& name, mode_t mode) {
        const QString file = outside.filePath(QStringLiteral("raw%1.zip").arg(m_made++));
        int err = 0;
        zip_t* za = zip_open(QFile::encodeName(file).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
        static const char good[] = "good", bad[] = "/etc/passwd";
        zip_file_add(za, "LOG/ZNCOLOR.INI", zip_source_buffer(za, good, 4, 0), 0);
        const zip_int64_t i = zip_file_add(za, name.constData(), zip_source_buffer(za, bad, 11, 0), 0);
        zip_file_set_external_attributes(za, zip_uint64_t(i), 0, ZIP_OPSYS_UNIX, zip_uint32_t(mode) << 16);
        zip_close(za);
        return file;
    }

  private:
    int m_made = 0;
};

} // namespace

TEST(Restore, BringsBackTheBackedUpFilesAndTheIndexesFollow) {
    RestoreFolder f;
    // Changes after the backup: a customer more, a template changed, a ledger month gone.
    {
        DataSet qbm;
        OpenQBM(f.data(), qbm, true, false);
        qbm.append([](DataSet& d) { d.setField("QBM01", "         4"); });
    }
    ASSERT_TRUE(QFileInfo::exists(f.path("QBM.NSJ"))) << "the index's side file beside the table";
    writeFile(f.path("sys/QBPRT#31.TXT"), "changed template");
    ASSERT_TRUE(QFile::remove(f.path("COIN/DB202401.DBF")));
    writeFile(f.path("MEMO/QBM-4.TXT"), "a memo made after the backup");
    ASSERT_NE(f.archivedState(), f.backedUp);

    QList<double> steps;
    const qb::admin::RestoreResult r = qb::admin::restoreArchive(f.archive, f.data(), [&](double d) {
        steps << d;
        return true;
    });
    ASSERT_TRUE(r.restored) << r.message.toStdString();
    EXPECT_EQ(r.files, qb::zip::list(f.archive).entries.size());
    EXPECT_EQ(f.archivedState(), f.backedUp);
    EXPECT_FALSE(steps.isEmpty());
    // What the backup did not hold stays; no staging folder is left.
    EXPECT_EQ(fileBytes(f.path("MEMO/QBM-4.TXT")), "a memo made after the backup");
    EXPECT_TRUE(QDir(f.data()).entryList({".qb-restore*"}, QDir::Hidden | QDir::Dirs).isEmpty());

    // The restored tables have no index left, nor its side file; they build
    // it at their next open.
    EXPECT_FALSE(QFileInfo::exists(f.path("QBM.NSX")));
    EXPECT_FALSE(QFileInfo::exists(f.path("QBM.NSJ")));
    EXPECT_FALSE(QFileInfo::exists(f.path("COIN/DB202401.NSX")));
    EXPECT_FALSE(QFileInfo::exists(f.path("bill/M200610.NSX")));
    DataSet qbm;
    OpenQBM(f.data(), qbm, false, false);
    EXPECT_EQ(qbm.queryCount(), 2);
    EXPECT_FALSE(qbm.seek("         4") && qbm.found());
    qbm.close();
    EXPECT_TRUE(indexAgrees(f.path("QBM.DBF")));
    DataSet bill;
    OpenBILL(f.data(), bill, false, false, "200610");
    bill.close();
    EXPECT_TRUE(indexAgrees(f.path("bill/M200610.DBF")));
}

TEST(Restore, EntriesLandOnTheFolderOfTheSameNameWhateverItsCase) {
    RestoreFolder f;
    const QString made = f.archiveOf({{"SYS/QBPRT#31.TXT", "restored template"},
                                      {"Log\\ZNCOLOR.INI", "[COLOR]"},
                                      {"IMAGE/M1.OLE", "picture"}});
    const qb::admin::RestoreResult r = qb::admin::restoreArchive(made, f.data());
    ASSERT_TRUE(r.restored) << r.message.toStdString();
    EXPECT_EQ(r.files, 3);
    EXPECT_EQ(fileBytes(f.path("sys/QBPRT#31.TXT")), "restored template");
    EXPECT_EQ(fileBytes(f.path("LOG/ZNCOLOR.INI")), "[COLOR]");
    EXPECT_EQ(fileBytes(f.path("IMAGE/M1.OLE")), "picture");
    EXPECT_FALSE(QFileInfo::exists(f.path("SYS")));
}

TEST(Restore, AnyFaultRefusesTheWholeArchiveAndChangesNothing) {
    RestoreFolder f;
    // A folder of the data that is a link leading out of it.
    QTemporaryDir elsewhere;
    ASSERT_TRUE(QFile::link(elsewhere.path(), f.path("MONTH")));

    QByteArray damaged = fileBytes(f.archive);
    damaged[damaged.size() / 2] = char(damaged[damaged.size() / 2] ^ 0x33);
    writeFile(f.outside.filePath("damaged.zip"), damaged);
    QByteArray split = fileBytes(f.archive);
    split[split.lastIndexOf(QByteArray("PK\x05\x06", 4)) + 4] = 1;
    writeFile(f.outside.filePath("split.zip"), split);
    writeFile(f.outside.filePath("text.zip"), "no archive");

    struct Case {
        const char* what;
        QString archive;
        const char* says;
    };
    const QList<Case> cases = {
        {"wrong password", f.archiveOf({{"QBM.DBF", "x"}}, "12345678"), "암호가 맞지 않거나"},
        {"damaged", f.outside.filePath("damaged.zip"), "손상"},
        {"not a zip", f.outside.filePath("text.zip"), "압축파일이 아닙니다"},
        {"split over disks", f.outside.filePath("split.zip"), "디스켓"},
        {"missing", f.outside.filePath("none.zip"), "찾을 수 없습니다"},
        {"parent entry", f.archiveOf({{"LOG/ZNCOLOR.INI", "x"}, {"../escaped.TXT", "x"}}), "자료폴더 밖"},
        {"backslash parent", f.archiveOf({{"LOG\\..\\..\\escaped.TXT", "x"}}), "자료폴더 밖"},
        {"absolute entry", f.rawArchive("/tmp/escaped.TXT", S_IFREG | 0644), "자료폴더 밖"},
        {"drive entry", f.rawArchive("C:\\escaped.TXT", S_IFREG | 0644), "자료폴더 밖"},
        {"link entry", f.rawArchive("LOG/link", S_IFLNK | 0777), "링크"},
        {"through a linked folder", f.archiveOf({{"MONTH/escaped.TXT", "x"}}), "자료폴더 밖"},
    };
    const TreeState before = treeState(f.data());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const qb::admin::RestoreResult r = qb::admin::restoreArchive(c.archive, f.data());
        EXPECT_FALSE(r.restored);
        EXPECT_TRUE(r.message.contains(QString::fromUtf8(c.says))) << r.message.toStdString();
        EXPECT_TRUE(r.message.startsWith(QStringLiteral("백업자료를 복구하지 못하였습니다.")));
        EXPECT_EQ(treeState(f.data()), before);
        EXPECT_TRUE(QDir(elsewhere.path()).isEmpty());
    }
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(f.data()).path() + "/escaped.TXT"));

    // A file where the data folder has a folder of that name.
    const qb::admin::RestoreResult folder = qb::admin::restoreArchive(f.archiveOf({{"sys", "x"}}), f.data());
    EXPECT_FALSE(folder.restored);
    EXPECT_TRUE(folder.message.contains(QStringLiteral("폴더와 이름이 같아")))
        << folder.message.toStdString();
    EXPECT_EQ(treeState(f.data()), before);

    // A failure while the files move in: what moved goes back. The template is
    // replaced first; the next entry needs a folder where a table lies.
    const QString late = f.archiveOf({{"sys/QBPRT#31.TXT", "new template"}, {"QBM.DBF/under.TXT", "x"}});
    const qb::admin::RestoreResult moved = qb::admin::restoreArchive(late, f.data());
    EXPECT_FALSE(moved.restored);
    EXPECT_TRUE(moved.message.contains(QStringLiteral("원래의 자료로 되돌렸습니다")))
        << moved.message.toStdString();
    EXPECT_EQ(treeState(f.data()), before);

    // A table of the archive that another PC has open.
    OtherProcess other(f.path("QBD.DBF"));
    ASSERT_TRUE(other.held());
    const qb::admin::RestoreResult busy = qb::admin::restoreArchive(f.archive, f.data());
    EXPECT_FALSE(busy.restored);
    EXPECT_TRUE(busy.message.contains("QBD.DBF"));
    EXPECT_EQ(treeState(f.data()), before);
}

// A full disk refuses the restore and leaves the folder as it was; the
// message blames the folder and says why, never the sound backup.
TEST(Restore, AFullDiskBlamesTheFolderNotTheBackup) {
    QB_ON_FULL_DISK();
    RestoreFolder f;
    const TreeState before = treeState(f.data());
    qb::admin::RestoreResult r;
    {
        fulldisk::Full full(f.data(), 4096);
        r = qb::admin::restoreArchive(f.archive, f.data());
    }
    EXPECT_FALSE(r.restored);
    EXPECT_TRUE(r.message.contains(QStringLiteral("자료폴더에 파일을 쓸 수 없습니다"))) << r.message.toStdString();
    EXPECT_TRUE(r.message.contains(QStringLiteral("디스크 공간 부족"))) << r.message.toStdString();
    EXPECT_FALSE(r.message.contains(QStringLiteral("백업파일"))) << r.message.toStdString();
    EXPECT_EQ(treeState(f.data()), before);
}

// ---------------------------------------------------------------- interrupted restores
// (tests/core/admin/restore_crash_test.cpp kills restores at random moves.)

namespace {

// A restore of the archive in a child process, killed before move `killAt`.
void killedRestore(const QString& archive, const QString& data, int killAt) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        qb::admin::setRestoreMoveHook([killAt](int move) {
            if (move == killAt) ::raise(SIGKILL);
        });
        (void)qb::admin::restoreArchive(archive, data);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
}

// The moves of a whole restore of the archive.
int restoreMovesOf(const QString& archive, const QString& data) {
    int moves = 0;
    qb::admin::setRestoreMoveHook([&](int move) { moves = std::max(moves, move); });
    const qb::admin::RestoreResult r = qb::admin::restoreArchive(archive, data);
    qb::admin::setRestoreMoveHook({});
    EXPECT_TRUE(r.restored) << r.message.toStdString();
    return moves;
}

QStringList restoreStagingFolders(const QString& data) {
    return QDir(data).entryList({".qb-restore*"}, QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot);
}

// A folder changed since the backup, so that the restore moves files aside,
// makes a folder and puts tables back.
TreeState restoreChangeSinceBackup(RestoreFolder& f) {
    {
        DataSet qbm;
        OpenQBM(f.data(), qbm, true, false);
        qbm.append([](DataSet& d) { d.setField("QBM01", "         4"); });
    }
    writeFile(f.path("sys/QBPRT#31.TXT"), "changed template");
    EXPECT_TRUE(QDir(f.path("MEMO")).removeRecursively());
    return treeState(f.data());
}

} // namespace

// Killed at its first move, the restore is undone at the next start of the
// program, which says so; killed after its last, the next restore finishes
// it, says so, and restores again.
TEST(RestoreJournal, TheNextStartOrRestoreEndsAnInterruptedRestore) {
    RestoreFolder f;
    const TreeState before = restoreChangeSinceBackup(f);
    // The state a whole restore leaves, taken on a copy of the folder.
    QTemporaryDir copy;
    ASSERT_EQ(QProcess::execute("cp", {"-a", f.data() + "/.", copy.path()}), 0);
    const int moves = restoreMovesOf(f.archive, copy.path());
    const TreeState after = treeState(copy.path());
    ASSERT_NE(after, before);
    ASSERT_GT(moves, 10);

    killedRestore(f.archive, f.data(), 1); // after its first move
    ASSERT_EQ(restoreStagingFolders(f.data()).size(), 1);
    EXPECT_NE(treeState(f.data()), before);
    {
        TFormMainQB main;
        main.StartUp();
    }
    EXPECT_EQ(treeState(f.data()), before);
    ASSERT_EQ(f.messages.count(), 1);
    EXPECT_TRUE(f.messages.last().contains(QStringLiteral("복구하기 전의 상태로 되돌렸습니다")))
        << f.messages.last().toStdString();
    // Said once: the next start finds nothing.
    {
        TFormMainQB main;
        main.StartUp();
    }
    EXPECT_EQ(f.messages.count(), 1);

    // Killed after its last move: every file is in, only the tidying is left.
    f.messages.clear();
    killedRestore(f.archive, f.data(), moves);
    const qb::admin::RestoreResult r = qb::admin::restoreArchive(f.archive, f.data());
    EXPECT_TRUE(r.restored) << r.message.toStdString();
    EXPECT_TRUE(r.recovered.contains(QStringLiteral("복구를 마저 끝냈습니다"))) << r.recovered.toStdString();
    EXPECT_EQ(treeState(f.data()), after);

    // The dialog shows what the restore found before its own message.
    writeFile(f.path("sys/QBPRT#31.TXT"), "changed template");
    killedRestore(f.archive, f.data(), moves / 2);
    TFormZNBackHard w;
    w.show();
    ASSERT_TRUE(w.LoadArchive(f.archive));
    f.messages.clear();
    f.messages.answer(true);
    QTest::keyClick(&w, Qt::Key_F12);
    ASSERT_EQ(f.messages.count(), 3) << f.messages.texts().join('\n').toStdString();
    EXPECT_TRUE(f.messages.texts()[1].contains(QStringLiteral("되돌렸습니다")));
    EXPECT_TRUE(f.messages.texts()[2].contains(QStringLiteral("개의 파일을 복구하였습니다")));
    EXPECT_EQ(f.archivedState(), f.backedUp);
    EXPECT_TRUE(restoreStagingFolders(f.data()).isEmpty());
}

// A restore that still runs (another PC's) is left alone by a start and
// refuses this one; a folder that cannot be put back keeps its originals and
// journal, says where they are, and is put back by a later start.
TEST(RestoreJournal, ARunningRestoreIsLeftAloneAndAFailedUndoKeepsTheOriginals) {
    RestoreFolder f;
    const TreeState before = restoreChangeSinceBackup(f);
    killedRestore(f.archive, f.data(), 5);
    const QStringList staged = restoreStagingFolders(f.data());
    ASSERT_EQ(staged.size(), 1);
    const QString folder = f.path(staged[0]);
    const TreeState interrupted = treeState(f.data());
    {
        OtherProcess running(folder + "/lock", true);
        ASSERT_TRUE(running.held());
        {
            TFormMainQB main;
            main.StartUp();
        }
        EXPECT_EQ(f.messages.count(), 0);
        EXPECT_EQ(treeState(f.data()), interrupted);
        const qb::admin::RestoreResult r = qb::admin::restoreArchive(f.archive, f.data());
        EXPECT_FALSE(r.restored);
        EXPECT_TRUE(r.message.contains(QStringLiteral("다른 컴퓨터에서 백업자료를 복구하고 있습니다")))
            << r.message.toStdString();
        EXPECT_EQ(treeState(f.data()), interrupted);
    }

    // A table moved aside whose place is taken by a folder cannot go back.
    const QStringList journal = QString::fromUtf8(fileBytes(folder + "/journal")).split('\n');
    QString blocked;
    for (const QString& line : journal) {
        const QStringList parts = line.split(' ');
        if (parts.size() != 3 || parts[0] != "A") continue;
        const QString from = QUrl::fromPercentEncoding(parts[1].toUtf8());
        // Moved aside, and nothing in its place yet.
        if (QFileInfo::exists(f.path(QUrl::fromPercentEncoding(parts[2].toUtf8()))) &&
            !QFileInfo::exists(f.path(from)))
            blocked = from;
    }
    ASSERT_FALSE(blocked.isEmpty()) << journal.join('\n').toStdString();
    ASSERT_FALSE(QFileInfo::exists(f.path(blocked)));
    ASSERT_TRUE(QDir().mkpath(f.path(blocked + "/in the way")));
    {
        TFormMainQB main;
        main.StartUp();
    }
    ASSERT_GE(f.messages.count(), 1);
    EXPECT_TRUE(f.messages.texts()[0].contains(QStringLiteral("되돌리지 못하였습니다 : ") + blocked))
        << f.messages.texts()[0].toStdString();
    EXPECT_TRUE(f.messages.texts()[0].contains(staged[0]));
    EXPECT_TRUE(QFileInfo::exists(folder + "/journal"));

    // Out of the way: the next start puts everything back.
    ASSERT_TRUE(QDir(f.path(blocked)).removeRecursively());
    f.messages.clear();
    {
        TFormMainQB main;
        main.StartUp();
    }
    EXPECT_TRUE(f.messages.last().contains(QStringLiteral("되돌렸습니다")))
        << f.messages.last().toStdString();
    EXPECT_EQ(treeState(f.data()), before);
}

TEST(RestoreDialog, ListsTheArchiveAndRestoresForAdministratorsOnly) {
    RestoreFolder f;
    qb::kit::FileDialogScript dialogs;
    writeFile(f.path("sys/QBPRT#31.TXT"), "changed template");

    TFormZNBackHard w;
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral(" 자료복구"));
    EXPECT_TRUE(w.LabelPath->text().startsWith(f.outside.path())) << w.LabelPath->text().toStdString();
    EXPECT_FALSE(w.ButtonRestore->isEnabled());

    // Cancelled: nothing listed.
    QTest::keyClick(&w, Qt::Key_F5);
    ASSERT_EQ(dialogs.count(), 1);
    EXPECT_EQ(dialogs.requests()[0].folder, f.outside.path());
    EXPECT_EQ(w.GridEntries->rowCount(), 1);

    dialogs.answer(f.archive);
    QTest::keyClick(&w, Qt::Key_F5);
    EXPECT_EQ(w.LabelFile->text(), "dolven-2024-03-05-0907.zip");
    EXPECT_EQ(w.GridEntries->rowCount() - 1, qb::zip::list(f.archive).entries.size());
    int coin = 0;
    for (int row = 1; row < w.GridEntries->rowCount(); ++row)
        if (w.GridEntries->cell(row, 0) == "DB202401.DBF") coin = row;
    ASSERT_GT(coin, 0);
    EXPECT_EQ(w.GridEntries->cell(coin, 4), "COIN");
    EXPECT_EQ(w.GridEntries->cell(coin, 3),
              qb::kit::formatDisplay(QString::number(QFileInfo(f.path("COIN/DB202401.DBF")).size()),
                                     "###,###,##0"));
    EXPECT_TRUE(
        QRegularExpression("^\\d{4}\\.\\d\\d\\.\\d\\d$").match(w.GridEntries->cell(coin, 1)).hasMatch());
    ASSERT_TRUE(w.ButtonRestore->isEnabled());

    // A data folder reached over the network: refused, the dialog stays.
    qb::IniFile(xProgramLogFile("ZNUSER.INI")).writeString("SERVER", "ServerName", "\\\\SERVER\\DATA\\");
    QTest::keyClick(&w, Qt::Key_F12);
    ASSERT_EQ(f.messages.count(), 1);
    EXPECT_TRUE(f.messages.last().startsWith(QStringLiteral("이 작업은 서버(Server)에서만 가능합니다.")));
    EXPECT_TRUE(f.messages.last().contains(QStringLiteral("복구작업을\r다시 시도하십시오")));
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(fileBytes(f.path("sys/QBPRT#31.TXT")), "changed template");

    qb::IniFile(xProgramLogFile("ZNUSER.INI")).deleteKey("SERVER", "ServerName");
    // Every table of the folder would go: asked first, naming the folder and
    // when the backup was made; no replaces nothing and the dialog stays.
    QDateTime made;
    for (const qb::zip::Entry& e : qb::zip::list(f.archive).entries)
        made = std::max(made, e.modified);
    const QString question = TFormZNBackHard::RestoreQuestion(f.archive, made, xServerFolder());
    EXPECT_TRUE(question.contains(QDir::cleanPath(f.data()))) << question.toStdString();
    EXPECT_TRUE(
        question.contains(made.toString("yyyy.MM.dd HH:mm") + QStringLiteral("에 백업한 파일 "
                                                                             "dolven-2024-03-05-0907.zip")))
        << question.toStdString();
    const TreeState before = treeState(f.data());
    f.messages.clear();
    QTest::keyClick(&w, Qt::Key_F12);
    EXPECT_EQ(f.messages.texts(), QStringList{question});
    EXPECT_EQ(f.messages.shown()[0].kind, qb::kit::BoxKind::Question);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(treeState(f.data()), before);
    EXPECT_EQ(fileBytes(f.path("sys/QBPRT#31.TXT")), "changed template");

    f.messages.clear();
    f.messages.answer(true);
    QTest::keyClick(&w, Qt::Key_F12);
    const QString count = QString::number(qb::zip::list(f.archive).entries.size());
    EXPECT_EQ(f.messages.texts(),
              (QStringList{question, QStringLiteral("dolven-2024-03-05-0907.zip으로부터 \r") + count +
                                         QStringLiteral("개의 파일을 복구하였습니다.\r")}));
    EXPECT_EQ(w.LabelFile->text(),
              QStringLiteral("dolven-2024-03-05-0907.zip  파일복구 갯수:  ") + count + QStringLiteral("개"));
    EXPECT_EQ(w.result(), TFormZNBackHard::ResultRestored);
    EXPECT_EQ(fileBytes(f.path("sys/QBPRT#31.TXT")), "report template");

    // Without the administrator right the archive is listed but not restored.
    qb::paths::makeDir(xDataLogDir()); // the data folder as the program spells it: upper case
    qb::IniFile(xDataLogFile("ZNUSER.INI")).writeString("PASS", "PassNoUse", "N");
    xWriteString("PASS", "SUP", "N");
    TFormZNBackHard user;
    user.show();
    ASSERT_TRUE(user.LoadArchive(f.archive));
    EXPECT_FALSE(user.ButtonRestore->isEnabled());
    QTest::keyClick(&user, Qt::Key_Escape);
    EXPECT_EQ(user.result(), TFormZNBackHard::ResultClosed);
}
