// Table engine benchmark on the customer-table workload (QBM, 24 fields),
// the table alone without any index, each operation run beside SQLite on the
// same work in the same run and printed as a ratio to it (below 1: faster
// than SQLite). The workload's own operations, with the 12-tag index open,
// are those of xbase_index_bench; the ones here end in 0 (no index).
//
//   xbase_table_bench [N] [REPEATS] [--keep-dir=DIR] [--only=a0,c0,d0,h0,j0]
//
// a0  append records 1..N, table exclusive, then close      (SQLite: one transaction)
// c0  full scan in record order, every field read            (SELECT * ORDER BY rowid)
// d0  100,000 random reads by record number, every field     (SELECT * WHERE rowid=?)
// h0  10,000 locked changes of QBM22 in shared mode, each    (UPDATE in autocommit)
//     repeat on a fresh copy
// j0  1,000 x open shared, go to record 1, read QBM01, close (open, SELECT, close)
//
// No index exists on either side: QBM22 is a field without a tag here. The
// check values of c0 and d0 are those of c and d in the workload's reference
// note.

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

    double scan(std::int64_t& sum41) { return engineScan(dir, false, sum41); }

    double randomReads(std::int64_t& sum41) { return engineRandomReads(dir, n, false, sum41); }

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

    double scan(std::int64_t& sum41) { return liteScan(path, sum41); }

    double randomReads(std::int64_t& sum41) { return liteRandomReads(path, n, sum41); }

    double lockedChanges() { return liteLockedChanges(path, n); }

    double opens() { return liteOpens(path); }
};

} // namespace

int main(int argc, char** argv) {
    const Args args =
        parseArgs(argc, argv, {}, "usage: xbase_table_bench [N] [REPEATS] [--keep-dir=DIR] [--only=a0,c0,d0,h0,j0]");
    QCoreApplication app(argc, argv);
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
        {"c0", "full scan, all fields", [&](std::int64_t& s) { return eng.scan(s); },
         [&](std::int64_t& s) { return lite.scan(s); }, 5001145000000LL, 49999950000000LL},
        {"d0", "100k random reads by recno, all fields", [&](std::int64_t& s) { return eng.randomReads(s); },
         [&](std::int64_t& s) { return lite.randomReads(s); }, 5000077059600LL, 4990777059600LL},
        {"h0", "10k locked changes of QBM22 (no tag), shared", [&](std::int64_t&) { return eng.lockedChanges(); },
         [&](std::int64_t&) { return lite.lockedChanges(); }, 0, 0},
        {"j0", "1000 x open shared, go 1, read QBM01, close", [&](std::int64_t&) { return eng.opens(); },
         [&](std::int64_t&) { return lite.opens(); }, 0, 0},
    };
    if (!args.wanted("a0")) {
        // The other operations read the tables that a0 writes.
        eng.append();
        lite.append();
    }
    for (const Op& op : ops) {
        if (!args.wanted(op.id)) continue;
        // a0 leaves the tables that the other operations use; h0 changes
        // copies of them.
        const Timing t = timeBoth(op.ours, op.theirs, args.repeats);
        std::string v = "-";
        if (op.want100k) v = verdict(t, n == 100000 ? op.want100k : (n == 1000000 ? op.want1m : t.checkOurs));
        std::printf("%-4s %-44s %10.1f %10.1f %7.2f  %s\n", op.id, op.what, t.ours, t.theirs,
                    t.ours / t.theirs, v.c_str());
        bench_figures::print("xbase_table_bench", n, op.id, op.what, t.oursRuns, t.theirsRuns);
        std::fflush(stdout);
    }
    return 0;
}
