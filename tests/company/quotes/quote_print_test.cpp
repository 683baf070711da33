// The quotation prints: the text layouts through the text-file target
// against golden files, the labels of the A4 layouts, and those pages as a
// PDF file.
#include "../company_support.h"

#include "common/files.h"
#include "common/tools.h"
#include "company/quotes/QuotePrint.h"
#include "company/quotes/QuoteRecords.h"
#include "company/quotes/TFormZNGJQuick.h"
#include "company/quotes/TZNPrtE0.h"
#include "core/kit/xFileDialog.h"
#include "core/report/report_script.h"
#include "core/report/xPrtCanvas.h"
#include "core/tables/uLibZN.h"
#include "platform/text/cp949.h"

#include <QRegularExpression>
#include <QStandardPaths>

using namespace qb::company;

namespace {

// Prints quotations and checks the result at three depths: the text file a run writes, the
// placeholder and label values worked out before drawing, and the finished PDF. The fixture owns
// the two tables and stands in for the printer list and the save dialog, so a run needs no
// operator. A printing test first stores its rows and header, then saves the layout choice in the
// settings, and only then runs TZNPrtE0, which takes its layout from there. The value tests skip
// the tables and pass a header and rows built in memory.
struct QuotePrints : ::testing::Test, CompanyFixture {
    DataSet header, rows;
    QuotePrints() {
        create(u"ZNGJ");
        create(u"ZNGJS");
        OpenZNGJ(data(), header, true, false);
        OpenZNGJS(data(), rows, true, false);
        // An empty printer list keeps the result independent of the printers installed on the
        // machine.
        qb::report::setPrinterSource([] { return qb::report::PrinterList{}; });
        // Answers the save dialog with a fixed path, which printText reads back after the run.
        qb::kit::setFileDialogHandler(
            [this](const qb::kit::FileDialogRequest&) { return path("report.txt"); });
    }
    // Both hooks outlive the fixture and the dialog handler captures this, so they are cleared
    // before the object goes away.
    ~QuotePrints() override {
        qb::report::setPrinterSource({});
        qb::kit::setFileDialogHandler({});
    }
    void row(const QString& code, const QString& name, const QString& spec, qint64 price, qint64 qty) {
        rows.append([&](DataSet& d) {
            // The number is right-aligned to ten characters and must equal the header's ZNGJ01,
            // which ties the row to its quotation.
            d.setField("ZNGJS01", "         7");
            d.setField("ZNGJS02", name);
            d.setField("ZNGJS03", spec);
            d.setInteger("ZNGJS04", price);
            d.setInteger("ZNGJS05", qty);
            d.setInteger("ZNGJS06", price * qty);
            d.setField("ZNGJS07", code);
        });
    }
    // Quotation 7: rows under the codes 1, 2 and 4 (one of 12,345,678), a
    // note of 12 lines, and a quotation after it that must not print.
    void sample() {
        row("1", "절임배추 20kg", "박스", 30000, 10);
        row("2", "곶감 선물세트", "1호", 45000, 2);
        row("4", "한우 선물세트", "특", 12345678, 1);
        QStringList note;
        for (int i = 1; i <= 12; ++i)
            note << QStringLiteral("참고 %1번째 줄").arg(i);
        header.append([&](DataSet& d) {
            d.setField("ZNGJ01", "         7");
            d.setField("ZNGJ02", "2026.12.05");
            d.setField("ZNGJ04", "한빛상사");
            d.setField("ZNGJ05", "김담당");
            // The totals fit the three rows: 300,000 + 90,000 + 12,345,678 = 12,735,678. Ten
            // percent of that rounds to 1,273,568, and together they make 14,009,246.
            d.setInteger("ZNGJ07", 12735678);
            d.setInteger("ZNGJ10", 1273568);
            d.setInteger("ZNGJ11", 14009246);
            d.setField("ZNGJ12", "별도");
            d.setField("ZNGJ88", note.join("\r\n"));
        });
        header.append([&](DataSet& d) {
            d.setField("ZNGJ01", "         8");
            d.setField("ZNGJ04", "다른상사");
        });
        // The print takes the current header record, so the seek selects quotation 7 whatever
        // record the appends left current. The key needs its full padding.
        header.setOrderTag("ZNGJ01");
        ASSERT_TRUE(header.seek("         7"));
    }
    // Loads the settings before changing them, so that the fields not named here keep their
    // values. A failed assertion leaves only this helper; the calling test goes on.
    void layout(const char* form) {
        QuoteSettings s = LoadQuoteSettings();
        s.form = form;
        s.frComp = "한빛식품";
        s.frNo = "123-45-67890";
        ASSERT_TRUE(SaveQuoteSettings(s));
    }
    // Runs one text layout from end to end and returns the file's text. The scripted F7 answers
    // the report's prompt and must be in place before Run; the dialog handler then supplies the
    // path.
    QString printText(const char* form) {
        layout(form);
        ReportScript script;
        script.steps = {ReportScript::answer(Qt::Key_F7)};
        TZNPrtE0 p(header, rows);
        p.Run("견적서출력");
        // The report file is CP949 while the golden files are UTF-8, so both are decoded and
        // compared as QString.
        const QString t = qb::cp949::decode(fileBytes(path("report.txt")));
        // Without the removal, a later layout that wrote nothing would be compared with this
        // layout's text.
        QFile::remove(path("report.txt"));
        return t;
    }
    void expectGolden(const QString& out, const char* name) {
        const QString file = QStringLiteral(QB_FIXTURES_DIR "/company/") + name;
        const QString golden = QString::fromUtf8(fileBytes(file));
        // On a mismatch the actual text is kept in the temp folder, in the golden file's encoding,
        // so the two can be compared directly.
        if (out != golden) {
            QFile f(QDir::temp().filePath(name));
            if (f.open(QIODevice::WriteOnly)) f.write(out.toUtf8());
        }
        EXPECT_EQ(out, golden) << "written to " << qPrintable(QDir::temp().filePath(name));
    }
    QuoteHeader sampleHeader() {
        QuoteHeader h;
        h.number = "         7";
        h.date = "2026.12.05";
        // Padded with blanks like a fixed-width table field, which is why the label test trims the
        // buyer.
        h.buyer = xPadRight("한빛상사", 24);
        h.total = 14009246;
        h.rule = "별도";
        QStringList note;
        for (int i = 1; i <= 8; ++i)
            note << QString::number(i);
        h.note = note.join("\r\n");
        return h;
    }
    // Row i has quantity i, so n rows add up to n(n+1)/2, while the amount is the same in each row
    // and is not price times quantity. A value recomputed from the price would therefore show up.
    static QList<QuotePrintRow> manyRows(int n) {
        QList<QuotePrintRow> out;
        for (int i = 1; i <= n; ++i)
            out.append(
                {xPadRight("품목" + QString::number(i), 22), xPadRight("규격", 22), 1000, i, 12345678});
        return out;
    }
};

} // namespace

