// The four layouts printed for real, on the PDF target, and read back with
// poppler's tools and a barcode reader: one page of the layout's size, the
// Korean font embedded, the texts there, every item on the page, the
// barcodes readable and the texts where the layout put them.
#include "common/tempdir.h"
#include "courier/printing/WaybillPrints.h"
#include "platform/text/cp949.h"
#include "../print_support.h"

#include <QDir>
#include <QFontMetricsF>
#include <QRegularExpression>
#include <QTransform>

#include <gtest/gtest.h>

#include <cmath>

using namespace qb::courier;
using namespace waybilltest;
using K = qb::report::RecordingCanvas::Kind;

namespace {

constexpr double kMmPerInch = 25.4;

struct Layout {
    QString key;
    QSizeF pageMm;
    QPointF originMm;  // where the layout's (0, 0) lies on the page
    double unitsPerMm; // the layout's own unit
    // Texts whose start is looked for on the page: the anchor in the
    // layout's units (the label's paper offset included), the angle, the em.
    struct Spot {
        QPointF at;
        double angle;
        double em;
    };
    QList<Spot> spots;
};

const QList<Layout>& layouts() {
    static const QList<Layout> list = {
        // A4 in twips from the printable area's corner (6 mm margins); items 1, 9, 38.
        {"LaserC",
         {210, 297},
         {6, 6},
         567 / 10.0,
         {{{7711, 0}, 0, 12 * 20.0}, {{10319, 170}, 0, 10 * 20.0}, {{5443, 567}, 0, 9 * 20.0}}},
        // TEC in dots of 1/300 inch, paper offset (30, 10); items 1, 16, 42.
        {"LabelTECB",
         {110, 211},
         {0, 0},
         300 / kMmPerInch,
         {{{55, 2310}, 90, 40}, {{610, 2290}, 90, 45}, {{50, 1210}, 90, 40}}},
        // The same label in dots of 1/8 mm, the smaller printer's; items 1, 44, 66.
        {"LabelTECSV4B",
         {110, 211},
         {0, 0},
         8,
         {{{30, 1570}, 90, 28}, {{30, 850}, 90, 25}, {{625, 660}, 90, 40}}},
        // TSC in dots of 1/8 mm; items 5, 16, 27.
        {"LabelTSC",
         {108, 197},
         {0, 0},
         8,
         {{{815, 120}, 270, 25}, {{450, 120}, 270, 30}, {{670, 660}, 270, 30}}},
    };
    return list;
}

// Prints the sample in a layout through the program's own printers.
QString printSample(const QString& key) {
    PrintedLayouts printing;
    const auto failure =
        printing.printLayout(key, {"NH", 1, 0, 0, qb::report::pdfTargetName(), sampleRecord()});
    EXPECT_TRUE(failure.has_value());
    printing.endDocument();
    return failure.value_or(QString());
}

// The sample's document as a 600-dpi printer would draw it.
std::shared_ptr<Documents::Doc> recordSample(const QString& key) {
    Documents docs(600);
    EXPECT_EQ(printSample(key), QString());
    EXPECT_EQ(docs.docs.size(), 1);
    return docs.docs.value(0);
}

// The barcodes among the recorded items, each as the box of its bars in dots:
// a bar that shares neither its top and height nor its left and width with
// the bar before it starts a new barcode.
QList<QRectF> barcodeBoxes(const RecordingCanvas& c) {
    QList<QRectF> boxes;
    QRectF last;
    for (const auto& op : c.ops) {
        if (op.kind != K::Rect) {
            last = QRectF();
            continue;
        }
        const QRectF& a = op.area;
        const bool same = !last.isNull() && ((a.y() == last.y() && a.height() == last.height()) ||
                                             (a.x() == last.x() && a.width() == last.width()));
        if (same)
            boxes.last() |= a;
        else
            boxes << a;
        last = a;
    }
    return boxes;
}

// The box an item takes on the page, in millimetres.
QRectF itemBox(const RecordingCanvas::Op& op, double dpi) {
    const double mm = kMmPerInch / dpi;
    if (op.kind == K::Rect) return QRectF(op.area.topLeft() * mm, op.area.size() * mm);
    const QFont f = qb::report::printerFaceFont(op.font, op.height * 72.0 / dpi);
    QImage device(1, 1, QImage::Format_Mono);
    device.setDotsPerMeterX(qRound(dpi / 0.0254));
    device.setDotsPerMeterY(qRound(dpi / 0.0254));
    const QFontMetricsF m(f, &device);
    const QRectF unturned(0, 0, m.horizontalAdvance(op.text), m.ascent() + m.descent());
    QTransform t;
    t.translate(op.area.x(), op.area.y());
    t.rotate(-op.angle);
    const QRectF dots = t.mapRect(unturned);
    return QRectF(dots.topLeft() * mm, dots.size() * mm);
}

// Where the ink of a text starts, measured from its anchor in millimetres
// along its run and across it (toward its foot), looking into a window that
// reaches 1.5 mm before the anchor both ways, 3 mm along the run and 0.7 em
// across.
QPointF inkStart(const QImage& page, double pxPerMm, const QPointF& anchorMm, double angle, double emMm) {
    const double r = angle * M_PI / 180;
    const QPointF run(std::round(std::cos(r)), -std::round(std::sin(r)));
    const QPointF across(-run.y(), run.x());
    double runStart = 1e9, acrossStart = 1e9;
    for (double a = -1.5; a <= 3; a += 1 / pxPerMm)
        for (double c = -1.5; c <= 0.7 * emMm; c += 1 / pxPerMm) {
            const QPointF p = (anchorMm + run * a + across * c) * pxPerMm;
            const int x = int(p.x()), y = int(p.y());
            if (x < 0 || y < 0 || x >= page.width() || y >= page.height()) continue;
            if (qGray(page.pixel(x, y)) >= 128) continue;
            runStart = std::min(runStart, a);
            acrossStart = std::min(acrossStart, c);
        }
    return {runStart, acrossStart};
}

// Each barcode of the page, cut out with its quiet zone, reads back as the
// number (the reader reports a number found twice in one picture once).
// `bars` are the barcodes' boxes in dots of 600 to the inch.
void expectBarcodesRead(const QString& pdf, const Layout& l, const QList<QRectF>& bars, const QString& base) {
    const double pxPerMm = 600 / kMmPerInch;
    const QRect crop = l.key == "LaserC" ? QRect(0, 0, 4961, qRound(105 * pxPerMm)) : QRect();
    const QImage page = renderPage(pdf, 600, base, crop);
    ASSERT_FALSE(page.isNull());
    for (const QRectF& dots : bars) {
        const QRectF mm(dots.topLeft() * kMmPerInch / 600 + l.originMm, dots.size() * kMmPerInch / 600);
        const QRect px =
            QRectF(mm.topLeft() * pxPerMm, mm.size() * pxPerMm).toRect().adjusted(-70, -70, 70, 70);
        const QString png = QString("%1-%2.png").arg(base).arg(px.x());
        ASSERT_TRUE(page.copy(px).save(png));
        EXPECT_EQ(decodeBarcodes(png), QStringList{"Codabar:A60512345678A"})
            << l.key.toStdString() << " " << px.x();
    }
}

struct PdfTest : ::testing::TestWithParam<int> {
    ProgramDirFixture prog;
    Printers printers{{}}; // no printer installed: the A4 sheet goes to the PDF target
};

TEST_P(PdfTest, OnePageOfItsSizeWithItsTextsFontsAndBarcodes) {
    const Layout& l = layouts()[GetParam()];
    const auto recorded = recordSample(l.key);
    ASSERT_TRUE(recorded);
    ASSERT_EQ(printSample(l.key), QString());
    const QStringList files = QDir(prog.path("DOC")).entryList(QDir::Files);
    ASSERT_EQ(files, QStringList{"WAYBILL-60512345678-" + l.key + ".PDF"});
    const QString pdf = prog.path("DOC/" + files[0]);

    const QString info = runTool("pdfinfo", {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+1\\n"))) << info.toStdString();
    const auto size = QRegularExpression("Page size:\\s+([\\d.]+) x ([\\d.]+) pts").match(info);
    ASSERT_TRUE(size.hasMatch()) << info.toStdString();
    EXPECT_NEAR(size.captured(1).toDouble(), l.pageMm.width() * 72 / kMmPerInch, 0.5);
    EXPECT_NEAR(size.captured(2).toDouble(), l.pageMm.height() * 72 / kMmPerInch, 0.5);

    const QString fonts = runTool("pdffonts", {pdf});
    EXPECT_TRUE(fonts.contains(QRegularExpression("NanumGothic\\S*\\s+CID TrueType\\s+\\S+\\s+yes\\b")))
        << fonts.toStdString();

    // pdftotext drops or garbles the blanks between Hangul words: compare without them.
    QString text = runTool("pdftotext", {pdf, "-"});
    text.remove(QRegularExpression("[\\s\\x01]"));
    for (const char* expected :
         {"605-1234-5678", "김민지", "서울특별시강남구", "해솔담영농조합", "2024-05-02"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << " in " << text.toStdString();

    const QList<QRectF> bars = barcodeBoxes(recorded->canvas);
    EXPECT_EQ(bars.size(), l.key == "LaserC" ? 4 : 2);
    expectBarcodesRead(pdf, l, bars, prog.path(l.key));
    const double pxPerMm = 600 / kMmPerInch;
    const QRect crop = l.key == "LaserC" ? QRect(0, 0, 4961, qRound(105 * pxPerMm)) : QRect();
    const QImage page = renderPage(pdf, 600, prog.path(l.key), crop);
    ASSERT_FALSE(page.isNull());
    for (const Layout::Spot& s : l.spots) {
        const QPointF anchor = l.originMm + s.at / l.unitsPerMm;
        const QPointF start = inkStart(page, pxPerMm, anchor, s.angle, s.em / l.unitsPerMm);
        EXPECT_LE(std::abs(start.x()), 1.0) << l.key.toStdString() << " at " << s.at.x() << "," << s.at.y();
        EXPECT_LE(std::abs(start.y()), 1.0) << l.key.toStdString() << " at " << s.at.x() << "," << s.at.y();
    }
}

TEST_P(PdfTest, EveryItemLiesOnThePage) {
    const Layout& l = layouts()[GetParam()];
    const auto recorded = recordSample(l.key);
    ASSERT_TRUE(recorded);
    const auto& doc = *recorded;
    EXPECT_EQ(doc.device.pdf, true);
    EXPECT_EQ(doc.device.labelMm, l.key == "LaserC" ? QSizeF() : l.pageMm);
    const QRectF page(QPointF(0, 0), l.pageMm);
    int items = 0;
    for (const auto& op : doc.canvas.ops) {
        if (op.kind != K::Rect && (op.kind != K::AngledText || op.text.isEmpty())) continue;
        ++items;
        const QRectF box = itemBox(op, 600).translated(l.originMm);
        EXPECT_TRUE(page.contains(box))
            << l.key.toStdString() << " \"" << op.text.toStdString() << "\" at " << box.x() << "," << box.y()
            << " " << box.width() << "x" << box.height();
    }
    EXPECT_GT(items, 60);
}

// A delivery as shops send them: a branch of four syllables, a road-name
// address of 30 characters, both telephones of recipient and sender, a note
// of 64 bytes and goods of 40 characters. No text or barcode of the layout
// may lie over another: every word pdftotext finds and every barcode keeps
// its own place, and each barcode still reads.
TEST_P(PdfTest, ARealisticDeliveryPrintsNothingOverAnythingElse) {
    const Layout& l = layouts()[GetParam()];
    using F = WaybillRecord::Field;
    WaybillRecord r = sampleRecord();
    r[F::BranchName] = "해남중앙";
    r[F::ReceiverAddr1] = "경기도 수원시 팔달구 효원로 307번길 21 (인계동)"; // 30 characters
    r[F::ReceiverAddr2] = "한빛마을 아파트 1203동 1502호";
    r[F::Note] = "부재시 경비실에 맡겨 주세요 도착하면 꼭 연락주세요 010-2345-6789"; // 64 bytes
    ASSERT_EQ(r[F::ReceiverAddr1].size(), 30);
    ASSERT_EQ(qb::cp949::encode(r[F::Note]).size(), 64);

    PrintedLayouts printing;
    std::shared_ptr<Documents::Doc> recorded;
    {
        Documents docs(600);
        ASSERT_EQ(printing.printLayout(l.key, {"NH", 1, 0, 0, qb::report::pdfTargetName(), r}), QString());
        printing.endDocument();
        ASSERT_EQ(docs.docs.size(), 1);
        recorded = docs.docs[0];
    }
    ASSERT_EQ(printing.printLayout(l.key, {"NH", 1, 0, 0, qb::report::pdfTargetName(), r}), QString());
    printing.endDocument();
    const QStringList files = QDir(prog.path("DOC")).entryList(QDir::Files);
    ASSERT_EQ(files.size(), 1);
    const QString pdf = prog.path("DOC/" + files[0]);

    // Every word on the page, in points; then the barcodes' boxes.
    struct Box {
        QRectF pt;
        QString what;
    };
    QList<Box> boxes;
    const QString html = runTool("pdftotext", {"-bbox", pdf, "-"});
    const QRegularExpression word(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>");
    for (auto m = word.globalMatch(html); m.hasNext();) {
        const auto w = m.next();
        boxes.append({QRectF(QPointF(w.captured(1).toDouble(), w.captured(2).toDouble()),
                             QPointF(w.captured(3).toDouble(), w.captured(4).toDouble())),
                      w.captured(5)});
    }
    EXPECT_GT(boxes.size(), 40); // pdftotext joins the words of a turned line
    // The sender's street number and the address's second line, printed as
    // one line, stay two words.
    for (const Box& b : boxes)
        EXPECT_FALSE(b.what.contains("123해솔담")) << l.key.toStdString();
    // The branch name keeps a word space (a fifth of its height) from the
    // sort code where the two share a line; touching, they read as one word.
    int sharedLines = 0;
    for (const Box& a : boxes)
        for (const Box& b : boxes) {
            if (a.what != "해남중앙" || b.what != "B562") continue;
            const QRectF p = a.pt, q = b.pt;
            const bool alongX =
                std::min(p.bottom(), q.bottom()) - std::max(p.top(), q.top()) > 0.5 * p.height();
            const bool alongY =
                std::min(p.right(), q.right()) - std::max(p.left(), q.left()) > 0.5 * p.width();
            const double across = std::min(p.width(), p.height());
            const double apart = alongX   ? std::max(q.left() - p.right(), p.left() - q.right())
                                 : alongY ? std::max(q.top() - p.bottom(), p.top() - q.bottom())
                                          : 1e9;
            if (apart > 3 * across) continue; // not neighbours
            ++sharedLines;
            EXPECT_GE(apart, 0.2 * across) << l.key.toStdString() << ": " << apart << " pt";
        }
    EXPECT_GE(sharedLines, 1) << l.key.toStdString();
    const double ptPerDot = 72.0 / 600;
    const QPointF origin = l.originMm * 72 / kMmPerInch;
    const QList<QRectF> bars = barcodeBoxes(recorded->canvas);
    ASSERT_EQ(bars.size(), l.key == "LaserC" ? 4 : 2);
    for (const QRectF& b : bars)
        boxes.append({QRectF(b.topLeft() * ptPerDot + origin, b.size() * ptPerDot), "<barcode>"});

    // Boxes that only touch are apart: a tenth of a point is allowed.
    QStringList over;
    for (int i = 0; i < boxes.size(); ++i)
        for (int j = i + 1; j < boxes.size(); ++j) {
            const QRectF both = boxes[i].pt.intersected(boxes[j].pt);
            if (both.width() > 0.1 && both.height() > 0.1)
                over << QString("\"%1\" over \"%2\" (%3 x %4 pt at %5, %6)")
                            .arg(boxes[i].what, boxes[j].what)
                            .arg(both.width(), 0, 'f', 1)
                            .arg(both.height(), 0, 'f', 1)
                            .arg(both.x(), 0, 'f', 1)
                            .arg(both.y(), 0, 'f', 1);
        }
    EXPECT_TRUE(over.isEmpty()) << l.key.toStdString() << ":\n" << over.join('\n').toStdString();

    expectBarcodesRead(pdf, l, bars, prog.path(l.key + "-real"));
}

INSTANTIATE_TEST_SUITE_P(Layouts, PdfTest, ::testing::Range(0, 4),
                         [](const auto& info) { return layouts()[info.param].key.toStdString(); });

} // namespace
