#pragma once
// The customer-table workload of the benchmark reference note: the QBM
// table's 24 fields, the values of record n, the MINSTD sequences, the twelve
// tags of its production index; and what the table and index benchmarks
// share: the table made and filled on both sides (ours and SQLite), the
// operations both time alike, the command line, and timing each operation on
// both sides with a check value. Header-only, for the benchmark programs.

#include "args.h"
#include "figures.h"

#include "platform/xbase/create.h"
#include "platform/xbase/fieldcodec.h"
#include "platform/xbase/table.h"
#include "platform/xbase/table_orders.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <sqlite3.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qbm {

using Clock = std::chrono::steady_clock;

struct Field {
    const char* name;
    char type;
    int len;
};

inline constexpr Field kFields[24] = {
    {"QBM01", 'C', 10}, {"QBM02", 'C', 10}, {"QBM03", 'C', 20}, {"QBM04", 'C', 8},  {"QBM05", 'C', 10},
    {"QBM06", 'C', 10}, {"QBM07", 'C', 8},  {"QBM21", 'C', 7},  {"QBM22", 'C', 40}, {"QBM23", 'C', 50},
    {"QBM24", 'C', 14}, {"QBM25", 'C', 14}, {"QBM26", 'C', 14}, {"QBM41", 'N', 12}, {"QBM42", 'N', 12},
    {"ZNM18", 'C', 34}, {"ZNM39", 'C', 1},  {"ZNM49", 'C', 1},  {"ZNM55", 'C', 60}, {"ZNM80", 'C', 1},
    {"ZNM81", 'C', 7},  {"ZNM82", 'C', 40}, {"ZNM83", 'C', 50}, {"ZNM99", 'C', 4}};

// The twelve tags of QBM.NSX, in creation order: field index, descending.
struct Tag {
    const char* name;
    int field;
    bool descending;
};
inline constexpr Tag kTags[12] = {{"QBM01", 0, false}, {"QBM02", 1, false},  {"QBM03", 2, false},
                                  {"QBM04", 3, false}, {"QBM05", 4, false},  {"QBM21", 7, false},
                                  {"QBM22", 8, false}, {"QBM24", 10, false}, {"QBM25", 11, false},
                                  {"QBM41", 13, true}, {"QBM42", 14, true},  {"ZNM55", 18, false}};

inline std::vector<std::string>& words() {
    static std::vector<std::string> w;
    return w;
}

[[noreturn]] inline void die(const char* what, const QString& why = QString()) {
    std::fprintf(stderr, "benchmark: %s %s\n", what, qPrintable(why));
    std::exit(1);
}

inline void loadWords(const char* path) {
    QFile f(QString::fromLocal8Bit(path));
    if (!f.open(QIODevice::ReadOnly)) die("cannot read the word list", f.fileName());
    words().clear();
    for (const QByteArray& line : f.readAll().split('\n'))
        if (!line.isEmpty()) words().push_back(line.toStdString());
    if (words().size() != 24) die("the word list needs 24 lines");
}

inline const std::string& W(std::int64_t i) {
    return words()[size_t(i % 24)];
}
inline std::string D(std::int64_t x) {
    return std::to_string(x);
}
inline std::string Z(int k, std::int64_t x) {
    std::string s = std::to_string(x);
    return s.size() >= size_t(k) ? s : std::string(size_t(k) - s.size(), '0') + s;
}
inline std::string Left2(const std::string& s) {
    return s.substr(0, 2);
}

struct Rec {
    std::string v[24];
    std::int64_t qbm41 = 0, qbm42 = 0;
};

