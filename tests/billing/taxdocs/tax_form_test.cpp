// The tax invoice form on blank A4: its pages and labels, both copies, the
// preview, and the pages printed to a PDF file.
#include "tax_print_support.h"
#include "common/tools.h"
#include "core/print_qstring.h"

#include "billing/taxdocs/TFormZNPrt3SQuick.h"
#include "core/report/xPrtCanvas.h"

#include <QPrintPreviewWidget>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>

#include <gtest/gtest.h>

using Label = TFormZNPrt3SQuick::Label;

namespace {

struct TaxForm : ::testing::Test, TaxPrintFixture {
    TFormZNPrt3SQuick form;

    TaxForm() {
        addFour();
        settings.SGS_SFORM() = "5";
        form.DocTable = &header;
        form.LineTable = &lines;
        form.Settings = settings;
    }
    // The first three documents, as the register restricts its table to the marked ones.
    void markThree() {
        header.setQuery("ZNTAX01 <= \"1000-00003\"");
        form.Marked = true;
        form.PageCount = 3;
    }
    static QString caption(const QList<Label>& labels, const QString& name) {
        for (const Label& l : labels)
            if (l.name == name) return l.caption;
        return "<none>";
    }
};

} // namespace

TEST_F(TaxForm, APagePerMarkedDocumentWithBothCopiesAlike) {
    markThree();
    form.MakePages();
    ASSERT_EQ(form.pageCount(), 3);
    const QStringList numbers = {"1000-00001", "1000-00002", "1000-00003"};
    for (int page = 0; page < 3; ++page) {
        SCOPED_TRACE(page);
        const QList<Label> labels = form.PageLabels(page);
        const qsizetype half = labels.size() / 2;
        ASSERT_EQ(half, 80);
        for (qsizetype i = 0; i < half; ++i) {
            const Label& upper = labels[i];
            const Label& lower = labels[i + half];
            EXPECT_EQ(lower.name, "QRLabel_" + upper.name.mid(7));
            EXPECT_EQ(lower.caption, upper.caption) << qPrintable(upper.name);
            EXPECT_EQ(lower.left, upper.left);
            EXPECT_EQ(lower.top, upper.top + 522);
        }
        EXPECT_EQ(caption(labels, "QRLabelDoc01"), numbers[page]);
        EXPECT_EQ(caption(labels, "QRLabelDoc03").trimmed(),
                  page == 2 ? "푸른들영농조합법인 청송지" : "대한상사");
        EXPECT_EQ(caption(labels, "QRLabelFrNo"), "2 1 4 - 8 6 - 1 2 3 4 5 ");
        EXPECT_EQ(caption(labels, "QRLabelTax21"), QStringList({"영수", "청구", "제외"})[page]);
    }
    // Where the labels stand: a few of the design's positions.
    const QList<Label> labels = form.PageLabels(0);
    auto where = [&](const QString& name) {
        for (const Label& l : labels)
            if (l.name == name) return QPoint(l.left, l.top);
        return QPoint(-1, -1);
    };
    EXPECT_EQ(where("QRLabelDoc01"), QPoint(548, 47));
    EXPECT_EQ(where("QRLabelGong10"), QPoint(302, 245));
    EXPECT_EQ(where("QRLabelSaes10"), QPoint(446, 245));
    EXPECT_EQ(where("QRLabelSae04"), QPoint(570, 381));
    EXPECT_EQ(where("QRLabel_SLine"), QPoint(17, 461 + 522));
}

// Without marks the current document alone, the table left where it is; a
// mark taken away meanwhile ends the pages with the data.
TEST_F(TaxForm, PagesEndWithTheData) {
    go("1000-00002");
    form.MakePages();
    ASSERT_EQ(form.pageCount(), 1);
    EXPECT_EQ(caption(form.PageLabels(0), "QRLabelDoc01"), "1000-00002");
    EXPECT_EQ(header.field("ZNTAX01"), "1000-00002");

    markThree();
    form.PageCount = 5;
    form.MakePages();
    EXPECT_EQ(form.pageCount(), 3);
}

TEST_F(TaxForm, SettingsAndSplitTexts) {
    // A business type of 30 bytes whose twentieth byte is the first of a syllable.
    const QString type = "1농산물가공식품도소매업유통업2";
    ASSERT_EQ(xLength(type), 30);
    header.setOrderTag("ZNTAX01");
    ASSERT_TRUE(go("1000-00004"));
    header.change([&](qb::tables::DataSet& d) { d.setField("ZNTAX09", type); });
    form.Settings.SGS_SEQOK() = "Y";
    form.Settings.SGS_FRNOJONG() = "0001";
    form.MakePages();
    const QList<Label> labels = form.PageLabels(0);
    EXPECT_EQ(caption(labels, "QRLabelDoc01"), "");
    EXPECT_EQ(caption(labels, "QRLabel_Doc01"), "");
    EXPECT_EQ(caption(labels, "QRLabelFrNoJong"), "0001"); // as typed
    EXPECT_EQ(caption(labels, "QRLabelDoc071"), "1농산물가공식품도소");
    EXPECT_EQ(caption(labels, "QRLabelDoc072").trimmed(), "매업유통업2");
    // Three lines one by one, the marker not asked for.
    EXPECT_EQ(caption(labels, "QRLabelPum01"), "사과 5kg");
    EXPECT_EQ(caption(labels, "QRLabelEas02"), "      3");
    EXPECT_EQ(caption(labels, "QRLabelPum04"), "");
    EXPECT_EQ(caption(labels, "QRLabelSumTotal").trimmed(), "21,800");
    EXPECT_EQ(caption(labels, "QRLabelCntGong"), "5");
    EXPECT_EQ(caption(labels, "QRLabelGong06"), "1");
    EXPECT_EQ(caption(labels, "QRLabelSaes07"), "1");
}

