// The reports of the deposit, loan and card ledgers: the filter texts the
// report buttons build, the four reports through the text-file target
// against golden files, their Excel captions, the templates, the range
// dialog with its description, and a cancelled range.
#include "../bank_support.h"
#include "../report_support.h"

#include "common/files.h"
#include "common/tools.h"
#include "core/kit/TxGrid.h"
#include "core/kit/kit_test_util.h"
#include "core/kit/xEdit.h"
#include "core/kit/xZNScope92.h"
#include "core/codes/xTable.h"
#include "ledgers/bank/LedgerReport.h"
#include "ledgers/common/LedgerSeek.h"
#include "ledgers/bank/TFormBankMain.h"
#include "ledgers/bank/TFormCardMain.h"
#include "ledgers/bank/TFormLentMain.h"
#include "ledgers/bank/TFormZNScope91.h"
#include "ledgers/bank/TZNPrt93.h"
#include "ledgers/bank/TZNPrt94.h"
#include "ledgers/bank/TZNPrt95.h"
#include "ledgers/bank/TZNPrt96.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardPaths>

using namespace bank_test;
using qb::ledgers::LedgerFilter;
using qb::ledgers::LedgerScope;

namespace {

struct LedgerReports : BankFixture, ReportOutput {
    LedgerReports() : ReportOutput(path("report.txt")) {}
    // April to June 2024 on two accounts, in record order not by day.
    void deposits() {
        fill({{"2024.05.03", "입금", "국민", 0, 30000},
              {"2024.04.30", "입금", "국민", 0, 99},
              {"2024.05.01", "입금이자", "하나", 0, 120},
              {"2024.05.31", "출금", "하나", 5000, 0},
              {"2024.05.02", "입금", "하나", 0, 70000},
              {"2024.06.01", "입금", "국민", 0, 1}},
             {30000, 99, 120, -4880, 65120, 30001});
    }
    void openBank(qb::ledgers::TFormBankMain& w) {
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }
    // F8 of the deposit ledger with the month 2024.05 and a description.
    void printMay(qb::ledgers::TFormBankMain& w, const QString& description) {
        whenModalOf<TFormZNScope91>([description](TFormZNScope91* d) {
            d->RadioButtonMonth->click();
            d->xEditMonth->SetText("2024.05");
            d->xEditZNB02->SetText(description);
            pressKey(d, Qt::Key_F12);
        });
        script.steps = {ReportScript::answer(Qt::Key_F7)};
        activate(&w);
        pressKey(&w, Qt::Key_F8);
    }
};

} // namespace