inline Rec makeRecord(std::int64_t n) {
    Rec r;
    const std::int64_t c = n / 24;
    const std::string p = Z(8, (7919 * n + 1234) % 100000000);
    const std::int64_t q = (104729 * n + 5678) % 10000000;
    const std::string P = "010-" + p.substr(0, 4) + "-" + p.substr(4, 4);
    const std::string Q = "02-" + Z(3, q / 10000) + "-" + Z(4, q % 10000);
    std::string s = W(7 * n) + " " + W(11 * n + 3 + c);
    if (s.size() > 15) s = W(7 * n);
    std::string q01 = D(n);
    q01 = std::string(10 - q01.size(), ' ') + q01;
    auto digits = [](const std::string& x) {
        std::string o;
        for (char ch : x)
            if (ch != '-') o += ch;
        return o;
    };
    r.qbm41 = 100 * ((104729 * n) % 1000000);
    r.qbm42 = ((7919 * n) % 200001) - 100000;
    const std::string v[24] = {q01,
                               "G" + Z(4, (37 * n) % 1000),
                               s + " " + D(c % 9973),
                               Z(4, 2000 + n % 25) + Z(2, 1 + (7 * n) % 12) + Z(2, 1 + (13 * n) % 28),
                               "S" + Z(3, (31 * n) % 200),
                               "AREA" + Z(2, n % 17),
                               Z(4, 2020 + n % 6) + Z(2, 1 + (5 * n) % 12) + Z(2, 1 + (11 * n) % 28),
                               Z(3, (7919 * n) % 1000) + "-" + Z(3, (104729 * n) % 1000),
                               W(5 * n) + " " + W(13 * n + 7) + " " + D(1 + n % 999) + "-" +
                                   D(1 + (3 * n) % 50),
                               "cust" + D(n) + "@mail" + D(n % 50) + ".example.kr",
                               P,
                               Q,
                               "031-" + Z(3, n % 1000) + "-" + Z(4, (7 * n) % 10000),
                               D(r.qbm41),
                               D(r.qbm42),
                               "NOTE " + D(n % 1000),
                               n % 5 == 0 ? "Y" : "N",
                               n % 3 == 0 ? "A" : (n % 3 == 1 ? "B" : "C"),
                               digits(P) + digits(Q),
                               D(n % 2),
                               "K" + Z(6, n % 1000000),
                               "Building " + D(n % 500) + " Floor " + D(1 + n % 20),
                               n % 10 == 0 ? "remark " + D(n) : std::string(),
                               Z(4, (3 * n) % 10000)};
    for (int i = 0; i < 24; ++i)
        r.v[i] = v[i];
    return r;
}

struct Minstd {
    std::uint64_t x;
    std::uint64_t next() { return x = (48271 * x) % 2147483647; }
};

inline double ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

inline double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

inline void check(const qb::xbase::Status& s, const char* what) {
    if (!s) die(what, s.message());
}

inline void sq(int rc, sqlite3* db, const char* what) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        die(what, QString::fromUtf8(sqlite3_errmsg(db)));
}

// ---- the command line -------------------------------------------------------------

//   PROGRAM [N] [REPEATS] [--keep-dir=DIR] [--only=OP,...] [FLAG...]
// and, for a measurement in a process of its own (see peakOfChild):
//   PROGRAM N --child=WHAT --in=DIR
struct Args {
    std::int64_t n = 100000;
    int repeats = 3;
    QString keep;
    QString data; // a folder of prepared files kept between runs (--data=DIR)
    QStringList only;
    QStringList flags; // the program's own switches that were given
    QString child;     // the one piece of work of a child process
    QString in;        // the child's folder

    // Runs the operation `id`: no --only, or --only names it.
    bool wanted(const char* id) const { return only.isEmpty() || only.contains(QLatin1String(id)); }
};

// --help and arguments the program does not know end it before any work
// (bench_args::check): called before the application object is made.
// `knownFlags` are the program's own switches.
inline Args parseArgs(int argc, char** argv, const QStringList& knownFlags, const char* usage) {
    {
        bench_args::Usage u{usage,
                            {{"--keep-dir", bench_args::Value::Joined},
                             {"--data", bench_args::Value::Joined},
                             {"--only", bench_args::Value::Joined},
                             {"--child", bench_args::Value::Joined},
                             {"--in", bench_args::Value::Joined}},
                            "nn"};
        std::vector<QByteArray> names;
        for (const QString& flag : knownFlags)
            names.push_back(flag.toLatin1());
        for (const QByteArray& name : names)
            u.options.push_back({name.constData(), bench_args::Value::None});
        bench_args::check(argc, argv, u);
    }
    Args a;
    int pos = 0;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg.startsWith("--keep-dir="))
            a.keep = arg.mid(11);
        else if (arg.startsWith("--data="))
            a.data = arg.mid(7);
        else if (arg.startsWith("--only="))
            a.only = arg.mid(7).split(',');
        else if (arg.startsWith("--child="))
            a.child = arg.mid(8);
        else if (arg.startsWith("--in="))
            a.in = arg.mid(5);
        else if (knownFlags.contains(arg))
            a.flags.append(arg);
        else if (pos++ == 0)
            a.n = arg.toLongLong();
        else
            a.repeats = arg.toInt();
    }
    if (a.n < 1 || a.repeats < 1) die(usage);
    return a;
}

