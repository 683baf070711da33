// The two cash-receipt reports: titles and filters of the range dialog, the
// period and per-identity reports through the text-file target against golden
// files, the approval option, and the Excel rows.
#include "ecash_register_support.h"

#include "common/files.h"
#include "core/report/report_script.h"

#include "billing/cashreceipts/ECashReport.h"
#include "billing/cashreceipts/TFormZNScope46.h"
#include "core/kit/xFileDialog.h"
#include "core/report/xPrtPageSetUpState.h"
#include "platform/text/cp949.h"

#include <QAction>
#include <QRadioButton>

#include <gtest/gtest.h>

using namespace qb::billing;

namespace {

// Titles and filters, as the list builds them from the range dialog.
TEST(ECashReportScope, TitlesAndFilters) {
    const struct {
        int kind;
        const char *from, *to, *option, *id, *item, *guest;
        const char* title;
        const char* filter;
    } cases[] = {
        {1, "2026.12.12", "", "A", "", "", "", "기간별 발행내역서 ( 일별: 2026.12.12 )",
         R"(ZNEC01 = "2026.12.12")"},
        {2, "2026.02", "", "Y", "", "", "", "기간별 발행내역서 ( 월별: 2026.02 )",
         R"(ZNEC01 > "2026.02.00" .and. ZNEC01 < "2026.02.32" .and. ZNEC10 = "승인완료")"},
        {3, "2026.11.01", "2026.12.12", "N", "010-1234", "", "",
         "기간별 발행내역서 ( 기간: 2026.11.01 ~ 2026.12.12 )",
         R"(ZNEC01 >= "2026.11.01" .and. ZNEC01 <= "2026.12.12" .and. ZNEC04 = "010-1234            " .and. ZNEC10 <> "승인완료")"},
        // A typed quote never ends the literal; a customer number is right-aligned.
        {1, "2026.12.12", "", "A", "", "김\"치", "", "기간별 발행내역서 ( 일별: 2026.12.12 )",
         R"(ZNEC01 = "2026.12.12" .and. ZNEC17 = "김치                ")"},
        {1, "2026.12.12", "", "A", "", "", "31", "기간별 발행내역서 ( 일별: 2026.12.12 )",
         R"(ZNEC01 = "2026.12.12" .and. ZNEC14 = "        31")"},
        {0, "2026.12.12", "", "A", "", "", "", "기간별 발행내역서", ""},
    };
    for (const auto& c : cases) {
        ECashReportScope s;
        s.RangeKind = c.kind;
        s.FromDate = c.from;
        s.ToDate = c.to;
        s.StateOption = c.option;
        s.IdNo = QString::fromUtf8(c.id);
        s.Item = QString::fromUtf8(c.item);
        s.GuestNo = c.guest;
        EXPECT_EQ(s.Title("기간별 발행내역서"), QString::fromUtf8(c.title));
        EXPECT_EQ(s.Filter(), QString::fromUtf8(c.filter));
    }
    // Totals are never cut by the mask of their field.
    EXPECT_EQ(ECashAmount(1234567890, "999,999,999"), "1,234,567,890");
    EXPECT_EQ(ECashAmount(123456789, "99,999,999"), "123,456,789");
    EXPECT_EQ(ECashAmount(5000, "99,999,999"), "     5,000");
}

struct Reports : ::testing::Test, RegisterFixture {
    ReportScript script;
    Reports() {
        qb::report::setPrinterSource([] { return qb::report::PrinterList{}; });
        qb::kit::setFileDialogHandler(
            [this](const qb::kit::FileDialogRequest&) { return path("report.txt"); });
        // Receipts over two months; 1000-00006 was never sent.
        auto r = [&](const char* no, const char* date, const QString& state, const char* id,
                     const char* supply, const char* vat, const char* name, const char* guest) {
            const qint64 total = QString(supply).toLongLong() + QString(vat).toLongLong();
            add(no, state,
                {{"ZNEC01", date},
                 {"ZNEC02", QString(date).left(7)},
                 {"ZNEC04", id},
                 {"ZNEC03", QString(id).startsWith("0") ? "개인" : "사업"},
                 {"ZNEC05", state == ecash::Approved ? "12345" + QString(no).right(4) : ""},
                 {"ZNEC06", supply},
                 {"ZNEC07", vat},
                 {"ZNEC09", QString::number(total)},
                 {"ZNEC14", guest},
                 {"ZNEC15", QString::fromUtf8(name)},
                 {"ZNEC17", "배추김치"}});
        };
        r("1000-00001", "2026.11.01", ecash::Approved, "010-1111-2222", "10000", "1000", "김해솔",
          "         1");
        r("1000-00002", "2026.11.15", ecash::Cancelled, "010-1111-2222", "20000", "2000", "김해솔",
          "         1");
        r("1000-00003", "2026.11.30", ecash::Approved, "214-86-12341", "300000", "30000", "해솔상회",
          "        31");
        r("1000-00004", "2026.12.01", ecash::Approved, "010-1111-2222", "5000", "500", "김해솔",
          "         1");
        r("1000-00005", "2026.11.09", ecash::Failed, "010-9999-0000", "7000", "700", "박솔", "         2");
        r("1000-00006", "", "", "010-1111-2222", "8000", "800", "김해솔", "         1");
        r("1000-00007", "2026.12.31", ecash::Approved, "214-86-12341", "60000", "6000", "해솔상회",
          "        31");
    }
    ~Reports() override {
        qb::report::setPrinterSource({});
        qb::kit::setFileDialogHandler({});
    }
    // The report from the list's pop-up for the month, with the approval
    // option and, when given, the current receipt's identity as its scope.
    void report(bool perIdentity, const QString& month, const char* option, bool byIdentity = false) {
        TFormZNECash& w = show();
        whenModalOf<TFormZNScope46>([&](TFormZNScope46* s) {
            s->RadioButtonMonth->click();
            s->xEditMonth->SetText(month);
            if (byIdentity) s->RadioButtonIdNo->click();
            for (QRadioButton* r : {s->RadioButtonOptionA, s->RadioButtonOptionN, s->RadioButtonOptionY})
                if (r->objectName().endsWith(option)) r->click();
            QTest::keyClick(s, Qt::Key_F12);
        });
        (perIdentity ? w.ActionIdentity : w.ActionPeriod)->trigger();
    }
    QString textOut() {
        const QString t = qb::cp949::decode(fileBytes(path("report.txt")));
        QFile::remove(path("report.txt"));
        return t;
    }
    void expectGolden(const QString& out, const char* name) {
        const QString file = QStringLiteral(QB_FIXTURES_DIR "/billing/") + name;
        const QString golden = QString::fromUtf8(fileBytes(file));
        if (out != golden) {
            QFile f(QDir::temp().filePath(name));
            if (f.open(QIODevice::WriteOnly)) f.write(out.toUtf8());
        }
        EXPECT_EQ(out, golden) << "written to " << qPrintable(QDir::temp().filePath(name));
    }
    // The receipt numbers of the last Excel export.
    QStringList exported() {
        QStringList out;
        if (script.exports.isEmpty()) return out;
        const QList<QStringList>& rows = script.exports.last().rows;
        const int col = int(rows.value(0).indexOf("문서번호"));
        for (int i = 1; i < rows.size(); ++i)
            out << rows[i].value(col);
        return out;
    }
};

} // namespace

