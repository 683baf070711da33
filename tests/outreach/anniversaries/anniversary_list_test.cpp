// The anniversary list: the yearly recomputation of this year's dates, ages
// and addressee copies, the default list, ranges and quick search.
#include "anniversary_list_support.h"

#include <QFile>

using namespace qb::outreach;
using namespace anniversary_list;
using qb::tables::DataSet;

namespace {

TEST_F(ListFixture, RecomputationGivesThisYearsDatesAgesAndTheOwnersCurrentCopy) {
    const TDMRecomputeResult r = recompute();
    EXPECT_EQ(r.Written, 6);
    EXPECT_EQ(r.Unconverted, 0);
    EXPECT_EQ(rows({"ZNMS00", "ZNDM05", "ZNDM06", "ZNDM04", "ZNDM13"}).join('\n').toStdString(),
              QStringList({"         1|2025.05.05|2025.04.08| 46|M", "         1|2025.10.06|2025.08.15| 56|M",
                           "         2|2025.01.19|2024.12.20| 66|M", "         2|2023.05.29|2023.04.10|  3|M",
                           "         9|2025.04.03|2025.03.06| 36|M", "         1|2025.06.01|2025.05.06| 31|C",
                           "||||"})
                  .join('\n').toStdString());
    // The owner's current name and addressee; the gone owner's row keeps its
    // texts and gets no labels and no texts; the company row is never given
    // the customer's of the same number (no company table here: it keeps its
    // copy as stored); the row without owner is untouched.
    EXPECT_EQ(rows({"ZNMS06", "ZNDM09", "ZNDM11", "ZNDM12", "ZNDM31", "ZNDM32", "ZNDM33", "ZNDM39", "ZNDM49"})
                  .join('\n').toStdString(),
              QStringList({"고객갑|02-123-4567|010-1234-5678|VIP|123-456|서울시 가나구|다라동 12|2|1",
                           "고객갑|02-123-4567|010-1234-5678|VIP|123-456|서울시 가나구|다라동 12|2|1",
                           "고객을|02-123-4567|010-2222-3333|일반|123-456|서울시 가나구|다라동 12|3|1",
                           "고객을|02-123-4567|010-2222-3333|일반|123-456|서울시 가나구|다라동 12|3|1",
                           "옛고객||010-9999-0000|||||0|0", "회사갑||010-7777-0000|||||1|1", "주인없음||||||||"})
                  .join('\n').toStdString());
}

// Each kind is looked up in its own owners' table: with a company table given
// too, the company row takes the company's copy, the customers' rows the
// customers'.
TEST_F(ListFixture, EachKindTakesItsOwnOwnersCopy) {
    DataSet ms, qbm, corp;
    OpenZNMS(data(), ms, false, false);
    OpenQBM(data(), qbm, false, false);
    qbm.setOrderTag("QBM01");
    OpenQBM(data(), corp, false, false);
    corp.setOrderTag("QBM01");
    const auto fillCompany = [](DataSet&, const QString& number, aDMRecord& rec) {
        rec = {};
        rec[0] = "회사" + number.trimmed();
        rec[4] = "031-000-0000";
        rec[15] = "1";
        rec[16] = "1";
    };
    RecomputeAnniversaries(ms, {{"M", &qbm, qb::orders::FillGuestDMRecord}, {"C", &corp, fillCompany}}, 2025);
    EXPECT_EQ(rows({"ZNMS01", "ZNMS06", "ZNDM11", "ZNDM39"}, "ZNMS01 = \"C\" .or. ZNMS01 = \"M         1\""),
              QStringList({"M         1|고객갑|010-1234-5678|2", "M         1|고객갑|010-1234-5678|2",
                           "C         1|회사1|031-000-0000|1"}));
}

TEST_F(ListFixture, ASecondRecomputationChangesNothing) {
    recompute();
    QFile f(path("ZNMS.DBF"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray once = f.readAll();
    f.close();
    recompute();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), once);
}

TEST_F(ListFixture, RangesNarrowTheListUntilItStartsAgain) {
    recompute();
    DataSet ds;
    OpenZNMS(data(), ds, false, false);
    auto count = [&](const QString& filter) {
        ds.setQuery(filter);
        return ds.count();
    };
    const QString all = DMDefaultFilter();
    EXPECT_EQ(count(all), 6);
    const TDMRange march{"2025.03.01", "2025.03.31", "", ""};
    const TDMRange april{"2025.04.01", "2025.04.30", "", ""};
    EXPECT_EQ(count(DMRangeFilter(all, march)), 0);
    EXPECT_EQ(count(DMRangeFilter(DMRangeFilter(all, march), april)), 0);
    EXPECT_EQ(count(DMRangeFilter(all, april)), 1);
    // A quote typed into the content cannot end the literal.
    EXPECT_EQ(count(DMRangeFilter(all, {"2025.01.01", "2025.12.31", "생일\"기념", ""})),
              count(DMRangeFilter(all, {"2025.01.01", "2025.12.31", "생일기념", ""})));
    EXPECT_EQ(count(DMRangeFilter(all, {"2025.01.01", "2025.12.31", "생일기념", "VIP"})), 1);
    EXPECT_EQ(DMRangeTitle({"2025.04.01", "2025.04.30", " 생일기념 ", ""}), "2025.04.01~2025.04.30 / 생일기념");
    EXPECT_EQ(DMRangeTitle(april), "2025.04.01~2025.04.30");
}

TEST_F(ListFixture, TheStoredRangeReadsTheBlankMarkerAsBlank) {
    // First use: this month and no content, so that confirming it lists the month.
    TDMRange r = LoadDMRange(QDate(2025, 4, 17));
    EXPECT_EQ(r.FromDate, "2025.04.01");
    EXPECT_EQ(r.ToDate, "2025.04.31");
    EXPECT_EQ(r.Content, "");
    EXPECT_EQ(r.CustomerClass, "");
    recompute();
    DataSet ds;
    OpenZNMS(data(), ds, false, false);
    ds.setQuery(DMRangeFilter(DMDefaultFilter(), r));
    EXPECT_EQ(ds.count(), 1);

    SaveDMRange({"2025.05.01", "2025.05.31", "생일기념", "VIP"});
    r = LoadDMRange(QDate(2025, 4, 17));
    EXPECT_EQ(r.FromDate, "2025.05.01");
    EXPECT_EQ(r.Content, "생일기념");
    EXPECT_EQ(r.CustomerClass, "VIP");
    SaveDMRange({"2025.05.01", "2025.05.31", "_", ""});
    EXPECT_EQ(LoadDMRange(QDate(2025, 4, 17)).Content, "");
}

TEST(AnniversaryListColumns, FlagsInWords) {
    const struct {
        const char* flag;
        const char* mail;
        const char* sms;
    } cases[] = {{"0", "제외", "제외"}, {"1", "직장", ""},  {"2", "자택", ""},
                 {"3", "모두", ""},     {"7", "오류", ""},  {"", "오류", ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(DMMailText(c.flag), c.mail) << c.flag;
        EXPECT_EQ(DMSmsText(c.flag), c.sms) << c.flag;
    }
    EXPECT_EQ(DMSelectText("0042", "0042"), "선택");
    EXPECT_EQ(DMSelectText("0042", "0043"), "");
    EXPECT_EQ(DMSelectText("    ", ""), "");
}

TEST_F(ListFixture, QuickSearchItems) {
    recompute();
    DataSet ds;
    OpenZNMS(data(), ds, false, false);
    const TDMSeek number = DMSeekQuery(1, " 2 ");
    EXPECT_EQ(number.Key, "         2");
    ds.setOrderTag(number.Tag);
    EXPECT_TRUE(ds.seek(number.Key));
    auto matches = [&](int item, const QString& text) {
        const TDMSeek s = DMSeekQuery(item, text);
        ds.setOrderTag(s.Tag);
        ds.setQuery(s.Filter);
        QStringList names;
        for (ds.goTop(); !ds.eof(); ds.skip(1))
            names << ds.fieldTrim("ZNMS06");
        ds.setQuery(QString());
        return names;
    };
    EXPECT_EQ(matches(2, "객을"), QStringList({"고객을", "고객을"}));
    // The note, not the name, holds "꽃".
    EXPECT_EQ(matches(3, "꽃"), QStringList("고객을"));
    EXPECT_EQ(matches(3, "고객"), QStringList());
    EXPECT_EQ(matches(4, "2025.10.06"), QStringList("고객갑"));
}

} // namespace
