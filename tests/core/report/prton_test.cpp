// The text-report output object: grid geometry, inline codes, paging and its
// four targets.
#include "common/files.h"
#include "common/full_disk.h"
#include "common/tools.h"
#include "common/tempdir.h"
#include "core/kit/error.h"
#include "core/report/xPrtOn.h"
#include "core/report/sample_report.h"
#include "platform/text/cp949.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

using qb::report::RecordingCanvas;
namespace workfile = qb::report::workfile;
namespace cp = qb::cp949;

namespace {

using Kind = RecordingCanvas::Kind;

// A page of 66 lines of 100 dots and 96 columns of 50 dots, margins of 2.
struct PrtOnTest : ::testing::Test {
    ProgramDirFixture prog;
    TxPrtOn p;
    RecordingCanvas* canvas = nullptr;

    void grid(const QString& target) {
        p.Target = target;
        p.PageHeightDots = 6600;
        p.PageWidthDots = 4800;
        p.LinesPerPage = 66;
        p.CharsPerLine = 96;
        p.TopMargin = 2;
        p.LeftMargin = 2;
        p.BottomMargin = 6;
        p.LastLine = 60;
        p.Device.font = {QStringLiteral("굴림체"), 7};
        if (target == "PRT") {
            canvas = new RecordingCanvas;
            p.Canvas.reset(canvas);
        }
    }
    QList<QByteArray> records() {
        EXPECT_EQ(fileBytes(workfile::path()).size() % workfile::RecordSize, 0);
        return workfile::records(workfile::path());
    }
    QStringList previewLines() {
        QStringList out;
        for (const QByteArray& r : records())
            out.append(workfile::lineOf(r));
        return out;
    }
};

} // namespace

TEST_F(PrtOnTest, GridGeometry) {
    grid("PRT");
    struct Case {
        int line, y, column, x;
    } cases[] = {{1, 200, 1, 100}, {0, 100, 0, 50}, {10, 1100, 5, 300}, {61, 6200, 97, 4900}};
    for (const Case& c : cases) {
        EXPECT_EQ(p.LineToY(c.line), c.y) << c.line;
        EXPECT_EQ(p.ColToX(c.column), c.x) << c.column;
    }
    // Positions are cut to whole dots, not rounded.
    p.LinesPerPage = 64;
    p.PageHeightDots = 6744;
    EXPECT_EQ(p.LineToY(3), 421); // 4 / 64 * 6744 = 421.5
    p.LinesPerPage = 0;
    EXPECT_EQ(p.LineToY(3), 0); // no page known yet: no division by zero
}

TEST_F(PrtOnTest, PrinterPositionsOfTheThreeOutputCalls) {
    grid("PRT");
    p.LeftDots = 7;
    p.TopDots = 3;
    ASSERT_TRUE(p.OpenOutput("title"));
    p.PrtText(3, 5, "abc");
    p.PrtTextAt(3, 5, "#F12x#L", 10, 20);    // drawn as it stands, codes and all
    p.PrtTextOffset(3, 5, "abc", 0.5, 0.25); // half a line down, a quarter column right
    p.CloseOutput();
    const auto t = canvas->texts();
    ASSERT_EQ(t.size(), 3);
    EXPECT_EQ(std::tuple(t[0].x, t[0].y, t[0].text), std::tuple(307, 403, QString("abc")));
    EXPECT_EQ(std::tuple(t[1].x, t[1].y, t[1].text), std::tuple(327, 413, QString("#F12x#L")));
    EXPECT_EQ(std::tuple(t[2].x, t[2].y), std::tuple(319, 453));
    EXPECT_EQ(canvas->title, "title");
    EXPECT_EQ(canvas->ops.last().kind, Kind::End);
    EXPECT_EQ(p.CurLine(), 3);
}

