// The money ledger's three reports through the text-file target against
// golden files, their Excel captions, the template install, and the ledger's
// order and record kept over the two month reports.
#include "coin_support.h"
#include "../report_support.h"

#include "common/files.h"
#include "core/kit/kit_test_util.h"
#include "core/kit/xEdit.h"
#include "ledgers/cashbook/TFormCoinMain.h"
#include "ledgers/cashbook/TFormZNScope93.h"
#include "ledgers/cashbook/TZNPrt91.h"
#include "ledgers/cashbook/TZNPrt92.h"
#include "ledgers/cashbook/TZNPrt97.h"

#include <QCheckBox>
#include <QRadioButton>

using namespace coin_test;
using qb::ledgers::TZNPrt91;

namespace {

struct CoinReports : CoinFixture, ReportOutput {
    CoinReports() : ReportOutput(path("report.txt")) {
        // March and May of 2016 with April missing; June lies past the period.
        fill({2016, 3}, {{"01", "이월", "", 0, 50000},
                         {"15", "매출", "현금", 0, 11000, true, 1000},
                         {"20", "식대", "점심", 8000, 0, false, 0, "법인카드"},
                         {"20", "식대비", "회식", 22000, 0, true, 2000},
                         {"31", "매출", "카드", 0, 5500, true, 500}});
        fill({2016, 5}, {{"05", "식대", "점심", 7000, 0},
                         {"10", "임대료", "5월분", 330000, 0, true, 30000},
                         {"11", "매출", "현금", 0, 99000}});
        fill({2016, 6}, {{"01", "매출", "현금", 0, 1}});
        for (CoinMonth m : {CoinMonth{2016, 3}, CoinMonth{2016, 5}}) {
            DataSet ds;
            qb::ledgers::OpenCoinMonth(data(), ds, m, true);
            EXPECT_TRUE(qb::ledgers::RecomputeCoinMonth(ds).done);
        }
    }
    // The period report of 2016.03.15 to 2016.05.10 to a text file.
    QString period(const char* vat, const char* noSummary, const char* noRemark, const char* noBalance,
                   const QString& summaryFilter = {}) {
        TZNPrt91 r;
        r.DataFolder = data();
        r.FromDate = "2016.03.15";
        r.ToDate = "2016.05.10";
        r.VatChoice = vat;
        r.NoSummaryTotals = noSummary;
        r.NoRemarkTotals = noRemark;
        r.NoBalance = noBalance;
        r.SummaryFilter = summaryFilter;
        r.AskRange = true;
        script.steps = {ReportScript::answer(Qt::Key_F7, "처음부터")};
        r.Execute("기간별 금전관리");
        return textOut();
    }
};

} // namespace

// Every entry of the period with both subtotal lists and the balance; April
// has no table and gets none.
TEST_F(CoinReports, PeriodWithSubtotalsAndBalance) {
    expectGolden(period("3", "N", "N", "N"), "znprt91_all.txt");
    EXPECT_FALSE(QFile::exists(data() + "/COIN/DB201604.DBF"));
    EXPECT_TRUE(QFile::exists(data() + "/sys/ZNPRT#91.TXT")); // ours, installed
}

// VAT entries only, no subtotals, no balance; then the entries without VAT
// with the summary subtotals only (no VAT lines at the end).
TEST_F(CoinReports, PeriodByVatChoice) {
    expectGolden(period("1", "Y", "Y", "Y"), "znprt91_vat.txt");
    expectGolden(period("2", "N", "Y", "N"), "znprt91_novat.txt");
    EXPECT_FALSE(QFile::exists(data() + "/COIN/DB201604.DBF"));
}

// A summary filter takes the summary as it is: "식대비" does not pass "식대".
TEST_F(CoinReports, PeriodWithASummaryFilter) {
    const QString out = period("3", "Y", "Y", "N", "식대");
    expectGolden(out, "znprt91_filter.txt");
    EXPECT_FALSE(out.contains("식대비"));
}

// Totals by summary over a month of one entry, and the detail by summary with
// three entries of one summary; the ledger's order and record come back.
TEST_F(CoinReports, MonthReportsFromTheLedger) {
    fill({2024, 5}, {{"07", "매출", "현금", 0, 12500}});
    fill({2024, 4}, {{"03", "식대", "점심", 9000, 0, false, 0, "카드"},
                     {"01", "식대", "아침", 6000, 0},
                     {"09", "식대", "저녁", 12000, 0, true, 1091},
                     {"02", "매출", "", 0, 40000}});
    qb::ledgers::TFormCoinMain w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    script.steps = {ReportScript::answer(Qt::Key_F7, "처음부터")};
    pressKey(&w, Qt::Key_F9);
    expectGolden(textOut(), "znprt92_one.txt");

    w.SetMonth({2024, 4});
    w.Table().setOrderTag("ZNB03");
    w.Table().goTop();
    w.Table().skip(2); // blank, 아침, 저녁
    w.ShowCurrent();
    const qint64 place = w.Table().recNo();
    script.steps = {ReportScript::answer(Qt::Key_F7, "처음부터")};
    activate(&w);
    pressKey(&w, Qt::Key_F10);
    expectGolden(textOut(), "znprt97_three.txt");
    EXPECT_EQ(w.Table().tagName(w.Table().order()), "ZNB03");
    EXPECT_EQ(w.Table().recNo(), place);
    EXPECT_EQ(w.xEditZNB03->Text(), "저녁");
    w.close();
}

