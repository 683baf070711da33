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

#include "qbm_workload.h"

#include "platform/xbase/environment.h"

#include <QDir>
#include <QTemporaryDir>

using namespace qb::xbase;
using namespace qbm;

namespace {

// ---- the engine side --------------------------------------------------------------

struct Engine {
    QString dir;
    std::int64_t n;

    double append() {
        createQbm(dir, "QBM");
        const auto t0 = Clock::now();
        Table t;
        check(t.open(dir, "QBM.DBF", OpenMode::Exclusive), "open");
        fillQbm(t, 1, n);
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

    double lockedChanges() { return engineLockedChanges(dir, n, false); }

    double opens() { return engineOpens(dir, false); }
};

// ---- the SQLite side -----------------------------------------------------------------

struct Lite {
    std::string path;
    std::int64_t n;

    sqlite3* open() { return liteOpen(path); }

    double append() {
        liteRemove(path);
        sqlite3* db = open();
        liteCreateTable(db);
        const auto t0 = Clock::now();
        liteInsertAll(db, n);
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

    double lockedChanges() { return liteLockedChanges(path, n); }

    double opens() { return liteOpens(path); }
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const Args args =
        parseArgs(app, {}, "usage: xbase_table_bench [N] [REPEATS] [--keep-dir=DIR] [--only=a0,c,d,h,j]");
    const std::int64_t n = args.n;
    loadWords(QB_WORDS_FILE);
    QTemporaryDir tmp(args.keep.isEmpty() ? QDir::tempPath() + "/xbench-XXXXXX"
                                          : args.keep + "/xbench-XXXXXX");
    const QString dir = tmp.path();
    Engine eng{dir, n};
    Lite lite{(dir + "/qbm.sqlite").toStdString(), n};

    std::printf("table engine vs SQLite %s, N = %lld, median of %d (ms)\n", sqlite3_libversion(),
                static_cast<long long>(n), args.repeats);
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
    if (!args.wanted("a0")) {
        // The other operations read the tables that a0 writes.
        eng.append();
        lite.append();
    }
    for (const Op& op : ops) {
        if (!args.wanted(op.id)) continue;
        // a0 leaves the tables that the other operations use; h changes them,
        // which changes no check value.
        const Timing t = timeBoth(op.ours, op.theirs, args.repeats);
        std::string v = "-";
        if (op.want100k) v = verdict(t, n == 100000 ? op.want100k : (n == 1000000 ? op.want1m : t.checkOurs));
        std::printf("%-4s %-44s %10.1f %10.1f %7.2f  %s\n", op.id, op.what, t.ours, t.theirs,
                    t.ours / t.theirs, v.c_str());
        std::fflush(stdout);
    }
    return 0;
}
