// Tables that outlive a writer killed halfway: the intent log and its repair,
// index files built under a temporary name, one record count, and damaged
// files (loops in a tree, free lists over data in use, numbers wider than
// their field, tags another engine wrote) met with clear errors, never
// followed and never spread.
#include "xbase_support.h"

#include "platform/xbase/create.h"
#include "platform/xbase/environment.h"
#include "platform/xbase/fieldcodec.h"
#include "platform/xbase/index_dump.h"
#include "platform/xbase/intent_log.h"
#include "platform/xbase/memo.h"
#include "platform/xbase/memo_check.h"
#include "platform/xbase/table_orders.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace qb::xbase;
using namespace xbase_test;

namespace {

// Where the root page of an index holds the header page of its first tag; a
// tag header holds its root page at 2, a branch its first child at 4.
constexpr int kFirstTagHeader = 14 + 12;
constexpr int kDurabilityRecord = 31; // of K.DBF

// A table K.DBF of `count` records (CODE unique per record, NAME shared by
// ten, QTY) with tags on each, closed.
void xbaseDurabilityMakeTable(const QString& dir, int count, bool uniqueTag = false) {
    ASSERT_TRUE(createTable(dir + "/K.DBF", {{"CODE", 'C', 10, 0}, {"NAME", 'C', 12, 0}, {"QTY", 'N', 8, 0}}));
    Table t;
    ASSERT_TRUE(t.open(dir, "K.DBF", OpenMode::Exclusive));
    for (int i = 1; i <= count; ++i) {
        ASSERT_TRUE(t.appendBlank());
        ASSERT_TRUE(t.setString("CODE", QStringLiteral("C%1").arg(i, 6, 10, QLatin1Char('0'))));
        ASSERT_TRUE(t.setString("NAME", QStringLiteral("N%1").arg(i / 10)));
        ASSERT_TRUE(t.setInteger("QTY", i % 97));
    }
    TableOrders o(t);
    ASSERT_TRUE(o.createTags({{"CODE", "CODE"}, {"NAME", "NAME", false, {}, uniqueTag}, {"QTY", "QTY", true}}));
    ASSERT_TRUE(t.close());
}

void expectConsistent(TableOrders& o) {
    Result<QStringList> r = o.check();
    ASSERT_TRUE(r.isOk()) << r.status().message().toStdString();
    EXPECT_TRUE(r.value().isEmpty()) << r.value().join('\n').toStdString();
}

// The record number a key finds in a tag, 0 when none.
std::uint32_t found(TableOrders& o, const char* tag, const QByteArray& key) {
    if (!o.setOrder(QByteArrayView(tag)) || !o.seek(key, {false, false}) || !o.found()) return 0;
    return o.recNo();
}

// Record `recno` changed in the file alone, as a writer leaves it when it dies
// after writing the record and before its keys: no index is kept.
void writeBehindTheIndex(const QString& dir, std::uint32_t recno, const QByteArray& code) {
    // (A new code comes with a new name.)
    Table raw;
    ASSERT_TRUE(raw.open(dir, "K.DBF", OpenMode::Shared));
    if (recno > raw.recordCount().value()) {
        ASSERT_TRUE(raw.appendBlank());
        ASSERT_EQ(raw.recNo(), recno);
    } else {
        ASSERT_TRUE(raw.go(recno));
        ASSERT_TRUE(raw.lockRecord(recno));
    }
    if (!code.isEmpty()) {
        ASSERT_TRUE(raw.setBytes("CODE", code));
        ASSERT_TRUE(raw.setBytes("NAME", code + "NAME"));
    }
    ASSERT_TRUE(raw.unlockRecord(recno));
    ASSERT_TRUE(raw.close());
}

QByteArray xbaseDurabilityRecordOf(const QString& dir, std::uint32_t recno) {
    Table raw;
    if (!raw.open(dir, "K.DBF", OpenMode::Shared)) return {};
    return raw.readFileRecord(recno).valueOr(QByteArray());
}

QByteArray withCode(QByteArray rec, const QByteArray& code) {
    rec.replace(1, 10, code.leftJustified(10, ' '));
    rec.replace(11, 12, (code + "NAME").leftJustified(12, ' '));
    return rec;
}

// A writer of this process that died: its intent stays in the side file with
// no lock on it.
void deadIntent(const QString& dir, std::uint32_t recno, const QByteArray& before, const QByteArray& after) {
    IntentLog log;
    ASSERT_TRUE(log.open(IntentLog::pathFor(dir + "/K.DBF"), kDurabilityRecord, true));
    if (after.isEmpty())
        ASSERT_TRUE(log.markRewriting(false));
    else
        ASSERT_TRUE(log.begin(recno, before, after, false));
}

// Whether some slot of the side file holds anything (locked or not).
bool sideFileBusy(const QString& dir) {
    IntentLog log;
    return log.open(IntentLog::pathFor(dir + "/K.DBF"), kDurabilityRecord, false) && log.othersBusy();
}

} // namespace

// ---- the intent log -------------------------------------------------------------------------

TEST(IntentLog, ADeadWritersChangeIsRepairedByTheNextOpenOrIndexWrite) {
    ShortLockWait wait(std::chrono::milliseconds(2000));
    struct Case {
        const char* name;
        bool unique;
        bool byWrite; // repaired by a handle open before, at its next write
    };
    for (const Case c : {Case{"open", false, false}, Case{"write", false, true}, Case{"unique tag", true, false}}) {
        for (const char* what : {"key changed", "append cut short", "record never written", "past the end"}) {
            SCOPED_TRACE(std::string(c.name) + ", " + what);
            QTemporaryDir tmp;
            xbaseDurabilityMakeTable(tmp.path(), 300, c.unique);
            Table early;
            std::optional<TableOrders> earlyOrders;
            if (c.byWrite) {
                ASSERT_TRUE(early.open(tmp.path(), "K.DBF", OpenMode::Shared));
                earlyOrders.emplace(early);
                ASSERT_TRUE(earlyOrders->openIndex());
            }
            const QByteArray rec7 = xbaseDurabilityRecordOf(tmp.path(), 7);
            const std::string w = what;
            if (w == "key changed") {
                deadIntent(tmp.path(), 7, rec7, withCode(rec7, "MOVED"));
                writeBehindTheIndex(tmp.path(), 7, "MOVED");
            } else if (w == "append cut short") {
                deadIntent(tmp.path(), 301, {}, QByteArray(kDurabilityRecord, ' '));
                writeBehindTheIndex(tmp.path(), 301, {});
            } else if (w == "record never written") {
                deadIntent(tmp.path(), 7, rec7, withCode(rec7, "MOVED"));
            } else {
                deadIntent(tmp.path(), 9999, {}, QByteArray(kDurabilityRecord, ' '));
            }
            ASSERT_TRUE(sideFileBusy(tmp.path()));
            Table t;
            ASSERT_TRUE(t.open(tmp.path(), "K.DBF", OpenMode::Shared));
            TableOrders o(t);
            if (c.byWrite) {
                // A write of another record takes the index write lock.
                ASSERT_TRUE(early.go(100));
                ASSERT_TRUE(early.lockRecord(100));
                ASSERT_TRUE(early.setInteger("QTY", 5));
                ASSERT_TRUE(early.unlockRecord(100));
                EXPECT_FALSE(sideFileBusy(tmp.path()));
            }
            ASSERT_TRUE(o.openIndex());
            EXPECT_FALSE(sideFileBusy(tmp.path()));
            expectConsistent(o);
            const bool moved = w == "key changed";
            EXPECT_EQ(found(o, "CODE", "MOVED"), moved ? 7u : 0u);
            EXPECT_EQ(found(o, "CODE", "C000007"), moved ? 0u : 7u);
            EXPECT_EQ(found(o, "NAME", "MOVEDNAME"), moved ? 7u : 0u);
            // Repairing again changes nothing.
            deadIntent(tmp.path(), 7, rec7, withCode(rec7, "MOVED"));
            ASSERT_TRUE(o.openIndex());
            expectConsistent(o);
        }
    }
}

