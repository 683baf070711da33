// Crash test of the restore: a restore of a backup archive into a shop's data
// folder is killed (SIGKILL) before one of its moves, chosen at random and
// always including the first and the last, or after a random time; then the
// program starts on the folder as QBRun does (the main window's start-up).
// The folder must then be, byte for byte, either as it was before the restore
// or as a restore that ran to its end leaves it, with nothing of the restore
// left behind, and the start must have said what it did when the restore had
// begun to move files.
//
//   restore_crash_test [TRIALS] [--seed=N] [--keep=DIR] [--verbose]
//
// Prints one line of figures and exits 1 when a folder is neither state.
// (Run with --restore DATA ARCHIVE KILLAT it is the restore it kills.)

#include "core/admin/admin_support.h"

#include "core/main/TFormMainQB.h"
#include "core/admin/BackupFiles.h"
#include "core/admin/BackupRestore.h"
#include "core/kit/xMessage.h"
#include "core/tables/DataSet.h"
#include "core/tables/TableOpen.h"
#include "core/tables/uLibQB.h"
#include "core/tables/uLibZN.h"
#include "platform/fs/paths.h"
#include "platform/zip/zip.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <cstdio>
#include <random>

using namespace qb;

namespace {

void writeBytes(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "restore_crash_test: cannot write %s\n", qPrintable(path));
        std::exit(2);
    }
}

void copyFolder(const QString& from, const QString& to) {
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    QDir().mkpath(to);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(path);
        if (it.fileInfo().isDir())
            QDir().mkpath(target);
        else
            QFile::copy(path, target);
    }
}

// Customers `from` to `to`, numbered and named.
void addCustomers(const QString& data, int from, int to) {
    tables::DataSet qbm;
    OpenQBM(data, qbm, true, false);
    for (int i = from; i <= to; ++i)
        qbm.append([&](tables::DataSet& d) {
            d.setField(QStringLiteral("QBM01"), QStringLiteral("%1").arg(i, 10));
            d.setField(QStringLiteral("QBM03"), QStringLiteral("고객%1").arg(i));
        });
}

// The shop's folder when it was backed up, the archive, and the folder as it
// is when the restore starts: customers added, a template changed, a ledger
// month and the memo folder gone, a file the backup did not have.
void makeShop(const QString& data, const QString& archive) {
    QDir().mkpath(data);
    paths::setProgramDir(data);
    const tables::FolderCompletion made = tables::createMissingTables(data);
    if (!made.error.isEmpty()) {
        std::fprintf(stderr, "restore_crash_test: %s\n", qPrintable(made.error));
        std::exit(2);
    }
    addCustomers(data, 1, 40);
    {
        tables::DataSet coin;
        OpenCOINDB(data, coin, true, false, QStringLiteral("202401"));
        coin.append([](tables::DataSet& d) { d.setField(QStringLiteral("ZNB02"), QStringLiteral("A")); });
    }
    writeBytes(data + QStringLiteral("/sys/QBPRT#31.TXT"), "report template");
    writeBytes(data + QStringLiteral("/MEMO/QBM-1.TXT"), "memo of customer 1");
    writeBytes(data + QStringLiteral("/MEMO/QBM-2.TXT"), "memo of customer 2");
    writeBytes(data + QStringLiteral("/LOG/ZNCOLOR.INI"), "[COLOR]\r\nMode=1\r\n");

    // The backup: every file but the indexes, as the program backs up.
    QList<zip::SourceFile> files;
    QDirIterator it(data, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.endsWith(QLatin1String(".NSX"), Qt::CaseInsensitive)) continue;
        files.append({QDir(data).relativeFilePath(path), path});
    }
    if (!zip::create(archive, files, admin::backupPassword()).ok()) {
        std::fprintf(stderr, "restore_crash_test: cannot write the archive\n");
        std::exit(2);
    }

    addCustomers(data, 41, 45);
    writeBytes(data + QStringLiteral("/sys/QBPRT#31.TXT"), "changed template");
    QFile::remove(data + QStringLiteral("/COIN/DB202401.DBF"));
    QDir(data + QStringLiteral("/MEMO")).removeRecursively();
    writeBytes(data + QStringLiteral("/sys/NEW.TXT"), "made after the backup");
}

// The child: the restore, killed before move `killAt` (never when it is
// beyond the last).
[[noreturn]] void restoreChild(const QString& data, const QString& archive, int killAt) {
    paths::setProgramDir(data);
    admin::setRestoreMoveHook([killAt](int move) {
        if (move == killAt) ::raise(SIGKILL);
    });
    const admin::RestoreResult r = admin::restoreArchive(archive, data);
    std::fflush(stdout);
    std::_Exit(r.restored ? 0 : 3);
}

struct Figures {
    int trials = 0, before = 0, after = 0, neither = 0, unsaid = 0, killed = 0;
};

// The moves of a restore of the archive into a copy of the folder.
int countMoves(const QString& data, const QString& archive) {
    int moves = 0;
    admin::setRestoreMoveHook([&](int move) { moves = std::max(moves, move); });
    const admin::RestoreResult r = admin::restoreArchive(archive, data);
    admin::setRestoreMoveHook({});
    if (!r.restored) {
        std::fprintf(stderr, "restore_crash_test: the restore fails: %s\n", qPrintable(r.message));
        std::exit(2);
    }
    return moves;
}