// The period report of November: every issue date of the month, none of
// December, no receipt that was never sent; running totals at the foot.
TEST_F(Reports, PeriodReportOfAMonth) {
    script.steps = {ReportScript::answer(Qt::Key_F7, "처음부터")};
    report(false, "2026.11", "A");
    expectGolden(textOut(), "znprt54_month.txt");
}

// The per-identity report: the identity on the first line of its group, a
// subtotal block after every group (a group of one too), the grand totals
// with their count; pages of 20 lines break inside a group.
TEST_F(Reports, PerIdentityReportWithGroupsAcrossPages) {
    script.steps = {ReportScript::answer(Qt::Key_F7, "처음부터", false, 0, 70)};
    report(true, "2026.11", "A");
    expectGolden(textOut(), "znprt55_month.txt");
}

// Option "Y" lists the approved receipts only, "N" all the others; an
// identity chosen as the scope narrows to its receipts. The Excel target
// gives the captions row and one row per receipt.
TEST_F(Reports, ApprovalOptionAndScopeInExcel) {
    const QStringList captions = {"발행일자",   "년월",     "구분",     "신분확인", "승인번호", "공급가액",
                                  "부가가치세", "봉사료",   "합계금액", "승인상태", "원거래",   "원거래일",
                                  "취소사유",   "고객번호", "고객명",   "구분",     "품목",     "문서번호"};
    for (bool perIdentity : {false, true}) {
        SCOPED_TRACE(perIdentity);
        script.steps = {ReportScript::answer(Qt::Key_F9, "처음부터")};
        report(perIdentity, "2026.11", "Y");
        ASSERT_FALSE(script.exports.isEmpty());
        EXPECT_EQ(script.exports.last().rows.value(0), captions);
        EXPECT_EQ(exported(), QStringList({"1000-00001", "1000-00003"}));
        script.steps = {ReportScript::answer(Qt::Key_F9, "처음부터")};
        report(perIdentity, "2026.11", "N");
        EXPECT_EQ(exported(), QStringList({"1000-00002", "1000-00005"}));
    }
    // The identity of the current receipt (the last, 1000-00007) over December.
    script.steps = {ReportScript::answer(Qt::Key_F9, "처음부터")};
    report(false, "2026.12", "A", true);
    EXPECT_EQ(exported(), QStringList({"1000-00007"}));
    const QList<QStringList>& rows = script.exports.last().rows;
    EXPECT_EQ(rows.value(1).value(5), "60,000");
    EXPECT_EQ(rows.value(1).value(14), "해솔상회");
}

// Our template is installed into the data folder's sys folder only when the
// shop has none: a layout of the shop's own is printed as it is.
TEST_F(Reports, OurTemplateIsInstalledOnlyWhenMissing) {
    script.steps = {ReportScript::answer(Qt::Key_F7, "처음부터")};
    report(false, "2026.11", "A");
    EXPECT_TRUE(QFile::exists(path("sys/ZNPRT#54.txt")));
    writeFile(path("sys/ZNPRT#54.txt"), QByteArray(".TITLE\r\n\r\n\r\n\r\n\r\n\r\n\r\n.EC18\r\n"));
    script.steps = {ReportScript::answer(Qt::Key_F7, "처음부터")};
    report(false, "2026.11", "A");
    EXPECT_EQ(textOut().split("\r\n").filter("1000-").size(), 4);
}
