// The four order reports: titles and filters of their ranges, the windows as
// the operator fills them, the prints through our templates to a text file
// on short pages against golden files, to PDF and to Excel, the sort
// dialogs, the settings kept per window, a shop's own template, and a table
// held by another program.
#include "../report_support.h"

#include "common/tools.h"
#include "core/report/report_script.h"

#include "core/excel/TFormDBF2Excel.h"
#include "core/kit/xEdit.h"
#include "core/kit/xFileDialog.h"
#include "core/kit/xLauncher.h"
#include "core/report/xPrtPageSetUp.h"
#include "core/report/xPrtPageSetUpState.h"
#include "orders/reports/OrderReports.h"
#include "orders/reports/TFormQBDetSort.h"
#include "orders/customers/TFormQBGuestSeek.h"
#include "orders/reports/TFormQBHisSort.h"
#include "orders/reports/TFormQBRep31.h"
#include "orders/reports/TFormQBRep32.h"
#include "orders/reports/TFormQBRep33.h"
#include "orders/reports/TFormQBRep34.h"
#include "platform/ini/inifile.h"
#include "platform/xls/xlsreader.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace qb::orders;

namespace {

// ---------------------------------------------------------------- ranges

TEST(OrderReportScope, TitlesAndFilters) {
    using Range = OrderReportScope::Range;
    const struct {
        Range mode;
        const char* guest;
        const char* field;
        bool needDate;
        const char* title;
        const char* filter;
    } cases[] = {
        {Range::Day, "         1", "QBH03", false, "거래처별 오더현황 ( 일별: 2026.12.12 )",
         R"(( QBH05 = "         1" ) .and. ( QBH03 = "2026.12.12" ))"},
        {Range::Month, "         1", "QBH03", false, "거래처별 오더현황 ( 월별: 2026.12 )",
         R"(( QBH05 = "         1" ) .and. ( QBH03 > "2026.12.00" .and. QBH03 < "2026.12.32" ))"},
        {Range::Period, "", "QBH03", false, "거래처별 오더현황 ( 기간별: 2026.11.01 ~ 2026.12.12 )",
         R"(( QBH03 >= "2026.11.01" .and. QBH03 <= "2026.12.12" ))"},
        {Range::All, "         1", "QBH03", false, "거래처별 오더현황 ( 전체기간 )",
         R"(( QBH05 = "         1" ))"},
        {Range::All, "", "QBH03", false, "거래처별 오더현황 ( 전체기간 )", ""},
        // Every delivery with a date: with exact comparison off `> ""` would select none.
        {Range::All, "", "QBD38", true, "거래처별 오더현황 ( 전체기간 )", R"(( QBD38 > "0" ))"},
        {Range::Month, "", "QBD38", true, "거래처별 오더현황 ( 월별: 2026.12 )",
         R"(( QBD38 > "2026.12.00" .and. QBD38 < "2026.12.32" ))"},
    };
    for (const auto& c : cases) {
        OrderReportScope s;
        s.Mode = c.mode;
        s.Day = "2026.12.12";
        s.Month = "2026.12";
        s.From = "2026.11.01";
        s.To = "2026.12.12";
        s.GuestNo = c.guest;
        EXPECT_EQ(s.Title("거래처별 오더현황 "), QString::fromUtf8(c.title));
        EXPECT_EQ(s.Filter(c.field, c.needDate), QString::fromUtf8(c.filter));
    }
    // A quote typed into a date never ends the literal.
    OrderReportScope s;
    s.Mode = Range::Day;
    s.Day = "2026\".12";
    EXPECT_EQ(s.Filter("QBH03"), R"(( QBH03 = "2026.12" ))");
}

// Amounts through their mask, which widens rather than cutting a total.
TEST(OrderReportScope, AmountsAreNeverCut) {
    EXPECT_EQ(ReportAmount(0), "          0");
    EXPECT_EQ(ReportAmount(41000), "     41,000");
    EXPECT_EQ(ReportAmount(-3000), "     -3,000");
    EXPECT_EQ(ReportAmount(999999999), "999,999,999");
    EXPECT_EQ(ReportAmount(1234567890), "1,234,567,890");
    EXPECT_EQ(ReportAmount(12, "9,999"), "   12");
}

// ---------------------------------------------------------------- the windows

struct Reports : ::testing::Test, ReportFixture {
    ReportScript script;
    QString chosen;
    Reports() {
        sample();
        qb::report::setPrinterSource([] { return qb::report::PrinterList{}; });
        qb::kit::setFileDialogHandler([this](const qb::kit::FileDialogRequest&) { return chosen; });
        chosen = path("report.txt");
    }
    ~Reports() override {
        qb::report::setPrinterSource({});
        qb::kit::setFileDialogHandler({});
    }

