// Orders on tables: the index built and kept current through every write,
// moves, seeks, scopes and queries as the program relies on them, the dump of
// the reference tables, and two processes changing one table at once.
#include "xbase_fixture.h"
#include "xbase_support.h"

#include "platform/text/cp949.h"
#include "platform/xbase/create.h"
#include "platform/xbase/environment.h"
#include "platform/xbase/index_dump.h"
#include "platform/xbase/table_orders.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cstring>
#include <functional>
#include <map>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

using namespace qb::xbase;
using namespace xbase_test;

namespace {

// The environment of the program (deleted records hidden, soft seek) for a test.
struct ProgramEnvironment {
    Environment saved = environment();
    ProgramEnvironment(bool hide = true, bool soft = true) {
        environment().hideDeleted = hide;
        environment().softSeek = soft;
        environment().lockWait = std::chrono::milliseconds(5000);
    }
    ~ProgramEnvironment() { environment() = saved; }
};

// A writable copy of a reference table (TEST.DBF with its memo and index) in
// a folder of its own.
struct FixtureCopy {
    QTemporaryDir tmp;
    explicit FixtureCopy(const char* folder) { copyFixture(folder, tmp.path()); }
    QString file(const char* name) const { return tmp.filePath(name); }
    Status open(Table& t, OpenMode mode) const { return t.open(tmp.path(), "TEST.DBF", mode); }
};

// A new table `file` in `tmp`, open exclusively in `t`, with a record for each
// of `rows` that `fill(row, i)` sets.
template <class Rows, class Fill>
void newTable(Table& t, const QTemporaryDir& tmp, const char* file, const QList<FieldDef>& fields,
              const Rows& rows, Fill fill) {
    ASSERT_TRUE(createTable(tmp.filePath(file), fields));
    ASSERT_TRUE(t.open(tmp.path(), file, OpenMode::Exclusive));
    int i = 0;
    for (const auto& row : rows) {
        ASSERT_TRUE(t.appendBlank());
        fill(row, i++);
    }
}

QList<TagDesc> standardTags() {
    return {{"CODE", "CODE"}, {"CODENAME", "CODE+NAME"}, {"DTDESC", "DTXT", true}, {"QTY", "QTY"},
            {"AMT", "AMT"},   {"NAME", "NAME"}};
}

void tableOrdersExpectConsistent(TableOrders& o) {
    Result<QStringList> r = o.check();
    ASSERT_TRUE(r.isOk()) << r.status().message().toStdString();
    EXPECT_TRUE(r.value().isEmpty()) << r.value().join('\n').toStdString();
}

std::vector<std::uint32_t> tableOrdersWalk(TableOrders& o, bool backwards = false) {
    std::vector<std::uint32_t> out;
    Status s = backwards ? o.goBottom() : o.goTop();
    while (s && !o.eof() && out.size() < 5000) {
        out.push_back(o.recNo());
        if (backwards && o.bof()) break;
        s = o.skip(backwards ? -1 : 1);
        if (backwards && o.bof()) break;
    }
    EXPECT_TRUE(s.isOk()) << s.message().toStdString();
    if (backwards) std::reverse(out.begin(), out.end());
    return out;
}

// ---- the reference tables ------------------------------------------------------------------

TEST(TableOrdersFixture, DumpPrintsTheTagSectionsOfTheReferenceLineForLine) {
    for (const char* folder : {"nsx_bulk", "nsx_incr"}) {
        SCOPED_TRACE(folder);
        const QString dir = fixture::dir(QString::fromLatin1(folder));
        Result<QByteArray> mine = dump::tags(dir + "/TEST.DBF");
        ASSERT_TRUE(mine.isOk()) << mine.status().message().toStdString();
        QByteArray ref = fileBytes(dir + "/DUMP.txt");
        ref = ref.mid(ref.indexOf("[tag 1]"));
        ref.truncate(ref.indexOf("# end"));
        const QList<QByteArray> a = mine.value().split('\n'), b = ref.split('\n');
        ASSERT_EQ(a.size(), b.size());
        for (qsizetype i = 0; i < a.size(); ++i)
            ASSERT_EQ(a[i].toStdString(), b[i].toStdString()) << "line " << i;
    }
}

// A table named in another case than its files' (as the program's older
// folders name them) opens with its index; the names as given are tried
// first, so a name that matches opens without a look through the folder.
TEST(TableOrdersFixture, NamesInAnotherCaseFindTheTableAndItsIndex) {
    FixtureCopy copy("nsx_bulk");
    ASSERT_TRUE(QFile::rename(copy.file("TEST.NSX"), copy.file("test.nsx")));
    for (const char* name : {"TEST.DBF", "test.dbf", "Test.Dbf"}) {
        SCOPED_TRACE(name);
        Table t;
        ASSERT_TRUE(t.open(copy.tmp.path(), name, OpenMode::Shared));
        EXPECT_EQ(t.path(), copy.file("TEST.DBF"));
        TableOrders o(t);
        ASSERT_TRUE(o.openIndex());
        EXPECT_EQ(o.indexPath(), copy.file("test.nsx"));
        EXPECT_GT(o.tagCount(), 0);
    }
    Table missing;
    EXPECT_EQ(missing.open(copy.tmp.path(), "NONE.DBF", OpenMode::Shared).code(), ErrorCode::NotFound);
}

// Built with the keys all in memory, and with a bound so small that every tag
// is built from many sorted runs set aside and merged: the same file.
TEST(TableOrdersFixture, AMissingIndexIsBuiltAsTheReferenceEngineBuiltIt) {
    for (const std::size_t memory : {environment().buildMemory, std::size_t(6000)}) {
        SCOPED_TRACE(memory);
        const std::size_t saved = environment().buildMemory;
        environment().buildMemory = memory;
        FixtureCopy copy("nsx_bulk");
        QFile::remove(copy.file("TEST.NSX"));
        QByteArray dbf = fileBytes(copy.file("TEST.DBF"));
        dbf[28] = 0;
        writeFile(copy.file("TEST.DBF"), dbf);
        {
            Table t;
            ASSERT_TRUE(copy.open(t, OpenMode::Exclusive));
            TableOrders o(t);
            EXPECT_FALSE(o.indexExists());
            EXPECT_EQ(o.tagCount(), 0);
            ASSERT_TRUE(o.createTags(standardTags()));
            EXPECT_TRUE(t.productionIndexFlag());
            ASSERT_TRUE(t.close());
        }
        environment().buildMemory = saved;
        // Byte for byte the reference index; the table marked as having one.
        EXPECT_EQ(fileBytes(copy.file("TEST.NSX")), fileBytes(xbase_test::fixture("nsx_bulk/TEST.NSX")));
        EXPECT_EQ(fileBytes(copy.file("TEST.DBF"))[28], char(1));
        Table t;
        ASSERT_TRUE(t.open(copy.tmp.path(), "test.dbf", OpenMode::Shared));
        TableOrders o(t);
        EXPECT_EQ(o.tagCount(), 6);
        EXPECT_EQ(o.orderOfTag("dtdesc"), 3);
        EXPECT_EQ(o.orderOfTag("NOPE"), 0);
        EXPECT_EQ(o.tagDesc(2).keyExpr, QByteArray("CODE+NAME"));
        EXPECT_TRUE(o.tagDesc(3).descending);
        tableOrdersExpectConsistent(o);
    }
}

// A query may search the memo texts ("kor ..." memos of every tenth record,
// 14 of them deleted) in counts and in moves alike.
TEST(TableOrdersFixture, QueriesSearchMemos) {
    ProgramEnvironment env;
    Table t;
    ASSERT_TRUE(t.open(fixture::dir("nsx_bulk"), "TEST.DBF", OpenMode::Shared));
    TableOrders o(t);
    ASSERT_TRUE(o.setQuery("\"kor \" $ NOTE"));
    EXPECT_EQ(o.queryCount().value(), 86u);
    ASSERT_TRUE(o.setOrder("CODE"));
    EXPECT_EQ(tableOrdersWalk(o).size(), 86u);
    environment().hideDeleted = false;
    EXPECT_EQ(o.queryCount().value(), 100u);
}

// A count over a table of some tens of megabytes (read a stretch at a time by
// two workers) finds the records that the condition, tested record by record,
// and the deleted filter let through.
TEST(TableOrdersQuery, CountsOverALargeTableAgreeWithTheRecordByRecordTest) {
    ProgramEnvironment env;
    QTemporaryDir tmp;
    const QString path = tmp.filePath("BIG.DBF");
    QList<FieldDef> fields = {{"CODE", 'C', 6, 0}, {"AMT", 'N', 10, 2}, {"FLAG", 'L', 1, 0}};
    for (int i = 1; i <= 14; ++i)
        fields.append({"PAD" + QByteArray::number(i), 'C', 254, 0});
    ASSERT_TRUE(createTable(path, fields));
    Schema schema;
    {
        Table t;
        ASSERT_TRUE(t.open(tmp.path(), "BIG.DBF", OpenMode::Exclusive));
        schema = t.schema();
    }
    // The records written straight into the file, with the record count.
    const int count = 10000;
    const char* codes[] = {"가나", "가나다", "", "A", "AB", "ab"};
    const char* amounts[] = {"-12.50", "0.00", "", "1234567.89", "  12 34", "-0.01", "37.5"};
    std::vector<QByteArray> records;
    QByteArray body;
    for (int i = 0; i < count; ++i) {
        QByteArray rec(schema.recordLength, ' ');
        if (i % 7 == 3) rec[0] = '*';
        rec.replace(1, 6, qb::cp949::encode(QString::fromUtf8(codes[i % 6])).leftJustified(6, ' '));
        rec.replace(7, 10, QByteArray(amounts[(i / 3) % 7]).rightJustified(10, ' '));
        rec[17] = "TF yN"[i % 5];
        rec[schema.recordLength - 1] = 'x';
        records.push_back(rec);
        body += rec;
    }
    ASSERT_GE(body.size(), 32 << 20); // large enough to be counted by two workers, several stretches each
    QByteArray file = fileBytes(path);
    file.truncate(schema.headerLength);
    const auto n = std::uint32_t(count);
    for (int b = 0; b < 4; ++b)
        file[4 + b] = char((n >> (8 * b)) & 0xFF);
    writeFile(path, file + body + '\x1A');
    if (HasFatalFailure()) return;

    const char* queries[] = {R"(CODE = "가나")", R"(AMT < 0 .or. FLAG)", R"("나" $ CODE .and. AMT > 0)",
                             R"(CODE >= "A" .and. AMT = 0)", ".T."};
    for (const OpenMode mode : {OpenMode::Shared, OpenMode::Exclusive}) {
        Table t;
        ASSERT_TRUE(t.open(tmp.path(), "BIG.DBF", mode));
        TableOrders o(t);
        for (const bool hide : {true, false}) {
            environment().hideDeleted = hide;
            for (const char* query : queries) {
                SCOPED_TRACE(std::string(query) + (hide ? ", deleted hidden" : ", deleted shown"));
                const QByteArray text = qb::cp949::encode(QString::fromUtf8(query));
                ASSERT_TRUE(o.setQuery(text));
                const Result<Expression> e = Expression::parseCondition(text, schema);
                ASSERT_TRUE(e.isOk());
                std::uint32_t expected = 0;
                for (const QByteArray& rec : records)
                    if ((!hide || rec[0] != '*') && e.value().testByTree(rec.constData())) ++expected;
                EXPECT_EQ(o.queryCount().value(), expected);
            }
        }
    }
    // A record stored encrypted far into a table that is not: the count
    // stops there with the table's own answer.
    file = fileBytes(path);
    file[schema.headerLength + qsizetype(9000) * schema.recordLength] = 'E';
    writeFile(path, file);
    if (HasFatalFailure()) return;
    Table t;
    ASSERT_TRUE(t.open(tmp.path(), "BIG.DBF", OpenMode::Shared));
    TableOrders o(t);
    ASSERT_TRUE(o.setQuery(".T."));
    EXPECT_EQ(o.queryCount().status().code(), ErrorCode::Password);
}

// ---- writes keep the tags current ---------------------------------------------------------------

TEST(TableOrdersWrites, EveryKindOfWriteKeepsEveryTagCurrent) {
    ProgramEnvironment env;
    FixtureCopy copy("nsx_incr");
    {
        Table t;
        ASSERT_TRUE(copy.open(t, OpenMode::Shared));
        TableOrders o(t);
        ASSERT_TRUE(o.setOrder("CODE"));
        // Append: the new record is found by its key.
        ASSERT_TRUE(o.table().appendBlank());
        const std::uint32_t added = t.recNo();
        ASSERT_TRUE(t.setString("CODE", u"Z9999"));
        ASSERT_TRUE(t.setString("NAME", u"새 고객"));
        ASSERT_TRUE(t.setDouble("QTY", 123));
        ASSERT_TRUE(t.setDouble("AMT", -0.5));
        ASSERT_TRUE(t.setString("DTXT", u"2030.01.01"));
        ASSERT_TRUE(t.unlockRecord(added));
        ASSERT_TRUE(o.seek("Z9999"));
        EXPECT_TRUE(o.found());
        EXPECT_EQ(o.recNo(), added);
        tableOrdersExpectConsistent(o);
        // Replace key fields of existing records, memo and all.
        for (std::uint32_t r : {1u, 20u, 500u, 999u}) {
            ASSERT_TRUE(o.go(r));
            ASSERT_TRUE(t.lockRecord(r));
            ASSERT_TRUE(t.setString("CODE", QStringLiteral("X%1").arg(r)));
            ASSERT_TRUE(t.setDouble("QTY", -double(r)));
            ASSERT_TRUE(t.setMemo("NOTE", "changed"));
            ASSERT_TRUE(t.unlockRecord(r));
        }
        ASSERT_TRUE(o.seek("X500"));
        EXPECT_EQ(o.recNo(), 500u);
        // Delete and recall: keys stay, the deleted record is hidden.
        ASSERT_TRUE(t.lockRecord(500));
        ASSERT_TRUE(t.deleteRecord());
        ASSERT_TRUE(t.unlockRecord(500));
        ASSERT_TRUE(o.seek("X500"));
        EXPECT_FALSE(o.found());
        ASSERT_TRUE(o.go(21));
        ASSERT_TRUE(t.lockRecord(21));
        ASSERT_TRUE(t.recall());
        ASSERT_TRUE(t.unlockRecord(21));
        tableOrdersExpectConsistent(o);
    }
    {
        // Pack renumbers: the tags are rebuilt; zap empties them.
        Table t;
        ASSERT_TRUE(copy.open(t, OpenMode::Exclusive));
        TableOrders o(t);
        ASSERT_TRUE(t.pack());
        tableOrdersExpectConsistent(o);
        ASSERT_TRUE(o.setOrder(1));
        EXPECT_EQ(o.index()->keyCount(0).value(), t.recordCount().value());
        ASSERT_TRUE(t.zap());
        tableOrdersExpectConsistent(o);
        EXPECT_EQ(o.index()->keyCount(5).value(), 0u);
        ASSERT_TRUE(o.goTop());
        EXPECT_TRUE(o.eof());
        ASSERT_TRUE(t.appendBlank());
        ASSERT_TRUE(t.setString("CODE", u"A1"));
        ASSERT_TRUE(o.setOrder("CODE"));
        ASSERT_TRUE(o.seek("A1"));
        EXPECT_TRUE(o.found());
        tableOrdersExpectConsistent(o);
    }
}

// A full-level commit leaves the index on disk as current as the table: an
// exclusive handle, which otherwise keeps changed index pages in memory,
// writes them and syncs the file; a normal-level table syncs nothing.
TEST(TableOrdersWrites, AFullCommitMakesTheIndexDurableWithTheTable) {
    ProgramEnvironment env;
    for (const CommitLevel level : {CommitLevel::Full, CommitLevel::Normal}) {
        const bool full = level == CommitLevel::Full;
        SCOPED_TRACE(full ? "full" : "normal");
        FixtureCopy files("nsx_incr");
        Table t;
        ASSERT_TRUE(t.setCommitLevel(level));
        ASSERT_TRUE(files.open(t, OpenMode::Exclusive));
        TableOrders o(t);
        ASSERT_TRUE(o.setOrder("CODE"));
        ASSERT_TRUE(t.appendBlank());
        ASSERT_TRUE(t.setString("CODE", u"Z9999"));
        ASSERT_TRUE(t.commit());
        EXPECT_EQ(o.index()->syncCount() > 0, full);
        if (!full) continue;
        // What the file holds now, read by a handle of its own, has the key.
        QTemporaryDir copy;
        writeFile(copy.filePath("TEST.NSX"), fileBytes(files.file("TEST.NSX")));
        NsxOptions ro;
        ro.readOnly = true;
        Result<std::unique_ptr<NsxIndex>> disk = NsxIndex::open(copy.filePath("TEST.NSX"), ro);
        ASSERT_TRUE(disk.isOk()) << disk.status().message().toStdString();
        NsxCursor c;
        bool found = false;
        ASSERT_TRUE(
            disk.value()->seekOrder(0, reinterpret_cast<const std::uint8_t*>("Z9999"), 5, false, c, found));
        EXPECT_TRUE(found);
        EXPECT_EQ(c.recno, t.recNo());
    }
}

// ---- moves, seeks, scopes, queries ---------------------------------------------------------------

class TableOrdersMoves : public ::testing::Test {
  protected:
    QTemporaryDir tmp;
    Table t;
    std::unique_ptr<TableOrders> o;
    ProgramEnvironment env;