TEST_F(PrtOnTest, ALinePastTheLastStartsANewPage) {
    grid("PRT");
    ASSERT_TRUE(p.OpenOutput("t"));
    p.PrtText(60, 1, "last");
    p.PrtText(61, 1, "over");
    EXPECT_EQ(p.PageNo, 2);
    EXPECT_EQ(p.CurLine(), 0);

    p.NoPaging = true;
    p.PrtText(62, 1, "below");
    EXPECT_EQ(p.PageNo, 2);
    EXPECT_EQ(p.CurLine(), 62);
    p.CloseOutput();
    auto t = canvas->texts();
    ASSERT_EQ(t.size(), 3);
    EXPECT_EQ(t[1].page, 2);
    EXPECT_EQ(t[1].y, p.LineToY(0)); // one line above line 1 of the new page
    EXPECT_EQ(t[2].y, p.LineToY(62));
}

TEST_F(PrtOnTest, InlineCodesChangeTheFontForTheirPiece) {
    grid("PRT");
    ASSERT_TRUE(p.OpenOutput("t"));
    // 20 points for three syllables, then the base font six columns further on.
    p.PrtText(1, 1, QStringLiteral("#F20한글판#L 둘째"));
    // Text before, between and after two codes; each kind's style; the base
    // style (bold here) comes back after every code.
    canvas->font.bold = true;
    p.PrtText(2, 1, "a#U10bb#Lc#J12d#Le#W09f#L#B08g#L");
    p.CloseOutput();
    auto t = canvas->texts();
    ASSERT_EQ(t.size(), 9);
    EXPECT_EQ(t[0].text, "한글판");
    EXPECT_EQ(t[0].font.size, 20);
    EXPECT_EQ(t[0].x, 100);
    EXPECT_EQ(t[1].text, " 둘째");
    EXPECT_EQ(t[1].font, p.Device.font);
    EXPECT_EQ(t[1].x, 100 + 6 * 50);

    t = t.mid(2);
    struct Piece {
        const char* text;
        int x, size;
        bool bold, italic, underline;
    } want[] = {{"a", 100, 7, true, false, false}, {"bb", 150, 10, false, false, true},
                {"c", 250, 7, true, false, false}, {"d", 300, 12, true, true, false},
                {"e", 350, 7, true, false, false}, {"f", 400, 9, true, false, true},
                {"g", 450, 8, true, false, false}};
    ASSERT_EQ(t.size(), std::size(want));
    for (size_t i = 0; i < std::size(want); ++i) {
        const auto& w = want[i];
        EXPECT_EQ(t[i].text, w.text);
        EXPECT_EQ(t[i].x, w.x) << w.text;
        EXPECT_EQ(t[i].font.size, w.size) << w.text;
        EXPECT_EQ(std::tuple(t[i].font.bold, t[i].font.italic, t[i].font.underline),
                  std::tuple(w.bold, w.italic, w.underline))
            << w.text;
    }
    EXPECT_TRUE(canvas->font.bold);
    EXPECT_EQ(canvas->font.size, 7);
}

