// QBCaller once per user: two processes of the built program, offscreen, on
// a runtime and temporary folder of their own. Each step waits for what it
// checks (a socket listening, a line said, a process ended); the bounds are
// only there to fail a test that hangs.
#include "common/tempdir.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <gtest/gtest.h>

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
    QProcess* start() {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("TMPDIR", dir.path());
        env.insert("XDG_RUNTIME_DIR", dir.filePath("run"));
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
    }
    // A second start ends by itself with 0, and the first reports the hand-over.
    void expectHandOver(QProcess* first) {
        QProcess* second = start();
        ASSERT_TRUE(second->waitForFinished(kBoundMs));
        EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(second->exitCode(), 0);
        QByteArray said;
        EXPECT_TRUE(waitUntil([&] {
            first->waitForReadyRead(50);
            said += first->readAll();
            return said.contains(kRaisedLine);
        })) << said.constData();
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
