// The postcode tables' rules: area codes, search texts, source lines.
#include "common/tempdir.h"
#include "core/address/ZipCodeTables.h"
#include "platform/ini/inifile.h"

#include "core/print_qstring.h"

#include <gtest/gtest.h>

#include <QDir>

using namespace qb::zip;

// A row checks both functions with the same district, since they differ only in the form of the
// province name they accept. Some districts do not take their province's usual code: 광명시 and 과천시
// in 경기 give 02, 부천시 032, and 경산시 in 경북 gives 053. An unknown province gives "000".
TEST(ZipRules, AreaCodes) {
    struct Case {
        const char* province;
        const char* district;
        const char* shortCode; // AreaCodeShort
        const char* fullProvince;
        const char* fullCode; // AreaCodeFull
    } cases[] = {
        {"서울", "강남구", "02", "서울특별시", "02"}, {"경기", "광명시 철산동", "02", "경기도", "02"},
        {"경기", "과천시", "02", "경기도", "02"},     {"경기", "부천시원미구", "032", "경기도", "032"},
        {"경기", "수원시", "031", "경기도", "031"},   {"경북", "경산시", "053", "경상북도", "053"},
        {"경북", "포항시", "054", "경상북도", "054"}, {"제주", "제주시", "064", "제주특별자치도", "064"},
        {"세종", "", "044", "세종특별자치시", "000"}, {"평양", "중구", "000", "평안남도", "000"},
    };
    // The province and district are printed on failure, because the loop's line number alone would
    // not tell which row failed.
    for (const Case& c : cases) {
        EXPECT_EQ(AreaCodeShort(QString::fromUtf8(c.province), QString::fromUtf8(c.district)),
                  QString::fromUtf8(c.shortCode))
            << c.province << " " << c.district;
        EXPECT_EQ(AreaCodeFull(QString::fromUtf8(c.fullProvince), QString::fromUtf8(c.district)),
                  QString::fromUtf8(c.fullCode))
            << c.fullProvince << " " << c.district;
    }
    // The short form is no full name and the other way round.
    EXPECT_EQ(AreaCodeFull(QStringLiteral("서울"), QStringLiteral("강남구")), QStringLiteral("000"));
}

TEST(ZipRules, SearchTexts) {
    // 세종 is written out as 세종시, while 서울 below stays as it is. The parts are trimmed and joined
    // with one space.
    EXPECT_EQ(postEtc(QStringLiteral("세종 "), QStringLiteral(" 조치원읍"), QStringLiteral("원리"),
                      QStringLiteral("1~10")),
              QStringLiteral("세종시 조치원읍 원리 1~10"));
    // Empty and blank parts are left out together with their space, so no double or trailing space
    // gets into the search text.
    EXPECT_EQ(postEtc(QStringLiteral("서울"), QStringLiteral("강남구"), QString(), QStringLiteral("  ")),
              QStringLiteral("서울 강남구"));
    EXPECT_EQ(zipEtc(QStringLiteral("강남구 "), QStringLiteral(" "), QStringLiteral("테헤란로")),
              QStringLiteral("강남구 테헤란로"));
    EXPECT_EQ(zipEtc(QStringLiteral("화성시"), QStringLiteral("봉담읍"), QStringLiteral("동화길")),
              QStringLiteral("화성시 봉담읍 동화길"));
}

TEST(ZipRules, PostalServiceLine) {
    // Items 0 to 14 are read; a sixteenth is ignored.
    const PostalRecord r = parsePostalLine(QStringLiteral(
        "135080| 1 |서울특별시|강남구||116803122001|테헤란로|x|x|x|강남파이낸스센터|x| 역삼동 |x|x|extra"));
    // Six digits get a dash after the third.
    EXPECT_EQ(r.ZIPCODE, "135-080");
    EXPECT_EQ(r.SIDO, QStringLiteral("서울특별시"));
    EXPECT_EQ(r.GUGUN, QStringLiteral("강남구"));
    EXPECT_EQ(r.DONG, QString());
    EXPECT_EQ(r.DCODE, "116803122001");
    EXPECT_EQ(r.DNAME, QStringLiteral("테헤란로"));
    EXPECT_EQ(r.DR, QStringLiteral("강남파이낸스센터"));
    EXPECT_EQ(r.BNAME, QStringLiteral("역삼동"));
    // The brackets hold the legal dong (item 12) first and the building (item 10) second. The
    // empty DONG leaves no gap between district and road.
    EXPECT_EQ(r.ETC, QStringLiteral("강남구 테헤란로 (역삼동,강남파이낸스센터)"));
    // The line has no item for the area code; it follows from the province and district.
    EXPECT_EQ(r.DDD, "02");

    // Only seven items: the ones not there read as empty, and with neither dong nor building to
    // show, ETC has no brackets.
    const PostalRecord s = parsePostalLine(QStringLiteral("445894|0|경기도|화성시|봉담읍|1|동화길"));
    EXPECT_EQ(s.ZIPCODE, "445-894");
    EXPECT_EQ(s.ETC, QStringLiteral("화성시 봉담읍 동화길"));
    EXPECT_EQ(s.DDD, "031");
    EXPECT_EQ(s.DR, QString());

    // The five digits of the postcodes since 2015 are kept as they are.
    EXPECT_EQ(parsePostalLine(QStringLiteral("16489|0|경기도|수원시 팔달구||1|효원로")).ZIPCODE, "16489");
}