// Lines wider than the page: the whole document drawn smaller, its columns
// and fonts alike and every page the same, so that the widest line ends at
// the page's edge; below 6 points nothing is printed the first time (the
// dialog is to come again) and the second time it is printed at 6 points,
// cut, and said so.
TEST_F(PrtOnTest, LinesWiderThanThePageAreDrawnSmallerOrNotAtAll) {
    grid("PRT"); // 4800 dots across; a 7-point cell is 29.2 dots at 600 dpi
    const double cell7 = 7.0 * 600 / 72 / 2;
    ASSERT_TRUE(p.OpenOutput("t"));
    p.PrtText(1, 1, "narrow");
    p.PrtText(2, 11, QString(170, 'x') + "   "); // trailing blanks show nothing
    p.NewPage();
    p.PrtText(1, 1, QStringLiteral("#F09합계#L tail"));
    p.CloseOutput();
    EXPECT_FALSE(p.WiderThanPage);
    EXPECT_FALSE(p.LinesCut);
    const double scale = 4800 / (600 + 170 * cell7);
    EXPECT_NEAR(p.FitScale, scale, 1e-9);
    auto t = canvas->texts();
    ASSERT_EQ(t.size(), 4);
    EXPECT_EQ(std::tuple(t[0].x, t[0].y), std::tuple(qRound(100 * scale), 200)); // lines stay where they were
    EXPECT_EQ(std::tuple(t[1].x, t[1].y), std::tuple(qRound(600 * scale), 300));
    EXPECT_NEAR(t[1].x + 170 * canvas->cellWidth(t[1].font), 4800, 1);
    for (const auto& op : t)
        EXPECT_NEAR(op.font.exactSize, (op.text == "합계" ? 9 : 7) * scale, 1e-9) << op.text.toStdString();
    EXPECT_EQ(t[2].page, 2);
    EXPECT_EQ(t[3].x, qRound((100 + 4 * 50) * scale)); // after the two syllables on the grid
    EXPECT_EQ(canvas->font, p.Device.font);

    // A line that fits as chosen leaves the document as it was.
    canvas->ops.clear();
    ASSERT_TRUE(p.OpenOutput("t"));
    p.PrtText(1, 1, QString(160, 'x'));
    p.CloseOutput();
    EXPECT_EQ(p.FitScale, 1);
    EXPECT_EQ(canvas->texts().value(0).font, p.Device.font);

    // Wider than 6 points allow: nothing the first time, 6 points cut the second.
    for (const bool second : {false, true}) {
        canvas->ops.clear();
        ASSERT_TRUE(p.OpenOutput("t"));
        p.PrtText(1, 1, "head");
        p.PrtText(2, 1, QString(200, 'x'));
        p.CloseOutput();
        EXPECT_EQ(p.WiderThanPage, !second);
        EXPECT_EQ(p.LinesCut, second);
        if (!second) {
            EXPECT_TRUE(canvas->texts().isEmpty());
            EXPECT_EQ(canvas->ops.last().kind, Kind::Abort);
            // The next dialog knows how wide the lines are.
            EXPECT_EQ(p.SetUpState("JOB").LineBytes, 200);
        } else {
            ASSERT_EQ(canvas->texts().size(), 2);
            EXPECT_NEAR(canvas->texts()[1].font.exactSize, 6, 1e-9);
            EXPECT_EQ(canvas->ops.last().kind, Kind::End);
        }
    }
}

TEST_F(PrtOnTest, WhatCountsAsACode) {
    struct Case {
        const char* line;
        const char* kind;     // "" = drawn as it stands
        const char* stripped; // preview and text file
    } cases[] = {
        {"#F09합계#L", "F", "    합계  "},
        {" #F20한글판#L 둘째", "F", "     한글판   둘째"},
        {"a#F10b#Lc#F12d#Le", "F", "a    b  c    d  e"},
        {"#B10aa#L #F12bb#L", "B", "    aa       bb  "}, // kinds taken in line order
        {"ZNPRT#F1 #L", "", "ZNPRT#F1 #L"},              // a template name
        {"#F95big#L", "", "#F95big#L"},                  // sizes of 90 and more
        {"#FOCocr#L", "", "#FOCocr#L"},
        {"#F1xy#L", "", "#F1xy#L"},
        {"tail#FCUT", "", "tail#FCUT"}, // a template directive
        {"#F10 no end", "", "#F10 no end"},
        {"#L before #F10", "", "#L before #F10"},
    };
    for (const Case& c : cases) {
        const QString line = QString::fromUtf8(c.line);
        EXPECT_EQ(TxPrtOn::HasCode(line), *c.kind != 0) << c.line;
        EXPECT_EQ(TxPrtOn::CodeOf(line), QString::fromUtf8(c.kind)) << c.line;
        EXPECT_EQ(TxPrtOn::StripCodes(line), QString::fromUtf8(c.stripped)) << c.line;
    }
}

