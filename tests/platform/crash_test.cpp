// Crash test of the table engine: writers are killed with SIGKILL at random
// points while they append records, change keys, rewrite memos, delete and
// recall in shared use, build a missing index, or pack and rebuild in
// exclusive use, on a table with several tags and a memo field. After each
// kill the table is opened through the program's open routine and every
// record, memo and tag is compared with what the writers had committed. In
// most trials of the build scenario the kill lands inside the index build
// that the writer's open makes (the time a build takes is measured first).
//
//   xbase_crash_test [TRIALS] [--level=normal|full|both] [--seed=N] [--keep=DIR]
//
// Prints one line of figures per commit level and exits 1 when any is not 0.
// (Run with --writer ... it is one of the writers it starts.)

#include "core/kit/error.h"
#include "core/tables/DataSet.h"
#include "core/tables/TableCatalogue.h"
#include "core/tables/TableOpen.h"
#include "platform/fs/paths.h"
#include "platform/text/cp949.h"
#include "platform/xbase/intent_log.h"
#include "platform/xbase/memo_check.h"
#include "platform/xbase/table_orders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <random>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

using namespace qb;
using tables::DataSet;

namespace {

// ---- the table ---------------------------------------------------------------------

tables::TableDef crashTable() {
    tables::TableDef def;
    def.name = QStringLiteral("CRASH");
    def.routine = QStringLiteral("OpenCRASH");
    def.fields = {{"ID", 'C', 8, 0}, {"NAME", 'C', 24, 0}, {"CODE", 'C', 6, 0}, {"QTY", 'N', 10, 0}, {"NOTE", 'M', 10, 0}};
    def.tags = {{"ID", "ID"}, {"NAME", "NAME+ID"}, {"CODE", "CODE"}, {"QTY", "QTY", true}};
    def.defaultOrder = 1;
    return def;
}

const tables::TableDef& table() {
    static const tables::TableDef def = crashTable();
    return def;
}

// A record as the writers mean it.
struct Rec {
    QString name, code;
    qint64 qty = 0;
    int memo = 0; // the memo's version: 0 none
    bool deleted = false;
    friend bool operator==(const Rec&, const Rec&) = default;
};

QString memoText(const QString& id, int version) {
    if (version == 0) return QString();
    const std::size_t h = std::hash<std::string>()(id.toStdString()) ^ (std::size_t(version) * 0x9E3779B97F4A7C15ull);
    const int length = int(h % 1200) + 1;
    const QString unit = QStringLiteral("%1/%2 똠방각하;").arg(id).arg(version);
    QString text;
    while (text.size() < length) text += unit;
    return text.left(length);
}

void writeFields(DataSet& d, const QString& id, const Rec& r) {
    d.setField(QStringLiteral("ID"), id);
    d.setField(QStringLiteral("NAME"), r.name);
    d.setField(QStringLiteral("CODE"), r.code);
    d.setInteger(QStringLiteral("QTY"), r.qty);
    d.setField(QStringLiteral("NOTE"), memoText(id, r.memo));
}

// ---- the writers --------------------------------------------------------------------

struct Journal {
    int fd;
    // A line goes to the file at once: it survives the kill.
    void line(const QByteArray& text) {
        const QByteArray l = text + '\n';
        if (::write(fd, l.constData(), size_t(l.size())) != l.size()) std::_Exit(3);
    }
    void begin(const QString& id, const std::optional<Rec>& r) {
        if (!r) {
            line("B\t" + id.toLatin1() + "\t-");
            return;
        }
        line("B\t" + id.toLatin1() + '\t' + r->name.toLatin1() + '\t' + r->code.toLatin1() + '\t' +
             QByteArray::number(r->qty) + '\t' + QByteArray::number(r->memo) + '\t' + (r->deleted ? "1" : "0"));
    }
    void done(const QString& id) { line("C\t" + id.toLatin1()); }
};

Rec randomRec(std::mt19937& g) {
    Rec r;
    r.name = QStringLiteral("N%1").arg(g() % 100000);
    r.code = QStringLiteral("C%1").arg(g() % 7);
    r.qty = qint64(g() % 2000000) - 1000000;
    r.memo = int(g() % 6);
    return r;
}

// Writer `me` of `writers`: changes the records it owns, forever, until killed.
// `exclusive`: one writer alone, which also packs and rebuilds the index.
[[noreturn]] void writer(const QString& dir, const QString& journalPath, int me, int writers, bool exclusive,
                         bool full, std::uint32_t seed, const QHash<QString, Rec>& initial) {
    Journal j{::open(QFile::encodeName(journalPath).constData(), O_WRONLY | O_APPEND | O_CREAT, 0644)};
    std::mt19937 g(seed);
    QHash<QString, Rec> mine;
    for (auto it = initial.begin(); it != initial.end(); ++it)
        if (it.key().right(1).toInt() % writers == me) mine.insert(it.key(), it.value());
    QStringList ids = mine.keys();
    ids.sort();
    j.line("S");
    try {
        DataSet ds;
        if (exclusive) {
            ds.setDatabaseName(dir);
            ds.setTableName(table().fileName());
            ds.setExclusive(true);
            ds.setCommitLevel(full ? xbase::CommitLevel::Full : xbase::CommitLevel::Normal);
            ds.open();
            ds.setOrder(1);
        } else {
            // The program's open routine: builds a missing index, opens shared.
            tables::openTable(table(), dir, ds, full, false);
        }
        j.line("O");
        for (int n = 0;; ++n) {
            const int op = int(g() % 100);
            if (op < 25 || ids.isEmpty()) {
                const QString id = QStringLiteral("W%1%2").arg(me).arg(n, 6, 10, QLatin1Char('0'));
                const Rec r = randomRec(g);
                j.begin(id, r);
                ds.append([&](DataSet& d) { writeFields(d, id, r); });
                j.done(id);
                ids << id;
                mine.insert(id, r);
                continue;
            }
            const QString id = ids[int(g() % uint(ids.size()))];
            Rec r = mine.value(id);
            if (exclusive && op >= 96) {
                // The whole table at once: a pack (deleted records go) or a rebuild.
                j.line("X");
                if (op >= 98) {
                    ds.pack();
                    for (qsizetype i = ids.size() - 1; i >= 0; --i)
                        if (mine.value(ids[i]).deleted) mine.remove(ids.takeAt(i));
                } else if (const xbase::Status s = ds.orders().reindex(); !s) {
                    throw Error(s.message());
                }
                j.line("Y");
                continue;
            }
            if (!ds.seek(id) || ds.table().eof()) throw Error(QStringLiteral("record %1 not found").arg(id));
            if (op < 85 && !r.deleted) {
                // Keys (name, code, quantity) and the memo change.
                const Rec next = randomRec(g);
                r.name = op < 70 ? next.name : r.name;
                r.code = next.code;
                r.qty = next.qty;
                r.memo = op < 55 ? r.memo : next.memo;
                j.begin(id, r);
                ds.change([&](DataSet& d) { writeFields(d, id, r); });
            } else {
                r.deleted = !r.deleted;
                j.begin(id, r);
                xbase::Table& t = ds.table();
                const std::uint32_t recno = t.recNo();
                xbase::Status s = t.lockRecord(recno);
                if (s) s = r.deleted ? t.deleteRecord() : t.recall();
                const xbase::Status u = t.unlockRecord(recno);
                if (s) s = u;
                if (s) s = t.commit();
                if (!s) throw Error(s.message());
            }
            j.done(id);
            mine.insert(id, r);
        }
    } catch (const Error& e) {
        j.line("E\t" + e.text().toUtf8());
        std::fprintf(stderr, "writer %d: %s\n", me, qPrintable(e.text()));
        std::_Exit(2);
    }
}

// ---- one trial ------------------------------------------------------------------------

struct Figures {
    int trials = 0, failingToOpen = 0, recordsLost = 0, memosDamaged = 0, tagsWrong = 0;
    int repairs = 0, rebuilds = 0; // trials that left intents of one record / a rebuild behind
    // Trials of the build scenario; killed before the index was in place;
    // killed while the index was written under its temporary name.
    int builds = 0, killedInBuild = 0, killedWriting = 0;
    int leftBehind = 0; // temporary index files still there after the next open built the index
    int writerFailures = 0; // writers that stopped on an error before the kill
    bool clean() const {
        return !failingToOpen && !recordsLost && !memosDamaged && !tagsWrong && !writerFailures && !leftBehind;
    }
};

enum class Scenario { SharedOne, SharedTwo, Build, Exclusive };

const char* scenarioName(Scenario s) {
    switch (s) {
    case Scenario::SharedOne: return "shared";
    case Scenario::SharedTwo: return "shared2";
    case Scenario::Build: return "build";
    case Scenario::Exclusive: return "exclusive";
    }
    return "?";
}

// What each record may be after the kill: what was committed, or what the
// writer was doing when it died (nullopt: no record).
struct Expected {
    std::vector<std::optional<Rec>> may;
};

std::optional<Rec> parseRec(const QList<QByteArray>& f) {
    if (f.size() < 7) return std::nullopt;
    Rec r;
    r.name = QString::fromLatin1(f[2]);
    r.code = QString::fromLatin1(f[3]);
    r.qty = f[4].toLongLong();
    r.memo = f[5].toInt();
    r.deleted = f[6] == "1";
    return r;
}

QHash<QString, Expected> expectedAfter(const QHash<QString, Rec>& initial, const QStringList& journals) {
    QHash<QString, std::optional<Rec>> committed;
    for (auto it = initial.begin(); it != initial.end(); ++it) committed.insert(it.key(), it.value());
    QHash<QString, std::optional<Rec>> inFlight;
    for (const QString& path : journals) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) continue;
        for (const QByteArray& line : f.readAll().split('\n')) {
            const QList<QByteArray> parts = line.split('\t');
            if (parts.size() < 2) continue;
            const QString id = QString::fromLatin1(parts[1]);
            if (parts[0] == "B") {
                inFlight.insert(id, parts[2] == "-" ? std::nullopt : parseRec(parts));
                if (!committed.contains(id)) committed.insert(id, std::nullopt);
            } else if (parts[0] == "C") {
                committed.insert(id, inFlight.take(id));
            }
        }
    }
    QHash<QString, Expected> out;
    for (auto it = committed.begin(); it != committed.end(); ++it) {
        Expected e;
        e.may.push_back(it.value());
        if (inFlight.contains(it.key())) e.may.push_back(inFlight.value(it.key()));
        out.insert(it.key(), e);
    }
    return out;
}

