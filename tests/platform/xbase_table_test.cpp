// Tables against the reference fixtures: reading them exactly, and writing
// files another engine of the family would have written.
#include "xbase_support.h"

#include "platform/seams/clock.h"
#include "platform/xbase/create.h"
#include "platform/xbase/dump.h"
#include "platform/xbase/table.h"

#include <gtest/gtest.h>

#include <cstring>

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QtEndian>

using namespace qb::xbase;
using namespace xbase_test;

namespace {

// The [dbf-header] and [records] sections of a fixture's DUMP.txt.
QByteArray referenceSections(const QString& folder) {
    const QByteArray all = fileBytes(fixture(folder + "/DUMP.txt"));
    const qsizetype h = all.indexOf("[dbf-header]\n");
    const qsizetype rdd = all.indexOf("[rdd]\n");
    const qsizetype r = all.indexOf("[records]\n");
    const qsizetype tag = all.indexOf("[tag 1]\n");
    return all.mid(h, rdd - h) + all.mid(r, tag - r);
}

QByteArray maskHeader(QByteArray b, bool maskIndexFlag) {
    // The date of the last update, and the production-index flag until the
    // index layer writes the index.
    if (b.size() > 28) {
        b[1] = b[2] = b[3] = 0;
        if (maskIndexFlag) b[28] = 0;
    }
    return b;
}

} // namespace

TEST(XbaseFixtures, RecordsAndMemosReadBackExactlyAsDumped) {
    for (const QString& folder : {QStringLiteral("nsx_bulk"), QStringLiteral("nsx_incr")}) {
        SCOPED_TRACE(folder.toStdString());
        Result<QByteArray> out = dump::table(fixture(folder + "/TEST.DBF"));
        ASSERT_TRUE(out) << out.status().message().toStdString();
        const QList<QByteArray> got = out.value().split('\n');
        const QList<QByteArray> want = referenceSections(folder).split('\n');
        ASSERT_EQ(got.size(), want.size());
        for (qsizetype i = 0; i < got.size(); ++i) ASSERT_EQ(got[i], want[i]) << "line " << i + 1;
    }
}

TEST(XbaseFixtures, FieldValuesThroughTheTypedReaders) {
    Table t;
    ASSERT_TRUE(t.open(fixture("nsx_bulk"), "test.dbf", OpenMode::Shared));
    EXPECT_EQ(t.recordCount().value(), 1000u);
    EXPECT_EQ(t.memoBlockSize(), 32);
    ASSERT_TRUE(t.go(4));
    // 똠 (8C 63) and a padded name read back as text of the field's byte width.
    EXPECT_EQ(t.getString("name").value(), QStringLiteral("최지우 햏") + QString(31, ' '));
    EXPECT_EQ(t.getInteger("QTY").value(), 1675);
    EXPECT_DOUBLE_EQ(t.getDouble("AMT").value(), -5810.84);
    EXPECT_FALSE(t.getLogical("FLAG").value());
    EXPECT_EQ(t.getString("NOTE").value().left(19), QStringLiteral("rec 0004 line 00001"));
    ASSERT_TRUE(t.go(100));
    EXPECT_EQ(t.getLong("QTY").value(), 99999999999LL);
    EXPECT_FALSE(t.getInteger("QTY")); // beyond 32 bits
    ASSERT_TRUE(t.go(77));
    QByteArray all256;
    for (int i = 0; i < 256; ++i) all256 += char(i);
    EXPECT_EQ(t.memoBytes("NOTE").value(), all256);
    ASSERT_TRUE(t.go(7));
    EXPECT_TRUE(t.deleted());
    // A name the table lacks is an error naming it.
    Result<QString> missing = t.getString("NOPE");
    EXPECT_EQ(missing.status().code(), ErrorCode::NoField);
    EXPECT_TRUE(missing.status().message().contains("NOPE"));
    EXPECT_EQ(t.setString("NOPE", u"x").code(), ErrorCode::NoField);
    // By field index as by name, memos and logicals included; an index out of range is an error.
    ASSERT_TRUE(t.go(4));
    for (const char* name : {"name", "QTY", "AMT", "FLAG", "NOTE"}) {
        const int i = t.fieldIndex(name);
        EXPECT_EQ(t.getString(i).value(), t.getString(name).value()) << name;
        if (std::strcmp(name, "NOTE") != 0) {
            EXPECT_EQ(t.getLong(i).value(), t.getLong(name).value()) << name;
        }
    }
    EXPECT_EQ(t.getString(t.fieldCount()).status().code(), ErrorCode::NoField);
    EXPECT_EQ(t.getLong(-1).status().code(), ErrorCode::NoField);
}