TEST_F(PrtOnTest, PreviewWorkFileLayout) {
    grid("SCR");
    ASSERT_TRUE(p.OpenOutput("t"));
    p.PrtText(1, 1, "first");
    p.PrtText(2, 30, QStringLiteral("#F09합계#L 100")); // columns are not used: one record per call
    p.PrtTextAt(3, 1, "#F09raw#L", 5, 5);
    p.NewPage();
    // 249 bytes of ASCII and a syllable: cut to 250 bytes would split it.
    p.PrtText(1, 1, QString(249, 'x') + QStringLiteral("가"));
    p.PrtText(61, 1, "overflow");
    p.CloseOutput();
    EXPECT_EQ(previewLines(), QStringList({".TopPage", "first", "    합계   100", "#F09raw#L", ".NewPage",
                                           QString(249, 'x'), ".NewPage", "overflow", ".EndPage"}));
    EXPECT_EQ(p.PageNo, 3);

    // Slot 1 is a length byte and the CP949 text; the rest of the record is padding.
    const QByteArray r = records()[1];
    ASSERT_EQ(r.size(), 2259);
    EXPECT_EQ(quint8(r[0]), 5);
    EXPECT_EQ(r.mid(1, 5), "first");
    EXPECT_EQ(quint8(r[251]), 0);
    EXPECT_EQ(quint8(records()[2][0]), cp::encode(u"    합계   100").size());

    // A new output rewrites the work file.
    ASSERT_TRUE(p.OpenOutput("t"));
    p.CloseOutput();
    EXPECT_EQ(previewLines(), QStringList({".TopPage", ".EndPage"}));
}

TEST_F(PrtOnTest, TextFileIsCp949WithoutPageSeparators) {
    grid("TXT");
    p.TextFileName = prog.path("report.txt");
    ASSERT_TRUE(p.OpenOutput("t"));
    p.PrtText(1, 10, QStringLiteral("고객 #B09굵게#L"));
    p.PrtText(61, 1, "next page");
    p.NewPage();
    p.PrtTextAt(1, 1, "#F10kept#L", 0, 0);
    p.CloseOutput();
    EXPECT_EQ(fileBytes(prog.path("report.txt")),
              cp::encode(u"고객     굵게  \r\nnext page\r\n#F10kept#L\r\n"));
    EXPECT_EQ(p.PageNo, 3);
}

TEST_F(PrtOnTest, FilesThatCannotBeWrittenAreReported) {
    grid("TXT");
    p.TextFileName = prog.path("no/such/folder/report.txt");
    EXPECT_THROW(p.OpenOutput("t"), qb::Error);
}

// A text file or a PDF printed on a full disk: an error that names the file
// and why, the earlier print left byte for byte; with space again the same
// print is written.
TEST_F(PrtOnTest, AFullDiskLeavesTheEarlierPrintAndSaysWhy) {
    QB_ON_FULL_DISK();
    for (const char* name : {"report.txt", "report.pdf"}) {
        SCOPED_TRACE(name);
        const QString file = prog.path(name);
        writeFile(file, "the earlier print");
        const auto print = [&] {
            if (file.endsWith(".txt")) {
                grid("TXT");
                p.TextFileName = file;
            } else {
                p.Canvas.reset();
                p.Target = "PRT";
                p.Device.pdf = true;
                p.Device.pdfFileName = file;
            }
            ASSERT_TRUE(p.OpenOutput("t"));
            p.PrtText(1, 1, QStringLiteral("합계 1,000"));
            p.CloseOutput();
        };
        {
            fulldisk::Full full(prog.path());
            try {
                print();
                ADD_FAILURE() << "written without a word";
            } catch (const qb::Error& e) {
                EXPECT_TRUE(e.text().contains(file)) << qPrintable(e.text());
                EXPECT_TRUE(e.text().contains(QStringLiteral("디스크 공간 부족"))) << qPrintable(e.text());
            }
            EXPECT_EQ(fileBytes(file), "the earlier print");
        }
        print();
        const QByteArray written = fileBytes(file);
        EXPECT_TRUE(file.endsWith(".txt") ? written.startsWith(cp::encode(u"합계 1,000"))
                                          : written.startsWith("%PDF"))
            << written.left(20).toStdString();
    }
}

