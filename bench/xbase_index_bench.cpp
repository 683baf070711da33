// Index benchmark on the customer-table workload (QBM, 24 fields, 12 tags),
// the operations a to j of the reference note, each run beside SQLite on the
// same work in the same run and printed as a ratio to it (below 1: faster
// than SQLite), next to the ratio the note gives for an independent engine of
// the same family.
//
//   xbase_index_bench [N] [REPEATS] [--keep-dir=DIR | --data=DIR] [--only=a,b,c,d,e,f,g,h,i1,i2,j]
//                     [--exclusive] [--network-files]
//
// --data=DIR: the table, its index and the SQLite database of N records are
// made in DIR once and used again by the next runs with the same N (making
// them takes far longer than the operations at 4,000,000 records).
//
// a   append records 1..N with the 12 tags open, table exclusive, then close
// b   build the 12 tags on a table of N records, exclusive, then close
// c   full scan in record order, every field read
// d   100,000 random reads by record number, every field
// e   100,000 exact seeks on QBM01, read QBM03
// f   100,000 soft seeks on QBM03, then the record number and QBM03 of 10 keys
// g   walk tag QBM03 from top to end, reading the record number
// h   10,000 locked changes of the indexed field QBM22, shared, each repeat in
//     a process of its own on a fresh copy of the table and its index (the
//     first run's figure is printed beside the median)
// i1  count QBM22 $ "대한민국" over all records in record order
// i2  count QBM21 >= "3" .and. QBM41 > 50000000 over all records
// j   1,000 x open shared with the production index, go to 1, read QBM01, close
//
// --network-files: the files are handled as files other computers change
// (each index operation looks at the index's change counter in the file).
//
// Every operation that reads the files made before it starts with them read
// through once (not timed): both sides' files in the page cache.
//
// c to g, i1 and i2 run on the table opened shared (--exclusive: exclusive)
// with its production index open, deleted records visible (nothing is
// deleted). For c, i1 and i2 the raw limit of the note is measured too: a
// pass over the DBF's bytes in memory (the load itself not timed); for i1 and
// i2 also a raw pass that reads each record's deletion byte as well. After b,
// a line gives the peak memory of a process that does nothing but b, for
// each engine. Check values are those of the note.

#include "qbm_workload.h"

#include "platform/xbase/environment.h"

#include <QDir>
#include <QTemporaryDir>

#include <sys/mman.h>

#include <bit>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

using namespace qb::xbase;
using namespace qbm;

namespace {

std::size_t trimmedLength(const char* p, std::size_t n) {
    while (n > 0 && p[n - 1] == ' ')
        --n;
    return n;
}

const std::string kWord9 = "\xB4\xEB\xC7\xD1\xB9\xCE\xB1\xB9"; // 대한민국 (CP949), W(9) of the list

// ---- the engine side ----------------------------------------------------------------------

struct Engine {
    QString dir;
    std::int64_t n;
    bool exclusive = false;

    OpenMode readMode() const { return exclusive ? OpenMode::Exclusive : OpenMode::Shared; }

    static QList<TagDesc> tags() {
        QList<TagDesc> t;
        for (const auto& tag : kTags)
            t.append(TagDesc(tag.name, kFields[tag.field].name, tag.descending));
        return t;
    }

    // a: the empty table with its 12 empty tags (not timed), then N appends.
    double append() {
        createQbm(dir, "QBMA");
        {
            Table t;
            check(t.open(dir, "QBMA.DBF", OpenMode::Exclusive), "open");
            TableOrders o(t);
            check(o.createTags(tags()), "tags");
            check(t.close(), "close");
        }
        const auto t0 = Clock::now();
        Table t;
        check(t.open(dir, "QBMA.DBF", OpenMode::Exclusive), "open");
        TableOrders o(t);
        check(o.openIndex(), "index");
        fillQbm(t, 1, n);
        check(t.close(), "close");
        return ms(Clock::now() - t0);
    }

    // The table without index that b starts from (not timed).
    void prepareTable() {
        createQbm(dir, "QBM");
        Table t;
        check(t.open(dir, "QBM.DBF", OpenMode::Exclusive), "open");
        fillQbm(t, 1, n);
        check(t.close(), "close");
    }