bool spawnWriter(const QStringList& args, pid_t& pid) {
    std::vector<QByteArray> bytes;
    for (const QString& a : args) bytes.push_back(QFile::encodeName(a));
    std::vector<char*> argv;
    for (QByteArray& b : bytes) argv.push_back(b.data());
    argv.push_back(nullptr);
    return posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) == 0;
}

bool journalStarted(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) && f.size() > 0;
}

// Whether the writer's open (and the index build it made) was done.
bool journalOpened(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) && f.readAll().split('\n').contains("O");
}

void runTrial(const QString& exe, const QString& templateDir, const QString& dir, Scenario scenario, bool full,
              std::mt19937& g, const QHash<QString, Rec>& initial, std::int64_t buildMicros, Figures& fig,
              bool verbose) {
    QDir().mkpath(dir);
    for (const QString& name : QDir(templateDir).entryList(QDir::Files)) {
        QFile::remove(dir + '/' + name);
        QFile::copy(templateDir + '/' + name, dir + '/' + name);
    }
    if (scenario == Scenario::Build) QFile::remove(dir + QStringLiteral("/CRASH.NSX"));
    const int writers = scenario == Scenario::SharedTwo ? 2 : 1;
    std::vector<pid_t> pids;
    QStringList journals;
    for (int w = 0; w < writers; ++w) {
        const QString journal = dir + QStringLiteral("/journal%1.txt").arg(w);
        QFile::remove(journal);
        journals << journal;
        pid_t pid = 0;
        const QStringList args = {exe, QStringLiteral("--writer"), dir, journal, QString::number(w),
                                  QString::number(writers), scenario == Scenario::Exclusive ? "1" : "0",
                                  full ? "1" : "0", QString::number(g())};
        if (spawnWriter(args, pid)) pids.push_back(pid);
    }
    // Once each writer runs, a while of work, then the kill.
    const auto start = std::chrono::steady_clock::now();
    for (std::size_t w = 0; w < pids.size(); ++w)
        while (!journalStarted(journals[int(w)]) && ::waitpid(pids[w], nullptr, WNOHANG) == 0 &&
               std::chrono::steady_clock::now() - start < std::chrono::seconds(10))
            std::this_thread::sleep_for(std::chrono::microseconds(200));
    // Most builds are killed within the time a build takes, the others later.
    const bool inBuild = scenario == Scenario::Build && g() % 4 != 0;
    const std::uint32_t wait = inBuild ? std::uint32_t(g() % std::uint64_t(buildMicros * 3 / 2 + 1))
                                       : std::uint32_t(g() % (full ? 150000 : 60000));
    std::this_thread::sleep_for(std::chrono::microseconds(wait));
    for (pid_t p : pids) ::kill(p, SIGKILL);
    for (pid_t p : pids) {
        int status = 0;
        ::waitpid(p, &status, 0);
        if (!WIFSIGNALED(status)) ++fig.writerFailures; // it stopped by itself: see its message
    }
    ++fig.trials;
    if (scenario == Scenario::Build) {
        ++fig.builds;
        fig.killedInBuild += !journalOpened(journals[0]) && !QFile::exists(dir + QStringLiteral("/CRASH.NSX"));
        fig.killedWriting += QFile::exists(dir + QStringLiteral("/CRASH.NSX~"));
    }

    const QHash<QString, Expected> expected = expectedAfter(initial, journals);
    const auto problem = [&](int& counter, const QString& what) {
        ++counter;
        if (verbose)
            std::printf("  trial %d (%s): %s\n", fig.trials, scenarioName(scenario), qPrintable(what));
    };
    {
        // What the killed writers left to repair.
        xbase::IntentLog look;
        if (look.open(xbase::IntentLog::pathFor(dir + QLatin1Char('/') + table().fileName()), 59, false)) {
            bool rebuild = false, repair = false;
            for (const xbase::IntentLog::Slot& slot : look.takeDead()) {
                (slot.state == xbase::IntentLog::Rewriting ? rebuild : repair) = true;
                look.release(slot);
            }
            fig.rebuilds += rebuild;
            fig.repairs += repair && !rebuild;
        }
    }
    // The program's open routine, as the next user runs it.
    const bool builds = !QFile::exists(dir + QStringLiteral("/CRASH.NSX"));
    DataSet ds;
    try {
        tables::openTable(table(), dir, ds, full, false);
    } catch (const Error& e) {
        problem(fig.failingToOpen, e.text());
        return;
    }
    // A build starts from nothing: what a killed one left under the
    // temporary name is gone once the index is built.
    if (builds && QFile::exists(dir + QStringLiteral("/CRASH.NSX~")))
        problem(fig.leftBehind, QStringLiteral("the temporary index file is still there after the build"));
    xbase::Table& t = ds.table();
    QHash<QString, int> seen;
    const std::uint32_t count = t.recordCount().valueOr(0);
    for (std::uint32_t n = 1; n <= count; ++n) {
        if (!t.go(n)) continue;
        const QString id = t.getString("ID").valueOr(QString()).trimmed();
        if (id.isEmpty()) continue; // an append that never got its fields
        Rec r;
        r.name = t.getString("NAME").valueOr(QString()).trimmed();
        r.code = t.getString("CODE").valueOr(QString()).trimmed();
        r.qty = t.getLong("QTY").valueOr(0);
        r.deleted = t.deleted();
        const xbase::Result<QByteArray> memo = t.memoBytes("NOTE");
        ++seen[id];
        auto e = expected.find(id);
        if (e == expected.end()) {
            problem(fig.recordsLost, QStringLiteral("record %1 holds an id nobody wrote (%2)").arg(n).arg(id));
            continue;
        }
        bool fieldsMatch = false, memoMatch = false;
        for (const std::optional<Rec>& m : e->may) {
            if (!m) continue;
            Rec want = *m;
            const bool fields = want.name == r.name && want.code == r.code && want.qty == r.qty &&
                                want.deleted == r.deleted;
            if (!fields) continue;
            fieldsMatch = true;
            memoMatch = memoMatch || (memo && memo.value() == cp949::encode(memoText(id, want.memo)));
        }
        if (!fieldsMatch)
            problem(fig.recordsLost, QStringLiteral("record %1 (%2) holds %3 %4 %5").arg(n).arg(id, r.name, r.code).arg(r.qty));
        else if (!memoMatch)
            problem(fig.memosDamaged, QStringLiteral("record %1 (%2): its memo is not the one written").arg(n).arg(id));
    }
    for (auto e = expected.begin(); e != expected.end(); ++e) {
        const int n = seen.value(e.key());
        if (n > 1) problem(fig.recordsLost, QStringLiteral("%1 is in the table %2 times").arg(e.key()).arg(n));
        if (n > 0) continue;
        // Gone is right for an append that did not happen and, after a pack,
        // for a deleted record.
        const bool mayBeGone = std::any_of(e->may.begin(), e->may.end(), [&](const std::optional<Rec>& m) {
            return !m || (m->deleted && scenario == Scenario::Exclusive);
        });
        if (!mayBeGone) problem(fig.recordsLost, QStringLiteral("%1 is missing").arg(e.key()));
    }
    xbase::Result<QStringList> memos = xbase::checkMemos(t);
    if (!memos) problem(fig.memosDamaged, memos.status().message());
    else
        for (const QString& p : memos.value()) problem(fig.memosDamaged, p);
    ds.close();
    // Every tag against the records, as they are now.
    xbase::Table check;
    if (!check.open(dir, table().fileName(), xbase::OpenMode::Shared)) {
        problem(fig.failingToOpen, QStringLiteral("the table does not open again"));
        return;
    }
    xbase::TableOrders orders(check);
    xbase::Result<QStringList> tags = orders.check();
    if (!tags)
        problem(fig.tagsWrong, tags.status().message());
    else
        for (const QString& p : tags.value()) problem(fig.tagsWrong, p);
}