TEST(IntentLog, AWriterThatDiedWritingPagesLeavesTheIndexToBeBuiltAgain) {
    for (OpenMode mode : {OpenMode::Shared, OpenMode::Exclusive}) {
        SCOPED_TRACE(mode == OpenMode::Shared ? "shared" : "exclusive");
        QTemporaryDir tmp;
        xbaseDurabilityMakeTable(tmp.path(), 2000);
        deadIntent(tmp.path(), 0, {}, {});
        // Pages written halfway: a tag's root points past the file's end.
        QByteArray nsx = fileBytes(tmp.filePath("K.NSX"));
        const std::uint32_t tagHeader = qFromLittleEndian<quint32>(nsx.constData() + kFirstTagHeader);
        ASSERT_GT(tagHeader, 0u);
        qToLittleEndian<quint32>(quint32(nsx.size() + 8192), nsx.data() + tagHeader + 2);
        writeFile(tmp.filePath("K.NSX"), nsx);
        writeBehindTheIndex(tmp.path(), 5, "AFTER");
        Table t;
        ASSERT_TRUE(t.open(tmp.path(), "K.DBF", mode));
        TableOrders o(t);
        ASSERT_TRUE(o.openIndex());
        EXPECT_EQ(o.tagCount(), 3);
        expectConsistent(o);
        EXPECT_EQ(found(o, "CODE", "AFTER"), 5u);
        EXPECT_FALSE(QFile::exists(tmp.filePath("K.NSX~")));
        ASSERT_TRUE(t.close());
        EXPECT_FALSE(sideFileBusy(tmp.path()));
    }
}

TEST(IntentLog, ARebuildThatATagOfAnotherEngineStopsLeavesTheTableReadOnly) {
    for (OpenMode mode : {OpenMode::Shared, OpenMode::Exclusive}) {
        SCOPED_TRACE(mode == OpenMode::Shared ? "shared" : "exclusive");
        QTemporaryDir tmp;
        xbaseDurabilityMakeTable(tmp.path(), 200);
        {
            // Another engine added a tag whose expression this one cannot compute.
            Table t;
            ASSERT_TRUE(t.open(tmp.path(), "K.DBF", OpenMode::Exclusive));
            TableOrders o(t);
            ASSERT_TRUE(o.openIndex());
            nsx::TagHeader h = o.index()->tag(0).header;
            h.keyExpr = "UPPER(CODE)";
            ASSERT_TRUE(o.index()->addTag("FOREIGN", h, NsxBuildData()));
            ASSERT_TRUE(t.close());
        }
        deadIntent(tmp.path(), 0, {}, {});
        Table t;
        ASSERT_TRUE(t.open(tmp.path(), "K.DBF", mode));
        TableOrders o(t);
        const Status open = o.openIndex();
        ASSERT_TRUE(open) << open.message().toStdString();
        EXPECT_EQ(o.tagCount(), 4);
        EXPECT_EQ(found(o, "CODE", "C000007"), 7u);
        ASSERT_TRUE(t.go(7));
        const Status w = t.setString("CODE", u"Q7");
        EXPECT_EQ(w.code(), ErrorCode::ReadOnly);
        const std::string why = w.message().toStdString();
        EXPECT_NE(why.find("opened read-only: tag FOREIGN of"), std::string::npos) << why;
        EXPECT_NE(why.find("(\"UPPER(CODE)\") cannot be kept current"), std::string::npos) << why;
        ASSERT_TRUE(t.close());
        // The rebuild stays due for a writer that can compute every tag.
        EXPECT_TRUE(sideFileBusy(tmp.path()));
    }
}

TEST(IntentLog, TwoDataSetsOfOneProcessKeepTheirSlotsApart) {
    ShortLockWait wait(std::chrono::milliseconds(2000));
    QTemporaryDir tmp;
    xbaseDurabilityMakeTable(tmp.path(), 50);
    Table a;
    ASSERT_TRUE(a.open(tmp.path(), "K.DBF", OpenMode::Shared));
    TableOrders oa(a);
    ASSERT_TRUE(oa.openIndex());
    // A is inside an append: its intent waits in its slot until the record is written.
    ASSERT_TRUE(a.appendBlank());
    ASSERT_TRUE(sideFileBusy(tmp.path()));
    IntentLog look;
    ASSERT_TRUE(look.open(IntentLog::pathFor(tmp.filePath("K.DBF")), kDurabilityRecord, false));
    {
        // B opens, takes the index write lock for a change and closes:
        // A's slot is neither repaired nor freed.
        Table b;
        ASSERT_TRUE(b.open(tmp.path(), "K.DBF", OpenMode::Shared));
        TableOrders ob(b);
        ASSERT_TRUE(ob.openIndex());
        ASSERT_TRUE(b.go(3));
        ASSERT_TRUE(b.lockRecord(3));
        ASSERT_TRUE(b.setString("CODE", u"BBB"));
        ASSERT_TRUE(b.unlockRecord(3));
        EXPECT_TRUE(look.takeDead().empty());
        ASSERT_TRUE(b.close());
    }
    EXPECT_TRUE(look.othersBusy());
    EXPECT_TRUE(look.takeDead().empty()); // still held by A
    ASSERT_TRUE(a.setString("CODE", u"AAA"));
    ASSERT_TRUE(a.unlockRecord(51));
    EXPECT_FALSE(look.othersBusy());
    expectConsistent(oa);
    EXPECT_EQ(found(oa, "CODE", "AAA"), 51u);
    EXPECT_EQ(found(oa, "CODE", "BBB"), 3u);
}

TEST(IntentLog, WithoutASideFileATableWorksAsBefore) {
    QTemporaryDir tmp;
    xbaseDurabilityMakeTable(tmp.path(), 20);
    // A side file that cannot be made (here: a folder of that name, where
    // the making of the table left one).
    QFile::remove(IntentLog::pathFor(tmp.filePath("K.DBF")));
    ASSERT_TRUE(QDir().mkdir(IntentLog::pathFor(tmp.filePath("K.DBF"))));
    Table t;
    ASSERT_TRUE(t.open(tmp.path(), "K.DBF", OpenMode::Shared));
    TableOrders o(t);
    ASSERT_TRUE(t.appendBlank());
    ASSERT_TRUE(t.setString("CODE", u"NEW"));
    ASSERT_TRUE(t.unlockRecord(21));
    EXPECT_EQ(found(o, "CODE", "NEW"), 21u);
    expectConsistent(o);
    // A side file restored from elsewhere (another table's) is taken over.
    ASSERT_TRUE(QDir().rmdir(IntentLog::pathFor(tmp.filePath("K.DBF"))));
    IntentLog other;
    ASSERT_TRUE(other.open(IntentLog::pathFor(tmp.filePath("K.DBF")), 500, true));
    ASSERT_TRUE(other.begin(3, QByteArray(500, 'x'), QByteArray(500, 'y'), false));
    other.close();
    ASSERT_TRUE(o.openIndex());
    ASSERT_TRUE(t.go(4));
    ASSERT_TRUE(t.lockRecord(4));
    ASSERT_TRUE(t.setString("CODE", u"FOUR"));
    ASSERT_TRUE(t.unlockRecord(4));
    EXPECT_EQ(found(o, "CODE", "FOUR"), 4u);
    expectConsistent(o);
}

