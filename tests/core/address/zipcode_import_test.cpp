// The imports of the postcode tables from the services' text files, and the
// lookup of a lot-number address in what the matching import wrote.
#include "core/print_qstring.h"
#include "core/tables/tables_support.h"

#include "core/address/ZipCodeTables.h"
#include "core/kit/xMessage.h"
#include "core/tables/uLibZN.h"
#include "core/module/xModule.h"
#include "core/address/xModuleAddress.h"
#include "platform/ini/inifile.h"
#include "platform/text/cp949.h"

#include <gtest/gtest.h>

using qb::tables::DataSet;
using namespace qb::zip;

namespace {

// Builds one '|' separated source line of 15 items, as parsePostalLine reads them. Items not set
// here stay empty but keep their bars, so the later positions hold. `bulk` (item 10) and `legal`
// (item 12) end up in the brackets of ETC, in the opposite order.
QString postalLine(const QString& code, const QString& sido, const QString& gugun, const QString& dong,
                   const QString& road, const QString& bulk = {}, const QString& legal = {}) {
    QStringList items(15);
    items[0] = code;
    items[2] = sido;
    items[3] = gugun;
    items[4] = dong;
    items[5] = "111";
    items[6] = road;
    items[10] = bulk;
    items[12] = legal;
    return items.join('|');
}

// Builds one line of the matching files, 23 items wide. Item 1 is fixed to 서울특별시 whatever file the
// line is written to, so a line put into another province's file still yields a Seoul address.
// `gbon`/`gbu` are the lot number that is looked up, `kbon`/`kbu` the road number that comes back.
QString matchLine(const QString& gugun, const QString& dong, const QString& gbon, const QString& gbu,
                  const QString& road, const QString& kbon, const QString& kbu, const QString& building,
                  const QString& zip) {
    QStringList items(23);
    items[1] = QStringLiteral("서울특별시");
    items[2] = gugun;
    items[3] = dong;
    items[6] = gbon;
    items[7] = gbu;
    items[9] = road;
    items[11] = kbon;
    items[12] = kbu;
    items[13] = building;
    items[19] = zip;
    return items.join('|');
}

// A program folder with an empty copy of the source files, so that a test writes only the lines it
// needs. The import refuses to start when a file is missing, which is why the empty ones must
// exist too.
struct ZipImport : TablesFixture {
    qb::kit::MessageScript messages;
    QString source = path("down");

    ZipImport() {
        QDir().mkpath(path("LOG"));
        // The data folder lies elsewhere: the matching tables must not go there.
        QDir().mkpath(path("data"));
        // The INI entries must be written before the loops below, because importFolder() takes the
        // folder from this file.
        qb::IniFile(path("LOG/ZNUSER.INI")).writeString("SERVER", "ServerName", path("data"));
        qb::IniFile(path("LOG/ZNUSER.INI")).writeString("ZIPCODE", "ImportFolder", source);
        QDir().mkpath(source + "/우편번호");
        QDir().mkpath(source + "/매칭자료");
        for (const QString& f : postalSourceFiles(importFolder()))
            writeLines(f, {});
        for (const MatchSource& m : matchSources(importFolder()))
            writeLines(m.file, {});
    }
    // Replaces the whole file with CP949 lines ending in CR LF; an empty list leaves an empty
    // file. It returns void because ASSERT_TRUE needs that, and a failed assertion leaves only
    // this function, not the calling test.
    static void writeLines(const QString& file, const QStringList& lines) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << file.toStdString();
        for (const QString& l : lines)
            f.write(qb::cp949::encode(l) + "\r\n");
    }
    // Order 0 is the order of the records in the file, so the list shows the sequence of the
    // import. The data set stays in that order afterwards.
    QStringList etcs(DataSet& ds) {
        ds.setOrder(0);
        return columnOf(ds, "ETC");
    }
};

} // namespace