    // 1 가 10, 2 나 20 (deleted), 3 가 30, 4 다 40, 5 나 50, 6 가 60, 7 라 70
    void SetUp() override {
        const char* names[] = {"가", "나", "가", "다", "나", "가", "라"};
        newTable(t, tmp, "M.DBF", {{"NAME", 'C', 6, 0}, {"NUM", 'N', 5, 0}, {"DAY", 'C', 10, 0}}, names,
                 [&](const char* name, int i) {
                     ASSERT_TRUE(t.setString("NAME", QString::fromUtf8(name)));
                     ASSERT_TRUE(t.setInteger("NUM", (i + 1) * 10));
                     ASSERT_TRUE(t.setString(
                         "DAY", QStringLiteral("2024.01.%1").arg(i + 1, 2, 10, QLatin1Char('0'))));
                 });
        if (HasFatalFailure()) return;
        ASSERT_TRUE(t.go(2));
        ASSERT_TRUE(t.deleteRecord());
        o = std::make_unique<TableOrders>(t);
        ASSERT_TRUE(o->createTags({{"NAME", "NAME"}, {"NUMD", "NUM", true}, {"DAY", "DAY"}}));
    }
    QByteArray k(const char* utf8) { return qb::cp949::encode(QString::fromUtf8(utf8)); }
};

TEST_F(TableOrdersMoves, WalksInEveryOrderBothWaysWithoutDeletedRecords) {
    struct Case {
        int order;
        std::vector<std::uint32_t> expect;
    } cases[] = {
        {0, {1, 3, 4, 5, 6, 7}},
        {1, {1, 3, 6, 5, 4, 7}}, // 가 가 가 나 다 라: equal keys by record number
        {2, {7, 6, 5, 4, 3, 1}}, // descending numbers
        {3, {1, 3, 4, 5, 6, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order);
        ASSERT_TRUE(o->setOrder(c.order));
        EXPECT_EQ(tableOrdersWalk(*o), c.expect);
        EXPECT_EQ(tableOrdersWalk(*o, true), c.expect);
    }
    // Start and end of file.
    ASSERT_TRUE(o->setOrder(1));
    ASSERT_TRUE(o->goTop());
    ASSERT_TRUE(o->skip(-1));
    EXPECT_TRUE(o->bof());
    EXPECT_EQ(o->recNo(), 1u);
    ASSERT_TRUE(o->goBottom());
    ASSERT_TRUE(o->skip(1));
    EXPECT_TRUE(o->eof());
    ASSERT_TRUE(o->skip(-1)); // from the end back onto the last record
    EXPECT_EQ(o->recNo(), 7u);
    ASSERT_TRUE(o->skip(-3));
    EXPECT_EQ(o->recNo(), 6u);
    EXPECT_EQ(o->orderPosition().value(), 3u);
}

TEST_F(TableOrdersMoves, SeeksFindSoftSeekAndSkipDeletedRecords) {
    ASSERT_TRUE(o->setOrder("NAME"));
    struct Case {
        const char* key;
        bool last;
        std::optional<bool> soft;
        bool found;
        std::uint32_t recno; // 0: end of file
    } cases[] = {
        {"가", false, {}, true, 1},       {"가", true, {}, true, 6},
        {"나", false, {}, true, 5}, // record 2 is deleted: the next visible 나
        {"나", true, {}, true, 5},        {"나다", false, {}, false, 4}, // soft: the next greater key
        {"나다", false, false, false, 0}, {"마", false, {}, false, 0},   // nothing greater: end of file
        {"", false, {}, true, 1},                                        // an empty key matches the first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        SeekOptions opt;
        opt.last = c.last;
        opt.soft = c.soft;
        ASSERT_TRUE(o->seek(k(c.key), opt));
        EXPECT_EQ(o->found(), c.found);
        EXPECT_EQ(o->eof(), c.recno == 0);
        if (c.recno) {
            EXPECT_EQ(o->recNo(), c.recno);
        }
    }
    // The descending numeric order: a soft seek goes to the next smaller number.
    ASSERT_TRUE(o->setOrder(2));
    ASSERT_TRUE(o->seek(45));
    EXPECT_FALSE(o->found());
    EXPECT_EQ(o->recNo(), 4u);
    ASSERT_TRUE(o->seek(QByteArray("60")));
    EXPECT_TRUE(o->found());
    EXPECT_EQ(o->recNo(), 6u);
    // Date range scans start from a soft seek.
    ASSERT_TRUE(o->setOrder("DAY"));
    ASSERT_TRUE(o->seek("2024.01.02.5"));
    EXPECT_EQ(o->recNo(), 3u);
    ASSERT_TRUE(o->setOrder("NAME"));
    EXPECT_EQ(o->seek(10).code(), ErrorCode::BadValue); // a number in a text tag
    // No order: a seek is an error, not a silent miss.
    ASSERT_TRUE(o->setOrder(0));
    EXPECT_EQ(o->seek("가").code(), ErrorCode::InvalidState);
    EXPECT_FALSE(o->setOrder(4).isOk());
}

TEST_F(TableOrdersMoves, ScopesAndQueriesLimitMovesCountsAndPositions) {
    ASSERT_TRUE(o->setOrder("NAME"));
    ASSERT_TRUE(o->setScope(k("나"), k("다")));
    EXPECT_EQ(tableOrdersWalk(*o), (std::vector<std::uint32_t>{5, 4}));
    EXPECT_EQ(tableOrdersWalk(*o, true), (std::vector<std::uint32_t>{5, 4}));
    EXPECT_EQ(o->count().value(), 2u);
    ASSERT_TRUE(o->seek(k("가")));
    EXPECT_FALSE(o->found()); // outside the scope
    EXPECT_EQ(o->recNo(), 5u);
    ASSERT_TRUE(o->clearScope());

    ASSERT_TRUE(o->setQueryText(u"NUM >= 30 .and. NAME <> \"라\""));
    EXPECT_EQ(tableOrdersWalk(*o), (std::vector<std::uint32_t>{3, 6, 5, 4}));
    EXPECT_EQ(o->queryCount().value(), 4u);
    ASSERT_TRUE(o->seek(k("가")));
    EXPECT_EQ(o->recNo(), 3u);
    EXPECT_EQ(o->orderPosition().value(), 1u);
    ASSERT_TRUE(o->skip(2));
    EXPECT_EQ(o->orderPosition().value(), 3u);
    // A bad query is an error naming it; the query in force stays.
    const Status bad = o->setQueryText(u"NUM >= ");
    EXPECT_EQ(bad.code(), ErrorCode::Syntax);
    EXPECT_TRUE(bad.message().contains(QStringLiteral("NUM >= ")));
    EXPECT_EQ(o->queryCount().value(), 4u);
    // An empty text removes it.
    ASSERT_TRUE(o->setQuery(""));
    EXPECT_EQ(o->queryCount().value(), 6u);
    environment().hideDeleted = false;
    EXPECT_EQ(o->queryCount().value(), 7u);
    ASSERT_TRUE(o->setOrder(0));
    ASSERT_TRUE(o->go(4));
    EXPECT_EQ(o->orderPosition().value(), 4u);
}

TEST_F(TableOrdersMoves, AChangedKeyMovesTheRecordWithinTheOrder) {
    ASSERT_TRUE(o->setOrder("NAME"));
    ASSERT_TRUE(o->seek(k("다")));
    ASSERT_EQ(o->recNo(), 4u);
    ASSERT_TRUE(t.setString("NAME", u"가"));
    ASSERT_TRUE(t.commit());
    // Record 4 now sorts among the 가 records, by its number.
    ASSERT_TRUE(o->skip(1));
    EXPECT_EQ(o->recNo(), 6u);
    EXPECT_EQ(tableOrdersWalk(*o), (std::vector<std::uint32_t>{1, 3, 4, 6, 5, 7}));
    tableOrdersExpectConsistent(*o);
    // A change still pending in the record reaches the order before a step
    // within the leaf the cursor stands in.
    ASSERT_TRUE(o->seek(k("나")));
    ASSERT_EQ(o->recNo(), 5u);
    ASSERT_TRUE(t.setString("NAME", u"가"));
    ASSERT_TRUE(o->skip(1));
    EXPECT_EQ(o->recNo(), 6u);
    EXPECT_EQ(tableOrdersWalk(*o), (std::vector<std::uint32_t>{1, 3, 4, 5, 6, 7}));
    tableOrdersExpectConsistent(*o);
}

// ---- reading the records of a scope ------------------------------------------------------------

using ScopedRecords = std::vector<std::pair<std::uint32_t, QByteArray>>;

ScopedRecords scopedRecordsRead(TableOrders& o) {
    ScopedRecords out;
    const Status s = o.forEachInScope([&](std::uint32_t recno, QByteArrayView rec) {
        out.push_back({recno, rec.toByteArray()});
        return true;
    });
    EXPECT_TRUE(s.isOk()) << s.message().toStdString();
    return out;
}

// What a walk of the order meets, in record number order, with the bytes on file.
ScopedRecords scopedRecordsWalked(Table& t, TableOrders& o) {
    ScopedRecords out;
    for (std::uint32_t recno : tableOrdersWalk(o))
        out.push_back({recno, t.readRecord(recno).value()});
    std::sort(out.begin(), out.end());
    return out;
}

// Many records whose keys of one scope lie scattered over the file (gaps
// small and large, reads across the chunk size), some deleted: each scope
// gives the records a walk of the order gives, with their bytes.
TEST(TableOrdersScopedReads, GiveWhatAWalkMeetsInRecordOrder) {
    ProgramEnvironment env;
    QTemporaryDir tmp;
    Table t;
    std::vector<int> rows(4800);
    newTable(t, tmp, "S.DBF", {{"NAME", 'C', 6, 0}, {"NUM", 'N', 6, 0}, {"DAY", 'C', 10, 0}, {"PAD", 'C', 80, 0}},
             rows, [&](int, int i) {
                 const int n = i + 1;
                 // Every 97th record is 마, the others by a pattern; the days rise with the records.
                 const char* names[] = {"가", "나", "다", "라"};
                 ASSERT_TRUE(t.setString("NAME", QString::fromUtf8(n % 97 == 0 ? "마" : names[(n * 7) % 4])));
                 ASSERT_TRUE(t.setInteger("NUM", (n * 7919) % 10007));
                 ASSERT_TRUE(t.setString("DAY", QStringLiteral("2024.%1.%2")
                                                    .arg(1 + n / 600, 2, 10, QLatin1Char('0'))
                                                    .arg(1 + n % 28, 2, 10, QLatin1Char('0'))));
                 if (n % 13 == 0) {
                     ASSERT_TRUE(t.deleteRecord());
                 }
             });
    if (HasFatalFailure()) return;
    TableOrders o(t);
    ASSERT_TRUE(o.createTags({{"NAME", "NAME"}, {"NUMD", "NUM", true}, {"DAY", "DAY"}}));
    const auto k = [](const char* utf8) { return qb::cp949::encode(QString::fromUtf8(utf8)); };
    struct Case {
        const char* what;
        int order;
        QByteArray top, bottom;
        const char16_t* query;
    } cases[] = {
        {"record order with a query", 0, {}, {}, u"NUM < 3000"},
        {"a name scattered over the file", 1, k("마"), k("마"), nullptr},
        {"two names", 1, k("나"), k("다"), nullptr},
        {"a whole tag", 1, {}, {}, nullptr},
        {"a descending range", 2, "9000", "8000", nullptr},
        {"days with a query", 3, "2024.03", "2024.05.1", u"NAME = \"가\""},
        {"an open top", 3, {}, "2024.02", nullptr},
        {"nothing in the scope", 3, "2025", "2026", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(o.setOrder(c.order));
        if (c.order > 0) {
            ASSERT_TRUE(o.setScope(c.top, c.bottom));
        }
        ASSERT_TRUE(o.setQueryText(c.query ? QStringView(c.query) : QStringView()));
        ASSERT_TRUE(o.go(17));
        const ScopedRecords read = scopedRecordsRead(o);
        EXPECT_EQ(read, scopedRecordsWalked(t, o));
        EXPECT_EQ(read.empty(), std::strcmp(c.what, "nothing in the scope") == 0);
        // The table stays where it stood.
        ASSERT_TRUE(o.go(17));
        (void)scopedRecordsRead(o);
        EXPECT_EQ(t.recNo(), 17u);
        if (c.order > 0) {
            ASSERT_TRUE(o.clearScope());
        }
    }
    // Many keys at once, in any order, twice or blank: each record a scope
    // on one of them finds, once.
    for (int order : {1, 2}) {
        SCOPED_TRACE(order);
        ASSERT_TRUE(o.setOrder(order));
        ASSERT_TRUE(o.setQuery(""));
        const QList<QByteArray> keys = order == 1 ? QList<QByteArray>{k("다"), k("마"), k("바"), k("마"), {}, k("가")}
                                                  : QList<QByteArray>{"3743", "17", "7919", "5831", "3743"};
        ScopedRecords byKeys;
        ASSERT_TRUE(o.forEachWithKeys(keys, [&](std::uint32_t recno, QByteArrayView rec) {
            byKeys.push_back({recno, rec.toByteArray()});
            return true;
        }));
        ScopedRecords expect;
        for (const QByteArray& key : keys) {
            if (key.isEmpty()) continue;
            ASSERT_TRUE(o.setScope(key, key));
            for (const auto& r : scopedRecordsWalked(t, o))
                if (std::find(expect.begin(), expect.end(), r) == expect.end()) expect.push_back(r);
        }
        ASSERT_TRUE(o.clearScope());
        std::sort(expect.begin(), expect.end());
        EXPECT_EQ(byKeys, expect);
        EXPECT_FALSE(byKeys.empty());
    }
    // A pass run from inside another's visit (a list looking up another
    // table for each of its rows) leaves the records the outer pass has
    // still to give as they are.
    ASSERT_TRUE(o.setOrder(1));
    ASSERT_TRUE(o.setQuery(""));
    ScopedRecords alone, outer;
    ASSERT_TRUE(o.forEachWithKeys({k("마")}, [&](std::uint32_t recno, QByteArrayView rec) {
        alone.push_back({recno, rec.toByteArray()});
        return true;
    }));
    ASSERT_TRUE(o.forEachWithKeys({k("마")}, [&](std::uint32_t recno, QByteArrayView rec) {
        outer.push_back({recno, rec.toByteArray()});
        int inner = 0;
        EXPECT_TRUE(o.forEachWithKeys({k("가")}, [&](std::uint32_t, QByteArrayView) { return ++inner > 0; }));
        EXPECT_GT(inner, 100);
        return true;
    }));
    EXPECT_EQ(outer, alone);
    EXPECT_GT(alone.size(), 10u);
    // Stopping early.
    int seen = 0;
    ASSERT_TRUE(o.forEachInScope([&](std::uint32_t, QByteArrayView) { return ++seen < 5; }));
    EXPECT_EQ(seen, 5);
}

// The entries of an order as the tag holds them, deleted records and the
// query not looked at: each record's place, counted from either end of a
// tree of several levels, and the record numbers of a scope both ways, as a
// walk without filters meets them. A unique tag and one with a condition
// hold fewer entries than records and are counted from the start.
TEST(TableOrdersEntries, PlacesAndRecordNumbersAreThoseOfTheWholeTag) {
    ProgramEnvironment env(false);
    QTemporaryDir tmp;
    Table t;
    std::vector<int> rows(3000);
    newTable(t, tmp, "E.DBF", {{"NAME", 'C', 4, 0}, {"NUM", 'N', 6, 0}, {"FLAG", 'L', 1, 0}}, rows, [&](int, int i) {
        const int n = i + 1;
        ASSERT_TRUE(t.setString("NAME", QStringLiteral("N%1").arg((n * 37) % 101, 3, 10, QLatin1Char('0'))));
        ASSERT_TRUE(t.setInteger("NUM", (n * 7919) % 10007));
        ASSERT_TRUE(t.setLogical("FLAG", n % 3 == 0));
        if (n % 11 == 0) {
            ASSERT_TRUE(t.deleteRecord());
        }
    });
    ASSERT_FALSE(HasFatalFailure());
    TableOrders o(t);
    ASSERT_TRUE(o.createTags({{"NAME", "NAME"},
                              {"NUMD", "NUM", true},
                              {"NAMEU", "NAME", false, "", true},
                              {"NUMF", "NUM", false, "FLAG"}}));
    for (int order = 0; order <= 4; ++order) {
        SCOPED_TRACE(order);
        ASSERT_TRUE(o.setOrder(order));
        // Without filters a walk meets every entry.
        environment().hideDeleted = false;
        ASSERT_TRUE(o.setQuery(""));
        const std::vector<std::uint32_t> walk = tableOrdersWalk(o);
        ASSERT_GT(walk.size(), 100u);
        std::vector<std::uint32_t> forward, backward;
        ASSERT_TRUE(o.forEachEntry([&](std::uint32_t r) { return forward.push_back(r), true; }));
        ASSERT_TRUE(o.forEachEntry([&](std::uint32_t r) { return backward.push_back(r), true; }, true));
        std::reverse(backward.begin(), backward.end());
        EXPECT_EQ(forward, walk);
        EXPECT_EQ(backward, walk);
        // With deleted records hidden and a query the places stay the tag's.
        environment().hideDeleted = true;
        ASSERT_TRUE(o.setQuery("NUM > 5000"));
        for (std::size_t i = 0; i < walk.size(); i += (i < 40 || i + 40 > walk.size()) ? 1 : 7) {
            ASSERT_TRUE(o.go(walk[i]));
            ASSERT_EQ(o.entryPosition().value(), i + 1) << "record " << walk[i];
        }
        if (order == 0) continue;
        // A scope, from either end, and one step short of the whole.
        ASSERT_TRUE(o.setQuery(""));
        environment().hideDeleted = false;
        const QByteArray top = order == 2 ? "7000" : order == 4 ? "2000" : "N020";
        const QByteArray bottom = order == 2 ? "3000" : order == 4 ? "6000" : "N060";
        ASSERT_TRUE(o.setScope(top, bottom));
        const std::vector<std::uint32_t> scoped = tableOrdersWalk(o);
        ASSERT_FALSE(scoped.empty());
        forward.clear();
        backward.clear();
        ASSERT_TRUE(o.forEachEntry([&](std::uint32_t r) { return forward.push_back(r), true; }));
        ASSERT_TRUE(o.forEachEntry([&](std::uint32_t r) { return backward.push_back(r), forward.size() > 0; }, true));
        std::reverse(backward.begin(), backward.end());
        EXPECT_EQ(forward, scoped);
        EXPECT_EQ(backward, scoped);
        int seen = 0;
        ASSERT_TRUE(o.forEachEntry([&](std::uint32_t) { return ++seen < 3; }, true));
        EXPECT_EQ(seen, 3);
        ASSERT_TRUE(o.clearScope());
    }
    // At the end of file there is no place.
    ASSERT_TRUE(o.go(0));
    EXPECT_EQ(o.entryPosition().value(), 0u);
}

// C.DBF of 400 records, 20 a day over 2024.01.01 to 2024.01.20 (record i on
// day 1 + (i - 1) % 20, NUM = i), tagged by DAY; the records are long enough
// that those of one day lie apart and are read one by one.
void makeDaysTable(const QTemporaryDir& tmp) {
    Table t;
    std::vector<int> rows(400);
    newTable(t, tmp, "C.DBF", {{"DAY", 'C', 10, 0}, {"NUM", 'N', 6, 0}, {"P1", 'C', 254, 0}, {"P2", 'C', 254, 0}, {"P3", 'C', 254, 0},
                               {"P4", 'C', 254, 0}, {"P5", 'C', 254, 0}, {"P6", 'C', 254, 0}, {"P7", 'C', 254, 0}},
             rows, [&](int, int i) {
        ASSERT_TRUE(t.setString("DAY", QStringLiteral("2024.01.%1").arg(1 + i % 20, 2, 10, QLatin1Char('0'))));
        ASSERT_TRUE(t.setInteger("NUM", i + 1));
    });
    if (::testing::Test::HasFatalFailure()) return;
    TableOrders o(t);
    ASSERT_TRUE(o.createTags({{"DAY", "DAY"}}));
    ASSERT_TRUE(t.close());
}

// Records are read from the file when the pass comes to them, never kept
// from an earlier pass: a change another handle commits during the pass to a
// record not read yet is seen, a record whose key left the scope meanwhile
// is passed over, and this handle's own change not yet written goes to the
// file first.
TEST(TableOrdersScopedReads, NeverGiveARecordStale) {
    ProgramEnvironment env;
    QTemporaryDir tmp;
    makeDaysTable(tmp);
    if (HasFatalFailure()) return;
    Table mine, other;
    ASSERT_TRUE(mine.open(tmp.path(), "C.DBF", OpenMode::Shared));
    ASSERT_TRUE(other.open(tmp.path(), "C.DBF", OpenMode::Shared));
    TableOrders o(mine), otherOrders(other);
    ASSERT_TRUE(o.setOrder("DAY"));
    ASSERT_TRUE(o.setScope("2024.01.05", "2024.01.05")); // records 5, 25, 45, ... 385
    // Read once, so that anything kept from it would show.
    ASSERT_EQ(scopedRecordsRead(o).size(), 20u);

    // My own change, not written yet: record 25 leaves the day, record 26 joins it.
    ASSERT_TRUE(mine.go(25));
    ASSERT_TRUE(mine.lockRecord(25));
    ASSERT_TRUE(mine.setString("DAY", u"2024.01.30"));
    const auto change = [](Table& t, std::uint32_t recno, const char* field, const QString& value) {
        ASSERT_TRUE(t.go(recno));
        ASSERT_TRUE(t.lockRecord(recno));
        ASSERT_TRUE(t.setString(field, value));
        ASSERT_TRUE(t.unlockRecord(recno));
    };
    std::vector<std::uint32_t> recnos;
    std::map<std::uint32_t, int> nums;
    bool changed = false;
    ASSERT_TRUE(o.forEachInScope([&](std::uint32_t recno, QByteArrayView rec) {
        recnos.push_back(recno);
        nums[recno] = QByteArray(rec.data() + 11, 6).trimmed().toInt();
        if (!changed) {
            // Meanwhile another user changes records further on.
            changed = true;
            change(other, 385, "NUM", QStringLiteral("999999"));
            change(other, 365, "DAY", QStringLiteral("2024.01.06"));
        }
        return true;
    }));
    std::vector<std::uint32_t> expect;
    for (std::uint32_t r = 5; r <= 385; r += 20)
        if (r != 25 && r != 365) expect.push_back(r);
    EXPECT_EQ(recnos, expect);
    EXPECT_EQ(nums[385], 999999);
    EXPECT_EQ(nums[5], 5);
    // The change went to the file with its key.
    ASSERT_TRUE(o.setScope("2024.01.30", "2024.01.30"));
    const ScopedRecords moved = scopedRecordsRead(o);
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0].first, 25u);
    ASSERT_TRUE(mine.unlockAll());
}

// A pass reads records scattered over the file ahead of handing them out. A
// change this process writes meanwhile (through another handle) to a record
// read ahead but not handed out yet is seen when the pass comes to it:
// changes at the first visits and later ones, to the next record and to
// records further on.
TEST(TableOrdersScopedReads, SeeAChangeToARecordReadAhead) {
    ProgramEnvironment env;
    QTemporaryDir tmp;
    makeDaysTable(tmp);
    if (HasFatalFailure()) return;
    struct Case {
        int at;    // the visit during which the other handle changes a record
        int ahead; // how many of the day's records after the visited one it changes
    } cases[] = {{1, 1}, {2, 1}, {2, 3}, {3, 2}, {6, 5}, {10, 1}, {17, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "change at visit " << c.at << ", " << c.ahead << " ahead");
        Table mine, other;
        ASSERT_TRUE(mine.open(tmp.path(), "C.DBF", OpenMode::Shared));
        ASSERT_TRUE(other.open(tmp.path(), "C.DBF", OpenMode::Shared));
        TableOrders o(mine);
        ASSERT_TRUE(o.setOrder("DAY"));
        ASSERT_TRUE(o.setScope("2024.01.05", "2024.01.05")); // records 5, 25, 45, ... 385
        const int value = 900000 + 10 * c.at + c.ahead;
        std::uint32_t target = 0;
        std::map<std::uint32_t, int> nums;
        int visits = 0;
        ASSERT_TRUE(o.forEachInScope([&](std::uint32_t recno, QByteArrayView rec) {
            nums[recno] = QByteArray(rec.data() + 11, 6).trimmed().toInt();
            if (++visits == c.at) {
                target = recno + 20 * std::uint32_t(c.ahead);
                EXPECT_TRUE(other.go(target));
                EXPECT_TRUE(other.lockRecord(target));
                EXPECT_TRUE(other.setInteger("NUM", value));
                EXPECT_TRUE(other.unlockRecord(target));
            }
            return true;
        }));
        EXPECT_EQ(visits, 20);
        EXPECT_EQ(nums[target], value);
    }
}

// Whether a range of keys holds a visible record, for many ranges at once,
// as a scope on each range and a move to its top would answer: customers
// whose records lie scattered over many leaves and over the file, some with
// their first or every record deleted, some with none; ranges that overlap,
// are open at an end or empty; an ascending and a descending tag; a query.
TEST(TableOrdersScopedReads, AnyInRangesAnswersAsAScopeOnEachWould) {
    ProgramEnvironment env;
    QTemporaryDir tmp;
    Table t;
    std::vector<int> rows(6000);
    const auto cust = [](int c) { return QStringLiteral("C%1").arg(c, 4, 10, QLatin1Char('0')); };
    newTable(t, tmp, "R.DBF", {{"CUST", 'C', 5, 0}, {"DAY", 'C', 10, 0}, {"PAD", 'C', 120, 0}}, rows, [&](int, int i) {
        const int n = i + 1;
        const int c = (n * 7919) % 400; // customer 0..399, scattered over the file
        ASSERT_TRUE(t.setString("CUST", cust(c)));
        ASSERT_TRUE(t.setString("DAY", QStringLiteral("2024.%1.%2")
                                           .arg(1 + (n * 31) % 12, 2, 10, QLatin1Char('0'))
                                           .arg(1 + n % 28, 2, 10, QLatin1Char('0'))));
        // Every record of customers 7, 107, ... deleted; of others, some.
        if (c % 100 == 7 || (c % 5 == 0 && n % 3 == 0)) {
            ASSERT_TRUE(t.deleteRecord());
        }
    });
    if (HasFatalFailure()) return;
    TableOrders o(t);
    ASSERT_TRUE(o.createTags({{"CD", "CUST+DAY"}, {"CDD", "CUST+DAY", true}}));
    const auto b = [](const QString& s) { return s.toLatin1(); };
    QList<QPair<QByteArray, QByteArray>> ranges;
    for (int c = 0; c < 420; c += 1) // customers 400.. have no records
        ranges.append({b(cust(c) + "2024.03.01"), b(cust(c) + "2024.09.30")});
    ranges.append({b(cust(12) + "2024.12"), b(cust(12) + "2024.12")}); // a month
    ranges.append({b(cust(30)), b(cust(60))});                          // overlaps many
    ranges.append({{}, b(cust(0) + "2024.01.15")});                     // open top
    ranges.append({b(cust(399) + "2024.12.31"), {}});                   // open bottom
    ranges.append({b(cust(50) + "2024.13"), b(cust(50) + "2024.14")});  // no such days
    for (const char* tag : {"CD", "CDD"}) {
        for (const char16_t* query : {u"", u"DAY >= \"2024.06\""}) {
            SCOPED_TRACE(std::string(tag) + " " + QString::fromUtf16(query).toStdString());
            const bool descending = std::strcmp(tag, "CDD") == 0;
            // In a descending order a range runs from the larger key down.
            QList<QPair<QByteArray, QByteArray>> inOrder = ranges;
            if (descending)
                for (auto& [top, bottom] : inOrder)
                    std::swap(top, bottom);
            ASSERT_TRUE(o.setOrder(QByteArrayView(tag)));
            ASSERT_TRUE(o.setQueryText(QStringView(query)));
            ASSERT_TRUE(o.go(17));
            const Result<std::vector<bool>> any = o.anyInRanges(inOrder);
            ASSERT_TRUE(any.isOk()) << any.status().message().toStdString();
            ASSERT_EQ(any.value().size(), std::size_t(ranges.size()));
            EXPECT_EQ(t.recNo(), 17u) << "the table stays where it stood";
            int yes = 0;
            for (qsizetype r = 0; r < ranges.size(); ++r) {
                ASSERT_TRUE(o.setScope(inOrder[r].first, inOrder[r].second));
                ASSERT_TRUE(o.goTop());
                EXPECT_EQ(any.value()[std::size_t(r)], !o.eof()) << "range " << r;
                yes += !o.eof();
            }
            ASSERT_TRUE(o.clearScope());
            EXPECT_GT(yes, 100);
            EXPECT_LT(yes, ranges.size());

            // Ranges of one shape given as prefixes: every customer, those
            // after 399 without records, numbers that sort before, between
            // and after all of them; with days in the middle of the year, a
            // month, bounds open at an end or both, no such days; and the
            // prefixes out of order, which are taken one by one.
            QByteArray prefixes = "B9999";
            for (int c = 0; c < 420; ++c) {
                prefixes += b(cust(c));
                if (c == 19) prefixes += "C001A"; // between C0019 and C0020
                if (c == 200) prefixes += "C0200"; // a number twice: out of order
            }
            prefixes += "C9999D0000";
            const struct {
                QByteArray first, last;
            } bounds[] = {{"2024.03.01", "2024.09.30"}, {"2024.12", "2024.12"}, {{}, "2024.01.15"},
                          {"2024.12.31", {}},           {{}, {}},               {"2024.13", "2024.14"}};
            for (const bool inOrderOnly : {true, false}) {
                QByteArray given = prefixes;
                if (inOrderOnly) given.remove(5 * 203, 5); // the second C0200
                for (const auto& bound : bounds) {
                    SCOPED_TRACE(bound.first.toStdString() + "-" + bound.last.toStdString() +
                                 (inOrderOnly ? "" : " out of order"));
                    const Result<std::vector<bool>> inPrefix = o.anyInPrefixRanges(given, 5, bound.first, bound.last);
                    ASSERT_TRUE(inPrefix.isOk()) << inPrefix.status().message().toStdString();
                    ASSERT_EQ(inPrefix.value().size(), std::size_t(given.size() / 5));
                    int found = 0;
                    for (qsizetype r = 0; r < given.size() / 5; ++r) {
                        const QByteArray top = given.mid(5 * r, 5) + bound.first,
                                         bottom = given.mid(5 * r, 5) + bound.last;
                        ASSERT_TRUE(descending ? o.setScope(bottom, top) : o.setScope(top, bottom));
                        ASSERT_TRUE(o.goTop());
                        EXPECT_EQ(inPrefix.value()[std::size_t(r)], !o.eof()) << given.mid(5 * r, 5).constData();
                        found += !o.eof();
                    }
                    ASSERT_TRUE(o.clearScope());
                    if (bound.first == "2024.03.01") {
                        EXPECT_GT(found, 100);
                    }
                }
            }
        }
    }
}

// A seek of rising keys one after another, going on from where the last one
// stopped, finds what a seek from the top of the tree finds: in the same
// leaf, a few leaves on (past the entries of branch pages between them),
// far beyond, past the last key, and after a change of the index.
TEST(TableOrdersScopedReads, SeeksOnwardFindWhatSeeksFromTheTopFind) {
    ProgramEnvironment env;
    QTemporaryDir tmp;
    Table t;
    std::vector<int> rows(5000);
    newTable(t, tmp, "W.DBF", {{"KEY", 'C', 8, 0}}, rows, [&](int, int i) {
        ASSERT_TRUE(t.setString("KEY", QStringLiteral("%1").arg((i * 7) % 20000, 8, 10, QLatin1Char('0'))));
    });
    if (HasFatalFailure()) return;
    TableOrders o(t);
    ASSERT_TRUE(o.createTags({{"KEY", "KEY"}}));
    ASSERT_TRUE(o.setOrder(1));
    NsxIndex& index = *o.index();
    const auto seekBoth = [&](NsxCursor& onward, const QByteArray& key) {
        NsxCursor fresh;
        const auto* k = reinterpret_cast<const std::uint8_t*>(key.constData());
        ASSERT_TRUE(index.seekFirst(0, k, int(key.size()), fresh));
        ASSERT_TRUE(index.seekOnward(0, k, int(key.size()), onward));
        ASSERT_EQ(onward.valid, fresh.valid) << key.constData();
        if (fresh.valid) {
            EXPECT_EQ(onward.key, fresh.key) << key.constData();
            EXPECT_EQ(onward.recno, fresh.recno) << key.constData();
        }
    };
    NsxCursor c;
    seekBoth(c, "000000"); // a shorter key first
    int at = 0;
    for (const int step : {0, 1, 3, 7, 7, 40, 150, 151, 600, 3, 2500, 9000, 100, 5000}) {
        at += step;
        seekBoth(c, QByteArray::number(at).rightJustified(8, '0'));
        if (HasFatalFailure()) return;
    }
    // A change of the index between two seeks.
    c = NsxCursor();
    seekBoth(c, "00001000");
    ASSERT_TRUE(t.go(3));
    ASSERT_TRUE(t.setString("KEY", u"00001001"));
    ASSERT_TRUE(t.flushRecord());
    seekBoth(c, "00001001");
    seekBoth(c, "99999999");
    EXPECT_FALSE(c.valid);
}

// Tags of other engines can be unique (one record per key, the lowest) or
// carry a condition; both stay as a fresh build would make them.
TEST(TableOrdersTags, UniqueAndConditionalTagsFollowTheirRules) {
    ProgramEnvironment env(false);
    QTemporaryDir tmp;
    Table t;
    const struct {
        const char* code;
        bool flag;
    } rows[] = {{"A", true}, {"B", false}, {"A", false}, {"C", true}, {"B", true}};
    newTable(t, tmp, "U.DBF", {{"CODE", 'C', 3, 0}, {"FLAG", 'L', 1, 0}}, rows, [&](const auto& r, int) {
        ASSERT_TRUE(t.setString("CODE", QString::fromLatin1(r.code)));
        ASSERT_TRUE(t.setLogical("FLAG", r.flag));
    });
    ASSERT_FALSE(HasFatalFailure());
    TableOrders o(t);
    ASSERT_TRUE(o.createTags({{"CODEU", "CODE", false, "", true}, {"CODEF", "CODE", false, "FLAG"}}));
    EXPECT_TRUE(o.tagDesc(1).unique);
    EXPECT_EQ(o.tagDesc(2).forExpr, QByteArray("FLAG"));
    const auto order = [&](int n) {
        EXPECT_TRUE(o.setOrder(n));
        return tableOrdersWalk(o);
    };
    EXPECT_EQ(order(1), (std::vector<std::uint32_t>{1, 2, 4}));
    EXPECT_EQ(order(2), (std::vector<std::uint32_t>{1, 5, 4}));
    // Record 1 leaves A: record 3 takes its place in the unique tag.
    ASSERT_TRUE(t.go(1));
    ASSERT_TRUE(t.setString("CODE", u"Z"));
    // Record 4 no longer passes the condition.
    ASSERT_TRUE(t.go(4));
    ASSERT_TRUE(t.setLogical("FLAG", false));
    // Record 2 moves to C, lower than record 4 which held it.
    ASSERT_TRUE(t.go(2));
    ASSERT_TRUE(t.setString("CODE", u"C"));
    ASSERT_TRUE(t.commit());
    EXPECT_EQ(order(1), (std::vector<std::uint32_t>{3, 5, 2, 1}));
    EXPECT_EQ(order(2), (std::vector<std::uint32_t>{5, 1}));
    tableOrdersExpectConsistent(o);
    // A seek on a condition tag only finds what the condition lets in.
    ASSERT_TRUE(o.setOrder("CODEF"));
    ASSERT_TRUE(o.seek("C", {false, false}));
    EXPECT_FALSE(o.found());
}

// Date and logical fields make 8-byte date keys (Julian days) and 1-byte
// logical keys, ordered as dates and as F before T.
TEST(TableOrdersTags, DateAndLogicalKeys) {
    ProgramEnvironment env(false);
    QTemporaryDir tmp;
    Table t;
    const struct {
        const char* day;
        bool ok;
    } rows[] = {{"20240105", true}, {"19991231", false}, {"", true}, {"20240104", false}};
    newTable(t, tmp, "D.DBF", {{"DAY", 'D', 8, 0}, {"OK", 'L', 1, 0}}, rows, [&](const auto& r, int) {
        ASSERT_TRUE(t.setString("DAY", QString::fromLatin1(r.day)));
        ASSERT_TRUE(t.setLogical("OK", r.ok));
    });
    ASSERT_FALSE(HasFatalFailure());
    TableOrders o(t);
    ASSERT_TRUE(o.createTags({{"DAY", "DAY"}, {"OK", "OK"}}));
    EXPECT_EQ(o.index()->tag(0).header.keyType, KeyType::Date);
    EXPECT_EQ(o.index()->tag(0).keySize(), 8);
    EXPECT_EQ(o.index()->tag(1).header.keyType, KeyType::Logical);
    EXPECT_EQ(o.index()->tag(1).keySize(), 1);
    ASSERT_TRUE(o.setOrder("DAY"));
    EXPECT_EQ(tableOrdersWalk(o), (std::vector<std::uint32_t>{3, 2, 4, 1})); // the blank date first
    ASSERT_TRUE(o.seek("20240104"));
    EXPECT_TRUE(o.found());
    EXPECT_EQ(o.recNo(), 4u);
    ASSERT_TRUE(o.setOrder("OK"));
    EXPECT_EQ(tableOrdersWalk(o), (std::vector<std::uint32_t>{2, 4, 1, 3}));
    ASSERT_TRUE(o.seek("T"));
    EXPECT_EQ(o.recNo(), 1u);
    tableOrdersExpectConsistent(o);
}

// A tag that another user adds while this one has the table open is kept
// current by this one's writes from then on.
TEST(TableOrdersShared, ATagAddedByAnotherHandleIsKeptCurrent) {
    ProgramEnvironment env;
    FixtureCopy copy("nsx_bulk");
    Table a, b;
    ASSERT_TRUE(copy.open(a, OpenMode::Shared));
    ASSERT_TRUE(copy.open(b, OpenMode::Shared));
    TableOrders oa(a), ob(b);
    ASSERT_TRUE(oa.setOrder("NAME"));
    ASSERT_TRUE(oa.seek(QByteArray()));
    ASSERT_TRUE(ob.createTag({"DTXT", "DTXT"}));
    ASSERT_TRUE(a.appendBlank());
    ASSERT_TRUE(a.setString("DTXT", u"2099.12.31"));
    ASSERT_TRUE(a.unlockRecord(a.recNo()));
    ASSERT_TRUE(ob.setOrder("DTXT"));
    ASSERT_TRUE(ob.seek("2099.12.31"));
    EXPECT_TRUE(ob.found());
    EXPECT_EQ(ob.recNo(), 1001u);
    tableOrdersExpectConsistent(oa);
}

// A customer's history opens the table and its index for each call. The
// index's first page, looked at through a mapping on a local disk, may be
// served by a mapping an earlier handle made; whatever another process did
// to the index in between (changed it in place, put another one in its
// place), the next open finds the keys as they are now.
TEST(TableOrdersShared, AnIndexChangedOrReplacedByAnotherProcessIsReadAsItIsAtTheNextOpen) {
    ProgramEnvironment env;
    ForcedNetworkFiles local(false);
    const auto make = [](const QString& dir, const char* first) {
        ASSERT_TRUE(createTable(dir + "/P.DBF", {{"WHO", 'C', 12, 0}, {"N", 'N', 8, 0}}));
        Table t;
        ASSERT_TRUE(t.open(dir, "P.DBF", OpenMode::Exclusive));
        for (int i = 1; i <= 300; ++i) {
            ASSERT_TRUE(t.appendBlank());
            ASSERT_TRUE(t.setString("WHO", QStringLiteral("%1%2").arg(QLatin1String(first)).arg(i, 4, 10, QLatin1Char('0'))));
            ASSERT_TRUE(t.setInteger("N", i));
        }
        TableOrders o(t);
        ASSERT_TRUE(o.createTags({{"WHO", "WHO"}, {"N", "N"}}));
        ASSERT_TRUE(t.close());
    };
    // Opens, seeks `key` on WHO: the record found, 0 when none.
    const auto find = [](const QString& dir, const char* key) -> std::uint32_t {
        Table t;
        if (!t.open(dir, "P.DBF", OpenMode::Shared)) return 9999;
        TableOrders o(t);
        if (!o.setOrder("WHO") || !o.seek(QByteArray(key))) return 9999;
        if (!o.index()->headerMapped()) return 8888; // the way under test
        return o.found() ? o.recNo() : 0;
    };
    struct Case {
        const char* what;
        std::function<int(const QString& dir, const QString& other)> change; // in the other process
    };
    const std::vector<Case> cases = {
        {"replaced by a rename",
         [](const QString& dir, const QString& other) {
             for (const char* name : {"/P.DBF", "/P.NSX"})
                 if (::rename(QFile::encodeName(other + name).constData(), QFile::encodeName(dir + name).constData()) != 0)
                     return 1;
             return 0;
         }},
        {"changed in place",
         [](const QString& dir, const QString&) {
             Table t;
             if (!t.open(dir, "P.DBF", OpenMode::Shared)) return 1;
             TableOrders o(t);
             for (std::uint32_t r = 1; r <= 300; ++r) {
                 if (!o.go(r) || !t.lockRecord(r)) return 2;
                 if (!t.setString("WHO", QStringLiteral("B%1").arg(r, 4, 10, QLatin1Char('0'))) || !t.unlockRecord(r))
                     return 3;
             }
             return t.close() ? 0 : 4;
         }},
    };
    // The second change, made after a handle opened.
    const auto changeLater = [](const QString& dir) {
        Table w;
        if (!w.open(dir, "P.DBF", OpenMode::Shared)) return 1;
        TableOrders wo(w);
        if (!wo.go(123) || !w.lockRecord(123) || !w.setString("WHO", u"C0123") || !w.unlockRecord(123)) return 2;
        return w.close() ? 0 : 3;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir tmp, otherTmp;
        make(tmp.path(), "A");
        make(otherTmp.path(), "B"); // the same layout, other keys
        if (HasFatalFailure()) return;
        // The other process starts before this one has opened anything: it
        // shares nothing this one keeps. It makes its changes when told.
        int toChild[2], toParent[2];
        ASSERT_EQ(::pipe(toChild), 0);
        ASSERT_EQ(::pipe(toParent), 0);
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(toChild[1]);
            ::close(toParent[0]);
            char step = 0;
            if (::read(toChild[0], &step, 1) != 1) ::_exit(10);
            char rc = char(c.change(tmp.path(), otherTmp.path()));
            if (::write(toParent[1], &rc, 1) != 1) ::_exit(11);
            if (::read(toChild[0], &step, 1) != 1) ::_exit(12);
            rc = char(changeLater(tmp.path()));
            if (::write(toParent[1], &rc, 1) != 1) ::_exit(13);
            ::_exit(0);
        }
        ::close(toChild[0]);
        ::close(toParent[1]);
        // However this case ends, the other process is told to stop and waited for.
        struct OtherProcess {
            pid_t pid;
            int to, from;
            ~OtherProcess() {
                ::close(to);
                ::close(from);
                ::waitpid(pid, nullptr, 0);
            }
        } other{pid, toChild[1], toParent[0]};
        const auto step = [&] {
            char go = 1, rc = 99;
            return ::write(other.to, &go, 1) == 1 && ::read(other.from, &rc, 1) == 1 ? int(rc) : 98;
        };
        for (int round = 0; round < 3; ++round) {
            ASSERT_EQ(find(tmp.path(), "A0123"), 123u);
            ASSERT_EQ(find(tmp.path(), "B0123"), 0u);
        }
        // A handle open across the change as well.
        Table held;
        ASSERT_TRUE(held.open(tmp.path(), "P.DBF", OpenMode::Shared));
        TableOrders heldOrders(held);
        ASSERT_TRUE(heldOrders.setOrder("WHO"));
        ASSERT_EQ(step(), 0);
        for (int round = 0; round < 2; ++round) {
            EXPECT_EQ(find(tmp.path(), "A0123"), 0u);
            EXPECT_EQ(find(tmp.path(), "B0123"), 123u);
            EXPECT_EQ(find(tmp.path(), "B0300"), 300u);
        }
        // A handle opened now notices a later change by the other process: it
        // looks at the first page of the index as it is now, not of the one
        // an earlier handle saw.
        Table late;
        ASSERT_TRUE(late.open(tmp.path(), "P.DBF", OpenMode::Shared));
        TableOrders lateOrders(late);
        ASSERT_TRUE(lateOrders.setOrder("WHO"));
        ASSERT_TRUE(lateOrders.seek(QByteArray("B0123")));
        ASSERT_TRUE(lateOrders.found());
        ASSERT_EQ(step(), 0);
        ASSERT_TRUE(lateOrders.seek(QByteArray("C0123")));
        EXPECT_TRUE(lateOrders.found());
        EXPECT_EQ(late.recNo(), 123u);
        Table t;
        ASSERT_TRUE(t.open(tmp.path(), "P.DBF", OpenMode::Shared));
        TableOrders o(t);
        tableOrdersExpectConsistent(o);
        if (std::string(c.what) == "changed in place") {
            ASSERT_TRUE(heldOrders.seek(QByteArray("B0042")));
            EXPECT_TRUE(heldOrders.found());
            EXPECT_EQ(held.recNo(), 42u);
        }
    }
}

