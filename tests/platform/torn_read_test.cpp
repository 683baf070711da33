// Stress test of record reads against writers in other processes: writers
// change the records of a small table as fast as they can, each change under
// the record's lock as the windows make it, while a reader reads the records
// without any lock through every way the engine reads them. Every record
// carries a checksum of its other bytes; a record whose checksum does not
// hold was read half before and half after a write (torn). A count sees no
// records: its query holds where the record's first and last fields agree,
// as every write leaves them, so a count short of the records counted one
// torn.
//
//   xbase_torn_read_test [SECONDS] [--writers=N] [--blocks=file|mapping] [--keep=DIR]
//
// --blocks: the way a pass in record order reads its blocks (else the one
// the engine chooses by timing a few).
//
// Prints the reads and the torn records of each way and exits 1 when any
// record was torn (2 when the test itself could not run).
// (Run with --writer ... it is one of the writers it starts.)

#include "platform/fs/readmany.h"
#include "platform/xbase/create.h"
#include "platform/xbase/environment.h"
#include "platform/xbase/record_map.h"
#include "platform/xbase/table_orders.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

using namespace qb::xbase;

namespace {

constexpr std::uint32_t kRecords = 200;
constexpr int kBodyFields = 4, kBodyLength = 250;
constexpr int kSumLength = 16;

using Clock = std::chrono::steady_clock;

[[noreturn]] void fail(const char* what, const Status& s = Status::ok()) {
    std::fprintf(stderr, "torn-read test: %s %s\n", what, qPrintable(s.message()));
    std::exit(2);
}

void check(const Status& s, const char* what) {
    if (!s) fail(what, s);
}

// ---- the records ---------------------------------------------------------------------

// FNV-1a, written as hexadecimal digits.
QByteArray checksum(QByteArrayView bytes) {
    std::uint64_t h = 1469598103934665603ull;
    for (const char c : bytes) {
        h ^= std::uint8_t(c);
        h *= 1099511628211ull;
    }
    return QByteArray::number(qulonglong(h), 16).rightJustified(kSumLength, '0');
}

QByteArray idOf(std::uint32_t recno) {
    return QByteArray::number(recno).rightJustified(6, '0');
}

// The record's bytes after the deletion flag up to its checksum, then the
// checksum: whole when the checksum holds.
bool whole(QByteArrayView record) {
    if (record.size() < 1 + kSumLength) return false;
    const QByteArrayView body = record.sliced(1, record.size() - 1 - kSumLength);
    return checksum(body) == record.last(kSumLength);
}

// The fields of a new state of record `recno`: every body field changes.
void fillRecord(Table& t, std::uint32_t recno, std::mt19937_64& g) {
    check(t.setBytes("ID", idOf(recno)), "set");
    const QByteArray seq = QByteArray::number(qulonglong(g() % 10000000000ull)).rightJustified(10, '0');
    check(t.setBytes("SEQ", seq), "set");
    check(t.setBytes("SEQ2", seq), "set");
    for (int f = 0; f < kBodyFields; ++f) {
        QByteArray body(kBodyLength, Qt::Uninitialized);
        for (char& c : body)
            c = char('A' + g() % 26);
        check(t.setBytes(QByteArray("BODY") + char('1' + f), body), "set");
    }
    const QByteArrayView rec = t.recordBytes();
    check(t.setBytes("SUM", checksum(rec.sliced(1, rec.size() - 1 - kSumLength))), "set");
}

void makeTable(const QString& dir) {
    QList<FieldDef> fields = {{"ID", 'C', 6, 0}, {"SEQ", 'C', 10, 0}};
    for (int f = 0; f < kBodyFields; ++f)
        fields.push_back({QByteArray("BODY") + char('1' + f), 'C', kBodyLength, 0});
    fields.push_back({"SEQ2", 'C', 10, 0});
    fields.push_back({"SUM", 'C', kSumLength, 0});
    check(createTable(dir + "/TORN.DBF", fields), "create");
    Table t;
    check(t.open(dir, "TORN.DBF", OpenMode::Exclusive), "open");
    std::mt19937_64 g(1);
    for (std::uint32_t r = 1; r <= kRecords; ++r) {
        check(t.appendBlank(), "append");
        fillRecord(t, r, g);
    }
    TableOrders o(t);
    // SCATTER: by the last digit first, an order whose neighbours lie ten
    // records apart in the file.
    check(o.createTags({TagDesc("ID", "ID"), TagDesc("SCATTER", "SUBSTR(ID,6,1)+ID")}), "index");
    check(t.close(), "close");
}

// ---- the writers -----------------------------------------------------------------------

int writer(const QString& dir, std::uint64_t start, double seconds) {
    Table t;
    check(t.open(dir, "TORN.DBF", OpenMode::Shared), "open");
    TableOrders o(t);
    check(o.openIndex(), "index");
    std::mt19937_64 g(start);
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    long changes = 0;
    while (Clock::now() < end) {
        const std::uint32_t r = std::uint32_t(1 + g() % kRecords);
        check(o.go(r), "go");
        if (!t.lockRecord(r)) continue; // another writer holds it
        fillRecord(t, r, g);
        check(t.unlockRecord(r), "write");
        ++changes;
    }
    check(t.close(), "close");
    std::printf("%ld\n", changes);
    return 0;
}

// ---- the reader --------------------------------------------------------------------------

struct Way {
    const char* name;
    long reads = 0, torn = 0;
    void met(QByteArrayView record) {
        ++reads;
        if (!whole(record)) {
            if (torn < 3)
                std::fprintf(stderr, "torn record by %s: %.*s...%.*s\n", name, 40, record.constData(), kSumLength,
                             record.constData() + record.size() - kSumLength);
            ++torn;
        }
    }
    // A count of `n` records of which `whole` were found whole.
    void counted(long n, long whole) {
        reads += n;
        if (whole < n && torn < 3) std::fprintf(stderr, "torn records by %s: %ld\n", name, n - whole);
        torn += n - whole;
    }
};

// Soft seeks in the SCATTER order, each followed by a few steps, then a
// walk over the whole order: the records a walk goes on to are read
// together with the one it stands on.
void walkScattered(Table& t, TableOrders& o, Way& way) {
    check(o.setOrder("SCATTER"), "order");
    for (char digit = '0'; digit <= '9'; ++digit) {
        check(o.seek(QByteArray(1, digit) + "0001", SeekOptions{.soft = true}), "seek");
        for (int i = 0; i < 8 && !o.eof(); ++i, check(o.skip(1), "skip"))
            way.met(t.recordBytes());
    }
    for (check(o.goTop(), "top"); !o.eof(); check(o.skip(1), "skip"))
        way.met(t.recordBytes());
}

void reader(const QString& dir, double seconds, std::array<Way, 9>& ways) {
    Table t;
    check(t.open(dir, "TORN.DBF", OpenMode::Shared), "open");
    TableOrders o(t);
    check(o.openIndex(), "index");
    Table f;
    check(f.open(dir, "TORN.DBF", OpenMode::Shared), "open");
    TableOrders fo(f);
    check(fo.openIndex(), "index");
    Way& go = ways[0];
    Way& file = ways[1];
    Way& pass = ways[2];
    Way& scope = ways[3];
    Way& walk = ways[4];
    Way& blocks = ways[5];
    Way& count = ways[6];
    // The count on a handle of its own: a query on `o` would filter its moves.
    Table ct;
    check(ct.open(dir, "TORN.DBF", OpenMode::Shared), "open");
    TableOrders co(ct);
    check(co.setQuery("SEQ = SEQ2"), "query");
    Way& scatteredMapped = ways[7];
    Way& scatteredFile = ways[8];
    std::mt19937_64 g(7);
    // Keys of records far enough apart that each is read on its own (several
    // reads handed to the system at once).
    QList<QByteArray> scattered;
    for (std::uint32_t r = 3; r <= kRecords; r += 40)
        scattered.push_back(idOf(r));
    bool ring = false;
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < end) {
        check(o.setOrder(0), "order");
        for (int k = 0; k < int(kRecords); ++k) {
            check(o.go(std::uint32_t(1 + g() % kRecords)), "go");
            go.met(t.recordBytes());
        }
        for (int k = 0; k < int(kRecords); ++k) {
            const Result<QByteArray> rec = t.readRecord(std::uint32_t(1 + g() % kRecords));
            if (!rec) fail("read", rec.status());
            file.met(rec.value());
        }
        for (check(o.goTop(), "top"); !o.eof(); check(o.skip(1), "skip"))
            pass.met(t.recordBytes());
        check(t.forEachRecord([&](std::uint32_t, QByteArrayView rec) {
            blocks.met(rec);
            return true;
        }), "blocks");
        check(o.setOrder(1), "order");
        check(o.forEachInScope([&](std::uint32_t, QByteArrayView rec) {
            scope.met(rec);
            return true;
        }), "scope");
        check(o.forEachWithKeys(scattered, [&](std::uint32_t, QByteArrayView rec) {
            scope.met(rec);
            return true;
        }), "keys");
        ring = ring || qb::fileio::lastReadUsedRing();
        const Result<std::uint32_t> n = co.queryCount();
        if (!n) fail("count", n.status());
        count.counted(kRecords, long(n.value()));
        for (check(o.goTop(), "top"); !o.eof(); check(o.skip(1), "skip"))
            walk.met(t.recordBytes());
        walkScattered(t, o, scatteredMapped);
        // The same out of the file: no mapping is made of one on a share.
        environment().networkFiles = true;
        walkScattered(f, fo, scatteredFile);
        environment().networkFiles.reset();
    }
    check(ct.close(), "close");
    check(t.close(), "close");
    check(f.close(), "close");
    if (!ring) std::fprintf(stderr, "(the batched reads never went through the system's I/O ring)\n");
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 5 && args[1] == "--writer")
        return writer(args[2], args[3].toULongLong(), args[4].toDouble());

    double seconds = 60;
    int writers = 3;
    QString keep;
    for (const QString& a : args.mid(1)) {
        if (a.startsWith("--writers="))
            writers = a.mid(10).toInt();
        else if (a == "--blocks=file" || a == "--blocks=mapping")
            BlockWay::choose(a.endsWith("file") ? BlockWay::File : BlockWay::Mapping);
        else if (a.startsWith("--keep="))
            keep = a.mid(7);
        else if (!a.startsWith("--") && a.toDouble() > 0)
            seconds = a.toDouble();
        else {
            std::fprintf(stderr, "usage: xbase_torn_read_test [SECONDS] [--writers=N] [--blocks=file|mapping] [--keep=DIR]\n");
            return 2;
        }
    }
    QTemporaryDir tmp((keep.isEmpty() ? QDir::tempPath() : keep) + "/torn-XXXXXX");
    if (!tmp.isValid()) fail("no temporary folder");
    tmp.setAutoRemove(keep.isEmpty());
    const QString dir = tmp.path();
    makeTable(dir);

    std::vector<pid_t> pids;
    std::vector<int> outputs;
    const QByteArray self = QCoreApplication::applicationFilePath().toLocal8Bit();
    for (int w = 0; w < writers; ++w) {
        int out[2];
        if (::pipe(out) != 0) fail("pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        const QByteArray d = dir.toLocal8Bit(), start = QByteArray::number(101 + w), secs = QByteArray::number(seconds);
        char* const argvW[] = {const_cast<char*>(self.constData()), const_cast<char*>("--writer"),
                               const_cast<char*>(d.constData()), const_cast<char*>(start.constData()),
                               const_cast<char*>(secs.constData()), nullptr};
        pid_t pid = 0;
        if (posix_spawn(&pid, self.constData(), &actions, nullptr, argvW, environ) != 0) fail("spawn");
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        pids.push_back(pid);
        outputs.push_back(out[0]);
    }

    std::array<Way, 9> ways{Way{"go()"},
                            Way{"file read"},
                            Way{"pass in record order"},
                            Way{"batched reads of a scope"},
                            Way{"index walk"},
                            Way{"pass in large chunks"},
                            Way{"count of a query"},
                            Way{"scattered walk, mapping"},
                            Way{"scattered walk, file"}};
    reader(dir, seconds, ways);

    long changes = 0;
    bool writersOk = true;
    for (std::size_t w = 0; w < pids.size(); ++w) {
        char buf[64] = {};
        const ssize_t n = ::read(outputs[w], buf, sizeof buf - 1);
        ::close(outputs[w]);
        changes += n > 0 ? std::atol(buf) : 0;
        int status = 0;
        ::waitpid(pids[w], &status, 0);
        writersOk = writersOk && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    if (!writersOk) fail("a writer failed");

    long torn = 0;
    std::printf("%ld changes by %d writers in %.0f s\n", changes, writers, seconds);
    std::printf("%-26s %12s %8s\n", "read by", "records", "torn");
    for (const Way& w : ways) {
        std::printf("%-26s %12ld %8ld\n", w.name, w.reads, w.torn);
        torn += w.torn;
    }
    const BlockWay::Way way = BlockWay::chosen();
    std::printf("a pass in record order read its blocks %s\n",
                way == BlockWay::File ? "out of the file" : way == BlockWay::Mapping ? "out of a mapping" : "both ways");
    if (changes == 0) fail("the writers changed nothing");
    return torn == 0 ? 0 : 1;
}