TEST(ZipImportPostal, AddsEachRoadOnceAndKeepsRoadsThatOnlyBeginAlike) {
    ZipImport z;
    z.create(u"ZIPCODE", z.path("ZIPCODE"));
    const QStringList files = postalSourceFiles(importFolder());
    const QString gangnam =
        postalLine("135080", "서울특별시", "강남구", "", "테헤란로", "강남파이낸스센터", "역삼동");
    // Two identical lines and a road whose search text is the beginning of the first one's. The
    // longer text is stored first, so a comparison by beginning alone would wrongly take the
    // shorter for a duplicate.
    z.writeLines(files[0], {gangnam, gangnam, postalLine("135081", "서울특별시", "강남구", "", "테헤란로")});
    // Gyeonggi's file repeats a Seoul line and has a road that begins like another.
    z.writeLines(files[1], {gangnam, postalLine("445894", "경기도", "화성시", "봉담읍", "동화길", "", "상리"),
                            postalLine("445895", "경기도", "화성시", "봉담읍", "동화길"), "", " "});

    DataSet ds;
    OpenZIPCODE(xServerName(), ds, true, false);
    std::vector<std::pair<int, QString>> seen;
    ImportProgress progress;
    // Packs both numbers into one: file 1 of 13 gives 1 * 100 + 13 = 113.
    progress.onFile = [&](int n, int of, const QString& p) { seen.emplace_back(n * 100 + of, p); };
    const ImportOutcome out = ImportPostalFiles(ds, importFolder(), progress);
    ASSERT_TRUE(out.done);
    // Seoul's file adds 2 and skips 1, Gyeonggi's adds 2 and skips the Seoul line, which shows
    // that duplicates are found across files. The empty line and the blank one count as neither
    // added nor skipped.
    EXPECT_EQ(out.added, 4);
    EXPECT_EQ(out.skipped, 2);
    ASSERT_EQ(seen.size(), 13u);
    EXPECT_EQ(seen[0].first, 113);
    EXPECT_EQ(seen[12].second, files[12]);
    EXPECT_EQ(z.etcs(ds),
              (QStringList{QStringLiteral("강남구 테헤란로 (역삼동,강남파이낸스센터)"),
                           QStringLiteral("강남구 테헤란로"), QStringLiteral("화성시 봉담읍 동화길 (상리)"),
                           QStringLiteral("화성시 봉담읍 동화길")}));
    // Goes by record number: 1 is the first Seoul line, 3 the first one of Gyeonggi.
    ds.go(1);
    EXPECT_EQ(ds.fieldTrim("ZIPCODE"), "135-080");
    EXPECT_EQ(ds.fieldTrim("DDD"), "02");
    ds.go(3);
    EXPECT_EQ(ds.fieldTrim("DDD"), "031");
    EXPECT_EQ(ds.fieldTrim("BNAME"), QStringLiteral("상리"));
    EXPECT_EQ(z.messages.count(), 0);

    // Run again: emptied first, so the table holds the same records, not twice as many.
    ASSERT_TRUE(ImportPostalFiles(ds, importFolder()).done);
    EXPECT_EQ(ds.recCount(), 4);
    // etcs() had left order 0, so the 1 here is set by the import itself.
    EXPECT_EQ(ds.order(), 1);
}

TEST(ZipImportPostal, MissingFileOrTableInUseLeavesTheTable) {
    ZipImport z;
    z.create(u"ZIPCODE", z.path("ZIPCODE"));
    const QStringList files = postalSourceFiles(importFolder());
    z.writeLines(files[0], {postalLine("135080", "서울특별시", "강남구", "", "테헤란로")});
    DataSet ds;
    OpenZIPCODE(xServerName(), ds, true, false);
    ASSERT_TRUE(ImportPostalFiles(ds, importFolder()).done);
    ASSERT_EQ(ds.recCount(), 1);

    // The last file is missing: found before anything is emptied.
    QFile::remove(files[12]);
    // With the first file now empty, an import that went ahead would lose the one record; that it
    // is still there shows the check comes before any change.
    z.writeLines(files[0], {});
    EXPECT_FALSE(ImportPostalFiles(ds, importFolder()).done);
    EXPECT_EQ(z.messages.last(), QStringLiteral("파일누락 : ") + files[12]);
    EXPECT_EQ(z.etcs(ds), QStringList{QStringLiteral("강남구 테헤란로")});

    // Another window has the table open: it cannot be emptied.
    z.writeLines(files[12], {});
    DataSet other;
    OpenZIPCODE(xServerName(), other, false, false);
    // An order and a position that the failed import has to hand back. A successful one ends in
    // order 1, so order 2 tells the two apart.
    ds.setOrder(2);
    ds.goTop();
    EXPECT_FALSE(ImportPostalFiles(ds, importFolder()).done);
    EXPECT_EQ(ds.order(), 2);
    EXPECT_EQ(ds.recNo(), 1);
    EXPECT_EQ(z.messages.last(),
              QStringLiteral("ZIPCODE 데이타베이스 전체삭제가 실패하였습니다\r원인은 파일이 사용중입니다"));
    EXPECT_TRUE(ds.active());
    EXPECT_EQ(z.etcs(ds), QStringList{QStringLiteral("강남구 테헤란로")});
}