int usage() {
    std::fprintf(stderr, "usage: restore_crash_test [TRIALS] [--seed=N] [--keep=DIR] [--verbose]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 5 && QByteArrayView(argv[1]) == "--restore") {
        QCoreApplication app(argc, argv);
        restoreChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), std::atoi(argv[4]));
    }
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();

    int trials = 300;
    QString keep;
    std::uint32_t seed = std::uint32_t(std::random_device()());
    bool verbose = false;
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a.startsWith(QLatin1String("--seed=")))
            seed = std::uint32_t(a.mid(7).toULong());
        else if (a.startsWith(QLatin1String("--keep=")))
            keep = a.mid(7);
        else if (a == QLatin1String("--verbose"))
            verbose = true;
        else if (!a.startsWith(QLatin1Char('-')) && a.toInt() > 0)
            trials = a.toInt();
        else
            return usage();
    }
    QTemporaryDir tmp((keep.isEmpty() ? QDir::tempPath() : keep) + QStringLiteral("/rcrash-XXXXXX"));
    if (!keep.isEmpty()) tmp.setAutoRemove(false);
    const QString shop = tmp.filePath(QStringLiteral("shop"));
    const QString archive = tmp.filePath(QStringLiteral("backup.zip"));
    makeShop(shop, archive);
    const TreeState before = treeState(shop);
    const QString done = tmp.filePath(QStringLiteral("done"));
    copyFolder(shop, done);
    const int moves = countMoves(done, archive);
    const TreeState after = treeState(done);
    if (after == before) {
        std::fprintf(stderr, "restore_crash_test: the restore changes nothing\n");
        return 2;
    }
    // How long a whole restore takes in a child: timed kills fall in it.
    qint64 runMs = 0;
    {
        const QString timing = tmp.filePath(QStringLiteral("timing"));
        copyFolder(shop, timing);
        QElapsedTimer clock;
        clock.start();
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--restore"), timing, archive, QString::number(moves + 5)});
        child.waitForFinished(60000);
        runMs = std::max<qint64>(clock.elapsed(), 1);
        if (child.exitCode() != 0 || treeState(timing) != after) {
            std::fprintf(stderr, "restore_crash_test: a whole restore in a child differs\n");
            return 2;
        }
        QDir(timing).removeRecursively();
    }
    std::printf("seed %u, %d moves a restore, %lld ms in a child\n", seed, moves, runMs);

    // What the start says, instead of a message window.
    QStringList said;
    kit::setMessageHandler([&](kit::BoxKind, const QString& text) {
        said << text;
        return false;
    });

    std::mt19937 g(seed);
    Figures fig;
    for (int i = 0; i < trials; ++i) {
        const QString data = tmp.filePath(QStringLiteral("trial%1").arg(i));
        copyFolder(shop, data);
        // Kill points: before the journal (-1), before each move, after the
        // last (moves + 1 numbers); the first trials take the first and the
        // last move, every fourth trial kills after a random time instead.
        int killAt = int(g() % unsigned(moves + 2)) - 1;
        if (i == 0) killAt = 0;
        if (i == 1) killAt = moves - 1;
        if (i == 2) killAt = moves;
        const bool timed = i > 2 && i % 4 == 3;
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--restore"), data, archive,
                                                              QString::number(timed ? moves + 5 : killAt)});
        if (timed) {
            child.waitForStarted();
            QThread::usleep(g() % std::uint32_t(runMs * 1200)); // in the run, or just after it
            child.kill();
        }
        child.waitForFinished(60000);
        const bool killed = child.exitStatus() == QProcess::CrashExit;
        if (killed) ++fig.killed;
        bool journaled = false;
        for (const QString& d : QDir(data).entryList({QStringLiteral(".qb-restore-*")},
                                                     QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
            journaled =
                journaled || QFileInfo::exists(data + QLatin1Char('/') + d + QStringLiteral("/journal"));

        // The next start of the program on this folder.
        paths::setProgramDir(data);
        said.clear();
        {
            TFormMainQB main;
            main.StartUp();
        }
        paths::setProgramDir(QString());
        const TreeState state = treeState(data);
        ++fig.trials;
        const bool isBefore = state == before, isAfter = state == after;
        if (isBefore) ++fig.before;
        if (isAfter) ++fig.after;
        if (!isBefore && !isAfter) ++fig.neither;
        // A restore that had begun to move files is undone or finished, and said so.
        const bool toldRight = journaled
                                   ? said.size() == 1 && (said[0].contains(QStringLiteral("되돌렸습니다")) ||
                                                          said[0].contains(QStringLiteral("끝냈습니다")))
                                   : said.isEmpty();
        if (!toldRight) ++fig.unsaid;
        if (verbose || (!isBefore && !isAfter) || !toldRight) {
            const QStringList names = state.names;
            std::printf("trial %d: kill %s, %s, %s; said: %s\n", i,
                        timed ? "timed" : qPrintable(QString::number(killAt)),
                        killed ? "killed" : "ran to its end",
                        isBefore  ? "before"
                        : isAfter ? "after"
                                  : "NEITHER",
                        qPrintable(said.join(QStringLiteral(" / "))));
            if (!isBefore && !isAfter) std::printf("  %s\n", qPrintable(names.join(QStringLiteral(" "))));
        }
        if (keep.isEmpty()) QDir(data).removeRecursively();
    }
    kit::setMessageHandler({});
    std::printf("%d trials (%d killed): %d as before the restore, %d as after it, %d neither, "
                "%d starts that did not say what they did\n",
                fig.trials, fig.killed, fig.before, fig.after, fig.neither, fig.unsaid);
    return fig.neither == 0 && fig.unsaid == 0 ? 0 : 1;
}
