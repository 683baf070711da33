// The tax-invoice register over fixture tables: marks and the invoice print,
// the range and its counter, the sort kept over a close, deletion, the
// cancellation at the fake service, the per-company history, the lists of
// issued documents and their filters, and the renumbering.
#include "tax_register_support.h"

#include "common/files.h"
#include "core/print_qstring.h"
#include "core/report/report_script.h"

#include "billing/taxdocs/TFormZNScope43.h"
#include "billing/taxdocs/TFormZNScope45.h"
#include "billing/taxdocs/TFormZNStatGet.h"
#include "billing/taxdocs/TFormZNTaxChange.h"
#include "billing/taxdocs/TFormZNTaxPri.h"
#include "billing/taxdocs/TFormZNTaxSet.h"
#include "billing/taxdocs/TFormZNTaxSort.h"
#include "core/kit/xEdit.h"
#include "core/kit/xFileDialog.h"
#include "core/report/xPrtPageSetUpState.h"
#include "platform/text/cp949.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QHeaderView>
#include <QRadioButton>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace qb::billing;

namespace {

struct TaxRegister : ::testing::Test, TaxRegisterFixture {
    ReportScript script;
    TaxRegister() {
        qb::report::setPrinterSource([] { return qb::report::PrinterList{}; });
        qb::kit::setFileDialogHandler([this](const qb::kit::FileDialogRequest&) { return path("print.txt"); });
    }
    ~TaxRegister() override {
        qb::report::setPrinterSource({});
        qb::kit::setFileDialogHandler({});
    }
    // Documents 1000-00001 to 1000-0000n with one line each, "연동예정".
    void fill(int n) {
        for (int i = 1; i <= n; ++i)
            addDoc(QString("1000-%1").arg(i, 5, 10, QChar('0')), "연동예정", 1);
    }
    // The document numbers the last print wrote into its text file, in order.
    QStringList printed() {
        QStringList out;
        const QString text = qb::cp949::decode(fileBytes(path("print.txt")));
        QRegularExpressionMatchIterator it = QRegularExpression("1000-\\d{5}").globalMatch(text);
        while (it.hasNext()) {
            const QString n = it.next().captured(0);
            if (!out.contains(n)) out << n;
        }
        QFile::remove(path("print.txt"));
        return out;
    }
    QString markColumn() {
        return reg->DBGrid1->model()->index(reg->DBGrid1->currentIndex().row(), 0).data().toString();
    }
};

} // namespace

// Space marks three documents; F7 prints exactly those from the first marked
// one and leaves the list and its current document as they were.
TEST_F(TaxRegister, MarkedDocumentsPrintAndTheListComesBack) {
    fill(5);
    TFormZNTaxMain& w = show();
    EXPECT_EQ(current(), "1000-00005");
    mark({"1000-00002", "1000-00004", "1000-00005"});
    EXPECT_EQ(w.SelCount, 3);
    at("1000-00004");
    EXPECT_EQ(markColumn(), "선택");
    at("1000-00003");
    EXPECT_EQ(markColumn(), "");
    const QString counter = w.LabelCount->text();

    // The dialog starts on "처음부터" by itself.
    QString range;
    script.steps = {[&](TFormPrtPageSetUp* f) {
        range = f->ComboBoxRange->currentText();
        ReportScript::answer(Qt::Key_F7)(f);
    }};
    key(Qt::Key_F7);
    EXPECT_EQ(script.dialogs, 1);
    EXPECT_EQ(range, "처음부터");
    EXPECT_EQ(printed(), QStringList({"1000-00002", "1000-00004", "1000-00005"}));
    EXPECT_EQ(w.Table().query(), "");
    EXPECT_EQ(current(), "1000-00003");
    EXPECT_EQ(w.LabelCount->text(), counter);
    EXPECT_EQ(w.DBGrid1->model()->rowCount(), 5);
}

