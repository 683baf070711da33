// Code 39 and Codabar: the symbol tables, the check of a text, the bars the
// A4 printer draws, and what a barcode reader makes of them.
#include "courier/printing/LASER.h"
#include "../print_support.h"
#include "common/tempdir.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace qb::courier;
using waybilltest::Documents;
using waybilltest::Printers;
using K = qb::report::RecordingCanvas::Kind;

namespace {

// The patterns of the published standards, bar first, "1" wide.
const std::pair<char, const char*> kCode39[] = {
    {'0', "000110100"}, {'1', "100100001"}, {'2', "001100001"}, {'3', "101100000"}, {'4', "000110001"},
    {'5', "100110000"}, {'6', "001110000"}, {'7', "000100101"}, {'8', "100100100"}, {'9', "001100100"},
    {'A', "100001001"}, {'B', "001001001"}, {'C', "101001000"}, {'D', "000011001"}, {'E', "100011000"},
    {'F', "001011000"}, {'G', "000001101"}, {'H', "100001100"}, {'I', "001001100"}, {'J', "000011100"},
    {'K', "100000011"}, {'L', "001000011"}, {'M', "101000010"}, {'N', "000010011"}, {'O', "100010010"},
    {'P', "001010010"}, {'Q', "000000111"}, {'R', "100000110"}, {'S', "001000110"}, {'T', "000010110"},
    {'U', "110000001"}, {'V', "011000001"}, {'W', "111000000"}, {'X', "010010001"}, {'Y', "110010000"},
    {'Z', "011010000"}, {'-', "010000101"}, {'.', "110000100"}, {' ', "011000100"}, {'$', "010101000"},
    {'/', "010100010"}, {'+', "010001010"}, {'%', "000101010"}, {'*', "010010100"},
};
// Each pattern has seven elements, four bars with three spaces between them. The last eight
// entries pair up: "t", "n", "*" and "e" have the same bars as "a", "b", "c" and "d", so a reader
// cannot tell which of the two was drawn.
const std::pair<char, const char*> kCodabar[] = {
    {'0', "0000011"}, {'1', "0000110"}, {'2', "0001001"}, {'3', "1100000"}, {'4', "0010010"},
    {'5', "1000010"}, {'6', "0100001"}, {'7', "0100100"}, {'8', "0110000"}, {'9', "1001000"},
    {'-', "0001100"}, {'$', "0011000"}, {':', "1000101"}, {'/', "1010001"}, {'.', "1010100"},
    {'+', "0010101"}, {'a', "0011010"}, {'b', "0101001"}, {'c', "0001011"}, {'d', "0001110"},
    {'t', "0011010"}, {'n', "0101001"}, {'*', "0001011"}, {'e', "0001110"},
};

TEST(Barcodes, EveryCharacterOfBothTablesHasItsPublishedPattern) {
    // Fatal on purpose: if the tables fail to build, one message here replaces a failure for each
    // of the 68 characters below.
    ASSERT_TRUE(InitBarcodeTables());
    for (const auto& [c, pattern] : kCode39)
        EXPECT_EQ(barcodePattern(BarcodeKind::Code39, QChar(c)), QString(pattern)) << "Code 39 " << c;
    for (const auto& [c, pattern] : kCodabar)
        EXPECT_EQ(barcodePattern(BarcodeKind::Codabar, QChar(c)), QString(pattern)) << "Codabar " << c;
    // Lookup by exact character: no lower-case Code 39, no upper-case Codabar ends.
    for (const char* c : {"a", "z", "#"})
        EXPECT_TRUE(barcodePattern(BarcodeKind::Code39, c[0]).isEmpty()) << c;
    // "A" and "D" are refused here although the label printers accept them as ends; that allowance
    // belongs to BarcodeEnds::LabelFonts, not to the tables.
    for (const char* c : {"A", "D", "E", "T", "x"})
        EXPECT_TRUE(barcodePattern(BarcodeKind::Codabar, c[0]).isEmpty()) << c;
}

TEST(Barcodes, TextsAreCheckedWhole) {
    struct Case {
        BarcodeKind kind;
        const char* text;
        BarcodeEnds ends;
        bool ok;
    };
    // With Tables the ends are the lower-case letters and their twins such as "t" and "e"; with
    // LabelFonts "A", "b" and "d" pass in either case shown, but "t" does not. The two ends need
    // not be the same letter, as "b123d" shows, and an end letter between them spoils the text.
    const Case cases[] = {
        {BarcodeKind::Codabar, "a0a", BarcodeEnds::Tables, true},
        {BarcodeKind::Codabar, "t12-$:/.+3e", BarcodeEnds::Tables, true},
        {BarcodeKind::Codabar, "A0A", BarcodeEnds::Tables, false},   // "A" is in no table
        {BarcodeKind::Codabar, "000", BarcodeEnds::Tables, false},   // no ends
        {BarcodeKind::Codabar, "a0a0a", BarcodeEnds::Tables, false}, // an end inside
        {BarcodeKind::Codabar, "a", BarcodeEnds::Tables, false},
        {BarcodeKind::Codabar, "a0Xa", BarcodeEnds::Tables, false},
        {BarcodeKind::Code39, "*ABC-1*", BarcodeEnds::Tables, true},
        {BarcodeKind::Code39, "*abc*", BarcodeEnds::Tables, false}, // lower case
        {BarcodeKind::Code39, "ABC", BarcodeEnds::Tables, false},   // no "*"
        {BarcodeKind::Code39, "*A*B*", BarcodeEnds::Tables, false},
        {BarcodeKind::Codabar, "A60512345678A", BarcodeEnds::LabelFonts, true},
        {BarcodeKind::Codabar, "b123d", BarcodeEnds::LabelFonts, true},
        {BarcodeKind::Codabar, "t123t", BarcodeEnds::LabelFonts, false},
        {BarcodeKind::Codabar, "A1t3A", BarcodeEnds::LabelFonts, false},
        {BarcodeKind::Codabar, "A6051234567XA", BarcodeEnds::LabelFonts, false},
    };
    for (const Case& c : cases) {
        const BarcodeSymbols s = barcodeSymbols(c.kind, c.text, c.ends);
        EXPECT_EQ(s.ok(), c.ok) << c.text << ": " << s.failure.toStdString();
        // A good text gives one pattern per character, so "a0a" gives three; a bad one gives none
        // at all, not the patterns up to the bad character. strlen counts bytes, which works
        // because these texts are ASCII.
        EXPECT_EQ(s.patterns.size(), c.ok ? qsizetype(strlen(c.text)) : 0) << c.text;
    }
    // The empty text is a case of its own: it passes with nothing to draw, while the lone "a"
    // above fails for want of a second end.
    const BarcodeSymbols empty = barcodeSymbols(BarcodeKind::Codabar, QString());
    EXPECT_TRUE(empty.ok());
    EXPECT_TRUE(empty.patterns.isEmpty());
}

// The A4 printer recording in twips.
struct LaserRig : ProgramDirFixture {
    // Members are built from top to bottom and destroyed in reverse, so the printer list and the
    // recorder are in place before the printer and outlive it. Keep this order.
    Printers printers{{"Laser"}, "Laser"};
    Documents docs{1440};
    WaybillPrinter printer{qb::report::PrtDevice{}, "WAYBILL-TEST"};
};

TEST(Barcodes, CodabarA0aIsTwelveShavedBars) {
    LaserRig rig;
    ASSERT_FALSE(DrawBarcode(rig.printer, 1000.5, 200, 15, 40, 700, "a0a", "1").failed());
    rig.printer.EndDoc();
    ASSERT_EQ(rig.docs.docs.size(), 1);
    QList<QRectF> bars;
    for (const auto& op : rig.docs.docs[0]->canvas.ops)
        if (op.kind == K::Rect) bars << op.area;
    ASSERT_EQ(bars.size(), 12);
    // The amount taken off each bar's width: a narrow 15 is drawn about 8.18 wide and a wide 40
    // about 33.18. The next bar does not move up, so the space between them grows by the same
    // amount.
    const double shave = 150.0 / 22;
    // "a" 0011010, "0" 0000011, "a" 0011010: bars n w n n | n n n w | n w n n; spaces after each bar.
    const bool wideBar[12] = {false, true, false, false, false, false,
                              false, true, false, true,  false, false};
    // Every fourth entry is the narrow gap between two characters and is in no pattern. "a" is
    // 0011010, whose spaces are the second, fourth and sixth digits, 0 1 1, hence 15, 40, 40 and
    // then the gap of 15.
    const double spaces[12] = {15, 40, 40, 15, 15, 15, 40, 15, 15, 40, 40, 15};
    // Follows the unshaved positions: 1000.5, then 1000.5 + 15 + 15 = 1030.5, then 1030.5 + 40 +
    // 40 = 1110.5. The fraction in the start shows that positions are not rounded to whole twips.
    double x = 1000.5;
    for (int i = 0; i < 12; ++i) {
        const double width = wideBar[i] ? 40 : 15;
        EXPECT_NEAR(bars[i].x(), x, 1e-9) << i;
        EXPECT_NEAR(bars[i].width(), width - shave, 1e-9) << i;
        EXPECT_EQ(bars[i].y(), 200);
        // One less than the 700 asked for.
        EXPECT_EQ(bars[i].height(), 699);
        x += width + spaces[i];
    }
}

TEST(Barcodes, NothingIsDrawnForAnEmptyOrABadText) {
    LaserRig rig;
    // Empty text is a success that draws nothing, so a caller need not test for it first.
    EXPECT_FALSE(DrawBarcode(rig.printer, 0, 0, 15, 40, 700, "", "1").failed());
    // Kind "0" is Code 39 and "1" is Codabar. "A0A" failing shows that the A4 printer checks by
    // the tables' ends and not by those of the label fonts.
    for (const auto& [text, kind] : {std::pair{"*abc*", "0"}, {"A0A", "1"}, {"0123", "1"}, {"a01a2a", "1"}}) {
        const PrintFailure f = DrawBarcode(rig.printer, 0, 0, 15, 40, 700, text, kind);
        EXPECT_EQ(f.code, int(PrintError::BarcodeText)) << text;
        EXPECT_FALSE(f.description.isEmpty());
    }
    // The text is checked before the document is begun, so a refused barcode costs no blank sheet.
    // The accepted empty text begins none either.
    EXPECT_TRUE(rig.docs.docs.isEmpty()); // not even a document begun
}

// Each code drawn on the PDF target as the A4 layout draws it; a reader reads
// back the data (Code 39 without its "*", Codabar with its ends).
TEST(Barcodes, PdfBarcodesDecodeToTheirData) {
    ProgramDirFixture prog;
    // With no printer installed the default name is the PDF target, which is how the device below
    // comes to write a file.
    Printers none{{}};
    struct Case {
        const char* text;
        const char* kind;
        double narrow, wide;
        const char* read;
    };
    // The reader reports Codabar ends in upper case and by their bars alone, so "t555d" comes back
    // as A555D. The pairs of narrow and wide vary the ratio between about 2.3 and 2.8.
    const Case cases[] = {
        {"a0123456789-$:/.+a", "1", 15, 40, "Codabar:A0123456789-$:/.+A"},
        {"a60512345678a", "1", 13, 30, "Codabar:A60512345678A"},
        {"t555d", "1", 16, 45, "Codabar:A555D"},
        {"*0123456789*", "0", 15, 40, "CODE-39:0123456789"},
        {"*ABCDEFGHIJKLMNOPQRSTUVWXYZ*", "0", 15, 40, "CODE-39:ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
        {"*-. $/+%*", "0", 15, 40, "CODE-39:-. $/+%"},
    };
    int n = 0;
    for (const Case& c : cases) {
        const QString doc = QString("BARCODE-%1").arg(++n);
        {
            // The inner block destroys the printer before the file is looked at, so nothing still
            // holds the document when it is rendered.
            WaybillPrinter printer(waybillDevice(defaultWaybillPrinterName()), doc);
            ASSERT_FALSE(DrawBarcode(printer, 600, 600, c.narrow, c.wide, 700, c.text, c.kind).failed())
                << c.text;
            printer.EndDoc();
        }
        const QString pdf = prog.path("DOC/" + doc + ".PDF");
        ASSERT_TRUE(QFile::exists(pdf)) << c.text;
        // The crop must hold the longest code: the 28 characters of the alphabet text take 28 x (6
        // x 15 + 3 x 40) = 5880 twips without their gaps, which is 2450 pixels at 600 dpi. The
        // picture is saved under the base name with ".png", where the next step finds it.
        ASSERT_FALSE(waybilltest::renderPage(pdf, 600, prog.path(doc), QRect(0, 0, 4000, 1000)).isNull());
        // Joining all results makes a second, spurious code on the page fail the comparison as
        // surely as a missing one.
        EXPECT_EQ(waybilltest::decodeBarcodes(prog.path(doc + ".png")).join('|').toStdString(), c.read)
            << c.text;
    }
}

} // namespace
