// Print-job settings per report, what a report fixes, the printer list and the
// geometry handed to the output object.
#include "common/tempdir.h"
#include "core/report/xPrtOn.h"
#include "core/report/xPrtPageSetUpState.h"
#include "platform/ini/inifile.h"
#include "platform/text/cp949.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace qb::report;

namespace {

// Each test starts with an empty printer list, so results don't depend on what is installed on the
// machine; a test that needs printers sets its own source, and the destructor clears it for the
// next one. ini() opens the file anew at each call, so a check made after save() doesn't look at
// an older reader.
struct SetUpState : ::testing::Test {
    ProgramDirFixture prog;
    SetUpState() {
        setPrinterSource([] { return PrinterList{}; });
    }
    ~SetUpState() override { setPrinterSource({}); }
    qb::IniFile ini() { return qb::IniFile(prog.path("LOG/ZNPRINT.INI")); }
};

} // namespace

TEST_F(SetUpState, FirstUseShowsTheDefaultsAndSavesAllKeys) {
    PrtPageSetUpState st;
    st.JobName = "QBPRT#31";
    st.load();
    EXPECT_EQ(st.s, PrtJobSettings{});
    EXPECT_EQ(st.s.FONTNAME, "굴림체");
    EXPECT_EQ(st.s.TARGETMODE, "처음부터");
    st.save();
    const QStringList keys = ini().keys("QBPRT#31");
    // save() writes the whole set, defaults included, though nothing was changed here.
    EXPECT_EQ(keys.size(), 15);
    // The stored font name is the one the shop's files hold, in CP949.
    QFile f(prog.path("LOG/ZNPRINT.INI"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Compared as raw bytes: a round trip through load() would also pass if saving and loading
    // shared some other encoding.
    EXPECT_TRUE(f.readAll().contains("FONTNAME=" + qb::cp949::encode(u"굴림체")));

    // Changed values come back under the job's own section only.
    st.s.LPI = 6;
    st.s.CPI = "15";
    st.s.FONTNAME = "바탕체";
    st.s.LOOPMENU = "Y";
    st.s.TARGETMODE = "현재이하";
    st.save();
    EXPECT_EQ(PrtJobSettings::load("QBPRT#31"), st.s);
    EXPECT_EQ(PrtJobSettings::load("QBPRT#32"), PrtJobSettings{});

    // Without a job name load() puts a default one in its place, so the settings still have a
    // section to go to.
    PrtPageSetUpState blank;
    blank.load();
    EXPECT_EQ(blank.JobName, "dolven");
}

TEST_F(SetUpState, ValuesFixedByTheReportWin) {
    PrtJobSettings stored;
    stored.LPI = 10;
    stored.CPI = "15";
    stored.FONTSIZE = 11;
    stored.TOPMARGIN = 5;
    stored.LEFTMARGIN = 4;
    stored.BOTTOMMARGIN = 3;
    stored.TARGETMODE = "현재이하";
    stored.save("ZNPRT#51");

    PrtPageSetUpState st;
    st.JobName = "ZNPRT#51";
    st.fixed.lpi = 6;
    // The leading blank must go: the value comes out as "12".
    st.fixed.cpi = " 12";
    st.fixed.topMargin = -1; // fixed at 0
    st.fixed.leftMargin = 7;
    st.fixed.landscape = true;
    st.fixed.range = "현재위치";
    st.load();
    EXPECT_EQ(st.s.LPI, 6);
    EXPECT_EQ(st.s.CPI, "12");
    EXPECT_EQ(st.s.FONTSIZE, 11); // not fixed: the stored value
    EXPECT_EQ(st.s.TOPMARGIN, 0);
    EXPECT_EQ(st.s.LEFTMARGIN, 7);
    EXPECT_EQ(st.s.BOTTOMMARGIN, 3);
    // A fixed landscape doesn't pass through the stored orientation, which stays 0; it shows only
    // in device().
    EXPECT_EQ(st.s.ORIENTATIONS, 0);
    EXPECT_TRUE(st.device().landscape);
    EXPECT_EQ(st.s.TARGETMODE, "현재위치");
    // Saving writes the fixed values over the stored ones: LPI 10 becomes 6 and TOPMARGIN 5
    // becomes 0.
    st.save();
    EXPECT_EQ(ini().readString("ZNPRT#51", "LPI"), "6");
    EXPECT_EQ(ini().readString("ZNPRT#51", "TOPMARGIN"), "0");
}

// The kind decides only where the range is not free: "ALL" then begins at the first record and
// "ONE" takes the current one. With a free range both kinds give the same answer for the same
// fromStart.
TEST_F(SetUpState, RangeTheReportPreselects) {
    struct Case {
        const char* kind;
        bool rangeFree, fromStart;
        const char* range;
    } cases[] = {{"ALL", false, false, "처음부터"}, {"ALL", false, true, "처음부터"},
                 {"ALL", true, false, ""},          {"ONE", false, false, "현재위치"},
                 {"ONE", true, true, "처음부터"},   {"ONE", true, false, ""}};
    for (const Case& c : cases)
        EXPECT_EQ(PrtPageSetUpState::preselectedRange(c.kind, c.rangeFree, c.fromStart), QString(c.range))
            << c.kind << c.rangeFree << c.fromStart;
}

TEST_F(SetUpState, PrinterListEndsWithThePdfTarget) {
    PrtPageSetUpState st;
    st.JobName = "X";
    st.load();
    // No printer installed: the PDF target is the only one and the default.
    EXPECT_EQ(st.Printers, QStringList{pdfTargetName()});
    EXPECT_TRUE(st.isPdf());
    EXPECT_FALSE(st.hasPrinter());
    EXPECT_TRUE(st.device().pdf);

    // The source changes after load(); applyPrinter() below is what brings the new list into the
    // state.
    setPrinterSource([] { return PrinterList{{"Laser", "Label"}, "Label"}; });
    struct Case {
        int stored, row, savedIndex;
    } cases[] = {{-1, 1, -1}, {0, 0, 0}, {2, 2, 2}, {3, 1, -1}, {-7, 1, -1}};
    for (const Case& c : cases) {
        st.s.PRINTERINDEX = c.stored;
        st.applyPrinter();
        EXPECT_EQ(st.Printers, QStringList({"Laser", "Label", pdfTargetName()}));
        EXPECT_EQ(st.PrinterRow, c.row) << c.stored;
        EXPECT_EQ(st.s.PRINTERINDEX, c.savedIndex) << c.stored;
    }
    st.s.PRINTERINDEX = 0;
    st.applyPrinter();
    EXPECT_EQ(st.device().printerName, "Laser");
    EXPECT_FALSE(st.device().pdf);
}

TEST_F(SetUpState, Geometry) {
    const PrtPage page; // the 600-dpi page assumed without a printer: 6744 x 4676 dots
    struct Case {
        int lpi;
        const char* cpi;
        double lines;
        int chars;
    } cases[] = {{8, "12", 89.92, 93}, {6, "15", 67.44, 116}, {0, "12", 89.92, 93}, {8, "x", 89.92, 93}};
    for (const Case& c : cases) {
        const PrtGeometry g = prtGeometry(page, c.lpi, c.cpi);
        EXPECT_NEAR(g.linesPerPage, c.lines, 1e-9) << c.lpi << c.cpi;
        EXPECT_EQ(g.charsPerLine, c.chars) << c.lpi << c.cpi;
    }

    // The PDF target prints on A4 at 600 dots per inch.
    PrtPageSetUpState st;
    st.JobName = "X";
    st.load();
    EXPECT_EQ(st.page.dpiX, 600);
    // A whole A4 sheet would be about 4961 x 7016 dots; the page is some 284 dots smaller each
    // way, about 12 mm.
    EXPECT_NEAR(st.page.widthDots, 4677, 10);
    EXPECT_NEAR(st.page.heightDots, 6732, 10);
    st.s.ORIENTATIONS = 2;
    // The page size follows the orientation only once applyPrinter() has run again.
    st.applyPrinter();
    EXPECT_GT(st.page.widthDots, st.page.heightDots);
}

TEST_F(SetUpState, TheAnswerReachesTheOutputObject) {
    TxPrtOn p;
    p.LPI = 6;
    p.TopMargin = -1;
    p.RangeKind = "ALL";
    p.NoPreview = true;
    PrtPageSetUpState st = p.SetUpState("ZNPRT#93");
    EXPECT_EQ(st.fixed.range, "처음부터");
    EXPECT_FALSE(st.PreviewEnabled);
    EXPECT_FALSE(st.ExcelEnabled);
    st.load();
    st.s.DUPEPAGE = 3;
    st.s.BOTTOMMARGIN = 4;
    st.s.LEFTMISE = 12;
    st.s.TOPMISE = -5;
    st.s.LOOPMENU = "Y";
    st.s.FONTBOLD = "Y";
    // Called after the fields are changed and before TakeSetUp(), so that the device and geometry
    // handed over match them.
    st.applyPrinter();
    st.Target = "TXT";
    st.FileName = "/tmp/x.txt";
    p.TakeSetUp(st);
    EXPECT_EQ(p.Target, "TXT");
    EXPECT_EQ(p.TextFileName, "/tmp/x.txt");
    EXPECT_EQ(p.Range, "처음부터");
    EXPECT_EQ(p.Copies, 3);
    EXPECT_EQ(p.TopMargin, 0);
    // Neither the report nor the answer set a left margin, so this is the default from load().
    EXPECT_EQ(p.LeftMargin, 2);
    EXPECT_EQ(std::tuple(p.LeftDots, p.TopDots), std::tuple(12, -5));
    EXPECT_EQ(p.LinesPerPage, qRound(st.geometry.linesPerPage));
    // The bottom margin comes off the rounded line count: at 6 lines per inch about 67.3 lines
    // round to 67, and 67 - 4 leaves 63.
    EXPECT_EQ(p.LastLine, p.LinesPerPage - 4);
    EXPECT_EQ(p.CharsPerLine, st.geometry.charsPerLine);
    EXPECT_EQ(p.RepeatMenu, "Y");
    EXPECT_TRUE(p.Bold);
    EXPECT_TRUE(p.Device.font.bold);
    EXPECT_EQ(p.Device.font.name, "굴림체");
    EXPECT_EQ(p.PrinterName, pdfTargetName());

    // Shown again ("반복표시"), the margins the report left free stay free even
    // though the fields now carry the used ones.
    const PrtPageSetUpState again = p.SetUpState("ZNPRT#93");
    EXPECT_EQ(again.fixed.leftMargin, 0);
    // In a fixed margin 0 means free and -1 means fixed at zero. TakeSetUp() left p.TopMargin at
    // 0, so building this from the field alone would turn a fixed margin into a free one.
    EXPECT_EQ(again.fixed.topMargin, -1);
    EXPECT_EQ(again.fixed.bottomMargin, 0);
}

TEST_F(SetUpState, AutomaticPdfFileIsDated) {
    // The clock is held still so that the time in the name can be compared to the second.
    qb::Clock::setFixed(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
    const QString name = PrtPageSetUpState::automaticPdfName("ZNPRT#L1.TXT");
    // The job name loses its ".TXT", and date and time are padded to two digits a part: 14:07:09
    // gives 140709.
    EXPECT_TRUE(name.endsWith("/DOC/DOLVEN-ZNPRT#L1-240305-140709.PDF")) << qPrintable(name);
    // Asking for the name also has to leave the folder in place for the file.
    EXPECT_TRUE(QFileInfo(prog.path("DOC")).isDir());
}