// The filter texts, spelled as the engine reads them: a blank around every
// operator, the description padded to its field, names trimmed, with or
// without the blank an older master list put before them.
TEST(LedgerFilterText, DayMonthAndPeriodWithTheirConditions) {
    const LedgerScope day{1, "2024.05.20", ""};
    const LedgerScope month{2, "2024.05", ""};
    const LedgerScope period{3, "2024.05.01", "2024.05.31"};
    const QString bank = xPadRight(QStringLiteral("국민"), 20);
    const QString desc = qb::ledgers::LedgerDescriptionKey(QStringLiteral("입금"));
    const struct {
        LedgerScope scope;
        QString description;
        QString name;
        QString filter;
    } cases[] = {
        {day, {}, {}, QStringLiteral("ZNB01 = \"2024.05.20\"")},
        {month, {}, {}, QStringLiteral("substr(ZNB01,1,7) = \"2024.05\"")},
        {period, {}, {}, QStringLiteral("ZNB01 >= \"2024.05.01\" .and. ZNB01 <= \"2024.05.31\"")},
        {day, desc, {}, QStringLiteral("ZNB01 = \"2024.05.20\" .and. ZNB02 = \"입금        \"")},
        {month, desc, bank,
         QStringLiteral("substr(ZNB01,1,7) = \"2024.05\" .and. ZNB02 = \"입금        \" .and. (\"국민\" = ZNB03 "
                        ".or. \" 국민\" = ZNB03)")},
        {period, {}, bank,
         QStringLiteral("ZNB01 >= \"2024.05.01\" .and. ZNB01 <= \"2024.05.31\" .and. (\"국민\" = ZNB03 .or. \" 국민\" = "
                        "ZNB03)")},
        // A blank description or name adds nothing.
        {day, QStringLiteral("            "), QStringLiteral("  "), QStringLiteral("ZNB01 = \"2024.05.20\"")},
        // A name that holds a double quote stays one constant.
        {day, {}, QStringLiteral("A\"B         "),
         QStringLiteral("ZNB01 = \"2024.05.20\" .and. ('A\"B' = ZNB03 .or. ' A\"B' = ZNB03)")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LedgerFilter(c.scope, c.description, c.name), c.filter);
    // The description is padded in bytes of the data folder's code page.
    EXPECT_EQ(xLength(desc), 12);
    EXPECT_EQ(qb::ledgers::LedgerTitle(QStringLiteral("예금현황"), period),
              QStringLiteral("기간별 예금현황 ( 2024.05.01 ~ 2024.05.31 )"));
    EXPECT_EQ(qb::ledgers::LedgerTitle(QStringLiteral("대출현황"), month), QStringLiteral("월별 대출현황 ( 2024.05 )"));
}

// The deposit list of May with no description and no account: every May row
// in the window's order (here by account), its template installed.
TEST_F(LedgerReports, DepositListOfAMonthInTheWindowsOrder) {
    deposits();
    xWriteString("BankMain", "SORT", "3");
    qb::ledgers::TFormBankMain w;
    openBank(w);
    printMay(w, QString());
    expectGolden(textOut(), "znprt93_may.txt");
    EXPECT_EQ(script.dialogs, 1);
    EXPECT_TRUE(QFile::exists(data() + "/sys/ZNPRT#93.TXT"));
    w.close();
}

// With an account chosen through F10 both deposit reports print only its
// rows, even for a name holding a double quote; "입금" leaves "입금이자" out.
TEST_F(LedgerReports, OneAccountAndOneDescription) {
    const QString quoted = QStringLiteral("하\"나");
    fill({{"2024.05.01", "입금이자", "하\"나", 0, 120},
          {"2024.05.02", "입금", "하\"나", 0, 70000},
          {"2024.05.03", "입금", "국민", 0, 30000},
          {"2024.05.04", "입금", "하\"나", 0, 5}});
    DataSet g;
    OpenZNG(data(), g, true, false);
    g.append([&](DataSet& d) { d.setField("ZNG01", quoted); });
    g.close();
    qb::ledgers::TFormBankMain w;
    openBank(w);
    whenModalOf<qb::ledgers::TFormBankSeek>([](qb::ledgers::TFormBankSeek* d) { d->ButtonOK->click(); });
    activate(&w);
    pressKey(&w, Qt::Key_F10);
    ASSERT_EQ(w.NameFilter, xPadRight(quoted, 20));

    printMay(w, QStringLiteral("입금"));
    const QString list = textOut();
    EXPECT_TRUE(list.contains("2024.05.02") && list.contains("2024.05.04")) << qPrintable(list);
    EXPECT_FALSE(list.contains("2024.05.01") || list.contains("2024.05.03")) << qPrintable(list);

    whenModalOf<TFormZNScope92>([](TFormZNScope92* d) {
        d->RadioButtonMonth->click();
        d->xEditMonth->SetText("2024.05");
        pressKey(d, Qt::Key_F12);
    });
    script.steps = {ReportScript::answer(Qt::Key_F7)};
    activate(&w);
    pressKey(&w, Qt::Key_F9);
    expectGolden(textOut(), "znprt94_one_account.txt");
    w.close();
}

// The totals by description over rows that fill more than a page: a
// description whose rows run over the page break prints on both pages, and
// each page foot sums its own page.
TEST_F(LedgerReports, TotalsByDescriptionArePageBound) {
    // Forty-five descriptions of three rows each, more than a page holds.
    DataSet ds;
    OpenZNBANK(data(), ds, true, false);
    for (int i = 0; i < 45; ++i)
        for (int d = 1; d <= 3; ++d)
            ds.append([&](DataSet& t) {
                qb::ledgers::BankEntry e;
                e.day = QStringLiteral("2024.05.%1").arg(d, 2, 10, QLatin1Char('0'));
                e.description = QStringLiteral("적요%1").arg(i, 2, 10, QLatin1Char('0'));
                e.account = QStringLiteral("국민");
                e.withdrawal = d;
                e.deposit = 10 * d;
                qb::ledgers::WriteBankEntry(t, e);
            });
    ds.close();
    qb::ledgers::TZNPrt94 r;
    r.Filter = LedgerFilter({3, "2024.05.01", "2024.05.31"}, {}, {});
    script.steps = {ReportScript::answer(Qt::Key_F7)};
    r.Execute(qb::ledgers::LedgerTitle(QStringLiteral("예금현황"), {3, "2024.05.01", "2024.05.31"}));
    const QString out = textOut();
    expectGolden(out, "znprt94_pages.txt");
    EXPECT_EQ(out.count(QStringLiteral("쪽    합계")), 2);
    // Exactly one description is split, one line closing page 1 and one opening page 2.
    int split = 0;
    for (int i = 0; i < 45; ++i)
        if (out.count(QStringLiteral(" 적요%1 ").arg(i, 2, 10, QLatin1Char('0'))) == 2) ++split;
    EXPECT_EQ(split, 1);
}

// The loan list and the card list from their windows (the print dialog
// chooses the range); the card totals once, after the last row.
TEST_F(LedgerReports, LoanAndCardLists) {
    {
        DataSet ds;
        OpenZNLENT(data(), ds, true, false);
        const struct {
            const char* day;
            const char* loan;
            qint64 repaid, outstanding;
        } loans[] = {{"2024.05.10", "하나대출", 100000, 900000},
                     {"2024.04.10", "하나대출", 100000, 1000000},
                     {"2024.05.11", "국민대출", 2500000, 0}};
        for (const auto& l : loans)
            ds.append([&](DataSet& d) {
                d.setField("ZNB01", l.day);
                d.setField("ZNB02", QString::fromLatin1(l.day).left(7));
                d.setField("ZNB03", QString::fromUtf8(l.loan));
                d.setInteger("ZNB11", l.repaid);
                d.setInteger("ZNB12", l.outstanding);
            });
        DataSet cards;
        OpenZNCARD(data(), cards, true, false);
        for (int i = 1; i <= 3; ++i)
            cards.append([&](DataSet& d) {
                d.setField("ZNB01", QStringLiteral("2024.05.0%1").arg(i));
                d.setField("ZNB02", "2024.05");
                d.setField("ZNB03", i == 2 ? QStringLiteral("국민카드") : QStringLiteral("비씨카드"));
                d.setField("ZNB04", QStringLiteral("비고%1").arg(i));
                d.setInteger("ZNB11", 1000 * i);
                d.setInteger("ZNB12", 200 * i);
                d.setInteger("ZNB13", 30 * i);
                d.setInteger("ZNB14", i == 3 ? 0 : 1230 * i);
            });
    }
    auto month = [](TFormZNScope92* d) {
        d->RadioButtonMonth->click();
        d->xEditMonth->SetText("2024.05");
        pressKey(d, Qt::Key_F12);
    };
    qb::ledgers::TFormLentMain lent;
    lent.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&lent));
    whenModalOf<TFormZNScope92>(month);
    script.steps = {ReportScript::answer(Qt::Key_F7, "처음부터")};
    activate(&lent);
    pressKey(&lent, Qt::Key_F9);
    expectGolden(textOut(), "znprt95_may.txt");
    lent.close();

    qb::ledgers::TFormCardMain card;
    card.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&card));
    whenModalOf<TFormZNScope92>(month);
    script.steps = {ReportScript::answer(Qt::Key_F7, "처음부터")};
    activate(&card);
    pressKey(&card, Qt::Key_F9);
    const QString out = textOut();
    expectGolden(out, "znprt96_may.txt");
    EXPECT_EQ(out.count(QStringLiteral("합    계")), 1);
    card.close();
}