// The three text layouts of quotation 7: rows 01 to 03 from the codes 1, 2
// and 4, every amount whole, ten of the twelve note lines, nothing after
// ".EOF", only the current quotation.
TEST_F(QuotePrints, TextLayoutsMatchTheirGoldenFiles) {
    sample();
    const char* golden[] = {"znprte0.txt", "znprte1.txt", "znprte2.txt"};
    for (int form = 0; form < 3; ++form) {
        SCOPED_TRACE(form);
        // The temporary byte array lives until the whole call has returned, so the pointer stays
        // valid during the print.
        const QString out = printText(QByteArray::number(form).constData());
        expectGolden(out, golden[form]);
        // Headings and totals end inside the rules.
        const QStringList lines = out.split('\n');
        // Finds the widest rule: a line with more than ten dashes and nothing else but plus signs
        // and blanks. That width is the limit for every line of the layout.
        int rule = 0;
        for (const QString& l : lines)
            if (!xTrim(l).isEmpty() && xTrim(l).count('-') > 10 && xTrim(QString(l).remove('-').remove('+')).isEmpty())
                rule = std::max(rule, xLength(xTrimRight(l)));
        // Guards the width check below: with no rule found the limit would be 0.
        ASSERT_GT(rule, 80);
        for (const QString& l : lines)
            EXPECT_LE(xLength(xTrimRight(l)), rule) << qPrintable(l);
        EXPECT_TRUE(out.contains("12,345,678"));
        EXPECT_TRUE(out.contains("참고 10번째 줄"));
        EXPECT_FALSE(out.contains("참고 11번째 줄"));
        EXPECT_FALSE(out.contains("다른상사"));
        EXPECT_FALSE(out.contains("인쇄되지"));
        EXPECT_TRUE(QFile::exists(data() + "/sys/ZNPRT#E" + QString::number(form) + ".TXT"));
    }
    // Messages add up over the loop, one for each layout.
    EXPECT_EQ(messages.count(), 3) << messages.texts().join('|').toStdString(); // the text-file messages
}