// With no supplier saved a print asks for it first: "yes" opens the settings
// on the supplier tab and prints once they are saved (nothing when they are
// cancelled), "no" prints with the supplier's boxes empty. Once saved, no
// question.
TEST_F(TaxRegister, APrintWithoutASupplierAsksForItFirst) {
    fill(1);
    show();
    messages.answer(false);
    script.steps = {ReportScript::answer(Qt::Key_F7)};
    key(Qt::Key_F8);
    // The question, then the text file's notice.
    ASSERT_EQ(messages.count(), 2) << messages.texts().join(" / ").toStdString();
    EXPECT_TRUE(messages.texts().first().contains("공급자정보(등록번호, 업체명)가 저장되어 있지 않습니다"));
    EXPECT_EQ(script.dialogs, 1);
    // The statement was printed, with the supplier's boxes empty.
    EXPECT_FALSE(fileBytes(path("print.txt")).isEmpty());
    QFile::remove(path("print.txt"));

    messages.clear();
    messages.answer(true);
    whenModalOf<TFormZNTaxSet>([](TFormZNTaxSet* set) { QTest::keyClick(set, Qt::Key_Escape); });
    key(Qt::Key_F7);
    EXPECT_EQ(script.dialogs, 1) << "cancelled settings print nothing";

    messages.clear();
    messages.answer(true);
    int page = -1;
    whenModalOf<TFormZNTaxSet>([&](TFormZNTaxSet* set) {
        page = set->PageControl1->currentIndex();
        set->EditFRNO->SetText("214-86-12345");
        set->EditFRCOMP->SetText("해솔상회");
        QTest::keyClick(set, Qt::Key_F12);
    });
    script.steps = {ReportScript::answer(Qt::Key_F7)};
    key(Qt::Key_F8);
    EXPECT_EQ(page, TFormZNTaxSet::SupplierPage);
    EXPECT_EQ(script.dialogs, 2);
    EXPECT_TRUE(qb::cp949::decode(fileBytes(path("print.txt"))).contains("해솔상회"));

    messages.clear();
    script.steps = {ReportScript::answer(Qt::Key_F7)};
    key(Qt::Key_F7);
    EXPECT_FALSE(messages.texts().join("").contains("공급자정보")) << "no question once a supplier is saved";
    EXPECT_EQ(script.dialogs, 3);
}

// F11 for a month sets the range (statements without invoice leave it), the
// counter shows its count; F12 drops the range and the marks.
TEST_F(TaxRegister, RangeAndAllDocuments) {
    fill(4);
    setDoc("1000-00001", {{"ZNTAX02", "2013.04.30"}});
    setDoc("1000-00002", {{"ZNTAX21", "제외"}});
    TFormZNTaxMain& w = show();
    mark({"1000-00003"});
    whenModalOf<TFormZNScope45>([](TFormZNScope45* d) {
        d->RadioButtonMonth->click();
        typeInto(d->xEditMonth, "2013.05");
        d->RadioButtonETaxAll->setChecked(true);
        QTest::keyClick(d, Qt::Key_F12);
    });
    key(Qt::Key_F11);
    EXPECT_EQ(w.RangeFilter, "( ZNTAX21 <> \"제외\" ) .and. ( substr(ZNTAX02,1,7) = \"2013.05\" )");
    EXPECT_EQ(w.RangeCount, 2);
    EXPECT_EQ(w.LabelCount->text(), "2");
    EXPECT_EQ(w.DBGrid1->model()->rowCount(), 2);
    EXPECT_EQ(current(), "1000-00004");

    key(Qt::Key_F12);
    EXPECT_EQ(w.RangeCount, 0);
    EXPECT_EQ(w.RangeFilter, "");
    EXPECT_EQ(w.SelCount, 0);
    EXPECT_EQ(w.Table().query(), "");
    EXPECT_EQ(w.LabelCount->text(), "4 / 4");
    at("1000-00003");
    EXPECT_EQ(markColumn(), "") << "marks made before no longer count";
}

