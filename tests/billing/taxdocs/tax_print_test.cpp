// The printed tax invoice (four paper layouts) and transaction statement
// (two paper layouts, two templates) over four stored documents: through the
// print dialog to a text file against golden files, and on a recording
// printer for the fine offsets.
#include "tax_print_support.h"
#include "core/print_qstring.h"

#include "billing/taxdocs/TZNPrt3S.h"
#include "billing/taxdocs/TZNPrt3T.h"
#include "common/unwritable_file.h"
#include "core/report/xPrtOn.h"

#include <QFileInfo>

#include <gtest/gtest.h>

using qb::report::RecordingCanvas;

namespace {

QString TaxFigureOf(qint64 v) {
    return qb::billing::TaxFigure(v, QStringLiteral("99,999,999,999"));
}

struct TaxPrint : ::testing::Test, TaxPrintFixture {
    TaxPrint() { addFour(); }

    QString invoice(const char* layout) {
        settings.SGS_SFORM() = layout;
        TZNPrt3S p;
        return printText(p, QStringLiteral("세금계산서 인쇄"));
    }
    QString statement(const char* layout) {
        settings.SGS_GFORM() = layout;
        TZNPrt3T p;
        return printText(p, QStringLiteral("거래명세서 인쇄"));
    }
};

} // namespace

// Layouts 1 and 2 hide the document number under SGS_SEQOK, 3 and 4 do not;
// every document of more than four lines is its summary line; the fourth,
// of three lines, is printed line by line with the marker after them.
TEST_F(TaxPrint, InvoiceLayoutsAsTextFiles) {
    settings.SGS_SEQOK() = "Y";
    settings.SGS_SSPCOK() = "Y";
    settings.SGS_SLINEOK() = "Y";
    expectGolden("invoice_layout1.txt", invoice("1"));
    settings.SGS_NODANS() = "Y";
    settings.SGS_DANOK() = "N";
    expectGolden("invoice_layout2.txt", invoice("2"));
    settings.SGS_NODANS() = "N";
    settings.SGS_DETOK() = "N"; // summary lines only
    expectGolden("invoice_layout3.txt", invoice("3"));
    settings.SGS_DETOK() = "Y";
    settings.SGS_DANOK() = "Y";
    settings.SGS_ZEROHIDE() = "Y";
    expectGolden("invoice_layout4.txt", invoice("4"));
    EXPECT_EQ(script.dialogs, 4);
}

// 14 lines fill a page of layout 1; 15 and 16 lines take two pages ("1 / 2",
// "2 / 2") with the marker after the last line; the templates hold fifteen
// lines a page, so 14 lines get the marker and 15 none.
TEST_F(TaxPrint, StatementLayoutsAsTextFiles) {
    settings.SGS_GSPCOK() = "Y";
    settings.SGS_GMISMODE() = "1";
    settings.SGS_GLINEOK() = "Y";
    settings.SGS_GLINE() = "입금계좌: 농협 123-456-789";
    expectGolden("statement_layout1.txt", statement("1"));
    expectGolden("statement_layout2.txt", statement("2"));
    const QString t4 = statement("3");
    expectGolden("statement_layout3.txt", t4);
    const QString t5 = statement("4");
    expectGolden("statement_layout4.txt", t5);
    EXPECT_EQ(script.dialogs, 4);

    // Five pages (the 16 lines take two), each with the supplier's number
    // spaced once: the settings are not spaced again for the next document.
    const QString spaced = "2 1 4 - 8 6 - 1 2 3 4 5";
    EXPECT_EQ(t5.count(spaced), 5);
    EXPECT_EQ(t4.count(spaced), 10); // two copies side by side
    EXPECT_FALSE(t5.contains("2   1   4"));
    EXPECT_EQ(t5.count("1 / 2"), 1);
    EXPECT_EQ(t5.count("2 / 2"), 1);
}

// A shop that never filled the second address line or the bottom texts has
// them at the settings' blank marker "_": the prints show nothing there.
TEST_F(TaxPrint, BlankMarkerOfTheSettingsPrintsAsNothing) {
    const TSGSet fresh = LoadSgsSettings();
    ASSERT_EQ(fresh.SGS_FRADDR2(), "_");
    settings.SGS_FRADDR2() = fresh.SGS_FRADDR2();
    settings.SGS_SLINE() = fresh.SGS_SLINE();
    settings.SGS_GLINE() = fresh.SGS_GLINE();
    settings.SGS_SLINEOK() = "Y";
    settings.SGS_GLINEOK() = "Y";
    for (const char* layout : {"1", "2", "3", "4"}) {
        EXPECT_FALSE(invoice(layout).contains('_')) << "invoice layout " << layout;
        EXPECT_FALSE(statement(layout).contains('_')) << "statement layout " << layout;
    }
    EXPECT_EQ(xSgsPrinted("_"), "");
    EXPECT_EQ(xSgsPrinted("2층"), "2층");
    EXPECT_EQ(xSgsPrinted("_2"), "_2");
}

