#include "platform/fs/paths.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace qb::paths;

TEST(Paths, WindowsFormsBecomeNativeAndAreFoundIgnoringCase) {
    QTemporaryDir tmp;
    const QString root = tmp.path();
    ASSERT_TRUE(QDir(root).mkpath("data/Log"));
    QFile f(root + "/data/Log/ZnUser.ini");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();

    EXPECT_EQ(toNative("C:\\A\\B"), "C:/A/B");
    EXPECT_EQ(native(root + "\\DATA\\LOG\\ZNUSER.INI"), root + "/data/Log/ZnUser.ini");
    // A missing tail keeps its spelling, under the folders that were found.
    EXPECT_EQ(native(root + "/DATA/LOG/NEW.INI"), root + "/data/Log/NEW.INI");
    EXPECT_EQ(resolve(root + "/DATA/"), root + "/data/");
    EXPECT_TRUE(isDir(root + "/DATA/LOG"));
    EXPECT_TRUE(exists(root + "/DATA/LOG/znuser.INI"));
    EXPECT_FALSE(exists(root + "/DATA/LOG/other.ini"));
    // Plain concatenation: a trailing separator gives a doubled one, which works.
    EXPECT_EQ(join(root + "/data/", "Log"), root + "/data//Log");
    EXPECT_TRUE(isDir(join(root + "/DATA/", "log")));
}

TEST(Paths, ProgramDirCanBeOverridden) {
    const QString real = programDir();
    EXPECT_TRUE(real.endsWith('/'));
    setProgramDir("/tmp/x");
    EXPECT_EQ(programDir(), "/tmp/x/");
    setProgramDir(QString());
    EXPECT_EQ(programDir(), real);
}

TEST(Paths, MakeDirCreatesUnderExistingFoldersOfAnotherCase) {
    QTemporaryDir tmp;
    ASSERT_TRUE(QDir(tmp.path()).mkdir("Data"));
    EXPECT_TRUE(makeDir(tmp.path() + "/DATA/LOG"));
    EXPECT_TRUE(QFileInfo(tmp.path() + "/Data/LOG").isDir());
}

TEST(Paths, NetworkFoldersByFormOrByFileSystem) {
    QTemporaryDir tmp;
    EXPECT_TRUE(isNetworkPath("\\\\SERVER\\DATA\\"));
    EXPECT_TRUE(isNetworkPath("//192.168.0.10/data/"));
    EXPECT_FALSE(isNetworkPath("\\DATA\\")); // one backslash is a local root folder
    EXPECT_FALSE(isNetworkPath(tmp.path()));
    // A folder that is not there yet is judged by where it would lie.
    EXPECT_FALSE(isNetworkPath(tmp.path() + "/NOT/YET/"));
    EXPECT_FALSE(isNetworkPath(QString()));
    // An open file on the local disk; no file at all.
    QFile f(tmp.filePath("F"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    EXPECT_FALSE(isSharedAcrossComputers(f.handle()));
    EXPECT_FALSE(isSharedAcrossComputers(-1));
}