TEST(TaxRegisterFilters, RangeOfDatesAndETaxStates) {
    const QString kind = "( ZNTAX21 <> \"제외\" )";
    struct Case {
        int date;
        int etax;
        QString tail;
    };
    const QList<Case> cases = {
        {1, 1, " .and. ( ZNTAX02 = \"2013.05.20\" )"},
        {2, 1, " .and. ( substr(ZNTAX02,1,7) = \"2013.05\" )"},
        {3, 1, " .and. ( ZNTAX02 >= \"2013.05.01\" .and. ZNTAX02 <= \"2013.05.20\" )"},
        {4, 1, ""},
        {4, 2, " .and. ( ZNTAX29 <> \"연동완료\" .and. ZNTAX29 <> \"발행완료\" )"},
        {4, 3, " .and. ( ZNTAX29 = \"연동완료\" .or. ZNTAX29 = \"발행완료\" )"},
    };
    for (const Case& c : cases) {
        const QString from = c.date == 2 ? "2013.05" : c.date == 3 ? "2013.05.01" : "2013.05.20";
        EXPECT_EQ(TFormZNTaxMain::RangeFilterOf(c.date, from, "2013.05.20", c.etax), kind + c.tail)
            << c.date << c.etax;
    }
    // A quote typed into a date box cannot end the literal.
    EXPECT_EQ(TFormZNTaxMain::RangeFilterOf(1, "2013\".05", "", 1), kind + " .and. ( ZNTAX02 = \"2013.05\" )");
}

// The lists' titles and filters: the period list and the company list alike,
// the company list with the last day of its period and the issue kind.
TEST(TaxRegisterFilters, IssueLists) {
    struct Case {
        int date, corp;
        QString corpText;
        int scope;
        QString title, filter;
    };
    const QString name = "대한 상사" + QString(17, ' ');  // 26 bytes
    const QList<Case> cases = {
        {1, 1, "", 1, "( 일별: 2013.05.20 )", "ZNTAX02 = \"2013.05.20\""},
        {2, 1, "", 1, "( 월별: 2013.05 )", "( ZNTAX02 > \"2013.05.00\" ) .and. ( ZNTAX02 < \"2013.05.32\" )"},
        {3, 1, "", 1, "( 기간: 2013.05.01 ~ 2013.05.31 )",
         "( ZNTAX02 >= \"2013.05.01\" ) .and. ( ZNTAX02 <= \"2013.05.31\" )"},
        {1, 2, "대한 상사", 1, "( 일별: 2013.05.20 )",
         "ZNTAX02 = \"2013.05.20\" .and. ( ZNTAX05 = '" + name + "')"},
        {1, 2, "O'Neil", 1, "( 일별: 2013.05.20 )",
         "ZNTAX02 = \"2013.05.20\" .and. ( ZNTAX05 = 'O''Neil" + QString(20, ' ') + "')"},
        {1, 2, "  ", 1, "( 일별: 2013.05.20 )", "ZNTAX02 = \"2013.05.20\""},
        {1, 3, "123-45-67890", 2, "( 일별: 2013.05.20 )",
         "ZNTAX02 = \"2013.05.20\" .and. ( ZNTAX04 = '123-45-67890') .and. ( ZNTAX21 = \"제외\" )"},
        {1, 1, "", 3, "( 일별: 2013.05.20 )", "ZNTAX02 = \"2013.05.20\" .and. ( ZNTAX21 <> \"제외\" )"},
    };
    for (const Case& c : cases) {
        const QString from = c.date == 2 ? "2013.05" : c.date == 3 ? "2013.05.01" : "2013.05.20";
        const auto period = TFormZNTaxMain::PeriodList(c.date, from, "2013.05.31", c.corp, c.corpText, c.scope);
        EXPECT_EQ(period.title, "기간별 발행내역서 " + c.title);
        EXPECT_EQ(period.filter, c.filter);
        const auto company = TFormZNTaxMain::CompanyList(c.date, from, "2013.05.31", c.corp, c.corpText, c.scope);
        EXPECT_EQ(company.title, "업체별 세금계산서 발행내역 " + c.title);
        EXPECT_EQ(company.filter, c.filter);
    }
}

