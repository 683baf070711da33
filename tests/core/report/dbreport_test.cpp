// The report drivers over a real table: where they call the print class's
// events, where pages break, ranges, copies, cancel, and the finished outputs.
#include "common/files.h"
#include "common/tools.h"
#include "core/report/report_script.h"
#include "core/report/sample_report.h"
#include "core/tables/tables_support.h"

#include "core/kit/xFileDialog.h"
#include "core/kit/xMessage.h"
#include "core/report/xDBReport.h"
#include "core/report/xDBReport2.h"
#include "core/report/xPrtStat.h"

#include <QMap>
#include <QSet>
#include "core/report/xPrtPageSetUp.h"
#include "core/report/xReportRun.h"
#include "core/tables/uLibQB.h"
#include "platform/text/cp949.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>

using qb::tables::DataSet;
using namespace qb::report;
namespace cp = qb::cp949;

namespace {

// Customers 1 .. n in QBM, in number order; the names and telephones of the
// sample list.
struct Customers : ::testing::Test, TablesFixture {
    DataSet ds;
    qb::kit::MessageScript messages;
    ReportScript script;
    QString chosenFile;

    Customers() {
        create(u"QBM");
        OpenQBM(data(), ds, false, false);
        ds.setOrderTag("QBM01");
        setPrinterSource([] { return PrinterList{}; });
        qb::kit::setFileDialogHandler([this](const qb::kit::FileDialogRequest&) { return chosenFile; });
    }
    ~Customers() override {
        setPrinterSource({});
        qb::kit::setFileDialogHandler({});
    }
    void fill(int n) {
        for (int i = 1; i <= n; ++i)
            ds.append([&](DataSet& d) {
                d.setField("QBM01", QString::number(i).rightJustified(10));
                d.setField("QBM03", sampleNames()[(i - 1) % sampleNames().size()]);
                d.setField("QBM24", QStringLiteral("010-%1-%2").arg(1000 + i).arg(5000 + i * 7));
            });
        ds.goTop();
    }
    // Names "가" to "마".
    void fillShort() {
        const QStringList names = {"가", "나", "다", "라", "마"};
        for (int i = 0; i < names.size(); ++i)
            ds.append([&](DataSet& d) {
                d.setField("QBM01", QString::number(i + 1).rightJustified(10));
                d.setField("QBM03", names[i]);
            });
        ds.goTop();
    }
    void goName(const QString& name) {
        for (ds.goTop(); !ds.eof(); ds.skip(1))
            if (ds.fieldTrim("QBM03") == name) return;
    }
    QStringList workFileLines() {
        QStringList out;
        for (const QByteArray& r : workfile::records(workfile::path()))
            out << workfile::lineOf(r);
        return out;
    }
};

// The customer list of the sample template as a list print class writes it:
// header lines 1 to 5, a line per customer (and its Excel row), the footer
// line before each page break and, at the end of the data, the total.
struct CustomerList {
    TxDBReport r;
    DataSet& table;
    QStringList form;
    int n = 0;
    qint64 sum = 0;
    int page = 0; // the output's PageNo runs on over the copies
    int starts = 0;

