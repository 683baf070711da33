// Damaged files: a clear error naming the file, the rest readable where it
// can be, and the file never written over.
#include "xbase_support.h"

#include "platform/xbase/dump.h"
#include "platform/xbase/record_map.h"
#include "platform/xbase/table.h"

#include <gtest/gtest.h>

#include <QtEndian>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

using namespace qb::xbase;
using namespace xbase_test;

TEST(XbaseDamaged, BrokenHeadersAreRefusedAndLeftAlone) {
    const QByteArray good = fileBytes(fixture("nsx_bulk/TEST.DBF"));
    struct Case {
        const char* name;
        std::function<QByteArray()> bytes;
        const char* why;
    };
    const QList<Case> cases = {
        {"short header", [&] { return good.left(20); }, "shorter than 32 bytes"},
        {"record length", [&] {
             QByteArray b = good;
             qToLittleEndian<quint16>(95, b.data() + 10);
             return b;
         }, "record length 95 does not match"},
        {"garbage", [] {
             QByteArray b(400, '\0');
             for (int i = 0; i < b.size(); ++i) b[i] = char((i * 7919 + 13) % 251);
             return b;
         }, "is not a table version"},
        {"no terminator", [&] {
             QByteArray b = good;
             b[256] = 'X';
             return b;
         }, "no terminator"},
        {"header past the end", [&] { return good.left(200); }, "ends inside the header"},
    };
    QTemporaryDir tmp;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = c.bytes();
        writeFile(tmp.filePath("BAD.DBF"), bytes);
        QFile::copy(fixture("nsx_bulk/TEST.SMT"), tmp.filePath("BAD.SMT"));
        for (OpenMode mode : {OpenMode::Shared, OpenMode::Exclusive}) {
            Table t;
            const Status s = t.open(tmp.path(), "BAD.DBF", mode);
            EXPECT_EQ(s.code(), ErrorCode::Damaged);
            EXPECT_TRUE(s.message().contains("BAD.DBF")) << s.message().toStdString();
            EXPECT_TRUE(s.message().contains(c.why)) << s.message().toStdString();
        }
        EXPECT_EQ(fileBytes(tmp.filePath("BAD.DBF")), bytes);
        QFile::remove(tmp.filePath("BAD.SMT"));
    }
}

TEST(XbaseDamaged, ACutShortTableStaysReadableAndIsNotWritten) {
    QTemporaryDir tmp;
    copyFixture("nsx_bulk", tmp.path());
    const QString path = tmp.filePath("TEST.DBF");
    const QByteArray cut = fileBytes(path).left(258 + 94 * 10 + 50); // 10 records and a half
    writeFile(path, cut);
    Table t;
    ASSERT_TRUE(t.open(tmp.path(), "TEST.DBF", OpenMode::Exclusive));
    EXPECT_TRUE(t.isDamaged());
    EXPECT_EQ(t.recordCount().value(), 10u);
    ASSERT_TRUE(t.go(10));
    EXPECT_EQ(t.fieldBytes("CODE").value(), "C0370     ");
    const Status s = t.appendBlank();
    EXPECT_EQ(s.code(), ErrorCode::Damaged);
    EXPECT_TRUE(s.message().contains("TEST.DBF"));
    EXPECT_EQ(t.lockRecord(3).code(), ErrorCode::Ok);
    EXPECT_EQ(t.setString("CODE", u"X").code(), ErrorCode::Damaged);
    EXPECT_EQ(t.pack().code(), ErrorCode::Damaged);
    ASSERT_TRUE(t.close());
    EXPECT_EQ(fileBytes(path), cut);

    // A shared handle counts the records the file holds; its append compares
    // that with the header under the header lock and refuses, so the header
    // (and the index) keep agreeing about the records that are gone.
    ASSERT_TRUE(t.open(tmp.path(), "TEST.DBF", OpenMode::Shared));
    EXPECT_EQ(t.recordCount().value(), 10u);
    const Status shared = t.appendBlank();
    EXPECT_EQ(shared.code(), ErrorCode::Damaged);
    EXPECT_TRUE(shared.message().contains("TEST.DBF")) << shared.message().toStdString();
    EXPECT_TRUE(shared.message().contains("header counts 1000 records")) << shared.message().toStdString();
    EXPECT_TRUE(t.isDamaged());
    ASSERT_TRUE(t.go(10));
    EXPECT_EQ(t.fieldBytes("CODE").value(), "C0370     ");
    ASSERT_TRUE(t.lockRecord(3));
    EXPECT_EQ(t.setString("CODE", u"X").code(), ErrorCode::Damaged);
    ASSERT_TRUE(t.close());
    EXPECT_EQ(fileBytes(path), cut);
}