// The Excel target: the captions first, then one row per entry printed.
TEST_F(CoinReports, ExcelRowsOfThePeriod) {
    TZNPrt91 r;
    r.DataFolder = data();
    r.FromDate = "2016.03.15";
    r.ToDate = "2016.05.10";
    r.VatChoice = "1";
    script.steps = {ReportScript::answer(Qt::Key_F9, "처음부터")};
    r.Execute("기간별 금전관리");
    ASSERT_EQ(script.exports.size(), 1);
    const QList<QStringList>& rows = script.exports[0].rows;
    EXPECT_EQ(rows.value(0),
              QStringList({"적요일", "적요", "비고", "기타사항", "지출", "수입", "잔액", "부가세"}));
    ASSERT_EQ(rows.size(), 5);
    EXPECT_EQ(rows[1].value(0), "2016.03.15");
    EXPECT_EQ(rows[4].value(0), "2016.05.10");
    EXPECT_EQ(rows[4].value(4).trimmed(), "330,000");
}

// Our template goes into <data>\sys only when the shop has none; a shop's own
// is printed as it stands.
TEST_F(CoinReports, TheShopsOwnTemplateIsUsed) {
    QDir().mkpath(path("sys"));
    QByteArray own;
    for (int i = 1; i <= 7; ++i)
        own += "\r\n";
    own += "ENTRY .ZNB01 .ZNB02\r\n";
    writeFile(path("sys/ZNPRT#91.TXT"), own);
    const QString out = period("3", "Y", "Y", "Y");
    EXPECT_EQ(out.split("\r\n").filter("ENTRY").size(), 6);
    EXPECT_TRUE(out.contains("ENTRY 2016.03.15 매출"));
    EXPECT_EQ(fileBytes(path("sys/ZNPRT#91.TXT")), own);
}

// A period in which no month has a table says so and prints nothing.
TEST_F(CoinReports, APeriodWithoutMonths) {
    TZNPrt91 r;
    r.DataFolder = data();
    r.FromDate = "2015.01.01";
    r.ToDate = "2015.12.31";
    r.Execute("기간별 금전관리");
    EXPECT_EQ(messages.texts(), QStringList{TZNPrt91::NoMonthText()});
    EXPECT_EQ(script.dialogs, 0);
    EXPECT_FALSE(QFile::exists(data() + "/COIN/DB201501.DBF"));
}

// A first period report takes every entry.
TEST_F(CoinReports, RangeDialogStartsOnAllEntries) {
    qb::ledgers::TFormZNScope93 d;
    d.FromDate = "2024.05.01";
    d.ToDate = "2024.05.31";
    whenModalOf<qb::ledgers::TFormZNScope93>([](qb::ledgers::TFormZNScope93* s) {
        EXPECT_TRUE(s->RadioButtonAll->isChecked());
        pressKey(s, Qt::Key_F12);
    });
    d.exec();
    EXPECT_EQ(d.VatChoice, "3");
}

// The range dialog reads its choices from [ZNScope93] and writes them back on
// close; the filters are taken as stored, "_" standing for none.
TEST_F(CoinReports, RangeDialogKeepsItsChoices) {
    xWriteString("ZNScope93", "NOZNB02", "N");
    xWriteString("ZNScope93", "BUGA", "2");
    xWriteString("ZNScope93", "SCOPE02", "Tax");
    qb::ledgers::TFormZNScope93 d;
    d.FromDate = "2024.05.01";
    d.ToDate = "2024.05.31";
    whenModalOf<qb::ledgers::TFormZNScope93>([](qb::ledgers::TFormZNScope93* s) {
        EXPECT_FALSE(s->CheckBoxNoZNB02->isChecked());
        EXPECT_TRUE(s->CheckBoxNoZNB03->isChecked());
        EXPECT_TRUE(s->RadioButtonNoVat->isChecked());
        EXPECT_EQ(s->xEditZNB02->Text(), "Tax");
        EXPECT_EQ(s->xEditZNB03->Text(), "_");
        EXPECT_EQ(s->xEditFrom->Text(), "2024.05.01");
        s->CheckBoxNoZNB13->setChecked(false);
        pressKey(s, Qt::Key_F12);
    });
    d.exec();
    EXPECT_TRUE(d.Accepted);
    EXPECT_EQ(d.VatChoice, "2");
    EXPECT_EQ(d.NoSummaryTotals, "N");
    EXPECT_EQ(d.NoRemarkTotals, "Y");
    EXPECT_EQ(d.NoBalance, "N");
    EXPECT_EQ(d.SummaryFilter, "Tax");
    EXPECT_EQ(d.RemarkFilter, "");
    EXPECT_EQ(d.ToDate, "2024.05.31");
    EXPECT_EQ(xReadString("ZNScope93", "NOZNB13", "Y"), "N");
    // Cancelled: not accepted, still written.
    qb::ledgers::TFormZNScope93 again;
    whenModalOf<qb::ledgers::TFormZNScope93>([](qb::ledgers::TFormZNScope93* s) {
        s->RadioButtonVat->setChecked(true);
        pressKey(s, Qt::Key_Escape);
    });
    again.exec();
    EXPECT_FALSE(again.Accepted);
    EXPECT_EQ(xReadString("ZNScope93", "BUGA", "1"), "1");
}