TEST_F(PrtOnTest, ExcelRows) {
    grid("EXC");
    ASSERT_TRUE(p.OpenOutput("t"));
    const aReplaceItems row{{".SEQ", "1", "순번"}, {".D01", "홍길동", "고객명"},
                            {".D02", "memo", ""},  {"_X", "hidden", "숨김"},
                            {"", "none", "없음"},  {".D03", "12,000", "금액"}};
    p.PrtRow(row);
    p.PrtRow(row, 1); // entries 0 and 1 only
    p.PrtText(1, 1, "not in a spreadsheet");
    p.CloseOutput();
    const auto r = records();
    ASSERT_EQ(r.size(), 3); // captions, then one record per call
    EXPECT_EQ(workfile::cellsOf(r[0]), QStringList({"고객명", "금액"}));
    EXPECT_EQ(workfile::cellsOf(r[1]), QStringList({"홍길동", "12,000"}));
    EXPECT_EQ(workfile::cellsOf(r[2]), QStringList({"홍길동"}));
    EXPECT_EQ(workfile::slotsOf(r[0])[0], cp::encode(u"고객명||금액||"));

    // Other targets write no rows.
    TxPrtOn scr;
    scr.Target = "SCR";
    ASSERT_TRUE(scr.OpenOutput("t"));
    scr.PrtRow(row);
    scr.CloseOutput();
    EXPECT_EQ(previewLines(), QStringList({".TopPage", ".EndPage"}));
}

TEST(PrtRowSlots, WholeCellsOnly) {
    auto cells = [](int count, int width) {
        QStringList out;
        for (int i = 0; i < count; ++i)
            out.append(QString(width, QChar('a' + i % 26)));
        return out;
    };
    // A cell that would make the slot reach 250 bytes starts the next slot.
    auto s = TxPrtOn::RowSlots(cells(3, 100));
    ASSERT_EQ(s.size(), 2);
    EXPECT_EQ(s[0].size(), 204);
    EXPECT_EQ(s[1].size(), 102);

    // Thirty cells of 100 bytes need fifteen slots: the first eighteen cells
    // fit in nine, the others are left out whole.
    s = TxPrtOn::RowSlots(cells(30, 100));
    ASSERT_EQ(s.size(), 9);
    const QByteArray record = workfile::makeRecord(s);
    ASSERT_EQ(record.size(), workfile::RecordSize);
    const QStringList back = workfile::cellsOf(record);
    EXPECT_EQ(back, cells(30, 100).mid(0, 18));

    // A cell longer than a slot runs on over the next ones and reads back whole,
    // split only between characters.
    QStringList longCell = {"x", QString(200, QChar(u'한')), "y"};
    s = TxPrtOn::RowSlots(longCell);
    for (const QByteArray& slot : s) {
        EXPECT_LE(slot.size(), 250);
        EXPECT_FALSE(cp::decode(slot).contains(QChar(0xFFFD)));
    }
    EXPECT_EQ(workfile::cellsOf(workfile::makeRecord(s)), longCell);

    // A single cell too long for the whole record is left out with the rest.
    s = TxPrtOn::RowSlots({"a", QString(3000, 'z'), "b"});
    EXPECT_EQ(workfile::cellsOf(workfile::makeRecord(s)), QStringList{"a"});
}