TEST(XbaseDamaged, AMemoPointerPastTheEndSpoilsOnlyThatMemo) {
    QTemporaryDir tmp;
    copyFixture("nsx_bulk", tmp.path());
    // Record 8's memo (1248 bytes at block 0x81B) now points far beyond the file.
    QByteArray dbf = fileBytes(tmp.filePath("TEST.DBF"));
    const int noteOffset = 258 + 7 * 94 + 84;
    qToLittleEndian<quint32>(0x00100000, dbf.data() + noteOffset + 6);
    writeFile(tmp.filePath("TEST.DBF"), dbf);
    const QByteArray smt = fileBytes(tmp.filePath("TEST.SMT"));

    Table t;
    ASSERT_TRUE(t.open(tmp.path(), "TEST.DBF", OpenMode::Shared));
    ASSERT_TRUE(t.go(8));
    const Result<QByteArray> m = t.memoBytes("NOTE");
    EXPECT_EQ(m.status().code(), ErrorCode::Damaged);
    EXPECT_TRUE(m.status().message().contains("TEST.SMT"));
    EXPECT_EQ(t.fieldBytes("CODE").value(), "C0296     ");
    ASSERT_TRUE(t.go(9));
    EXPECT_EQ(t.memoBytes("NOTE").value().size(), 33);
    // Rewriting the broken memo does not give its imaginary blocks back.
    ASSERT_TRUE(t.go(8));
    ASSERT_TRUE(t.lockRecord(8));
    ASSERT_TRUE(t.setMemo("NOTE", "repaired"));
    ASSERT_TRUE(t.unlockAll());
    EXPECT_EQ(t.memoBytes("NOTE").value(), "repaired");
    ASSERT_TRUE(t.close());
    const QByteArray after = fileBytes(tmp.filePath("TEST.SMT"));
    EXPECT_EQ(qFromLittleEndian<quint16>(after.constData() + 18), 0); // no free entry invented
    EXPECT_EQ(after.size(), (smt.size() + 31) / 32 * 32 + 8);         // "repaired" went to the end

    // The dump shows the error in place of such a memo and goes on.
    // (the saved bytes break records 8 and 9 now)
    qToLittleEndian<quint32>(0x00100000, dbf.data() + 258 + 8 * 94 + 84 + 6);
    writeFile(tmp.filePath("TEST.DBF"), dbf);
    Result<QByteArray> out = dump::table(tmp.filePath("TEST.DBF"));
    ASSERT_TRUE(out);
    EXPECT_EQ(out.value().count("error=\""), 2);
    EXPECT_TRUE(out.value().contains("\n1000 - "));
}

