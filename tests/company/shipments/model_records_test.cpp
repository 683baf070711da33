// The shipment rows without a window: the search text both writers build,
// the import's row against a real table, the searches' and the report's
// queries, and this PC's captions.
#include "model_support.h"

#include "platform/ini/inifile.h"
#include "platform/text/cp949.h"

using namespace model_test;
using namespace qb::company;

namespace {

struct ModelRecords : ModelFixture {
    // The rows a query lets through, by their first serial number, in serial order.
    QStringList matching(const QString& query) {
        DataSet ds;
        open(ds);
        ds.setOrderTag("ZNMODEL01");
        ds.setQuery(query);
        return columnOf(ds, "ZNMODEL01");
    }
    qb::excel::RowOutcome import(qb::excel::ImportRun& run, DataSet& ds, const QStringList& cells) {
        return run.row(run.rows() + 2, [&] { return ImportModelRow(run, ds, modelSheetRow(cells)); });
    }
};

} // namespace

// The search text runs the fields together as their widths store them: blanks
// inside and after each value are gone, an over-long model is cut to its 44
// bytes first, and the map serial comes last.
TEST_F(ModelRecords, SearchTextOfTheStoredFields) {
    const QString longModel = QString(21, QChar(u'가')) + "XYZ"; // 42 + 3 bytes
    const struct {
        ModelValues row;
        QString expected;
    } cases[] = {
        {{{1, "SN 0001 A"}, {2, "SN 0009"}, {4, "LED 모니터 24"}, {5, "24 인치"}, {6, "한빛 수입"},
          {7, "        12"}, {8, "가나 상사"}, {9, "MAP 77"}},
         "SN0001ALED모니터2424인치한빛수입가나상사MAP77"},
        {{{1, "X1"}, {4, longModel}, {8, "다라"}}, "X1" + QString(21, QChar(u'가')) + "XY" + "다라"},
        {{{1, "   "}}, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ModelSearchText(modelEntry(c.row)), c.expected);
        add({c.row});
        EXPECT_EQ(stored("ZNMODEL66").last(), c.expected);
    }
    // The stored text is what the search looks for, typed with or without blanks.
    EXPECT_EQ(matching(ModelSeekQuery("SN 0001 ALED")), QStringList({"SN 0001 A"}));
    EXPECT_EQ(matching(ModelSeekQuery("상사 MAP")), QStringList({"SN 0001 A"}));
    EXPECT_EQ(ModelSeekQuery("   "), QString());
    EXPECT_EQ(ModelSeekQuery("\"\" "), QString());
    EXPECT_EQ(ModelSeekQuery("a\"b c"), "\"abc\" $ ZNMODEL66");
}

// The import's rows in sequence on one table, each with its outcome and
// what the table then holds.
TEST_F(ModelRecords, ImportRows) {
    using qb::excel::RowOutcome;
    const QString longFirst = "SN-" + QString(10, QChar(u'가')); // 23 bytes, the field keeps 22
    add({{{1, "A-10"}, {3, "2024.01.01"}, {4, "옛 모델"}, {7, "         1"}, {8, "가나"}}});
    DataSet ds;
    open(ds);
    const struct {
        const char* mode;
        QStringList cells;
        RowOutcome outcome;
    } rows[] = {
        // A blank first serial number is left out whatever the rest holds.
        {"over", {"  ", "B-2", "2024.03.05", "모델"}, RowOutcome::Blank},
        // "A-1" is not "A-10": a new row, not a duplicate.
        {"skip", {"A-1", "A-9", "2024-3-5", " 새 모델 ", "규격", "수입", "M1", "12", "다라 상사"}, RowOutcome::Added},
        {"skip", {"A-1", "A-99", "2024.04.04", "다른 모델"}, RowOutcome::Skipped},
        // "over" replaces the row of that number, all nine fields.
        {"over", {"A-10", "A-19", "2024/3/6", "바뀐 모델", "", "", "", "3", "마바"}, RowOutcome::Updated},
        // A serial number past its field is refused, never cut into another
        // range's number; under "over" no record is rewritten.
        {"skip", {longFirst, "", "2024.03.07"}, RowOutcome::Refused},
        {"over", {"SN-" + QString(10, QChar(u'가')) + "1", "", "2024.03.07"}, RowOutcome::Refused},
        {"skip", {"C-1", "SN-" + QString(20, QChar(u'0')), "2024.03.07"}, RowOutcome::Refused},
        {"skip", {"B-1", "", "2024.02.30"}, RowOutcome::Refused},
        {"skip", {"B-2", "", "", "", "", "", "", "12345678901"}, RowOutcome::Refused},
    };
    for (const auto& r : rows) {
        qb::excel::ImportRun run(r.mode, path("DVERR.TXT"));
        EXPECT_EQ(import(run, ds, r.cells), r.outcome) << r.mode << r.cells.join('|').toStdString();
    }
    ds.close();
    EXPECT_EQ(stored("ZNMODEL01"), QStringList({"A-10", "A-1"}));
    EXPECT_EQ(stored("ZNMODEL02"), QStringList({"A-19", "A-9"}));
    EXPECT_EQ(stored("ZNMODEL03"), QStringList({"2024.03.06", "2024.03.05"}));
    EXPECT_EQ(stored("ZNMODEL04"), QStringList({"바뀐 모델", "새 모델"}));
    EXPECT_EQ(stored("ZNMODEL07"), QStringList({"         3", "        12"}));
    EXPECT_EQ(stored("ZNMODEL08"), QStringList({"마바", "다라 상사"}));
    EXPECT_EQ(stored("ZNMODEL09"), QStringList({"", "M1"}));
    // The two-digit dealer code matches the company of that number, and the
    // imported row is found by every part of its search text.
    EXPECT_EQ(matching(ModelCompanyQuery("        12")), QStringList({"A-1"}));
    for (const char* text : {"A-1새", "새 모델", "규격", "수입", "다라상사", "M1"})
        EXPECT_TRUE(matching(ModelSeekQuery(text)).contains("A-1")) << text;
}

