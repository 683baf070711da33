// The lists of issued documents (by period, by company, with item lines)
// through their dialog to a text file and to Excel.
#include "tax_print_support.h"
#include "core/print_qstring.h"

#include "billing/taxdocs/TZNPrt51.h"
#include "billing/taxdocs/TZNPrt52.h"
#include "billing/taxdocs/TZNPrt53.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

struct TaxLists : ::testing::Test, TaxPrintFixture {
    TaxLists() {
        addFour();
        // A second document of the third one's company, without lines.
        TaxDocument e = document("1000-00005");
        e.date = "2013.05.25";
        e.party.bizNo = "987-65-43210";
        e.party.name = "푸른들영농조합법인";
        e.supply = 100000;
        e.vat = 10000;
        e.total = 110000;
        add(e);
    }

    // The list over the filter to a text file, CR LF as LF.
    QString listText(qb::billing::TaxIssueList& list, const QString& filter, Qt::Key key = Qt::Key_F7) {
        chosenFile = path("list.txt");
        QFile::remove(chosenFile);
        script.steps = {ReportScript::answer(key)};
        list.Filter = filter;
        list.Execute("세금계산서 발행내역");
        return qb::cp949::decode(fileBytes(chosenFile)).replace("\r\n", "\n");
    }
};

} // namespace

TEST_F(TaxLists, PeriodListAsTextFile) {
    TZNPrt51 list;
    expectGolden("list51.txt", listText(list, ""));
    EXPECT_EQ(script.dialogs, 1);
}

// Two groups: the business number on the first document of each, a subtotal
// after each (the last one too, whatever the company choice), and the grand
// totals over all five.
TEST_F(TaxLists, CompanyListGroupsByBusinessNumber) {
    TZNPrt52 list;
    const QString text = listText(list, "");
    expectGolden("list52.txt", text);
    EXPECT_EQ(text.count("123-45-67890"), 1);
    EXPECT_EQ(text.count("987-65-43210"), 1);
    EXPECT_EQ(text.count("소    계"), 2);
    EXPECT_TRUE(text.contains("총 합 계   건수:   5")) << qPrintable(text);
}

TEST_F(TaxLists, ItemListShowsTheLinesOfEachDocument) {
    TZNPrt53 list;
    const QString text = listText(list, "ZNTAX01 >= \"1000-00004\"");
    expectGolden("list53.txt", text);
    // The fifth document has no lines: its number and total (lines 10 and 11) only.
    const QStringList lines = text.split('\n');
    const qsizetype fifth = lines.indexOf(QRegularExpression("^ +1000-00005 .*"));
    ASSERT_GT(fifth, 0) << qPrintable(text);
    EXPECT_TRUE(lines[fifth - 1].trimmed().startsWith("-----")); // line 10 right after the fourth's
    EXPECT_FALSE(text.contains("2013.05.25"));
}

// A filter that matches nothing: the page header, the end lines with zero
// totals and the page foot.
TEST_F(TaxLists, NothingToList) {
    TZNPrt51 list;
    const QStringList lines = listText(list, "ZNTAX02 > \"2099\"").split('\n');
    ASSERT_GE(lines.size(), 10);
    EXPECT_EQ(lines[1].trimmed(), "세금계산서 발행내역");
    EXPECT_EQ(lines[3].simplified(), "출력일자 : 2013.05.20 쪽 : 1");
    EXPECT_EQ(lines[7].simplified(), "합 계 0 0 0");
    EXPECT_EQ(lines.size(), 11); // the foot's empty last line ends the file
}

TEST_F(TaxLists, ExcelRowsCarryTheTitles) {
    TZNPrt51 list;
    listText(list, "", Qt::Key_F9);
    ASSERT_EQ(script.exports.size(), 1);
    const QList<QStringList> rows = script.exports[0].rows;
    ASSERT_EQ(rows.size(), 6);
    EXPECT_EQ(rows[0].mid(0, 5), (QStringList{"문서번호", "발행일자", "업체번호", "사업자번호", "업체명"}));
    EXPECT_TRUE(rows[0].contains("합계금액"));
    EXPECT_EQ(rows[1][0], "1000-00001");
}