// Row 36 shows the sum or (modes 2 and 4) the balance; row 38 of the last
// page the previous receivable (modes 1 and 2) and the balance (mode 1).
TEST_F(TaxPrint, StatementReceivableModes) {
    go("1000-00004");
    const TaxDocument d = TaxDocuments(header, lines).Read();
    const QString sum = TaxFigureOf(d.total), balance = TaxFigureOf(d.balance),
                  previous = TaxFigureOf(d.previous);
    const struct {
        const char* mode;
        int sums, balances, previousLabels, balanceLabels;
    } cases[] = {{"0", 2, 0, 0, 0}, {"1", 2, 2, 2, 2}, {"2", 0, 2, 2, 0}, {"4", 0, 2, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        settings.SGS_GMISMODE() = c.mode;
        settings.SGS_GFORM() = "1";
        TZNPrt3T p;
        chosenFile = path("one.txt");
        script.steps = {ReportScript::answer(Qt::Key_F7, QStringLiteral("현재위치"))};
        p.DocTable = &header;
        p.LineTable = &lines;
        p.NoRangeDefault = true;
        p.Settings = settings;
        p.Execute("거래명세서 인쇄");
        const QStringList out = qb::cp949::decode(fileBytes(chosenFile)).split("\r\n");
        EXPECT_EQ(out.count(sum), c.sums);
        EXPECT_EQ(out.count(balance), c.balances);
        EXPECT_EQ(out.count("이전미수"), c.previousLabels);
        EXPECT_EQ(out.count(previous), c.previousLabels);
        EXPECT_EQ(out.count("결제잔액"), c.balanceLabels);
    }
}

namespace {

// The grid the print dialog settles for a job on the PDF printer, and where a
// text lands on it with fine offsets (fractions of a column and a line) or
// printer dots.
struct Grid {
    TxPrtOn p;
    Grid(const QString& job, int lpi) {
        qb::report::PrtPageSetUpState st;
        st.JobName = job;
        st.fixed.lpi = lpi;
        st.fixed.cpi = lpi > 0 ? QStringLiteral("12") : QString();
        st.load();
        p.TakeSetUp(st);
    }
    QPoint offset(int line, int column, double cf, double lf) const {
        return {p.ColToX(column) + p.LeftDots + int(p.PageWidthDots * cf / p.CharsPerLine),
                p.LineToY(line) + p.TopDots + int(p.PageHeightDots * lf / p.LinesPerPage)};
    }
    QPoint dots(int line, int column, int dy, int dx) const {
        return {p.ColToX(column) + p.LeftDots + dx, p.LineToY(line) + p.TopDots + dy};
    }
};

QList<QPoint> at(const RecordingCanvas& rec, const QString& text) {
    QList<QPoint> out;
    for (const auto& op : rec.texts())
        if (op.text == text) out << QPoint(op.x, op.y);
    return out;
}

} // namespace

// The fourth document on the printer: where rows of layouts 1 and 4 land
// with their copy's and their own fractions, and layout 3's dot offsets.
TEST_F(TaxPrint, InvoiceOffsetsOnThePrinter) {
    RecordingCanvas rec;
    const RecordPrinter printer(rec);
    chosenFile = path("invoice.pdf");
    go("1000-00004");
    auto print = [&](const char* layout) {
        rec.ops.clear();
        settings.SGS_SFORM() = layout;
        script.steps = {ReportScript::answer(Qt::Key_F5, QStringLiteral("현재위치"))};
        TZNPrt3S p;
        p.DocTable = &header;
        p.LineTable = &lines;
        p.NoRangeDefault = true;
        p.Settings = settings;
        p.Execute("세금계산서 인쇄");
    };
    const QString sum = TaxFigureOf(21800);

    print("1");
    {
        const Grid g("ZNPRT#S2.TXT", 6);
        // Copy 1 from line 2 (+0.9 column, +0.5 line), copy 2 from six rows
        // below its last row, line 29 (+0.9, +0.4).
        EXPECT_EQ(at(rec, "1000-00004"),
                  (QList<QPoint>{g.offset(3, 68, 0.9, 0.8), g.offset(36, 68, 0.9, 0.7)}));
        EXPECT_EQ(at(rec, "2013"), (QList<QPoint>{g.offset(15, 8, 1.6, 0.5), g.offset(48, 8, 1.6, 0.4)}));
        EXPECT_EQ(at(rec, sum), (QList<QPoint>{g.offset(27, 8, 0.9, 0.7), g.offset(60, 8, 0.9, 0.6)}));
    }
    print("4");
    {
        const Grid g("ZNPRT#S5.TXT", 0);
        // Copy 1 from line 0 (+0.3 line), copy 2 six rows below line 24 (+0.2).
        const QList<QPoint> ones = at(rec, "1");
        ASSERT_GE(ones.size(), 1);
        EXPECT_EQ(ones.first(), g.offset(0, 60, 0, 0.5));
        // The blank count of the eleven supply boxes (a "6" of the buyer's number is drawn too).
        EXPECT_TRUE(at(rec, "6").contains(g.offset(12, 17, 0.2, 0.3)));
        EXPECT_TRUE(at(rec, "6").contains(g.offset(42, 17, 0.2, 0.2)));
        EXPECT_EQ(at(rec, sum), (QList<QPoint>{g.offset(24, 7, 0, -0.1), g.offset(54, 7, 0, -0.2)}));
        // "청구": the circle on row 24 of each copy, blanks on row 23.
        EXPECT_EQ(at(rec, "○"), (QList<QPoint>{g.offset(24, 73, 0, 0.3), g.offset(54, 73, 0, 0.2)}));
    }
    print("3");
    {
        const Grid g("ZNPRT#S4.TXT", 6);
        const auto texts = rec.texts();
        ASSERT_GT(texts.size(), 6);
        // The number's boxes from line 2: 30 dots down, the third and sixth 20 dots right.
        EXPECT_EQ(QPoint(texts[2].x, texts[2].y), g.dots(2, 82, 30, 20));
        EXPECT_EQ(QPoint(texts[3].x, texts[3].y), g.dots(2, 86, 30, 0));
        // Slot rows 20, 0 and -20 dots off their lines; copy 2 from eight rows
        // below line 25.
        EXPECT_EQ(at(rec, "사과"), (QList<QPoint>{g.dots(17, 12, 20, 0), g.dots(48, 12, 20, 0)}));
        EXPECT_EQ(at(rec, "배"), (QList<QPoint>{g.dots(19, 12, 0, 0), g.dots(50, 12, 0, 0)}));
        EXPECT_EQ(at(rec, "감귤"), (QList<QPoint>{g.dots(21, 12, -20, 0), g.dots(52, 12, -20, 0)}));
    }
}

// A statement template that is missing and cannot be installed: the loader's
// message, no dialog.
TEST_F(TaxPrint, StatementTemplateThatCannotBeInstalled) {
    const QString sys = path("sys");
    QDir().mkpath(sys);
    QString text;
    {
        // A folder nobody may write into, root included.
        UnwritableFile locked(sys);
        if (!locked.ok()) GTEST_SKIP() << "no folder can be locked here";
        text = statement("3");
    }
    EXPECT_EQ(script.dialogs, 0);
    EXPECT_TRUE(text.isEmpty());
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.last().startsWith("출력양식이 존재하지않습니다: ")) << qPrintable(messages.last());
    EXPECT_FALSE(QFileInfo::exists(sys + "/ZNPRT#T4.TXT"));
}

