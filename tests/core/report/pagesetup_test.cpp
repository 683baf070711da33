// The print-job dialog, the printing-status window, and PDF printing through them.
#include "common/paints.h"
#include "common/tempdir.h"
#include "common/tools.h"
#include "common/unwritable_file.h"
#include "core/kit/xFileDialog.h"
#include "core/kit/xLauncher.h"
#include "core/kit/xMessage.h"
#include "core/report/sample_report.h"
#include "core/report/xPrtOn.h"
#include "core/report/xPrtPageSetUp.h"
#include "core/report/xPrtStat.h"
#include "core/module/xModule.h"
#include "platform/ini/inifile.h"
#include "platform/text/cp949.h"

#include "platform/seams/launcher.h"

#include <gtest/gtest.h>

#include <memory>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTimer>
#include <QtTest/QTest>

using namespace qb::report;

namespace {

// Drives the modal print-job dialog by key presses and clicks, then compares what it leaves in the
// TxPrtOn object, in the job's stored settings and in the recorded messages, file requests and
// launches. The fixture replaces the printer list, the file dialog and the launcher, so the
// outcome does not depend on the machine's printers. A dialog test fills a TxPrtOn and calls
// run(), which blocks in PrtSetUp while a timer works on the form; Target and the settings are
// read after it returns. Automatic printing calls PrtSetUp directly, and the status window is
// tested without a dialog.
struct PageSetUp : ::testing::Test {
    ProgramDirFixture prog;
    qb::kit::MessageScript messages;
    QList<qb::kit::FileDialogRequest> requests;
    QString chosenFile; // the save dialogs' answer; empty = cancelled
    QStringList launched;

    PageSetUp() {
        // An empty printer list is the starting point, so the dialog falls back to the PDF target;
        // a test that wants printers sets its own source.
        setPrinterSource([] { return PrinterList{}; });
        // The answer is read from chosenFile at the time of the call, so a test can change it
        // between dialogs without setting a new handler.
        qb::kit::setFileDialogHandler([this](const qb::kit::FileDialogRequest& r) {
            requests.append(r);
            return chosenFile;
        });
        qb::Launcher::setSource([this](qb::Launcher::Kind, const QString& file, const QStringList&) {
            launched.append(file);
            return true;
        });
    }
    // The file dialog and launcher hooks capture this, so they must be taken out before the
    // fixture's members are gone.
    ~PageSetUp() override {
        setPrinterSource({});
        qb::kit::setFileDialogHandler({});
        qb::Launcher::reset();
    }

    // Runs the dialog of `p` and lets `act` work on it once it is shown; a
    // dialog still open afterwards is closed with its close box.
    void run(TxPrtOn& p, const QString& job, std::function<void(TFormPrtPageSetUp*)> act) {
        bool seen = false;
        // The timer has to be armed before PrtSetUp, which does not return while the dialog is
        // open; the callback then runs in the dialog's own event loop. If some other modal widget
        // is active, act is not called and seen stays false.
        QTimer::singleShot(0, [&] {
            auto* form = qobject_cast<TFormPrtPageSetUp*>(QApplication::activeModalWidget());
            if (!form) return;
            seen = true;
            act(form);
            // Keys the dialog refuses, such as F9 without ExcelAllowed, leave it open, so this is
            // what lets PrtSetUp return.
            if (form->isVisible()) form->close();
        });
        p.PrtSetUp(job);
        EXPECT_TRUE(seen);
    }
    qb::IniFile ini() { return qb::IniFile(prog.path("LOG/ZNPRINT.INI")); }
};

} // namespace