// ---- index files built whole ------------------------------------------------------------------

TEST(IndexFiles, ABuildKilledMidwayLeavesNoIndexOrAWholeOne) {
    QTemporaryDir tmp;
    xbaseDurabilityMakeTable(tmp.path(), 40000);
    int cut = 0;
    for (int attempt = 0; attempt < 8 && cut < 2; ++attempt) {
        QFile::remove(tmp.filePath("K.NSX"));
        QFile::remove(tmp.filePath("K.NSX~"));
        const pid_t pid = ::fork();
        if (pid == 0) {
            Table t;
            if (!t.open(tmp.path(), "K.DBF", OpenMode::Exclusive)) ::_exit(1);
            TableOrders o(t);
            const Status s = o.createTags({{"CODE", "CODE"}, {"NAME", "NAME+CODE"}, {"QTY", "QTY"}, {"NQ", "NAME"}});
            ::_exit(s ? 0 : 2);
        }
        // Killed while the new index is being written.
        QElapsedTimer timer;
        timer.start();
        while (!QFile::exists(tmp.filePath("K.NSX~")) && timer.elapsed() < 5000)
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        std::this_thread::sleep_for(std::chrono::microseconds(500 * attempt));
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        if (QFile::exists(tmp.filePath("K.NSX"))) {
            // Too late: the index is whole.
            Table t;
            ASSERT_TRUE(t.open(tmp.path(), "K.DBF", OpenMode::Shared));
            TableOrders o(t);
            EXPECT_EQ(o.tagCount(), 4);
            expectConsistent(o);
            continue;
        }
        ++cut;
        // Nothing takes the half-written file for the index; it is built again.
        Table t;
        ASSERT_TRUE(t.open(tmp.path(), "K.DBF", OpenMode::Exclusive));
        TableOrders o(t);
        EXPECT_EQ(o.tagCount(), 0);
        ASSERT_TRUE(o.createTags({{"CODE", "CODE"}, {"NAME", "NAME+CODE"}}));
        expectConsistent(o);
        EXPECT_FALSE(QFile::exists(tmp.filePath("K.NSX~")));
    }
    EXPECT_GT(cut, 0) << "no kill landed inside a build";
}

namespace {

// An index file in place of `nsx` that holds no tag at all.
void replaceWithIndexWithoutTags(const QString& nsx) {
    QFile::remove(nsx);
    NsxOptions o;
    o.shared = false;
    Result<std::unique_ptr<NsxIndex>> ix = NsxIndex::create(nsx, o);
    ASSERT_TRUE(ix);
    ASSERT_TRUE(ix.value()->close());
}

} // namespace

TEST(IndexFiles, AnIndexWithoutTagsIsDamageNamingTheFile) {
    QTemporaryDir tmp;
    xbaseDurabilityMakeTable(tmp.path(), 10);
    // What a build cut short by older versions left: 1,024 bytes, no tags.
    ASSERT_NO_FATAL_FAILURE(replaceWithIndexWithoutTags(tmp.filePath("K.NSX")));
    ASSERT_EQ(fileBytes(tmp.filePath("K.NSX")).size(), 1024);
    Table t;
    ASSERT_TRUE(t.open(tmp.path(), "K.DBF", OpenMode::Shared));
    TableOrders o(t);
    const Status s = o.setOrder(1);
    EXPECT_EQ(s.code(), ErrorCode::Damaged);
    EXPECT_TRUE(s.message().contains(tmp.filePath("K.NSX"))) << s.message().toStdString();
    Result<QStringList> c = o.check();
    ASSERT_TRUE(c);
    EXPECT_FALSE(c.value().isEmpty());
    ASSERT_TRUE(t.close());
    QProcess tool;
    tool.start(QStringLiteral(QB_DBFTOOL), {QStringLiteral("check"), tmp.filePath("K.DBF")});
    ASSERT_TRUE(tool.waitForFinished(30000));
    EXPECT_EQ(tool.exitCode(), 1) << tool.readAllStandardOutput().toStdString();
    EXPECT_TRUE(tool.readAllStandardOutput().contains("no tags"));
}

// Several tables in one check: a damaged one in the middle fails the run and
// is named in each of its problems; the tables after it are still checked.
TEST(IndexFiles, ACheckOfSeveralTablesNamesTheOneThatFailsAndGoesOn) {
    QTemporaryDir tmp;
    QStringList tables;
    for (const char* folder : {"a", "b", "c"}) {
        ASSERT_TRUE(QDir().mkpath(tmp.filePath(folder)));
        xbaseDurabilityMakeTable(tmp.filePath(folder), 10);
        tables << tmp.filePath(QString::fromLatin1(folder) + "/K.DBF");
    }
    ASSERT_NO_FATAL_FAILURE(replaceWithIndexWithoutTags(tmp.filePath("b/K.NSX")));
    QProcess tool;
    tool.start(QStringLiteral(QB_DBFTOOL), QStringList{QStringLiteral("check")} + tables);
    ASSERT_TRUE(tool.waitForFinished(30000));
    const QStringList lines = QString::fromUtf8(tool.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(tool.exitCode(), 1) << lines.join('\n').toStdString();
    const auto said = [&](const QString& file, const char* text) {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const QString& l) { return l.contains(file) && l.contains(text); });
    };
    EXPECT_TRUE(said(tmp.filePath("a/K.NSX"), "match the records")) << lines.join('\n').toStdString();
    EXPECT_TRUE(said(tmp.filePath("c/K.NSX"), "match the records")) << lines.join('\n').toStdString();
    EXPECT_FALSE(said(tmp.filePath("b/K.NSX"), "match the records")) << lines.join('\n').toStdString();
    ASSERT_FALSE(lines.filter("no tags").isEmpty()) << lines.join('\n').toStdString();
    for (const QString& l : lines.filter("no tags"))
        EXPECT_TRUE(l.contains(tmp.filePath("b/K."))) << l.toStdString();
}

// A file cut short under its header (which the next append refuses) is what
// "dbftool check" reports, naming both counts.
TEST(RecordCount, ACheckReportsAHeaderCountingMoreRecordsThanTheFileHolds) {
    QTemporaryDir tmp;
    xbaseDurabilityMakeTable(tmp.path(), 10);
    QByteArray dbf = fileBytes(tmp.filePath("K.DBF"));
    dbf.chop(1 + 2 * kDurabilityRecord);
    writeFile(tmp.filePath("K.DBF"), dbf);
    QProcess tool;
    tool.start(QStringLiteral(QB_DBFTOOL), {QStringLiteral("check"), tmp.filePath("K.DBF")});
    ASSERT_TRUE(tool.waitForFinished(30000));
    const QByteArray out = tool.readAllStandardOutput();
    EXPECT_EQ(tool.exitCode(), 1) << out.toStdString();
    EXPECT_TRUE(out.contains("the header counts 10 records but the file holds 8")) << out.toStdString();
}