TEST_F(PrtOnTest, TwoPageListAsTextFileMatchesTheGoldenFile) {
    grid("TXT");
    p.LastLine = 20;
    p.TextFileName = prog.path("DOLVEN.TXT");
    ASSERT_TRUE(p.OpenOutput("t"));
    ASSERT_TRUE(printSampleList(p, 20));
    p.CloseOutput();
    EXPECT_EQ(p.PageNo, 2);
    const QByteArray golden = fileBytes(QStringLiteral(QB_FIXTURES_DIR "/report/two_pages.txt"));
    ASSERT_FALSE(golden.isEmpty());
    const QByteArray out = fileBytes(prog.path("DOLVEN.TXT"));
    if (out != golden) QFile::copy(prog.path("DOLVEN.TXT"), QDir::temp().filePath("two_pages.actual.txt"));
    EXPECT_EQ(out, golden) << "written to " << qPrintable(QDir::temp().filePath("two_pages.actual.txt"));
}

TEST_F(PrtOnTest, TwoPageListAsPdfEmbedsTheKoreanFont) {
    for (const char* tool : {"pdffonts", "pdftotext", "pdfinfo"})
        if (QStandardPaths::findExecutable(tool).isEmpty()) GTEST_SKIP() << tool << " is not installed";
    p.Target = "PRT";
    p.Device.pdf = true;
    p.Device.pdfFileName = prog.path("list.pdf");
    p.Device.font = {QStringLiteral("굴림체"), 9}; // stored name; drawn with the fallback font
    const auto page = qb::report::printerPage(p.Device);
    p.PageHeightDots = page.heightDots;
    p.PageWidthDots = page.widthDots;
    p.LinesPerPage = qRound(double(page.heightDots) / page.dpiY * 6);
    p.CharsPerLine = int(12.0 * page.widthDots / page.dpiX);
    p.TopMargin = 2;
    p.LeftMargin = 2;
    p.LastLine = p.LinesPerPage;
    ASSERT_GT(p.LinesPerPage, 40);
    ASSERT_TRUE(p.OpenOutput("고객 목록"));
    ASSERT_TRUE(printSampleList(p, p.LastLine));
    p.CloseOutput();
    EXPECT_EQ(p.PageNo, 2);

    const QString file = prog.path("list.pdf");
    EXPECT_TRUE(toolOutput("pdfinfo", {file}).contains(QRegularExpression("Pages:\\s+2\\b")));
    const QString fonts = toolOutput("pdffonts", {file});
    EXPECT_TRUE(fonts.contains(QRegularExpression("NanumGothicCoding\\S*\\s.*\\byes\\b")))
        << qPrintable(fonts);
    // The blanks are blanks in the text layer: a search or a copy sees the
    // words apart, and no control character stands for them.
    const QString layer = toolOutput("pdftotext", {file, "-"});
    EXPECT_FALSE(layer.contains(QRegularExpression("[\\x{1}-\\x{8}\\x{e}-\\x{1f}]"))) << qPrintable(layer.left(300));
    EXPECT_TRUE(layer.contains("고객 목록")) << qPrintable(layer.left(300));
    EXPECT_TRUE(layer.contains("남궁민수"));
    // Columns are compared without their blanks.
    const QRegularExpression blanks("[\\s\\x{1}-\\x{1f}]");
    const QString text = toolOutput("pdftotext", {"-layout", file, "-"}).remove(blanks);
    for (const char* word :
         {"고객목록", "출력일자:2024.03.05", "번호고객명전화번호금액", "남궁민수", "박똠", "합계"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(word))) << word;
    // The first page ends with its footer line and the second starts with the header.
    QStringList pages = toolOutput("pdftotext", {"-layout", file, "-"}).split(QChar('\f'));
    ASSERT_GE(pages.size(), 2);
    EXPECT_TRUE(pages[0].remove(blanks).endsWith("----------"));
    EXPECT_TRUE(pages[1].remove(blanks).startsWith("고객목록출력일자:2024.03.052"));
}