// ---- problems ---------------------------------------------------------------------------------

TEST(TableOrdersProblems, BadTagsAndDamagedIndexesAreClearErrors) {
    ProgramEnvironment env;
    FixtureCopy copy("nsx_bulk");
    Table t;
    ASSERT_TRUE(copy.open(t, OpenMode::Exclusive));
    TableOrders o(t);
    EXPECT_EQ(o.createTag({"BAD", "NOSUCH"}).code(), ErrorCode::NoField);
    EXPECT_EQ(o.createTag({"BAD", "CODE+"}).code(), ErrorCode::Syntax);
    EXPECT_EQ(o.createTag({"TOOLONGNAME1", "CODE"}).code(), ErrorCode::BadValue);
    EXPECT_EQ(o.tagCount(), 6);
    // A tag built again under its name keeps its order number; its old pages
    // are reused by the changes that follow.
    ASSERT_TRUE(o.createTag({"qty", "AMT"}));
    EXPECT_EQ(o.tagCount(), 6);
    EXPECT_EQ(o.orderOfTag("QTY"), 4);
    EXPECT_EQ(o.tagDesc(4).keyExpr, QByteArray("AMT"));
    const std::uint32_t length = o.index()->fileLength();
    for (std::uint32_t r = 1; r <= 40; ++r) {
        ASSERT_TRUE(t.go(r));
        ASSERT_TRUE(t.setString("NAME", QStringLiteral("다시 %1").arg(r)));
    }
    ASSERT_TRUE(t.commit());
    EXPECT_EQ(o.index()->fileLength(), length);
    tableOrdersExpectConsistent(o);
    // A tag whose expression this engine cannot evaluate (another engine's
    // function) is read, and the table is read-only: no write could keep it.
    nsx::TagHeader h = o.index()->tag(0).header;
    h.keyExpr = "UPPER(CODE)";
    NsxBuildData none;
    ASSERT_TRUE(o.index()->addTag("FOREIGN", h, std::move(none)));
    ASSERT_TRUE(o.openIndex());
    ASSERT_TRUE(o.setOrder("FOREIGN"));
    ASSERT_TRUE(t.go(1));
    const Status w = t.setString("CODE", u"Q1");
    EXPECT_EQ(w.code(), ErrorCode::ReadOnly);
    EXPECT_TRUE(w.message().contains(QStringLiteral("FOREIGN"))) << w.message().toStdString();
    EXPECT_TRUE(w.message().contains(QStringLiteral("UPPER(CODE)"))) << w.message().toStdString();
    ASSERT_TRUE(t.close());

    // A damaged index: opening names the file, check reports it.
    QByteArray nsx = fileBytes(copy.file("TEST.NSX"));
    nsx[0] = 'x';
    writeFile(copy.file("TEST.NSX"), nsx);
    ASSERT_TRUE(copy.open(t, OpenMode::Shared));
    TableOrders o2(t);
    const Status open = o2.openIndex();
    EXPECT_EQ(open.code(), ErrorCode::Damaged);
    EXPECT_TRUE(open.message().contains(QStringLiteral("TEST.NSX")));
    Result<QStringList> c = o2.check();
    ASSERT_TRUE(c.isOk());
    EXPECT_EQ(c.value().size(), 1);
}