// Every page drawn the same way on the printer's canvas: the design of the
// buyer's copy ("청색") in navy, of the supplier's copy ("적색") in red, the
// labels in black; the lower copy 522 pixels down.
TEST_F(TaxForm, PageOnARecordingCanvas) {
    markThree();
    form.MakePages();
    qb::report::RecordingCanvas rec;
    rec.beginDoc("t");
    form.PaintPage(rec, 0, 96);
    using Kind = qb::report::RecordingCanvas::Kind;
    int boxes = 0;
    QList<quint32> titles, frames;
    for (const auto& op : rec.ops) {
        boxes += op.kind == Kind::Box;
        if (op.kind == Kind::Box) frames << op.pen.colour;
        if (op.kind == Kind::TextIn && op.text == "세금계산서") {
            titles << op.pen.colour;
            EXPECT_TRUE(op.font.bold);
        }
        if (op.kind == Kind::TextIn && op.text == "1000-00001") {
            EXPECT_EQ(op.pen.colour, 0xff000000u);
        }
    }
    EXPECT_EQ(boxes, 2);
    EXPECT_EQ(titles, (QList<quint32>{0xff000080u, 0xffd00000u}));
    EXPECT_EQ(frames, (QList<quint32>{0xff000080u, 0xffd00000u}));
    QList<int> numberTops;
    for (const auto& op : rec.ops)
        if (op.kind == Kind::TextIn && op.text == "1000-00001") numberTops << op.box.top();
    EXPECT_EQ(numberTops, (QList<int>{47, 47 + 522}));
}

TEST_F(TaxForm, PrintedToPdf) {
    for (const char* tool : {"pdffonts", "pdftotext", "pdfinfo"})
        if (QStandardPaths::findExecutable(tool).isEmpty()) GTEST_SKIP() << tool << " is not installed";
    markThree();
    form.MakePages();
    qb::report::PrtDevice device;
    device.pdf = true;
    device.pdfFileName = path("form.pdf");
    ASSERT_TRUE(form.PrintTo(device));
    EXPECT_TRUE(toolOutput("pdfinfo", {device.pdfFileName}).contains(QRegularExpression("Pages:\\s+3\\b")));
    const QString fonts = toolOutput("pdffonts", {device.pdfFileName});
    EXPECT_TRUE(fonts.contains(QRegularExpression("NanumGothic\\S*\\s.*\\byes\\b"))) << qPrintable(fonts);
    QStringList pages = toolOutput("pdftotext", {device.pdfFileName, "-"}).split('\f');
    for (QString& page : pages)
        page.remove(QRegularExpression("\\s"));
    ASSERT_GE(pages.size(), 3);
    const QStringList sums = {"1,232,000", "1,496,000", "1,795,200"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pages[i].count("세금계산서"), 2);
        EXPECT_EQ(pages[i].count(i == 2 ? "푸른들영농조합법인청송지" : "대한상사"), 2);
        EXPECT_EQ(pages[i].count(sums[i]), 2);
    }
}

// The preview: the pages, a window that fits a laptop screen, and printing
// from it to the PDF target of the printer list.
TEST_F(TaxForm, PreviewPrintsToPdf) {
    markThree();
    qb::kit::FileDialogScript files;
    files.answer(path("preview.pdf"));
    int shownPages = 0;
    QSize size;
    QTimer::singleShot(0, [&] {
        shownPages = form.PreviewWidget->pageCount();
        size = form.frameGeometry().size();
        EXPECT_EQ(form.ComboBoxPrinter->currentText(), qb::report::pdfTargetName());
        QTest::keyClick(&form, Qt::Key_F5);
        QTest::keyClick(&form, Qt::Key_Escape);
    });
    form.Preview();
    EXPECT_EQ(shownPages, 3);
    EXPECT_LE(size.width(), 1366);
    EXPECT_LE(size.height(), 768);
    EXPECT_EQ(files.count(), 1);
    ASSERT_FALSE(files.requests().isEmpty());
    // Proposed beside the data, in the data folder's DOC.
    EXPECT_EQ(QDir(files.requests().first().folder).canonicalPath(), QDir(xDataDocDir()).canonicalPath());
    EXPECT_TRUE(QDir(xDataDocDir()).exists());
    EXPECT_TRUE(QFileInfo(path("preview.pdf")).size() > 1000);
}