TEST_F(QuotePrints, TextPlaceholders) {
    QuoteSettings s;
    s.frDam = "박견적";
    QuoteHeader h = sampleHeader();
    h.rate = 10;
    const aReplaceItems items = QuoteTextItems(h, manyRows(2), s);
    const auto value = [&](const char* key) {
        for (const aReplaceItem& i : items)
            if (i.Placeholder == QLatin1String(key)) return i.Value;
        return QStringLiteral("<none>");
    };
    EXPECT_EQ(value(".ZNGJ11"), "14,009,246 원");
    EXPECT_EQ(value(".ZNGJ09"), "10 % ");
    EXPECT_EQ(value(".ZNGJ12"), "부가세 별도");
    EXPECT_EQ(value(".FRDAM"), "박견적");
    // Figures are right-aligned to 15 characters: five blanks and the ten of "12,345,678".
    EXPECT_EQ(value(".COST_02"), "     12,345,678");
    EXPECT_EQ(value(".SUEA_02"), "              2");
    EXPECT_EQ(value(".NAME_03"), "");
    EXPECT_EQ(value(".TotSUEA"), "              3");
    // The total comes from the header: the two rows alone would add up to 24,691,356. The quantity
    // above is summed from the rows, 1 + 2 = 3.
    EXPECT_EQ(value(".TotCOST"), "     14,009,246");
    EXPECT_EQ(value(".MEMO_08"), "8");
    EXPECT_EQ(value(".MEMO_09"), "");
}

TEST_F(QuotePrints, AMissingTemplateOrABadLayoutPrintsNothing) {
    sample();
    layout("7");
    TZNPrtE0 p(header, rows);
    p.Run("견적서출력");
    // No report answer is scripted, because the run has to end with this one message, which names
    // the layout.
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.last().contains("7"));
    EXPECT_FALSE(QFile::exists(path("report.txt")));
}

TEST_F(QuotePrints, FormLabelsByLayout) {
    const QuoteSettings s = LoadQuoteSettings();
    const QList<QuoteLabels> e3 = QuoteFormPages("3", sampleHeader(), manyRows(15), s);
    // Layout "3" holds eleven rows a page, so 15 rows split into 11 and 4.
    ASSERT_EQ(e3.size(), 2);
    EXPECT_EQ(e3[0]["Date"], "2026년  12월  05일");
    EXPECT_EQ(xTrim(e3[0]["Buyer"]), "한빛상사");
    EXPECT_EQ(e3[0]["AmountWords"], xNumberToHangul(14009246) + " 원정");
    EXPECT_EQ(e3[0]["Total1"], "14,009,246");
    EXPECT_EQ(e3[0]["Total2"], "14,009,246");
    EXPECT_EQ(e3[0]["Vat"], "부가세별도");
    EXPECT_EQ(e3[0]["FrNo"], "");
    EXPECT_EQ(e3[0]["Memo6"], "6");
    // The note has eight lines, but this layout has labels for six.
    EXPECT_FALSE(e3[0].contains("Memo7"));
    EXPECT_EQ(e3[0]["Seq11"], "11");
    EXPECT_EQ(e3[0]["Seq01"], " 1");
    EXPECT_EQ(e3[0]["Amount01"], "12,345,678");
    EXPECT_EQ(e3[0]["Spec01"], "규격");
    EXPECT_FALSE(e3[0].contains("Seq12"));
    // The rest on the next page under the same heading.
    EXPECT_EQ(e3[1]["Seq01"], "12");
    // Label numbers start again at 01 on each page while the sequence runs on, so Name04 here is
    // row 15.
    EXPECT_EQ(e3[1]["Name04"], "품목15");
    EXPECT_FALSE(e3[1].contains("Name05"));
    EXPECT_EQ(e3[1]["Buyer"], e3[0]["Buyer"]);
    EXPECT_EQ(e3[1]["Page"], "- 2 / 2 -");

    const QList<QuoteLabels> e4 = QuoteFormPages("4", sampleHeader(), manyRows(15), s);
    ASSERT_EQ(e4.size(), 2);
    EXPECT_EQ(e4[0]["Seq12"], "12");
    // The rows carry "규격", yet this label reads "대".
    EXPECT_EQ(e4[0]["Spec05"], "대");
    EXPECT_FALSE(e4[0].contains("Vat"));
    EXPECT_FALSE(e4[0].contains("FrNo"));
    // Twelve rows just fill one page of layout "4"; a thirteenth would start another.
    EXPECT_EQ(QuoteFormPages("4", sampleHeader(), manyRows(12), s).size(), 1);
    // A quotation without rows still gives one page.
    EXPECT_EQ(QuoteFormPages("3", sampleHeader(), {}, s).size(), 1);
}

