// QBCaller once per user: two processes of the built program, offscreen, on
// a runtime and temporary folder of their own. Each step waits for what it
// checks (a socket listening, a line said, a process ended); the bounds are
// only there to fail a test that hangs.
#include "common/tempdir.h"

#include "apps/QBCaller/CallerInstance.h"
#include "core/kit/xMessage.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

namespace {

const char* const kRaisedLine = "another start brought the engine window forward";
// Time enough for a program that a busy machine is slow to start.
constexpr int kBoundMs = 60000;

struct CallerCopies : ::testing::Test {
    QTemporaryDir dir;
    QString program;
    std::vector<std::unique_ptr<QProcess>> started;

    void SetUp() override {
        // A copy of its own: its LOG folder and data land beside it.
        program = dir.filePath("QBCaller");
        ASSERT_TRUE(QFile::copy(QStringLiteral(QB_QBCALLER_EXE), program));
        QDir().mkpath(dir.filePath("run"));
        QFile::setPermissions(dir.filePath("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    void TearDown() override {
        for (auto& p : started) {
            p->kill();
            p->waitForFinished(kBoundMs);
        }
    }
    // The temporary and runtime folders the copies are started with.
    QString tmpDir;
    QString runDir;

    QProcess* start() {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("TMPDIR", tmpDir.isEmpty() ? dir.path() : tmpDir);
        env.insert("XDG_RUNTIME_DIR", runDir.isEmpty() ? dir.filePath("run") : runDir);
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::MergedChannels);
        p->start(program, {});
        EXPECT_TRUE(p->waitForStarted(kBoundMs));
        started.push_back(std::move(p));
        return started.back().get();
    }
    QString socketPath() const { return dir.filePath(QStringLiteral("QBCaller-%1").arg(::getuid())); }
    // A copy listens on the socket: its file is there and the kernel lists a
    // socket of this test's folder as accepting connections (Qt binds it
    // under a scratch name, then renames it). The file alone is no sign: a
    // killed copy leaves it behind.
    bool listening() const {
        if (!QFileInfo::exists(socketPath())) return false;
        QFile table(QStringLiteral("/proc/net/unix"));
        if (!table.open(QIODevice::ReadOnly)) return false;
        const QByteArray folder = QFile::encodeName(dir.path()) + '/';
        for (const QByteArray& line : table.readAll().split('\n')) {
            const QList<QByteArray> cols = line.simplified().split(' ');
            // Num RefCount Protocol Flags Type St Inode Path; flag 0x10000 is "accepting".
            if (cols.size() >= 8 && cols[7].startsWith(folder) && (cols[3].toUInt(nullptr, 16) & 0x10000))
                return true;
        }
        return false;
    }
    // The address a copy listens on, as the kernel lists its accepting
    // sockets ("@" and the name for an abstract one); empty while it has none.
    static QString listenAddress(const QProcess* copy) {
        QSet<QByteArray> inodes;
        const QString fds = QStringLiteral("/proc/%1/fd").arg(copy->processId());
        for (const QString& fd : QDir(fds).entryList(QDir::System | QDir::NoDotAndDotDot)) {
            char target[128] = {};
            const QByteArray link = QFile::encodeName(fds + '/' + fd);
            if (::readlink(link.constData(), target, sizeof target - 1) <= 0) continue;
            const QByteArray t(target); // "socket:[inode]"
            if (t.startsWith("socket:[")) inodes.insert(t.mid(8).chopped(1));
        }
        QFile table(QStringLiteral("/proc/net/unix"));
        if (!table.open(QIODevice::ReadOnly)) return {};
        for (const QByteArray& line : table.readAll().split('\n')) {
            const QList<QByteArray> cols = line.simplified().split(' ');
            // Num RefCount Protocol Flags Type St Inode Path; flag 0x10000 is "accepting".
            if (cols.size() >= 8 && (cols[3].toUInt(nullptr, 16) & 0x10000) && inodes.contains(cols[6]))
                return QFile::decodeName(cols[7]);
        }
        return {};
    }
    static bool waitUntil(const std::function<bool()>& done, int msecs = kBoundMs) {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < msecs)
            QThread::msleep(20);
        return done();
    }
    // A copy that starts first takes the lock in the runtime folder of this
    // test and listens; `copy` is still running then.
    void expectServing(QProcess* copy) {
        ASSERT_TRUE(waitUntil([&] { return listening() || copy->state() != QProcess::Running; }))
            << "nobody listens on " << socketPath().toStdString();
        ASSERT_EQ(copy->state(), QProcess::Running) << copy->readAll().constData();
        EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("run/QBCaller-%1.lock").arg(::getuid()))));
        expectAnswering(copy);
    }
    // A copy answers once its windows are made, which under the sanitizers on a busy
    // machine can take longer than a second start waits (10 s). Asked from here first,
    // within the test's bound, the copy is known to be up before the start under test;
    // the line its answer prints is read here.
    void expectAnswering(QProcess* copy) {
        const QByteArray tmp = qgetenv("TMPDIR");
        const QByteArray run = qgetenv("XDG_RUNTIME_DIR");
        qputenv("TMPDIR", QFile::encodeName(tmpDir.isEmpty() ? dir.path() : tmpDir));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runDir.isEmpty() ? dir.filePath("run") : runDir));
        const bool answered = CallerInstance::HandOver(kBoundMs);
        tmp.isNull() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", tmp);
        run.isNull() ? qunsetenv("XDG_RUNTIME_DIR") : qputenv("XDG_RUNTIME_DIR", run);
        ASSERT_TRUE(answered) << copy->readAll().constData();
        ASSERT_TRUE(saysRaised(copy));
    }
    // The copy reports that a start brought it forward (what it said until then, if not).
    static ::testing::AssertionResult saysRaised(QProcess* copy) {
        QByteArray said;
        if (waitUntil([&] {
                copy->waitForReadyRead(50);
                said += copy->readAll();
                return said.contains(kRaisedLine);
            }))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << said.constData();
    }
    // A second start ends by itself with 0, and the first reports the hand-over.
    void expectHandOver(QProcess* first) {
        QProcess* second = start();
        ASSERT_TRUE(second->waitForFinished(kBoundMs));
        EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(second->exitCode(), 0);
        EXPECT_TRUE(saysRaised(first));
    }
};

} // namespace