// ---- two processes --------------------------------------------------------------------------------

int childWork(const QString& dir, int worker, int rounds) {
    environment().hideDeleted = true;
    environment().lockWait = std::chrono::milliseconds(20000);
    Table t;
    if (!t.open(dir, "P.DBF", OpenMode::Shared)) return 1;
    TableOrders o(t);
    if (!o.setOrder("WHO")) return 2;
    std::mt19937 rng{std::uint32_t(worker)};
    for (int i = 0; i < rounds; ++i) {
        if (!t.appendBlank()) return 3;
        const std::uint32_t r = t.recNo();
        if (!t.setString("WHO", QStringLiteral("P%1-%2").arg(worker).arg(i))) return 4;
        if (!t.setInteger("N", std::int64_t(rng() % 1000))) return 5;
        if (!t.unlockRecord(r)) return 6;
        // Change a random earlier record's keys.
        const std::uint32_t count = t.recordCount().value();
        const std::uint32_t pick = 1 + rng() % count;
        if (!o.go(pick) || !t.lockRecord(pick)) return 7;
        if (!t.setInteger("N", std::int64_t(rng() % 1000))) return 8;
        if (i % 7 == 0 && !t.setString("WHO", QStringLiteral("Q%1-%2").arg(worker).arg(i))) return 9;
        if (!t.unlockRecord(pick)) return 10;
        // And read in the order while the other process writes.
        if (i % 10 == 0 && !o.seek(QByteArray("P"))) return 11;
    }
    return t.close() ? 0 : 12;
}

