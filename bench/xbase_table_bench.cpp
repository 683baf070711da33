// Table engine benchmark on the customer-table workload (QBM, 24 fields),
// the operations that need no index, each run beside SQLite on the same work
// in the same run and printed as a ratio to it (below 1: faster than SQLite).
//
//   xbase_table_bench [N] [REPEATS] [--keep-dir=DIR] [--only=a0,c,d,h,j]
//
// a0  append records 1..N, table exclusive, then close      (SQLite: one transaction)
// c   full scan in record order, every field read            (SELECT * ORDER BY rowid)
// d   100,000 random reads by record number, every field     (SELECT * WHERE rowid=?)
// h   10,000 locked changes of QBM22 in shared mode          (UPDATE in autocommit)
// j   1,000 x open shared, go to record 1, read QBM01, close (open, SELECT, close)
//
// No index exists on either side: QBM22 is a field without a tag here. The
// check values of c and d are those of the workload's reference note.

#include "platform/xbase/create.h"
#include "platform/xbase/environment.h"
#include "platform/xbase/fieldcodec.h"
#include "platform/xbase/table.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace qb::xbase;

namespace {

using Clock = std::chrono::steady_clock;

// ---- the workload's record values ----------------------------------------------

std::vector<std::string> g_words;

const std::string& W(std::int64_t i) { return g_words[size_t(i % 24)]; }
std::string D(std::int64_t x) { return std::to_string(x); }
std::string Z(int k, std::int64_t x) {
    std::string s = std::to_string(x);
    return s.size() >= size_t(k) ? s : std::string(size_t(k) - s.size(), '0') + s;
}

struct Rec {
    std::string v[24];
    std::int64_t qbm41 = 0, qbm42 = 0;
};

const struct {
    const char* name;
    char type;
    int len;
} kFields[24] = {{"QBM01", 'C', 10}, {"QBM02", 'C', 10}, {"QBM03", 'C', 20}, {"QBM04", 'C', 8},
                 {"QBM05", 'C', 10}, {"QBM06", 'C', 10}, {"QBM07", 'C', 8},  {"QBM21", 'C', 7},
                 {"QBM22", 'C', 40}, {"QBM23", 'C', 50}, {"QBM24", 'C', 14}, {"QBM25", 'C', 14},
                 {"QBM26", 'C', 14}, {"QBM41", 'N', 12}, {"QBM42", 'N', 12}, {"ZNM18", 'C', 34},
                 {"ZNM39", 'C', 1},  {"ZNM49", 'C', 1},  {"ZNM55", 'C', 60}, {"ZNM80", 'C', 1},
                 {"ZNM81", 'C', 7},  {"ZNM82", 'C', 40}, {"ZNM83", 'C', 50}, {"ZNM99", 'C', 4}};

Rec makeRecord(std::int64_t n) {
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
                               W(5 * n) + " " + W(13 * n + 7) + " " + D(1 + n % 999) + "-" + D(1 + (3 * n) % 50),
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
    for (int i = 0; i < 24; ++i) r.v[i] = v[i];
    return r;
}

struct Minstd {
    std::uint64_t x;
    std::uint64_t next() { return x = (48271 * x) % 2147483647; }
};

// ---- timing ---------------------------------------------------------------------

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

[[noreturn]] void die(const char* what, const QString& why = QString()) {
    std::fprintf(stderr, "xbase_table_bench: %s %s\n", what, qPrintable(why));
    std::exit(1);
}

void check(const Status& s, const char* what) {
    if (!s) die(what, s.message());
}

void sq(int rc, sqlite3* db, const char* what) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) die(what, QString::fromUtf8(sqlite3_errmsg(db)));
}

// ---- the engine side --------------------------------------------------------------

struct Engine {
    QString dir;
    std::int64_t n;

    void create() {
        QFile::remove(dir + "/QBM.DBF");
        QList<FieldDef> fields;
        for (const auto& f : kFields) fields.append({f.name, f.type, f.len, 0});
        check(createTable(dir + "/QBM.DBF", fields), "create");
    }

    double append() {
        create();
        const auto t0 = Clock::now();
        Table t;
        check(t.open(dir, "QBM.DBF", OpenMode::Exclusive), "open");
        char num[12];
        for (std::int64_t i = 1; i <= n; ++i) {
            const Rec r = makeRecord(i);
            check(t.appendBlank(), "append");
            for (int f = 0; f < 24; ++f) {
                if (kFields[f].type == 'N') {
                    codec::formatInteger(f == 13 ? r.qbm41 : r.qbm42, 0, num, 12);
                    check(t.setBytes(f, QByteArrayView(num, 12)), "set");
                } else {
                    check(t.setBytes(f, QByteArrayView(r.v[f].data(), qsizetype(r.v[f].size()))), "set");
                }
            }
        }
        check(t.close(), "close");
        return ms(Clock::now() - t0);
    }