// A repeated print dialog may settle another PDF file (or printer): each
// printer output draws on the device of its own dialog.
TEST_F(PrtOnTest, EachPrinterOutputUsesItsOwnDevice) {
    p.Target = "PRT";
    p.Device.pdf = true;
    for (const char* name : {"first.pdf", "second.pdf"}) {
        p.Device.pdfFileName = prog.path(name);
        ASSERT_TRUE(p.OpenOutput(name));
        p.PrtText(1, 1, name);
        p.CloseOutput();
    }
    EXPECT_TRUE(QFile::exists(prog.path("first.pdf")));
    EXPECT_TRUE(QFile::exists(prog.path("second.pdf")));
}

// The faces a stored font name is drawn with: the old drivers' Korean faces
// (and the proportional 나눔고딕) take the fixed-pitch fallback in column
// layouts and NanumGothic on forms; a Latin face keeps the Korean fallback
// behind it for Hangul.
TEST(DrawingFamilies, ByLayout) {
    using qb::report::drawingFamilies;
    using qb::report::PrtLayout;
    const QString coding = "NanumGothicCoding", gothic = "NanumGothic";
    const struct {
        const char* name;
        PrtLayout layout;
        QStringList want;
    } cases[] = {
        {"굴림체", PrtLayout::Columns, {coding}},
        {"나눔고딕", PrtLayout::Columns, {coding}},
        {"맑은 고딕", PrtLayout::Columns, {coding}},
        {"", PrtLayout::Columns, {coding}},
        {"DejaVu Sans Mono", PrtLayout::Columns, {"DejaVu Sans Mono", coding}},
        {"돋움체", PrtLayout::Form, {gothic}},
        {"나눔고딕", PrtLayout::Form, {gothic}},
        {"Arial Narrow", PrtLayout::Form, {"DejaVu Sans Condensed", gothic}},
        {"굴림체", PrtLayout::Plain, {coding}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(drawingFamilies(QString::fromUtf8(c.name), c.layout), c.want) << c.name;
}

// On the fixed-pitch grid a double-byte character takes exactly two cells of
// the font, whatever face draws it: with a Latin monospace (Hangul from
// another font, narrower than two cells) and with a proportional face, a
// line of Hangul ends where a line of as many bytes of Latin ends.
TEST_F(PrtOnTest, DoubleByteCharactersTakeTwoCellsInPdf) {
    for (const char* tool : {"pdftotext"})
        if (QStandardPaths::findExecutable(tool).isEmpty()) GTEST_SKIP() << tool << " is not installed";
    for (const char* face : {"DejaVu Sans Mono", "NanumGothic"}) {
        SCOPED_TRACE(face);
        TxPrtOn q;
        q.Target = "PRT";
        q.Device.pdf = true;
        q.Device.pdfFileName = prog.path("cells.pdf");
        q.Device.font = {QString::fromLatin1(face), 10};
        const auto page = qb::report::printerPage(q.Device);
        q.PageHeightDots = page.heightDots;
        q.PageWidthDots = page.widthDots;
        q.LinesPerPage = 66;
        q.CharsPerLine = 96;
        q.LastLine = 66;
        ASSERT_TRUE(q.OpenOutput("cells"));
        q.PrtText(1, 1, QStringLiteral("업체명  : 0000"));
        q.PrtText(3, 1, QStringLiteral("00000000: 0000"));
        q.CloseOutput();

        // The right end of each line, over the words pdftotext makes of it.
        const QString boxes = toolOutput("pdftotext", {"-bbox", prog.path("cells.pdf"), "-"});
        const QRegularExpression word(
            R"re(<word xMin="[\d.]+" yMin="([\d.]+)" xMax="([\d.]+)" yMax="[\d.]+">([^<]*)</word>)re");
        QMap<int, double> ends;
        for (auto m = word.globalMatch(boxes); m.hasNext();) {
            const auto w = m.next();
            const int line = qRound(w.captured(1).toDouble() / 10); // lines 24 points apart
            ends[line] = std::max(ends.value(line), w.captured(2).toDouble());
        }
        ASSERT_EQ(ends.size(), 2);
        EXPECT_NEAR(ends.first(), ends.last(), 0.3);
    }
}
