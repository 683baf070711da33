// Files written whole or not at all, on a disk that fills up, a folder that
// is gone and one nobody may write.
#include "common/files.h"
#include "common/full_disk.h"
#include "common/unwritable_file.h"
#include "platform/fs/wholefile.h"
#include "platform/ini/inierror.h"
#include "platform/ini/inifile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <ctime>
#include <sys/stat.h>
#include <sys/time.h>

using namespace qb::fileio;

namespace {
QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}
} // namespace

// Whether the disk is full at the write, at the sync or at the rename: the
// old file stays byte for byte, nothing else is left beside it, the outcome
// says why; once there is space again the same write goes through.
TEST(WholeFile, AFullDiskLeavesTheOldFileAsItWas) {
    QB_ON_FULL_DISK();
    struct Case {
        const char* name;
        fulldisk::FailAt at;
        long long free; // bytes the folder may still grow by
    } cases[] = {
        {"nothing fits", fulldisk::FailAt::Write, 0},
        {"a part fits", fulldisk::FailAt::Write, 7},
        {"the sync fails", fulldisk::FailAt::Sync, -1},
        {"the rename fails", fulldisk::FailAt::Rename, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath("QBM-1.TXT");
        writeFile(path, "the memo the shop had\r\n");
        const QByteArray wanted = QByteArray("a longer memo that does not fit\r\n").repeated(100);
        {
            fulldisk::Full full(dir.path(), c.free, c.at);
            const Written w = writeWhole(path, wanted);
            EXPECT_FALSE(w.ok());
            EXPECT_EQ(w.error(), ENOSPC);
            EXPECT_EQ(w.path(), path);
            EXPECT_TRUE(w.message().contains(path)) << w.message().toStdString();
            EXPECT_TRUE(w.message().contains(QStringLiteral("디스크 공간 부족")))
                << w.message().toStdString();
            EXPECT_EQ(fileBytes(path), "the memo the shop had\r\n");
            EXPECT_EQ(entries(dir.path()), QStringList{"QBM-1.TXT"});
        }
        ASSERT_TRUE(writeWhole(path, wanted).ok());
        EXPECT_EQ(fileBytes(path), wanted);
        EXPECT_EQ(entries(dir.path()), QStringList{"QBM-1.TXT"});
    }
}

// An INI file is rewritten whole: a full disk leaves every line of it.
TEST(WholeFile, AnIniFileOnAFullDiskKeepsItsLines) {
    QB_ON_FULL_DISK();
    QTemporaryDir dir;
    const QString path = dir.filePath("ZNUSER.INI");
    const QByteArray before = "[SERVER]\r\nServerName=/data\r\n[POS]\r\nA=1\r\n";
    writeFile(path, before);
    qb::IniFile ini(path);
    {
        fulldisk::Full full(dir.path());
        EXPECT_FALSE(ini.writeString("SERVER", "ServerName", "/a/much/longer/folder/than/before"));
        EXPECT_EQ(fileBytes(path), before);
        EXPECT_EQ(entries(dir.path()), QStringList{"ZNUSER.INI"});
    }
    EXPECT_TRUE(ini.writeString("SERVER", "ServerName", "/a/much/longer/folder/than/before"));
    EXPECT_EQ(ini.readString("SERVER", "ServerName"), "/a/much/longer/folder/than/before");
    EXPECT_EQ(ini.readString("POS", "A"), "1");

    // A file that was not there is not left empty; the failure says why.
    const QString made = dir.filePath("ZNBACK.INI");
    {
        fulldisk::Full full(dir.path());
        EXPECT_FALSE(qb::IniFile(made).writeString("BACKUP", "DIRECTORY", "/backups/"));
        EXPECT_EQ(qb::iniWriteError(), ENOSPC);
        EXPECT_EQ(entries(dir.path()), QStringList{"ZNUSER.INI"});
    }
    EXPECT_FALSE(qb::IniFile(dir.filePath("GONE/ZNBACK.INI")).writeString("BACKUP", "DIRECTORY", "/backups/"));
    EXPECT_EQ(qb::iniWriteError(), ENOENT);
    EXPECT_TRUE(qb::IniFile(made).writeString("BACKUP", "DIRECTORY", "/backups/"));
    EXPECT_EQ(qb::IniFile(made).readString("BACKUP", "DIRECTORY"), "/backups/");
}

// Pieces of every size, small ones a line each as a report writes them and
// large ones between them, come out in the order written; a disk that fills
// while small pieces wait to be written fails the commit, the old file kept.
TEST(WholeFile, PiecesOfEverySizeComeOutInOrder) {
    QTemporaryDir dir;
    const QString path = dir.filePath("REPORT.TXT");
    QByteArray wanted;
    WholeFile f(path);
    for (int i = 0; i < 5000; ++i) {
        QByteArray piece = QByteArray::number(i) + " a line of the report\r\n";
        if (i % 1000 == 999) piece = QByteArray(70000 + i, char('a' + i / 1000)); // beyond any block
        ASSERT_TRUE(f.write(piece));
        wanted += piece;
        ASSERT_EQ(f.size(), wanted.size());
    }
    ASSERT_TRUE(f.commit().ok());
    EXPECT_EQ(fileBytes(path), wanted);

    QB_ON_FULL_DISK();
    {
        fulldisk::Full full(dir.path());
        WholeFile g(path);
        for (int i = 0; i < 10; ++i)
            EXPECT_TRUE(g.write("a short line\r\n"));
        const Written w = g.commit();
        EXPECT_EQ(w.error(), ENOSPC);
        EXPECT_EQ(fileBytes(path), wanted);
        EXPECT_EQ(entries(dir.path()), QStringList{"REPORT.TXT"});
    }
}

// The reason in the user's words for the folder that is gone and the one
// nobody may write; a file keeps the rights it had.
TEST(WholeFile, ReasonsAndRights) {
    QTemporaryDir dir;
    const Written gone = writeWhole(dir.filePath("GONE/QBM-1.TXT"), "x");
    EXPECT_EQ(gone.error(), ENOENT);
    EXPECT_EQ(gone.reason(), QStringLiteral("폴더 없음"));

    const QString locked = dir.filePath("LOCKED");
    ASSERT_TRUE(QDir().mkdir(locked));
    writeFile(locked + "/A.TXT", "kept");
    {
        UnwritableFile folder(locked);
        if (!folder.ok()) GTEST_SKIP() << "this file system cannot lock a folder";
        const Written refused = writeWhole(locked + "/A.TXT", "new");
        EXPECT_FALSE(refused.ok());
        EXPECT_EQ(refused.reason(), QStringLiteral("쓰기 권한 없음"));
        EXPECT_EQ(fileBytes(locked + "/A.TXT"), "kept");
    }

    const QString shared = dir.filePath("SHARED.INI");
    writeFile(shared, "a");
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 0664), 0);
    ASSERT_TRUE(writeWhole(shared, "b").ok());
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(shared).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0664u);
}