    double build() {
        QFile::remove(dir + "/QBM.NSX");
        const auto t0 = Clock::now();
        Table t;
        check(t.open(dir, "QBM.DBF", OpenMode::Exclusive), "open");
        TableOrders o(t);
        check(o.createTags(tags()), "tags");
        check(t.close(), "close");
        return ms(Clock::now() - t0);
    }

    double scan(std::int64_t& sum41) { return engineScan(dir, true, sum41, readMode()); }

    double randomReads(std::int64_t& sum41) { return engineRandomReads(dir, n, true, sum41, readMode()); }

    double exactSeeks(std::int64_t& sumLen) {
        Table t;
        check(t.open(dir, "QBM.DBF", readMode()), "open");
        TableOrders o(t);
        check(o.setOrder("QBM01"), "order");
        Minstd g{2002};
        std::int64_t found = 0;
        sumLen = 0;
        SeekOptions exact;
        exact.soft = false;
        const auto t0 = Clock::now();
        for (int k = 0; k < 100000; ++k) {
            std::string key = D(std::int64_t(1 + g.next() % std::uint64_t(n)));
            key = std::string(10 - key.size(), ' ') + key;
            check(o.seek(QByteArrayView(key.data(), 10), exact), "seek");
            if (o.found()) {
                ++found;
                const QByteArrayView v = t.fieldView(2);
                sumLen += std::int64_t(trimmedLength(v.data(), std::size_t(v.size())));
            }
        }
        const double r = ms(Clock::now() - t0);
        if (found != 100000) die("exact seeks missed keys");
        return r;
    }

    double softSeeks(std::int64_t& sum) {
        Table t;
        check(t.open(dir, "QBM.DBF", readMode()), "open");
        TableOrders o(t);
        check(o.setOrder("QBM03"), "order");
        Minstd g{3003};
        sum = 0;
        SeekOptions soft;
        soft.soft = true;
        const auto t0 = Clock::now();
        for (int k = 1; k <= 100000; ++k) {
            const std::int64_t x = std::int64_t(g.next());
            const std::string prefix = (k % 2) ? Left2(W(x)) : W(x) + " " + Left2(W(x / 24));
            check(o.seek(QByteArrayView(prefix.data(), qsizetype(prefix.size())), soft), "seek");
            for (int i = 0; i < 10 && !o.eof(); ++i) {
                const QByteArrayView v = t.fieldView(2);
                sum += std::int64_t(o.recNo()) + std::int64_t(trimmedLength(v.data(), std::size_t(v.size())));
                check(o.skip(1), "skip");
            }
        }
        return ms(Clock::now() - t0);
    }

    double walk(std::int64_t& sum) {
        Table t;
        check(t.open(dir, "QBM.DBF", readMode()), "open");
        TableOrders o(t);
        check(o.setOrder("QBM03"), "order");
        sum = 0;
        const double before = ownResidentMB();
        const auto t0 = Clock::now();
        std::int64_t p = 0;
        for (check(o.goTop(), "top"); !o.eof(); check(o.skip(1), "skip")) {
            ++p;
            sum += (p % 1000) * std::int64_t(o.recNo());
        }
        const double r = ms(Clock::now() - t0);
        walkGrowthMB = std::max(walkGrowthMB, ownResidentMB() - before);
        if (p != n) die("the walk missed keys");
        return r;
    }
    double walkGrowthMB = 0; // the most the process grew over a walk

    double lockedChanges() { return engineLockedChanges(dir, n, true); }

    double count(const char* query, std::int64_t& result) {
        Table t;
        check(t.open(dir, "QBM.DBF", readMode()), "open");
        TableOrders o(t);
        const auto t0 = Clock::now();
        check(o.setQuery(query), "query");
        Result<std::uint32_t> c = o.queryCount();
        check(c.status(), "count");
        result = c.value();
        return ms(Clock::now() - t0);
    }

    double opens() { return engineOpens(dir, true); }
};

// ---- the raw limit of i1 and i2 ------------------------------------------------------------------

struct Raw {
    QString path;
    QByteArray bytes;
    int header = 0, reclen = 0;