// The table every trial starts from: records with memos and every tag built.
QHash<QString, Rec> makeTemplate(const QString& dir, std::mt19937& g) {
    QHash<QString, Rec> initial;
    tables::createTableFile(table(), dir + '/' + table().fileName());
    DataSet ds;
    tables::openTable(table(), dir, ds, false, false);
    for (int i = 1; i <= 2000; ++i) {
        const QString id = QStringLiteral("I%1").arg(i, 7, 10, QLatin1Char('0'));
        Rec r = randomRec(g);
        ds.append([&](DataSet& d) { writeFields(d, id, r); });
        initial.insert(id, r);
    }
    ds.close();
    return initial;
}

// How long the program's open routine takes to build the index of the
// template's table (the median of three, in microseconds).
std::int64_t measureBuild(const QString& templateDir, const QString& scratch) {
    std::vector<std::int64_t> times;
    for (int i = 0; i < 3; ++i) {
        QDir(scratch).removeRecursively();
        QDir().mkpath(scratch);
        for (const QString& name : QDir(templateDir).entryList(QDir::Files))
            if (!name.endsWith(QLatin1String(".NSX"), Qt::CaseInsensitive))
                QFile::copy(templateDir + '/' + name, scratch + '/' + name);
        const auto start = std::chrono::steady_clock::now();
        DataSet ds;
        tables::openTable(table(), scratch, ds, false, false);
        times.push_back(std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start)
                            .count());
        ds.close();
    }
    QDir(scratch).removeRecursively();
    std::sort(times.begin(), times.end());
    return std::max<std::int64_t>(times[1], 1000);
}