    explicit CustomerList(DataSet& t) : table(t) {
        EXPECT_TRUE(xLoadPrintForm(xPrintFormPath("ZNPRT#TEST"), form, 9));
        r.Title = "고객 목록";
        r.JobName = "ZNPRT#TEST";
        r.Table = &t;
        r.FooterLines = 3;
        r.RangeFree = true;
        r.OnStart = [this] {
            ++starts;
            page = 0;
            n = 0;
            sum = 0;
        };
        r.OnHeader = [this] {
            const aReplaceItems items{{".TITLE", "고객 목록", {}},
                                      {".DATE", "2024.03.05", {}},
                                      {".PAGE", QString::number(++page), {}}};
            for (int i = 0; i <= 4; ++i)
                p().PrtText(p().CurLine() + 1, 1, xReplaceFields(form[i], items));
        };
        r.OnRecord = [this] {
            ++n;
            const qint64 amount = 1000 * n + 500;
            sum += amount;
            const aReplaceItems items{
                {".D01", xIntToStrPad(n, 4), "번호"},
                {".D02", table.fieldTrim("QBM03"), "고객명"},
                {".D03", table.fieldTrim("QBM24"), "전화번호"},
                {".D04", xFormatNumber(QString::number(amount), "999,999,999"), "금액"}};
            p().PrtText(p().CurLine() + 1, 1, xReplaceFields(form[5], items));
            p().PrtRow(items);
        };
        r.OnFooter = [this] {
            p().PrtText(p().CurLine() + 1, 1, form[6]);
            if (table.eof())
                p().PrtText(p().CurLine() + 1, 1,
                            xReplaceFields(
                                form[7], {{".SUM", xFormatNumber(QString::number(sum), "999,999,999"), {}}}));
        };
    }
    TxPrtOn& p() { return *r.PrtOn; }
};

} // namespace

// ---------------------------------------------------------------- whole runs

// The sample list of 20 customers on pages of 20 lines, through the dialog to
// a text file: the same bytes as the list printed by hand, three copies of it
// with nothing between them.
TEST_F(Customers, TwoPageListAsTextFileMatchesTheGoldenFile) {
    fill(20);
    const QByteArray golden = fileBytes(QStringLiteral(QB_FIXTURES_DIR "/report/two_pages.txt"));
    ASSERT_FALSE(golden.isEmpty());
    chosenFile = path("list.txt");
    for (int copies : {1, 3}) {
        CustomerList list(ds);
        int lastLine = 0;
        list.r.OnStart = [&, start = list.r.OnStart] {
            lastLine = list.p().LastLine;
            start();
        };
        // 90 lines on the 600-dpi page at 8 lines per inch, 70 kept free at the bottom.
        script.steps = {ReportScript::answer(Qt::Key_F7, {}, false, copies, 70)};
        list.r.Execute();
        SCOPED_TRACE(copies);
        EXPECT_EQ(lastLine, 20);
        EXPECT_EQ(list.starts, copies);
        EXPECT_EQ(fileBytes(chosenFile), golden.repeated(copies));
        EXPECT_EQ(messages.last(), textFileMessage(chosenFile));
        EXPECT_EQ(list.r.PrtOn, nullptr);
        EXPECT_TRUE(ds.eof()); // the table stays where the run left it
    }
}

