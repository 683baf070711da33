// The month sheets of the two summaries: our templates installed into a data
// folder without them, the text-file target against golden files, the PDF
// target, a month (and a table) without data, and a shop's own template.
#include "summaries_support.h"

#include "common/files.h"
#include "common/tools.h"
#include "core/report/report_script.h"

#include "core/kit/xFileDialog.h"
#include "core/report/xPrtPageSetUpState.h"
#include "orders/summaries/TQBPrt41.h"
#include "orders/summaries/TQBPrt42.h"
#include "platform/text/cp949.h"

#include <QDir>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

struct Sheets : ::testing::Test, SummaryFixture {
    qb::kit::FileDialogScript files;
    Sheets() {
        qb::report::setPrinterSource([] { return qb::report::PrinterList{}; });
        QDir(path("sys")).removeRecursively(); // a data folder as a shop moves it over, without our templates
    }
    ~Sheets() override { qb::report::setPrinterSource({}); }

    // Prints a month's sheet to `target` (F7 text file, F5 the PDF file of the printer list).
    void print(int sheet, const QString& month, Qt::Key key, const QString& file) {
        ReportScript script;
        script.steps = {ReportScript::answer(key)};
        files.answer(path(file));
        const qb::orders::SummaryMonth m(month);
        if (sheet == 41) {
            TQBPrt41 p;
            p.DateFrom = m.firstDay();
            p.DateTo = m.lastDay();
            p.Execute("집계표");
        } else {
            TQBPrt42 p(m.firstDay(), m.lastDay());
            p.Print("배송현황 집계표");
        }
        EXPECT_EQ(script.dialogs, 1);
    }
    QString text(const QString& file) { return qb::cp949::decode(fileBytes(path(file))); }

    void expectGolden(const QString& out, const char* name) {
        const QString golden = QString::fromUtf8(fileBytes(QStringLiteral(QB_FIXTURES_DIR "/orders/") + name));
        if (out != golden) {
            QFile f(QDir::temp().filePath(name));
            if (f.open(QIODevice::WriteOnly)) f.write(out.toUtf8());
        }
        EXPECT_EQ(out, golden) << "written to " << qPrintable(QDir::temp().filePath(name));
    }
};

// A keyword of either sheet left in the printed text.
const QRegularExpression kKeyword(R"(\.([A-FLS]\d\d|[BCD]\d\d[12]|DATE)\b)");

} // namespace

// February 2015 on both sheets: days by their day number, day 41 the totals;
// the 30th of February and a delivery without a planned date count nowhere.
TEST_F(Sheets, FebruaryThroughOurTemplatesToTextFiles) {
    for (int sheet : {41, 42}) {
        SCOPED_TRACE(sheet);
        print(sheet, "2015.02", Qt::Key_F7, "sheet.txt");
        EXPECT_TRUE(QFile::exists(path(QStringLiteral("sys/QBPRT#%1.TXT").arg(sheet))));
        const QString out = text("sheet.txt");
        EXPECT_EQ(out.count("\r\n"), qb::orders::kSheetLines);
        EXPECT_FALSE(out.contains(kKeyword)) << qPrintable(kKeyword.match(out).captured());
        expectGolden(out, sheet == 41 ? "qbprt41_2015_02.txt" : "qbprt42_2015_02.txt");
    }
}

// A month without data, and a table without records, print the days with
// their lunar dates and no figure.
TEST_F(Sheets, AMonthWithoutDataPrintsItsDays) {
    for (bool emptyTables : {false, true}) {
        if (emptyTables)
            for (const char* t : {"QBH.DBF", "QBH.NSX", "QBD.DBF", "QBD.NSX"})
                QFile::remove(path(t));
        if (emptyTables)
            for (auto t : {u"QBH", u"QBD"})
                create(t);
        for (int sheet : {41, 42}) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(sheet).arg(emptyTables).toStdString());
            print(sheet, "2016.05", Qt::Key_F7, "empty.txt");
            const QStringList lines = text("empty.txt").split("\r\n");
            ASSERT_GE(lines.size(), 49);
            EXPECT_EQ(lines[sheet == 41 ? 7 : 8].trimmed(), "2016.05.01 (일) 03.25");
            EXPECT_EQ(lines[sheet == 41 ? 37 : 38].trimmed(), "2016.05.31 (화) 04.25");
            EXPECT_EQ(lines[sheet == 41 ? 48 : 49].trimmed(), "2016년 05월 합계");
            EXPECT_FALSE(text("empty.txt").contains(QRegularExpression(R"(\(\s*\d+\)\s)"))); // no figure
        }
    }
}

TEST_F(Sheets, PdfEmbedsTheKoreanFontAndShowsTheFigures) {
    for (const char* tool : {"pdffonts", "pdftotext"})
        if (QStandardPaths::findExecutable(tool).isEmpty()) GTEST_SKIP() << tool << " is not installed";
    const struct {
        int sheet;
        QStringList want;
    } cases[] = {{41, {"오더집계표", "2015.02.03(화)", "53,000(2)", "35,000(3)", "2015년02월합계"}},
                 {42, {"배송현황집계표", "2015.02.04(수)", "25,000(1)5,000(3)", "55,000(2)5,000(4)"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sheet);
        print(c.sheet, "2015.02", Qt::Key_F5, "sheet.pdf");
        const QString fonts = toolOutput("pdffonts", {path("sheet.pdf")});
        EXPECT_TRUE(fonts.contains(QRegularExpression("Nanum\\S*\\s.*\\byes\\b"))) << qPrintable(fonts);
        // The blanks of a text report come out as control characters.
        const QString page = toolOutput("pdftotext", {"-layout", path("sheet.pdf"), "-"})
                                 .remove(QRegularExpression("[\\s\\x{1}-\\x{1f}]"));
        for (const QString& w : c.want)
            EXPECT_TRUE(page.contains(w)) << qPrintable(w) << "\n" << qPrintable(page);
    }
}

// A shop's own layout in sys is printed as it is, never replaced.
TEST_F(Sheets, AShopsOwnTemplateIsUsedUnchanged) {
    QDir().mkpath(path("sys"));
    const QByteArray own = qb::cp949::encode(QStringLiteral("우리가게 .S03 .B03\r\n합계 .A41\r\n"));
    writeFile(path("sys/QBPRT#41.TXT"), own);
    print(41, "2015.02", Qt::Key_F7, "own.txt");
    EXPECT_EQ(fileBytes(path("sys/QBPRT#41.TXT")), own);
    const QStringList lines = text("own.txt").split("\r\n");
    EXPECT_EQ(lines.value(0), "우리가게 2015.02.03 (화)      53,000 (  2)");
    EXPECT_EQ(lines.value(1), "합계      35,000 (  3)");
    EXPECT_EQ(lines.value(2), "");
}