// The Excel target's first row holds the captions of the report's columns
// (the running number is no column there).
TEST_F(LedgerReports, ExcelCaptions) {
    deposits();
    qb::ledgers::TZNPrt93 r;
    r.Filter = LedgerFilter({2, "2024.05", ""}, {}, {});
    script.steps = {ReportScript::answer(Qt::Key_F9)};
    r.Execute(QStringLiteral("월별 예금현황 ( 2024.05 )"));
    ASSERT_EQ(script.exports.size(), 1);
    const QList<QStringList>& rows = script.exports[0].rows;
    EXPECT_EQ(rows.value(0), QStringList({"적요일", "적요", "거래은행", "입 금 액", "출 금 액", "잔    액"}));
    EXPECT_EQ(rows.size(), 5);
}

// A shop's own template is printed as it stands and not replaced.
TEST_F(LedgerReports, TheShopsOwnTemplateIsUsed) {
    deposits();
    QDir().mkpath(path("sys"));
    QByteArray own;
    for (int i = 1; i <= 7; ++i)
        own += "\r\n";
    own += "ROW .ZNB01 .ZNB03\r\n";
    writeFile(path("sys/ZNPRT#95.TXT"), own);
    DataSet ds;
    OpenZNLENT(data(), ds, true, false);
    ds.append([&](DataSet& d) {
        d.setField("ZNB01", "2024.05.01");
        d.setField("ZNB03", QStringLiteral("하나대출"));
    });
    ds.close();
    qb::ledgers::TZNPrt95 r;
    r.Filter = LedgerFilter({1, "2024.05.01", ""}, {}, {});
    r.AskRange = true;
    script.steps = {ReportScript::answer(Qt::Key_F7, "처음부터")};
    r.Execute(QStringLiteral("일별 대출현황 ( 2024.05.01 )"));
    EXPECT_TRUE(textOut().contains(QStringLiteral("ROW 2024.05.01 하나대출")));
    EXPECT_EQ(fileBytes(path("sys/ZNPRT#95.TXT")), own);
}