TEST_F(Customers, TwoPageListAsPdf) {
    if (!havePoppler()) GTEST_SKIP() << "poppler-utils are not installed";
    fill(100);
    chosenFile = path("list.pdf");
    CustomerList list(ds);
    script.steps = {ReportScript::answer(Qt::Key_F5)};
    list.r.Execute();
    ASSERT_TRUE(QFile::exists(chosenFile));
    EXPECT_TRUE(toolOutput("pdfinfo", {chosenFile}).contains(QRegularExpression("Pages:\\s+2\\b")));
    const QString fonts = toolOutput("pdffonts", {chosenFile});
    EXPECT_TRUE(fonts.contains(QRegularExpression("NanumGothicCoding\\S*\\s.*\\byes\\b")))
        << qPrintable(fonts);

    // The first page ends with the footer line after the last customer that
    // fits; the second starts with the header and ends with the total.
    const QRegularExpression blanks("[\\s\\x{1}-\\x{1f}]");
    QStringList pages = toolOutput("pdftotext", {"-layout", chosenFile, "-"}).split(QChar('\f'));
    ASSERT_GE(pages.size(), 2);
    const QString first = pages[0].remove(blanks), second = pages[1].remove(blanks);
    // The title and the date line, in whichever order pdftotext joins their lines.
    const auto headed = [](const QString& page, const char* pageNo) {
        const QString head = page.section("----", 0, 0);
        return head.contains("고객목록") && head.contains("출력일자:2024.03.05") && head.endsWith(pageNo);
    };
    EXPECT_TRUE(headed(first, "1")) << qPrintable(first.left(60));
    EXPECT_TRUE(first.endsWith(QString(65, '-'))) << qPrintable(first.right(80));
    EXPECT_FALSE(first.contains("합계"));
    EXPECT_TRUE(headed(second, "2")) << qPrintable(second.left(60));
    EXPECT_TRUE(second.contains("100이영희010-1100-5700100,500"));
    const QString total = xFormatNumber(QString::number(100 * 1000 * 101 / 2 + 100 * 500), "999,999,999");
    EXPECT_TRUE(second.endsWith("합계" + total.trimmed())) << qPrintable(second.right(80));

    // Columns line up whatever the mix of Hangul and Latin names in a line:
    // every customer line ends, with its amount, at the same place. The words
    // of a line share their top.
    const QString boxes = toolOutput("pdftotext", {"-bbox", chosenFile, "-"});
    const QRegularExpression word(
        R"re(<page |<word xMin="[\d.]+" yMin="([\d.]+)" xMax="([\d.]+)" yMax="[\d.]+">([^<]*)</word>)re");
    QMap<QPair<int, int>, QStringList> lineWords; // (page, top) -> the words
    QMap<QPair<int, int>, double> lineEndAt;
    int pageNo = 0;
    for (auto m = word.globalMatch(boxes); m.hasNext();) {
        const auto w = m.next();
        if (w.captured(0).startsWith("<page")) {
            ++pageNo;
            continue;
        }
        const QPair<int, int> line{pageNo, qRound(w.captured(1).toDouble())};
        lineWords[line] << w.captured(3);
        lineEndAt[line] = std::max(lineEndAt.value(line), w.captured(2).toDouble());
    }
    QList<double> lineEnds;
    QSet<QString> names;
    for (auto it = lineWords.cbegin(); it != lineWords.cend(); ++it) {
        const QString text = it.value().join("");
        if (!text.contains("010-")) continue;
        lineEnds << lineEndAt.value(it.key());
        names << text.section("010-", 0, 0).remove(QRegularExpression("^\\d+"));
    }
    ASSERT_EQ(lineEnds.size(), 100);
    EXPECT_EQ(names.size(), 6) << qPrintable(QStringList(names.begin(), names.end()).join(' '));
    for (double x : lineEnds)
        EXPECT_NEAR(x, lineEnds[0], 0.05);
}

