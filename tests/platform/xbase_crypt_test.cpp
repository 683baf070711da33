// The family's table encryption against the encrypted fixture.
#include "xbase_support.h"

#include "platform/xbase/create.h"
#include "platform/xbase/crypt.h"
#include "platform/xbase/table.h"

#include <gtest/gtest.h>

using namespace qb::xbase;
using namespace xbase_test;

namespace {
const QByteArray kPassword = "70395142";
// The header is 32 bytes, then 32 for each of the four fields, then 2 more: 32 + 128 + 2 = 162. A
// record is its deletion flag and the field widths: 1 + 10 + 14 + 14 + 4 = 43.
constexpr int kHeader = 162, kRecord = 43;

// Records count from 1, as in Table::go, so record 2 starts at 162 + 43 = 205.
QByteArray recordOf(const QByteArray& file, int n) { return file.mid(kHeader + (n - 1) * kRecord, kRecord); }
} // namespace

TEST(XbaseCrypt, KeyAndStreamFollowTheTestVectors) {
    const CryptKey w = SixCipher::workKey(kPassword);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(w.data()), 8).toHex(), "94c6b1f0af1f3fa1");
    SixCipher c(w);
    const std::uint16_t k[] = {0xdff9, 0xe825, 0x906b, 0x0774, 0xdba7, 0x4e2e, 0x5202, 0x2a70};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(c.streamAt(size_t(i)), k[i]) << i;
    std::uint8_t b = 0xC8;
    c.encrypt(&b, 1);
    EXPECT_EQ(b, 0x5D);
    // Every byte value survives a round trip.
    std::uint8_t all[256];
    for (int i = 0; i < 256; ++i) all[i] = std::uint8_t(i);
    // One object does both, so encrypting must leave nothing behind that shifts the decrypt after
    // it.
    c.encrypt(all, 256);
    c.decrypt(all, 256);
    for (int i = 0; i < 256; ++i) ASSERT_EQ(all[i], i);
}

TEST(XbaseCrypt, EncryptedUsersReadAsThePlainTableAndWriteBackIdentically) {
    QTemporaryDir tmp;
    copyFixture("encrypted", tmp.path());
    const QByteArray plain = fileBytes(fixture("encrypted/USERSPLN.DBF"));
    const QByteArray stored = fileBytes(fixture("encrypted/USERSENC.DBF"));

    Table t;
    // The password has to be set before open, which otherwise fails with ErrorCode::Password.
    ASSERT_TRUE(t.setPassword(kPassword));
    ASSERT_TRUE(t.open(tmp.path(), "USERSENC.DBF", OpenMode::Shared));
    for (std::uint32_t n = 1; n <= 5; ++n) {
        ASSERT_TRUE(t.go(n));
        // The whole decrypted record is compared, deletion flag included.
        EXPECT_EQ(t.recordBytes().toByteArray(), recordOf(plain, int(n))) << n;
        // Rewrite each record with its own values.
        ASSERT_TRUE(t.lockRecord(n));
        const QByteArray id = t.fieldBytes("USERID").value();
        // A different value goes in first, so that putting the old bytes back is a real change;
        // ending on them lets the file compare equal below.
        ASSERT_TRUE(t.setString("USERID", u"x"));
        ASSERT_TRUE(t.setBytes("USERID", id));
        ASSERT_TRUE(t.unlockRecord(n));
    }
    // The loop left the table on record 5. NAME is ten bytes wide but reads as seven characters:
    // three Hangul of two bytes each and four spaces.
    EXPECT_EQ(t.getString("NAME").value(), QStringLiteral("관리자    "));
    ASSERT_TRUE(t.go(4));
    EXPECT_TRUE(t.deleted());
    ASSERT_TRUE(t.close());
    // No byte is masked here: the rewrites must leave the header as it was and encrypt equal
    // records to equal bytes.
    EXPECT_EQ(fileBytes(tmp.filePath("USERSENC.DBF")), stored);
}

TEST(XbaseCrypt, ATableCreatedWithThePasswordIsTheEncryptedFixture) {
    QTemporaryDir tmp;
    const QByteArray plain = fileBytes(fixture("encrypted/USERSPLN.DBF"));
    CreateOptions options;
    options.password = kPassword;
    ASSERT_TRUE(createTable(tmp.filePath("USERSENC.DBF"),
                            {{"NAME", 'C', 10, 0}, {"USERID", 'C', 14, 0}, {"PASS", 'C', 14, 0}, {"ADD", 'C', 4, 0}},
                            options));
    Table t;
    ASSERT_TRUE(t.setPassword(kPassword));
    ASSERT_TRUE(t.open(tmp.path(), "USERSENC.DBF", OpenMode::Exclusive));
    for (int n = 1; n <= 5; ++n) {
        ASSERT_TRUE(t.appendBlank());
        const QByteArray r = recordOf(plain, n);
        // Byte 0 is the deletion flag, so NAME starts at 1, USERID at 1 + 10 = 11, PASS at 11 + 14
        // = 25 and ADD at 25 + 14 = 39.
        ASSERT_TRUE(t.setBytes("NAME", r.mid(1, 10)));
        ASSERT_TRUE(t.setBytes("USERID", r.mid(11, 14)));
        ASSERT_TRUE(t.setBytes("PASS", r.mid(25, 14)));
        ASSERT_TRUE(t.setBytes("ADD", r.mid(39, 4)));
        // The field copies leave out the flag in byte 0, so the fixture's deleted record is marked
        // separately.
        if (n == 4) {
            ASSERT_TRUE(t.deleteRecord());
        }
    }
    ASSERT_TRUE(t.close());
    QByteArray got = fileBytes(tmp.filePath("USERSENC.DBF"));
    QByteArray want = fileBytes(fixture("encrypted/USERSENC.DBF"));
    // Both sides are blanked in these bytes, since the date depends on the day of the run; all the
    // rest must match.
    for (QByteArray* b : {&got, &want}) {
        (*b)[1] = (*b)[2] = (*b)[3] = 0; // date
        (*b)[28] = 0;                    // production index, written by the index layer
    }
    EXPECT_EQ(got, want);
}

TEST(XbaseCrypt, WithoutAPasswordAnEncryptedTableIsAClearError) {
    Table t;
    const Status s = t.open(fixture("encrypted"), "USERSENC.DBF", OpenMode::Shared);
    EXPECT_EQ(s.code(), ErrorCode::Password);
    EXPECT_TRUE(s.message().contains("USERSENC.DBF"));
    EXPECT_FALSE(t.isOpen());

    // A table with memo fields cannot be encrypted.
    Table m;
    // With a password set, the refusal cannot be for want of one.
    ASSERT_TRUE(m.setPassword(kPassword));
    EXPECT_EQ(m.open(fixture("nsx_bulk"), "TEST.DBF", OpenMode::Shared).code(), ErrorCode::InvalidState);
}