// Records read in file order come through a mapping of the file after a few
// dozen reads (each page then serves the records it holds), and so do
// records read again and again; read scattered over a large file, they are
// read from the file until as many as the file has pages were read.
TEST(XbaseMapping, RecordsReadInFileOrderComeThroughAMappingSoonScatteredOnesLate) {
    ForcedNetworkFiles local(false);
    QTemporaryDir tmp;
    constexpr std::size_t reclen = 400, records = 40000; // 16 MB
    {
        QFile f(tmp.filePath("M.DAT"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(QByteArray(qsizetype(reclen * records), 'x')), qint64(reclen * records));
    }
    const int fd = ::open(QFile::encodeName(tmp.filePath("M.DAT")).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    // The read from which on the mapping served, -1 when it never did.
    const auto mappedFrom = [&](const std::function<std::uint64_t(int)>& recordOf) {
        RecordMap map;
        char out[reclen];
        for (int k = 0; k < 3000; ++k) { // fewer than the file's 3,906 pages
            if (map.read(fd, recordOf(k) * reclen, out, reclen, true)) {
                EXPECT_EQ(out[0], 'x');
                return k;
            }
        }
        return -1;
    };
    const int inOrder = mappedFrom([](int k) { return std::uint64_t(k); });
    EXPECT_GE(inOrder, 0);
    EXPECT_LE(inOrder, RecordMap::kReadsBeforeMap);
    // Every other record: still in order.
    EXPECT_LE(mappedFrom([](int k) { return std::uint64_t(2 * k); }), RecordMap::kReadsBeforeMap);
    EXPECT_EQ(mappedFrom([](int k) { return std::uint64_t(k) * 7919 % records; }), -1);
    // A few hundred records all over the file, over and over.
    const int again = mappedFrom([](int k) { return std::uint64_t(k % 300) * 7919 % records; });
    EXPECT_GE(again, 300);
    EXPECT_LE(again, 700);
    ::close(fd);
}

// A handle that has read many records reads them through a mapping of the
// file: a file cut short under it still gives errors, both inside the last
// page (zeros there) and past it (a fault there).
TEST(XbaseDamaged, ATableCutShortUnderAMappedHandleGivesErrorsNotGarbage) {
    QTemporaryDir tmp;
    copyFixture("nsx_bulk", tmp.path());
    Table t;
    ASSERT_TRUE(t.open(tmp.path(), "TEST.DBF", OpenMode::Shared));
    for (std::uint32_t r = 1; r <= 1000; ++r) {
        ASSERT_TRUE(t.go(r));
        ASSERT_TRUE(t.getString("CODE"));
    }
    ASSERT_TRUE(QFile::resize(tmp.filePath("TEST.DBF"), 258 + 5 * 94));
    for (std::uint32_t r : {10u, 900u}) {
        ASSERT_TRUE(t.go(r));
        const Result<QString> v = t.getString("CODE");
        EXPECT_EQ(v.status().code(), ErrorCode::Damaged) << r;
        EXPECT_EQ(t.fieldView(0), QByteArrayView("          ")) << r;
    }
    ASSERT_TRUE(t.go(5));
    EXPECT_EQ(t.getString("CODE").value(), "C0185     ");
}

// A pass reads a mapping inside filters and key code it cannot jump out
// of: a file cut short under it reads zeros past the cut (the process lives
// on) and the guard says so; what lies before the cut reads as it is.
TEST(XbaseDamaged, AMappingCutShortUnderAGuardReadsZerosAndSaysSo) {
    QTemporaryDir tmp;
    const QString path = tmp.filePath("CUT.DBF");
    const long page = ::sysconf(_SC_PAGESIZE);
    writeFile(path, QByteArray(4 * page, 'A'));
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    ASSERT_GE(fd, 0);
    void* map = ::mmap(nullptr, std::size_t(4 * page), PROT_READ, MAP_SHARED, fd, 0);
    ASSERT_NE(map, MAP_FAILED);
    const volatile char* bytes = static_cast<const char*>(map);
    ASSERT_TRUE(QFile::resize(path, page + 10));
    {
        const MappingGuard guard(static_cast<const char*>(map), std::size_t(4 * page));
        EXPECT_EQ(bytes[5], 'A');
        EXPECT_FALSE(guard.faulted());
        EXPECT_EQ(bytes[page + 20], 0); // inside the last page, past the end: zeros without a fault
        EXPECT_FALSE(guard.faulted());
        EXPECT_EQ(bytes[3 * page + 7], 0); // a page past the end
        EXPECT_TRUE(guard.faulted());
        {
            // An inner guard over another stretch leaves this one covered.
            const MappingGuard inner(static_cast<const char*>(map), std::size_t(page));
            EXPECT_EQ(bytes[2 * page + 1], 0);
            EXPECT_FALSE(inner.faulted());
        }
    }
    ::munmap(map, std::size_t(4 * page));
    ::close(fd);
}

TEST(XbaseDamaged, ATableCutShortUnderAnOpenHandleGivesErrorsNotGarbage) {
    QTemporaryDir tmp;
    copyFixture("nsx_bulk", tmp.path());
    Table t;
    ASSERT_TRUE(t.open(tmp.path(), "TEST.DBF", OpenMode::Shared));
    ASSERT_EQ(t.recordCount().value(), 1000u);
    // Something outside the engine cuts the file to 5 records.
    ASSERT_TRUE(QFile::resize(tmp.filePath("TEST.DBF"), 258 + 5 * 94));
    ASSERT_TRUE(t.go(10));
    const Result<QString> v = t.getString("CODE");
    EXPECT_EQ(v.status().code(), ErrorCode::Damaged);
    EXPECT_TRUE(v.status().message().contains("TEST.DBF"));
    EXPECT_EQ(t.fieldView(0), QByteArrayView("          "));
    ASSERT_TRUE(t.go(5));
    EXPECT_EQ(t.getString("CODE").value(), "C0185     ");
}