// Layout "3" from the print class: the preview shows the pages, which go to
// a PDF file with the Korean font in it.
TEST_F(QuotePrints, FormLayoutToPdf) {
    for (const char* tool : {"pdffonts", "pdftotext", "pdfinfo"})
        if (QStandardPaths::findExecutable(tool).isEmpty()) GTEST_SKIP() << tool << " is not installed";
    sample();
    // Codes from 5 on follow the sample's 1, 2 and 4 and bring the quotation to 15 rows, enough
    // for two pages in either layout. The header's totals stay as stored, so the amounts checked
    // below do not change.
    for (int i = 0; i < 12; ++i)
        row(QuoteRowCode(5 + i), "추가품목" + QString::number(i + 1), "개", 100, 1);
    for (const char* form : {"3", "4"}) {
        SCOPED_TRACE(form);
        layout(form);
        const QString pdf = path(QString("quote%1.pdf").arg(form));
        int shown = 0;
        // Registered before Run, which does not return while the preview is open. The callback
        // prints from the open preview and then closes it with Escape.
        whenModalOf<TFormZNGJQuick>([&](TFormZNGJQuick* q) {
            shown = q->pageCount();
            qb::report::PrtDevice device;
            device.pdf = true;
            device.pdfFileName = pdf;
            EXPECT_TRUE(q->PrintTo(device));
            pressKey(q, Qt::Key_Escape);
        });
        TZNPrtE0 p(header, rows);
        p.Run("견적서출력");
        EXPECT_EQ(shown, 2); // 15 rows
        EXPECT_TRUE(toolOutput("pdfinfo", {pdf}).contains(QRegularExpression("Pages:\\s+2\\b")));
        const QString fonts = toolOutput("pdffonts", {pdf});
        // The dot does not cross a line end, so the "yes" must stand in the font's own row of the
        // listing.
        EXPECT_TRUE(fonts.contains(QRegularExpression("NanumGothic\\S*\\s.*\\byes\\b"))) << qPrintable(fonts);
        QString text = toolOutput("pdftotext", {pdf, "-"});
        // Blanks are blanks in the text layer, also between Hangul words.
        EXPECT_FALSE(text.contains(QChar(1)));
        EXPECT_TRUE(text.contains(xNumberToHangul(14009246) + " 원정")) << qPrintable(text);
        // Extraction may break text at any blank or line end, so the checks below compare without
        // whitespace.
        text.remove(QRegularExpression("\\s"));
        EXPECT_TRUE(text.contains("한빛상사"));
        EXPECT_TRUE(text.contains(QString(xNumberToHangul(14009246) + "원정").remove(' ')))
            << qPrintable(text);
        EXPECT_TRUE(text.contains("12,345,678"));
        EXPECT_TRUE(text.contains("14,009,246"));
        // The title's spaced characters, in the page's own layout; the first
        // comes back as its radical.
        EXPECT_TRUE(toolOutput("pdftotext", {"-layout", pdf, "-"}).remove(QRegularExpression("\\s")).contains("積書"));
    }
    EXPECT_TRUE(QFile::exists(data() + "/sys/ZNPRT#E4.TXT"));
}
