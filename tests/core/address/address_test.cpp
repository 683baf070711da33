// Addresses typed by the user: district split, name/count lists, and the
// road-name lookup of a lot-number address.
#include "core/address/xModuleAddress.h"
#include "core/module/xModuleQuery.h"
#include "core/kit/memory_table.h"

#include "core/print_qstring.h"

#include <gtest/gtest.h>

using qb::address::matchInTable;
using qb::address::zipMatchPlan;

// Postcodes: the five digits as they are, six digits with their hyphen, a
// five-digit code an old "999-999" mask broke up whole again; the rest as typed.
TEST(PostCodeForm, BothFormsAndWhatIsNeither) {
    const struct {
        const char* in;
        const char* form;
        bool whole;
    } cases[] = {
        {"16489", "16489", true},
        {" 06300 ", "06300", true},
        {"164-89", "16489", true},
        {"123456", "123-456", true},
        {"123-456", "123-456", true},
        {"", "", false},
        {"1648", "1648", false},
        {"16-489", "16-489", false},
        {"1234567", "1234567", false},
        {"12a45", "12a45", false},
        {"-", "-", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(xPostCodeForm(QString::fromUtf8(c.in)), QString::fromUtf8(c.form)) << c.in;
        EXPECT_EQ(xIsPostCode(xPostCodeForm(QString::fromUtf8(c.in))), c.whole) << c.in;
    }
}

TEST(SplitAddress, PatternsOfAdministrativeWords) {
    struct Case {
        const char* address;
        const char* district;
        const char* rest;
    } cases[] = {
        // 시 구 동, three cuts.
        {"서울시 강남구 역삼동 123-4 현대빌딩", "서울시 강남구 역삼동", "123-4 현대빌딩"},
        // 구 동: two cuts, then the blank after the second word is dropped.
        {"강남구 역삼동 123", "강남구 역삼동", "123"},
        {"서울시 중구 을지로2가 100", "서울시 중구 을지로2가", "100"},
        {"경기도 화성시 봉담읍 상리 55", "경기도 화성시 봉담읍", "상리 55"},
        {"홍천군 홍천읍 연봉리 55", "홍천군 홍천읍 연봉리", "55"},
        // The cut comes after the syllable's first occurrence, even inside a word.
        {"시흥시 정왕동 1", "시흥시 정왕동", "1"},
        // The words may come in any order; a syllable missing from what remains cuts nothing.
        {"역삼동 강남구 서울시 5", "역삼동 강남구 서울시", "5"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(xSplitAddress(QString::fromUtf8(c.address), 1), QString::fromUtf8(c.district)) << c.address;
        EXPECT_EQ(xSplitAddress(QString::fromUtf8(c.address), 2), QString::fromUtf8(c.rest)) << c.address;
    }
}

TEST(SplitAddress, WithoutAdministrativeWordsCutsAt40BytesOnACharacterBoundary) {
    // "a" and 25 syllables: byte 40 falls inside the 20th syllable, which goes to the rest.
    const QString address = QStringLiteral("a") + QString(25, QChar(0xAC00));
    EXPECT_EQ(xSplitAddress(address, 1), QStringLiteral("a") + QString(19, QChar(0xAC00)));
    EXPECT_EQ(xSplitAddress(address, 0), QString(6, QChar(0xAC00)));
    EXPECT_EQ(xSplitAddress(QStringLiteral("Main Street 12"), 1), QStringLiteral("Main Street 12"));
    EXPECT_EQ(xSplitAddress(QStringLiteral("Main Street 12"), 2), QString());
}

TEST(SplitCounts, NamesAndCounts) {
    aPairs200 pairs;
    pairs[10] = QStringLiteral("old");
    xSplitCounts(QStringLiteral("김(2),곶감(3)"), false, pairs);
    EXPECT_EQ(pairs[0], QStringLiteral("김"));
    EXPECT_EQ(pairs[1], QStringLiteral("2"));
    EXPECT_EQ(pairs[2], QStringLiteral("곶감"));
    EXPECT_EQ(pairs[3], QStringLiteral("3"));
    EXPECT_EQ(pairs[4], QString());
    EXPECT_EQ(pairs[10], QString()) << "a new split leaves nothing of the last";

    // A blank ends the name first; the count in parentheses then has no name.
    xSplitCounts(QStringLiteral("김 (2)"), false, pairs);
    EXPECT_EQ(pairs[0], QStringLiteral("김"));
    EXPECT_EQ(pairs[1], QString());
    EXPECT_EQ(pairs[2], QString());

    // Kept blanks stay in the name; digits outside parentheses are part of it.
    xSplitCounts(QStringLiteral("햇 사과3kg(10),배(2)"), true, pairs);
    EXPECT_EQ(pairs[0], QStringLiteral("햇 사과3kg"));
    EXPECT_EQ(pairs[1], QStringLiteral("10"));
    EXPECT_EQ(pairs[2], QStringLiteral("배"));
}

TEST(SplitCounts, KeepsTheFirstHundredPairs) {
    QStringList entries;
    for (int i = 1; i <= 150; ++i)
        entries << QStringLiteral("n%1(%2)").arg(QChar('a' + i % 26)).arg(i);
    aPairs200 pairs;
    xSplitCounts(entries.join(QLatin1Char(',')), false, pairs);
    EXPECT_EQ(pairs[198], QStringLiteral("n") + QChar('a' + 100 % 26));
    EXPECT_EQ(pairs[199], QStringLiteral("100"));
}

TEST(ZipMatch, PlanOfALotNumberAddress) {
    struct Case {
        const char* address;
        const char* table;
        const char* key;
        const char* detail;
    } cases[] = {
        {"서울 강남구 역삼동 123-4 현대빌딩 101호", "ZIPSW", "강남구 역삼동 123 4", "현대빌딩 101호"},
        // "번지" is a blank; a lot number followed by more words gets the sub-number 0;
        // the numbered dong is looked up by its name.
        {"서울특별시 강남구 역삼1동 123번지 현대빌딩", "ZIPSW", "강남구 역삼동 123 0", "현대빌딩"},
        // A lot number at the end without "-" stays one word.
        {"경기 화성시 봉담읍 상리 55", "ZIPGG", "화성시 봉담읍 상리 55", ""},
        {"충청북도 청주시 상당구 북문로1가 1-1", "ZIPCB", "청주시 상당구 북문로1가 1 1", ""},
        {"  제주 제주시 연동 1-1  ", "ZIPJJ", "제주시 연동 1 1", ""},
        // No lot number: four district words, then the detail.
        {"부산 해운대구 우동 현대아파트 가동 나호 다", "ZIPBS", "해운대구 우동 현대아파트 가동", "나호 다"},
        // More than eight words: the detail keeps them all.
        {"서울 강남구 역삼동 1-2 a b c d e f", "ZIPSW", "강남구 역삼동 1 2", "a b c d e f"},
    };
    for (const Case& c : cases) {
        const auto plan = zipMatchPlan(QString::fromUtf8(c.address));
        ASSERT_TRUE(plan) << c.address;
        EXPECT_EQ(plan->table, QString::fromUtf8(c.table)) << c.address;
        EXPECT_EQ(plan->key, QString::fromUtf8(c.key)) << c.address;
        EXPECT_EQ(plan->detail, QString::fromUtf8(c.detail)) << c.address;
    }
    const auto plan = zipMatchPlan(QStringLiteral("부산 해운대구 우동 현대아파트 가동 나호 다"));
    EXPECT_EQ(plan->buildingKey, QStringLiteral("해운대구 우동"));
    EXPECT_EQ(plan->buildingName, QStringLiteral("현대"));
    EXPECT_EQ(plan->buildingDetail, QStringLiteral(" 가동 나호 다"));

    EXPECT_FALSE(zipMatchPlan(QStringLiteral("세종 조치원읍 1")));
    EXPECT_FALSE(zipMatchPlan(QStringLiteral("강남구 역삼동 1")));
}

namespace {
MemoryTable matchingTable() {
    MemoryTable t({{"SIDO", 14},
                   {"GUGUN", 20},
                   {"DONG", 20},
                   {"RI", 20},
                   {"GBON", 4},
                   {"GBU", 4},
                   {"DNAME", 40},
                   {"KBON", 5},
                   {"KBU", 5},
                   {"KNAME", 40},
                   {"ZIPCODE", 7},
                   {"ETC", 70}},
                  {{"ETC", {"ETC"}}});
    t.add({"서울특별시", "강남구", "역삼동", "", "12", "34", "테헤란로", "152", "0", "강남파이낸스센터",
           "135984", "강남구 역삼동 12 34"});
    t.add({"서울특별시", "강남구", "역삼동", "", "20", "0", "논현로", "85", "5", "", "135080",
           "강남구 역삼동 20 0"});
    t.add({"서울특별시", "강남구", "역삼동", "", "30", "1", "언주로", "7", "0", "현대빌라", "135081",
           "강남구 역삼동 30 1"});
    return t;
}
} // namespace

TEST(ZipMatch, LookupInTheMatchingTable) {
    MemoryTable t = matchingTable();
    QString a1, a2, post;

    ASSERT_TRUE(
        matchInTable(t, *zipMatchPlan(QStringLiteral("서울 강남구 역삼1동 12-34 3층")), a1, a2, post));
    EXPECT_EQ(a1, QStringLiteral("서울특별시 강남구 테헤란로 152"));
    EXPECT_EQ(a2, QStringLiteral("3층 (역삼동,강남파이낸스센터)"));
    EXPECT_EQ(post, QStringLiteral("135-984"));

    ASSERT_TRUE(matchInTable(t, *zipMatchPlan(QStringLiteral("서울 강남구 역삼동 20번지")), a1, a2, post));
    EXPECT_EQ(a1, QStringLiteral("서울특별시 강남구 논현로 85-5"));
    EXPECT_EQ(a2, QStringLiteral(" (역삼동)"));
    EXPECT_EQ(post, QStringLiteral("135-080"));

    // By building name when the lot is not in the table.
    ASSERT_TRUE(
        matchInTable(t, *zipMatchPlan(QStringLiteral("서울 강남구 역삼동 현대 2동 301호")), a1, a2, post));
    EXPECT_EQ(a1, QStringLiteral("서울특별시 강남구 언주로 7"));
    EXPECT_EQ(a2, QStringLiteral(" 2동 301호 (역삼동,현대빌라)"));
}

TEST(ZipMatch, AnotherLotNeverMatchesAndOutputsStay) {
    MemoryTable t = matchingTable();
    QString a1 = QStringLiteral("keep1"), a2 = QStringLiteral("keep2"), post = QStringLiteral("keep3");
    // Lot 12-3 is not in the table; 12-34 begins with the same text but is another lot.
    EXPECT_FALSE(matchInTable(t, *zipMatchPlan(QStringLiteral("서울 강남구 역삼동 12-3")), a1, a2, post));
    EXPECT_FALSE(
        matchInTable(t, *zipMatchPlan(QStringLiteral("서울 강남구 역삼동 없는빌딩 1")), a1, a2, post));
    EXPECT_EQ(a1, QStringLiteral("keep1"));
    EXPECT_EQ(a2, QStringLiteral("keep2"));
    EXPECT_EQ(post, QStringLiteral("keep3"));
}

TEST(QueryText, UserTextCannotLeaveItsLiteral) {
    EXPECT_EQ(xQuoted(QStringLiteral("역삼\" .or. \"x")), QStringLiteral("\"역삼 .or. x\""));
    EXPECT_EQ(xNoQuotes(QStringLiteral("\"\"")), QString());
}