// ---- peak memory ------------------------------------------------------------------------

// The peak resident memory of this process so far, in MB: the high-water
// mark of its own address space. (getrusage's ru_maxrss would do for a
// process of its own, but across exec it keeps the peak of the address space
// the child was spawned from: the parent's.)
inline double ownStatusMB(const QByteArray& field) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(field)) return line.mid(field.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}
inline double ownPeakMB() {
    return ownStatusMB("VmHWM:");
}
// The resident memory of this process now, in MB.
inline double ownResidentMB() {
    return ownStatusMB("VmRSS:");
}

// Runs this program again as "PROGRAM N --child=WHAT --in=DIR" and returns
// what the child left in "DIR/FIGURE-WHAT" as it ended (childDone).
inline double figureOfChild(std::int64_t n, const QString& what, const QString& dir, const QString& figure) {
    const QByteArray self = QCoreApplication::applicationFilePath().toLocal8Bit();
    const QByteArray a1 = QByteArray::number(qlonglong(n)), a2 = ("--child=" + what).toLocal8Bit(),
                     a3 = ("--in=" + dir).toLocal8Bit();
    char* argv[] = {const_cast<char*>(self.constData()), const_cast<char*>(a1.constData()),
                    const_cast<char*>(a2.constData()), const_cast<char*>(a3.constData()), nullptr};
    const QString figureFile = dir + "/" + figure + "-" + what;
    QFile::remove(figureFile);
    pid_t pid = 0;
    if (::posix_spawn(&pid, self.constData(), nullptr, nullptr, argv, environ) != 0) die("cannot start a child");
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        die("the child failed", what);
    QFile f(figureFile);
    if (!f.open(QIODevice::ReadOnly)) die("the child left no figure", what);
    return f.readAll().trimmed().toDouble();
}

// The peak resident memory of a child in MB.
inline double peakOfChild(std::int64_t n, const QString& what, const QString& dir) {
    return figureOfChild(n, what, dir, "peak");
}

// The time in ms a child took for its work, in a process that did nothing before it.
inline double timeOfChild(std::int64_t n, const QString& what, const QString& dir) {
    return figureOfChild(n, what, dir, "time");
}

// The child's end: its peak memory for the parent, and the time its work
// took when it gives one.
inline void childDone(const QString& dir, const QString& what, double ms = -1) {
    const auto put = [&](const QString& figure, double value) {
        QFile f(dir + "/" + figure + "-" + what);
        if (!f.open(QIODevice::WriteOnly) || f.write(QByteArray::number(value, 'f', 3)) < 0) die("cannot write", what);
    };
    put("peak", ownPeakMB());
    if (ms >= 0) put("time", ms);
}

// Every file of a folder (not its folders) read through once (readThrough of
// figures.h: not timed, so that both sides find them in the page cache).
inline void warmFolder(const QString& dir) {
    QStringList paths;
    for (const QString& name : QDir(dir).entryList(QDir::Files))
        paths.append(dir + "/" + name);
    bench_figures::readThrough(paths);
}

// ---- timing both sides ----------------------------------------------------------------

// One operation timed REPEATS times on each side, alternating; the medians and
// the check values of the last run.
struct Timing {
    double ours = 0, theirs = 0;
    double firstOurs = 0, firstTheirs = 0; // the first run of each
    std::vector<double> oursRuns, theirsRuns; // every run, in turn
    std::int64_t checkOurs = 0, checkTheirs = 0;
};

inline Timing timeBoth(const std::function<double(std::int64_t&)>& ours,
                       const std::function<double(std::int64_t&)>& theirs, int repeats) {
    std::vector<double> a, b;
    Timing t;
    for (int r = 0; r < repeats; ++r) {
        a.push_back(ours(t.checkOurs));
        b.push_back(theirs(t.checkTheirs));
    }
    t.oursRuns = a;
    t.theirsRuns = b;
    t.ours = median(a);
    t.theirs = median(b);
    t.firstOurs = a.front();
    t.firstTheirs = b.front();
    return t;
}

// "ok VALUE" when both sides came to `want`, else what each found.
inline std::string verdict(const Timing& t, std::int64_t want) {
    return (t.checkOurs == want && t.checkTheirs == want) ? "ok " + std::to_string(t.checkOurs)
                                                          : "MISMATCH engine " + std::to_string(t.checkOurs) +
                                                                " sqlite " + std::to_string(t.checkTheirs);
}