TEST(XbaseFixtures, WrittenTableMatchesTheBulkFixtureByteForByte) {
    QTemporaryDir tmp;
    Table src;
    ASSERT_TRUE(src.open(fixture("nsx_bulk"), "TEST.DBF", OpenMode::Shared));
    QList<FieldDef> fields;
    for (const FieldDesc& f : src.schema().fields) fields.append({f.name, f.type, f.length, f.decimals});
    ASSERT_TRUE(createTable(tmp.filePath("TEST.DBF"), fields));

    Table t;
    ASSERT_TRUE(t.open(tmp.path(), "TEST.DBF", OpenMode::Exclusive));
    ASSERT_TRUE(src.goTop());
    while (!src.eof()) {
        ASSERT_TRUE(t.appendBlank());
        ASSERT_TRUE(t.setBytes("CODE", src.fieldBytes("CODE").value()));
        ASSERT_TRUE(t.setString("NAME", src.getString("NAME").value()));
        // Numbers go through the formatter, not as copied bytes.
        ASSERT_TRUE(t.setInteger("QTY", src.getLong("QTY").value()));
        ASSERT_TRUE(t.setDouble("AMT", src.getDouble("AMT").value()));
        ASSERT_TRUE(t.setBytes("DTXT", src.fieldBytes("DTXT").value()));
        ASSERT_TRUE(t.setLogical("FLAG", src.getLogical("FLAG").value()));
        if (src.fieldBytes("NOTE").value() != QByteArray(10, ' ')) {
            ASSERT_TRUE(t.setMemo("NOTE", src.memoBytes("NOTE").value()));
        }
        if (src.deleted()) {
            ASSERT_TRUE(t.deleteRecord());
        }
        ASSERT_TRUE(src.skip());
    }
    ASSERT_TRUE(t.close());
    EXPECT_EQ(maskHeader(fileBytes(tmp.filePath("TEST.DBF")), true),
              maskHeader(fileBytes(fixture("nsx_bulk/TEST.DBF")), true));
    EXPECT_EQ(fileBytes(tmp.filePath("TEST.SMT")), fileBytes(fixture("nsx_bulk/TEST.SMT")));
}

TEST(XbaseFixtures, RewritesReuseFreedMemoBlocksAsTheIncrementalFixtureShows) {
    // nsx_incr holds the bulk records after these changes; made on a copy of
    // nsx_bulk they must give the same files.
    QTemporaryDir tmp;
    copyFixture("nsx_bulk", tmp.path());
    Table incr;
    ASSERT_TRUE(incr.open(fixture("nsx_incr"), "TEST.DBF", OpenMode::Shared));
    ASSERT_TRUE(incr.go(11));
    const QByteArray memo11 = incr.memoBytes("NOTE").value();
    ASSERT_TRUE(incr.go(13));
    const QByteArray memo13 = incr.memoBytes("NOTE").value();
    ASSERT_EQ(memo11.size(), 200);
    ASSERT_EQ(memo13.size(), 3000);

    Table t;
    ASSERT_TRUE(t.open(tmp.path(), "TEST.DBF", OpenMode::Exclusive));
    ASSERT_TRUE(t.go(5));
    ASSERT_TRUE(t.setMemo("NOTE", "shrunk memo of record 5"));
    ASSERT_TRUE(t.go(11));
    ASSERT_TRUE(t.setMemo("NOTE", memo11));
    ASSERT_TRUE(t.go(12));
    ASSERT_TRUE(t.setMemo("NOTE", ""));
    ASSERT_TRUE(t.go(13));
    ASSERT_TRUE(t.setMemo("NOTE", memo13));
    ASSERT_TRUE(t.go(20));
    ASSERT_TRUE(t.setString("CODE", u"C0000"));
    ASSERT_TRUE(t.setInteger("QTY", 0));
    ASSERT_TRUE(t.go(21));
    ASSERT_TRUE(t.recall());
    ASSERT_TRUE(t.go(22));
    ASSERT_TRUE(t.deleteRecord());
    ASSERT_TRUE(t.close());
    // The records and memos are the fixture's. Where the memos lie differs by
    // design: a rewritten memo's old blocks go back to the free list only once
    // the record with the new pointer is written (a writer killed in between
    // must not leave the free list over a memo in use), so a rewrite never
    // takes its own old blocks, and record 13's memo lands one block further.
    const auto withoutPointers = [](const QByteArray& dump) {
        return QString::fromLatin1(dump).remove(QRegularExpression(QStringLiteral("raw10=[0-9a-f]+,"))).toStdString();
    };
    Result<QByteArray> ours = dump::table(tmp.filePath("TEST.DBF"));
    ASSERT_TRUE(ours) << ours.status().message().toStdString();
    EXPECT_EQ(withoutPointers(ours.value()), withoutPointers(referenceSections("nsx_incr")));
    // The freed blocks were reused: the memo file grew by one block at most.
    const auto nextFree = [](const QByteArray& smt) { return qFromLittleEndian<quint32>(smt.constData()); };
    const QByteArray smt = fileBytes(tmp.filePath("TEST.SMT"));
    const QByteArray reference = fileBytes(fixture("nsx_incr/TEST.SMT"));
    EXPECT_LE(nextFree(smt), nextFree(reference) + 1);
}
