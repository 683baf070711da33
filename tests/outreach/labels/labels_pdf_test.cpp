// Every stock printed into a PDF file, read back with poppler's tools. Set
// QB_LABELS_KEEP to a folder to keep the files for a look.
#include "labels_script.h"
#include "labels_support.h"

#include "core/kit/xFileDialog.h"
#include "outreach/labels/DMLabelPrint.h"

#include "common/tools.h"

namespace {

struct LabelPdf : LabelsFixture {
    // The real printer canvas, not the recording one.
    qb::report::CanvasFactory recording = qb::report::setCanvasFactory({});
    ~LabelPdf() { qb::report::setCanvasFactory(recording); }

    // Pages, text without blanks, and whether a Korean font is embedded.
    struct Read {
        int pages = 0;
        QString text;
        bool koreanFont = false;
    };
    static Read read(const QString& file) {
        Read r;
        const auto pages = QRegularExpression("Pages:\\s+(\\d+)").match(toolOutput("pdfinfo", {file}));
        r.pages = pages.hasMatch() ? pages.captured(1).toInt() : 0;
        r.text = toolOutput("pdftotext", {file, "-"}).remove(QRegularExpression("[\\s\\x{1}-\\x{1f}]"));
        r.koreanFont = toolOutput("pdffonts", {file}).contains(QRegularExpression("Nanum\\S*\\s.*\\byes\\b"));
        if (const QString keep = qEnvironmentVariable("QB_LABELS_KEEP"); !keep.isEmpty())
            QFile::copy(file, keep + '/' + QFileInfo(file).fileName());
        return r;
    }
};

} // namespace

// Columns x rows + 1 labels make two pages on every stock, each name printed.
TEST_F(LabelPdf, EveryStockPrintsTwoPagesOfLabels) {
    if (!havePoppler()) GTEST_SKIP() << "poppler-utils are not installed";
    const int most = 3 * 10 + 1;
    for (int i = 1; i <= most; ++i)
        customer(QString::number(i), QStringLiteral("받는이%1").arg(i, 2, 10, QChar('0')), "1");
    dm::DMSender sender{"해솔 상점", "가나시 다라구", "마바로 1", "654-321", ""};
    const auto request = xDMCustomerLabels(customers, "0001");
    for (const dm::DMStock& stock : dm::dmStocks()) {
        SCOPED_TRACE(stock.key.toStdString());
        const int count = stock.columns * stock.rows + 1;
        const dm::TPaperData paper = paperOf(stock.key, {{dm::DMKey::SENDOK, "Y"}});
        qb::report::PrtDevice device;
        device.pdf = true;
        device.pdfFileName = path("DM-" + stock.key + ".pdf");
        const dm::DMPageMeasure page = dm::DMPageMeasure::of(qb::report::printerPage(device));
        customers.goTop();
        customers.skip(most - count);
        dm::DMLabelPrint print(request, paper, page, device, dm::senderLines(sender, false));
        print.PrintRange();

        const Read pdf = read(device.pdfFileName);
        EXPECT_EQ(pdf.pages, 2);
        EXPECT_TRUE(pdf.koreanFont);
        for (int i = most - count + 1; i <= most; ++i) {
            const QString name = QStringLiteral("받는이%1").arg(i, 2, 10, QChar('0'));
            EXPECT_TRUE(pdf.text.contains(name + "귀하")) << name.toStdString();
        }
        EXPECT_EQ(pdf.text.count("해솔상점"), stock.senderOnLabel ? 2 * stock.columns * stock.rows : 0);
    }
}

// Through the window: the PDF target of the print-job dialog and its file.
TEST_F(LabelPdf, WindowPrintsIntoThePdfFileChosen) {
    if (!havePoppler()) GTEST_SKIP() << "poppler-utils are not installed";
    settings("[SET]\nPAPERNO=19\n[DMPRINT]\nPRINTERINDEX=3");
    for (const char* name : {"가객", "나객", "다객"})
        customer("1", name, "1");
    customers.goTop();
    LabelScript script;
    qb::kit::FileDialogScript files;
    files.answer(path("B23.pdf"));
    TFormZNDM form;
    static_cast<TDMLabelRequest&>(form) = xDMCustomerLabels(customers, "0001");
    form.show();
    QTest::keyClick(&form, Qt::Key_F8);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    const Read pdf = read(path("B23.pdf"));
    EXPECT_EQ(pdf.pages, 1);
    EXPECT_TRUE(pdf.text.contains("가객귀하") && pdf.text.contains("다객귀하")) << pdf.text.toStdString();
    EXPECT_TRUE(pdf.text.contains("123-456")); // the spaced postcode, blanks removed
}