// ---- our side --------------------------------------------------------------------------

// An empty QBM table "<dir>/<name>.DBF" (an old one and its index removed).
inline void createQbm(const QString& dir, const QString& name) {
    QFile::remove(dir + "/" + name + ".DBF");
    QFile::remove(dir + "/" + name + ".NSX");
    QList<qb::xbase::FieldDef> fields;
    for (const auto& f : kFields)
        fields.append({f.name, f.type, f.len, 0});
    check(qb::xbase::createTable(dir + "/" + name + ".DBF", fields), "create");
}

// Appends records from..to with every field set.
inline void fillQbm(qb::xbase::Table& t, std::int64_t from, std::int64_t to) {
    char num[12];
    for (std::int64_t i = from; i <= to; ++i) {
        const Rec r = makeRecord(i);
        check(t.appendBlank(), "append");
        for (int f = 0; f < 24; ++f) {
            if (kFields[f].type == 'N') {
                qb::xbase::codec::formatInteger(f == 13 ? r.qbm41 : r.qbm42, 0, num, 12);
                check(t.setBytes(f, QByteArrayView(num, 12)), "set");
            } else {
                check(t.setBytes(f, QByteArrayView(r.v[f].data(), qsizetype(r.v[f].size()))), "set");
            }
        }
    }
}

// Every field of the current record: text by view, numbers parsed. The byte
// count keeps the reads from being optimised away.
inline std::int64_t readAllFields(qb::xbase::Table& t, std::int64_t& sum41) {
    std::int64_t bytes = 0;
    for (int f = 0; f < 24; ++f) {
        const QByteArrayView v = t.fieldView(f);
        if (f == 13 || f == 14) {
            const std::int64_t x = qb::xbase::codec::parseInteger(v).value_or(0);
            if (f == 13) sum41 += x;
        } else {
            bytes += v.size() + (unsigned char)v[0];
        }
    }
    return bytes;
}

// c: full scan in record order, every field read, the table opened shared
// (with its production index open, or without one). Timed from the open.
inline double engineScan(const QString& dir, bool withIndex, std::int64_t& sum41,
                         qb::xbase::OpenMode mode = qb::xbase::OpenMode::Shared) {
    using namespace qb::xbase;
    const auto t0 = Clock::now();
    Table t;
    check(t.open(dir, "QBM.DBF", mode), "open");
    std::optional<TableOrders> o;
    if (withIndex) check(o.emplace(t).openIndex(), "index");
    std::int64_t bytes = 0;
    sum41 = 0;
    for (check(o ? o->goTop() : t.goTop(), "top"); !t.eof(); check(o ? o->skip(1) : t.skip(1), "skip"))
        bytes += readAllFields(t, sum41);
    check(t.close(), "close");
    if (bytes == 0) die("scan read nothing");
    return ms(Clock::now() - t0);
}

// d: 100,000 reads of every field of records drawn from MINSTD 1001, shared.
inline double engineRandomReads(const QString& dir, std::int64_t n, bool withIndex, std::int64_t& sum41,
                                qb::xbase::OpenMode mode = qb::xbase::OpenMode::Shared) {
    using namespace qb::xbase;
    Table t;
    check(t.open(dir, "QBM.DBF", mode), "open");
    std::optional<TableOrders> o;
    if (withIndex) check(o.emplace(t).openIndex(), "index");
    Minstd g{1001};
    sum41 = 0;
    std::int64_t bytes = 0;
    const auto t0 = Clock::now();
    for (int k = 0; k < 100000; ++k) {
        const std::uint32_t rec = std::uint32_t(1 + g.next() % std::uint64_t(n));
        check(o ? o->go(rec) : t.go(rec), "go");
        bytes += readAllFields(t, sum41);
    }
    const double r = ms(Clock::now() - t0);
    if (bytes == 0) die("reads read nothing");
    return r;
}

// Fresh copies of "<dir>/<from>.<ext>" as "<dir>/<to>.<ext>" (an old copy
// and the side files it left replaced): what an operation that changes the
// files starts from. Not timed.
inline void freshCopy(const QString& dir, const QString& from, const QString& to, const QStringList& exts,
                      const QStringList& dropExts = {}) {
    for (const QString& ext : exts + dropExts)
        QFile::remove(dir + "/" + to + ext);
    for (const QString& ext : exts)
        if (QFile::exists(dir + "/" + from + ext) && !QFile::copy(dir + "/" + from + ext, dir + "/" + to + ext))
            die("cannot copy", dir + "/" + from + ext);
}