TEST(RecordCount, WholeRecordsPastTheHeaderCountAreRecordsEverywhere) {
    QTemporaryDir tmp;
    xbaseDurabilityMakeTable(tmp.path(), 10);
    // An append cut off before the header: one record more than counted.
    QByteArray dbf = fileBytes(tmp.filePath("K.DBF"));
    ASSERT_EQ(dbf.back(), '\x1A');
    dbf.chop(1);
    dbf += ' ' + QByteArray("EXTRA").leftJustified(10, ' ') + QByteArray("N9").leftJustified(12, ' ') +
           QByteArray("      42") + '\x1A';
    writeFile(tmp.filePath("K.DBF"), dbf);
    {
        Table t;
        ASSERT_TRUE(t.open(tmp.path(), "K.DBF", OpenMode::Exclusive));
        EXPECT_FALSE(t.isDamaged());
        EXPECT_EQ(t.recordCount().value(), 11u);
        TableOrders o(t);
        ASSERT_TRUE(o.reindex());
        for (int tag = 0; tag < 3; ++tag) EXPECT_EQ(o.index()->keyCount(tag).value(), 11u);
        EXPECT_EQ(found(o, "CODE", "EXTRA"), 11u);
        ASSERT_TRUE(t.close());
    }
    EXPECT_EQ(qFromLittleEndian<quint32>(fileBytes(tmp.filePath("K.DBF")).constData() + 4), 11u);
}

// ---- damaged files ------------------------------------------------------------------------------

TEST(DamagedIndex, ALoopInsideATreeIsDamageForEveryWalk) {
    QTemporaryDir tmp;
    xbaseDurabilityMakeTable(tmp.path(), 12000);
    // The first branch under the root gets itself as its first child.
    QByteArray nsx = fileBytes(tmp.filePath("K.NSX"));
    const auto u32 = [&](qint64 at) { return qFromLittleEndian<quint32>(nsx.constData() + at); };
    const std::uint32_t root = u32(u32(kFirstTagHeader) + 2); // tag CODE: header page, its root page
    ASSERT_EQ(std::uint8_t(nsx[root]) & 2, 0) << "the root must be a branch";
    const std::uint32_t branch = u32(root + 4);
    ASSERT_EQ(std::uint8_t(nsx[branch]) & 2, 0) << "the tree must have three levels";
    qToLittleEndian<quint32>(branch, nsx.data() + branch + 4);
    writeFile(tmp.filePath("K.NSX"), nsx);

    Table t;
    ASSERT_TRUE(t.open(tmp.path(), "K.DBF", OpenMode::Shared));
    TableOrders o(t);
    ASSERT_TRUE(o.setOrder("CODE"));
    const std::vector<std::pair<const char*, std::function<Status()>>> walks = {
        {"key count", [&] { return o.index()->keyCount(0).status(); }},
        {"first key", [&] { return o.goTop(); }},
        {"position", [&] { return o.go(1) ? o.orderPosition().status() : Status(); }},
        {"dump", [&] { return dump::tagSections(o).status(); }},
        {"check", [&] { return o.index()->checkTree(0); }},
        {"insert", [&] {
             Status s = t.appendBlank();
             if (s) s = t.setString("CODE", u"A");
             return s ? t.unlockRecord(t.recNo()) : s;
         }},
    };
    for (const auto& [name, run] : walks) {
        SCOPED_TRACE(name);
        QElapsedTimer timer;
        timer.start();
        const Status s = run();
        EXPECT_EQ(s.code(), ErrorCode::Damaged) << s.message().toStdString();
        EXPECT_LT(timer.elapsed(), 1000);
    }
}

TEST(DamagedIndex, AFreePageInUseIsReportedAndNeverReused) {
    QTemporaryDir tmp;
    xbaseDurabilityMakeTable(tmp.path(), 3000);
    // The free list names the first leaf of tag CODE.
    QByteArray nsx = fileBytes(tmp.filePath("K.NSX"));
    const auto u32 = [&](qint64 at) { return qFromLittleEndian<quint32>(nsx.constData() + at); };
    const std::uint32_t root = u32(u32(kFirstTagHeader) + 2);
    const std::uint32_t leaf = u32(root + 4);
    ASSERT_NE(std::uint8_t(nsx[leaf]) & 2, 0);
    qToLittleEndian<quint32>(leaf, nsx.data() + 6);
    writeFile(tmp.filePath("K.NSX"), nsx);
    const QByteArray leafBytes = nsx.mid(leaf, 1024);

    Table t;
    ASSERT_TRUE(t.open(tmp.path(), "K.DBF", OpenMode::Shared));
    TableOrders o(t);
    Result<QStringList> c = o.check();
    ASSERT_TRUE(c);
    ASSERT_FALSE(c.value().isEmpty());
    EXPECT_TRUE(c.value()[0].contains(QStringLiteral("free page list names page %1, which is in use").arg(leaf)))
        << c.value().join('\n').toStdString();
    // Writes go on until one needs a new page: it is refused.
    Status s;
    for (int i = 0; i < 500 && s; ++i) {
        s = t.appendBlank();
        if (s) s = t.setString("CODE", QStringLiteral("D%1").arg(i, 6, 10, QLatin1Char('0')));
        if (s) s = t.unlockRecord(t.recNo());
    }
    EXPECT_EQ(s.code(), ErrorCode::Damaged) << s.message().toStdString();
    EXPECT_EQ(fileBytes(tmp.filePath("K.NSX")).mid(leaf, 1024), leafBytes);
}