// On files other computers change, the index's change counter is read from
// the file: a walk reads it once a step, however many entries the step
// passes over (records hidden as deleted here), and a block of moves read as
// one reads it once.
TEST(TableOrdersNetworkFiles, AStepOrABlockReadsTheChangeCounterOnce) {
    ProgramEnvironment env;
    ForcedNetworkFiles network(true);
    QTemporaryDir tmp;
    {
        Table t;
        newTable(t, tmp, "W.DBF", {{"WHO", 'C', 10, 0}}, std::vector<int>(600), [&](int, int i) {
            ASSERT_TRUE(t.setString("WHO", QStringLiteral("K%1").arg(i + 1, 4, 10, QLatin1Char('0'))));
            if (i % 5 != 0) {
                ASSERT_TRUE(t.deleteRecord());
            }
        });
        TableOrders o(t);
        ASSERT_TRUE(o.createTags({{"WHO", "WHO"}}));
        ASSERT_TRUE(t.close());
    }
    Table t;
    ASSERT_TRUE(t.open(tmp.path(), "W.DBF", OpenMode::Shared));
    TableOrders o(t);
    ASSERT_TRUE(o.setOrder("WHO"));
    NsxIndex& index = *o.index();
    ASSERT_FALSE(index.headerMapped());
    std::uint64_t before = index.counterReads();
    int steps = 0;
    for (Status s = o.goTop(); s && !o.eof(); s = o.skip(1)) {
        ASSERT_EQ(t.recNo() % 5, 1u);
        ++steps;
    }
    EXPECT_EQ(steps, 120);
    EXPECT_LE(index.counterReads() - before, std::uint64_t(steps) + 1);

    // A block: the moves to its first row, its rows and the way back.
    before = index.counterReads();
    o.beginLook();
    ASSERT_TRUE(o.goTop());
    ASSERT_TRUE(o.skip(40));
    for (int row = 0; row < 30; ++row)
        ASSERT_TRUE(o.skip(1));
    EXPECT_EQ(t.recNo(), 351u);
    ASSERT_TRUE(o.go(6));
    o.endLook();
    EXPECT_EQ(index.counterReads() - before, 1u);
    // Past the block each move looks again.
    ASSERT_TRUE(o.skip(1));
    EXPECT_EQ(index.counterReads() - before, 2u);
}