// Cancel in the status window during copy 1 of 3: the record under way is
// finished, nothing more is printed, and the preview shows what was written.
// Lines the template does not show as wide (a long value) meet a portrait
// page they do not fit at any size: nothing is printed, the dialog comes
// again in landscape and says why, and the list prints there. Lines too wide
// for a landscape page as well are printed cut once the dialog has said so,
// and the message after the print says it again.
TEST_F(Customers, LinesWiderThanThePageBringTheDialogBackInLandscape) {
    if (!havePoppler()) GTEST_SKIP() << "poppler-utils are not installed";
    fill(3);
    const struct {
        int tail; // bytes after the customer's line
        bool cut; // too wide for landscape too
    } cases[] = {{190, false}, {300, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tail);
        QFile::remove(prtSettingsFile()); // portrait, as stored by default
        messages.clear();
        chosenFile = path("wide.pdf");
        CustomerList list(ds);
        const auto record = list.r.OnRecord;
        list.r.OnRecord = [&, record] {
            record();
            list.p().PrtText(list.p().CurLine() + 1, 1, QString(c.tail - 3, '-') + "END");
        };
        QList<bool> landscape;
        QStringList notes;
        QList<bool> fileThere;
        const auto answer = [&](TFormPrtPageSetUp* f) {
            landscape << f->CheckBoxLandscape->isChecked();
            notes << (f->LabelFit->isVisible() ? f->LabelFit->text() : QString());
            fileThere << QFile::exists(chosenFile);
            QTest::keyClick(f, Qt::Key_F5);
        };
        script.steps = {answer, answer};
        list.r.Execute();
        EXPECT_EQ(script.dialogs, 2);
        script.dialogs = 0;
        EXPECT_EQ(landscape, QList<bool>({false, true}));
        ASSERT_EQ(notes.size(), 2);
        EXPECT_TRUE(notes[0].isEmpty()) << notes[0].toStdString();
        EXPECT_TRUE(notes[1].contains(QStringLiteral("넓은방향(가로)으로 바꾸었습니다")))
            << notes[1].toStdString();
        EXPECT_EQ(notes[1].contains(QStringLiteral("그대로 인쇄하면 줄의 오른쪽이 잘립니다")), c.cut)
            << notes[1].toStdString();
        EXPECT_EQ(fileThere, QList<bool>({false, false})); // nothing printed in portrait
        ASSERT_TRUE(QFile::exists(chosenFile));
        EXPECT_TRUE(
            toolOutput("pdfinfo", {chosenFile}).contains(QRegularExpression("Page size:\\s+842 x 595")));
        const QString text = toolOutput("pdftotext", {"-layout", chosenFile, "-"});
        EXPECT_EQ(text.contains("END"), !c.cut);
        EXPECT_EQ(messages.texts(), c.cut ? QStringList{linesCutText()} : QStringList{});
        QFile::remove(chosenFile);
    }
}

// The status window hears its cancel button when it catches up, a few times
// a second: here the click comes while record 15 prints, and the run stops
// before the next record.
TEST_F(Customers, CancelStopsTheRun) {
    fill(20);
    CustomerList list(ds);
    int printed = 0;
    list.r.OnRecord = [&, record = list.r.OnRecord] {
        record();
        if (++printed == 15) QTest::keyClick(list.r.StatusForm, Qt::Key_F12);
    };
    script.steps = {ReportScript::answer(Qt::Key_F6, {}, false, 3, 70)};
    list.r.Execute();
    EXPECT_EQ(printed, 15);
    EXPECT_EQ(list.starts, 1);
    EXPECT_EQ(messages.texts(), QStringList{"인쇄가 취소되었습니다."});
    ASSERT_EQ(script.previews.size(), 1);
    const QStringList pages = script.previews[0];
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(QString(pages[1]).remove(' ').endsWith("15Kim010-1015-510515,500"))
        << qPrintable(pages[1]);
    EXPECT_EQ(workFileLines().last(), ".EndPage");
}

// The range is taken afresh from each dialog; "현재이하" and "현재위치" go
// from the record that was current when the run began, every time.
TEST_F(Customers, RangesOfAListRun) {
    fillShort();
    goName("다");
    QStringList printed;
    TxDBReport r;
    r.Title = "목록";
    r.JobName = "ZNPRT#T1";
    r.Table = &ds;
    r.RangeFree = true;
    bool suspended = true;
    r.OnStart = [&] { printed << "|"; };
    r.OnRecord = [&] {
        printed << ds.fieldTrim("QBM03");
        suspended = suspended && ds.controlsDisabled();
    };
    chosenFile = path("r.txt");
    using S = ReportScript;
    script.steps = {S::answer(Qt::Key_F7, "현재이하", true),
                    S::answer(Qt::Key_F7, "처음부터", true),
                    S::answer(Qt::Key_F7, "현재이하", true),
                    S::answer(Qt::Key_F7, "현재위치", true),
                    [this](TFormPrtPageSetUp* f) { // the file dialog cancelled: the dialog again
                        chosenFile.clear();
                        S::answer(Qt::Key_F7, "처음부터", false)(f);
                    },
                    [this](TFormPrtPageSetUp* f) { f->close(); }}; // no answer, no repeat: the end
    r.Execute();
    EXPECT_EQ(printed.join(' '), "| 다 라 마 | 가 나 다 라 마 | 다 라 마 | 다");
    EXPECT_EQ(script.dialogs, 6);
    EXPECT_TRUE(suspended);
    EXPECT_FALSE(ds.controlsDisabled());
}