TEST(DamagedMemo, AFreeListOverMemosInUseIsReportedAndRefused) {
    ShortLockWait wait;
    struct Case {
        const char* name;
        std::function<void(QByteArray& smt, std::uint32_t block, std::uint32_t blocks)> damage;
        const char* report;
    };
    const auto entry = [](QByteArray& smt, int i, std::uint32_t length, std::uint32_t block) {
        qToLittleEndian<quint16>(quint16(length), smt.data() + 20 + 6 * i);
        qToLittleEndian<quint32>(block, smt.data() + 22 + 6 * i);
    };
    const QList<Case> cases = {
        {"a run over a memo in use",
         [&](QByteArray& smt, std::uint32_t block, std::uint32_t blocks) {
             qToLittleEndian<quint16>(1, smt.data() + 18);
             entry(smt, 0, blocks + 2, block);
         },
         "lies in the free list"},
        {"runs over each other",
         [&](QByteArray& smt, std::uint32_t, std::uint32_t) {
             const std::uint32_t end = qFromLittleEndian<quint32>(smt.constData());
             qToLittleEndian<quint32>(end + 100, smt.data());
             qToLittleEndian<quint16>(2, smt.data() + 18);
             entry(smt, 0, 50, end);
             entry(smt, 1, 50, end + 20);
         },
         "overlap"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir tmp;
        copyFixture("nsx_incr", tmp.path());
        Table t;
        ASSERT_TRUE(t.open(tmp.path(), "TEST.DBF", OpenMode::Shared));
        ASSERT_TRUE(t.go(1));
        const MemoPointer p = SmtFile::decodePointer(t.fieldBytes("NOTE").value());
        ASSERT_FALSE(p.blank);
        QByteArray smt = fileBytes(tmp.filePath("TEST.SMT"));
        c.damage(smt, p.block, std::uint32_t(SmtFile::blocksOf(p.length, 32)));
        writeFile(tmp.filePath("TEST.SMT"), smt);
        const QByteArray dbf = fileBytes(tmp.filePath("TEST.DBF"));
        Result<QStringList> problems = checkMemos(t);
        ASSERT_TRUE(problems);
        EXPECT_TRUE(problems.value().join('\n').contains(c.report)) << problems.value().join('\n').toStdString();
        // A new memo would take those blocks: the write is refused, the table is damaged.
        ASSERT_TRUE(t.go(2));
        ASSERT_TRUE(t.lockRecord(2));
        const Status s = t.setMemo("NOTE", "a short memo");
        EXPECT_EQ(s.code(), ErrorCode::Damaged) << s.message().toStdString();
        EXPECT_TRUE(t.isDamaged());
        EXPECT_EQ(t.setString("CODE", u"X").code(), ErrorCode::Damaged);
        ASSERT_TRUE(t.close());
        EXPECT_EQ(fileBytes(tmp.filePath("TEST.SMT")), smt);
        EXPECT_EQ(fileBytes(tmp.filePath("TEST.DBF")), dbf);
    }
}

namespace {

// M.DBF: 30 records (CODE, then the memo NOTE), each memo 1,016 bytes (32
// blocks of 32, one after the other), closed.
constexpr int kMemoRecords = 30;

QByteArray memoOf(int r) {
    return (QByteArrayLiteral("memo of record ") + QByteArray::number(r) + ' ').leftJustified(1016, char('a' + r % 26));
}

void makeMemoTable(const QString& dir) {
    ASSERT_TRUE(createTable(dir + "/M.DBF", {{"CODE", 'C', 10, 0}, {"NOTE", 'M', 10, 0}}));
    Table t;
    ASSERT_TRUE(t.open(dir, "M.DBF", OpenMode::Exclusive));
    for (int r = 1; r <= kMemoRecords; ++r) {
        ASSERT_TRUE(t.appendBlank());
        ASSERT_TRUE(t.setString("CODE", QStringLiteral("M%1").arg(r)));
        ASSERT_TRUE(t.setMemo("NOTE", memoOf(r)));
    }
    ASSERT_TRUE(t.close());
}

// Where record r's memo pointer lies in M.DBF.
qint64 memoPointerAt(const QByteArray& dbf, int r) {
    return qFromLittleEndian<quint16>(dbf.constData() + 8) + qint64(r - 1) * qFromLittleEndian<quint16>(dbf.constData() + 10) + 11;
}

// Every file of a folder with its bytes, the engine's side files left out
// (the change mark in one changes with every write).
std::map<QString, QByteArray> folderBytes(const QString& dir) {
    std::map<QString, QByteArray> out;
    for (const QString& n : QDir(dir).entryList(QDir::Files))
        if (!IntentLog::isSideFile(n)) out[n] = fileBytes(dir + '/' + n);
    return out;
}

Status rewriteMemo(Table& t, std::uint32_t r, const QByteArray& text) {
    Status s = t.go(r);
    if (s) s = t.lockRecord(r);
    if (s) s = t.setMemo("NOTE", text);
    const Status u = t.unlockRecord(r);
    return s ? u : s;
}

} // namespace

TEST(DamagedMemo, AMemoOverOtherMemosIsReportedBeforeItsBlocksAreFreed) {
    ShortLockWait wait;
    for (OpenMode mode : {OpenMode::Shared, OpenMode::Exclusive}) {
        // The record with the long pointer, or one whose memo lies under it.
        for (std::uint32_t rewritten : {1u, 3u}) {
            SCOPED_TRACE(std::string(mode == OpenMode::Shared ? "shared, " : "exclusive, ") + "record " +
                         std::to_string(rewritten));
            QTemporaryDir tmp;
            makeMemoTable(tmp.path());
            // Record 1's memo: 5,000 bytes from record 2's first block on.
            QByteArray dbf = fileBytes(tmp.filePath("M.DBF"));
            MemoPointer p = SmtFile::decodePointer(dbf.mid(memoPointerAt(dbf, 2), 10));
            ASSERT_FALSE(p.blank);
            p.length = 5000;
            dbf.replace(memoPointerAt(dbf, 1), 10, SmtFile::encodePointer(p));
            writeFile(tmp.filePath("M.DBF"), dbf);

            Table t;
            ASSERT_TRUE(t.open(tmp.path(), "M.DBF", mode));
            // Memos that share no block go as before.
            ASSERT_TRUE(rewriteMemo(t, 30, "x"));
            ASSERT_TRUE(rewriteMemo(t, 29, "x"));
            ASSERT_TRUE(t.readRecord(30)); // (what an exclusive handle holds back is in the file)
            const std::map<QString, QByteArray> before = folderBytes(tmp.path());
            const Status s = rewriteMemo(t, rewritten, "short");
            EXPECT_EQ(s.code(), ErrorCode::Damaged) << s.message().toStdString();
            EXPECT_TRUE(s.message().contains("M.SMT")) << s.message().toStdString();
            EXPECT_TRUE(s.message().contains(rewritten == 1 ? "memo of record 1 shares blocks" : "memo of record 3 shares blocks"))
                << s.message().toStdString();
            EXPECT_TRUE(t.isDamaged());
            for (int i = 0; i < 5; ++i) EXPECT_EQ(t.appendBlank().code(), ErrorCode::Damaged);
            t.close();
            EXPECT_EQ(folderBytes(tmp.path()), before);

            // The memos under the long pointer are theirs still; the check names the overlap.
            ASSERT_TRUE(t.open(tmp.path(), "M.DBF", OpenMode::Shared));
            for (std::uint32_t r = 2; r <= 6; ++r) {
                ASSERT_TRUE(t.go(r));
                EXPECT_EQ(t.memoBytes("NOTE").value(), memoOf(int(r))) << r;
            }
            Result<QStringList> problems = checkMemos(t);
            ASSERT_TRUE(problems);
            EXPECT_TRUE(problems.value().join('\n').contains("records 1 and 3 share memo blocks"))
                << problems.value().join('\n').toStdString();
        }
    }
}

// What a handle noted of the memos is not taken for what the file holds: a
// memo another handle moved away frees its blocks for this one.
TEST(DamagedMemo, BlocksAnotherHandleFreedAreNoOverlap) {
    ShortLockWait wait;
    QTemporaryDir tmp;
    makeMemoTable(tmp.path());
    Table a, b;
    ASSERT_TRUE(a.open(tmp.path(), "M.DBF", OpenMode::Shared));
    ASSERT_TRUE(b.open(tmp.path(), "M.DBF", OpenMode::Shared));
    ASSERT_TRUE(rewriteMemo(a, 10, "a10"));
    ASSERT_TRUE(rewriteMemo(b, 11, "b11"));
    // Record 12's new memo takes blocks record 11 had; then it changes again.
    ASSERT_TRUE(rewriteMemo(a, 12, memoOf(40)));
    ASSERT_TRUE(rewriteMemo(a, 12, memoOf(41)));
    for (Table* t : {&a, &b}) {
        ASSERT_TRUE(t->go(12));
        EXPECT_EQ(t->memoBytes("NOTE").value(), memoOf(41));
        ASSERT_TRUE(t->go(11));
        EXPECT_EQ(t->memoBytes("NOTE").value(), "b11");
        EXPECT_FALSE(t->isDamaged());
    }
    Result<QStringList> problems = checkMemos(a);
    ASSERT_TRUE(problems);
    EXPECT_TRUE(problems.value().isEmpty()) << problems.value().join('\n').toStdString();
}

TEST(DamagedMemo, AMemoFileCutShortIsReadWhereWholeAndNeverWritten) {
    ShortLockWait wait;
    for (OpenMode mode : {OpenMode::Shared, OpenMode::Exclusive}) {
        for (bool underTheHandle : {false, true}) {
            SCOPED_TRACE(std::string(mode == OpenMode::Shared ? "shared" : "exclusive") +
                         (underTheHandle ? ", cut while open" : ", cut before"));
            QTemporaryDir tmp;
            makeMemoTable(tmp.path());
            const QByteArray smt = fileBytes(tmp.filePath("M.SMT"));
            const auto cut = [&] { writeFile(tmp.filePath("M.SMT"), smt.left(smt.size() / 2)); };
            if (!underTheHandle) cut();
            Table t;
            ASSERT_TRUE(t.open(tmp.path(), "M.DBF", mode));
            if (underTheHandle) cut();
            EXPECT_EQ(t.isDamaged(), !underTheHandle);
            const std::map<QString, QByteArray> before = folderBytes(tmp.path());
            int lost = 0;
            for (std::uint32_t r = 1; r <= kMemoRecords; ++r) {
                ASSERT_TRUE(t.go(r));
                const Result<QByteArray> m = t.memoBytes("NOTE");
                if (m) {
                    EXPECT_EQ(m.value(), memoOf(int(r)));
                    continue;
                }
                ++lost;
                EXPECT_EQ(m.status().code(), ErrorCode::Damaged);
                EXPECT_TRUE(m.status().message().contains("M.SMT"));
            }
            EXPECT_EQ(lost, 16);
            const Status s = rewriteMemo(t, 3, "changed");
            EXPECT_EQ(s.code(), ErrorCode::Damaged) << s.message().toStdString();
            EXPECT_TRUE(s.message().contains("M.SMT")) << s.message().toStdString();
            EXPECT_TRUE(s.message().contains("cut short")) << s.message().toStdString();
            EXPECT_TRUE(t.isDamaged());
            for (int i = 0; i < 5; ++i) EXPECT_EQ(t.appendBlank().code(), ErrorCode::Damaged);
            t.close();
            EXPECT_EQ(folderBytes(tmp.path()), before);
            ASSERT_TRUE(t.open(tmp.path(), "M.DBF", OpenMode::Shared));
            Result<QStringList> problems = checkMemos(t);
            ASSERT_TRUE(problems);
            EXPECT_TRUE(problems.value().join('\n').contains("cut short")) << problems.value().join('\n').toStdString();
        }
    }
}

namespace {

// Page offsets read from and written into the bytes of an index file.
struct NsxBytes {
    QByteArray bytes;
    int ks = 10; // tag CODE of K.DBF
    std::uint32_t u32(qint64 at) const { return qFromLittleEndian<quint32>(bytes.constData() + at); }
    bool leaf(std::uint32_t page) const { return std::uint8_t(bytes[page]) & 2; }
    int count(std::uint32_t page) const { return qFromLittleEndian<quint16>(bytes.constData() + page + 2); }
    // Where branch `page` holds the pointer to its child `i`.
    qint64 childAt(std::uint32_t page, int i) const { return i == 0 ? page + 4 : page + 8 + qint64(i - 1) * (ks + 8); }
    std::uint32_t child(std::uint32_t page, int i) const { return u32(childAt(page, i)); }
    void setChild(std::uint32_t page, int i, std::uint32_t to) { qToLittleEndian<quint32>(to, bytes.data() + childAt(page, i)); }
    std::uint32_t root() const { return u32(u32(kFirstTagHeader) + 2); }
};

} // namespace

// Child pointers that lead astray: every walk, seek, count and change that
// comes that way stops with the index reported damaged (never a key missed,
// read twice or out of order), and once the damage is met no write goes
// through; a rebuild mends it.
TEST(DamagedIndex, ChildPointersThatLeadAstrayAreMetNotFollowed) {
    ShortLockWait wait;
    struct Case {
        const char* name;
        std::function<void(NsxBytes&)> damage;
    };
    const QList<Case> cases = {
        {"a child that is the root", [](NsxBytes& n) { n.setChild(n.root(), 1, n.root()); }},
        {"two entries sharing one leaf",
         [](NsxBytes& n) {
             const std::uint32_t b = n.child(n.root(), 0);
             n.setChild(b, 2, n.child(b, 1));
         }},
        {"a leaf of the next branch, reached through its first child (a cousin)",
         [](NsxBytes& n) {
             const std::uint32_t b1 = n.child(n.root(), 0), b2 = n.child(n.root(), 1);
             n.setChild(b2, 0, n.child(b1, n.count(b1)));
         }},
        {"a child that is its own parent",
         [](NsxBytes& n) {
             const std::uint32_t b = n.child(n.root(), 1);
             n.setChild(b, 3, b);
         }},
        {"a child past the end of the file",
         [](NsxBytes& n) { n.setChild(n.child(n.root(), 1), 2, std::uint32_t(n.bytes.size() + 64 * 1024)); }},
    };
    constexpr int kRecords = 12000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir tmp;
        xbaseDurabilityMakeTable(tmp.path(), kRecords);
        NsxBytes nsx{fileBytes(tmp.filePath("K.NSX"))};
        ASSERT_FALSE(nsx.leaf(nsx.root()));
        ASSERT_FALSE(nsx.leaf(nsx.child(nsx.root(), 0))) << "the tree must have three levels";
        c.damage(nsx);
        writeFile(tmp.filePath("K.NSX"), nsx.bytes);
        QTemporaryDir second; // the same damage, for an exclusive writer
        for (const char* name : {"K.DBF", "K.NSX"}) QFile::copy(tmp.filePath(name), second.filePath(name));

        Table t;
        ASSERT_TRUE(t.open(tmp.path(), "K.DBF", OpenMode::Shared));
        TableOrders o(t);
        ASSERT_TRUE(o.setOrder("CODE"));
        // A walk: keys in order, none twice, then the damage.
        QByteArray last;
        int walked = 0;
        Status s = o.goTop();
        for (; s && !o.eof(); s = o.skip(1)) {
            const QByteArray code = t.fieldBytes("CODE").value();
            ASSERT_LT(last, code) << "after " << walked << " keys";
            last = code;
            ++walked;
        }
        EXPECT_EQ(s.code(), ErrorCode::Damaged) << s.message().toStdString();
        EXPECT_TRUE(s.message().contains("K.NSX")) << s.message().toStdString();
        EXPECT_LT(walked, kRecords);
        // Every seek finds its record or meets the damage.
        QStringList met;
        for (int r = 1; r <= kRecords; ++r) {
            const QString code = QStringLiteral("C%1").arg(r, 6, 10, QLatin1Char('0'));
            s = o.seek(code.toLatin1(), {false, false});
            if (!s) {
                ASSERT_EQ(s.code(), ErrorCode::Damaged) << s.message().toStdString();
                met << code;
                continue;
            }
            ASSERT_TRUE(o.found()) << "record " << r << " missed";
            ASSERT_EQ(o.recNo(), std::uint32_t(r));
        }
        ASSERT_FALSE(met.isEmpty());
        EXPECT_EQ(o.index()->keyCount(0).status().code(), ErrorCode::Damaged);
        // This handle met the damage: its writes are refused, nothing written.
        std::map<QString, QByteArray> before = folderBytes(tmp.path());
        EXPECT_EQ(t.appendBlank().code(), ErrorCode::Damaged);
        ASSERT_TRUE(t.go(7));
        ASSERT_TRUE(t.lockRecord(7));
        EXPECT_EQ(t.setString("NAME", u"CHANGED").code(), ErrorCode::Damaged);
        ASSERT_TRUE(t.unlockAll());
        EXPECT_EQ(folderBytes(tmp.path()), before);

        ASSERT_TRUE(t.close());
        // A writer that has read nothing: appends and changes go on until one
        // comes the damaged way (every fourth goes where a seek met it); from
        // then on nothing more is written.
        Table w;
        ASSERT_TRUE(w.open(tmp.path(), "K.DBF", OpenMode::Shared));
        TableOrders wo(w);
        ASSERT_TRUE(wo.openIndex());
        const auto writeUntilRefused = [&](Table& writer) {
            Status first;
            for (int i = 0; i < 60; ++i) {
                const QString code = i % 4 == 3 ? met[(i * 37) % met.size()] + 'X'
                                                : QStringLiteral("C%1X").arg((i * 3547) % kRecords + 1, 6, 10, QLatin1Char('0'));
                if (i % 2 == 0) {
                    s = writer.appendBlank();
                } else {
                    s = writer.go(std::uint32_t((i * 7919) % kRecords + 1));
                    if (s) s = writer.lockRecord(writer.recNo());
                }
                if (s) s = writer.setString("CODE", code);
                if (s) s = writer.flushRecord();
                (void)writer.unlockAll();
                if (s) {
                    ASSERT_TRUE(first.isOk()) << "a write after the damage was met: " << first.message().toStdString();
                    continue;
                }
                EXPECT_EQ(s.code(), ErrorCode::Damaged) << s.message().toStdString();
                if (first.isOk()) {
                    first = s;
                    before = folderBytes(tmp.path());
                }
            }
            EXPECT_FALSE(first.isOk()) << "no write met the damage";
        };
        writeUntilRefused(w);
        EXPECT_EQ(folderBytes(tmp.path()), before);
        ASSERT_TRUE(w.close());
        // An exclusive writer holds its index changes back: once it meets the
        // damage none of them is written, and the next open builds the index
        // again from the records.
        ASSERT_TRUE(w.open(second.path(), "K.DBF", OpenMode::Exclusive));
        {
            TableOrders xo(w);
            ASSERT_TRUE(xo.openIndex());
            writeUntilRefused(w);
        }
        (void)w.close();
        ASSERT_TRUE(w.open(second.path(), "K.DBF", OpenMode::Shared));
        {
            TableOrders after(w);
            ASSERT_TRUE(after.openIndex());
            expectConsistent(after);
        }
        ASSERT_TRUE(w.close());

        // The rebuild mends it.
        ASSERT_TRUE(t.open(tmp.path(), "K.DBF", OpenMode::Exclusive));
        {
            TableOrders again(t);
            const Status r = again.reindex();
            ASSERT_TRUE(r) << r.message().toStdString();
            expectConsistent(again);
            EXPECT_EQ(found(again, "CODE", "C000001"), 1u);
            ASSERT_TRUE(t.appendBlank());
            ASSERT_TRUE(t.setString("CODE", u"AFTER"));
        }
        ASSERT_TRUE(t.close());
    }
}

