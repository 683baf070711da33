// The counselling log's prints: the report in both layouts to a text file
// against golden files and to PDF, the slip's bytes on a file standing for
// LPT1 against a golden byte file, a missing LPT1, and the settings window.
#include "front_support.h"

#include "common/elsewhere.h"
#include "common/files.h"
#include "common/tools.h"
#include "company/counselling/FrontDialogs.h"
#include "company/counselling/FrontPrints.h"
#include "company/counselling/TFormZNFront.h"
#include "core/kit/xFileDialog.h"
#include "core/report/report_script.h"
#include "core/report/xPrtPageSetUpState.h"
#include "platform/ini/inifile.h"
#include "platform/text/cp949.h"

#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardPaths>

using namespace front_test;

namespace {

struct FrontPrints : FrontFixture {
    ReportScript script;
    QString chosen;
    FrontPrints() {
        qb::report::setPrinterSource([] { return qb::report::PrinterList{}; });
        qb::kit::setFileDialogHandler([this](const qb::kit::FileDialogRequest&) { return chosen; });
        QStringList memo;
        for (int n = 1; n <= 8; ++n)
            memo << QString("상담내용 %1번째 줄").arg(n);
        // The subject's 40th byte is the first of a syllable: 39 bytes print.
        add({{{"ZNFRONT01", "2024.03.04"},
              {"ZNFRONT02", "10:20"},
              {"ZNFRONT03", "김갑을"},
              {"ZNFRONT04", "가나 상사"},
              {"ZNFRONT05", "02-555-7890"},
              {"ZNFRONT12", "010-1234-5678"},
              {"ZNFRONT06", "x" + QString(20, QChar(u'배'))},
              {"ZNFRONT07", "2024.03.05"},
              {"ZNFRONT08", "09:00"},
              {"ZNFRONT09", "박처리"},
              {"ZNFRONT10", "        77"},
              {"ZNFRONT11", "기타 하나"},
              {"ZNFRONT13", "기타 둘"},
              {"memo", memo.join("\r\n")}},
             {{"ZNFRONT01", "2024.03.05"},
              {"ZNFRONT02", "11:00"},
              {"ZNFRONT03", "이을병"},
              {"ZNFRONT04", "다라"},
              {"ZNFRONT06", "반품 문의"},
              {"memo", "한 줄"}}});
    }
    ~FrontPrints() override {
        qb::report::setPrinterSource({});
        qb::kit::setFileDialogHandler({});
    }
    void report(const char* form, Qt::Key key) {
        DataSet ds;
        open(ds);
        ds.setOrder(1);
        ds.goTop();
        TZNPrt3F r;
        r.Table = &ds;
        r.AskRange = true;
        r.Form = form;
        script.steps = {ReportScript::answer(key, "처음부터")};
        r.Execute("상담관리대장");
    }
    void expectGolden(const QString& out, const char* name) {
        const QString file = QStringLiteral(QB_FIXTURES_DIR "/company/") + name;
        const QString golden = QString::fromUtf8(fileBytes(file));
        if (out != golden) {
            QFile f(QDir::temp().filePath(name));
            if (f.open(QIODevice::WriteOnly)) f.write(out.toUtf8());
        }
        EXPECT_EQ(out, golden) << "written to " << qPrintable(QDir::temp().filePath(name));
    }
    void setLpt(const QString& device) {
        QDir().mkpath(path("LOG"));
        qb::IniFile(xProgramLogFile("ZNTYPE.INI")).writeString("ECASH", "LptDevice", device);
    }
    void slip() {
        DataSet ds;
        open(ds);
        ds.setOrder(1);
        ds.goTop();
        chosen = path("slip.pdf"); // the PDF the dialog asks for
        TZNPrt3L s;
        s.Table = &ds;
        s.AskRange = true;
        script.steps = {ReportScript::answer(Qt::Key_F5, "현재위치")};
        s.Execute("라벨출력");
    }
};

} // namespace

// Both layouts of an 8-line memo to a text file: layout "1" prints memo
// lines 1-6 in the record and 7-8 on two more lines; layout "2" has no room
// for them. The second record follows its separator; our templates were
// installed into the data folder.
TEST_F(FrontPrints, ReportLayoutsToATextFile) {
    for (const auto& [form, golden] : {std::pair{"1", "front_report_1.txt"}, std::pair{"2", "front_report_2.txt"}}) {
        chosen = path("report.txt");
        report(form, Qt::Key_F7);
        expectGolden(qb::cp949::decode(fileBytes(chosen)), golden);
        QFile::remove(chosen);
    }
    for (const char* name : {"ZNPRT#F1.TXT", "ZNPRT#F2.TXT"})
        EXPECT_TRUE(QFile::exists(data() + "/sys/" + name)) << name;
}

