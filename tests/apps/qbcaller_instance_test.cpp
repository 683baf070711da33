// QBCaller once per user: two processes of the built program, offscreen, on
// a runtime and temporary folder of their own.
#include "common/tempdir.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

const char* const kRaisedLine = "another start brought the engine window forward";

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
            p->waitForFinished(5000);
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
        EXPECT_TRUE(p->waitForStarted(5000));
        started.push_back(std::move(p));
        return started.back().get();
    }
    // The first copy listens once its socket is there.
    bool listening() const {
        return QFileInfo::exists(dir.filePath(QStringLiteral("QBCaller-%1").arg(::getuid())));
    }
    static bool waitUntil(const std::function<bool()>& done, int msecs) {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < msecs)
            QThread::msleep(20);
        return done();
    }
    // A second start ends at once with 0, and the first reports the hand-over.
    void expectHandOver(QProcess* first) {
        QElapsedTimer t;
        t.start();
        QProcess* second = start();
        ASSERT_TRUE(second->waitForFinished(5000));
        EXPECT_LT(t.elapsed(), 2500);
        EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(second->exitCode(), 0);
        QByteArray said;
        EXPECT_TRUE(waitUntil(
            [&] {
                first->waitForReadyRead(50);
                said += first->readAll();
                return said.contains(kRaisedLine);
            },
            3000))
            << said.constData();
    }
};

} // namespace

TEST_F(CallerCopies, ASecondStartHandsOverAndEnds) {
    QProcess* first = start();
    ASSERT_TRUE(waitUntil([&] { return listening(); }, 10000));
    expectHandOver(first);
    EXPECT_EQ(first->state(), QProcess::Running);
}

TEST_F(CallerCopies, AKilledCopyDoesNotStopTheNextStart) {
    QProcess* first = start();
    ASSERT_TRUE(waitUntil([&] { return listening(); }, 10000));
    first->kill();
    ASSERT_TRUE(first->waitForFinished(5000));
    // Its lock file and socket name are still there.
    QProcess* next = start();
    EXPECT_FALSE(next->waitForFinished(1500)) << "the next start ended: " << next->readAll().constData();
    ASSERT_TRUE(waitUntil([&] { return listening(); }, 10000));
    expectHandOver(next);
}