TEST_F(CallerCopies, ASecondStartHandsOverAndEnds) {
    QProcess* first = start();
    expectServing(first);
    expectHandOver(first);
    EXPECT_EQ(first->state(), QProcess::Running);
}

TEST_F(CallerCopies, AKilledCopyDoesNotStopTheNextStart) {
    QProcess* first = start();
    expectServing(first);
    first->kill();
    ASSERT_TRUE(first->waitForFinished(kBoundMs));
    ASSERT_FALSE(listening());
    // Its lock file and socket file are still there: the next start serves anyway.
    ASSERT_TRUE(QFileInfo::exists(socketPath()));
    QProcess* next = start();
    expectServing(next);
    expectHandOver(next);
}

// A temporary folder so long that no socket address holds a path in it: the
// copy listens in the runtime folder, or, when that is as long, on the
// abstract name, and a second start still finds it.
TEST_F(CallerCopies, ALongTemporaryFolderStillHandsOver) {
    const QString longName = QString(100, 'x');
    struct Case {
        const char* name;
        bool longRuntime;
        const char* listensAt; // the start of the address
    } cases[] = {
        {"runtime folder", false, "run/"},
        {"abstract name", true, "@"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tmpDir = dir.filePath(longName);
        ASSERT_TRUE(QDir().mkpath(tmpDir));
        ASSERT_GT(QFile::encodeName(tmpDir).size(), 100);
        runDir = c.longRuntime ? dir.filePath(longName + "/run") : dir.filePath("run");
        QDir().mkpath(runDir);
        QFile::setPermissions(runDir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QProcess* first = start();
        QString address;
        ASSERT_TRUE(waitUntil([&] {
            address = listenAddress(first);
            return !address.isEmpty() || first->state() != QProcess::Running;
        })) << first->readAll().constData();
        const QString expected = QString(c.listensAt) == "@" ? "@" : dir.filePath(c.listensAt);
        EXPECT_TRUE(address.startsWith(expected)) << address.toStdString();
        expectAnswering(first);
        expectHandOver(first);
        first->kill();
        first->waitForFinished(kBoundMs);
    }
}

// A first copy that is stopped (SIGSTOP) still has its socket, and the
// kernel queues a connection and the text for it, but it never answers: the
// second start waits its time, says so and ends with the status that tells it.
TEST_F(CallerCopies, AStoppedCopyIsNoHandOver) {
    QProcess* first = start();
    expectServing(first);
    ASSERT_EQ(::kill(pid_t(first->processId()), SIGSTOP), 0);
    const QByteArray tmp = qgetenv("TMPDIR");
    const QByteArray run = qgetenv("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", QFile::encodeName(dir.path()));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir.filePath("run")));
    qb::kit::MessageScript messages;
    const int status = CallerInstance::SecondStart(500);
    tmp.isNull() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", tmp);
    run.isNull() ? qunsetenv("XDG_RUNTIME_DIR") : qputenv("XDG_RUNTIME_DIR", run);
    ::kill(pid_t(first->processId()), SIGCONT);
    EXPECT_EQ(status, CallerInstance::ExitNotReached);
    EXPECT_EQ(messages.texts(), QStringList({CallerInstance::NotReachedText()}));
    // Going on, it answers the next start.
    expectHandOver(first);
}

// Nobody answers on any of the places (a copy that hangs, or one that could
// make no socket): a second start says so and ends with a status that tells
// it, rather than ending as if the copy had come forward.
TEST(CallerSecondStart, ThatReachesNobodySaysSoAndTellsItsStatus) {
    QTemporaryDir dir;
    const QByteArray tmp = qgetenv("TMPDIR");
    const QByteArray run = qgetenv("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", QFile::encodeName(dir.path()));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir.path()));
    qb::kit::MessageScript messages;
    const int status = CallerInstance::SecondStart(200);
    tmp.isNull() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", tmp);
    run.isNull() ? qunsetenv("XDG_RUNTIME_DIR") : qputenv("XDG_RUNTIME_DIR", run);
    EXPECT_EQ(status, CallerInstance::ExitNotReached);
    EXPECT_NE(status, 0);
    EXPECT_EQ(messages.texts(), QStringList({CallerInstance::NotReachedText()}));
}