// F9: the dialog's period list prints through its template; a cancelled
// dialog prints nothing and keeps its choices. F10 proposes the current
// document's company and offers no item lines.
TEST_F(TaxRegister, IssueListDialogs) {
    fill(3);
    TFormZNTaxMain& w = show();
    whenModalOf<TFormZNScope43>([](TFormZNScope43* d) {
        d->RadioButtonCorpNo->click();
        d->RadioButtonIssueTax->setChecked(true);
        d->RadioButtonPrintLines->setChecked(true);
        QTest::keyClick(d, Qt::Key_Escape);
    });
    key(Qt::Key_F9);
    EXPECT_EQ(script.dialogs, 0);
    EXPECT_EQ(xReadString("ZNScope43", "GUBUN", ""), "3");
    EXPECT_EQ(xReadString("ZNScope43", "SCOPE", ""), "3");
    EXPECT_EQ(xReadString("ZNScope43", "PFORM", ""), "2");

    // Shown again with those choices; the period list of the day prints.
    bool kept = false;
    whenModalOf<TFormZNScope43>([&](TFormZNScope43* d) {
        kept = d->RadioButtonCorpNo->isChecked() && d->RadioButtonIssueTax->isChecked() &&
               d->RadioButtonPrintLines->isChecked();
        d->RadioButtonCorpAll->setChecked(true);
        d->RadioButtonPrintPlain->setChecked(true);
        QTest::keyClick(d, Qt::Key_F12);
    });
    script.steps = {ReportScript::answer(Qt::Key_F7)};
    key(Qt::Key_F9);
    EXPECT_TRUE(kept);
    EXPECT_EQ(script.dialogs, 1);
    EXPECT_EQ(printed(), QStringList({"1000-00001", "1000-00002", "1000-00003"}));

    at("1000-00002");
    QString name, number;
    bool linesOffered = true;
    whenModalOf<TFormZNScope43>([&](TFormZNScope43* d) {
        name = d->xEditCorpName->Text();
        number = d->xEditCorpNo->Text();
        linesOffered = d->RadioButtonPrintLines->isEnabled();
        QTest::keyClick(d, Qt::Key_Escape);
    });
    key(Qt::Key_F10);
    EXPECT_EQ(name.trimmed(), "대한 상사");
    EXPECT_EQ(number, "123-45-67890");
    EXPECT_FALSE(linesOffered);
    EXPECT_EQ(script.dialogs, 1);
    EXPECT_EQ(xReadString("ZNScope43", "PFORM", ""), "1") << "not stored by the company list";
    (void)w;
}

// The order chosen in the sort dialog is kept over a close.
TEST_F(TaxRegister, SortOrderSurvivesCloseAndShow) {
    fill(2);
    TFormZNTaxMain& w = show();
    whenModalOf<TFormZNTaxSort>([](TFormZNTaxSort* s) { QTest::keyClick(s, Qt::Key_5); });
    key(Qt::Key_F6);
    EXPECT_EQ(w.Table().order(), 5);
    const QString oldMark = w.SelMark;
    w.close();
    EXPECT_FALSE(w.Table().active());
    show();
    EXPECT_EQ(w.Table().order(), 5);
    EXPECT_NE(w.SelMark, oldMark);
}

// The amount columns show every amount their fields hold whole: as laid
// out, after a layout saved narrower, and in a larger font.
TEST_F(TaxRegister, AmountColumnsHoldTheWidestAmount) {
    addDoc("1000-00001", "연동예정", 1);
    setDoc("1000-00001", {{"ZNTAX13", "8000000000"}, {"ZNTAX14", "-999999999"}, {"ZNTAX15", "7000000001"}});
    TFormZNTaxMain& w = show();
    qb::kit::TxDBGrid* g = w.DBGrid1;
    QHeaderView* h = g->horizontalHeader();
    // Each amount column with the widest text its field can hold.
    auto check = [&](const char* when) {
        for (int c = 0; c < int(g->columns().size()); ++c) {
            const QString field = g->columns()[c].field;
            if (g->columns()[c].format.isEmpty()) continue;
            const QString shown = g->model()->index(0, c).data().toString();
            const int widest = std::max({g->fontMetrics().horizontalAdvance("99,999,999,999"),
                                         g->fontMetrics().horizontalAdvance("-9,999,999,999"),
                                         g->fontMetrics().horizontalAdvance(shown)});
            EXPECT_GT(h->sectionSize(c), widest)
                << when << ' ' << field.toStdString() << ' ' << shown.toStdString();
        }
    };
    ASSERT_EQ(g->model()->index(0, 9).data().toString(), "8,000,000,000");
    check("as laid out");
    h->resizeSection(9, 40);
    check("dragged narrower");
    w.close();
    // The layout as a PC saved it before: the amount columns 80 wide.
    GridLayout saved = g->layout();
    for (GridColumnLayout& c : saved.columns)
        if (c.field.startsWith("ZNTAX1")) c.width = 80;
    ASSERT_TRUE(xSaveGridLayout(g->gridName(), saved));
    show();
    check("a narrow layout loaded");
    g->setGridFont(g->font().family(), 16);
    check("a larger font");
}