// A cancelled range prints nothing and opens no print dialog, from all four buttons.
TEST_F(LedgerReports, ACancelledRangePrintsNothing) {
    deposits();
    qb::ledgers::TFormBankMain bank;
    openBank(bank);
    for (int key : {Qt::Key_F8, Qt::Key_F9}) {
        whenModal([](QWidget* d) { pressKey(d, Qt::Key_Escape); });
        activate(&bank);
        pressKey(&bank, key);
    }
    bank.close();
    qb::ledgers::TFormLentMain lent;
    lent.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&lent));
    whenModal([](QWidget* d) { pressKey(d, Qt::Key_Escape); });
    activate(&lent);
    pressKey(&lent, Qt::Key_F9);
    lent.close();
    EXPECT_EQ(script.dialogs, 0);
    EXPECT_FALSE(QFile::exists(path("report.txt")));
}

// The deposit range dialog: one input per kind, Enter from the month to the
// description, and Enter in a blank description opens the pick list and
// goes on to "설정[F12]".
TEST_F(LedgerReports, TheDepositRangeDialog) {
    DataSet with;
    OpenZNWITH(data(), with, true, false);
    with.append([](DataSet& d) { d.setField("ZNB022", QStringLiteral("입금")); });
    with.close();
    TFormZNScope91 d;
    bool ok = false;
    whenModalOf<TFormZNScope91>([&](TFormZNScope91* s) {
        EXPECT_EQ(s->windowTitle(), " 예금관리 범위설정");
        EXPECT_TRUE(s->RadioButtonDay->isChecked());
        EXPECT_TRUE(s->xEditDay->isVisible());
        EXPECT_FALSE(s->xEditMonth->isVisible());
        EXPECT_EQ(s->xEditDay->Text(), "2024.05.20");
        s->RadioButtonMonth->click();
        EXPECT_FALSE(s->xEditDay->isVisible());
        EXPECT_TRUE(s->xEditMonth->hasFocus());
        pressKey(s, Qt::Key_Return);
        EXPECT_TRUE(s->xEditZNB02->hasFocus());
        whenModalOf<TFormZNTable>([](TFormZNTable* t) { pressKey(t, Qt::Key_Return); });
        pressKey(s, Qt::Key_Return);
        activate(s);
        EXPECT_EQ(s->xEditZNB02->Text(), QStringLiteral("입금"));
        EXPECT_TRUE(s->ButtonSet->hasFocus());
        ok = true;
        pressKey(s, Qt::Key_F12);
    });
    d.exec();
    ASSERT_TRUE(ok);
    EXPECT_EQ(d.ScopeKind, 2);
    EXPECT_EQ(d.FirstText, "2024.05");
    EXPECT_EQ(d.ScopeText, QStringLiteral("입금"));

    TFormZNScope91 cancelled;
    whenModalOf<TFormZNScope91>([](TFormZNScope91* s) { pressKey(s, Qt::Key_Escape); });
    cancelled.exec();
    EXPECT_EQ(cancelled.ScopeKind, 0);
}

// Printed to PDF: the card list, wider than a portrait page, keeps its last
// column (the further note) and its totals, in Hangul with the font embedded.
TEST_F(LedgerReports, TheCardListPrintedToPdf) {
    for (const char* tool : {"pdffonts", "pdftotext"})
        if (QStandardPaths::findExecutable(tool).isEmpty()) GTEST_SKIP() << "poppler-utils are not installed";
    DataSet cards;
    OpenZNCARD(data(), cards, true, false);
    cards.append([](DataSet& d) {
        d.setField("ZNB01", "2024.05.07");
        d.setField("ZNB03", QStringLiteral("비씨카드"));
        d.setField("ZNB05", QStringLiteral("맨끝의기타사항"));
        d.setInteger("ZNB11", 123456);
        d.setInteger("ZNB14", 123456);
    });
    cards.close();
    file = path("cards.pdf");
    qb::ledgers::TZNPrt96 r;
    r.Filter = LedgerFilter({2, "2024.05", ""}, {}, {});
    r.AskRange = true;
    script.steps = {ReportScript::answer(Qt::Key_F5, "처음부터")};
    r.Execute(QStringLiteral("월별 카드내역 ( 2024.05 )"));
    ASSERT_TRUE(QFile::exists(path("cards.pdf")));
    EXPECT_TRUE(toolOutput("pdffonts", {path("cards.pdf")}).contains(QRegularExpression("Nanum\\S*\\s.*\\byes\\b")));
    const QString text =
        toolOutput("pdftotext", {"-layout", path("cards.pdf"), "-"}).remove(QRegularExpression("[\\s\\x{1}-\\x{1f}]"));
    for (const char* s : {"월별카드내역(2024.05)", "비씨카드", "123,456", "맨끝의기타사항", "합계123,456"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << qPrintable(text.left(800));
}