    // Every field of the current record: text by view, numbers parsed.
    static std::int64_t readAll(Table& t, std::int64_t& sum41) {
        std::int64_t bytes = 0;
        for (int f = 0; f < 24; ++f) {
            const QByteArrayView v = t.fieldView(f);
            if (f == 13 || f == 14) {
                const std::int64_t x = codec::parseInteger(v).value_or(0);
                if (f == 13) sum41 += x;
            } else {
                bytes += v.size() + (unsigned char)v[0];
            }
        }
        return bytes;
    }

    double scan(std::int64_t& sum41) {
        const auto t0 = Clock::now();
        Table t;
        check(t.open(dir, "QBM.DBF", OpenMode::Shared), "open");
        std::int64_t bytes = 0;
        sum41 = 0;
        check(t.goTop(), "top");
        while (!t.eof()) {
            bytes += readAll(t, sum41);
            check(t.skip(1), "skip");
        }
        t.close();
        if (bytes == 0) die("scan read nothing");
        return ms(Clock::now() - t0);
    }

    double randomReads(std::int64_t& sum41) {
        Table t;
        check(t.open(dir, "QBM.DBF", OpenMode::Shared), "open");
        Minstd g{1001};
        sum41 = 0;
        std::int64_t bytes = 0;
        const auto t0 = Clock::now();
        for (int k = 0; k < 100000; ++k) {
            check(t.go(std::uint32_t(1 + g.next() % std::uint64_t(n))), "go");
            bytes += readAll(t, sum41);
        }
        const double r = ms(Clock::now() - t0);
        if (bytes == 0) die("reads read nothing");
        return r;
    }

    double lockedChanges() {
        Table t;
        check(t.open(dir, "QBM.DBF", OpenMode::Shared), "open");
        Minstd g{4004};
        const auto t0 = Clock::now();
        for (int k = 1; k <= 10000; ++k) {
            const std::uint64_t x = g.next();
            const std::uint32_t rec = std::uint32_t(1 + x % std::uint64_t(n));
            const std::string v = W(std::int64_t(x)) + " " + W(std::int64_t(x / 24)) + " " + D(k);
            check(t.go(rec), "go");
            check(t.lockRecord(rec), "lock");
            check(t.setBytes(8, QByteArrayView(v.data(), qsizetype(v.size()))), "set");
            check(t.unlockRecord(rec), "unlock");
        }
        const double r = ms(Clock::now() - t0);
        t.close();
        return r;
    }

    double opens() {
        std::int64_t len = 0;
        const auto t0 = Clock::now();
        for (int i = 0; i < 1000; ++i) {
            Table t;
            check(t.open(dir, "QBM.DBF", OpenMode::Shared), "open");
            check(t.go(1), "go");
            len += t.fieldView(0).size();
            t.close();
        }
        const double r = ms(Clock::now() - t0);
        if (len != 10000) die("opens read the wrong field");
        return r;
    }
};

// ---- the SQLite side -----------------------------------------------------------------

struct Lite {
    std::string path;
    std::int64_t n;