    // The table's bytes in memory on large pages where the system gives them
    // (as a pass over the file's own cached pages may run): a pass over small
    // ones pays a miss of the address cache every 4 KB, and whether the system
    // gathers them into large ones later depends on when the pass runs.
    void load() {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) die("raw: cannot read the table");
        const std::size_t size = std::size_t(f.size()), large = std::size_t(2) << 20;
        void* m = ::mmap(nullptr, size + large, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (m == MAP_FAILED) die("raw: no memory for the table");
        char* at = reinterpret_cast<char*>((reinterpret_cast<std::uintptr_t>(m) + large - 1) & ~(large - 1));
        ::madvise(at, size, MADV_HUGEPAGE);
        for (std::size_t got = 0; got < size;) {
            const qint64 r = f.read(at + got, qint64(size - got));
            if (r <= 0) die("raw: cannot read the table");
            got += std::size_t(r);
        }
        bytes = QByteArray::fromRawData(at, qsizetype(size)); // kept to the end of the run
        // Read through constData: a write access would copy the bytes off the large pages.
        const char* b = bytes.constData();
        header = int(std::uint8_t(b[8])) | (int(std::uint8_t(b[9])) << 8);
        reclen = int(std::uint8_t(b[10])) | (int(std::uint8_t(b[11])) << 8);
    }
    // Field offsets in the record: QBM21 at 1+76, QBM22 at 1+83, QBM41 at 1+229.
    static int offsetOf(int field) {
        int o = 1;
        for (int i = 0; i < field; ++i)
            o += kFields[i].len;
        return o;
    }
    // c: every field of every record copied out, the two N fields parsed.
    double scan(std::int64_t& sum41) {
        const char* base = bytes.constData() + header;
        const std::int64_t total = (bytes.size() - header) / reclen;
        int offsets[24];
        for (int f = 0; f < 24; ++f)
            offsets[f] = offsetOf(f);
        const auto number = [](const char* p) {
            std::int64_t v = 0;
            bool neg = false;
            for (int i = 0; i < 12; ++i) {
                if (p[i] == '-') neg = true;
                else if (p[i] >= '0' && p[i] <= '9') v = v * 10 + (p[i] - '0');
            }
            return neg ? -v : v;
        };
        const auto t0 = Clock::now();
        char out[512];
        std::int64_t bytesSeen = 0;
        sum41 = 0;
        for (std::int64_t r = 0; r < total; ++r) {
            const char* rec = base + r * reclen;
            for (int f = 0; f < 24; ++f) {
                std::memcpy(out + offsets[f], rec + offsets[f], std::size_t(kFields[f].len));
                bytesSeen += (unsigned char)out[offsets[f]];
            }
            sum41 += number(out + offsets[13]);
            bytesSeen += number(out + offsets[14]);
        }
        const double r = ms(Clock::now() - t0);
        if (bytesSeen == 0) die("raw: the scan read nothing");
        return r;
    }
    // i1 and i2, with `flags`: each record's deletion byte read as well (a
    // deleted record is not counted), as an exact count of a table must.
    // The word is looked for at sixteen places of the field at once, only
    // places whose first and last bytes are the word's compared whole: the
    // fastest plain pass found (a memmem call per record took three times as
    // long).
    static bool contains40(const char* field) {
        const std::size_t n = kWord9.size();
        const char* word = kWord9.data();
        constexpr std::size_t len = 40;
        const std::size_t last = len - n;
        std::size_t pos = 0;
#if defined(__SSE2__)
        const __m128i first = _mm_set1_epi8(word[0]), end = _mm_set1_epi8(word[n - 1]);
        for (; pos + 15 <= last; pos += 16) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(field + pos));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(field + pos + n - 1));
            for (unsigned m = unsigned(_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, first), _mm_cmpeq_epi8(b, end))));
                 m; m &= m - 1)
                if (std::memcmp(field + pos + std::size_t(std::countr_zero(m)), word, n) == 0) return true;
        }