// A copy names the file that failed: the source that cannot be read, or the
// target; a copy that fails leaves the target as it was.
TEST(WholeFile, ACopyNamesTheFileThatFailed) {
    QTemporaryDir dir;
    const Written missing = copyWhole(dir.filePath("none.pdf"), dir.filePath("copy.pdf"));
    EXPECT_EQ(missing.path(), dir.filePath("none.pdf"));
    EXPECT_FALSE(QFile::exists(dir.filePath("copy.pdf")));

    writeFile(dir.filePath("doc.pdf"), QByteArray(3 << 20, 'd'));
    const Written noFolder = copyWhole(dir.filePath("doc.pdf"), dir.filePath("DOC/doc.pdf"));
    EXPECT_EQ(noFolder.path(), dir.filePath("DOC/doc.pdf"));
    ASSERT_TRUE(copyWhole(dir.filePath("doc.pdf"), dir.filePath("copy.pdf")).ok());
    EXPECT_EQ(fileBytes(dir.filePath("copy.pdf")), QByteArray(3 << 20, 'd'));
}

namespace {
// A file last changed an hour ago.
void backDate(const QString& path) {
    const struct timeval old[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
    ASSERT_EQ(::utimes(QFile::encodeName(path).constData(), old), 0) << path.toStdString();
}
} // namespace

// The new file a killed writer left beside its target goes at the next
// write of that file, or when its folder is swept; the one a writer still
// holds stays, as does one changed a moment ago (maybe by another PC), and
// so do the files of the shop that only look alike.
TEST(WholeFile, WhatAKilledWriterLeftGoesAndALiveWritersFileStays) {
    QTemporaryDir dir;
    const QString path = dir.filePath("QBM-1.TXT");
    writeFile(path, "old");
    const QString killed = dir.filePath(".QBM-1.TXT.00c0ffee00c0ffee.new");
    const QString recent = dir.filePath(".QBM-1.TXT.1111111111111111.new");
    const QString otherFile = dir.filePath(".QBM-2.TXT.2222222222222222.new");
    const QList<QString> alike = {dir.filePath(".QBM-1.TXT.new"), dir.filePath("QBM-1.TXT.3333333333333333.new"),
                                  dir.filePath(".QBM-1.TXT.444444444444444G.new")};
    for (const QString& p : QList<QString>{killed, otherFile} + alike) {
        writeFile(p, "half written");
        backDate(p);
    }
    writeFile(recent, "half written");

    WholeFile live(path);
    ASSERT_TRUE(live.write(QByteArray(1 << 17, 'l'))); // the writer's file is there
    const QStringList beside = entries(dir.path());
    QString livePart;
    for (const QString& n : beside)
        if (isPartFileName(n) && !QList<QString>{killed, recent, otherFile}.contains(dir.filePath(n)))
            livePart = dir.filePath(n);
    ASSERT_FALSE(livePart.isEmpty()) << beside.join(' ').toStdString();
    backDate(livePart);

    ASSERT_TRUE(writeWhole(path, "new").ok());
    EXPECT_EQ(fileBytes(path), "new");
    EXPECT_FALSE(QFile::exists(killed));
    for (const QString& p : QList<QString>{recent, otherFile, livePart} + alike)
        EXPECT_TRUE(QFile::exists(p)) << p.toStdString();

    // The live writer ends well; a sweep of the folder takes the other file's leftover.
    ASSERT_TRUE(live.commit().ok());
    EXPECT_EQ(fileBytes(path), QByteArray(1 << 17, 'l'));
    EXPECT_EQ(removeStaleParts(dir.path()), 1);
    EXPECT_FALSE(QFile::exists(otherFile));
    for (const QString& p : QList<QString>{recent} + alike)
        EXPECT_TRUE(QFile::exists(p)) << p.toStdString();
    EXPECT_TRUE(isPartFileName(".ZNUSER.INI.0123456789abcdef.new"));
    for (const char* name : {".new", "ZNUSER.INI", ".ZNUSER.INI.0123456789abcdef", "..0123456789abcdef.new"})
        EXPECT_FALSE(isPartFileName(name)) << name;
}