    sqlite3* open() {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
            die("sqlite open");
        sq(sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr, nullptr), db,
           "pragma");
        return db;
    }

    double append() {
        std::remove(path.c_str());
        std::remove((path + "-wal").c_str());
        std::remove((path + "-shm").c_str());
        sqlite3* db = open();
        std::string ddl = "CREATE TABLE qbm(";
        for (int f = 0; f < 24; ++f) {
            if (f) ddl += ",";
            ddl += std::string(kFields[f].name) + (kFields[f].type == 'N' ? " INTEGER" : " TEXT");
        }
        ddl += ")";
        sq(sqlite3_exec(db, ddl.c_str(), nullptr, nullptr, nullptr), db, "create");
        const auto t0 = Clock::now();
        sqlite3_stmt* st = nullptr;
        sq(sqlite3_prepare_v2(db, "INSERT INTO qbm VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)", -1, &st,
                              nullptr),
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
        sqlite3_close(db);
        return ms(Clock::now() - t0);
    }

    static std::int64_t readRow(sqlite3_stmt* st, std::int64_t& sum41) {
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

    double scan(std::int64_t& sum41) {
        const auto t0 = Clock::now();
        sqlite3* db = open();
        sqlite3_stmt* st = nullptr;
        sq(sqlite3_prepare_v2(db, "SELECT * FROM qbm ORDER BY rowid", -1, &st, nullptr), db, "prepare");
        sum41 = 0;
        std::int64_t bytes = 0;
        while (sqlite3_step(st) == SQLITE_ROW) bytes += readRow(st, sum41);
        sqlite3_finalize(st);
        sqlite3_close(db);
        if (bytes == 0) die("scan read nothing");
        return ms(Clock::now() - t0);
    }

    double randomReads(std::int64_t& sum41) {
        sqlite3* db = open();
        sqlite3_stmt* st = nullptr;
        sq(sqlite3_prepare_v2(db, "SELECT * FROM qbm WHERE rowid=?", -1, &st, nullptr), db, "prepare");
        Minstd g{1001};
        sum41 = 0;
        std::int64_t bytes = 0;
        const auto t0 = Clock::now();
        for (int k = 0; k < 100000; ++k) {
            sqlite3_bind_int64(st, 1, std::int64_t(1 + g.next() % std::uint64_t(n)));
            if (sqlite3_step(st) == SQLITE_ROW) bytes += readRow(st, sum41);
            sqlite3_reset(st);
        }
        const double r = ms(Clock::now() - t0);
        sqlite3_finalize(st);
        sqlite3_close(db);
        if (bytes == 0) die("reads read nothing");
        return r;
    }

    double lockedChanges() {
        sqlite3* db = open();
        sqlite3_stmt* st = nullptr;
        sq(sqlite3_prepare_v2(db, "UPDATE qbm SET qbm22=? WHERE rowid=?", -1, &st, nullptr), db, "prepare");
        Minstd g{4004};
        const auto t0 = Clock::now();
        for (int k = 1; k <= 10000; ++k) {
            const std::uint64_t x = g.next();
            const std::string v = W(std::int64_t(x)) + " " + W(std::int64_t(x / 24)) + " " + D(k);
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

    double opens() {
        std::int64_t len = 0;
        const auto t0 = Clock::now();
        for (int i = 0; i < 1000; ++i) {
            sqlite3* db = nullptr;
            if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) die("sqlite open");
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
};

std::vector<std::string> loadWords(const char* path) {
    QFile f(QString::fromLocal8Bit(path));
    if (!f.open(QIODevice::ReadOnly)) die("cannot read the word list", f.fileName());
    std::vector<std::string> w;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (!line.isEmpty()) w.push_back(line.toStdString());
    if (w.size() != 24) die("the word list needs 24 lines");
    return w;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::int64_t n = 100000;
    int repeats = 3;
    QString keep;
    QStringList only;
    int pos = 0;
    for (const QString& a : app.arguments().mid(1)) {
        if (a.startsWith("--keep-dir=")) keep = a.mid(11);
        else if (a.startsWith("--only=")) only = a.mid(7).split(',');
        else if (pos++ == 0) n = a.toLongLong();
        else repeats = a.toInt();
    }
    if (n < 1 || repeats < 1) die("usage: xbase_table_bench [N] [REPEATS] [--keep-dir=DIR]");
    g_words = loadWords(QB_WORDS_FILE);
    QTemporaryDir tmp(keep.isEmpty() ? QDir::tempPath() + "/xbench-XXXXXX" : keep + "/xbench-XXXXXX");
    const QString dir = tmp.path();
    Engine eng{dir, n};
    Lite lite{(dir + "/qbm.sqlite").toStdString(), n};

    std::printf("table engine vs SQLite %s, N = %lld, median of %d (ms)\n", sqlite3_libversion(),
                static_cast<long long>(n), repeats);
    std::printf("%-4s %-44s %10s %10s %7s  %s\n", "op", "work", "engine", "sqlite", "ratio", "check");
    struct Op {
        const char* id;
        const char* what;
        std::function<double(std::int64_t&)> ours, theirs;
        std::int64_t want100k, want1m;
    };
    const std::vector<Op> ops = {
        {"a0", "append N, exclusive, no index", [&](std::int64_t&) { return eng.append(); },
         [&](std::int64_t&) { return lite.append(); }, 0, 0},
        {"c", "full scan, all fields", [&](std::int64_t& s) { return eng.scan(s); },
         [&](std::int64_t& s) { return lite.scan(s); }, 5001145000000LL, 49999950000000LL},
        {"d", "100k random reads by recno, all fields", [&](std::int64_t& s) { return eng.randomReads(s); },
         [&](std::int64_t& s) { return lite.randomReads(s); }, 5000077059600LL, 4990777059600LL},
        {"h", "10k locked changes of QBM22 (no tag), shared", [&](std::int64_t&) { return eng.lockedChanges(); },
         [&](std::int64_t&) { return lite.lockedChanges(); }, 0, 0},
        {"j", "1000 x open shared, go 1, read QBM01, close", [&](std::int64_t&) { return eng.opens(); },
         [&](std::int64_t&) { return lite.opens(); }, 0, 0},
    };
    if (!only.isEmpty() && !only.contains("a0")) {
        // The other operations read the tables that a0 writes.
        eng.append();
        lite.append();
    }
    for (const Op& op : ops) {
        if (!only.isEmpty() && !only.contains(QLatin1String(op.id))) continue;
        std::vector<double> a, b;
        std::int64_t ca = 0, cb = 0;
        for (int r = 0; r < repeats; ++r) {
            a.push_back(op.ours(ca));
            b.push_back(op.theirs(cb));
        }
        // a0 leaves the tables that the other operations use; h changes them,
        // which changes no check value.
        const double ma = median(a), mb = median(b);
        std::string verdict = "-";
        if (op.want100k) {
            const std::int64_t want = n == 100000 ? op.want100k : (n == 1000000 ? op.want1m : ca);
            verdict = (ca == want && cb == want) ? "ok " + std::to_string(ca)
                                                 : "MISMATCH engine " + std::to_string(ca) + " sqlite " + std::to_string(cb);
        }
        std::printf("%-4s %-44s %10.1f %10.1f %7.2f  %s\n", op.id, op.what, ma, mb, ma / mb, verdict.c_str());
        std::fflush(stdout);
    }
    return 0;
}