#endif
        for (; pos <= last; ++pos)
            if (field[pos] == word[0] && std::memcmp(field + pos, word, n) == 0) return true;
        return false;
    }
    double count1(std::int64_t& result, bool flags) {
        const int off = offsetOf(8);
        const char* base = bytes.constData() + header;
        const std::int64_t total = (bytes.size() - header) / reclen;
        const auto t0 = Clock::now();
        std::int64_t c = 0;
        for (std::int64_t r = 0; r < total; ++r) {
            const char* rec = base + r * reclen;
            // The lines of a record a few ahead asked for now, so that the
            // pass does not wait for each in turn.
            __builtin_prefetch(rec + 8 * reclen);
            __builtin_prefetch(rec + 8 * reclen + off + 39);
            if (flags && rec[0] == '*') continue;
            c += contains40(rec + off) ? 1 : 0;
        }
        result = c;
        return ms(Clock::now() - t0);
    }
    double count2(std::int64_t& result, bool flags) {
        const int o21 = offsetOf(7), o41 = offsetOf(13);
        const char* base = bytes.constData() + header;
        const std::int64_t total = (bytes.size() - header) / reclen;
        const auto t0 = Clock::now();
        std::int64_t c = 0;
        for (std::int64_t r = 0; r < total; ++r) {
            const char* rec = base + r * reclen;
            if (flags && rec[0] == '*') continue;
            if (std::uint8_t(rec[o21]) >= '3' && std::memcmp(rec + o41, "    50000000", 12) > 0) ++c;
        }
        result = c;
        return ms(Clock::now() - t0);
    }
};

// ---- the SQLite side --------------------------------------------------------------------------

struct Lite {
    std::string path;
    std::int64_t n;

    sqlite3* open() { return liteOpen(path); }

    static std::string indexDdl(const Tag& t) {
        return std::string("CREATE INDEX idx_") + t.name + " ON qbm(" + kFields[t.field].name +
               (t.descending ? " DESC" : "") + ")";
    }

    double append() {
        const std::string p = path + ".a";
        liteRemove(p);
        sqlite3* db = liteOpen(p);
        liteCreateTable(db);
        for (const Tag& t : kTags)
            sq(sqlite3_exec(db, indexDdl(t).c_str(), nullptr, nullptr, nullptr), db, "index");
        const auto t0 = Clock::now();
        liteInsertAll(db, n);
        sqlite3_close(db);
        return ms(Clock::now() - t0);
    }

    void prepareTable() {
        liteRemove(path);
        sqlite3* db = open();
        liteCreateTable(db);
        liteInsertAll(db, n);
        sqlite3_close(db);
    }

    double build() {
        sqlite3* db = open();
        for (const Tag& t : kTags) {
            const std::string drop = std::string("DROP INDEX IF EXISTS idx_") + t.name;
            sq(sqlite3_exec(db, drop.c_str(), nullptr, nullptr, nullptr), db, "drop");
        }
        sq(sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr), db, "checkpoint");
        sqlite3_close(db);
        const auto t0 = Clock::now();
        db = open();
        for (const Tag& t : kTags)
            sq(sqlite3_exec(db, indexDdl(t).c_str(), nullptr, nullptr, nullptr), db, "index");
        sqlite3_close(db);
        return ms(Clock::now() - t0);
    }

    double scan(std::int64_t& sum41) { return liteScan(path, sum41); }

    double randomReads(std::int64_t& sum41) { return liteRandomReads(path, n, sum41); }

    double exactSeeks(std::int64_t& sumLen) {
        sqlite3* db = open();
        sqlite3_stmt* st = nullptr;
        sq(sqlite3_prepare_v2(db, "SELECT qbm03 FROM qbm WHERE qbm01=?", -1, &st, nullptr), db, "prepare");
        Minstd g{2002};
        sumLen = 0;
        std::int64_t found = 0;
        const auto t0 = Clock::now();
        for (int k = 0; k < 100000; ++k) {
            std::string key = D(std::int64_t(1 + g.next() % std::uint64_t(n)));
            key = std::string(10 - key.size(), ' ') + key;
            sqlite3_bind_text(st, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
            if (sqlite3_step(st) == SQLITE_ROW) {
                ++found;
                sumLen += sqlite3_column_bytes(st, 0);
            }
            sqlite3_reset(st);
        }
        const double r = ms(Clock::now() - t0);
        sqlite3_finalize(st);
        sqlite3_close(db);
        if (found != 100000) die("sqlite seeks missed keys");
        return r;
    }

    double softSeeks(std::int64_t& sum) {
        sqlite3* db = open();
        sqlite3_stmt* st = nullptr;
        sq(sqlite3_prepare_v2(db,
                              "SELECT rowid, qbm03 FROM qbm WHERE qbm03>=? ORDER BY qbm03, rowid LIMIT 10",
                              -1, &st, nullptr),
           db, "prepare");
        Minstd g{3003};
        sum = 0;
        const auto t0 = Clock::now();
        for (int k = 1; k <= 100000; ++k) {
            const std::int64_t x = std::int64_t(g.next());
            const std::string prefix = (k % 2) ? Left2(W(x)) : W(x) + " " + Left2(W(x / 24));
            sqlite3_bind_text(st, 1, prefix.data(), int(prefix.size()), SQLITE_TRANSIENT);
            while (sqlite3_step(st) == SQLITE_ROW)
                sum += sqlite3_column_int64(st, 0) + sqlite3_column_bytes(st, 1);
            sqlite3_reset(st);
        }
        const double r = ms(Clock::now() - t0);
        sqlite3_finalize(st);
        sqlite3_close(db);
        return r;
    }

    double walk(std::int64_t& sum) {
        sqlite3* db = open();
        sqlite3_stmt* st = nullptr;
        sq(sqlite3_prepare_v2(db, "SELECT rowid FROM qbm INDEXED BY idx_QBM03 ORDER BY qbm03, rowid", -1, &st,
                              nullptr),
           db, "prepare");
        sum = 0;
        const auto t0 = Clock::now();
        std::int64_t p = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            ++p;
            sum += (p % 1000) * sqlite3_column_int64(st, 0);
        }
        const double r = ms(Clock::now() - t0);
        sqlite3_finalize(st);
        sqlite3_close(db);
        return r;
    }

    double lockedChanges() { return liteLockedChanges(path, n); }

    double count(const char* sql, bool blob, std::int64_t& result) {
        sqlite3* db = open();
        const auto t0 = Clock::now();
        sqlite3_stmt* st = nullptr;
        sq(sqlite3_prepare_v2(db, sql, -1, &st, nullptr), db, "prepare");
        if (blob) sqlite3_bind_blob(st, 1, kWord9.data(), int(kWord9.size()), SQLITE_STATIC);
        result = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : -1;
        sqlite3_finalize(st);
        const double r = ms(Clock::now() - t0);
        sqlite3_close(db);
        return r;
    }

    double opens() { return liteOpens(path); }
};

} // namespace