// A step that reads the change counter less often still sees what another
// process changed before it: the next move after another process's change
// finds the new key beside the cursor, and a page read under a look taken
// before another process's change is not taken with the pages cached before
// it.
TEST(TableOrdersNetworkFiles, AStepSeesWhatAnotherProcessChangedBeforeIt) {
    ProgramEnvironment env;
    ForcedNetworkFiles network(true);
    QTemporaryDir tmp;
    {
        Table t;
        newTable(t, tmp, "W.DBF", {{"WHO", 'C', 10, 0}}, std::vector<int>(3000), [&](int, int i) {
            ASSERT_TRUE(t.setString("WHO", QStringLiteral("K%1").arg(10 * (i + 1), 5, 10, QLatin1Char('0'))));
        });
        TableOrders o(t);
        ASSERT_TRUE(o.createTags({{"WHO", "WHO"}}));
        ASSERT_TRUE(t.close());
    }
    // The other process adds a record with the key it is sent, each when told.
    int toChild[2], toParent[2];
    ASSERT_EQ(::pipe(toChild), 0);
    ASSERT_EQ(::pipe(toParent), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(toChild[1]);
        ::close(toParent[0]);
        char key[6];
        while (::read(toChild[0], key, sizeof key) == qint64(sizeof key)) {
            Table w;
            char rc = w.open(tmp.path(), "W.DBF", OpenMode::Shared) ? 0 : 1;
            TableOrders wo(w);
            if (rc == 0 && !(wo.openIndex() && w.appendBlank() && w.setString("WHO", QString::fromLatin1(key, 6)) &&
                             w.unlockRecord(w.recNo()) && w.close()))
                rc = 2;
            if (::write(toParent[1], &rc, 1) != 1) ::_exit(3);
        }
        ::_exit(0);
    }
    ::close(toChild[0]);
    ::close(toParent[1]);
    struct OtherProcess {
        pid_t pid;
        int to, from;
        ~OtherProcess() {
            ::close(to);
            ::close(from);
            ::waitpid(pid, nullptr, 0);
        }
    } other{pid, toChild[1], toParent[0]};
    const auto add = [&](const char (&key)[7]) {
        char rc = 99;
        return ::write(other.to, key, 6) == 6 && ::read(other.from, &rc, 1) == 1 ? int(rc) : 98;
    };

    Table t;
    ASSERT_TRUE(t.open(tmp.path(), "W.DBF", OpenMode::Shared));
    TableOrders o(t);
    ASSERT_TRUE(o.setOrder("WHO"));
    ASSERT_FALSE(o.index()->headerMapped());
    const auto who = [&] { return t.getString("WHO").value().trimmed(); };
    ASSERT_TRUE(o.goTop());
    ASSERT_TRUE(o.skip(1));
    EXPECT_EQ(who(), "K00020");
    // Between two steps, in the leaf the cursor stands in.
    ASSERT_EQ(add("K00025"), 0);
    ASSERT_TRUE(o.skip(1));
    EXPECT_EQ(who(), "K00025");
    ASSERT_TRUE(o.skip(1));
    EXPECT_EQ(who(), "K00030");

    // Under a look taken before the change, a seek into a leaf this handle
    // has not read yet finds the key the other process added after the look.
    o.beginLook();
    ASSERT_TRUE(o.skip(1));
    EXPECT_EQ(who(), "K00040");
    ASSERT_EQ(add("K29995"), 0);
    ASSERT_TRUE(o.seek(QByteArray("K29995")));
    EXPECT_TRUE(o.found());
    ASSERT_TRUE(o.skip(1));
    EXPECT_EQ(who(), "K30000");
    o.endLook();

    // And the block after a change sees it, wherever it lies.
    ASSERT_EQ(add("K00035"), 0);
    o.beginLook();
    ASSERT_TRUE(o.goTop());
    ASSERT_TRUE(o.skip(3));
    EXPECT_EQ(who(), "K00030");
    ASSERT_TRUE(o.skip(1));
    EXPECT_EQ(who(), "K00035");
    o.endLook();
    tableOrdersExpectConsistent(o);
}

