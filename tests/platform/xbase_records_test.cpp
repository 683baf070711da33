// Records, fields, the index hook, pack and zap, settings of an open table and
// tables created from field lists.
#include "xbase_support.h"

#include "platform/fs/fileio.h"
#include "platform/xbase/create.h"
#include "platform/xbase/fieldcodec.h"
#include "platform/xbase/record_map.h"
#include "platform/xbase/table.h"

#include <gtest/gtest.h>

#include <QtEndian>

#include <optional>

using namespace qb::xbase;
using namespace xbase_test;

namespace {

// A small table: C, N(10,2), N(5,0), L, D, M.
QString makeTable(const QTemporaryDir& tmp, const QString& name = QStringLiteral("T.DBF")) {
    // A record is 43 bytes: the deletion byte, then 8 + 10 + 5 + 1 + 8 + 10. QTY therefore starts
    // at offset 19, a position the block test further down reads directly, so a change to these
    // fields must be carried over there.
    const QString path = tmp.filePath(name);
    const Status s = createTable(path, {{"NAME", 'C', 8, 0},
                                        {"AMT", 'N', 10, 2},
                                        {"QTY", 'N', 5, 0},
                                        {"OK", 'L', 1, 0},
                                        {"DAY", 'D', 8, 0},
                                        {"NOTE", 'M', 10, 0}});
    EXPECT_TRUE(s) << s.message().toStdString();
    return path;
}

// Stands in for an index and notes what the table tells it. Each callback reports success, so the
// hook itself never makes a table operation fail. Tests keep it on the stack and hand the table
// its address, so it has to stay alive while the table can still call it.
struct Recorder : IndexMaintainer {
    struct Call {
        Change change;
        std::uint32_t recno;
        QByteArray before, after;
        bool lockedDuringCall;
    };
    QList<Call> calls;
    int packed = 0, zapped = 0, closing = 0, commits = 0;
    Status recordWritten(Table& t, Change change, std::uint32_t recno, QByteArrayView before,
                         QByteArrayView after) override {
        // The views are copied into arrays of their own, so a test can look at the bytes long
        // after the call. The lock is asked for here, during the call, because by the time the
        // test checks it the record may be unlocked.
        calls.append({change, recno, before.toByteArray(), after.toByteArray(), t.isRecordLocked(recno)});
        return Status::ok();
    }
    static Status counted(int& n) {
        ++n;
        return Status::ok();
    }
    Status tablePacked(Table&) override { return counted(packed); }
    Status tableZapped(Table&) override { return counted(zapped); }
    Status commit(Table&) override { return counted(commits); }
    void tableClosing(Table&) override { ++closing; }
};

} // namespace

