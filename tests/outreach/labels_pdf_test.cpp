// Every stock printed into a PDF file, read back with poppler's tools. Set
// QB_LABELS_KEEP to a folder to keep the files for a look.
#include "labels_script.h"
#include "labels_support.h"

#include "core/kit/xFileDialog.h"
#include "outreach/DMLabelPrint.h"

#include <QProcess>
#include <QStandardPaths>

namespace {

// Returns what the program wrote to standard output. A program that cannot start or runs past 30
// seconds gives an empty string; the exit code is not looked at, so a failing tool shows up in the
// callers as missing pages, text or fonts.
QString run(const QString& program, const QStringList& args) {
    QProcess proc;
    proc.start(program, args);
    if (!proc.waitForFinished(30000)) return {};
    return QString::fromUtf8(proc.readAllStandardOutput());
}

struct LabelPdf : LabelsFixture {
    // The real printer canvas, not the recording one.
    qb::report::CanvasFactory recording = qb::report::setCanvasFactory({});
    // Runs before the LabelsFixture destructor, so the base is torn down with the factory that was
    // in place when this member was set up.
    ~LabelPdf() { qb::report::setCanvasFactory(recording); }

    static bool havePoppler() {
        for (const char* tool : {"pdffonts", "pdftotext", "pdfinfo"})
            if (QStandardPaths::findExecutable(tool).isEmpty()) return false;
        return true;
    }
    // Pages, text without blanks, and whether a Korean font is embedded.
    struct Read {
        int pages = 0;
        QString text;
        bool koreanFont = false;
    };
    static Read read(const QString& file) {
        Read r;
        const auto pages = QRegularExpression("Pages:\\s+(\\d+)").match(run("pdfinfo", {file}));
        // Without a match the count is 0, so the page checks fail instead of working on a made-up
        // number.
        r.pages = pages.hasMatch() ? pages.captured(1).toInt() : 0;
        // Blanks and line ends depend on the layout, so they go; the strings searched for must be
        // written without blanks too, as in 해솔상점 for the sender 해솔 상점.
        r.text = run("pdftotext", {file, "-"}).remove(QRegularExpression("[\\s\\x{1}-\\x{1f}]"));
        // The dot does not cross a line end, so the font name and the yes must stand in the same
        // row of the table.
        r.koreanFont = run("pdffonts", {file}).contains(QRegularExpression("Nanum\\S*\\s.*\\byes\\b"));
        // QFile::copy does not overwrite: a file of the same name already in the folder stays as
        // it was.
        if (const QString keep = qEnvironmentVariable("QB_LABELS_KEEP"); !keep.isEmpty())
            QFile::copy(file, keep + '/' + QFileInfo(file).fileName());
        return r;
    }
};

} // namespace

// Columns x rows + 1 labels make two pages on every stock, each name printed.
TEST_F(LabelPdf, EveryStockPrintsTwoPagesOfLabels) {
    if (!havePoppler()) GTEST_SKIP() << "poppler-utils are not installed";
    // The customers are shared by all stocks. A stock with more than 30 labels on a page needs a
    // larger number here, or most - count turns negative.
    const int most = 3 * 10 + 1;
    for (int i = 1; i <= most; ++i)
        customer(QString::number(i), QStringLiteral("받는이%1").arg(i, 2, 10, QChar('0')), "1");
    dm::DMSender sender{"해솔 상점", "가나시 다라구", "마바로 1", "654-321", ""};
    const auto request = xDMCustomerLabels(customers, "0001");
    for (const dm::DMStock& stock : dm::dmStocks()) {
        SCOPED_TRACE(stock.key.toStdString());
        // For 2 columns and 5 rows count is 11: the cursor skips 31 - 11 = 20 records from the
        // top, and 받는이21 to 받는이31 are printed.
        const int count = stock.columns * stock.rows + 1;
        const dm::TPaperData paper = paperOf(stock.key, {{dm::DMKey::SENDOK, "Y"}});
        qb::report::PrtDevice device;
        device.pdf = true;
        device.pdfFileName = path("DM-" + stock.key + ".pdf");
        // The page is measured from the same device that prints, so the PDF target has to be set
        // before this line.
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
        // The sender is expected in the unused cells of the second page as well: 2 columns by 5
        // rows give 20, though only 11 labels have a receiver.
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
    // Assigns only the request part of the form and leaves its other members alone; it has to be
    // there before F8 prints.
    static_cast<TDMLabelRequest&>(form) = xDMCustomerLabels(customers, "0001");
    form.show();
    QTest::keyClick(&form, Qt::Key_F8);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    const Read pdf = read(path("B23.pdf"));
    EXPECT_EQ(pdf.pages, 1);
    EXPECT_TRUE(pdf.text.contains("가객귀하") && pdf.text.contains("다객귀하")) << pdf.text.toStdString();
    EXPECT_TRUE(pdf.text.contains("123-456")); // the spaced postcode, blanks removed
}