// The report's title and query for a day, a month and a period; a period
// that ends before it starts selects nothing; other companies never show.
TEST_F(ModelRecords, ReportRanges) {
    add({{{1, "R1"}, {3, "2024.03.05"}, {7, "         7"}},
         {{1, "R2"}, {3, "2024.03.20"}, {7, "         7"}},
         {{1, "R3"}, {3, "2024.04.01"}, {7, "         7"}},
         {{1, "R4"}, {3, "2024.03.05"}, {7, "         8"}}});
    const struct {
        int kind;
        const char *from, *to;
        const char* title;
        QStringList rows;
    } cases[] = {
        {1, "2024.03.05", "", "모델출고현황 ( 가나 상사, 일별:2024.03.05 )", {"R1"}},
        {2, "2024.03", "", "모델출고현황 ( 가나 상사, 월별:2024.03 )", {"R1", "R2"}},
        {3, "2024.03.10", "2024.04.01", "모델출고현황 ( 가나 상사, 기간별:2024.03.10 ~ 2024.04.01 )", {"R2", "R3"}},
        {3, "2024.04.01", "2024.03.01", "모델출고현황 ( 가나 상사, 기간별:2024.04.01 ~ 2024.03.01 )", {}},
    };
    for (const auto& c : cases) {
        const ModelReportRange r = ModelReportOf("         7", " 가나 상사  ", c.kind, c.from, c.to);
        EXPECT_EQ(r.title, QString::fromUtf8(c.title));
        EXPECT_EQ(matching(r.query), c.rows) << qPrintable(r.query);
    }
    EXPECT_EQ(ModelReportOf("         7", "가나", 0, "", "").query, QString());
}

// The captions: the defaults are written on first use; a field whose CHK is
// "Y" takes its own caption, one whose CHK is "N" keeps the usual one
// whatever its FLD holds.
TEST_F(ModelRecords, Captions) {
    ModelLabels l = LoadModelLabels();
    const qb::IniFile ini(xProgramLogFile("ZNMODEL.INI"));
    EXPECT_EQ(ini.readString("FORM", "FLD05"), "제조회사");
    EXPECT_EQ(ini.readString("FORM", "CHK05"), "N");
    EXPECT_EQ(l.caption(1), "*제품사양");
    EXPECT_EQ(l.title(1), "제품사양");
    EXPECT_FALSE(l.english[0]);

    l.own[1] = true;
    l.english[0] = true;
    l.text[2] = "아무거나";
    SaveModelLabels(l);
    l = LoadModelLabels();
    EXPECT_EQ(l.caption(1), "*제조회사");
    EXPECT_EQ(l.title(1), "제조회사");
    EXPECT_EQ(l.caption(2), "*수 입 원");
    EXPECT_EQ(l.title(2), "수 입 원");
    EXPECT_TRUE(l.english[0]);
}