int usage() {
    std::fputs("usage: xbase_crash_test [TRIALS] [--level=normal|full|both] [--seed=N] [--keep=DIR] [--verbose]\n",
               stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    if (args.size() >= 9 && args[1] == QLatin1String("--writer")) {
        // --writer DIR JOURNAL ME WRITERS EXCLUSIVE FULL SEED: the template's
        // records come from the same generator the parent used.
        paths::setProgramDir(args[2]);
        std::mt19937 g(1);
        QHash<QString, Rec> initial;
        for (int i = 1; i <= 2000; ++i)
            initial.insert(QStringLiteral("I%1").arg(i, 7, 10, QLatin1Char('0')), randomRec(g));
        writer(args[2], args[3], args[4].toInt(), args[5].toInt(), args[6] == "1", args[7] == "1",
               std::uint32_t(args[8].toULong()), initial);
    }
    int trials = 300;
    QString level = QStringLiteral("both");
    QString keep;
    std::uint32_t seed = std::uint32_t(std::random_device()());
    bool verbose = false;
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a.startsWith(QLatin1String("--level="))) level = a.mid(8);
        else if (a.startsWith(QLatin1String("--seed="))) seed = std::uint32_t(a.mid(7).toULong());
        else if (a.startsWith(QLatin1String("--keep="))) keep = a.mid(7);
        else if (a == QLatin1String("--verbose")) verbose = true;
        else if (!a.startsWith(QLatin1Char('-')) && a.toInt() > 0) trials = a.toInt();
        else return usage();
    }
    if (level != QLatin1String("normal") && level != QLatin1String("full") && level != QLatin1String("both"))
        return usage();
    QTemporaryDir tmp(keep.isEmpty() ? QDir::tempPath() + QStringLiteral("/xcrash-XXXXXX")
                                     : keep + QStringLiteral("/xcrash-XXXXXX"));
    if (!keep.isEmpty()) tmp.setAutoRemove(false);
    // The settings of the program (commit level): none, so the defaults hold.
    paths::setProgramDir(tmp.path());
    const QString templateDir = tmp.path() + QStringLiteral("/template");
    QDir().mkpath(templateDir);
    std::mt19937 templateGen(1);
    QHash<QString, Rec> initial;
    std::int64_t buildMicros = 0;
    try {
        initial = makeTemplate(templateDir, templateGen);
        buildMicros = measureBuild(templateDir, tmp.path() + QStringLiteral("/measure"));
    } catch (const Error& e) {
        std::fprintf(stderr, "xbase_crash_test: %s\n", qPrintable(e.text()));
        return 2;
    }
    std::printf("seed %u (an index build at open takes %lld us here)\n", seed, static_cast<long long>(buildMicros));
    std::mt19937 g(seed);
    bool clean = true;
    for (const bool full : {false, true}) {
        if (level == QLatin1String(full ? "normal" : "full")) continue;
        Figures fig;
        for (int i = 0; i < trials; ++i) {
            const Scenario scenario = Scenario(g() % 4);
            runTrial(QCoreApplication::applicationFilePath(), templateDir,
                     tmp.path() + QStringLiteral("/trial%1").arg(i), scenario, full, g, initial, buildMicros, fig,
                     verbose);
            if (keep.isEmpty()) QDir(tmp.path() + QStringLiteral("/trial%1").arg(i)).removeRecursively();
        }
        std::printf("commit level %s: %d trials, %d tables failing to open, %d committed records lost, "
                    "%d memos damaged, %d tags silently wrong\n",
                    full ? "full" : "normal", fig.trials, fig.failingToOpen, fig.recordsLost, fig.memosDamaged,
                    fig.tagsWrong);
        std::printf("  (the kills left %d single records and %d whole indexes to repair; %d of %d builds at open "
                    "were killed before the index was in place, %d of them while it was written)\n",
                    fig.repairs, fig.rebuilds, fig.killedInBuild, fig.builds, fig.killedWriting);
        if (fig.leftBehind)
            std::printf("  (%d temporary index files were left after the next build)\n", fig.leftBehind);
        if (fig.writerFailures)
            std::printf("  (%d writers stopped on an error before they were killed)\n", fig.writerFailures);
        std::fflush(stdout);
        clean = clean && fig.clean();
    }
    return clean ? 0 : 1;
}