// Both ways of looking at the index's change counter: through a memory map
// (a local disk) and by reading the file (a network file system).
class TableOrdersProcesses : public ::testing::TestWithParam<bool> {
  protected:
    ForcedNetworkFiles files{GetParam()};
};

TEST_P(TableOrdersProcesses, TwoProcessesChangingOneTableLeaveEveryTagConsistent) {
    QTemporaryDir tmp;
    ASSERT_TRUE(createTable(tmp.filePath("P.DBF"), {{"WHO", 'C', 12, 0}, {"N", 'N', 8, 0}}));
    {
        Table t;
        ASSERT_TRUE(t.open(tmp.path(), "P.DBF", OpenMode::Exclusive));
        TableOrders o(t);
        ASSERT_TRUE(o.createTags({{"WHO", "WHO"}, {"N", "N", true}, {"NWHO", "WHO+WHO"}}));
    }
    const int rounds = 1500;
    std::vector<pid_t> kids;
    for (int worker = 1; worker <= 2; ++worker) {
        const pid_t pid = ::fork();
        if (pid == 0) ::_exit(childWork(tmp.path(), worker, rounds));
        kids.push_back(pid);
    }
    for (pid_t pid : kids) {
        int st = 0;
        ::waitpid(pid, &st, 0);
        EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << "child status " << st;
    }
    Table t;
    ASSERT_TRUE(t.open(tmp.path(), "P.DBF", OpenMode::Shared));
    EXPECT_EQ(t.recordCount().value(), std::uint32_t(2 * rounds));
    TableOrders o(t);
    tableOrdersExpectConsistent(o);
    for (int tag = 0; tag < 3; ++tag)
        EXPECT_EQ(o.index()->keyCount(tag).value(), std::uint64_t(2 * rounds));
    EXPECT_EQ(o.index()->headerMapped(), !GetParam());
}

INSTANTIATE_TEST_SUITE_P(CounterLooks, TableOrdersProcesses, ::testing::Values(false, true),
                         [](const auto& info) { return counterLookName(info.param); });

} // namespace
