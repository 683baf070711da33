// The destination-code lookup over the courier's code table.
#include "../orders_support.h"

#include "orders/desk/ZNSongTR.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace qb::orders;

namespace {

// Adds to the shared fixture a way to fill a code table from four values per row; the remaining
// fields get fixed values that the tests can read back.
struct Codes : TablesFixture {
    // Creates ZNSONGTR.DBF in `folder` and adds rows (postcode, area, branch name, sort code).
    void table(const QString& folder, std::initializer_list<std::array<const char*, 4>> rows) {
        create(u"ZNSONGTR", folder);
        DataSet ds;
        // The open takes data(), not `folder`, so the rows go to whichever table the open resolves
        // to. The last test relies on this resolving to ZIPCODE once a table exists there.
        OpenZNSONGTR(data(), ds, true);
        for (const auto& r : rows) {
            ds.append([&](DataSet& d) {
                d.setField("POST", r[0]);
                d.setField("DONG", r[1]);
                d.setField("TCODE", "T1");
                d.setField("TNAME", r[2]);
                d.setField("BCODE", r[3]);
                d.setField("TCODE2", "Y");
                // ETC joins the row's four values, e.g. "16400,경기 수원시 팔달구 인계동,수원,C7", so a
                // postcode or an address word can be found inside this one field.
                d.setField("ETC", QStringList({r[0], r[1], r[2], r[3]}).join(','));
            });
        }
    }
};

} // namespace

TEST(BranchLookup, AddressWords) {
    // Runs of blanks count as one separator. With three words the third also fills w4; a single
    // word fills w2 to w4 and leaves w1 empty.
    struct Case {
        const char* address;
        std::array<const char*, 4> words;
    } cases[] = {
        {"경기도 수원시 팔달구 인계동 12", {"경기도", "수원시", "팔달구", "인계동"}},
        {"  경기도   수원시 팔달구 ", {"경기도", "수원시", "팔달구", "팔달구"}},
        {"세종", {"", "세종", "세종", "세종"}},
        {"", {"", "", "", ""}},
    };
    for (const Case& c : cases) {
        const AddressWords w = splitAddressWords(QString::fromUtf8(c.address));
        EXPECT_EQ(QStringList({w.w1, w.w2, w.w3, w.w4}),
                  QStringList({c.words[0], c.words[1], c.words[2], c.words[3]}))
            << c.address;
    }
}

TEST(BranchLookup, ByPostcodeThenByAddressWordsElseNothing) {
    Codes f;
    // Row order differs from ETC order on purpose: "012345,..." sorts before "123456,...", so
    // searching for 123456 must give B01 although A12 was added first.
    f.table(f.data(), {{"123456", "서울 강남구 역삼동", "강남", "A12"},
                       {"012345", "부산 해운대구 우동 123456번지", "해운대", "B01"},
                       {"16400", "경기 수원시 팔달구 인계동", "수원", "C7"},
                       {"30000", "세종 조치원읍", "세종", "S1"}});
    // An empty `code` means that no row may match. In the fallback case 수원시 and 팔달구 select C7;
    // with 용인시 instead, 팔달구 alone is not enough.
    struct Case {
        const char* name;
        const char* postcode;
        const char* address;
        const char* code;
    } cases[] = {
        {"postcode with a dash", "654-321", "", ""},
        {"postcode found", "164-00", "아무 주소", "C7"},
        // The six digits stand inside another row's area: the first in ETC order wins.
        {"first in ETC order", "123-456", "서울 강남구 역삼동", "B01"},
        {"falls back to the third and second word", "999-999", "경기도 수원시 팔달구 인계동", "C7"},
        {"both words needed", "", "경기도 용인시 팔달구 어딘가", ""},
        {"one-word address", "", "세종", "S1"},
        {"blank postcode and address: no code", "", "", ""},
        {"blank postcode, address of blanks", "   ", "    ", ""},
        {"a quote typed into the postcode", "16\"400", "", ""},
        {"both quotes in a word of the address", "", "경기 수\"원'시 팔달구 인계동", ""},
        {"an apostrophe in the words", "", "경기 수원시 팔'달구", ""},
    };
    for (const Case& c : cases) {
        const BranchCode b =
            LookupBranch(f.data(), QString::fromUtf8(c.postcode), QString::fromUtf8(c.address));
        EXPECT_EQ(b.sortCode, QString::fromUtf8(c.code)) << c.name;
        // A miss must leave the branch fields empty too, so no half-filled result passes.
        if (b.sortCode.isEmpty()) {
            EXPECT_TRUE(b.branchName.isEmpty() && b.branchCode.isEmpty() && b.air.isEmpty()) << c.name;
        }
    }
    // An empty address leaves the postcode as the only way to match. T1 and Y are the fixture's
    // fixed TCODE and TCODE2.
    const BranchCode all = LookupBranch(f.data(), "16400", "");
    EXPECT_EQ(all.branchName, "수원");
    EXPECT_EQ(all.branchCode, "T1");
    EXPECT_EQ(all.air, "Y");
    EXPECT_EQ(all.island, "");
}

TEST(BranchLookup, TheTableBesideTheProgramComesFirst) {
    Codes f;
    f.table(f.data(), {{"16400", "경기 수원시", "수원", "DATA"}});
    // Checked before ZIPCODE exists, to show that the data folder's table is used when it is the
    // only one.
    EXPECT_EQ(LookupBranch(f.data(), "16400", "").sortCode, "DATA");
    // The program folder is the fixture's folder too; its ZIPCODE holds another table.
    QDir().mkpath(f.path("ZIPCODE"));
    f.table(f.path("ZIPCODE"), {{"16400", "경기 수원시", "수원", "PROG"}});
    // Both tables hold the same postcode, so only the sort code tells which one answered.
    EXPECT_EQ(LookupBranch(f.data(), "16400", "").sortCode, "PROG");
}