// A tag whose expression makes keys of another size than the tag holds
// (the table's fields changed under it) would have every key cut.
TEST(DamagedIndex, ATagWhoseExpressionNoLongerFitsItsKeysIsRefusedAtOpen) {
    QTemporaryDir tmp;
    xbaseDurabilityMakeTable(tmp.path(), 500);
    QByteArray nsx = fileBytes(tmp.filePath("K.NSX"));
    // Tag NAME (12-byte keys) is given the expression of 22-byte keys.
    const std::uint32_t header = qFromLittleEndian<quint32>(nsx.constData() + kFirstTagHeader + 16);
    ASSERT_EQ(nsx.mid(header + 14, 5), QByteArray("NAME\0", 5));
    nsx.replace(header + 14, 10, QByteArray("NAME+CODE\0", 10));
    writeFile(tmp.filePath("K.NSX"), nsx);
    const std::map<QString, QByteArray> before = folderBytes(tmp.path());
    for (OpenMode mode : {OpenMode::Shared, OpenMode::Exclusive}) {
        SCOPED_TRACE(mode == OpenMode::Shared ? "shared" : "exclusive");
        // Refused at open, and so is the append that opens it.
        for (bool appendFirst : {false, true}) {
            Table t;
            ASSERT_TRUE(t.open(tmp.path(), "K.DBF", mode));
            TableOrders o(t);
            const Status s = appendFirst ? t.appendBlank() : o.setOrder("CODE");
            EXPECT_EQ(s.code(), ErrorCode::Damaged) << s.message().toStdString();
            EXPECT_TRUE(s.message().contains("K.NSX")) << s.message().toStdString();
            EXPECT_TRUE(s.message().contains("tag NAME")) << s.message().toStdString();
            EXPECT_EQ(t.appendBlank().code(), ErrorCode::Damaged);
            ASSERT_TRUE(t.close());
        }
        EXPECT_EQ(folderBytes(tmp.path()), before);
    }
    Table t;
    ASSERT_TRUE(t.open(tmp.path(), "K.DBF", OpenMode::Shared));
    {
        TableOrders o(t);
        Result<QStringList> c = o.check();
        ASSERT_TRUE(c);
        EXPECT_TRUE(c.value().join('\n').contains("makes keys of 22 bytes")) << c.value().join('\n').toStdString();
    }
    ASSERT_TRUE(t.close());
    // The rebuild makes the tag's keys whole.
    ASSERT_TRUE(t.open(tmp.path(), "K.DBF", OpenMode::Exclusive));
    {
        TableOrders o(t);
        ASSERT_TRUE(o.reindex());
        EXPECT_EQ(o.index()->tag(1).keySize(), 22);
        expectConsistent(o);
        EXPECT_EQ(found(o, "NAME", "N12         C000120"), 120u);
    }
    ASSERT_TRUE(t.close());
}