// The new QBM22 of change k of the locked-change run, its record from `x`.
inline std::string changedAddress(std::uint64_t x, int k) {
    return W(std::int64_t(x)) + " " + W(std::int64_t(x / 24)) + " " + D(k);
}

// 10,000 locked changes of QBM22 in shared mode, at records drawn from
// MINSTD 4004 (with the production index open and kept current, or without
// one at all), on a fresh copy of QBM: "<dir>/QBMH.DBF" (and its index).
inline double engineLockedChanges(const QString& dir, std::int64_t n, bool withIndex) {
    using namespace qb::xbase;
    freshCopy(dir, "QBM", "QBMH", {".DBF", ".NSX"}, {".NSJ"});
    Table t;
    check(t.open(dir, "QBMH.DBF", OpenMode::Shared), "open");
    std::optional<TableOrders> o;
    if (withIndex) check(o.emplace(t).openIndex(), "index");
    Minstd g{4004};
    const auto t0 = Clock::now();
    for (int k = 1; k <= 10000; ++k) {
        const std::uint64_t x = g.next();
        const std::uint32_t rec = std::uint32_t(1 + x % std::uint64_t(n));
        const std::string v = changedAddress(x, k);
        check(o ? o->go(rec) : t.go(rec), "go");
        check(t.lockRecord(rec), "lock");
        check(t.setBytes(8, QByteArrayView(v.data(), qsizetype(v.size()))), "set");
        check(t.unlockRecord(rec), "unlock");
    }
    const double r = ms(Clock::now() - t0);
    check(t.close(), "close");
    return r;
}

// 1,000 times: open shared (with the production index), go to record 1, read
// QBM01, close.
inline double engineOpens(const QString& dir, bool withIndex) {
    using namespace qb::xbase;
    std::int64_t len = 0;
    const auto t0 = Clock::now();
    for (int i = 0; i < 1000; ++i) {
        Table t;
        check(t.open(dir, "QBM.DBF", OpenMode::Shared), "open");
        std::optional<TableOrders> o;
        if (withIndex) check(o.emplace(t).openIndex(), "index");
        check(o ? o->go(1) : t.go(1), "go");
        len += t.fieldView(0).size();
        check(t.close(), "close");
    }
    const double r = ms(Clock::now() - t0);
    if (len != 10000) die("opens read the wrong field");
    return r;
}

// ---- the SQLite side ------------------------------------------------------------------

inline sqlite3* liteOpen(const std::string& path) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        die("sqlite open");
    sq(sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr, nullptr), db,
       "pragma");
    return db;
}

inline void liteRemove(const std::string& path) {
    std::remove(path.c_str());
    std::remove((path + "-wal").c_str());
    std::remove((path + "-shm").c_str());
}

inline void liteCreateTable(sqlite3* db) {
    std::string ddl = "CREATE TABLE qbm(";
    for (int f = 0; f < 24; ++f) {
        if (f) ddl += ",";
        ddl += std::string(kFields[f].name) + (kFields[f].type == 'N' ? " INTEGER" : " TEXT");
    }
    ddl += ")";
    sq(sqlite3_exec(db, ddl.c_str(), nullptr, nullptr, nullptr), db, "create");
}

// Records 1..n in one transaction.
inline void liteInsertAll(sqlite3* db, std::int64_t n) {
    sqlite3_stmt* st = nullptr;
    sq(sqlite3_prepare_v2(db, "INSERT INTO qbm VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)", -1,
                          &st, nullptr),
       db, "prepare");
    sq(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db, "begin");
    for (std::int64_t i = 1; i <= n; ++i) {
        const Rec r = makeRecord(i);
        for (int f = 0; f < 24; ++f) {
            if (f == 13 || f == 14)
                sqlite3_bind_int64(st, f + 1, f == 13 ? r.qbm41 : r.qbm42);
            else
                sqlite3_bind_text(st, f + 1, r.v[f].data(), int(r.v[f].size()), SQLITE_TRANSIENT);
        }
        sq(sqlite3_step(st), db, "insert");
        sqlite3_reset(st);
    }
    sq(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db, "commit");
    sqlite3_finalize(st);
}

