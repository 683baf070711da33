// The shipment report from the company window: the range dialog's day, month
// and period, two copies of two pages to a text file against a golden file,
// the landscape PDF with the Korean font, the Excel rows, and the window's
// own rows and record afterwards.
#include "model_support.h"

#include "common/files.h"
#include "common/tools.h"
#include "company/shipments/TFormZNModelMain.h"
#include "company/shipments/TFormZNScope44.h"
#include "core/kit/TxGrid.h"
#include "core/kit/xEdit.h"
#include "core/kit/xFileDialog.h"
#include "core/report/report_script.h"
#include "core/report/xPrtPageSetUpState.h"
#include "platform/text/cp949.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardPaths>

using namespace model_test;

namespace {

const QString kReportDealer = QStringLiteral("         5");

struct ModelReport : ModelFixture {
    ReportScript script;
    QString chosen;
    std::unique_ptr<TFormZNModelMain> w;

    ModelReport() {
        qb::report::setPrinterSource([] { return qb::report::PrinterList{}; });
        qb::kit::setFileDialogHandler([this](const qb::kit::FileDialogRequest&) { return chosen; });
        // 30 rows of the company over March and April, and one of another dealer.
        QList<ModelValues> rows;
        for (int n = 1; n <= 30; ++n)
            rows.append({{1, QString("SN-%1").arg(n, 4, 10, QChar('0'))},
                         {2, QString("SN-%1").arg(n * 10 + 9, 4, 10, QChar('0'))},
                         {3, QString("2024.%1.%2").arg(n <= 20 ? 3 : 4, 2, 10, QChar('0')).arg(n % 20 + 1, 2, 10, QChar('0'))},
                         {4, QString("모델 %1").arg(n)},
                         {5, "규격"},
                         {6, "한빛 수입"},
                         {7, kReportDealer},
                         {8, "해솔 전자"},
                         {9, "MAP"}});
        rows.append({{1, "OTHER-1"}, {3, "2024.03.02"}, {7, "         6"}, {8, "다른 업체"}});
        add(rows);
    }
    ~ModelReport() override {
        if (w) w->close();
        qb::report::setPrinterSource({});
        qb::kit::setFileDialogHandler({});
    }
    void show() {
        w = std::make_unique<TFormZNModelMain>();
        w->CorpNo = kReportDealer;
        w->CorpName = "해솔 전자";
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }
    // F9 with the range dialog answered: kind 1 day, 2 month, 3 period; 0 cancels.
    void report(int kind, const QString& from, const QString& to, Qt::Key target, int copies = 0) {
        chosen = path(target == Qt::Key_F5 ? "report.pdf" : "report.txt");
        QFile::remove(chosen);
        script.steps = {ReportScript::answer(target, "처음부터", false, copies)};
        whenModalOf<TFormZNScope44>([kind, from, to](TFormZNScope44* d) {
            if (kind == 0) {
                QTest::keyClick(d, Qt::Key_Escape);
                return;
            }
            QRadioButton* r = kind == 1 ? d->RadioButtonDay : kind == 2 ? d->RadioButtonMonth : d->RadioButtonTerm;
            r->click();
            (kind == 1 ? d->xEditDay : kind == 2 ? d->xEditMonth : d->xEditFrom)->SetText(from);
            if (kind == 3) d->xEditTo->SetText(to);
            QTest::keyClick(d, Qt::Key_F12);
        });
        pressKey(w.get(), Qt::Key_F9);
    }
    QString textOut() { return qb::cp949::decode(fileBytes(chosen)); }
    // The serial numbers printed, in order.
    QStringList printedRows(const QString& text) {
        QStringList rows;
        const QRegularExpression re("^\\s+\\d+\\s+(\\S+)", QRegularExpression::MultilineOption);
        for (auto it = re.globalMatch(text); it.hasNext();)
            rows << it.next().captured(1);
        return rows;
    }
};

} // namespace