// One TxPrtOn and one job name go through three rounds: Escape on the defaults, F6 after edits,
// then the close box. Each round starts from what the one before stored.
TEST_F(PageSetUp, FirstUseShowsTheDefaultsAndChoicesComeBack) {
    TxPrtOn p;
    // "ALL" preselects the range "처음부터", and RangeFree keeps the box enabled. In the next test
    // "ONE" without RangeFree gives "현재위치" in a disabled box.
    p.RangeKind = "ALL";
    p.RangeFree = true;
    run(p, "QBPRT#31", [](TFormPrtPageSetUp* f) {
        EXPECT_EQ(f->windowTitle(), " 인쇄작업 QBPRT#31");
        EXPECT_EQ(f->ComboBoxLPI->currentText(), "8");
        EXPECT_EQ(f->ComboBoxCPI->currentText(), "12");
        EXPECT_EQ(f->ComboBoxFont->currentText(), "굴림체");
        EXPECT_EQ(f->EditFontSize->text(), "7");
        EXPECT_EQ(f->EditCopies->text(), "1");
        EXPECT_EQ(
            std::tuple(f->EditLeftMargin->text(), f->EditTopMargin->text(), f->EditBottomMargin->text()),
            std::tuple(QString("2"), QString("2"), QString("0")));
        EXPECT_EQ(f->ComboBoxRange->currentText(), "처음부터");
        EXPECT_TRUE(f->ComboBoxRange->isEnabled());
        EXPECT_FALSE(f->CheckBoxLandscape->isChecked());
        EXPECT_FALSE(f->CheckBoxLoop->isChecked());
        EXPECT_FALSE(f->CheckBoxBold->isChecked());
        EXPECT_EQ(f->ComboBoxPrinter->currentText(), pdfTargetName());
        EXPECT_FALSE(f->ButtonTemplate->isEnabled()); // no template of that name
        EXPECT_TRUE(f->ButtonPreview->isEnabled());
        EXPECT_FALSE(f->ButtonExcel->isEnabled());
        // Only the ending is compared, because the number of lines depends on the page height.
        EXPECT_TRUE(f->LabelLines->text().endsWith(" Line"));
        // The stored font is not installed here: the sample draws with the fallback.
        EXPECT_EQ(f->LabelSample->font().family(), FallbackFontFamily);
        QTest::keyClick(f, Qt::Key_Escape);
    });
    EXPECT_EQ(p.Target, "EXIT");
    // Escape stores the settings too. Comparing with a default PrtJobSettings looks at values
    // only; the count of 15 keys shows that the section really is in the file.
    EXPECT_EQ(PrtJobSettings::load("QBPRT#31"), PrtJobSettings{});
    EXPECT_EQ(ini().keys("QBPRT#31").size(), 15);
    // With the default LPI of 8, a page 6600 dots high would hold 6600 / 600 * 8 = 88 lines. The
    // bottom margin is 0, so LastLine is the same number.
    EXPECT_EQ(p.LinesPerPage, qRound(p.PageHeightDots / 600.0 * 8));
    EXPECT_EQ(p.LastLine, p.LinesPerPage);
    EXPECT_TRUE(qb::IniFile(prog.path("LOG/ZNPOSITION.INI")).sectionExists("QBPRT#31"));

    run(p, "QBPRT#31", [](TFormPrtPageSetUp* f) {
        f->ComboBoxLPI->setEditText("6");
        f->ComboBoxCPI->setEditText("15");
        f->EditFontSize->setText("9");
        f->EditCopies->setText("2");
        f->EditLeftMargin->setText("3");
        f->EditBottomMargin->setText("4");
        f->EditTopDots->setText("-5");
        f->ComboBoxRange->setCurrentText("현재이하");
        f->CheckBoxLoop->setChecked(true);
        f->CheckBoxBold->setChecked(true);
        f->CheckBoxLandscape->setChecked(true);
        QTest::keyClick(f, Qt::Key_F6);
    });
    EXPECT_EQ(p.Target, "SCR");
    EXPECT_EQ(p.Range, "현재이하");
    EXPECT_EQ(p.Copies, 2);
    // The top margin was not edited, so its 2 is the default carried through; the other three
    // values come from the edits above.
    EXPECT_EQ(std::tuple(p.LeftMargin, p.TopMargin, p.BottomMargin, p.TopDots), std::tuple(3, 2, 4, -5));
    EXPECT_EQ(p.RepeatMenu, "Y");
    EXPECT_TRUE(p.Bold);
    EXPECT_TRUE(p.Device.landscape);
    EXPECT_GT(p.PageWidthDots, p.PageHeightDots);
    // A bottom margin of 4 takes four lines off the end of the page: 66 lines per page would give
    // a LastLine of 62.
    EXPECT_EQ(p.LastLine, p.LinesPerPage - 4);
    EXPECT_EQ(p.Device.font, (PrtFont{"굴림체", 9, true}));
    const PrtJobSettings stored = PrtJobSettings::load("QBPRT#31");
    // ORIENTATIONS is 0 although the landscape box was ticked; it becomes 2 when landscape is
    // chosen in the printer set-up, as a later test shows. The tick is kept all the same, since
    // the next round finds it set.
    EXPECT_EQ(std::tuple(stored.LPI, stored.CPI, stored.FONTSIZE, stored.ORIENTATIONS, stored.TARGETMODE),
              std::tuple(6, QString("15"), 9, 0, QString("현재이하")));
    EXPECT_EQ(stored.FONTNAME, "굴림체");

    // Shown again, the dialog offers what was stored; margins stay free.
    run(p, "QBPRT#31", [](TFormPrtPageSetUp* f) {
        EXPECT_EQ(f->ComboBoxLPI->currentText(), "6");
        EXPECT_EQ(f->EditLeftMargin->text(), "3");
        EXPECT_FALSE(f->EditLeftMargin->isReadOnly());
        EXPECT_TRUE(f->CheckBoxLandscape->isChecked());
        EXPECT_EQ(f->ComboBoxFont->currentText(), "굴림체");
    });
    // p still held "SCR" from the round before, so the empty Target also shows that an old answer
    // does not survive a new dialog.
    EXPECT_EQ(p.Target, ""); // the close box answers nothing
    QFile file(prog.path("LOG/ZNPRINT.INI"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The raw bytes are searched because loading through PrtJobSettings could not show that the
    // font name lies in the file as CP949.
    EXPECT_TRUE(file.readAll().contains("FONTNAME=" + qb::cp949::encode(u"굴림체")));
}

TEST_F(PageSetUp, WhatTheReportFixesIsGreyedAndSaved) {
    // The stored values are chosen to clash with the report's: LPI 10 against 6, top margin 5
    // against none, range "현재이하" against "ONE". The report must win each time.
    PrtJobSettings stored;
    stored.LPI = 10;
    stored.TOPMARGIN = 5;
    stored.TARGETMODE = "현재이하";
    stored.save("ZNPRT#51");
    TxPrtOn p;
    p.LPI = 6;
    // -1 fixes the margin at zero: the dialog shows a read-only 0, and both p.TopMargin and the
    // stored value end as 0.
    p.TopMargin = -1;
    p.FontSize = 8;
    p.RangeKind = "ONE";
    run(p, "ZNPRT#51", [](TFormPrtPageSetUp* f) {
        EXPECT_EQ(f->ComboBoxLPI->currentText(), "6");
        EXPECT_FALSE(f->ComboBoxLPI->isEnabled());
        EXPECT_EQ(f->EditTopMargin->text(), "0");
        EXPECT_TRUE(f->EditTopMargin->isReadOnly());
        EXPECT_EQ(f->EditFontSize->text(), "8");
        EXPECT_TRUE(f->EditFontSize->isReadOnly());
        EXPECT_EQ(f->ComboBoxRange->currentText(), "현재위치");
        EXPECT_FALSE(f->ComboBoxRange->isEnabled());
        EXPECT_TRUE(f->CheckBoxBold->isEnabled()); // bold stays the user's choice
        EXPECT_TRUE(f->ComboBoxCPI->isEnabled());
        QTest::keyClick(f, Qt::Key_F6);
    });
    EXPECT_EQ(p.Range, "현재위치");
    EXPECT_EQ(p.TopMargin, 0);
    const PrtJobSettings after = PrtJobSettings::load("ZNPRT#51");
    // The fixed values replace the stored 10 and 5, so the old choices are gone from the job's
    // settings after the print.
    EXPECT_EQ(std::tuple(after.LPI, after.TOPMARGIN, after.FONTSIZE), std::tuple(6, 0, 8));
}

TEST_F(PageSetUp, EachButtonAnswers) {
    QDir(prog.path()).mkpath("sys");
    // Opening for writing creates an empty file, and the temporary closes it at once. The F8 case
    // needs this template to exist; without one the template button is disabled.
    QFile(prog.path("sys/ZNPRT#60.TXT")).open(QIODevice::WriteOnly);
    // A cancelled save dialog gives "LOOP", while a key that is not allowed gives an empty Target,
    // because the dialog ignores it and run() closes it. F6 with noPreview and F9 without excel
    // are the two refused cases.
    struct Case {
        Qt::Key key;
        bool excel, noPreview;
        const char* chosen;
        const char* target;
    } cases[] = {
        {Qt::Key_F5, false, false, "/tmp/out.pdf", "PRT"},
        {Qt::Key_F5, false, false, "", "LOOP"},
        {Qt::Key_F6, false, false, "", "SCR"},
        {Qt::Key_F6, false, true, "", ""},
        {Qt::Key_F7, false, false, "/tmp/r.txt", "TXT"},
        {Qt::Key_F7, false, false, "", "LOOP"},
        {Qt::Key_F8, false, false, "", "EXIT"},
        {Qt::Key_F9, true, false, "", "EXC"},
        {Qt::Key_F9, false, false, "", ""},
        {Qt::Key_Escape, false, false, "", "EXIT"},
    };
    for (const Case& c : cases) {
        // The cases share one fixture, so the records are emptied for each; otherwise the size
        // checks below would count earlier cases as well.
        requests.clear();
        launched.clear();
        chosenFile = c.chosen;
        TxPrtOn p;
        p.ExcelAllowed = c.excel;
        p.NoPreview = c.noPreview;
        run(p, "ZNPRT#60", [&](TFormPrtPageSetUp* f) { QTest::keyClick(f, c.key); });
        // QTest::toString hands over a copy the caller frees.
        const std::unique_ptr<char[]> key(QTest::toString(c.key));
        SCOPED_TRACE(key.get());
        EXPECT_EQ(p.Target, QString(c.target));
        if (c.key == Qt::Key_F5 && *c.chosen) {
            EXPECT_TRUE(p.Device.pdf);
            EXPECT_EQ(p.Device.pdfFileName, c.chosen);
        }
        // A file is proposed in the data folder's DOC, made when missing.
        for (const auto& r : requests) {
            EXPECT_EQ(QDir(r.folder).canonicalPath(), QDir(xDataDocDir()).canonicalPath());
            // canonicalPath() is empty for a folder that does not exist, so two missing folders
            // would compare equal above; this check rules that out.
            EXPECT_TRUE(QDir(r.folder).exists());
        }
        if (c.key == Qt::Key_F7) {
            ASSERT_EQ(requests.size(), 1);
            EXPECT_EQ(requests[0].fileName, "DOLVEN.TXT");
            EXPECT_TRUE(requests[0].filter.startsWith("텍스트화일(*.txt)|*.txt|"));
            // Holds for the cancelled dialog too, where both sides are empty.
            EXPECT_EQ(p.TextFileName, c.chosen);
        }
        if (c.key == Qt::Key_F8) {
            ASSERT_EQ(launched.size(), 1);
            EXPECT_TRUE(launched[0].endsWith("/sys/ZNPRT#60.TXT"));
        } else {
            EXPECT_TRUE(launched.isEmpty());
        }
    }
}

// Choices the settings file will not take still serve the print at hand; the
// user is told, with the file, that they were not kept.
TEST_F(PageSetUp, ChoicesThatCannotBeKeptAreSaidAndThePrintGoesOn) {
    QDir(prog.path()).mkpath("LOG");
    // Writes one entry first, so that there is a file to lock and content to compare afterwards.
    ASSERT_TRUE(ini().writeString("ZNPRT#60", "COPIES", "1"));
    // The lambda closes the file again before it is locked, and an unreadable file gives empty
    // bytes.
    const QByteArray before = [&] {
        QFile f(ini().path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    UnwritableFile lock(ini().path());
    if (!lock.ok()) GTEST_SKIP() << "this file system cannot make a file read-only for root";
    TxPrtOn p;
    messages.clear();
    run(p, "ZNPRT#60", [&](TFormPrtPageSetUp* f) { QTest::keyClick(f, Qt::Key_F6); });
    EXPECT_EQ(p.Target, "SCR");
    // The whole list is compared, so telling the user twice about the same failure would also fail
    // the test.
    EXPECT_EQ(messages.texts(), QStringList({xSettingsNotWrittenText(ini().path())}));
    QFile f(ini().path());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Byte for byte the same: the refused save has not left a shortened or half-written file.
    EXPECT_EQ(f.readAll(), before);
}

TEST_F(PageSetUp, PrinterSetUpChoosesPrinterAndOrientation) {
    setPrinterSource([] { return PrinterList{{"Laser", "Office"}, "Office"}; });
    TxPrtOn p;
    QStringList offered;
    QString preselected;
    bool portrait = false;
    run(p, "ZNPRT#61", [&](TFormPrtPageSetUp* f) {
        // Two printers and the PDF target, which comes last at index 2.
        EXPECT_EQ(f->ComboBoxPrinter->count(), 3);
        EXPECT_EQ(f->ComboBoxPrinter->currentText(), "Office");
        // The set-up starts on the default printer; the PDF target and
        // landscape are chosen and confirmed.
        QTimer::singleShot(0, [&] {
            // By now the set-up is the active modal widget on top of the print-job dialog.
            // ASSERT_NE leaves only this lambda, not the test.
            auto* d = qobject_cast<TFormPrinterSetUp*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            for (int i = 0; i < d->ComboBoxPrinter->count(); ++i)
                offered << d->ComboBoxPrinter->itemText(i);
            // The starting choice and the orientation are copied out before the lines below change
            // them.
            preselected = d->ComboBoxPrinter->currentText();
            portrait = d->RadioPortrait->isChecked();
            d->ComboBoxPrinter->setCurrentIndex(2);
            d->RadioLandscape->setChecked(true);
            d->ButtonOK->click();
        });
        // The click blocks until the set-up closes, so the timer that answers it has to be armed
        // first. After it returns, the choices must already stand in the print-job dialog.
        f->ButtonPrinterSetUp->click();
        EXPECT_EQ(f->ComboBoxPrinter->currentIndex(), 2);
        EXPECT_TRUE(f->CheckBoxLandscape->isChecked());

        // Cancelled, nothing changes.
        QTimer::singleShot(0, [] {
            if (auto* d = qobject_cast<TFormPrinterSetUp*>(QApplication::activeModalWidget()))
                d->ButtonCancel->click();
        });
        f->ButtonPrinterSetUp->click();
        EXPECT_EQ(f->ComboBoxPrinter->currentIndex(), 2);
        QTest::keyClick(f, Qt::Key_Escape);
    });
    EXPECT_EQ(offered, QStringList({"Laser", "Office", pdfTargetName()}));
    EXPECT_EQ(preselected, "Office");
    EXPECT_TRUE(portrait);
    const PrtJobSettings stored = PrtJobSettings::load("ZNPRT#61");
    // Escape ended the dialog, yet the printer chosen in the set-up is stored and handed to p.
    EXPECT_EQ(stored.PRINTERINDEX, 2);
    EXPECT_EQ(stored.ORIENTATIONS, 2);
    EXPECT_EQ(p.PrinterName, pdfTargetName());
    EXPECT_TRUE(p.Device.pdf);
    EXPECT_TRUE(p.Device.landscape);
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(PageSetUp, PrinterSetUpWithoutAPrinterSaysSo) {
    TxPrtOn p;
    bool dialogShown = false;
    run(p, "ZNPRT#62", [&](TFormPrtPageSetUp* f) {
        // Acts only if the set-up opens after all: it is then closed, so the test fails on
        // dialogShown and does not hang on a modal window.
        QTimer::singleShot(0, [&] {
            if (auto* d = qobject_cast<TFormPrinterSetUp*>(QApplication::activeModalWidget())) {
                dialogShown = true;
                d->reject();
            }
        });
        f->ButtonPrinterSetUp->click();
        QTest::keyClick(f, Qt::Key_Escape);
    });
    EXPECT_FALSE(dialogShown);
    EXPECT_EQ(messages.texts(),
              QStringList{"현재 설치되어있는 프린터가 없으므로 프린터로의 인쇄는 불가능합니다\r"
                          "미리보기 기능은 가능하므로 출력상태를 확인하려면 미리보기를 하세요"});
    // With an empty printer list the stored index is -1, even though the dialog can still print to
    // PDF.
    EXPECT_EQ(PrtJobSettings::load("ZNPRT#62").PRINTERINDEX, -1);
}

TEST_F(PageSetUp, StatusWindowCancels) {
    TFormPrtStat stat;
    stat.DocTitle = "고객 목록";
    stat.show();
    EXPECT_EQ(stat.windowTitle(), " 인쇄중");
    EXPECT_EQ(stat.GroupBoxTitle->title(), "고객 목록");
    EXPECT_EQ(stat.LabelStat->text(), "현재 인쇄중인 페이지 : 1");
    stat.SetStat("현재 인쇄중인 페이지 : 3");
    // This is the first SetStat call, which shows its text at once; a second call right after it
    // might not, as the next test explains.
    EXPECT_EQ(stat.LabelStat->text(), "현재 인쇄중인 페이지 : 3");
    EXPECT_FALSE(stat.Cancelled);
    QTest::keyClick(&stat, Qt::Key_F12);
    EXPECT_TRUE(stat.Cancelled);
    EXPECT_FALSE(stat.isVisible());
    EXPECT_EQ(messages.texts(), QStringList{"인쇄가 취소되었습니다."});
}

// A report tells the status window its page at every record: the window
// catches up (paints, hears its button) at the first call and then a few
// times a second, not at every call. The bound follows the time the calls
// took, so a slow machine allows more paints, never fewer.
TEST_F(PageSetUp, StatusWindowCatchesUpAFewTimesASecond) {
    // Declared before stat, so the counter outlives the label it is installed on.
    qbtest::PaintCount paints;
    TFormPrtStat stat;
    stat.show();
    // The filter goes in after the window is exposed, so the paints of opening it are not counted.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&stat));
    stat.LabelStat->installEventFilter(&paints);
    QElapsedTimer took;
    took.start();
    for (int record = 0; record < 20000; ++record) {
        // The page goes up every 25 records: record 0 says 2, record 25 says 3 and the last,
        // 19999, says 2 + 799 = 801. Most calls therefore repeat the text before them.
        stat.SetStat(QStringLiteral("현재 인쇄중인 페이지 : %1").arg(2 + record / 25));
        if (record == 0) {
            EXPECT_EQ(stat.LabelStat->text(), "현재 인쇄중인 페이지 : 2") << "the first call shows";
        }
    }
    const qint64 ms = took.elapsed();
    QCoreApplication::processEvents();
    // The division rounds down, so calls lasting three and a half intervals allow 3 + 2 = 5
    // paints. The 2 leaves room for the first call and for a paint still pending when the loop
    // ends.
    EXPECT_LE(paints.n, ms / TFormPrtStat::kStatIntervalMs + 2);
    EXPECT_GE(paints.n, 1) << "the window was painted at all";
}

// Without a printer, automatic printing writes a dated PDF in <program>\DOC.
TEST_F(PageSetUp, AutomaticPrintingWithoutAPrinterWritesAPdf) {
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "pdftotext is not installed";
    TxPrtOn p;
    // With AutoPrint the dialog needs no key, so PrtSetUp is called directly and not through
    // run().
    p.AutoPrint = true;
    p.RangeKind = "ONE";
    p.LPI = 8;
    p.PrtSetUp("ZNPRT#TEST"); // closes by itself
    ASSERT_EQ(p.Target, "PRT");
    ASSERT_TRUE(p.Device.pdf);
    EXPECT_TRUE(p.Device.pdfFileName.contains("/DOC/DOLVEN-ZNPRT#TEST-"));
    ASSERT_TRUE(p.OpenOutput("고객 목록"));
    // A footer of 3 lines: the first page holds the header (5 lines) and the
    // records up to the line LastLine - 2, then the footer line.
    const int perPage = p.LastLine - 3 - 5 + 1;
    ASSERT_TRUE(printSampleList(p, perPage + 3));
    p.CloseOutput();
    EXPECT_EQ(p.PageNo, 2);
    const QRegularExpression blanks("[\\s\\x{1}-\\x{1f}]");
    // pdftotext ends each page with a form feed. The split must come before the blanks are
    // removed, because that pattern takes out form feeds too; a last empty piece is why the size
    // is checked with "at least".
    QStringList pages = toolOutput("pdftotext", {"-layout", p.Device.pdfFileName, "-"}).split(QChar('\f'));
    ASSERT_GE(pages.size(), 2);
    const QString first = pages[0].remove(blanks);
    const QString second = pages[1].remove(blanks);
    // For perPage 81 the last record reads 81, name number 80 % 6 = 2, then 1000 + 81 = 1081 and
    // 5000 + 567 = 5567, and the amount 81500, followed by the 65 dashes of the footer. Blanks are
    // removed from the name because the page text has lost its own.
    EXPECT_TRUE(first.endsWith(QString::number(perPage) + sampleNames()[(perPage - 1) % 6].remove(' ') +
                               QString("010-%1-%2").arg(1000 + perPage).arg(5000 + perPage * 7) +
                               xFormatNumber(QString::number(1000 * perPage + 500), "999,999,999").trimmed() +
                               QString(65, '-')))
        << qPrintable(first.right(120));
    // The title and the date line, in whichever order pdftotext joins their lines.
    const QString head = second.section("----", 0, 0);
    EXPECT_TRUE(head.contains("고객목록") && head.contains("출력일자:2024.03.05") && head.endsWith("2"))
        << qPrintable(second.left(80));
    // Record perPage + 1 opens the second page, so none is lost or printed twice at the break; its
    // name index is one less than its number, hence perPage % 6.
    EXPECT_TRUE(second.contains(QString::number(perPage + 1) + sampleNames()[perPage % 6].remove(' ')));
}