// From the 10,000th record on the number is wider than its column: it keeps
// a blank before the date.
TEST_F(FrontPrints, ANumberWiderThanItsColumnKeepsApartFromTheDate) {
    DataSet ds;
    open(ds);
    ds.goTop();
    TZNPrt3F r;
    r.Table = &ds;
    const QString line = xReplaceFields(" .SEQ .F01       .F02  .F03", r.RecordFields(10000, {}));
    EXPECT_TRUE(line.startsWith(" 10000 2024.03.04 10:20 김갑을")) << qPrintable(line);
}

// The report to PDF carries the Korean font and the texts.
TEST_F(FrontPrints, ReportToPdf) {
    for (const char* tool : {"pdffonts", "pdftotext"})
        if (QStandardPaths::findExecutable(tool).isEmpty()) GTEST_SKIP() << "poppler-utils are not installed";
    chosen = path("report.pdf");
    report("1", Qt::Key_F5);
    ASSERT_TRUE(QFile::exists(chosen));
    const QString fonts = toolOutput("pdffonts", {chosen});
    EXPECT_TRUE(fonts.contains(QRegularExpression("Nanum\\S*\\s.*\\byes\\b"))) << qPrintable(fonts);
    const QString text = toolOutput("pdftotext", {"-layout", chosen, "-"}).remove(QRegularExpression("[\\s\\x{1}-\\x{1f}]"));
    for (const char* s : {"상담관리대장", "가나상사", "상담내용8번째줄", "반품문의"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << qPrintable(text.left(600));
}

// The slip on a file standing for LPT1 is the golden byte stream. Without
// the device: the message and no file.
TEST_F(FrontPrints, SlipOnLpt1) {
    const QString lpt = path("lp0");
    writeFile(lpt, "old");
    setLpt(lpt);
    slip();
    const QByteArray out = fileBytes(lpt);
    const QByteArray golden = fileBytes(QStringLiteral(QB_FIXTURES_DIR "/company/front_slip.bin"));
    if (out != golden) {
        QFile f(QDir::temp().filePath("front_slip.bin"));
        if (f.open(QIODevice::WriteOnly)) f.write(out);
    }
    EXPECT_EQ(out.toHex(' '), golden.toHex(' '));
    EXPECT_TRUE(out.startsWith(QByteArray("\x1B\x47\x01\x1B\x4D\x30\x1D\x21\x12", 9)));
    EXPECT_TRUE(out.endsWith(QByteArray("\r\n\r\n\r\n\r\n\r\n\x1D\x56\x01", 13)));
    EXPECT_TRUE(out.contains(qb::cp949::encode(QString("상담내용 5번째 줄\r\n"))));
    EXPECT_FALSE(out.contains(qb::cp949::encode(QString("6번째"))));
    EXPECT_TRUE(messages.texts().isEmpty());

    setLpt(path("lp9"));
    slip();
    EXPECT_EQ(messages.texts(), QStringList({"LPT1 프린터가 연결되지 않습니다"}));
    EXPECT_FALSE(QFile::exists(path("lp9")));
}

// "처음부터" from the window: a slip of every record of the list, in its
// order, whichever row is selected, all of them on the port; the PDF file
// named in the dialog holds the three slips' lines, a page each.
TEST_F(FrontPrints, SlipsFromTheFirstRecordOfTheList) {
    for (const char* tool : {"pdfinfo", "pdftotext"})
        if (QStandardPaths::findExecutable(tool).isEmpty()) GTEST_SKIP() << "poppler-utils are not installed";
    add({{{"ZNFRONT01", "2024.03.06"}, {"ZNFRONT04", "마바"}, {"ZNFRONT06", "배송 문의"}}});
    const QString lpt = path("lp0");
    writeFile(lpt, "old");
    setLpt(lpt);
    TFormZNFront w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.Table().goTop();
    w.Table().skip(1);
    w.ShowCurrent();
    ASSERT_EQ(w.Table().fieldTrim("ZNFRONT04"), "다라");
    chosen = path("slips.pdf");
    script.steps = {ReportScript::answer(Qt::Key_F5, "처음부터")};
    w.PrintSlip();
    w.close();

    const QString out = qb::cp949::decode(fileBytes(lpt));
    EXPECT_EQ(out.count(QString::fromLatin1("\x1D\x56\x01")), 3);
    const qsizetype first = out.indexOf("가나 상사"), second = out.indexOf("다라"), third = out.indexOf("마바");
    EXPECT_TRUE(first >= 0 && first < second && second < third) << first << ' ' << second << ' ' << third;
    EXPECT_TRUE(messages.texts().isEmpty()) << qPrintable(messages.texts().join('|'));

    ASSERT_TRUE(QFile::exists(chosen));
    EXPECT_TRUE(toolOutput("pdfinfo", {chosen}).contains(QRegularExpression("Pages:\\s+3\\b")));
    const QString text = toolOutput("pdftotext", {"-layout", chosen, "-"}).remove(QRegularExpression("\\s"));
    for (const char* s : {"상담내역", "가나상사", "반품문의", "배송문의", "상담내용5번째줄"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << qPrintable(text.left(600));
    EXPECT_FALSE(text.contains(".R2C2"));
}

// A slip template shorter than 13 lines sends the missing lines empty; the
// size codes become GS ! commands wherever they stand.
TEST_F(FrontPrints, SlipBytesOfAShortTemplate) {
    const QByteArray bytes = TZNPrt3L::SlipBytes({".R2C1큰 .R1C2글씨.R2C1", ".F01"}, {{".F01", "2024.03.05", {}}});
    QByteArray expected("\x1B\x47\x01\x1B\x4D\x30", 6);
    expected += QByteArray("\x1D\x21\x02", 3) + qb::cp949::encode(QString("큰 ")) + QByteArray("\x1D\x21\x10", 3) +
                qb::cp949::encode(QString("글씨")) + QByteArray("\x1D\x21\x02", 3) + "\r\n";
    expected += "2024.03.05\r\n";
    for (int n = 0; n < 11 + 5; ++n)
        expected += "\r\n";
    expected += QByteArray("\x1D\x56\x01", 3);
    EXPECT_EQ(bytes.toHex(' '), expected.toHex(' '));
}

// The settings window selects the stored layout, stores the chosen one, and
// the window reads it again after "저장[F12]".
TEST_F(FrontPrints, SettingsChooseTheLayout) {
    TFormZNFront w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    EXPECT_EQ(w.ReportForm(), "1");
    whenModalOf<TFormZNFrontSet>([](TFormZNFrontSet* d) {
        EXPECT_TRUE(d->RadioForm1->isChecked());
        d->RadioForm2->setChecked(true);
        QTest::keyClick(d, Qt::Key_F12);
    });
    w.ButtonSet->click();
    EXPECT_EQ(w.ReportForm(), "2");
    qb::IniFile(xProgramLogFile("ZNFRONT.INI")).writeString("ZNFRONT", "RFORM", "7");
    whenModalOf<TFormZNFrontSet>([](TFormZNFrontSet* d) {
        EXPECT_FALSE(d->RadioForm1->isChecked());
        EXPECT_FALSE(d->RadioForm2->isChecked());
        QTest::keyClick(d, Qt::Key_Escape);
    });
    w.ButtonSet->click();
    w.close();
}

// The report while another PC appends a counselling record: the refresh
// stands still for the print, which covers every record; after it the
// refresh runs again and goes to the new record.
TEST_F(FrontPrints, TheRefreshStandsStillWhileTheReportRuns) {
    add({{{"ZNFRONT01", "2024.03.06"}, {"ZNFRONT04", "마바"}}});
    TFormZNFront w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    ASSERT_TRUE(w.TimerFront->isActive());
    chosen = path("report.txt");
    script.steps = {ReportScript::answer(Qt::Key_F7, "처음부터")};
    bool ticked = false, stood = false, appended = false;
    // While the walk stands on its first record, as the refresh's timer
    // would (the status window lets events run at the first record, then a
    // few times a second): a refresh that moved the table would skip the rest.
    QTimer during;
    during.setInterval(0);
    QObject::connect(&during, &QTimer::timeout, [&] {
        if (ticked || script.dialogs == 0 || QApplication::activeModalWidget()) return;
        if (w.Table().eof() || w.Table().fieldTrim("ZNFRONT04") != "가나 상사") return;
        ticked = true;
        stood = !w.TimerFront->isActive();
        appended = runElsewhere([&] {
            DataSet ds;
            open(ds);
            ds.append([](DataSet& t) {
                t.setField("ZNFRONT01", "2024.03.09");
                t.setField("ZNFRONT04", "추가");
            });
        });
        w.TimerTick();
    });
    during.start();
    w.PrintList();
    during.stop();
    ASSERT_TRUE(ticked);
    EXPECT_TRUE(appended);
    EXPECT_TRUE(stood) << "the refresh stopped for the print";
    const QString out = qb::cp949::decode(fileBytes(chosen));
    for (const char* name : {"가나 상사", "다라", "마바"})
        EXPECT_TRUE(out.contains(QString::fromUtf8(name))) << name << "\n" << qPrintable(out);
    EXPECT_TRUE(w.TimerFront->isActive());
    w.TimerTick();
    EXPECT_EQ(w.Table().fieldTrim("ZNFRONT04"), "추가");
    w.close();
}