    template <typename W> std::unique_ptr<W> open() {
        auto w = std::make_unique<W>();
        w->show();
        activate(w.get());
        return w;
    }
    // The customer chosen through the customer search, by a part of the name.
    void pick(TFormQBReport& w, const QString& name) {
        whenModalOf<TFormQBGuestSeek>([name](TFormQBGuestSeek* seek) {
            typeText(seek->EditSeek, name);
            QTest::keyClick(seek->EditSeek, Qt::Key_Return);
            pressKey(seek, Qt::Key_F12);
        });
        w.ButtonGuest->click();
        activate(&w);
    }
    // The range: a radio button and what is typed into its boxes.
    void range(TFormQBReport& w, QRadioButton* mode, const QStringList& typed = {}) {
        mode->click();
        const QList<TxEdit*> boxes = mode == w.RadioButtonDay     ? QList<TxEdit*>{w.xEditDay}
                                     : mode == w.RadioButtonMonth ? QList<TxEdit*>{w.xEditMonth}
                                     : mode == w.RadioButtonTerm  ? QList<TxEdit*>{w.xEditFrom, w.xEditTo}
                                                                  : QList<TxEdit*>{};
        for (int i = 0; i < typed.size(); ++i) {
            boxes[i]->setFocus();
            boxes[i]->selectAll();
            typeText(boxes[i], typed[i]);
        }
    }
    // F12 in the window with the print dialog answered: a text file on
    // portrait pages of `lastLine` lines (90 lines on the page less the
    // bottom margin; the dialog opens these wide reports in landscape).
    QString printText(TFormQBReport& w, int lastLine = 24) {
        script.steps = {[lastLine](TFormPrtPageSetUp* f) {
            f->CheckBoxLandscape->setChecked(false);
            ReportScript::answer(Qt::Key_F7, {}, false, 0, 90 - lastLine)(f);
        }};
        pressKey(&w, Qt::Key_F12);
        const QString t = qb::cp949::decode(fileBytes(chosen));
        QFile::remove(chosen);
        return t;
    }
};

// Report 31 for a customer over December: the customer's orders of the
// month in order-number order, four to a page of 24 lines, the header with
// name, telephones and address on every page, separators between orders,
// the totals on the last page and the running sums at every foot.
TEST_F(Reports, OrdersOfACustomerOverAMonth) {
    auto w = open<TFormQBRep31>();
    EXPECT_EQ(w->windowTitle(), " 보고서 (거래처별 오더현황)");
    EXPECT_TRUE(w->RadioButtonAll->isChecked());
    EXPECT_EQ(w->RadioButtonAll->text(), "전체 접수일자");
    EXPECT_FALSE(w->ButtonPrint->isEnabled()); // no customer yet
    EXPECT_TRUE(w->xEditGuestNo->isReadOnly() && w->xEditGuestName->isReadOnly());
    EXPECT_EQ(w->xEditSort->Text(), "접수번호순");
    pick(*w, "홍길");
    EXPECT_EQ(w->xEditGuestNo->Text(), "         1");
    EXPECT_EQ(w->xEditGuestName->Text(), "홍길동");
    EXPECT_TRUE(w->ButtonPrint->isEnabled());
    EXPECT_EQ(w->Guest().GuestName, "홍길동 ( 1 )");
    EXPECT_EQ(w->Guest().GuestTele, "02-1234-5678 / 010-3333-4444");
    EXPECT_EQ(w->Guest().GuestAddr, "서울 강남구 역삼동 100번지");
    range(*w, w->RadioButtonMonth, {"202612"});
    expectGolden(printText(*w), "qbprt31_month.txt");
    EXPECT_EQ(messages.count(), 1); // the text file's message
    EXPECT_TRUE(w->isVisible());    // open for the next print
}

// A customer without orders in the month: header, totals of 0 and footer on one page.
TEST_F(Reports, ACustomerWithoutOrdersGetsOnePageOfZeros) {
    auto w = open<TFormQBRep31>();
    pick(*w, "박철");
    range(*w, w->RadioButtonMonth, {"202612"});
    expectGolden(printText(*w), "qbprt31_none.txt");
}

// Report 32 over all dates, with and without separators: each order's
// deliveries under it, the page broken inside an order with footer and
// header, no separator before the deliveries of a page's first order.
TEST_F(Reports, DeliveriesOfACustomerWithAndWithoutSeparators) {
    auto w = open<TFormQBRep32>();
    pick(*w, "홍길");
    expectGolden(printText(*w), "qbprt32_all.txt");
    w->CheckBoxNoLine->setChecked(true);
    expectGolden(printText(*w), "qbprt32_noline.txt");
}

// Report 33 over a period in date order: every order with its customer, the
// customer the table lacks with blank columns.
TEST_F(Reports, OrdersOfAPeriodWithTheirCustomers) {
    auto w = open<TFormQBRep33>();
    EXPECT_TRUE(w->ButtonPrint->isEnabled());
    whenModalOf<TFormQBHisSort>([](TFormQBHisSort* s) { QTest::keyClick(s, Qt::Key_2); });
    w->ButtonSort->click();
    EXPECT_EQ(w->xEditSort->Text(), "접수일자순");
    range(*w, w->RadioButtonTerm, {"20261130", "20261211"});
    expectGolden(printText(*w), "qbprt33_period.txt");
}

// A period that ends before it starts, or has no end, prints nothing: the
// message says why and the box at fault has the focus.
TEST_F(Reports, APeriodEndingBeforeItStartsIsRefused) {
    auto w = open<TFormQBRep33>();
    const struct {
        QStringList typed;
        const char* why;
        bool startAtFault;
    } cases[] = {
        {{"20261211", "20261130"}, "시작하는 날짜(2026.12.11)가 끝나는 날짜(2026.11.30)보다 늦습니다.", true},
        {{"20261130"}, "끝나는 날짜를 입력하세요.", false}, // the end box emptied
    };
    for (const auto& c : cases) {
        messages.clear();
        range(*w, w->RadioButtonTerm, c.typed);
        if (c.typed.size() == 1) w->xEditTo->SetText(QString());
        pressKey(w.get(), Qt::Key_F12);
        EXPECT_EQ(messages.texts(), QStringList(QStringLiteral("기간을 확인하세요.\r\r") + QString::fromUtf8(c.why)));
        EXPECT_EQ(w->focusWidget(), c.startAtFault ? w->xEditFrom : w->xEditTo) << c.why;
        EXPECT_FALSE(QFile::exists(chosen)) << c.why;
    }
    EXPECT_EQ(script.dialogs, 0);
    EXPECT_TRUE(w->isVisible());
}

// Report 34 over every delivery date leaves out the deliveries without one;
// items 3 and 4 of the sort dialog order by the sent date and the due date.
TEST_F(Reports, DeliveriesOfAllDatesInTheirOrders) {
    auto w = open<TFormQBRep34>();
    EXPECT_EQ(w->GroupBoxRange->title(), " 배송일자 범위지정 ");
    EXPECT_EQ(w->RadioButtonAll->text(), "전체 배송일자");
    expectGolden(printText(*w, 40), "qbprt34_all.txt");
    // The recipients, from the first line of each delivery.
    const QRegularExpression record("^\\s+\\d+\\s+\\d{4}\\.\\d\\d\\.\\d\\d \\S+ (\\S+)");
    const auto recipients = [&](const QString& text) {
        QStringList out;
        for (const QString& line : text.split("\r\n"))
            if (const auto m = record.match(line); m.hasMatch()) out << m.captured(1);
        return out;
    };
    const struct {
        Qt::Key key;
        const char* name;
        QStringList order;
    } sorts[] = {
        // QBD38 (not the waybill number: 이순자, 김영희, 홍길동, 강하늘 ...)
        {Qt::Key_3, "배송완료일", {"홍길동", "이순자", "김영희", "정다운", "김영희", "강하늘"}},
        // QBD42 (not the sent date)
        {Qt::Key_4, "배송예정일", {"이순자", "홍길동", "김영희", "강하늘", "김영희", "정다운"}},
        {Qt::Key_2, "고객번호순", {"홍길동", "이순자", "김영희", "김영희", "강하늘", "정다운"}}, // QBD05
    };
    for (const auto& s : sorts) {
        SCOPED_TRACE(s.name);
        whenModalOf<TFormQBDetSort>([&](TFormQBDetSort* d) { QTest::keyClick(d, s.key); });
        w->ButtonSort->click();
        EXPECT_EQ(w->xEditSort->Text(), QString::fromUtf8(s.name));
        EXPECT_EQ(recipients(printText(*w, 80)), s.order);
    }
}

// The same runs to PDF: the Korean font embedded, the names and sums there.
TEST_F(Reports, PrintedToPdf) {
    if (!havePoppler()) GTEST_SKIP() << "poppler-utils are not installed";
    const QRegularExpression blanks("[\\s\\x{1}-\\x{1f}]");
    auto w31 = open<TFormQBRep31>();
    pick(*w31, "홍길");
    auto w33 = open<TFormQBRep33>();
    const struct {
        TFormQBReport* window;
        QStringList shown;
    } runs[] = {
        {w31.get(), {"거래처별오더현황(전체기간)", "홍길동(1)", "절임배추20kg", "합계110,00012,000"}},
        {w33.get(), {"기간별오더현황(전체기간)", "김영희", "홍길동", "합계218,00018,000"}},
    };
    for (const auto& r : runs) {
        chosen = path("report.pdf");
        activate(r.window);
        script.steps = {ReportScript::answer(Qt::Key_F5)};
        pressKey(r.window, Qt::Key_F12);
        ASSERT_TRUE(QFile::exists(chosen));
        const QString fonts = toolOutput("pdffonts", {chosen});
        EXPECT_TRUE(fonts.contains(QRegularExpression("NanumGothicCoding\\S*\\s.*\\byes\\b")))
            << qPrintable(fonts);
        const QString text = toolOutput("pdftotext", {"-layout", chosen, "-"}).remove(blanks);
        for (const QString& s : r.shown)
            EXPECT_TRUE(text.contains(s)) << qPrintable(s) << "\n" << qPrintable(text.left(600));
        QFile::remove(chosen);
    }
}

// Report 33 is wider than a portrait page at any size: the dialog opens in
// landscape and says so, and the PDF holds every column to the right end of
// its lines (the receipt fields, the e-mail, the detail address), all of
// them inside the page.
TEST_F(Reports, AReportWiderThanThePageIsPrintedWhole) {
    if (!havePoppler()) GTEST_SKIP() << "poppler-utils are not installed";
    auto w = open<TFormQBRep33>();
    chosen = path("report33.pdf");
    QString note;
    bool landscape = false;
    script.steps = {[&](TFormPrtPageSetUp* f) {
        note = f->LabelFit->isVisible() ? f->LabelFit->text() : QString();
        landscape = f->CheckBoxLandscape->isChecked();
        QTest::keyClick(f, Qt::Key_F5);
    }};
    pressKey(w.get(), Qt::Key_F12);
    EXPECT_TRUE(landscape);
    EXPECT_TRUE(note.contains(QStringLiteral("넓은방향(가로)으로 바꾸었습니다"))) << note.toStdString();
    ASSERT_TRUE(QFile::exists(chosen));
    EXPECT_EQ(messages.count(), 0) << messages.texts().join('\n').toStdString();

    const QRegularExpression blanks("[\\s\\x{1}-\\x{1f}]");
    const QString text = toolOutput("pdftotext", {"-layout", chosen, "-"}).remove(blanks);
    for (const char* s : {"영수증", "영수번호", "영수상태", "영수결과", "현금영수", "A-1001", "발행",
                          "승인12345678", "E-Mail", "hong@example.kr", "상세주소", "100번지", "2층"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << qPrintable(text.left(800));

    // Landscape, and the ink of the widest line ends near the right edge of
    // the printable area, not beyond it (the page at 100 dpi; the PDF
    // target's margins are 6 mm).
    const QString info = toolOutput("pdfinfo", {chosen});
    EXPECT_TRUE(info.contains(QRegularExpression("Page size:\\s+842 x 595"))) << qPrintable(info);
    ASSERT_EQ(QProcess::execute("pdftoppm", {"-png", "-r", "100", "-singlefile", chosen, path("page")}), 0);
    QImage page(path("page.png"));
    ASSERT_FALSE(page.isNull());
    page = page.convertToFormat(QImage::Format_Grayscale8);
    int ink = -1;
    for (int y = 0; y < page.height(); ++y) {
        const uchar* row = page.constScanLine(y);
        for (int x = page.width() - 1; x > ink; --x)
            if (row[x] < 128) ink = x;
    }
    const double edge = page.width() - 6 / 25.4 * 100;
    EXPECT_LE(ink, edge + 1);
    EXPECT_GT(ink, edge - 30);
}

// Report 33 to Excel: one column per placeholder with the captions of the
// report, read back from the workbook.
TEST_F(Reports, OrdersOfAPeriodToExcel) {
    auto w = open<TFormQBRep33>();
    const QString xls = path("orders.xls");
    script.steps = {ReportScript::answer(Qt::Key_F9)};
    pressKey(w.get(), Qt::Key_F12);
    ASSERT_EQ(script.exports.size(), 1);
    EXPECT_EQ(script.exports[0].section, "QBPRT#33");
    const QStringList captions = {"접수번호",   "상태",       "접수일자", "접수시간",       "고객번호",
                                  "접수자",     "영수증",     "영수번호", "영수결과",       "영수상태",
                                  "품목명",     "묶음",       "판매금액", "택배금액",       "입금일자",
                                  "입금은행",   "입금자명",   "등록일자", "고객명",         "고객등급",
                                  "최근거래일", "소개처번호", "우편번호", "주소(행정구역)", "주소(상세주소)",
                                  "전화번호",   "휴대폰1",    "휴대폰2",  "E-Mail"};
    EXPECT_EQ(script.exports[0].rows.value(0), captions);
    EXPECT_EQ(script.exports[0].rows.size(), 7);

    // The export itself, written where the test says and read back.
    script.steps = {ReportScript::answer(Qt::Key_F9)};
    whenModalOf<TFormDBF2Excel>([&](TFormDBF2Excel* x) {
        x->FileName = xls;
        x->FillFromReportFile();
        x->WriteXls();
        x->close();
    });
    pressKey(w.get(), Qt::Key_F12);
    const qb::xls::ReadResult sheet = qb::xls::readXls(xls);
    ASSERT_TRUE(sheet.ok()) << qPrintable(sheet.error);
    ASSERT_EQ(sheet.rows.size(), 7);
    EXPECT_EQ(sheet.rows[0], captions);
    const QStringList& first = sheet.rows[1]; // order number order: the order of November first
    EXPECT_EQ(first.value(0), "261130-120000004");
    EXPECT_EQ(first.value(1), "취소");
    EXPECT_EQ(xTrim(first.value(12)), "20,000");
    EXPECT_EQ(xTrim(first.value(18)), "홍길동");
    const QStringList& unknown = sheet.rows[5]; // the customer the table lacks
    EXPECT_EQ(unknown.value(0), "261211-080000005");
    EXPECT_EQ(xTrim(unknown.value(18)), "");
}

// "양식변경[F8]" opens the template the report prints from; our template is
// installed into sys only where the shop has none, and a shop's own is
// printed as it stands.
TEST_F(Reports, TemplatesOfTheShop) {
    qb::kit::LaunchScript launched;
    auto w = open<TFormQBRep33>();
    EXPECT_FALSE(QDir(path("sys")).exists());
    script.steps = {[](TFormPrtPageSetUp* f) {
        EXPECT_EQ(f->windowTitle(), " 인쇄작업 QBPRT#33");
        EXPECT_TRUE(f->ButtonTemplate->isEnabled());
        QTest::keyClick(f, Qt::Key_F8);
    }};
    pressKey(w.get(), Qt::Key_F12);
    ASSERT_EQ(launched.opened().size(), 1);
    EXPECT_EQ(QDir::fromNativeSeparators(launched.opened()[0]), path("sys/QBPRT#331.TXT"));
    EXPECT_TRUE(QFile::exists(path("sys/QBPRT#331.TXT")));
    EXPECT_FALSE(QFile::exists(path("sys/QBPRT#33.TXT")));
    EXPECT_FALSE(QFile::exists(chosen)); // nothing printed

    // The shop's layout: a title, six blank header lines and one line per order.
    QByteArray own = ".HEAD\r\n\r\n\r\n\r\n\r\n\r\n" + QByteArray(40, '=') + "\r\n\r\n.H01 .M03\r\n";
    writeFile(path("sys/QBPRT#331.TXT"), qb::cp949::encode(QString::fromLatin1(own)));
    const QStringList lines = printText(*w, 80).split("\r\n");
    EXPECT_EQ(lines.value(0), xCenter("기간별 오더현황 ( 전체기간 )", 36));
    EXPECT_EQ(lines.filter(QRegularExpression("^26\\d{4}-")).size(), 6);
    EXPECT_TRUE(lines.contains("261201-090000001 홍길동              "));
    EXPECT_EQ(qb::cp949::decode(fileBytes(path("sys/QBPRT#331.TXT"))), QString::fromLatin1(own));
}

// Each window offers its own choices of layout, separator and sort again at
// its next opening; the others keep theirs.
TEST_F(Reports, EachWindowKeepsItsSettings) {
    {
        auto w = open<TFormQBRep34>();
        whenModalOf<TFormQBDetSort>([](TFormQBDetSort* d) { QTest::keyClick(d, Qt::Key_4); });
        w->ButtonSort->click();
        w->CheckBoxNoLine->setChecked(true);
        pressKey(w.get(), Qt::Key_Escape);
        EXPECT_FALSE(w->isVisible());
    }
    {
        auto w = open<TFormQBRep34>();
        EXPECT_EQ(w->SortNo(), 4);
        EXPECT_EQ(w->xEditSort->Text(), "배송예정일");
        EXPECT_TRUE(w->CheckBoxNoLine->isChecked());
        EXPECT_EQ(w->ComboBoxForm->currentIndex(), 0);
        EXPECT_TRUE(w->RadioButtonAll->isChecked()); // the range starts over
    }
    auto other = open<TFormQBRep33>();
    EXPECT_EQ(other->SortNo(), 1);
    EXPECT_FALSE(other->CheckBoxNoLine->isChecked());
    const qb::IniFile ini(path("LOG/QBTYPE.INI"));
    EXPECT_EQ(ini.readString("Rep34", "SORT"), "4");
    EXPECT_EQ(ini.readString("Rep34", "RNOLINE"), "Y");
    EXPECT_EQ(ini.readString("Rep34", "RFORM"), "0");
}

// The sort dialogs: the current item shown, keys "1" to "9" and "A" to "E"
// choose and confirm at once (past the last item: the last), Esc keeps the
// item shown.
TEST_F(Reports, SortDialogKeys) {
    const struct {
        int current;
        Qt::Key key;
        int chosen;
        const char* name;
    } cases[] = {
        {1, Qt::Key_3, 3, "고객번호순"},      {2, Qt::Key_5, 5, "입금일자순"},
        {1, Qt::Key_9, 5, "입금일자순"},      {4, Qt::Key_C, 5, "입금일자순"},
        {4, Qt::Key_Escape, 4, "영수번호순"},
    };
    for (const auto& c : cases) {
        TFormQBHisSort d;
        d.SortNo = c.current;
        whenModalOf<TFormQBHisSort>([&](TFormQBHisSort* s) {
            EXPECT_EQ(s->selectedItem(), c.current - 1);
            QTest::keyClick(s, c.key);
            if (s->isVisible()) s->reject();
        });
        EXPECT_EQ(d.exec(), QDialog::Accepted);
        EXPECT_EQ(d.SortNo, c.chosen);
        EXPECT_EQ(d.SortName, QString::fromUtf8(c.name));
    }
    TFormQBDetSort d;
    EXPECT_EQ(d.windowTitle(), " 정렬순서");
    EXPECT_EQ(d.OrderOf(3), 4); // QBD38
    EXPECT_EQ(d.OrderOf(4), 5); // QBD42
}

// With a table that a report reads held exclusively by another program (the
// orders, or the deliveries and customers it looks up) the report shows the
// engine's error, prints nothing and stays open; once the table is free it prints.
TEST_F(Reports, TablesHeldByAnotherProgram) {
    auto w32 = open<TFormQBRep32>();
    pick(*w32, "홍길");
    auto w33 = open<TFormQBRep33>();
    auto w34 = open<TFormQBRep34>();
    const struct {
        TFormQBReport* window;
        const char* table;
    } cases[] = {{w33.get(), "QBH.DBF"}, {w33.get(), "QBM.DBF"}, {w32.get(), "QBD.DBF"},
                 {w34.get(), "QBH.DBF"}, {w34.get(), "QBM.DBF"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        activate(c.window);
        messages.clear();
        script.dialogs = 0;
        DataSet other;
        other.setTableName(c.table);
        other.setDatabaseName(data());
        other.setExclusive(true);
        other.open();
        script.steps = {ReportScript::answer(Qt::Key_F7)};
        pressKey(c.window, Qt::Key_F12);
        EXPECT_EQ(script.dialogs, 0);
        ASSERT_EQ(messages.count(), 1);
        EXPECT_TRUE(messages.last().contains("사용중이므로 열 수 없습니다")) << qPrintable(messages.last());
        EXPECT_TRUE(messages.last().contains(c.table)) << qPrintable(messages.last());
        EXPECT_FALSE(QFile::exists(chosen));
        EXPECT_TRUE(c.window->isVisible());
        other.close();
        EXPECT_FALSE(printText(*c.window, 80).isEmpty());
        EXPECT_EQ(script.dialogs, 1);
    }
}

} // namespace