// What a killed build leaves under the temporary name is never built into:
// a half-written file or a second name of the index itself goes before the
// next build; a file another build holds stops this one.
TEST(IndexFiles, ABuildRemovesWhatAKilledBuildLeftUnderTheTemporaryName) {
    struct Case {
        const char* name;
        bool keepIndex;
        std::function<void(const QString& dir)> leave;
    };
    const QList<Case> cases = {
        {"a half-written file", false,
         [](const QString& dir) { writeFile(dir + "/K.NSX~", QByteArray(5000, 'x')); }},
        {"the index under both names", true,
         [](const QString& dir) {
             ASSERT_EQ(::link(QFile::encodeName(dir + "/K.NSX").constData(),
                              QFile::encodeName(dir + "/K.NSX~").constData()),
                       0);
         }},
    };
    for (const Case& c : cases) {
        {
            SCOPED_TRACE(c.name);
            const bool reindex = c.keepIndex; // (an index there: its tags are built again)
            QTemporaryDir tmp;
            xbaseDurabilityMakeTable(tmp.path(), 3000);
            if (!c.keepIndex) QFile::remove(tmp.filePath("K.NSX"));
            c.leave(tmp.path());
            const QByteArray index = c.keepIndex ? fileBytes(tmp.filePath("K.NSX")) : QByteArray();
            Table t;
            ASSERT_TRUE(t.open(tmp.path(), "K.DBF", OpenMode::Exclusive));
            {
                TableOrders o(t);
                if (reindex) {
                    ASSERT_TRUE(o.reindex());
                    EXPECT_EQ(fileBytes(tmp.filePath("K.NSX")), index); // built anew, the same
                } else {
                    ASSERT_TRUE(o.createTags({{"CODE", "CODE"}, {"NAME", "NAME"}, {"QTY", "QTY", true}}));
                }
                expectConsistent(o);
            }
            ASSERT_TRUE(t.close());
            EXPECT_FALSE(QFile::exists(tmp.filePath("K.NSX~")));
        }
    }
    // A build going on (its file held) is left alone.
    QTemporaryDir tmp;
    xbaseDurabilityMakeTable(tmp.path(), 300);
    QFile::remove(tmp.filePath("K.NSX"));
    writeFile(tmp.filePath("K.NSX~"), "another build's pages");
    const int held = ::open(QFile::encodeName(tmp.filePath("K.NSX~")).constData(), O_RDWR);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    Table t;
    ASSERT_TRUE(t.open(tmp.path(), "K.DBF", OpenMode::Exclusive));
    {
        TableOrders o(t);
        const Status s = o.createTags({{"CODE", "CODE"}});
        EXPECT_EQ(s.code(), ErrorCode::Open) << s.message().toStdString();
        EXPECT_TRUE(s.message().contains("being built by another user")) << s.message().toStdString();
    }
    ASSERT_TRUE(t.close());
    ::close(held);
    EXPECT_EQ(fileBytes(tmp.filePath("K.NSX~")), "another build's pages");
    EXPECT_FALSE(QFile::exists(tmp.filePath("K.NSX")));
}