// The range dialog's defaults and its three kinds: each title, and only the
// company's rows of that day, month or period; a period that ends before it
// starts, or has no end, is refused in the dialog with a message and prints
// nothing; a cancelled dialog prints nothing.
TEST_F(ModelReport, RangesAndTitles) {
    show();
    whenModalOf<TFormZNScope44>([](TFormZNScope44* d) {
        EXPECT_EQ(d->GroupBoxScope->title(), " 발행일자 범위지정 ");
        EXPECT_TRUE(d->RadioButtonDay->isChecked());
        EXPECT_EQ(d->xEditDay->Text(), "2024.03.05");
        EXPECT_EQ(d->xEditMonth->Text(), "2024.03");
        EXPECT_EQ(d->xEditFrom->Text(), "2024.03.01");
        EXPECT_EQ(d->xEditTo->Text(), "2024.03.05");
        EXPECT_TRUE(d->xEditDay->isVisible());
        EXPECT_FALSE(d->xEditMonth->isVisible());
        QTest::keyClick(d, Qt::Key_Escape);
    });
    pressKey(w.get(), Qt::Key_F9);
    EXPECT_EQ(script.dialogs, 0);

    const struct {
        int kind;
        const char *from, *to, *title;
        int rows;
        const char* first;
    } cases[] = {
        {1, "2024.03.02", "", "모델출고현황 ( 해솔 전자, 일별:2024.03.02 )", 1, "SN-0001"},
        {2, "2024.04", "", "모델출고현황 ( 해솔 전자, 월별:2024.04 )", 10, "SN-0021"},
        {3, "2024.03.19", "2024.04.02", "모델출고현황 ( 해솔 전자, 기간별:2024.03.19 ~ 2024.04.02 )", 3, "SN-0018"},
    };
    for (const auto& c : cases) {
        messages.clear();
        report(c.kind, c.from, c.to, Qt::Key_F7);
        const QString out = textOut();
        EXPECT_TRUE(out.contains(QString::fromUtf8(c.title))) << c.title;
        const QStringList rows = printedRows(out);
        EXPECT_EQ(rows.size(), c.rows) << c.title;
        EXPECT_EQ(rows.value(0), QString::fromLatin1(c.first)) << c.title;
        EXPECT_FALSE(out.contains("OTHER-1"));
        EXPECT_EQ(messages.count(), 1) << messages.texts().join('|').toStdString(); // the text file's notice
    }

    const struct {
        const char *from, *to, *why;
    } refused[] = {
        {"2024.04.02", "2024.03.19", "시작하는 날짜(2024.04.02)가 끝나는 날짜(2024.03.19)보다 늦습니다."},
        {"2024.03.19", "", "끝나는 날짜를 입력하세요."},
    };
    for (const auto& c : refused) {
        messages.clear();
        chosen = path("report.txt");
        QFile::remove(chosen);
        script.steps = {ReportScript::answer(Qt::Key_F7)};
        bool stayed = false;
        whenModalOf<TFormZNScope44>([&](TFormZNScope44* d) {
            d->RadioButtonTerm->click();
            d->xEditFrom->SetText(QString::fromUtf8(c.from));
            d->xEditTo->SetText(QString::fromUtf8(c.to));
            QTest::keyClick(d, Qt::Key_F12);
            stayed = d->isVisible();
            QTest::keyClick(d, Qt::Key_Escape);
        });
        pressKey(w.get(), Qt::Key_F9);
        EXPECT_TRUE(stayed) << c.why;
        EXPECT_EQ(messages.texts(), QStringList(QStringLiteral("기간을 확인하세요.\r\r") + QString::fromUtf8(c.why)));
        EXPECT_FALSE(QFile::exists(chosen)) << c.why;
    }
    EXPECT_EQ(script.dialogs, 3);
}

// Two copies of a report longer than a page, to a text file: the golden
// file (fixed clock; no separator under a header; the running number starts
// at 1 in each copy). Afterwards the window shows its own rows at its record.
TEST_F(ModelReport, TwoCopiesToATextFile) {
    show();
    w->GoToRecord(7);
    const QString before = w->xEditZNModel01->Text();
    report(3, "2024.03.01", "2024.04.30", Qt::Key_F7, 2);
    const QString out = textOut();
    const QString golden = QString::fromUtf8(fileBytes(QStringLiteral(QB_FIXTURES_DIR "/company/model_report.txt")));
    if (out != golden) {
        QFile f(QDir::temp().filePath("model_report.txt"));
        if (f.open(QIODevice::WriteOnly)) f.write(out.toUtf8());
    }
    EXPECT_EQ(out, golden) << "written to " << qPrintable(QDir::temp().filePath("model_report.txt"));
    EXPECT_TRUE(QFile::exists(data() + "/sys/ZNPRT#A0.TXT"));

    EXPECT_EQ(w->Table().recNo(), 7);
    EXPECT_EQ(w->xEditZNModel01->Text(), before);
    EXPECT_EQ(w->LabelCount->text(), "30");
    EXPECT_EQ(w->DBGrid1->model()->rowCount(), 30);
    EXPECT_EQ(w->Table().query(), qb::company::ModelCompanyQuery(kReportDealer));
}

// To PDF: landscape pages with the Korean font embedded and the rows' texts.
TEST_F(ModelReport, LandscapePdf) {
    for (const char* tool : {"pdffonts", "pdftotext", "pdfinfo"})
        if (QStandardPaths::findExecutable(tool).isEmpty()) GTEST_SKIP() << "poppler-utils are not installed";
    show();
    report(2, "2024.03", "", Qt::Key_F5);
    ASSERT_TRUE(QFile::exists(chosen));
    const QString info = toolOutput("pdfinfo", {chosen});
    EXPECT_TRUE(info.contains(QRegularExpression("Page size:\\s+842 x 595"))) << qPrintable(info);
    const QString fonts = toolOutput("pdffonts", {chosen});
    EXPECT_TRUE(fonts.contains(QRegularExpression("Nanum\\S*\\s.*\\byes\\b"))) << qPrintable(fonts);
    const QString text =
        toolOutput("pdftotext", {"-layout", chosen, "-"}).remove(QRegularExpression("[\\s\\x{1}-\\x{1f}]"));
    for (const char* s : {"모델출고현황(해솔전자,월별:2024.03)", "일련번호(부터)", "SN-0001", "모델20", "해솔전자"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << qPrintable(text.left(600));
}

// To Excel: eight columns with the report's captions, no running number and
// no map serial, one row per shipment.
TEST_F(ModelReport, ExcelRows) {
    show();
    report(1, "2024.03.02", "", Qt::Key_F9);
    ASSERT_EQ(script.exports.size(), 1);
    const auto& rows = script.exports[0].rows;
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0], QStringList({"일련번호(부터)", "일련번호(까지)", "출고일자", "모 델 명", "제품사양",
                                    "수 입 원", "판매점코드", "판매점상호"}));
    EXPECT_EQ(rows[1].value(0).trimmed(), "SN-0001");
    EXPECT_EQ(rows[1].value(7).trimmed(), "해솔 전자");
    EXPECT_FALSE(rows[1].join('|').contains("MAP"));
}