// Deleting a document removes it with its five lines and touches no other line.
TEST_F(TaxRegister, DeleteRemovesTheDocumentAndItsLines) {
    addDoc("1000-00001", "연동예정", 3);
    addDoc("1000-00002", "연동예정", 5);
    addDoc("1000-00003", "연동예정", 2);
    show();
    at("1000-00002");
    messages.answer(true);
    key(Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(messages.last(), "확실히 삭제하겠습니까 ?\r\r삭제를 할 경우 문서정보와 품목리스트 모두 삭제됩니다.");
    EXPECT_EQ(doc("1000-00002", "ZNTAX01"), "<none>");
    EXPECT_EQ(lineList("1000-00002"), QStringList());
    EXPECT_EQ(lineList("1000-00001").size(), 3);
    EXPECT_EQ(lineList("1000-00003").size(), 2);
    EXPECT_EQ(count(u"ZNTAXB"), 5);
    EXPECT_EQ(count(u"ZNTAX"), 2);
}

// The cancellation at the service: only a registered document is sent; the
// outcome lands in the document. A key typed in is cancelled without any
// document changing.
TEST_F(TaxRegister, CancellationAtTheService) {
    addDoc("1000-00001", "연동예정", 1);
    addDoc("1000-00002", "연동완료", 1, "dvA");
    addDoc("1000-00003", "연동완료", 1, "dvGONE");
    baro.addInvoice("dvA");
    baro.addInvoice("dvTYPED");
    TFormZNTaxMain& w = show();

    at("1000-00001");
    w.ActionCancel->trigger();
    EXPECT_EQ(messages.last(), "연동완료인 자료에 한해서 승인취소가 가능합니다");
    EXPECT_TRUE(baro.calls().empty());

    at("1000-00002");
    w.ActionCancel->trigger();
    EXPECT_EQ(etaxOf("1000-00002"), "연동취소|dvA|2013.05.20");
    EXPECT_EQ(baro.calls("DeleteTaxInvoice")[0].arg("MgtKey"), "dvA");
    EXPECT_EQ(w.DBGrid1->model()->index(w.DBGrid1->currentIndex().row(), 3).data().toString(), "연동취소");

    at("1000-00003");
    w.ActionCancel->trigger();
    EXPECT_EQ(etaxOf("1000-00003"), "연동완료|dvGONE|연동문서를 찾을 수 없습니다");

    auto typed = [&](const QString& key) {
        whenModalOf<TFormZNStatGet>([key](TFormZNStatGet* d) {
            EXPECT_EQ(d->windowTitle(), "  전자세금계산서");
            EXPECT_EQ(d->LabelHeading->text(), " 연동취소할 연동문서번호를 입력하세요");
            typeInto(d->xEditText, key);
            QTest::keyClick(d, Qt::Key_F12);
        });
        w.ActionCancelKey->trigger();
    };
    typed("  dvTYPED ");
    EXPECT_EQ(messages.last(), "정상적으로 연동취소 되었습니다");
    EXPECT_FALSE(baro.has("dvTYPED"));
    typed("dvTYPED");
    EXPECT_EQ(messages.last(), "연동취소 실패 : 연동문서를 찾을 수 없습니다");
    EXPECT_EQ(etaxOf("1000-00001"), "연동예정||");
}

// "개별발행이력" shows the current company's documents; pressed on another
// document while open, it changes to that company.
TEST_F(TaxRegister, HistoryFollowsTheCurrentDocument) {
    addDoc("1000-00001", "연동예정", 1);
    addDoc("1000-00002", "연동예정", 1);
    addDoc("1000-00003", "연동예정", 1);
    setDoc("1000-00002", {{"ZNTAX04", "987-65-43210"}, {"ZNTAX05", "푸른들"}});
    TFormZNTaxMain& w = show();
    at("1000-00001");
    TFormZNTaxMain::press(w.ButtonHistory);
    auto* h = w.findChild<TFormZNTaxPri*>();
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(h->isVisible());
    EXPECT_EQ(h->windowTitle(), " 개별발행이력 : 대한 상사");
    EXPECT_EQ(h->DBGrid1->model()->rowCount(), 2);
    EXPECT_EQ(h->LabelCount->text(), "2 건");

    at("1000-00002");
    TFormZNTaxMain::press(w.ButtonHistory);
    EXPECT_EQ(h->windowTitle(), " 개별발행이력 : 푸른들");
    EXPECT_EQ(h->DBGrid1->model()->rowCount(), 1);
    EXPECT_EQ(h->Table().fieldTrim("ZNTAX01"), "1000-00002");
    h->close();
}

namespace {

// The renumbering dialog run with a width typed in.
void renumber(TFormZNTaxMain& w, const QString& digits) {
    whenModalOf<TFormZNTaxChange>([digits](TFormZNTaxChange* d) {
        d->ComboDigits->setCurrentText(digits);
        QTest::keyClick(d, Qt::Key_F12);
        if (d->isVisible()) QTest::keyClick(d, Qt::Key_Escape);
    });
    w.ActionRenumber->trigger();
}

} // namespace

// 10, 500, 9 and 2000 at 4 digits become 0010, 0500, 0009 and 2000 with
// their lines and search texts; the next number proposed is then 2001.
TEST_F(TaxRegister, RenumberingPadsNumbersWithTheirLines) {
    for (const char* n : {"10", "500", "9", "2000"})
        addDoc(n, "연동예정", 2);
    TFormZNTaxMain& w = show();
    TaxDocuments docs(header, lines);
    EXPECT_EQ(docs.NextDocumentNo(), "10");
    renumber(w, "4");
    EXPECT_EQ(messages.last(), "작업을 완료하였습니다.");
    for (const char* n : {"0010", "0500", "0009", "2000"}) {
        EXPECT_EQ(doc(n, "ZNTAX01"), n);
        EXPECT_EQ(lineList(n), QStringList({"1:사과", "2:배"})) << n;
        EXPECT_EQ(doc(n, "ZNTAX65"), QString(n) + ",1234567890,대한상사");
    }
    for (const char* n : {"10", "500", "9"})
        EXPECT_EQ(lineList(n), QStringList()) << n;
    EXPECT_EQ(count(u"ZNTAXB"), 8);
    EXPECT_EQ(docs.NextDocumentNo(), "2001");
    EXPECT_EQ(w.DBGrid1->model()->rowCount(), 4);
}

// Widths that cannot number every document, widths above 10 and numbers that
// would clash are refused before anything changes.
TEST_F(TaxRegister, RenumberingRefusals) {
    addDoc("0123", "연동예정", 1);
    addDoc("123", "연동예정", 1);
    addDoc("77", "연동예정", 1);
    TFormZNTaxMain& w = show();
    renumber(w, "4");
    EXPECT_EQ(messages.last(), "이미 사용중인 문서번호: 0123 (0123, 123)");
    EXPECT_EQ(doc("77", "ZNTAX01"), "77");
    EXPECT_EQ(lineList("123").size(), 1);

    for (int i = 0; i < 117; ++i)
        header.append([&](DataSet& d) { d.setField("ZNTAX01", QString("A%1").arg(i, 3, 10, QChar('0'))); });
    messages.clear();
    renumber(w, "2");
    EXPECT_EQ(messages.last(), "자릿수가 전체 자료갯수보다 적으므로 처리가불가능합니다");
    renumber(w, "11");
    EXPECT_EQ(messages.last(), "10자리보다 크게 할 수 없습니다.\r저장 가능한 자릿수가 10 이하로 다시 지정하십시오.");
    EXPECT_EQ(messages.count(), 2);
    EXPECT_EQ(doc("77", "ZNTAX01"), "77");
}
