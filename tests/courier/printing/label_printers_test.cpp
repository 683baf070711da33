// The label printers' stand-ins: which printer a name opens, the label page,
// where a text or barcode lands and how it turns, and that nothing reaches
// paper unless the label is printed.
#include "common/tempdir.h"
#include "courier/printing/Barcodes.h"
#include "courier/printing/TECB852.h"
#include "courier/printing/TSCTTP245.h"
#include "courier/printing/WaybillPrinter.h"
#include "../print_support.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace qb::courier;
using namespace waybilltest;
using K = qb::report::RecordingCanvas::Kind;

namespace {

// Looks only at the newest document and keeps the drawing order. There must be one, since last()
// needs a list that is not empty; callers assert the count first.
QList<RecordingCanvas::Op> opsOf(const Documents& docs, RecordingCanvas::Kind kind) {
    QList<RecordingCanvas::Op> out;
    for (const auto& op : docs.docs.last()->canvas.ops)
        if (op.kind == kind) out << op;
    return out;
}

TEST(LabelPrinters, PrinterNamesMatchWithoutCaseAndThePdfTargetCounts) {
    Printers printers{{"Laser", "TSC TDP-244"}, "Laser"};
    EXPECT_EQ(waybillPrinterNames(), (QStringList{"Laser", "TSC TDP-244", "PDF 파일"}));
    // Blanks around the name and its case are ignored, but the answer is the installed spelling.
    // Part of a name, like "TSC" below, is no match.
    EXPECT_EQ(labelPrinterName(" tsc tdp-244 "), "TSC TDP-244");
    EXPECT_EQ(labelPrinterName("pdf 파일"), "PDF 파일");
    EXPECT_EQ(labelPrinterName("TSC"), std::nullopt);
    EXPECT_EQ(labelPrinterName(""), std::nullopt); // a label never goes to the default printer
    EXPECT_EQ(defaultWaybillPrinterName(), "Laser");
    {
        // Replaces the printer list for this block only; the outer list is in force again
        // afterwards, as the "Laser" device further down needs.
        Printers none{{}};
        EXPECT_EQ(defaultWaybillPrinterName(), "PDF 파일");
    }
    {
        // Without a default the first printer in the list's own order is taken, "B" here, not the
        // first by alphabet.
        Printers noDefault{{"B", "A"}};
        EXPECT_EQ(defaultWaybillPrinterName(), "B");
    }
    EXPECT_TRUE(waybillDevice("PDF 파일").pdf);
    EXPECT_EQ(waybillDevice("Laser").printerName, "Laser");
    // The document name becomes a file name on the PDF target, where a slash would mean a folder;
    // slash and blank both turn into "_" and hyphens stay.
    EXPECT_EQ(waybillDocName("605-1234/56 78", "LabelTSC"), "WAYBILL-605-1234_56_78-LabelTSC");
}

TEST(LabelPrinters, FacesOfTheWaybillsAreDrawnWithTheFontsInstalled) {
    using qb::report::printerFace;
    struct Case {
        const char* name;
        QStringList families;
        bool bold;
    };
    // Each list ends with NanumGothic, so Hangul has a face to fall back on even when the first
    // family is a Latin one. Bold comes from the name itself, as for "arial black".
    const Case cases[] = {
        {"Arial", {"Liberation Sans", "NanumGothic"}, false},
        {"arial black", {"Liberation Sans", "NanumGothic"}, true},
        {"HY견고딕", {"NanumGothic"}, true},
        {"굴림체", {"NanumGothic"}, false}, // not installed: the Korean face
        {"", {"NanumGothic"}, false},
        {"DejaVu Sans", {"DejaVu Sans", "NanumGothic"}, false},
    };
    for (const Case& c : cases) {
        const auto face = printerFace(c.name);
        EXPECT_EQ(face.families, c.families) << c.name;
        EXPECT_EQ(face.bold, c.bold) << c.name;
    }
    // The face's own weight wins over a font asked for plain.
    EXPECT_TRUE(qb::report::printerFaceFont({"HY견고딕", 10}, 9.5).bold());
    // The size comes from the second argument; the 10 inside the font is ignored.
    EXPECT_EQ(qb::report::printerFaceFont({"Arial", 10}, 9.5).pointSizeF(), 9.5);
}

TEST(LabelPrinters, TecTextsAndBarcodesTurnUpTheLabel) {
    ProgramDirFixture prog;
    Printers printers{{"TEC B-SX4"}};
    Documents docs(300); // the driver's own dots
    auto tec = makeTbsDriver("WAYBILL-1-LabelTECB");
    // The paper is given in tenths of a millimetre: 1100 x 2110 becomes the 110 x 211 mm label
    // checked below.
    tec->SetPrinterPaper("TEC B-SX4", 1100, 2110);
    tec->SetPaperOffset(30, 10);
    tec->SetPrinterCopies("TEC B-SX4", 1);
    const int h = tec->PrinterOpen("tec b-sx4", "tec", "A0A");
    ASSERT_GT(h, 0);
    EXPECT_EQ(tec->WriteToPrinter(h, 25, 2300, "HY견고딕", 40, -1, 90, "2024-05-02"), 1);
    EXPECT_EQ(tec->WriteToPrinterExt(h, 400, 2200, "TEC-codabar", 96, 150, 0, 90, "A0A"), 1);
    // Refused calls, for a bad character or a font other than the Codabar one, return 0 and leave
    // nothing behind: only the twelve bars of the good call are counted later.
    EXPECT_EQ(tec->WriteToPrinterExt(h, 400, 2200, "TEC-codabar", 96, 150, 0, 90, "A0XA"), 0);
    EXPECT_EQ(tec->WriteToPrinterExt(h, 400, 2200, "Code39", 96, 150, 0, 90, "*A*"), 0);
    EXPECT_TRUE(docs.docs.isEmpty()); // held until the label is closed
    EXPECT_EQ(tec->PrinterClose(h), 1);

    ASSERT_EQ(docs.docs.size(), 1);
    const auto& doc = *docs.docs[0];
    EXPECT_EQ(doc.device.printerName, "TEC B-SX4");
    EXPECT_EQ(doc.device.labelMm, QSizeF(110, 211));
    EXPECT_TRUE(doc.ended());
    const auto texts = opsOf(docs, K::AngledText);
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(texts[0].area.topLeft(), QPointF(55, 2310)); // the paper offset added
    EXPECT_EQ(texts[0].angle, 90);
    EXPECT_EQ(texts[0].height, 40);
    EXPECT_EQ(texts[0].font.name, "HY견고딕");
    // "A0A": twelve bars, from the anchor toward smaller y, 150 dots toward larger x.
    const auto bars = opsOf(docs, K::Rect);
    ASSERT_EQ(bars.size(), 12);
    // The label font takes "A0A" but must draw the same bars as the table's "a0a", so the expected
    // bars are computed from the lower-case text.
    const auto widths =
        barcodeBars(barcodeSymbols(BarcodeKind::Codabar, "a0a").patterns, TecBarNarrow, TecBarWide);
    for (int i = 0; i < 12; ++i) {
        // The anchor is (400, 2200) plus the offset (30, 10). Bars run upward, so a bar's top edge
        // is 2210 less its distance and less its own width; the first bar thus ends exactly at
        // 2210.
        EXPECT_EQ(bars[i].area, QRectF(430, 2210 - widths[i].at - widths[i].width, 150, widths[i].width))
            << i;
    }
}

TEST(LabelPrinters, TscTextsAndBarcodesTurnDownTheLabel) {
    ProgramDirFixture prog;
    Printers printers{{"TSC TDP-244"}};
    // 25.4 x 8 = 203.2 dots to the inch, which is 8 to the millimetre. Recording at the printer's
    // own resolution lets the coordinates below be compared unscaled.
    Documents docs(25.4 * 8);
    auto tsc = makeTscLib("WAYBILL-1-LabelTSC");
    // Setup and formfeed succeed before a port is open, and the size given here is kept for the
    // label. Text is refused until openport.
    EXPECT_EQ(tsc->setup("108", "197", "4", "5", "0", "1", "0"), 1);
    EXPECT_EQ(tsc->formfeed(), 1);
    EXPECT_EQ(tsc->windowsfont(1, 1, 24, 270, 0, 0, "HY견고딕", "no port yet"), 0);
    ASSERT_EQ(tsc->openport("TSC TDP-244"), 1);
    tsc->clearbuffer();
    tsc->windowsfont(827, 850, 35, 270, 2, 0, "HY견고딕", "주문번호:");
    tsc->barcode("555", "170", "CODA", "90", "0", "90", "3", "6", "A0A");
    EXPECT_EQ(tsc->barcode("555", "170", "128", "90", "0", "90", "3", "6", "A0A"), 0);
    EXPECT_EQ(tsc->printlabel("1", "1"), 1);
    // The label is already out after printlabel, so clearing the buffer and closing the port
    // neither take it back nor add a second document.
    tsc->clearbuffer();
    tsc->closeport();

    ASSERT_EQ(docs.docs.size(), 1);
    EXPECT_EQ(docs.docs[0]->device.labelMm, QSizeF(108, 197));
    const auto texts = opsOf(docs, K::AngledText);
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(texts[0].area.topLeft(), QPointF(827, 850));
    EXPECT_EQ(texts[0].angle, 270);
    EXPECT_TRUE(texts[0].font.bold);
    // The barcode's clockwise 90: from the anchor toward larger y, 90 dots toward smaller x.
    const auto bars = opsOf(docs, K::Rect);
    ASSERT_EQ(bars.size(), 12);
    const auto widths = barcodeBars(barcodeSymbols(BarcodeKind::Codabar, "a0a").patterns, 3, 6);
    // Turned clockwise, the bars advance from y = 170 downward and their 90 dots reach left from
    // the anchor, so each box starts at x = 555 - 90 = 465.
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(bars[i].area, QRectF(465, 170 + widths[i].at, 90, widths[i].width)) << i;
}

TEST(LabelPrinters, NothingReachesPaperUnlessTheLabelIsPrinted) {
    ProgramDirFixture prog;
    Printers printers{{"TSC TDP-244"}};
    Documents docs(300);
    {
        auto tec = makeTbsDriver("A");
        EXPECT_EQ(tec->PrinterOpen("Nowhere", "tec", "A0A"), 0);
        // A failed open gives handle 0, and a handle that was never given out is refused as well.
        EXPECT_EQ(tec->WriteToPrinter(1, 0, 0, "HY견고딕", 40, -1, 90, "x"), 0);
        const int h = tec->PrinterOpen("TSC TDP-244", "tec", "A0A");
        tec->WriteToPrinter(h, 0, 0, "HY견고딕", 40, -1, 90, "left open");
    } // freed without PrinterClose
    {
        auto tsc = makeTscLib("B");
        EXPECT_EQ(tsc->openport("Nowhere"), 0);
        tsc->openport("tsc tdp-244");
        tsc->windowsfont(0, 0, 24, 270, 0, 0, "HY견고딕", "closed unprinted");
        tsc->closeport();
        // Closing the port has dropped the text, and without a port there is nothing to print.
        EXPECT_EQ(tsc->printlabel("1", "1"), 0);
    }
    EXPECT_TRUE(docs.docs.isEmpty());
}

TEST(LabelPrinters, EachLabelIsItsOwnPdfAndAnAbandonedSheetLeavesNone) {
    ProgramDirFixture prog;
    Printers none{{}};
    // All three labels use the same document name; later ones get "-2" and "-3" instead of
    // overwriting the first.
    for (int i = 0; i < 3; ++i) {
        auto tsc = makeTscLib("WAYBILL-60512345678-LabelTSC");
        tsc->setup("108", "197", "4", "5", "0", "1", "0");
        tsc->openport("PDF 파일");
        tsc->windowsfont(827, 850, 35, 270, 0, 0, "HY견고딕", QString::number(i));
        EXPECT_EQ(tsc->printlabel("1", "1"), 1);
        tsc->closeport();
    }
    // "-" sorts before ".", so the numbered files come ahead of the first one.
    EXPECT_EQ(QDir(prog.path("DOC")).entryList(QDir::Files, QDir::Name),
              (QStringList{"WAYBILL-60512345678-LabelTSC-2.PDF", "WAYBILL-60512345678-LabelTSC-3.PDF",
                           "WAYBILL-60512345678-LabelTSC.PDF"}));
    // A sheet begun and given up leaves no file: one is written only whole.
    {
        WaybillPrinter sheet(waybillDevice("PDF 파일"), "ABANDONED");
        // Must succeed, or the missing file would prove nothing: the sheet has to be really begun.
        // The file is looked for twice, while the sheet is open and after its destructor has run
        // without EndDoc.
        EXPECT_FALSE(sheet.print(100, 100, "begun").failed());
        EXPECT_FALSE(QFile::exists(prog.path("DOC/ABANDONED.PDF")));
    }
    EXPECT_FALSE(QFile::exists(prog.path("DOC/ABANDONED.PDF")));
}

} // namespace