// A layout the print does not know: the dialog, and a page per document
// with nothing on it (here every marked one).
TEST_F(TaxPrint, UnknownLayoutPrintsEmptyPages) {
    RecordingCanvas rec;
    const RecordPrinter printer(rec);
    chosenFile = path("x.pdf");
    settings.SGS_SFORM() = "7";
    // Marked documents: the dialog holds the range at "처음부터".
    QString range;
    bool rangeLocked = false;
    script.steps = {[&](TFormPrtPageSetUp* f) {
        range = f->ComboBoxRange->currentText();
        rangeLocked = !f->ComboBoxRange->isEnabled();
        QTest::keyClick(f, Qt::Key_F5);
    }};
    TZNPrt3S p;
    p.DocTable = &header;
    p.LineTable = &lines;
    p.Marked = true;
    p.Settings = settings;
    p.Execute("세금계산서 인쇄");
    EXPECT_EQ(script.dialogs, 1);
    EXPECT_EQ(range, "처음부터");
    EXPECT_TRUE(rangeLocked);
    EXPECT_TRUE(rec.texts().isEmpty());
    EXPECT_EQ(rec.page, 4);
}

// A statement without lines prints nothing in layout 1 and the templates (the
// continuous paper of layout 2 still gets its header); layout 1 prints
// quantities and unit prices only under SGS_NODANS "N".
TEST_F(TaxPrint, StatementEdgeCases) {
    TaxDocument empty = document("1000-00009");
    add(empty);
    auto one = [&](const char* number, const char* layout) {
        go(number);
        settings.SGS_GFORM() = layout;
        chosenFile = path("one.txt");
        QFile::remove(chosenFile);
        script.steps = {ReportScript::answer(Qt::Key_F7, QStringLiteral("현재위치"))};
        TZNPrt3T p;
        p.DocTable = &header;
        p.LineTable = &lines;
        p.NoRangeDefault = true;
        p.Settings = settings;
        p.Execute("거래명세서 인쇄");
        return qb::cp949::decode(fileBytes(chosenFile));
    };
    for (const char* layout : {"1", "3", "4"})
        EXPECT_TRUE(one("1000-00009", layout).isEmpty()) << layout;
    EXPECT_TRUE(one("1000-00009", "2").contains("대한 상사"));

    const QString unitPrice = TaxFigureOf(3000).right(11); // "999,999,999"
    EXPECT_TRUE(one("1000-00004", "1").contains(unitPrice));
    settings.SGS_NODANS() = "Y";
    EXPECT_FALSE(one("1000-00004", "1").contains(unitPrice));
}