// Runs the cases in order on one appended record and compares the raw field bytes after each
// write. The order matters: the checks after the loop expect QTY to hold the stars left by its
// last case.
TEST(XbaseFields, WritesAreFittedToTheFieldAsTheFamilyStoresThem) {
    QTemporaryDir tmp;
    makeTable(tmp);
    Table t;
    // The file was created as T.DBF, so on a file system that tells case apart, opening must find
    // the name regardless of case.
    ASSERT_TRUE(t.open(tmp.path(), "t.dbf", OpenMode::Exclusive));
    ASSERT_TRUE(t.appendBlank());
    struct Case {
        const char* field;
        std::function<Status(Table&)> write;
        QByteArray stored;
        bool ok;
    };
    // Expected bytes have the full width of the field. "abc가나다" needs 3 + 6 = 9 bytes for a field
    // of 8, and cutting at 8 would split the last character, so 7 bytes stay and a space fills the
    // rest. Numbers are right-aligned with the field's decimals: -0.001 rounds to zero and loses
    // its sign, while a blank text stores blanks and not 0.00.
    const QList<Case> cases = {
        // Text is cut on a character boundary and padded: "가나다라마" is 10 bytes.
        {"NAME", [](Table& t) { return t.setString("NAME", u"가나다라마"); }, "\xb0\xa1\xb3\xaa\xb4\xd9\xb6\xf3", true},
        {"NAME", [](Table& t) { return t.setString("NAME", u"ab가나다라"); }, "ab\xb0\xa1\xb3\xaa\xb4\xd9", true},
        {"NAME", [](Table& t) { return t.setString("NAME", u"abc가나다"); }, "abc\xb0\xa1\xb3\xaa ", true},
        {"AMT", [](Table& t) { return t.setDouble("AMT", 1234.5); }, "   1234.50", true},
        {"AMT", [](Table& t) { return t.setDouble("AMT", 12.345); }, "     12.35", true},
        {"AMT", [](Table& t) { return t.setDouble("AMT", -0.001); }, "      0.00", true},
        {"AMT", [](Table& t) { return t.setString("AMT", u" -7.5 "); }, "     -7.50", true},
        {"AMT", [](Table& t) { return t.setString("AMT", u"  "); }, "          ", true},
        {"AMT", [](Table& t) { return t.setInteger("AMT", -42); }, "    -42.00", true},
        {"QTY", [](Table& t) { return t.setInteger("QTY", 99999); }, "99999", true},
        // Too wide: stars, and the caller hears of it.
        {"QTY", [](Table& t) { return t.setInteger("QTY", 123456); }, "*****", false},
        {"AMT", [](Table& t) { return t.setDouble("AMT", 1e9); }, "**********", false},
        {"OK", [](Table& t) { return t.setLogical("OK", true); }, "T", true},
        {"OK", [](Table& t) { return t.setString("OK", u".f."); }, "F", true},
        {"DAY", [](Table& t) { return t.setString("DAY", u"20240229"); }, "20240229", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        const Status s = c.write(t);
        // Both halves are checked because a number that is too wide does two things: the write
        // reports failure, yet the field is overwritten with stars.
        EXPECT_EQ(s.isOk(), c.ok) << s.message().toStdString();
        EXPECT_EQ(t.fieldBytes(c.field).value(), c.stored);
    }
    // Text that is no number leaves an N field alone.
    const Status bad = t.setString("QTY", u"12a");
    // Unlike the overflow above, a text that does not parse must leave the stored bytes as they
    // were, here the stars from the 123456 case.
    EXPECT_EQ(bad.code(), ErrorCode::BadValue);
    EXPECT_EQ(t.fieldBytes("QTY").value(), "*****");
    // Reading back: blank and starred numbers are 0.
    ASSERT_TRUE(t.setString("AMT", u""));
    EXPECT_EQ(t.getDouble("AMT").value(), 0.0);
    EXPECT_EQ(t.getInteger("QTY").value(), 0);
}

TEST(XbaseFields, WholeNumbersReadUpToTheLimitsOfSixtyFourBits) {
    // Numbers read by value stop at the 64-bit limits, where the family's
    // widest N fields (20 digits) reach past them.
    struct Case {
        const char* field;
        // Empty when the number does not fit into 64 bits, which keeps overflow apart from a blank
        // field, read as 0.
        std::optional<std::int64_t> value;
    };
    // The pairs sit on either side of each limit, and the negative side reaches one further than
    // the positive. Digits alone must not decide: 00009223372036854775807 has 23 of them and still
    // fits, while the 20 digits of 92233720368547758070 do not. Decimals are cut off, so +42.75
    // gives 42.
    const QList<Case> cases = {
        {"  9223372036854775807", INT64_MAX},
        {" 9223372036854775808", std::nullopt},
        {"-9223372036854775808", INT64_MIN},
        {"-9223372036854775809", std::nullopt},
        {"00009223372036854775807", INT64_MAX},
        {"92233720368547758070", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {" 922337203685477579", 922337203685477579LL},
        {"-922337203685477580 ", -922337203685477580LL},
        {"   +42.75", 42},
        {"          ", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(codec::parseInteger(c.field), c.value) << c.field;
}

// Changes to a record gather in the table and reach the hook as one call when the record is
// flushed, here by an unlock or a commit. The test goes through append, replace, delete and
// recall, then an edit that ends where it began, and expects four calls in all.
TEST(XbaseRecords, EveryWriteReachesTheIndexHookOnceWithBeforeAndAfter) {
    QTemporaryDir tmp;
    makeTable(tmp);
    Recorder rec;
    Table t;
    ASSERT_TRUE(t.open(tmp.path(), "T.DBF", OpenMode::Shared));
    t.setIndexMaintainer(&rec);
    ASSERT_TRUE(t.appendBlank());
    ASSERT_TRUE(t.setString("NAME", u"one"));
    ASSERT_TRUE(t.setInteger("QTY", 1));
    // Unlocking flushes the append and both field writes as a single call. The hook has to run
    // before the lock is let go, which lockedDuringCall proves below.
    ASSERT_TRUE(t.unlockRecord(1));
    ASSERT_EQ(rec.calls.size(), 1);
    EXPECT_EQ(rec.calls[0].change, IndexMaintainer::Change::Append);
    // A new record has no earlier state, so before is empty and not a blank record.
    EXPECT_TRUE(rec.calls[0].before.isEmpty());
    // The leading space is the deletion byte of a live record; the name follows, padded to its 8
    // bytes.
    EXPECT_TRUE(rec.calls[0].after.startsWith(" one     "));
    EXPECT_TRUE(rec.calls[0].lockedDuringCall);

    // Not locked: refused, nothing written.
    EXPECT_EQ(t.setString("NAME", u"two").code(), ErrorCode::InvalidState);
    // Takes the lock on the current record, without which the write just above was refused.
    ASSERT_TRUE(t.beginEdit());
    ASSERT_TRUE(t.setString("NAME", u"two"));
    ASSERT_TRUE(t.unlockRecord(1));
    ASSERT_TRUE(t.lockRecord(1));
    ASSERT_TRUE(t.deleteRecord());
    // Flushes the delete on its own; without it the delete and the recall would cancel out before
    // the unlock and neither would be reported. The record stays locked, so the recall can follow
    // at once.
    ASSERT_TRUE(t.commit());
    ASSERT_TRUE(t.recall());
    ASSERT_TRUE(t.unlockAll());
    // Written unchanged: no call.
    ASSERT_TRUE(t.lockRecord(1));
    ASSERT_TRUE(t.setString("NAME", u"x"));
    // Puts back the stored value before the flush, so the record's bytes are equal before and
    // after and the hook is not called.
    ASSERT_TRUE(t.setString("NAME", u"two"));
    ASSERT_TRUE(t.unlockAll());
    ASSERT_EQ(rec.calls.size(), 4);
    EXPECT_EQ(rec.calls[1].change, IndexMaintainer::Change::Replace);
    EXPECT_TRUE(rec.calls[1].before.startsWith(" one "));
    EXPECT_TRUE(rec.calls[1].after.startsWith(" two "));
    EXPECT_EQ(rec.calls[2].change, IndexMaintainer::Change::Delete);
    EXPECT_TRUE(rec.calls[2].after.startsWith("*two "));
    EXPECT_EQ(rec.calls[3].change, IndexMaintainer::Change::Recall);
    ASSERT_TRUE(t.close());
    EXPECT_EQ(rec.closing, 1);
}

// Builds five records with memos, deletes 2 and 4, and follows the table through a refused pack
// and zap, a real pack and a real zap. File sizes are checked after a close, so they show what is
// on disk and not what the open table believes.
TEST(XbaseRecords, PackAndZapNeedExclusiveUseAndKeepWhatTheyShould) {
    QTemporaryDir tmp;
    makeTable(tmp);
    Recorder rec;
    {
        Table t;
        ASSERT_TRUE(t.open(tmp.path(), "T.DBF", OpenMode::Exclusive));
        for (int i = 1; i <= 5; ++i) {
            ASSERT_TRUE(t.appendBlank());
            ASSERT_TRUE(t.setInteger("QTY", i));
            ASSERT_TRUE(t.setMemo("NOTE", QByteArray("memo ") + QByteArray::number(i)));
            if (i % 2 == 0) {
                ASSERT_TRUE(t.deleteRecord());
            }
        }
    }
    Table t;
    ASSERT_TRUE(t.open(tmp.path(), "T.DBF", OpenMode::Shared));
    EXPECT_EQ(t.pack().code(), ErrorCode::ReadOnly);
    EXPECT_EQ(t.zap().code(), ErrorCode::ReadOnly);
    ASSERT_TRUE(t.close());

    ASSERT_TRUE(t.open(tmp.path(), "T.DBF", OpenMode::Exclusive));
    t.setIndexMaintainer(&rec);
    ASSERT_TRUE(t.pack());
    EXPECT_EQ(rec.packed, 1);
    ASSERT_EQ(t.recordCount().value(), 3u);
    for (std::uint32_t n = 1; n <= 3; ++n) {
        ASSERT_TRUE(t.go(n));
        EXPECT_FALSE(t.deleted());
        // Records 1, 3 and 5 survive and are renumbered 1 to 3, so new number n holds 2n - 1. The
        // memo must still belong to the same record after the move.
        EXPECT_EQ(t.getInteger("QTY").value(), int(2 * n - 1));
        EXPECT_EQ(t.memoBytes("NOTE").value(), QByteArray("memo ") + QByteArray::number(2 * n - 1));
    }
    ASSERT_TRUE(t.close());
    const QByteArray packed = fileBytes(tmp.filePath("T.DBF"));
    // Header length and record length come from the file itself, at bytes 8 and 10, so the size
    // checks do not repeat the field layout.
    const int hdr = qFromLittleEndian<quint16>(packed.constData() + 8);
    const int rl = qFromLittleEndian<quint16>(packed.constData() + 10);
    // Header, three records and the single 0x1A byte that ends the file; the deleted records'
    // space must really be cut off.
    EXPECT_EQ(packed.size(), hdr + 3 * rl + 1);
    EXPECT_EQ(qFromLittleEndian<quint32>(packed.constData() + 4), 3u);
    EXPECT_EQ(packed.back(), '\x1a');

    ASSERT_TRUE(t.open(tmp.path(), "T.DBF", OpenMode::Exclusive));
    t.setIndexMaintainer(&rec);
    ASSERT_TRUE(t.zap());
    EXPECT_EQ(rec.zapped, 1);
    EXPECT_TRUE(t.eof());
    ASSERT_TRUE(t.close());
    EXPECT_EQ(fileBytes(tmp.filePath("T.DBF")).size(), hdr + 1);
    // The memo file shrinks to 512 bytes, the size it also has beside a newly created table.
    EXPECT_EQ(fileBytes(tmp.filePath("T.SMT")).size(), 512);
}

TEST(XbaseRecords, PhysicalMovesAndTheDeletedFilterOfTheEnvironment) {
    QTemporaryDir tmp;
    makeTable(tmp);
    Table t;
    ASSERT_TRUE(t.open(tmp.path(), "T.DBF", OpenMode::Exclusive));
    // An empty table is at both ends at once.
    EXPECT_TRUE(t.eof());
    EXPECT_TRUE(t.bof());
    for (int i = 1; i <= 4; ++i) {
        ASSERT_TRUE(t.appendBlank());
        ASSERT_TRUE(t.setInteger("QTY", i));
        if (i == 1 || i == 4) {
            ASSERT_TRUE(t.deleteRecord());
        }
    }
    // Going past the last record is not an error: the table stands one after it, at 5 of 4, and
    // its fields read as blanks.
    ASSERT_TRUE(t.go(99));
    EXPECT_TRUE(t.eof());
    EXPECT_EQ(t.recNo(), 5u);
    EXPECT_EQ(t.fieldBytes("QTY").value(), "     ");

    // The setting is shared by the whole process. A failed ASSERT returns from the test at once,
    // so a destructor resets it; otherwise later tests would run with deleted records hidden.
    struct HideDeleted {
        HideDeleted() { environment().hideDeleted = true; }
        ~HideDeleted() { environment().hideDeleted = false; }
    };
    // Held in an optional so that the filter can be lifted halfway through the test. With 1 and 4
    // deleted, only 2 and 3 can be reached until then.
    std::optional<HideDeleted> hide(std::in_place);
    ASSERT_TRUE(t.goTop());
    EXPECT_EQ(t.recNo(), 2u);
    ASSERT_TRUE(t.skip());
    EXPECT_EQ(t.recNo(), 3u);
    ASSERT_TRUE(t.skip());
    EXPECT_TRUE(t.eof());
    ASSERT_TRUE(t.goBottom());
    EXPECT_EQ(t.recNo(), 3u);
    ASSERT_TRUE(t.skip(-1));
    EXPECT_EQ(t.recNo(), 2u);
    hide.reset();
    ASSERT_TRUE(t.skip(-1));
    EXPECT_EQ(t.recNo(), 1u);
    ASSERT_TRUE(t.skip(-1));
    EXPECT_TRUE(t.bof());
    // Moving back before the first record sets bof but stays on record 1, unlike the far end,
    // where the number goes one past the last.
    EXPECT_EQ(t.recNo(), 1u);
}

// File name, folder, exclusive use and commit level may be set only while the table is closed. The
// messages are compared word for word, so rewording one in the table code breaks this test.
TEST(XbaseRecords, SettingsOfAnOpenTableAreRefusedWithTheEngineTexts) {
    QTemporaryDir tmp;
    makeTable(tmp);
    Table t;
    ASSERT_TRUE(t.setCommitLevel(CommitLevel::Full));
    // The name has no extension, and the table still has to find T.DBF.
    ASSERT_TRUE(t.open(tmp.path(), "T", OpenMode::Shared));
    EXPECT_EQ(t.setFileName("U.DBF").message(), "Cannot perform this operation on an open table");
    EXPECT_EQ(t.setFolder("/").message(), "Cannot perform this operation on an open table");
    EXPECT_EQ(t.setExclusive(true).message(), "Cannot perform this operation on an open table");
    EXPECT_EQ(t.setCommitLevel(CommitLevel::Normal).message(),
              "Cannot change the commit level while the table is opened");
    EXPECT_EQ(t.open().message(), "Cannot perform this operation on an open table");
    // The refused change must not have taken effect.
    EXPECT_EQ(t.commitLevel(), CommitLevel::Full);
    ASSERT_TRUE(t.close());
    EXPECT_TRUE(t.setExclusive(true));

    // A missing table names its file.
    Table missing;
    const Status s = missing.open(tmp.path(), "NOPE.DBF", OpenMode::Shared);
    EXPECT_EQ(s.code(), ErrorCode::NotFound);
    EXPECT_TRUE(s.message().contains("NOPE.DBF"));
}

// Full commits make the header durable at each write, and ask the index
// hook to make the index durable with the table; speed mode defers both.
TEST(XbaseRecords, SpeedModeDefersTheHeaderOfAFullCommitTable) {
    QTemporaryDir tmp;
    const QString path = makeTable(tmp);
    // Reads the file anew each time, so it gives the record count in the header on disk, which may
    // lag behind the open table's own count.
    auto countOnDisk = [&] { return qFromLittleEndian<quint32>(fileBytes(path).constData() + 4); };
    Recorder rec;
    int seen = 0;
    // Each call uses up the commits seen so far. It must therefore be asked once after every
    // stage, or commits of an earlier stage would count for a later one.
    const auto indexSynced = [&] { // since the last look
        const bool more = rec.commits > seen;
        seen = rec.commits;
        return more;
    };
    Table t;
    ASSERT_TRUE(t.setCommitLevel(CommitLevel::Full));
    ASSERT_TRUE(t.open(tmp.path(), "T.DBF", OpenMode::Exclusive));
    t.setIndexMaintainer(&rec);
    ASSERT_TRUE(t.appendBlank());
    ASSERT_TRUE(t.commit());
    EXPECT_EQ(countOnDisk(), 1u); // full: durable, header included, at each write
    EXPECT_TRUE(indexSynced());
    ASSERT_TRUE(t.appendBlank());
    // No commit is called here: leaving the appended record is enough to flush it, header and
    // index included.
    ASSERT_TRUE(t.go(1));
    EXPECT_EQ(countOnDisk(), 2u);
    EXPECT_TRUE(indexSynced());
    ASSERT_TRUE(t.setSpeedMode(true));
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(t.appendBlank());
        ASSERT_TRUE(t.setInteger("QTY", i));
    }
    ASSERT_TRUE(t.go(1));
    EXPECT_EQ(countOnDisk(), 2u); // one commit at the end
    EXPECT_FALSE(indexSynced());
    // Leaving speed mode makes up for what was put off: the header goes from 2 to 5 records in one
    // step and the index is committed.
    ASSERT_TRUE(t.setSpeedMode(false));
    EXPECT_EQ(countOnDisk(), 5u);
    EXPECT_TRUE(indexSynced());
    ASSERT_TRUE(t.close());
    EXPECT_TRUE(indexSynced()); // closing commits too

    // A normal-level table syncs nothing, the index included.
    Recorder normal;
    ASSERT_TRUE(t.setCommitLevel(CommitLevel::Normal));
    ASSERT_TRUE(t.open(tmp.path(), "T.DBF", OpenMode::Shared));
    t.setIndexMaintainer(&normal);
    ASSERT_TRUE(t.lockRecord(1));
    ASSERT_TRUE(t.setInteger("QTY", 9));
    ASSERT_TRUE(t.unlockRecord(1));
    ASSERT_TRUE(t.commit());
    ASSERT_TRUE(t.close());
    // The hook still hears of the changed record, but neither the explicit commit nor the close
    // asks it to make the index durable.
    EXPECT_EQ(normal.calls.size(), 1);
    EXPECT_EQ(normal.commits, 0);
}

TEST(XbaseCreate, FieldListsAreCheckedAsTheFieldsAreAdded) {
    struct Case {
        FieldDef field;
        const char* error; // nullptr: accepted
    };
    const char* name = "Invalid field name. Field names must begin with a letter";
    const char* type = "Invalid field type";
    const char* len = "Invalid field length.";
    // Limits tried from outside: 11 characters for a name, 255 for C and 21 for N. An N field of 5
    // with 4 decimals fails because decimals and point fill all five places, leaving none for a
    // digit in front.
    const QList<Case> cases = {
        {{"ZNB01", 'C', 2, 0}, nullptr},   {{"znb11", 'N', 9, 0}, nullptr},  {{"A_1", 'N', 10, 2}, nullptr},
        {{"MEMO1", 'M', 10, 0}, nullptr},  {{"1AB", 'C', 5, 0}, name},       {{"", 'C', 5, 0}, name},
        {{"A B", 'C', 5, 0}, name},        {{"ABCDEFGHIJK", 'C', 5, 0}, name}, {{"_A", 'C', 5, 0}, name},
        {{"A", 'X', 5, 0}, type},          {{"A", 'C', 0, 0}, len},          {{"A", 'C', 255, 0}, len},
        {{"A", 'N', 21, 0}, len},          {{"A", 'N', 5, 4}, len},          {{"A", 'L', 2, 0}, len},
        {{"A", 'D', 6, 0}, len},           {{"A", 'M', 4, 0}, len},
    };
    QTemporaryDir tmp;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field.name.toStdString());
        // A new creator for each case, announced with one field, keeps an accepted or refused
        // field from affecting the next case.
        TableCreator creator;
        ASSERT_TRUE(creator.begin(tmp.filePath("X.DBF"), 1));
        const Status s = creator.addField(c.field);
        if (c.error) {
            EXPECT_EQ(s.message(), QLatin1String(c.error));
        } else {
            EXPECT_TRUE(s) << s.message().toStdString();
        }
    }
    TableCreator dup;
    ASSERT_TRUE(dup.begin(tmp.filePath("X.DBF"), 2));
    ASSERT_TRUE(dup.addField({"ZNB01", 'C', 2, 0}));
    // Names are compared without regard to case, and a duplicate gets the same text as a malformed
    // name.
    EXPECT_EQ(dup.addField({"znb01", 'C', 2, 0}).message(), QLatin1String(name));
    // Two fields were announced and only one accepted, so nothing may be created, not even an
    // empty file.
    EXPECT_FALSE(dup.execute()); // one field short
    EXPECT_FALSE(QFile::exists(tmp.filePath("X.DBF")));
}

TEST(XbaseCreate, AMonthLedgerTableIsCreatedEmptyWithItsMemoFile) {
    QTemporaryDir tmp;
    const QString path = tmp.filePath("DB200610.DBF");
    const QList<FieldDef> fields = {{"ZNB01", 'C', 2, 0},  {"ZNB02", 'C', 12, 0}, {"ZNB03", 'C', 26, 0},
                                    {"ZNB04", 'C', 26, 0}, {"ZNB05", 'C', 3, 0},  {"ZNB09", 'M', 10, 0},
                                    {"ZNB11", 'N', 9, 0},  {"ZNB12", 'N', 9, 0},  {"ZNB13", 'N', 9, 0},
                                    {"ZNB14", 'N', 8, 0}};
    ASSERT_TRUE(createTable(path, fields));
    const QByteArray dbf = fileBytes(path);
    EXPECT_EQ(uchar(dbf[0]), 0xE5);
    // The header is 32 bytes, 32 for each of the ten fields and 2 more, 354 in all. The empty
    // table adds one byte after it, which makes 355.
    EXPECT_EQ(qFromLittleEndian<quint16>(dbf.constData() + 8), 32 + 10 * 32 + 2);
    EXPECT_EQ(dbf.size(), 32 + 10 * 32 + 2 + 1);
    EXPECT_EQ(fileBytes(tmp.filePath("DB200610.SMT")).size(), 512);
    Table t;
    ASSERT_TRUE(t.open(tmp.path(), "DB200610.DBF", OpenMode::Shared));
    EXPECT_EQ(t.recordCount().value(), 0u);
    EXPECT_EQ(t.fieldCount(), 10);
    // The seventh field starts after the deletion byte and the six fields before it, at 80; the
    // memo field counts with its 10 bytes in the record.
    EXPECT_EQ(t.schema().fields[6].offset, 1 + 2 + 12 + 26 + 26 + 3 + 10);
    ASSERT_TRUE(t.close());
    // An existing table is never created over.
    const Status again = createTable(path, fields);
    EXPECT_EQ(again.code(), ErrorCode::Open);
    EXPECT_EQ(fileBytes(path), dbf);
}

// The benchmarks' count of bytes read: every record read from the file counts,
// whether it came by a file read or, once the table mapped its file, by a copy.
TEST(XbaseRecords, EveryRecordReadCountsInTheBytesRead) {
    QTemporaryDir tmp;
    makeTable(tmp);
    // Enough reads to pass the point where the table maps its file, so both ways of reading a
    // record are counted.
    const int records = 4 * RecordMap::kReadsBeforeMap;
    {
        Table t;
        ASSERT_TRUE(t.open(tmp.path(), "T.DBF", OpenMode::Exclusive));
        for (int i = 1; i <= records; ++i) {
            ASSERT_TRUE(t.appendBlank());
            ASSERT_TRUE(t.setInteger("QTY", i));
        }
        ASSERT_TRUE(t.close());
    }
    Table t;
    ASSERT_TRUE(t.open(tmp.path(), "T.DBF", OpenMode::Shared));
    const qint64 before = qb::fileio::bytesRead();
    std::int64_t sum = 0;
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 1; i <= records; ++i) {
            ASSERT_TRUE(t.go(std::uint32_t(i)));
            sum += t.getInteger("QTY").value();
        }
    // One pass adds up to n(n + 1) / 2, so two give n(n + 1). This shows that the mapped reads
    // return the right data too, not only the right count.
    EXPECT_EQ(sum, std::int64_t(records) * (records + 1));
    // A lower bound only, since other reads of the file may count as well.
    EXPECT_GE(qb::fileio::bytesRead() - before, qint64(2) * records * t.recordLength());
}

