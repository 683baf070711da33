// Business registrations: the owner's record by its full key, the save and its
// search text, the fourteen values, and what the picker makes of a search text.
#include "../company_support.h"

#include "company/papers/SaupRecords.h"
#include "core/tables/uLibZN.h"

using namespace qb::company;

namespace {

struct SaupRecordsTest : ::testing::Test, CompanyFixture {
    TSaupRecord values(const QString& trade, const QString& bizNo = QString()) {
        TSaupRecord r;
        r.HJDOC03 = trade;
        r.HJDOC04 = "홍길동";
        r.HJDOC12 = bizNo;
        r.HJDOC31 = "개인";
        return r;
    }
    QStringList keys() {
        DataSet ds;
        OpenHJDOC(data(), ds, false, false);
        ds.setOrderTag("HJDOC01");
        QStringList out;
        for (ds.goTop(); !ds.eof(); ds.skip(1))
            out << ds.field("HJDOC01") + ds.field("HJDOC35");
        return out;
    }
};

} // namespace

// A customer and a company with the same number keep two records, and the
// customer without one never reaches the company's: the soft seek on "7"
// alone would stand on the company's "         7C".
TEST_F(SaupRecordsTest, ACustomerAndACompanyOfOneNumberKeepTwoRecords) {
    SaupRecords records(data());
    EXPECT_TRUE(records.Save("7", "C", values("가나상사")));
    EXPECT_FALSE(records.Find("7", "").has_value());
    EXPECT_FALSE(records.Find("         7", "M").has_value());
    ASSERT_TRUE(records.Find("7", "C").has_value());

    // The customer's save appends its own record and leaves the company's.
    EXPECT_TRUE(records.Save("         7", "", values("홍길동상회")));
    EXPECT_EQ(keys(), QStringList({"         7 ", "         7C"}));
    EXPECT_EQ(records.Find("7", "C")->HJDOC03, "가나상사");
    EXPECT_EQ(records.Find("7", "")->HJDOC03, "홍길동상회");

    // Saving again changes the owner's own record.
    EXPECT_FALSE(records.Save("7", "", values("홍길동상점")));
    EXPECT_EQ(keys().size(), 2);
    EXPECT_EQ(records.Find("7", "")->HJDOC03, "홍길동상점");
    EXPECT_EQ(records.Find("7", "C")->HJDOC03, "가나상사");

    // An owner without a number gets nothing.
    EXPECT_FALSE(records.Save("  ", "", values("없음")));
    EXPECT_EQ(keys().size(), 2);
}

// The search text keeps the ten digits of a number typed with dashes, drops
// the blanks of the name and the dashes of the trade name, and ends with a
// comma when the identification is blank.
TEST_F(SaupRecordsTest, TheSearchTextIsStoredWithTheRecord) {
    TSaupRecord r = values("가-나 상사", "220-81-62517");
    r.HJDOC04 = "홍 길 동";
    EXPECT_EQ(SaupSearchText(r), "2208162517,홍길동,가나상사,");
    r.HJDOC32 = "010-1234 5678";
    EXPECT_EQ(SaupSearchText(r), "2208162517,홍길동,가나상사,01012345678");

    SaupRecords(data()).Save("12", "C", r);
    DataSet ds;
    OpenHJDOC(data(), ds, false, false);
    ds.goTop();
    EXPECT_EQ(ds.fieldTrim("HJDOC65"), "2208162517,홍길동,가나상사,01012345678");
    EXPECT_EQ(ds.field("HJDOC01"), "        12");
    EXPECT_EQ(ds.field("HJDOC35"), "C");
}

// The fourteen values: the owner number, the two numbers, the mobile and the
// kind as stored, the others trimmed.
TEST_F(SaupRecordsTest, TheFourteenValuesComeAsTheyAreHandedOver) {
    TSaupRecord r;
    r.HJDOC12 = "220-81-62517";
    r.HJDOC34 = "000-00-00000";
    r.HJDOC04 = " 홍길동 ";
    r.HJDOC03 = "가나상사";
    r.HJDOC05 = "서울 중구";
    r.HJDOC06 = "1층";
    r.HJDOC07 = "도소매";
    r.HJDOC09 = "식품";
    r.HJDOC24 = "김담당";
    r.HJDOC25 = "010-1234-5678";
    r.HJDOC26 = "a@b.kr";
    r.HJDOC31 = "사업";
    r.HJDOC32 = "2208162517";
    SaupRecords(data()).Save("7", "", r);
    const TSaupRecord v = *SaupRecords(data()).Find("7", "");
    const QStringList got = {v.HJDOC01, v.HJDOC12, v.HJDOC34, v.HJDOC04, v.HJDOC03, v.HJDOC05, v.HJDOC06,
                             v.HJDOC07, v.HJDOC09, v.HJDOC24, v.HJDOC25, v.HJDOC26, v.HJDOC31, v.HJDOC32};
    EXPECT_EQ(got, QStringList({"         7", "220-81-62517", "000-00-00000", "홍길동", "가나상사", "서울 중구",
                                "1층", "도소매", "식품", "김담당", "010-1234-5678       ", "a@b.kr", "사업",
                                "2208162517"}));
}

// What the picker does with a typed text: blanks go, "/" is a number, the
// rest reaches the query as a literal only.
TEST(SaupSeekText, BlankNumberOrQuery) {
    using K = SaupSeek::Kind;
    struct Case {
        const char* typed;
        K kind;
        const char* value;
    };
    for (const Case& c : {Case{"/7", K::Number, "         7"},
                          Case{" / 7 ", K::Number, "         7"},
                          Case{"/", K::Blank, ""},
                          Case{"   ", K::Blank, ""},
                          Case{"\"", K::Blank, ""},
                          Case{"\"-\"", K::Blank, ""},
                          Case{"220-81 62517", K::Text, "\"2208162517\" $ HJDOC65"},
                          Case{"가\"나", K::Text, "\"가나\" $ HJDOC65"},
                          Case{"a\") .or. (\"", K::Text, "\"a).or.(\" $ HJDOC65"}}) {
        SCOPED_TRACE(c.typed);
        const SaupSeek s = SaupSeekOf(QString::fromUtf8(c.typed));
        EXPECT_EQ(s.kind, c.kind);
        EXPECT_EQ(s.value, QString::fromUtf8(c.value));
    }
}