// The preview of a statement (and of an invoice) shows the pages the printer
// gets: every text at the place it is printed, not the fields one under the
// other at the left.
TEST_F(TaxPrint, ThePreviewDrawsThePagesAsThePrinterDoes) {
    go("1000-00003"); // two pages
    chosenFile = path("statement.pdf");
    settings.SGS_FRCOMP() = "(주)한들농산";
    const auto run = [&](Qt::Key key, auto&& print) {
        script.steps = {ReportScript::answer(key, QStringLiteral("현재위치"))};
        print.DocTable = &header;
        print.LineTable = &lines;
        print.NoRangeDefault = true;
        print.Settings = settings;
        print.Execute(QStringLiteral("인쇄"));
    };
    for (const char* layout : {"1", "2"}) {
        SCOPED_TRACE(layout);
        settings.SGS_GFORM() = layout;
        settings.SGS_SFORM() = layout;
        RecordingCanvas rec;
        {
            const RecordPrinter printer(rec);
            run(Qt::Key_F5, TZNPrt3T());
        }
        script.drawnPreviews.clear();
        run(Qt::Key_F6, TZNPrt3T());
        ASSERT_EQ(script.drawnPreviews.size(), 1);
        const ReportScript::Drawn& shown = script.drawnPreviews.first();
        RecordingCanvas preview;
        preview.ops = shown.ops;
        const auto places = [](const RecordingCanvas& r) {
            QStringList out;
            for (const auto& op : r.texts())
                out << QStringLiteral("%1 %2,%3 %4").arg(op.page).arg(op.x).arg(op.y).arg(op.text);
            return out;
        };
        EXPECT_EQ(places(preview), places(rec));
        EXPECT_EQ(shown.pages, rec.page);
        if (QByteArray(layout) == "1") {
            EXPECT_GT(rec.page, 1);
            // The supplier and the buyer side by side on one line, as on paper.
            const QList<QPoint> supplier = at(preview, "(주)한들농산");
            const QList<QPoint> buyer = at(preview, "푸른들영농조합법인 청송지"); // cut at its box's width
            ASSERT_FALSE(supplier.isEmpty());
            ASSERT_FALSE(buyer.isEmpty());
            EXPECT_EQ(supplier.first().y(), buyer.first().y());
            EXPECT_LT(supplier.first().x(), buyer.first().x());
        }

        script.drawnPreviews.clear();
        run(Qt::Key_F6, TZNPrt3S());
        ASSERT_EQ(script.drawnPreviews.size(), 1) << "the invoice's preview is drawn too";
    }
    EXPECT_TRUE(script.previews.isEmpty()) << "no line preview";
}