// Every column of the current row, as readAllFields reads a record.
inline std::int64_t liteReadRow(sqlite3_stmt* st, std::int64_t& sum41) {
    std::int64_t bytes = 0;
    for (int f = 0; f < 24; ++f) {
        if (f == 13 || f == 14) {
            const std::int64_t x = sqlite3_column_int64(st, f);
            if (f == 13) sum41 += x;
        } else {
            const unsigned char* t = sqlite3_column_text(st, f);
            const int len = sqlite3_column_bytes(st, f);
            bytes += len + (t && len ? t[0] : 0);
        }
    }
    return bytes;
}

// c's counterpart: SELECT * in rowid order. Timed from the open.
inline double liteScan(const std::string& path, std::int64_t& sum41) {
    const auto t0 = Clock::now();
    sqlite3* db = liteOpen(path);
    sqlite3_stmt* st = nullptr;
    sq(sqlite3_prepare_v2(db, "SELECT * FROM qbm ORDER BY rowid", -1, &st, nullptr), db, "prepare");
    sum41 = 0;
    std::int64_t bytes = 0;
    while (sqlite3_step(st) == SQLITE_ROW)
        bytes += liteReadRow(st, sum41);
    sqlite3_finalize(st);
    sqlite3_close(db);
    if (bytes == 0) die("scan read nothing");
    return ms(Clock::now() - t0);
}

// d's counterpart: SELECT * by rowid.
inline double liteRandomReads(const std::string& path, std::int64_t n, std::int64_t& sum41) {
    sqlite3* db = liteOpen(path);
    sqlite3_stmt* st = nullptr;
    sq(sqlite3_prepare_v2(db, "SELECT * FROM qbm WHERE rowid=?", -1, &st, nullptr), db, "prepare");
    Minstd g{1001};
    sum41 = 0;
    std::int64_t bytes = 0;
    const auto t0 = Clock::now();
    for (int k = 0; k < 100000; ++k) {
        sqlite3_bind_int64(st, 1, std::int64_t(1 + g.next() % std::uint64_t(n)));
        if (sqlite3_step(st) == SQLITE_ROW) bytes += liteReadRow(st, sum41);
        sqlite3_reset(st);
    }
    const double r = ms(Clock::now() - t0);
    sqlite3_finalize(st);
    sqlite3_close(db);
    if (bytes == 0) die("reads read nothing");
    return r;
}

// The locked-change run's counterpart: the same updates in autocommit, on a
// fresh copy of the database ("<path>.h").
inline double liteLockedChanges(const std::string& path, std::int64_t n) {
    const std::string copy = path + ".h";
    liteRemove(copy);
    if (!QFile::copy(QString::fromStdString(path), QString::fromStdString(copy))) die("cannot copy the database");
    sqlite3* db = liteOpen(copy);
    sqlite3_stmt* st = nullptr;
    sq(sqlite3_prepare_v2(db, "UPDATE qbm SET qbm22=? WHERE rowid=?", -1, &st, nullptr), db, "prepare");
    Minstd g{4004};
    const auto t0 = Clock::now();
    for (int k = 1; k <= 10000; ++k) {
        const std::uint64_t x = g.next();
        const std::string v = changedAddress(x, k);
        sqlite3_bind_text(st, 1, v.data(), int(v.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(st, 2, std::int64_t(1 + x % std::uint64_t(n)));
        sq(sqlite3_step(st), db, "update");
        sqlite3_reset(st);
    }
    const double r = ms(Clock::now() - t0);
    sqlite3_finalize(st);
    sqlite3_close(db);
    return r;
}

// The opens' counterpart: open, select QBM01 of row 1, close.
inline double liteOpens(const std::string& path) {
    std::int64_t len = 0;
    const auto t0 = Clock::now();
    for (int i = 0; i < 1000; ++i) {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            die("sqlite open");
        sqlite3_stmt* st = nullptr;
        sq(sqlite3_prepare_v2(db, "SELECT qbm01 FROM qbm WHERE rowid=1", -1, &st, nullptr), db, "prepare");
        if (sqlite3_step(st) == SQLITE_ROW) len += sqlite3_column_bytes(st, 0);
        sqlite3_finalize(st);
        sqlite3_close(db);
    }
    const double r = ms(Clock::now() - t0);
    if (len != 10000) die("sqlite opens read the wrong field");
    return r;
}

} // namespace qbm