int main(int argc, char** argv) {
    const Args args = parseArgs(argc, argv, {"--exclusive", "--network-files"},
                                "usage: xbase_index_bench [N] [REPEATS] [--keep-dir=DIR | --data=DIR] "
                                "[--only=a,b,c,d,e,f,g,h,i1,i2,j] [--exclusive] [--network-files]");
    QCoreApplication app(argc, argv);
    const std::int64_t n = args.n;
    if (!args.child.isEmpty()) {
        // A process of its own for one piece of work, whose peak memory (and
        // time) the parent takes.
        double took = -1;
        if (args.child == "b-engine")
            Engine{args.in, n}.build();
        else if (args.child == "b-sqlite")
            Lite{(args.in + "/qbm.sqlite").toStdString(), n}.build();
        else if (args.child == "h-engine" || args.child == "h-sqlite") {
            loadWords(QB_WORDS_FILE);
            took = args.child == "h-engine" ? Engine{args.in, n}.lockedChanges()
                                            : Lite{(args.in + "/qbm.sqlite").toStdString(), n}.lockedChanges();
        } else
            die("unknown child work", args.child);
        childDone(args.in, args.child, took);
        return 0;
    }
    const int repeats = args.repeats;
    const QString keep = args.keep;
    const bool exclusive = args.flags.contains("--exclusive");
    loadWords(QB_WORDS_FILE);
    environment().hideDeleted = false;
    if (args.flags.contains("--network-files")) environment().networkFiles = true;
    QTemporaryDir tmp(keep.isEmpty() ? QDir::tempPath() + "/xibench-XXXXXX" : keep + "/xibench-XXXXXX");
    if (!keep.isEmpty()) tmp.setAutoRemove(false); // the files stay for a look
    if (!args.data.isEmpty() && !QDir().mkpath(args.data)) die("cannot make", args.data);
    const QString dir = args.data.isEmpty() ? tmp.path() : QDir(args.data).absolutePath();
    // What a run with --data made before: the record count, once everything was made.
    const QString preparedMark = dir + "/prepared";
    const auto prepared = [&] {
        QFile f(preparedMark);
        return !args.data.isEmpty() && f.open(QIODevice::ReadOnly) && f.readAll().trimmed().toLongLong() == n;
    }();
    Engine eng{dir, n, exclusive};
    Lite lite{(dir + "/qbm.sqlite").toStdString(), n};
    Raw raw{dir + "/QBM.DBF", {}, 0, 0};
    const auto want = [&](std::int64_t at100k, std::int64_t at1m) {
        return n == 100000 ? at100k : (n == 1000000 ? at1m : -1);
    };
    const bool big = n >= 1000000;

    std::printf("index engine vs SQLite %s, N = %lld, median of %d (ms), reads %s%s\n", sqlite3_libversion(),
                static_cast<long long>(n), repeats, exclusive ? "exclusive" : "shared",
                args.flags.contains("--network-files") ? ", network files" : "");
    std::printf("%-3s %-46s %9s %9s %7s %7s  %s\n", "op", "work", "engine", "sqlite", "ratio", "note",
                "check");
    struct Op {
        const char* id;
        const char* what;
        std::function<double(std::int64_t&)> ours, theirs;
        std::int64_t want;
        double note; // the reference engine's ratio, shared
    };
    const std::vector<Op> ops = {
        {"a", "append N with 12 tags open, exclusive", [&](std::int64_t&) { return eng.append(); },
         [&](std::int64_t&) { return lite.append(); }, -1, big ? 1.78 : 2.74},
        {"b", "build 12 tags, exclusive", [&](std::int64_t&) { return eng.build(); },
         [&](std::int64_t&) { return lite.build(); }, -1, big ? 0.36 : 0.41},
        {"c", "full scan, all fields", [&](std::int64_t& s) { return eng.scan(s); },
         [&](std::int64_t& s) { return lite.scan(s); }, want(5001145000000LL, 49999950000000LL),
         big ? 3.96 : 3.70},
        {"d", "100k random reads by recno, all fields", [&](std::int64_t& s) { return eng.randomReads(s); },
         [&](std::int64_t& s) { return lite.randomReads(s); }, want(5000077059600LL, 4990777059600LL),
         big ? 0.42 : 0.43},
        {"e", "100k exact seeks QBM01, read QBM03", [&](std::int64_t& s) { return eng.exactSeeks(s); },
         [&](std::int64_t& s) { return lite.exactSeeks(s); }, want(1581675, 1594800), big ? 1.06 : 1.14},
        {"f", "100k soft seeks QBM03 + 10 keys", [&](std::int64_t& s) { return eng.softSeeks(s); },
         [&](std::int64_t& s) { return lite.softSeeks(s); }, want(22788220889LL, 519640768987LL),
         big ? 10.09 : 11.70},
        {"g", "walk tag QBM03", [&](std::int64_t& s) { return eng.walk(s); },
         [&](std::int64_t& s) { return lite.walk(s); }, want(2493944310429LL, 249774298216797LL),
         big ? 70.56 : 37.62},
        {"h", "10k locked changes of QBM22 (tagged), shared",
         [&](std::int64_t&) { return timeOfChild(n, "h-engine", dir); },
         [&](std::int64_t&) { return timeOfChild(n, "h-sqlite", dir); }, -1, big ? 0.43 : 0.48},
        {"i1", "count QBM22 $ word, record order",
         [&](std::int64_t& c) { return eng.count("\"\xB4\xEB\xC7\xD1\xB9\xCE\xB1\xB9\" $ QBM22", c); },
         [&](std::int64_t& c) {
             return lite.count("SELECT count(*) FROM qbm NOT INDEXED WHERE instr(CAST(qbm22 AS BLOB), ?)>0",
                               true, c);
         },
         want(8333, 83333), big ? 8.83 : 6.38},
        {"i2", "count QBM21>=\"3\" .and. QBM41>50000000",
         [&](std::int64_t& c) { return eng.count("QBM21 >= \"3\" .and. QBM41 > 50000000", c); },
         [&](std::int64_t& c) {
             return lite.count("SELECT count(*) FROM qbm NOT INDEXED WHERE qbm21>='3' AND qbm41>50000000",
                               false, c);
         },
         want(35006, 350000), big ? 10.10 : 7.38},
        {"j", "1000 x open with index, go 1, read QBM01, close", [&](std::int64_t&) { return eng.opens(); },
         [&](std::int64_t&) { return lite.opens(); }, -1, big ? 0.27 : 0.26},
    };
    // The table of N records and its index, and the same in SQLite (not timed).
    if (!prepared) {
        QFile::remove(preparedMark);
        eng.prepareTable();
        lite.prepareTable();
        if (!args.wanted("b") || !args.data.isEmpty()) { // else b builds them
            eng.build();
            lite.build();
        }
        if (!args.data.isEmpty()) {
            QFile f(preparedMark);
            if (!f.open(QIODevice::WriteOnly) || f.write(QByteArray::number(qlonglong(n))) < 0)
                die("cannot write", preparedMark);
        }
    }
    for (const Op& op : ops) {
        if (!args.wanted(op.id)) continue;
        // The operations that read the tables made before them start with
        // the files in the page cache (a, b and h make their own).
        if (std::string("abh").find(op.id[0]) == std::string::npos)
            bench_figures::readThrough({dir + "/QBM.DBF", dir + "/QBM.NSX", dir + "/qbm.sqlite", dir + "/qbm.sqlite-wal"});
        const Timing t = timeBoth(op.ours, op.theirs, repeats);
        const std::string id = op.id;
        std::string v = "-";
        if (op.want != -1 || std::string("cdefg").find(id[0]) != std::string::npos || id[0] == 'i')
            v = verdict(t, op.want != -1 ? op.want : t.checkTheirs);
        std::printf("%-3s %-46s %9.1f %9.1f %7.2f %7.2f  %s\n", op.id, op.what, t.ours, t.theirs,
                    t.ours / t.theirs, op.note, v.c_str());
        std::vector<double> rawRuns; // c, i1, i2: the pass over the bytes, below
        if (id == "b") {
            // Peak memory of a process doing nothing but b (the program's own
            // libraries included), each engine in a process of its own.
            const double engine = peakOfChild(n, "b-engine", dir), sqlite = peakOfChild(n, "b-sqlite", dir);
            std::printf("%-3s %-46s %9.1f %9.1f %7.2f %7s  MB, a process doing only b\n", "",
                        "  peak memory (VmHWM)", engine, sqlite, engine / sqlite, "");
        }
        if (id == "g")
            std::printf("%-3s %-46s %9.1f %9s %7s %7s  MB, the most of %d walks\n", "", "  resident growth over the walk",
                        eng.walkGrowthMB, "", "", "", repeats);
        if (id == "h")
            std::printf("%-3s %-46s %9.1f %9.1f %7.2f %7s  of %d, each in a new process\n", "",
                        "  first run", t.firstOurs, t.firstTheirs, t.firstOurs / t.firstTheirs, "", repeats);
        if (id == "c" || id == "i1" || id == "i2") {
            if (raw.bytes.isEmpty()) raw.load();
            // For the counts, a second raw pass that reads each record's
            // deletion byte too: the least an exact count has to touch.
            for (const bool flags : id == "c" ? std::vector<bool>{false} : std::vector<bool>{false, true}) {
                std::vector<double> rr;
                std::int64_t cr = 0;
                for (int r = 0; r < repeats; ++r)
                    rr.push_back(id == "c" ? raw.scan(cr) : id == "i1" ? raw.count1(cr, flags) : raw.count2(cr, flags));
                const double mr = median(rr);
                if (!flags) rawRuns = rr;
                std::printf("%-3s %-46s %9.1f %9s %7.2f %7s  engine/raw %.2f%s\n", "",
                            flags ? "  raw limit + deletion byte (bytes in memory)" : "  raw limit (bytes in memory)",
                            mr, "", mr / t.theirs, "", t.ours / mr, cr == t.checkOurs ? "" : "  MISMATCH");
            }
            const int workers = id == "c" ? 1 : TableOrders::countWorkers(raw.bytes.size() - raw.header);
            std::printf("%-3s %-46s %9d %9d %7s %7s  threads (the raw passes: 1)\n", "", "  threads", workers, 1,
                        "", "");
        }
        bench_figures::print(exclusive ? "xbase_index_bench --exclusive"
                             : args.flags.contains("--network-files") ? "xbase_index_bench --network-files"
                                                                      : "xbase_index_bench",
                             n, op.id, op.what, t.oursRuns, t.theirsRuns, "SQLite", op.note, rawRuns);
        std::fflush(stdout);
    }
    return 0;
}