TEST(DamagedTable, NumberFieldsWithMoreDecimalsThanWidthAreRefused) {
    QTemporaryDir tmp;
    ASSERT_TRUE(createTable(tmp.filePath("D.DBF"), {{"AMT", 'N', 10, 2}}));
    QByteArray dbf = fileBytes(tmp.filePath("D.DBF"));
    dbf[32 + 17] = char(254); // decimals of AMT
    writeFile(tmp.filePath("D.DBF"), dbf);
    Table t;
    const Status s = t.open(tmp.path(), "D.DBF", OpenMode::Shared);
    EXPECT_EQ(s.code(), ErrorCode::Damaged);
    EXPECT_TRUE(s.message().contains("AMT")) << s.message().toStdString();
    // The formatter stays inside the field whatever it is given.
    for (int decimals : {254, 255, 64, 10, 9}) {
        SCOPED_TRACE(decimals);
        char out[11] = "..........";
        EXPECT_FALSE(codec::formatNumber(0.0, decimals, out, 10));
        EXPECT_EQ(QByteArray(out), QByteArray(10, '*'));
        EXPECT_FALSE(codec::formatNumber(1e300, decimals, out, 10));
    }
}

TEST(ForeignTags, ATagThisEngineCannotEvaluateLeavesTheTableReadOnly) {
    QTemporaryDir tmp;
    ASSERT_TRUE(createTable(tmp.filePath("F.DBF"),
                            {{"CODE", 'C', 5, 0}, {"QTY", 'N', 12, 0}, {"NOTE", 'M', 10, 0}}));
    {
        Table t;
        ASSERT_TRUE(t.open(tmp.path(), "F.DBF", OpenMode::Exclusive));
        for (int i = 0; i < 5; ++i) {
            ASSERT_TRUE(t.appendBlank());
            ASSERT_TRUE(t.setString("CODE", QStringLiteral("K%1").arg(i)));
            ASSERT_TRUE(t.setInteger("QTY", i));
        }
        TableOrders o(t);
        ASSERT_TRUE(o.createTags({{"CODE", "CODE"}}));
        // Another engine's tag: Str() is none of this engine's functions.
        nsx::TagHeader h;
        h.keyType = KeyType::Char;
        h.keySize = 17;
        h.keyExpr = "Str(QTY,12)+CODE";
        ASSERT_TRUE(o.index()->addTag("QTYCODE", h, NsxBuildData()));
        ASSERT_TRUE(t.close());
    }
    QStringList names = QDir(tmp.path()).entryList(QDir::Files);
    std::map<QString, QByteArray> before;
    for (const QString& n : names) before[n] = fileBytes(tmp.filePath(n));
    Table t;
    ASSERT_TRUE(t.open(tmp.path(), "F.DBF", OpenMode::Shared));
    TableOrders o(t);
    ASSERT_TRUE(o.setOrder("CODE"));
    ASSERT_TRUE(o.seek("K3"));
    EXPECT_TRUE(o.found()); // reading goes on
    const Status s = t.appendBlank();
    EXPECT_EQ(s.code(), ErrorCode::ReadOnly);
    EXPECT_TRUE(s.message().contains("QTYCODE")) << s.message().toStdString();
    EXPECT_TRUE(s.message().contains("Str(QTY,12)+CODE")) << s.message().toStdString();
    EXPECT_EQ(t.lockRecord(1) ? t.setMemo("NOTE", "x").code() : ErrorCode::LockFailed, ErrorCode::ReadOnly);
    Result<QStringList> c = o.check();
    ASSERT_TRUE(c);
    EXPECT_TRUE(c.value().join('\n').contains("QTYCODE"));
    ASSERT_TRUE(t.close());
    // The same where the append comes first, before anything opened the index.
    for (OpenMode mode : {OpenMode::Shared, OpenMode::Exclusive}) {
        Table first;
        ASSERT_TRUE(first.open(tmp.path(), "F.DBF", mode));
        TableOrders fo(first);
        EXPECT_EQ(first.appendBlank().code(), ErrorCode::ReadOnly);
        ASSERT_TRUE(first.close());
    }
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files), names);
    for (const QString& n : names) EXPECT_EQ(fileBytes(tmp.filePath(n)), before[n]) << n.toStdString();
}

// ---- pack ---------------------------------------------------------------------------------------

TEST(Pack, APackWritesANewFileAndLeavesNothingBeside) {
    QTemporaryDir tmp;
    xbaseDurabilityMakeTable(tmp.path(), 100);
    Table t;
    ASSERT_TRUE(t.open(tmp.path(), "K.DBF", OpenMode::Exclusive));
    TableOrders o(t);
    for (std::uint32_t r = 1; r <= 100; r += 3) {
        ASSERT_TRUE(t.go(r));
        ASSERT_TRUE(t.deleteRecord());
    }
    ASSERT_TRUE(t.pack());
    EXPECT_EQ(t.recordCount().value(), 66u);
    ASSERT_TRUE(t.go(1));
    EXPECT_EQ(t.fieldBytes("CODE").value(), "C000002   ");
    expectConsistent(o);
    // The table goes on in the new file.
    ASSERT_TRUE(t.appendBlank());
    ASSERT_TRUE(t.setString("CODE", u"LAST"));
    ASSERT_TRUE(t.close());
    EXPECT_EQ(QDir(tmp.path()).entryList({"*~"}, QDir::Files), QStringList());
    const QByteArray dbf = fileBytes(tmp.filePath("K.DBF"));
    EXPECT_EQ(qFromLittleEndian<quint32>(dbf.constData() + 4), 67u);
    EXPECT_EQ(dbf.size(), 130 + 67 * kDurabilityRecord + 1);
    ASSERT_TRUE(t.open(tmp.path(), "K.DBF", OpenMode::Shared));
    TableOrders again(t);
    EXPECT_EQ(found(again, "CODE", "LAST"), 67u);
    expectConsistent(again);
}