// A pass over the file a block at a time hands every record once, in order,
// with its deletion mark where it stands, across the blocks' edges; one
// record at a time sees the same, and so does a pass for the flags alone;
// either stops when asked.
TEST(XbaseRecords, BlockPassesHandEveryRecordOnceAcrossTheBlocksEdges) {
    QTemporaryDir tmp;
    makeTable(tmp);
    Table t;
    ASSERT_TRUE(t.open(tmp.path(), "T.DBF", OpenMode::Exclusive));
    ASSERT_TRUE(t.setSpeedMode(true));
    // The table is read shared below: 64 KB a block.
    const std::uint32_t perBlock = (1u << 16) / std::uint32_t(t.recordLength());
    const std::uint32_t records = 2 * perBlock + 7;
    // Marks sit at the edges, where an error of one would show: the first and last record of the
    // first block, the first and last of the second, and the last of the table.
    const QList<std::uint32_t> deleted{1, perBlock, perBlock + 1, 2 * perBlock, records};
    for (std::uint32_t i = 1; i <= records; ++i) {
        ASSERT_TRUE(t.appendBlank());
        ASSERT_TRUE(t.setInteger("QTY", i % 100000));
        if (deleted.contains(i)) {
            ASSERT_TRUE(t.deleteRecord());
        }
    }
    ASSERT_TRUE(t.close());
    ASSERT_TRUE(t.open(tmp.path(), "T.DBF", OpenMode::Shared));
    const int rl = t.recordLength();

    std::uint32_t next = 1, blocks = 0;
    QList<std::uint32_t> marked, markedOneByOne;
    ASSERT_TRUE(t.forEachBlock([&](std::uint32_t first, std::uint32_t count, QByteArrayView bytes) {
        // Each block must start right where the one before ended, which rules out gaps and
        // repeats.
        EXPECT_EQ(first, next);
        EXPECT_EQ(bytes.size(), qsizetype(count) * rl);
        for (std::uint32_t i = 0; i < count; ++i) {
            if (bytes[qsizetype(i) * rl] == '*') marked.append(first + i);
            // QTY lies at offset 19 of the record with 5 digits, so each record is checked against
            // its own number.
            EXPECT_EQ(bytes.sliced(qsizetype(i) * rl + 19, 5).trimmed().toInt(), int((first + i) % 100000));
        }
        next = first + count;
        ++blocks;
        return true;
    }));
    EXPECT_EQ(next, records + 1);
    EXPECT_EQ(blocks, 3u);
    EXPECT_EQ(marked, deleted);
    ASSERT_TRUE(t.forEachRecord([&](std::uint32_t recno, QByteArrayView bytes) {
        if (bytes[0] == '*') markedOneByOne.append(recno);
        return true;
    }));
    EXPECT_EQ(markedOneByOne, deleted);
    // A pass that takes the deletion flags alone: the same marks, each block
    // read once (not once more to be checked against writes under way).
    QList<std::uint32_t> flagged;
    const qint64 before = qb::fileio::bytesRead();
    ASSERT_TRUE(t.forEachBlock(
        [&](std::uint32_t first, std::uint32_t count, QByteArrayView bytes) {
            for (std::uint32_t i = 0; i < count; ++i)
                if (bytes[qsizetype(i) * rl] == '*') flagged.append(first + i);
            return true;
        },
        Table::BlockReads::Flags));
    EXPECT_EQ(flagged, deleted);
    // An exact count, so even one block read twice, or a header read again, would fail here.
    EXPECT_EQ(qb::fileio::bytesRead() - before, qint64(records) * rl);

    blocks = 0;
    std::uint32_t last = 0;
    // Returning false on the second call ends the pass, and the pass still reports success. Had it
    // gone on, blocks would reach 3.
    ASSERT_TRUE(t.forEachBlock([&](std::uint32_t, std::uint32_t, QByteArrayView) { return ++blocks < 2; }));
    ASSERT_TRUE(t.forEachRecord([&](std::uint32_t recno, QByteArrayView) {
        last = recno;
        // Stops at the second record of the second block, so the stop is tried after a block edge
        // has been crossed; the record that asks for it has itself been handed over.
        return recno < perBlock + 2;
    }));
    EXPECT_EQ(blocks, 2u);
    EXPECT_EQ(last, perBlock + 2);
}
