// Backups: what an archive holds, where it goes, what is recorded and
// reported, and what a failure leaves.
#include "core/print_qstring.h"
#include "core/admin/admin_support.h"
#include "core/kit/kit_test_util.h"

#include "core/admin/BackupFiles.h"
#include "core/admin/TFormZNBackDisk.h"
#include "core/admin/TFormZNBackDone.h"
#include "core/admin/TFormZNBackHard.h"
#include "core/kit/TxGrid.h"
#include "core/kit/xFileDialog.h"
#include "core/module/xModule.h"
#include "core/tables/uZNEvent.h"
#include "core/tables/xDataFolder.h"
#include "core/module/xModuleShell.h"
#include "platform/ini/inifile.h"
#include "platform/text/cp949.h"
#include "platform/zip/zip.h"

#include "common/fake_http_server.h"
#include "common/full_disk.h"
#include "common/ftp_server.h"
#include "common/loopback.h"
#include "common/unwritable_file.h"

#include <QAction>
#include <QDir>
#include <QDirIterator>
#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSysInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/time.h>
#include <unistd.h>

using qb::tables::DataSet;

namespace {

const QDateTime kWhen(QDate(2024, 3, 5), QTime(9, 7, 30));

// The maker's report endpoint and web-backup server on loopback.
struct BackupFolder : ShopFolder {
    qbtest::FakeHttpServer web;

    BackupFolder() {
        qb::Clock::setFixed(kWhen);
        web.reply("/call/csprogram/csBak.asp", {200, qb::cp949::encode(u"9|정상").toStdString()});
        setReportHost(QString::fromStdString(web.url()));
        // What no archive holds, and what it holds besides the tables.
        qb::tables::createTableFile(qb::tables::table(u"POSTCODE"), path("POSTCODE.DBF"));
        qb::tables::createTableFile(qb::tables::table(u"ZNSONGTR"), path("ZNSONGTR.DBF"));
        writeFile(path("notes.txt"), "not part of the data");
        QDir().mkpath(path("IMAGE"));
        writeFile(path("IMAGE/M1.OLE"), "picture");
        QDir().mkpath(path("MONTH"));
        writeFile(path("MONTH/202401.TXT"), "month");
        writeFile(path("MONTH/202401.NSJ"), "the table engine's side file");
    }

    void setReportHost(const QString& host) {
        qb::IniFile(xProgramLogFile("ZNUSER.INI")).writeString("HELP", "Host", host);
    }
    void setFtp(int port) {
        qb::IniFile ini(qb::admin::backupIniPath());
        ini.writeString("WEB", "Host", "127.0.0.1");
        ini.writeString("WEB", "Port", QString::number(port));
    }

    TFormZNBackDone backup(bool skip, bool web = false) {
        TFormZNBackDone b;
        b.SkipDialog = skip;
        b.WebBackup = web;
        return b;
    }

    // The reports that reached the endpoint, each as its fields decoded.
    QList<QList<QPair<QString, QString>>> reports() const {
        QList<QList<QPair<QString, QString>>> list;
        for (const qbtest::RecordedRequest& r : web.requests("/call/csprogram/csBak.asp")) {
            QList<QPair<QString, QString>> fields;
            for (const QByteArray& pair : QByteArray::fromStdString(r.body).split('&')) {
                QByteArray value = pair.mid(pair.indexOf('=') + 1);
                value.replace('+', ' ');
                fields.append({QString::fromLatin1(pair.left(pair.indexOf('='))),
                               qb::cp949::decode(QByteArray::fromPercentEncoding(value))});
            }
            list.append(fields);
        }
        return list;
    }

    // The history as recorded: one line per record, the fields joined by "|".
    QStringList history() {
        DataSet h;
        OpenZNBACK(data(), h, false, false);
        QStringList rows;
        for (h.goTop(); !h.eof(); h.skip(1))
            rows << QStringList{h.fieldTrim("ZNBACK01"), h.fieldTrim("ZNBACK02"),
                                h.fieldTrim("ZNBACK03"), h.fieldTrim("ZNBACK04"),
                                h.fieldTrim("ZNBACK05"), QString::number(h.integer("ZNBACK11"))}
                        .join('|');
        return rows;
    }
};

// pyftpdlib whose SIZE answers one byte less than it holds: an upload cut short.
class ShortFtpServer {
  public:
    ShortFtpServer() : m_root(m_scratch.path() + "/root") {
        QDir().mkpath(QString::fromStdString(m_root));
        const std::string script = "import os,sys\n"
                                   "from pyftpdlib.authorizers import DummyAuthorizer\n"
                                   "from pyftpdlib.handlers import FTPHandler\n"
                                   "from pyftpdlib.servers import FTPServer\n"
                                   "class Short(FTPHandler):\n"
                                   "    def ftp_SIZE(self, path):\n"
                                   "        self.respond('213 %d' % (os.path.getsize(path) - 1))\n"
                                   "a = DummyAuthorizer()\n"
                                   "a.add_user('user', 'wave7146', sys.argv[2], perm='elradfmw')\n"
                                   "Short.authorizer = a\n"
                                   "FTPServer(('127.0.0.1', int(sys.argv[1])), Short).serve_forever()\n";
        m_port = qbtest::unusedPort();
        m_process = std::make_unique<qbtest::ChildProcess>(
            std::vector<std::string>{"/usr/bin/python3", "-c", script, std::to_string(m_port), m_root},
            m_scratch.path() + "/ftp.log");
        m_ready = qbtest::waitForPort(m_port, std::chrono::seconds(15));
    }
    bool ready() const { return m_ready; }
    int port() const { return m_port; }
    const std::string& root() const { return m_root; }