TEST(ZipImportMatch, WritesWhereTheLookupReads) {
    ZipImport z;
    const QList<MatchSource> sources = matchSources(importFolder());
    // The first line's dong is 역삼1동, but the lookup below asks for 역삼동: the import drops the
    // digit, so both lines fall under the same dong.
    z.writeLines(
        sources[0].file,
        {matchLine("강남구", "역삼1동", "12", "34", "테헤란로", "152", "0", "강남파이낸스센터", "135984"),
         matchLine("강남구", "역삼동", "20", "0", "논현로", "85", "5", "", "135080")});
    ASSERT_EQ(sources[15].table, "ZIPCB");
    z.writeLines(sources[15].file,
                 {matchLine("청주시", "북문로1가", "1", "1", "상당로", "69", "0", "청주시청", "360703")});

    const ImportOutcome out = ImportMatchFiles(xProgramDir(), importFolder());
    ASSERT_TRUE(out.done);
    EXPECT_EQ(out.added, 3);
    EXPECT_EQ(z.messages.count(), 0);
    // Sixteen tables with their index beside the program, none in the data folder.
    for (const MatchSource& m : sources) {
        EXPECT_TRUE(QFile::exists(z.path("ZIPCODE/" + m.table + ".DBF"))) << m.table.toStdString();
        EXPECT_TRUE(QFile::exists(z.path("ZIPCODE/" + m.table + ".NSX"))) << m.table.toStdString();
    }
    EXPECT_FALSE(QDir(z.path("data/ZIPCODE")).exists());

    QString a1, a2, post;
    // The lot 12-34 selects the record. The road number 152 with sub-number 0 is written as "152",
    // not "152-0". What follows the lot number, 3층, goes to the front of the second line, before
    // the dong and the building, and 135984 gets its dash.
    ASSERT_TRUE(xMatchZipCode(xProgramDir(), QStringLiteral("서울 강남구 역삼동 12-34 3층"), a1, a2, post));
    EXPECT_EQ(a1, QStringLiteral("서울특별시 강남구 테헤란로 152"));
    EXPECT_EQ(a2, QStringLiteral("3층 (역삼동,강남파이낸스센터)"));
    EXPECT_EQ(post, "135-984");
    // The province word picks the table and may be short (서울) or full (충청북도). The province in the
    // result comes from the record instead, here the 서울특별시 that matchLine puts into item 1.
    ASSERT_TRUE(xMatchZipCode(xProgramDir(), QStringLiteral("충청북도 청주시 북문로1가 1-1"), a1, a2, post));
    EXPECT_EQ(a1, QStringLiteral("서울특별시 청주시 상당로 69"));
    EXPECT_EQ(post, "360-703");

    // No table for the province word, or no match: false, outputs as they were.
    EXPECT_FALSE(xMatchZipCode(xProgramDir(), QStringLiteral("세종 조치원읍 1-1"), a1, a2, post));
    EXPECT_FALSE(xMatchZipCode(xProgramDir(), QStringLiteral("서울 강남구 역삼동 99-1"), a1, a2, post));
    // Still the postcode of the last successful lookup, 북문로1가 1-1.
    EXPECT_EQ(post, "360-703");
    // A table that was never imported, or was removed, makes the lookup fail quietly instead of
    // raising an error.
    QFile::remove(z.path("ZIPCODE/ZIPBS.DBF"));
    EXPECT_FALSE(xMatchZipCode(xProgramDir(), QStringLiteral("부산 해운대구 우동 1-1"), a1, a2, post));
}

// Both refusals must come before the first table is touched. The first source file is emptied
// after a good import, so a run that got as far as that table would wipe the lot the last lookup
// finds.
TEST(ZipImportMatch, MissingFileOrTableInUseChangesNothing) {
    ZipImport z;
    const QList<MatchSource> sources = matchSources(importFolder());
    z.writeLines(sources[0].file,
                 {matchLine("강남구", "역삼동", "12", "34", "테헤란로", "152", "0", "", "135984")});
    ASSERT_TRUE(ImportMatchFiles(xProgramDir(), importFolder()).done);

    QFile::remove(sources[7].file);
    z.writeLines(sources[0].file, {});
    EXPECT_FALSE(ImportMatchFiles(xProgramDir(), importFolder()).done);
    EXPECT_EQ(z.messages.last(), QStringLiteral("파일누락 : ") + sources[7].file);

    // The file is back, so the next refusal can only come from the open table.
    z.writeLines(sources[7].file, {});
    // One table held open is enough to stop the import of all sixteen. The message names ZIPDATA,
    // not the table in use.
    DataSet open(QStringLiteral("ZIPKB.DBF"));
    OpenZIPAREA(xProgramDir(), open, false, false);
    EXPECT_FALSE(ImportMatchFiles(xProgramDir(), importFolder()).done);
    EXPECT_EQ(z.messages.last(),
              QStringLiteral("ZIPDATA 데이타베이스 전체삭제가 실패하였습니다\r원인은 파일이 사용중입니다"));

    QString a1, a2, post;
    EXPECT_TRUE(xMatchZipCode(xProgramDir(), QStringLiteral("서울 강남구 역삼동 12-34"), a1, a2, post))
        << "the table imported first is still there";
}
