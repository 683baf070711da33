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
// it, with the default margins and an address longer than a label is wide:
// every word lies on its own label, the labels tiling the sheet (not the
// printable area within it), so no row drifts onto the next; a label's texts
// start at its top-left corner wherever the printer can print there; the
// sender block and the addressee block of a label do not touch.
TEST_F(LabelPdf, EveryStocksWordsStayOnTheirLabels) {
    if (!havePoppler()) GTEST_SKIP() << "poppler-utils are not installed";
    const int most = 3 * 10;
    for (int i = 1; i <= most; ++i)
        add(customers, {{"QBM01", QString::number(i).rightJustified(10)},
                        {"QBM03", QStringLiteral("받는이%1").arg(i, 2, 10, QChar('0'))},
                        {"QBM21", "123-456"},
                        {"QBM22", "경상북도 아주머나먼군 끝없이긴면 산골리"},
                        {"QBM23", "가나다라마바사아자차카타파하 빌딩 열두번째층 백호"},
                        {"ZNM39", "1"}});
    dm::DMSender sender{"보내는곳일", "보내는곳이", "보내는곳삼", "654-321", ""};
    const auto request = xDMCustomerLabels(customers, "0001");
    for (const dm::DMStock& stock : dm::dmStocks()) {
        SCOPED_TRACE(stock.key.toStdString());
        const int count = stock.columns * stock.rows;
        const dm::TPaperData paper = paperOf(stock.key, {{dm::DMKey::SENDOK, "Y"}});
        qb::report::PrtDevice device;
        device.pdf = true;
        device.pdfFileName = path("GRID-" + stock.key + ".pdf");
        const qb::report::PrtPage printer = qb::report::printerPage(device);
        const dm::DMPageMeasure page = dm::DMPageMeasure::of(printer);
        dm::DMLabelPrint print(request, paper, page, device, dm::senderLines(sender, false));
        customers.goTop();
        customers.skip(most - count);
        ASSERT_EQ(print.PrintRange(), dm::DMPrintOutcome::Printed);
        read(device.pdfFileName); // kept for a look when asked

        // The sheet in points, and the printable area on it.
        const double pt = 72.0 / printer.dpiX;
        const QSizeF sheet(printer.paperWidthDots * pt, printer.paperHeightDots * pt);
        const QRectF area(printer.leftDots * pt, printer.topDots * pt, printer.widthDots * pt,
                          printer.heightDots * pt);
        const QSizeF cell(sheet.width() / stock.columns, sheet.height() / stock.rows);
        const auto labelOf = [&](int k) {
            return QRectF((k % stock.columns) * cell.width(), (k / stock.columns) * cell.height(), cell.width(),
                          cell.height());
        };
        const QList<PdfWord> words = pdfWords(device.pdfFileName);
        ASSERT_FALSE(words.isEmpty());
        for (const PdfWord& w : words) {
            if (w.page != 1) continue;
            int k = 0;
            while (k < count && !labelOf(k).contains(w.box.center()))
                ++k;
            ASSERT_LT(k, count) << w.text.toStdString();
            EXPECT_TRUE(labelOf(k).adjusted(-0.5, -0.5, 0.5, 0.5).contains(w.box))
                << w.text.toStdString() << " leaves label " << k;
            EXPECT_TRUE(area.adjusted(-0.5, -0.5, 0.5, 0.5).contains(w.box)) << w.text.toStdString();
        }
        for (int k = 0; k < count; ++k) {
            const QRectF home = labelOf(k);
            SCOPED_TRACE(k);
            QList<QRectF> senderBoxes, addresseeBoxes;
            bool named = false;
            for (const PdfWord& w : words) {
                if (w.page != 1 || !home.contains(w.box.center())) continue;
                named = named || w.text.contains(QStringLiteral("받는이%1").arg(most - count + k + 1, 2, 10, QChar('0')));
                const bool fromSender = w.text.contains("보내는곳") || w.text == "654-321";
                (fromSender ? senderBoxes : addresseeBoxes).append(w.box);
            }
            EXPECT_TRUE(named);
            EXPECT_EQ(senderBoxes.size(), stock.senderOnLabel ? 4 : 0);
            // Off the printable area's edges, the texts begin at the label's corner.
            QRectF first;
            for (const QRectF& b : senderBoxes + addresseeBoxes)
                first = first.isNull() ? b : first.united(b);
            const QPointF corner(std::max(home.left(), area.left()), std::max(home.top(), area.top()));
            EXPECT_NEAR(first.top(), corner.y(), 4.0);
            EXPECT_NEAR(first.left(), corner.x(), 4.0);
            for (const QRectF& s : senderBoxes)
                for (const QRectF& a : addresseeBoxes) {
                    EXPECT_FALSE(s.intersects(a)) << "the sender block runs into the addressee";
                    EXPECT_GE(a.top(), s.bottom()) << "the addressee is not below the sender";
                }
        }
    }
}