  private:
    qbtest::ScratchFolder m_scratch;
    std::string m_root;
    int m_port = 0;
    bool m_ready = false;
    std::unique_ptr<qbtest::ChildProcess> m_process;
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

TEST(BackupFigures, ALaterBackupOfTheSameMinuteGetsTheNextFreeName) {
    const struct {
        QStringList lying; // in the backup folder already
        QString name;
    } cases[] = {
        {{}, "dolven-2024-03-05-0907.zip"},
        {{"dolven-2024-03-05-0906.zip"}, "dolven-2024-03-05-0907.zip"},
        {{"dolven-2024-03-05-0907.zip"}, "dolven-2024-03-05-0907-2.zip"},
        {{"dolven-2024-03-05-0907.zip", "dolven-2024-03-05-0907-2.zip"}, "dolven-2024-03-05-0907-3.zip"},
        // One file for the PCs that share the folder, whatever its case.
        {{"DOLVEN-2024-03-05-0907.ZIP"}, "dolven-2024-03-05-0907-2.zip"},
        // A free plain name is used even when a numbered one lies there.
        {{"dolven-2024-03-05-0907-2.zip"}, "dolven-2024-03-05-0907.zip"},
    };
    for (const auto& c : cases) {
        QTemporaryDir folder;
        for (const QString& name : c.lying)
            writeFile(folder.filePath(name), "earlier backup");
        EXPECT_EQ(qb::admin::freeLocalArchiveName(folder.path(), kWhen), c.name)
            << c.lying.join(',').toStdString();
    }

    // The name after one another PC took: numbered on from its base.
    const struct {
        QStringList lying;
        QString taken;
        QString name;
    } after[] = {
        {{"dolven-2024-03-05-0907.zip"}, "dolven-2024-03-05-0907.zip", "dolven-2024-03-05-0907-2.zip"},
        {{"dolven-2024-03-05-0907.zip", "dolven-2024-03-05-0907-2.zip"},
         "dolven-2024-03-05-0907-2.zip",
         "dolven-2024-03-05-0907-3.zip"},
        {{"Mine.zip"}, "Mine.zip", "Mine-2.zip"},
        {{"backup-2024.zip"}, "backup-2024.zip", "backup-2024-2.zip"},
    };
    for (const auto& c : after) {
        QTemporaryDir folder;
        for (const QString& name : c.lying)
            writeFile(folder.filePath(name), "earlier backup");
        EXPECT_EQ(qb::admin::freeArchiveName(folder.path(), c.taken), c.name) << c.taken.toStdString();
    }
}

TEST(BackupRun, BackupsWithinOneMinuteKeepEveryArchive) {
    BackupFolder f;
    const QString first = f.path("dolven-2024-03-05-0907.zip");
    const QString second = f.path("dolven-2024-03-05-0907-2.zip");
    {
        TFormZNBackDone b = f.backup(true);
        ASSERT_EQ(b.RunBackup(), TFormZNBackDone::Outcome::Stored) << b.LastError().toStdString();
    }
    const QByteArray firstBytes = fileBytes(first);
    ASSERT_FALSE(firstBytes.isEmpty());

    // Without asking: the second goes beside the first under a name of its own.
    qb::Clock::setFixed(kWhen.addSecs(20));
    {
        TFormZNBackDone b = f.backup(true);
        ASSERT_EQ(b.RunBackup(), TFormZNBackDone::Outcome::Stored) << b.LastError().toStdString();
    }
    EXPECT_EQ(fileBytes(first), firstBytes);
    EXPECT_TRUE(unzipTests(second, "60918245"));
    // Each record names its own archive.
    const QString computer = QSysInfo::machineHostName().left(30);
    const QStringList history = f.history();
    EXPECT_EQ(history.size(), 2);
    for (const auto& [archive, size] :
         {std::pair{first, firstBytes.size()}, {second, QFileInfo(second).size()}})
        EXPECT_TRUE(history.contains(QStringList({"2024.03.05", "09:07", computer, qb::cp949::left(archive, 50),
                                                  qb::admin::megabyteText(size), "3"})
                                         .join('|')))
            << archive.toStdString();
    ASSERT_EQ(f.reports().size(), 2);
    EXPECT_EQ(f.reports()[1][4], (QPair<QString, QString>{"FILE", second}));

    // The restore lists and reads it like any other.
    {
        TFormZNBackHard restore;
        ASSERT_TRUE(restore.LoadArchive(second));
        EXPECT_EQ(restore.LabelFile->text(), "dolven-2024-03-05-0907-2.zip");
        EXPECT_EQ(restore.GridEntries->rowCount() - 1, qb::zip::list(second).entries.size());
    }

    // Asking: the free name is proposed; an existing file picked is replaced
    // only when the user agrees.
    qb::kit::FileDialogScript dialogs;
    dialogs.answer(first).answer(first);
    f.messages.clear();
    f.messages.answer(false);
    {
        TFormZNBackDone b = f.backup(false);
        EXPECT_EQ(b.RunBackup(), TFormZNBackDone::Outcome::Cancelled);
    }
    ASSERT_EQ(dialogs.count(), 1);
    EXPECT_EQ(dialogs.requests()[0].fileName, "dolven-2024-03-05-0907-3.zip");
    EXPECT_EQ(f.messages.texts(),
              QStringList{QStringLiteral("파일 %1 이미 존재합니다. 덮어쓰시겠습니까  ?").arg(first)});
    EXPECT_EQ(fileBytes(first), firstBytes);
    EXPECT_EQ(f.history().size(), 2);

    f.messages.clear();
    f.messages.answer(true);
    {
        TFormZNBackDone b = f.backup(false);
        ASSERT_EQ(b.RunBackup(), TFormZNBackDone::Outcome::Stored);
    }
    EXPECT_EQ(f.messages.count(), 1);
    EXPECT_NE(fileBytes(first), firstBytes);
    EXPECT_TRUE(unzipTests(first, "60918245"));
    EXPECT_EQ(f.history().size(), 3);
}

TEST(BackupRun, ANameAnotherPcTakesWhileTheArchiveIsWrittenIsLeftToIt) {
    BackupFolder f;
    const QString first = f.path("dolven-2024-03-05-0907.zip");
    const QString second = f.path("dolven-2024-03-05-0907-2.zip");
    // Another PC's backup of the same moment chose the same free name and
    // places its archive while this one compresses.
    QProgressBar bar;
    QLabel status;
    QStringList formats;
    QObject::connect(&bar, &QProgressBar::valueChanged, [&] {
        if (!formats.contains(bar.format())) formats << bar.format();
        if (bar.format().contains("Compress") && !QFile::exists(first))
            writeFile(first, "another PC's archive");
    });
    TFormZNBackDone b = f.backup(true);
    b.ProgressBar = &bar;
    b.StatusLine = &status;
    ASSERT_EQ(b.RunBackup(), TFormZNBackDone::Outcome::Stored) << b.LastError().toStdString();

    EXPECT_EQ(fileBytes(first), "another PC's archive");
    EXPECT_TRUE(unzipTests(second, "60918245"));
    // The bar says in Korean what it is doing; the old words follow in brackets.
    EXPECT_TRUE(formats.contains("백업파일 압축중 %p% [Compress]")) << formats.join(" / ").toStdString();
    EXPECT_TRUE(QDir(f.data()).entryList({"*.tmp"}, QDir::Files | QDir::Hidden).isEmpty());
    // The record, the report and the status line name the archive written.
    const QString computer = QSysInfo::machineHostName().left(30);
    EXPECT_EQ(f.history(), QStringList(QStringList({"2024.03.05", "09:07", computer, qb::cp949::left(second, 50),
                                                    qb::admin::megabyteText(QFileInfo(second).size()), "3"})
                                           .join('|')));
    ASSERT_EQ(f.reports().size(), 1);
    EXPECT_EQ(f.reports()[0][4], (QPair<QString, QString>{"FILE", second}));
    EXPECT_TRUE(status.text().contains(second)) << status.text().toStdString();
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
    for (const char* in :
         {"QBM.DBF", "ZNEVENT.DBF", "HJDOC.SMT", "COIN/DB202401.DBF", "COIN/DB202401.SMT", "TIME/ZN2024.DBF",
          "DATA/ZNG.DBF", "bill/M200610.DBF", "DocPay/p20061001.DBF", "MONTH/202401.TXT", "IMAGE/M1.OLE",
          "MEMO/QBM-1.TXT", "sys/QBPRT#31.TXT", "LOG/ZNCOLOR.INI"})
        EXPECT_TRUE(names.contains(in)) << in;
    for (const QString& n : names) {
        EXPECT_FALSE(n.endsWith(".NSX") || n.endsWith(".NSJ")) << n.toStdString();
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
    EXPECT_EQ(f.history()[0],
              QStringList({"2024.03.05", "09:07", computer, qb::cp949::left(archive, 50), size, "3"}).join('|'));
    ASSERT_EQ(f.reports().size(), 1);
    EXPECT_EQ(f.reports()[0],
              (QList<QPair<QString, QString>>{{"SERI", xInstallSeri()},
                                              {"DATE", "2024.03.05"},
                                              {"TIME", "09:07"},
                                              {"USER", QSysInfo::machineHostName()},
                                              {"FILE", archive},
                                              {"SIZE", size},
                                              {"GCNT", "3"}, // as the file counts, deleted ones too
                                              {"HCNT", "0"}}));
    const qbtest::RecordedRequest post = f.web.requests()[0];
    EXPECT_EQ(post.method, "POST");
    EXPECT_EQ(post.header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(post.header("User-Agent"),
              "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0; .NET CLR 2.0.50727; .NET CLR 1.1.4322)");
    EXPECT_EQ(f.messages.count(), 0) << "an accepted report says nothing";
}

// The system's temporary folder is `path` while this lives.
class TempFolder {
  public:
    explicit TempFolder(const QString& path)
        : m_saved(qgetenv("TMPDIR")), m_had(qEnvironmentVariableIsSet("TMPDIR")) {
        qputenv("TMPDIR", QFile::encodeName(path));
    }
    ~TempFolder() {
        if (m_had)
            qputenv("TMPDIR", m_saved);
        else
            qunsetenv("TMPDIR");
    }

  private:
    QByteArray m_saved;
    bool m_had;
};

// The copies of the tables wait in the system's temporary folder: a program
// folder nobody may write into stops no backup of a data folder elsewhere,
// and leaves nothing behind.
TEST(BackupRun, AProgramFolderThatCannotBeWrittenStopsNoBackup) {
    BackupFolder f;
    const QString server = f.path("SERVER");
    f.messages.answer(true); // a new data folder is made
    ASSERT_FALSE(xPrepareDataFolder(server).isEmpty());
    ASSERT_TRUE(qb::IniFile(xProgramLogFile("ZNUSER.INI")).writeString("SERVER", "ServerName", server));
    f.messages.clear();
    // A temporary folder of this test's own: backups that other tests run meanwhile
    // stage theirs in the system's.
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    {
        const TempFolder own(temp.path());
        UnwritableFile program(f.dir.path());
        if (!program.ok()) GTEST_SKIP() << "no folder can be locked here";
        TFormZNBackDone b = f.backup(true);
        ASSERT_EQ(b.RunBackup(), TFormZNBackDone::Outcome::Stored) << b.LastError().toStdString();
    }
    EXPECT_TRUE(unzipTests(f.path("SERVER/dolven-2024-03-05-0907.zip"), "60918245"));
    EXPECT_FALSE(QFileInfo::exists(f.path("BackUp")));
    EXPECT_EQ(QDir(temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    EXPECT_EQ(f.messages.count(), 0) << f.messages.texts().join('\n').toStdString();
}

// A target folder on a full disk: no archive is stored or recorded, nothing
// is left there, and the message names the archive and why.
TEST(BackupRun, AFullDiskStoresNoArchiveAndSaysWhy) {
    QB_ON_FULL_DISK();
    BackupFolder f;
    const QString target = f.path("TARGET");
    QDir().mkpath(target);
    qb::admin::setBackupDirectory(target + '/');
    {
        fulldisk::Full full(target, 4096);
        TFormZNBackDone b = f.backup(true);
        EXPECT_EQ(b.RunBackup(), TFormZNBackDone::Outcome::Failed);
    }
    ASSERT_EQ(f.messages.count(), 1);
    EXPECT_TRUE(f.messages.last().contains(target + "/dolven-2024-03-05-0907.zip")) << f.messages.last().toStdString();
    EXPECT_TRUE(f.messages.last().contains("디스크 공간 부족")) << f.messages.last().toStdString();
    EXPECT_TRUE(QDir(target).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_TRUE(f.history().isEmpty());
}

// A data folder the shop may only read is backed up all the same: the tables
// are held for reading only. What writes left half done stays out of the
// archive. A table another program holds for a change is named as in use.
TEST(BackupRun, AReadOnlyDataFolderIsBackedUpAndOnlyATableReallyHeldIsInUse) {
    QB_ON_FULL_DISK();
    BackupFolder f;
    QTemporaryDir target;
    ASSERT_TRUE(target.isValid());
    qb::admin::setBackupDirectory(target.path() + '/');
    writeFile(f.path(".QBM.DBF.00c0ffee00c0ffee.new"), "half written");
    writeFile(f.path("MONTH/.202401.TXT.00c0ffee00c0ffee.new"), "half written");
    {
        fulldisk::ReadOnly readOnly(f.data());
        ASSERT_FALSE(QFile(f.path("HJDOC.DBF")).open(QIODevice::ReadWrite)) << "the folder is not read-only";
        TFormZNBackDone b = f.backup(true);
        ASSERT_EQ(b.RunBackup(), TFormZNBackDone::Outcome::Stored) << b.LastError().toStdString();
    }
    const QString archive = target.filePath("dolven-2024-03-05-0907.zip");
    ASSERT_TRUE(unzipTests(archive, "60918245"));
    const QStringList names = entryNames(archive);
    EXPECT_TRUE(names.contains("HJDOC.DBF"));
    EXPECT_TRUE(names.contains("MONTH/202401.TXT"));
    for (const QString& n : names)
        EXPECT_FALSE(n.endsWith(".new")) << n.toStdString();
    EXPECT_EQ(QDir(target.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"dolven-2024-03-05-0907.zip"});
    // The history of a folder that cannot be written takes no record: said, not failed.
    ASSERT_EQ(f.messages.count(), 1);
    EXPECT_TRUE(f.messages.last().contains(QStringLiteral("백업내역에는 기록하지 못했습니다")) &&
                f.messages.last().contains("ZNBACK.DBF"))
        << f.messages.last().toStdString();
    EXPECT_TRUE(f.history().isEmpty());
    EXPECT_EQ(f.reports().size(), 1);

    // A record another handle holds for a change keeps the backup out of that table.
    f.messages.clear();
    qb::xbase::Table held;
    if (const auto* def = qb::tables::findTable(u"QBM.DBF"); def && def->encrypted())
        (void)held.setPassword(def->password);
    ASSERT_TRUE(held.open(f.data(), "QBM.DBF", qb::xbase::OpenMode::Shared).ok());
    ASSERT_TRUE(held.lockRecord(1).ok());
    qb::Clock::setFixed(kWhen.addSecs(60));
    TFormZNBackDone b = f.backup(true);
    EXPECT_EQ(b.RunBackup(), TFormZNBackDone::Outcome::Failed);
    EXPECT_EQ(b.LastError(), QStringLiteral("다른 컴퓨터나 창에서 사용중인 파일이 있습니다 : QBM.DBF"));
    EXPECT_EQ(QDir(target.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"dolven-2024-03-05-0907.zip"});
}

// The copies of the tables wait beside the archive: a full temporary folder
// stops no backup to a place with room.
TEST(BackupRun, AFullTemporaryFolderStopsNoBackup) {
    QB_ON_FULL_DISK();
    BackupFolder f;
    QTemporaryDir temp, target;
    ASSERT_TRUE(temp.isValid() && target.isValid());
    qb::admin::setBackupDirectory(target.path() + '/');
    {
        const TempFolder own(temp.path());
        fulldisk::Full full(temp.path());
        TFormZNBackDone b = f.backup(true);
        ASSERT_EQ(b.RunBackup(), TFormZNBackDone::Outcome::Stored) << b.LastError().toStdString();
    }
    EXPECT_TRUE(unzipTests(target.filePath("dolven-2024-03-05-0907.zip"), "60918245"));
    EXPECT_EQ(QDir(target.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"dolven-2024-03-05-0907.zip"});
    EXPECT_EQ(QDir(temp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    EXPECT_EQ(f.messages.count(), 0) << f.messages.texts().join('\n').toStdString();
}

// The report is the maker's affair: offline, refused or not wanted, the
// backup is stored and recorded and the operator is not told of it; a report
// that failed is in the event log.
TEST(BackupRun, AReportThatFailsGoesToTheEventLogAndNoReportLeavesWithoutAHost) {
    BackupFolder f;
    const auto backUp = [&](int minute) {
        qb::Clock::setFixed(kWhen.addSecs(60 * minute));
        QLabel status;
        TFormZNBackDone b = f.backup(true);
        b.StatusLine = &status;
        EXPECT_EQ(b.RunBackup(), TFormZNBackDone::Outcome::Stored);
        EXPECT_EQ(status.text(), QStringLiteral("저장위치 [ ") +
                                     f.path(kWhen.addSecs(60 * minute).toString("'dolven-'yyyy-MM-dd-HHmm'.zip'")) +
                                     QStringLiteral(" ] 파일을 보관하였습니다.\r"));
    };
    const auto failures = [&] {
        qb::tables::DataSet log;
        OpenZNEVENT(f.data(), log, false, false);
        QStringList rows;
        for (log.goTop(); !log.eof(); log.skip(1))
            rows << QStringList{log.fieldTrim("ZNEVENT03"), log.fieldTrim("ZNEVENT04"), log.fieldTrim("ZNEVENT05"),
                                log.fieldTrim("ZNEVENT06")}
                        .join('|');
        return rows;
    };

    // Nobody answers at the host set.
    f.setReportHost(QString::fromStdString(qbtest::FakeHttpServer::refusedUrl()));
    backUp(0);
    // The maker's server answers with a refusal, in the shops' code page.
    f.setReportHost(QString::fromStdString(f.web.url()));
    f.web.reply("/call/csprogram/csBak.asp", {200, qb::cp949::encode(u"3|기간만료").toStdString()});
    backUp(1);
    EXPECT_EQ(f.reports().size(), 1);
    // No host set: nothing is posted, nothing is logged.
    f.setReportHost("");
    backUp(2);
    EXPECT_EQ(f.reports().size(), 1);

    EXPECT_TRUE(f.messages.texts().isEmpty()) << f.messages.texts().join('\n').toStdString();
    EXPECT_EQ(f.history().size(), 3);
    EXPECT_EQ(failures(), QStringList({"WEB|실패|백업보고|접속오류", "WEB|실패|백업보고|3|기간만료"}));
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
    EXPECT_EQ(QFileInfo(dialogs.requests()[0].folder).canonicalFilePath(),
              QFileInfo(f.data()).canonicalFilePath());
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
    EXPECT_TRUE(
        QDir(f.path("BackUp")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_TRUE(f.history().isEmpty());
    EXPECT_TRUE(f.reports().isEmpty());
}

// A backup the PC lost halfway leaves its work folder (the copies of the
// tables, the archive it was writing) beside the archive's place, and earlier
// versions a hidden partial archive: the next backup there removes both and
// archives neither. A work folder a running backup holds, and anything
// changed a moment ago (maybe by another PC's backup now), stays.
TEST(BackupRun, WhatAKilledBackupLeftGoesWithTheNextAndNeverIntoAnArchive) {
    BackupFolder f;
    const auto age = [](const QString& path) {
        const struct timeval old[2] = {{::time(nullptr) - 600, 0}, {::time(nullptr) - 600, 0}};
        QStringList all{path};
        QDirIterator it(path, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            all << it.next();
        for (const QString& p : all)
            ASSERT_EQ(::utimes(QFile::encodeName(p).constData(), old), 0) << p.toStdString();
    };
    const auto killedWorkFolder = [&](const QString& name) {
        const QString work = f.path(name);
        QDir().mkpath(work + "/COIN");
        writeFile(work + "/.held", "");
        writeFile(work + "/QBM.DBF", fileBytes(f.path("QBM.DBF")));
        writeFile(work + "/COIN/DB202401.DBF", "copy");
        writeFile(work + "/.dolven-2024-03-05-0800.zip.0123456789abcdef.tmp.Ab12Cd", "partial archive");
        age(work);
        return work;
    };
    const QString killed = killedWorkFolder(".qb-backup-Kill01");
    // An earlier version's partial archive beside the archive, and its work folder without a lock file.
    const QString partial = f.path(".dolven-2024-03-05-0800.zip.fedcba9876543210.tmp.Zz99Yy");
    writeFile(partial, "partial archive");
    age(partial);
    const QString older = f.path(".qb-backup-Old001");
    QDir().mkpath(older);
    writeFile(older + "/QBH.DBF", "copy");
    age(older);
    // A backup running now: its lock is held.
    const QString live = killedWorkFolder(".qb-backup-Live01");
    const int liveLock = ::open(QFile::encodeName(live + "/.held").constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(liveLock, 0);
    ASSERT_EQ(::flock(liveLock, LOCK_EX | LOCK_NB), 0);
    // Written a moment ago: another PC's backup may be writing it.
    const QString recent = f.path(".dolven-2024-03-05-0906.zip.0000000000000001.tmp");
    writeFile(recent, "being written");
    // Left where the archive does not go: never archived all the same (its
    // name is longer than a directory listing's 32 bytes, like many a picture's).
    const QString inMonth = f.path("MONTH/.dolven-2024-03-05-0800.zip.0123456789abcdef.tmp");
    writeFile(inMonth, "partial archive");
    const QString picture = QStringLiteral("IMAGE/고객사진-2024-03-05-김해솔-정면.JPG");
    writeFile(f.path(picture), "picture");

    TFormZNBackDone b = f.backup(true);
    ASSERT_EQ(b.RunBackup(), TFormZNBackDone::Outcome::Stored) << b.LastError().toStdString();
    const QString archive = f.path("dolven-2024-03-05-0907.zip");
    EXPECT_TRUE(unzipTests(archive, "60918245"));

    for (const QString& gone : {killed, partial, older})
        EXPECT_FALSE(QFileInfo::exists(gone)) << gone.toStdString();
    for (const QString& stays : {live, recent, inMonth})
        EXPECT_TRUE(QFileInfo::exists(stays)) << stays.toStdString();
    // The backup's own work folder went with it.
    EXPECT_EQ(QDir(f.data()).entryList({".qb-backup-*"}, QDir::Dirs | QDir::Hidden),
              QStringList{".qb-backup-Live01"});
    const QStringList names = entryNames(archive);
    for (const QString& n : names) {
        EXPECT_FALSE(n.contains(".qb-backup-")) << n.toStdString();
        EXPECT_FALSE(n.contains(".tmp")) << n.toStdString();
    }
    EXPECT_TRUE(names.contains(picture));
    ::close(liveLock);
}

TEST(BackupRun, AWebBackupCountsOnlyWhenTheServerHoldsTheWholeArchive) {
    BackupFolder f;
    ASSERT_TRUE(QFile::remove(f.path("QBM.DBF")));
    const QString name = xInstallSeri() + "-24-03-05-0907-000000.zip";
    const QString local = f.path("BackUp/" + name);

    // Nobody listens, or the server holds less than was sent: nothing counts.
    ShortFtpServer shortServer;
    ASSERT_TRUE(shortServer.ready());
    for (const int port : {qbtest::unusedPort(), shortServer.port()}) {
        SCOPED_TRACE(port);
        f.messages.clear();
        f.setFtp(port);
        QLabel status;
        TFormZNBackDone b = f.backup(false, true);
        b.StatusLine = &status;
        EXPECT_EQ(b.RunBackup(), TFormZNBackDone::Outcome::Failed);
        EXPECT_EQ(status.text(), QStringLiteral("웹서버에 연결이 되지 않습니다. 고객지원실로 문의하세요"));
        // In Korean what happened, what to do and where the archive is; the code in brackets.
        ASSERT_EQ(f.messages.count(), 1);
        EXPECT_TRUE(f.messages.last().startsWith("웹서버에 백업파일을 보내지 못하여 웹서버에 보관하지 않았습니다"))
            << f.messages.last().toStdString();
        EXPECT_TRUE(f.messages.last().contains("[ " + QDir::cleanPath(local) + " ]")) << f.messages.last().toStdString();
        EXPECT_TRUE(f.messages.last().endsWith("\r\r[0]"));
        EXPECT_TRUE(f.history().isEmpty());
        EXPECT_TRUE(f.reports().isEmpty());
        EXPECT_TRUE(unzipTests(local, "60918245")) << "the local archive stays";
    }
    EXPECT_TRUE(
        QFileInfo::exists(QString::fromStdString(shortServer.root()) + "/WEB-BACK/2024-03-05/" + name));

    qbtest::FtpServer ftp("user", "wave7146");
    ASSERT_TRUE(ftp.ready()) << ftp.log();
    f.setFtp(ftp.port());
    f.messages.clear();
    TFormZNBackDone b = f.backup(false, true);
    ASSERT_EQ(b.RunBackup(), TFormZNBackDone::Outcome::Stored) << ftp.log();
    const QString uploaded = QString::fromStdString(ftp.root()) + "/WEB-BACK/2024-03-05/" + name;
    EXPECT_TRUE(unzipTests(uploaded, "60918245")) << ftp.log();
    EXPECT_FALSE(QFileInfo::exists(local));
    EXPECT_TRUE(ftp.log().find("<- EPSV") != std::string::npos ||
                ftp.log().find("<- PASV") != std::string::npos);
    EXPECT_EQ(ftp.log().find("<- PORT"), std::string::npos) << "passive mode";
    ASSERT_EQ(f.history().size(), 1);
    const QStringList row = f.history()[0].split('|');
    EXPECT_EQ(row.mid(0, 2), (QStringList{"2024.03.05", "09:07"}));
    EXPECT_EQ(row[3], QStringLiteral("웹") + name);
    EXPECT_EQ(row[4], qb::admin::megabyteText(QFileInfo(uploaded).size()));
    EXPECT_EQ(row[5], "0");
    ASSERT_EQ(f.reports().size(), 1);
    EXPECT_EQ(f.reports()[0][4], (QPair<QString, QString>{"FILE", QStringLiteral("웹") + name}));
    EXPECT_EQ(f.reports()[0][6], (QPair<QString, QString>{"GCNT", "0"}));
    EXPECT_EQ(f.messages.count(), 0);

    // A second backup the same day finds its folder there.
    qb::Clock::setFixed(kWhen.addSecs(120));
    TFormZNBackDone again = f.backup(false, true);
    ASSERT_EQ(again.RunBackup(), TFormZNBackDone::Outcome::Stored);
    EXPECT_EQ(QDir(QString::fromStdString(ftp.root()) + "/WEB-BACK/2024-03-05").entryList(QDir::Files).size(),
              2);

    // Without a host there is no web backup at all.
    qb::IniFile(qb::admin::backupIniPath()).deleteKey("WEB", "Host");
    TFormZNBackDone none = f.backup(false, true);
    EXPECT_EQ(none.RunBackup(), TFormZNBackDone::Outcome::Failed);
    EXPECT_EQ(f.history().size(), 2);
}

TEST(BackupRun, AWebBackupOfTheSameMinuteLeavesTheServersArchiveAlone) {
    BackupFolder f;
    qbtest::FtpServer ftp("user", "wave7146");
    ASSERT_TRUE(ftp.ready()) << ftp.log();
    f.setFtp(ftp.port());
    const QString name = xInstallSeri() + "-24-03-05-0907-000003.zip";
    const QString uploaded = QString::fromStdString(ftp.root()) + "/WEB-BACK/2024-03-05/" + name;
    {
        TFormZNBackDone b = f.backup(false, true);
        ASSERT_EQ(b.RunBackup(), TFormZNBackDone::Outcome::Stored) << ftp.log();
    }
    const QByteArray firstBytes = fileBytes(uploaded);
    ASSERT_FALSE(firstBytes.isEmpty());

    // The peer reads the name as it is: the second of that minute is not sent
    // under it, and says why.
    qb::Clock::setFixed(kWhen.addSecs(15));
    QLabel status;
    TFormZNBackDone b = f.backup(false, true);
    b.StatusLine = &status;
    EXPECT_EQ(b.RunBackup(), TFormZNBackDone::Outcome::Failed);
    const QString refused = QStringLiteral("웹서버에 같은 이름의 백업파일 [") + name +
                            QStringLiteral("]이 이미 있어 보관하지 않았습니다. 1분 후에 다시 백업하십시오.");
    EXPECT_EQ(status.text(), refused);
    EXPECT_EQ(f.messages.texts(), QStringList{refused});
    EXPECT_EQ(fileBytes(uploaded), firstBytes);
    EXPECT_EQ(f.history().size(), 1);
    EXPECT_EQ(f.reports().size(), 1);
    EXPECT_TRUE(unzipTests(f.path("BackUp/" + name), "60918245")) << "the new archive stays here";
}

TEST(BackupDialog, KeepsItsOptionsListsTheHistoryAndClosesAfterAStoredBackup) {
    BackupFolder f;
    xWriteString("uBackDiskette", "SKIP", "Y");
    {
        TFormZNBackDisk w;
        w.show();
        EXPECT_EQ(w.windowTitle(), QStringLiteral(" 자료보관(백업)"));
        EXPECT_TRUE(w.CheckBoxSkip->isChecked());
        EXPECT_FALSE(w.CheckBoxWeb->isChecked());
        EXPECT_EQ(w.Grid->model()->rowCount(), 0);

        // Nothing to delete yet.
        w.ItemDelete->trigger();
        EXPECT_EQ(f.messages.last(), QStringLiteral("삭제할 자료가 없습니다.\r\r확인 후 다시 작업바랍니다."));

        f.messages.clear();
        QTest::keyClick(&w, Qt::Key_F12);
        EXPECT_EQ(w.result(), 1);
        EXPECT_FALSE(w.isVisible());
        // The dialog goes with its status line: a word says what was done,
        // and that an archive inside the data folder goes with its disk.
        ASSERT_EQ(f.messages.count(), 1);
        const QString said = f.messages.last();
        EXPECT_TRUE(said.startsWith(QStringLiteral("백업을 마쳤습니다."))) << said.toStdString();
        EXPECT_TRUE(said.contains(f.path("dolven-2024-03-05-0907.zip"))) << said.toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("주의 : 백업파일이 자료폴더 안에 있습니다")))
            << said.toStdString();
    }
    EXPECT_EQ(f.history().size(), 1);
    EXPECT_EQ(xReadString("uBackDiskette", "SKIP", "N"), "Y");
    EXPECT_EQ(xReadString("uBackDiskette", "WEB", "N"), "N");

    // A cancelled place keeps the dialog open; the history shows and can be trimmed.
    qb::kit::FileDialogScript dialogs;
    TFormZNBackDisk w;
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