namespace {

// A word of a PDF page and its box, in points from the page's top left.
struct PdfWord {
    int page = 0;
    QRectF box;
    QString text;
};

QList<PdfWord> pdfWords(const QString& file) {
    QList<PdfWord> words;
    const QString html = toolOutput("pdftotext", {"-bbox", file, "-"});
    int page = 0;
    static const QRegularExpression tag(
        R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0).startsWith("<page")) {
            ++page;
            continue;
        }
        words.append({page, QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                   QPointF(m.captured(3).toDouble(), m.captured(4).toDouble())),
                      m.captured(5)});
    }
    return words;
}

} // namespace

// One full sheet on every stock, the sender block on where the stock carries
// it, with the default margins: each label sits at the same place of its cell
// of the stock's grid (the printable page divided by the stock's columns and
// rows), and the sender block and the addressee block of a label do not touch.
TEST_F(LabelPdf, EveryStocksLabelsSitOnItsGridAndTheBlocksStayApart) {
    if (!havePoppler()) GTEST_SKIP() << "poppler-utils are not installed";
    const int most = 3 * 10;
    for (int i = 1; i <= most; ++i)
        customer(QString::number(i), QStringLiteral("받는이%1").arg(i, 2, 10, QChar('0')), "1");
    dm::DMSender sender{"보내는곳일", "보내는곳이", "보내는곳삼", "654-321", ""};
    const auto request = xDMCustomerLabels(customers, "0001");
    for (const dm::DMStock& stock : dm::dmStocks()) {
        SCOPED_TRACE(stock.key.toStdString());
        const int count = stock.columns * stock.rows;
        const dm::TPaperData paper = paperOf(stock.key, {{dm::DMKey::SENDOK, "Y"}});
        qb::report::PrtDevice device;
        device.pdf = true;
        device.pdfFileName = path("GRID-" + stock.key + ".pdf");
        const dm::DMPageMeasure page = dm::DMPageMeasure::of(qb::report::printerPage(device));
        dm::DMLabelPrint print(request, paper, page, device, dm::senderLines(sender, false));
        customers.goTop();
        customers.skip(most - count);
        ASSERT_EQ(print.PrintRange(), dm::DMPrintOutcome::Printed);
        read(device.pdfFileName); // kept for a look when asked

        // The PDF target's page: A4 with 6 mm margins, in points.
        const double mm = 72 / 25.4;
        const QRectF area(6 * mm, 6 * mm, 198 * mm, 285 * mm);
        const QSizeF cell(area.width() / stock.columns, area.height() / stock.rows);
        const auto cellOf = [&](int label) {
            return QRectF(area.left() + (label % stock.columns) * cell.width(),
                          area.top() + (label / stock.columns) * cell.height(), cell.width(), cell.height());
        };
        const QList<PdfWord> words = pdfWords(device.pdfFileName);
        QPointF firstOffset;
        for (int k = 0; k < count; ++k) {
            const QString name = QStringLiteral("받는이%1").arg(most - count + k + 1, 2, 10, QChar('0'));
            SCOPED_TRACE(name.toStdString());
            const QRectF home = cellOf(k);
            QList<PdfWord> named;
            for (const PdfWord& w : words)
                if (w.text.contains(name) && home.contains(w.box.center())) named.append(w);
            ASSERT_FALSE(named.isEmpty()) << "not in its cell " << home.x() << "," << home.y();
            // The same place in every cell: no drift from row to row or column to column.
            const QPointF offset = named.first().box.topLeft() - home.topLeft();
            if (k == 0) firstOffset = offset;
            EXPECT_NEAR(offset.x(), firstOffset.x(), 1.0);
            EXPECT_NEAR(offset.y(), firstOffset.y(), 1.0);

            // Every word of the label lies inside its cell.
            QList<QRectF> senderBoxes, addresseeBoxes;
            for (const PdfWord& w : words) {
                if (w.page != 1 || !home.contains(w.box.center())) continue;
                EXPECT_TRUE(home.adjusted(-0.5, -0.5, 0.5, 0.5).contains(w.box)) << w.text.toStdString();
                const bool fromSender = w.text.contains("보내는곳") || w.text == "654-321";
                (fromSender ? senderBoxes : addresseeBoxes).append(w.box);
            }
            EXPECT_EQ(senderBoxes.size(), stock.senderOnLabel ? 4 : 0);
            for (const QRectF& s : senderBoxes)
                for (const QRectF& a : addresseeBoxes) {
                    EXPECT_FALSE(s.intersects(a)) << "the sender block runs into the addressee";
                    EXPECT_GE(a.top(), s.bottom()) << "the addressee is not below the sender";
                    EXPECT_GE(a.left(), senderBoxes.first().left()) << "the addressee is left of the sender";
                }
        }
    }
}