TEST(ZipRules, MatchingServiceLine) {
    QStringList items;
    // Two items more than the 23 that are read, so that item 23 below can show that the rest is
    // ignored.
    for (int i = 0; i < 25; ++i)
        items << QString();
    items[1] = QStringLiteral("서울특별시");
    items[2] = QStringLiteral("강남구");
    items[3] = QStringLiteral(" 역삼1동 ");
    items[6] = "12";
    items[7] = "34";
    items[9] = QStringLiteral("테헤란로");
    items[11] = "152";
    items[12] = "0";
    items[13] = QStringLiteral("강남파이낸스센터");
    items[19] = "135984";
    items[23] = "ignored";
    const MatchRecord r = parseMatchLine(items.join('|'));
    // The spaces around the name and the digit in it are gone: " 역삼1동 " becomes 역삼동, the name used
    // in a lot-number address.
    EXPECT_EQ(r.DONG, QStringLiteral("역삼동"));
    EXPECT_EQ(r.RI, QString());
    // The text holds district, dong and both lot numbers, separated by spaces rather than a dash.
    EXPECT_EQ(r.ETC, QStringLiteral("강남구 역삼동 12 34"));
    EXPECT_EQ(r.KNAME, QStringLiteral("강남파이낸스센터"));
    // Stays without a dash here, unlike the ZIPCODE of parsePostalLine.
    EXPECT_EQ(r.ZIPCODE, "135984");
    // The second argument is an upper limit, not a fixed size: 25 items are cut to 23, but a short
    // line is not filled up, and a bar at its end gives one more empty item.
    EXPECT_EQ(splitItems(items.join('|'), 23).size(), 23);
    EXPECT_EQ(splitItems("a|b|", 23), (QStringList{"a", "b", ""}));
}

TEST(ZipRules, SourceFiles) {
    ProgramDirFixture prog;
    // Without an INI entry the folder is ZIPCODE below the program folder. cleanPath evens out
    // differences in the spelling of the path.
    EXPECT_EQ(QDir::cleanPath(importFolder()), QDir::cleanPath(prog.path("ZIPCODE")));
    QDir(prog.path()).mkpath("LOG");
    // The entry is written after the first call and still takes effect, so importFolder() must not
    // keep its first answer.
    qb::IniFile(prog.path("LOG/ZNUSER.INI")).writeString("ZIPCODE", "ImportFolder", prog.path("down"));
    const QString folder = importFolder();
    EXPECT_EQ(QDir::cleanPath(folder), QDir::cleanPath(prog.path("down")));

    const QStringList postal = postalSourceFiles(folder);
    // ASSERT rather than EXPECT, since a shorter list would make the index 12 below run past its
    // end.
    ASSERT_EQ(postal.size(), 13);
    EXPECT_TRUE(postal[0].endsWith(QStringLiteral("/우편번호/20120119_서울특별시.txt")));
    EXPECT_TRUE(postal[12].endsWith(QStringLiteral("/우편번호/20120119_광주광역시.txt")));

    const QList<MatchSource> match = matchSources(folder);
    ASSERT_EQ(match.size(), 16);
    EXPECT_TRUE(match[0].file.endsWith(QStringLiteral("/매칭자료/서울_대표지번(우편번호포함).txt")));
    // File and table are paired by position, and the import tests rely on Seoul being first and
    // ZIPCB last.
    EXPECT_EQ(match[0].table, "ZIPSW");
    EXPECT_EQ(match[15].table, "ZIPCB");
}
