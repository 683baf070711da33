#pragma once
// A disk that fills up under a folder, for the tests of what the program does
// then. The library full_disk_preload.c, loaded before the C library, makes
// the program's own system calls fail with ENOSPC as a full disk does; the
// machine's real disk is never filled.
//
// A test that needs it begins with QB_ON_FULL_DISK(). Where the library is
// not loaded, that runs the same test again in a child process of the test
// program with the library preloaded, and the test passes or fails as the
// child does.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace fulldisk {

// Which calls fail: the writes that grow a file (what does not fit is not
// written), the syncs, or the renames into the folder.
enum class FailAt { Write = 0, Sync = 1, Rename = 2 };

using Control = void (*)(const char*, long long, int);

inline Control control() {
    return reinterpret_cast<Control>(::dlsym(RTLD_DEFAULT, "qb_full_disk"));
}

inline bool loaded() {
    return control() != nullptr;
}

// Files below `folder` may grow by `freeBytes` more in all.
inline void fill(const QString& folder, long long freeBytes = 0, FailAt at = FailAt::Write) {
    const QString canonical = QDir(folder).canonicalPath();
    control()(QFile::encodeName(canonical.isEmpty() ? folder : canonical).constData(), freeBytes, int(at));
}

// Space is back.
inline void clear() {
    if (Control c = control()) c("", -1, 0);
}

// Bytes of every file under a folder: what a save took, to leave room for
// part of the next one.
inline qint64 folderBytes(const QString& folder) {
    qint64 n = 0;
    for (QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        n += QFileInfo(it.next()).size();
    return n;
}

// A full folder for the scope of a test.
struct Full {
    explicit Full(const QString& folder, long long freeBytes = 0, FailAt at = FailAt::Write) {
        fill(folder, freeBytes, at);
    }
    ~Full() { clear(); }
};

// A folder the program may only read (a read-only share, no right to write,
// root included) while this lives: every open for writing, and every name
// made, removed or renamed below it, fails with EROFS. The test runs with the
// library loaded (QB_ON_FULL_DISK()).
class ReadOnly {
  public:
    explicit ReadOnly(const QString& folder) {
        const QString canonical = QDir(folder).canonicalPath();
        set(QFile::encodeName(canonical.isEmpty() ? folder : canonical));
    }
    ~ReadOnly() { set(QByteArray()); }
    ReadOnly(const ReadOnly&) = delete;
    ReadOnly& operator=(const ReadOnly&) = delete;

  private:
    static void set(const QByteArray& folder) {
        using Set = void (*)(const char*);
        if (auto s = reinterpret_cast<Set>(::dlsym(RTLD_DEFAULT, "qb_read_only"))) s(folder.constData());
    }
};

// Runs the current test in a child process with the library preloaded.
inline void runInChild() {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString filter = QStringLiteral("--gtest_filter=%1.%2").arg(test->test_suite_name(), test->name());
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(QB_FULL_DISK_LIB));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // The one test named, not the share of them the parent runs.
    env.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
    env.remove(QStringLiteral("GTEST_SHARD_INDEX"));
    // A sanitizer's runtime wants to come first; the stand-in only wraps calls.
    env.insert(QStringLiteral("ASAN_OPTIONS"),
               env.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":verify_asan_link_order=0"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {filter});
    const bool finished = child.waitForStarted(30000) && child.waitForFinished(600000);
    const QByteArray output = child.readAll();
    if (!finished) child.kill();
    EXPECT_TRUE(finished && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0)
        << "on a full disk, in a child process:\n"
        << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}

} // namespace fulldisk

#define QB_ON_FULL_DISK()                                                                                    \
    do {                                                                                                     \
        if (!fulldisk::loaded()) {                                                                           \
            fulldisk::runInChild();                                                                          \
            return;                                                                                          \
        }                                                                                                    \
    } while (0)