// ---------------------------------------------------------------- events and page breaks

namespace {

// A list whose events log themselves; the header and each record take one
// line, the footer and the end one line each.
struct LogList {
    TxDBReport r;
    DataSet& t;
    QStringList log;
    explicit LogList(DataSet& table) : t(table) {
        r.Title = "로그";
        r.JobName = "ZNPRT#T2";
        r.Table = &t;
        r.OnStart = [this] { log << "S"; };
        r.OnHeader = [this] { write(QStringLiteral("H%1").arg(r.PrtOn->PageNo)); };
        r.OnRecord = [this] { write(t.fieldTrim("QBM03")); };
        r.OnFooter = [this] { write("F"); };
    }
    void write(const QString& text) {
        log << text;
        r.PrtOn->PrtText(r.PrtOn->CurLine() + 1, 1, text);
    }
    // One preview output of pages of `lastLine` lines.
    void print(int lastLine, int footerLines, qint64 start = 0) {
        r.FooterLines = footerLines;
        r.PrtOn = std::make_unique<TxPrtOn>();
        r.PrtOn->Target = "SCR";
        r.PrtOn->LastLine = lastLine;
        r.Run(start);
    }
};

} // namespace

TEST_F(Customers, WhereAListCallsItsEvents) {
    fillShort();
    DataSet detail;
    OpenQBM(data(), detail, false, false);
    detail.setOrderTag("QBM01");
    struct Case {
        const char* name;
        std::function<void(LogList&)> setUp;
        int lastLine, footerLines;
        const char* log;
        const char* pages; // the preview, pages split by "/"
    } cases[] = {
        {"one page", {}, 60, 8, "S H1 가 나 다 라 마 F", "H1 가 나 다 라 마 F"},
        // Full when the line is past 6 - 2 before a record.
        {"full page", {}, 6, 2, "S H1 가 나 다 라 F H2 마 F", "H1 가 나 다 라 F/H2 마 F"},
        {"full page, an end event", [](LogList& l) { l.r.OnEnd = [&l] { l.write("E"); }; }, 6, 2,
         "S H1 가 나 다 라 H2 마 E", "H1 가 나 다 라/H2 마 E"},
        {"group break", [](LogList& l) { l.r.OnBreak = [&l] { return l.t.fieldTrim("QBM03") == "다"; }; }, 60,
         8, "S H1 가 나 F H2 다 라 마 F", "H1 가 나 F/H2 다 라 마 F"},
        {"end break", [](LogList& l) { l.r.OnEndBreak = [] { return true; }; }, 60, 8,
         "S H1 가 나 다 라 마 H2 F", "H1 가 나 다 라 마/H2 F"},
        {"the current record alone",
         [](LogList& l) {
             l.r.RangeMode = "ONE";
             l.t.skip(2);
         },
         60, 8, "S H1 다 F", "H1 다 F"},
        {"no records", [](LogList& l) { l.t.setQuery("\"없음\" $ QBM03"); }, 60, 8, "S H1 F", "H1 F"},
        // More data after the table's end: an empty further set is passed over;
        // false stops without the end events.
        {"further data",
         [](LogList& l) {
             l.r.OnNextData = [&l, calls = 0]() mutable {
                 l.log << "N";
                 ++calls;
                 if (calls == 1) l.t.setQuery("\"없음\" $ QBM03");
                 if (calls == 2) l.t.setQuery("\"나\" $ QBM03");
                 return calls < 3;
             };
         },
         60, 8, "S H1 가 나 다 라 마 N N 나 N", "H1 가 나 다 라 마 나"},
        // The detail loop breaks its page without a footer, closing its part.
        {"detail loop",
         [&detail](LogList& l) {
             l.r.RangeMode = "ONE";
             l.r.DetailTable = &detail;
             l.r.OnDetail = [&] { l.write("d" + detail.fieldTrim("QBM03")); };
             l.r.OnDetailEnd = [&l] { l.log << "DE"; };
         },
         6, 2, "S H1 가 d가 d나 d다 DE H2 d라 d마 DE F", "H1 가 d가 d나 d다/H2 d라 d마 F"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ds.setQuery({});
        ds.goTop();
        script.previews.clear();
        LogList l(ds);
        if (c.setUp) c.setUp(l);
        l.print(c.lastLine, c.footerLines);
        EXPECT_EQ(l.log.join(' '), c.log);
        ASSERT_EQ(script.previews.size(), 1);
        QStringList pages;
        for (const QString& page : script.previews[0])
            pages << QString(page).replace('\n', ' ');
        EXPECT_EQ(pages.join('/'), c.pages);
    }
}

// The line on which a record starts a new page: with 8 lines kept free below
// line 60, a record after line 52 goes to the next page.
TEST_F(Customers, FooterLinesDecideThePageBreak) {
    fillShort();
    for (int before : {51, 52, 53}) {
        SCOPED_TRACE(before);
        ds.goTop();
        LogList l(ds);
        l.r.OnHeader = [&l, before] {
            l.log << QStringLiteral("H%1").arg(l.r.PrtOn->PageNo);
            // The header fills the page down to the line before the first record.
            l.r.PrtOn->PrtText(l.r.PrtOn->PageNo == 1 ? before : 1, 1, "header");
        };
        l.print(60, 8);
        EXPECT_EQ(l.log.mid(0, 3).join(' '), before < 53 ? "S H1 가" : "S H1 F")
            << qPrintable(l.log.join(' '));
    }
}

// Copies: each starts over with OnStart on a new page; the preview holds
// them all.
TEST_F(Customers, CopiesOfAListAreSeparatedByAPageBreak) {
    fillShort();
    LogList l(ds);
    l.r.PrtOn = std::make_unique<TxPrtOn>();
    l.r.PrtOn->Target = "SCR";
    l.r.PrtOn->LastLine = 6;
    l.r.PrtOn->Copies = 3;
    l.r.FooterLines = 2;
    l.r.Run(0);
    EXPECT_EQ(l.log.join(' '),
              "S H1 가 나 다 라 F H2 마 F S H3 가 나 다 라 F H4 마 F S H5 가 나 다 라 F H6 마 F");
    ASSERT_EQ(script.previews.size(), 1);
    EXPECT_EQ(script.previews[0].size(), 6);
}

// In pass mode the print class has its own output: nothing is opened or
// broken, a break gives the footer and the header on the same page, and
// there is no detail loop.
TEST_F(Customers, PassModeWritesNoOutputAndBreaksNoPage) {
    fillShort();
    QFile::remove(workfile::path());
    LogList l(ds);
    l.r.PassMode = true;
    l.r.OnHeader = [&l] { l.log << QStringLiteral("H%1").arg(l.r.PrtOn->PageNo); };
    l.r.OnRecord = [&l] { l.log << l.t.fieldTrim("QBM03"); };
    l.r.OnFooter = [&l] { l.log << "F"; };
    l.r.OnBreak = [&l] { return l.t.fieldTrim("QBM03") == "다"; };
    l.r.OnEndBreak = [] { return true; };
    l.r.DetailTable = &ds;
    l.r.OnDetail = [&l] { l.log << "d"; };
    l.print(60, 8);
    EXPECT_EQ(l.log.join(' '), "S H1 가 나 F H1 다 라 마 H1 F");
    EXPECT_FALSE(QFile::exists(workfile::path()));
    EXPECT_TRUE(script.previews.isEmpty());
}

// The Excel target keeps the rows in the work file and hands them to the
// Excel export under the job name.
TEST_F(Customers, ExcelOutputGoesToTheExport) {
    fill(3);
    CustomerList list(ds);
    script.steps = {ReportScript::answer(Qt::Key_F9)};
    list.r.Execute();
    ASSERT_EQ(script.exports.size(), 1);
    const auto& x = script.exports[0];
    EXPECT_EQ(std::tuple(x.kind, x.section, x.file),
              std::tuple(QString("SDF"), QString("ZNPRT#TEST"), workfile::path()));
    ASSERT_EQ(x.rows.size(), 4);
    EXPECT_EQ(x.rows[0], QStringList({"번호", "고객명", "전화번호", "금액"}));
    QStringList last;
    for (const QString& cell : x.rows[3])
        last << cell.trimmed();
    EXPECT_EQ(last, QStringList({"3", "Kim", "010-1003-5021", "3,500"}));
}

// A printer that cannot start a document is reported and nothing is printed.
TEST_F(Customers, APrinterThatCannotStartIsReported) {
    fillShort();
    RecordingCanvas rec;
    rec.failBegin = true;
    RecordPrinter printer(rec);
    chosenFile = path("x.pdf");
    LogList l(ds);
    script.steps = {ReportScript::answer(Qt::Key_F5)};
    l.r.Execute();
    EXPECT_TRUE(l.log.isEmpty());
    EXPECT_EQ(messages.texts(), QStringList{"프린터를 사용할 수 없습니다"});
}

// ---------------------------------------------------------------- one-record reports

namespace {

// A card per customer: its name on line 1 of its page.
struct Cards {
    TxDBReport2 r;
    DataSet& t;
    QStringList prepared, printed;
    explicit Cards(DataSet& table) : t(table) {
        r.Title = "카드";
        r.JobName = "ZNPRT#C1";
        r.Table = &t;
        r.RangeFree = true;
        r.OnPrepare = [this] { prepared << t.fieldTrim("QBM03"); };
        r.OnPrint = [this] {
            printed << t.fieldTrim("QBM03");
            r.PrtOn->PrtText(1, 1, "카드 " + t.fieldTrim("QBM03"));
        };
    }
};

} // namespace

TEST_F(Customers, OneRecordReportsPrintAPagePerRecord) {
    fillShort();
    goName("다");
    Cards c(ds);
    c.r.OnFilter = [&] { return ds.fieldTrim("QBM03") != "나"; };
    using S = ReportScript;
    script.steps = {S::answer(Qt::Key_F6, "처음부터", true, 2), S::answer(Qt::Key_F6, "현재위치", true, 2),
                    S::answer(Qt::Key_F6, "현재이하", false, 1)};
    c.r.Execute();
    ASSERT_EQ(script.previews.size(), 3);
    // Every record that passes the filter on a page of its own, across copies too.
    EXPECT_EQ(script.previews[0].join('/'),
              "카드 가/카드 다/카드 라/카드 마/카드 가/카드 다/카드 라/카드 마");
    EXPECT_EQ(c.prepared.mid(0, 10).join(' '), "가 나 다 라 마 가 나 다 라 마");
    // The record current at the start, once per copy, though the table was
    // left at its end by the output before.
    EXPECT_EQ(script.previews[1].join('/'), "카드 다/카드 다");
    EXPECT_EQ(script.previews[2].join('/'), "카드 다/카드 라/카드 마");
}

TEST_F(Customers, OneRecordReportCancelledInItsFirstCopy) {
    fillShort();
    Cards c(ds);
    c.r.OnPrint = [&, print = c.r.OnPrint] {
        print();
        if (c.printed.size() == 2) QTest::keyClick(c.r.StatusForm, Qt::Key_F12);
    };
    script.steps = {ReportScript::answer(Qt::Key_F6, "처음부터", false, 2)};
    c.r.Execute();
    // The cancel comes while the second card prints: no third card, no second copy.
    EXPECT_EQ(c.printed.join(' '), "가 나");
    ASSERT_EQ(script.previews.size(), 1);
    EXPECT_EQ(script.previews[0].join('/'), "카드 가/카드 나");
}

// On the printer: a failed start is reported; bold jobs of the line printers
// send their bold switch first.
TEST_F(Customers, OneRecordReportOnThePrinter) {
    fillShort();
    RecordingCanvas rec;
    RecordPrinter printer(rec);
    chosenFile = path("c.pdf");
    struct Case {
        const char* job;
        bool bold, fail;
        const char* printed;
        bool codes;
    } cases[] = {{"ZNPRT#C1", true, false, "다", false},
                 {"ZNADP01", true, false, "다", true},
                 {"znwtp", false, false, "다", false},
                 {"ZNPRT#C1", false, true, "", false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.job);
        rec.ops.clear();
        rec.failBegin = k.fail;
        messages.clear();
        goName("다");
        Cards c(ds);
        c.r.JobName = k.job;
        c.r.RangeFree = false; // "현재위치"
        script.steps = {[&](TFormPrtPageSetUp* f) {
            f->CheckBoxBold->setChecked(k.bold);
            QTest::keyClick(f, Qt::Key_F5);
        }};
        c.r.Execute();
        EXPECT_EQ(c.printed.join(' '), k.printed);
        const bool sent = !rec.ops.isEmpty() && rec.ops.size() > 1 &&
                          rec.ops[1].kind == RecordingCanvas::Kind::Codes &&
                          rec.ops[1].text == "\x1b"
                                             "E"
                                             "\x01";
        EXPECT_EQ(sent, k.codes);
        EXPECT_EQ(messages.texts(), k.fail ? QStringList{"프린터를 사용할 수 없습니다"} : QStringList{});
    }
}

// An automatic report prints once, even when its job keeps "반복표시".
TEST_F(Customers, AutomaticReportPrintsOnce) {
    fillShort();
    PrtJobSettings s;
    s.LOOPMENU = "Y";
    s.save("ZNPRT#C1");
    RecordingCanvas rec;
    RecordPrinter printer(rec);
    Cards c(ds);
    c.r.AutoPrint = true;
    c.r.RangeFree = false; // "현재위치": the first record
    c.r.Execute();
    EXPECT_EQ(c.printed.join(' '), "가");
    EXPECT_EQ(script.dialogs, 0); // the dialog answered by itself
}

TEST_F(Customers, OneRecordPassModeOpensNothing) {
    fillShort();
    QFile::remove(workfile::path());
    Cards c(ds);
    c.r.PassMode = true;
    c.r.OnFilter = [] { return false; }; // not asked in pass mode
    c.r.OnPrint = [&] { c.printed << ds.fieldTrim("QBM03"); };
    script.steps = {ReportScript::answer(Qt::Key_F6, "처음부터", false, 2)};
    c.r.Execute();
    EXPECT_EQ(c.printed.join(' '), "가 나 다 라 마 가 나 다 라 마");
    EXPECT_TRUE(script.previews.isEmpty());
    EXPECT_FALSE(QFile::exists(workfile::path()));
}

// An error inside an event leaves the run for the caller's handler; the
// status window goes, the grids follow the table again, the output is freed.
TEST_F(Customers, AnErrorInAnEventEndsTheRunCleanly) {
    fillShort();
    LogList l(ds);
    l.r.OnRecord = [&l] {
        if (l.t.fieldTrim("QBM03") == "나") throw qb::Error("Field not found: QBM99");
    };
    script.steps = {ReportScript::answer(Qt::Key_F6)};
    EXPECT_THROW(l.r.Execute(), qb::Error);
    EXPECT_EQ(l.r.PrtOn, nullptr);
    EXPECT_EQ(l.r.StatusForm, nullptr);
    EXPECT_FALSE(ds.controlsDisabled());
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<TFormPrtStat*>(w)) << "a status window is left";
}
