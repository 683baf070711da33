// The transaction window as the operator uses it: the entry aids, save and
// delete with the balance, a refused amount, the rights, the options kept
// over a reopen, keys on the tab shown, the overviews' Excel files, the
// statement run from the window, and the company card's "거래내역".
#include "lst_support.h"

#include "common/elsewhere.h"
#include "common/files.h"
#include "company/Company.h"
#include "company/card/CorpRecords.h"
#include "company/card/TFormCorpMain.h"
#include "company/transactions/TFormZNLstMain.h"
#include "company/transactions/TFormZNScope01.h"
#include "core/excel/TFormDBF2Excel.h"
#include "core/kit/TxGrid.h"
#include "core/kit/xFileDialog.h"
#include "core/kit/xLauncher.h"
#include "core/report/report_script.h"
#include "core/report/xPrtPageSetUpState.h"
#include "platform/fs/paths.h"
#include "platform/ini/inifile.h"
#include "platform/text/cp949.h"
#include "platform/xls/xlsreader.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

using namespace lst_test;

namespace {

struct LstWindow : LstFixture {
    std::unique_ptr<TFormZNLstMain> w;
    bool linksMade = false;
    ~LstWindow() override {
        if (w) w->close();
    }
    // The window of company `corp`, which is there to own its rows.
    void open(int corp = 1) {
        DataSet corps;
        OpenZNC(data(), corps, false, false);
        corps.setOrderTag("ZNM05");
        if (!corps.seek(corpNo(corp)) || corps.field("ZNM05") != corpNo(corp))
            corps.append([&](DataSet& t) {
                t.setField("ZNM05", corpNo(corp));
                t.setField("ZNM01", QString("업체%1").arg(corp));
            });
        openOnly(corp);
    }
    // The window of company `corp` as it is (there or not).
    void openOnly(int corp) {
        w = std::make_unique<TFormZNLstMain>();
        w->OwnerNo = corpNo(corp);
        w->OwnerName = QString("업체%1").arg(corp);
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }
    void key(int k) {
        activate(w.get());
        pressKey(w.get(), k);
    }
    // Types into a box and leaves it with Tab, as the operator does.
    void typeAndLeave(TxEdit* box, const QString& text) {
        typeInto(box, text);
        QTest::keyClick(box, Qt::Key_Tab);
    }
    // Another PC gives company `from` the number `to` as the register does:
    // what hangs on the number moves, then the company's number changes.
    void renumber(int from, int to) {
        if (!linksMade)
            for (auto t : {u"ZNCOM", u"ZNCMEM", u"ZNMODEL", u"ZNREL", u"ZNTAX", u"ZNCIDT", u"ZNCID"})
                create(t);
        linksMade = true;
        EXPECT_EQ(qb::company::CorpRecords(data()).MoveCorpLinks(corpNo(from), corpNo(to)), QStringList());
        DataSet corps;
        OpenZNC(data(), corps, true, false);
        corps.setOrderTag("ZNM05");
        ASSERT_TRUE(corps.seek(corpNo(from)));
        corps.change([&](DataSet& d) { d.setField("ZNM05", corpNo(to)); });
    }
    // The notes and amounts of a company's rows in tag order.
    QStringList rowsOf(int corp) {
        QStringList list;
        const QString key = corpNo(corp) + "C";
        for (rows.seek(key); !rows.eof() && rows.field("ZNLST01") == key; rows.skip(1))
            list << xTrim(rows.field("ZNLST09")) + '|' + QString::number(rows.integer("ZNLST04"));
        return list;
    }
    void denyAll() {
        qb::paths::makeDir(path("LOG"));
        qb::IniFile(xDataLogFile(QStringLiteral("ZNUSER.INI")))
            .writeString(QStringLiteral("PASS"), QStringLiteral("PassNoUse"), QStringLiteral("N"));
        qb::IniFile pass(path("LOG/ZNSTRING.INI"));
        for (const char* right : {"ADD", "REP", "DEL", "PRT", "SUP"})
            pass.writeString(QStringLiteral("PASS"), QLatin1String(right), QStringLiteral("N"));
    }
};

} // namespace

// Leaving the unit price, the VAT and the quantity works out VAT, amount and
// paid amount as the options say; Enter in the paid box proposes the unpaid
// amount; F12 stores the row with its balance.
TEST_F(LstWindow, EntryAidsAndSave) {
    add(1, lstRow("2024.03.01", 500, 500, 0));
    open();
    EXPECT_EQ(w->windowTitle(), " 거래내역");
    EXPECT_EQ(w->GroupBoxItem->title(), "자료조회");
    key(Qt::Key_F2);
    EXPECT_EQ(w->GroupBoxItem->title(), "신규입력");
    EXPECT_EQ(w->xEditLST02->Text(), "2024.03.01") << "the date of the row shown stays";
    typeAndLeave(w->xEditLST10, "1005");
    EXPECT_EQ(w->xEditLST12->Text().trimmed(), "100");
    typeAndLeave(w->xEditLST11, "3");
    EXPECT_EQ(w->xEditLST04->Text().trimmed(), "3,315");
    EXPECT_EQ(w->xEditLST06->Text().trimmed(), "3,315");
    // Without the paid option the amount follows, the paid amount stays.
    w->CheckBoxLST06->click();
    typeAndLeave(w->xEditLST11, "2");
    EXPECT_EQ(w->xEditLST04->Text().trimmed(), "2,210");
    EXPECT_EQ(w->xEditLST06->Text().trimmed(), "3,315");
    // Without the VAT option the typed VAT stays.
    w->CheckBoxLST12->click();
    typeAndLeave(w->xEditLST12, "0");
    typeAndLeave(w->xEditLST10, "1000");
    EXPECT_EQ(w->xEditLST12->Text().trimmed(), "0");
    EXPECT_EQ(w->xEditLST04->Text().trimmed(), "2,000");
    typeInto(w->xEditLST06, "300");
    QTest::keyClick(w->xEditLST06, Qt::Key_Return);
    EXPECT_EQ(w->xEditLST05->Text().trimmed(), "1,700");
    key(Qt::Key_F12);
    EXPECT_EQ(w->GroupBoxItem->title(), "자료조회");
    EXPECT_EQ(balances(1), QList<qint64>({500, 2200}));
    EXPECT_EQ(w->xEditLST04->Text().trimmed(), "2,000");
    // A payment alone: Enter in the paid box empties the unpaid box.
    key(Qt::Key_F2);
    typeInto(w->xEditLST06, "700");
    QTest::keyClick(w->xEditLST06, Qt::Key_Return);
    EXPECT_EQ(w->xEditLST05->Text().trimmed(), "");
    key(Qt::Key_F12);
    EXPECT_EQ(balances(1), QList<qint64>({500, 2200, 1500}));
    EXPECT_TRUE(messages.texts().isEmpty()) << qPrintable(messages.texts().join('\n'));
}

// A row whose amount was typed without a price: a change of its note only,
// passing the price, VAT and quantity boxes with Tab, keeps the amount owed.
TEST_F(LstWindow, PassingThePriceBoxesKeepsATypedAmount) {
    add(1, lstRow("2024.03.01", 10000, 10000, 0));
    add(1, lstRow("2024.03.02", 5000, 5000, 0));
    open();
    key(Qt::Key_F3);
    typeInto(w->xEditLST09, "noteA");
    for (TxEdit* box : {w->xEditLST10, w->xEditLST12, w->xEditLST11}) {
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Tab);
    }
    EXPECT_EQ(w->xEditLST04->Text().trimmed(), "5,000");
    key(Qt::Key_F12);
    EXPECT_EQ(rowsOf(1), QStringList({"|10000", "noteA|5000"}));
    EXPECT_EQ(balances(1), QList<qint64>({10000, 15000}));
    EXPECT_TRUE(messages.texts().isEmpty()) << qPrintable(messages.texts().join('\n'));
}

// Another PC renumbers the company (1 to 50) while its transactions are open
// here: neither a change nor a new row is written under the number no company
// has; the user is told it was renumbered, and the window goes on under the
// new number, where the next row is stored.
TEST_F(LstWindow, ACompanyRenumberedElsewhereWritesNothingUnderItsOldNumber) {
    addCompanies(2);
    add(1, lstRow("2024.03.01", 10000, 10000, 0));
    open();
    renumber(1, 50);
    key(Qt::Key_F3);
    typeInto(w->xEditLST09, "noteB");
    key(Qt::Key_F12);
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts().last().contains("번호를 1에서 50(으)로 변경")) << qPrintable(messages.texts().last());
    EXPECT_TRUE(messages.texts().last().contains("삭제된 것은 아닙니다"));
    EXPECT_EQ(w->GroupBoxItem->title(), "자료조회");
    EXPECT_EQ(w->OwnerNo, corpNo(50));
    EXPECT_EQ(rowsOf(1), QStringList());
    EXPECT_EQ(rowsOf(50), QStringList({"|10000"}));

    // Renumbered again while a new row is typed.
    key(Qt::Key_F2);
    typeAndLeave(w->xEditLST04, "4000");
    renumber(50, 60);
    key(Qt::Key_F12);
    EXPECT_EQ(messages.texts().size(), 2);
    EXPECT_EQ(rowsOf(50), QStringList());
    EXPECT_EQ(rowsOf(60), QStringList({"|10000"}));
    EXPECT_EQ(w->OwnerNo, corpNo(60));
    key(Qt::Key_F2);
    typeAndLeave(w->xEditLST04, "4000");
    key(Qt::Key_F12);
    EXPECT_EQ(messages.texts().size(), 2);
    EXPECT_EQ(balances(60), QList<qint64>({10000, 14000}));
    EXPECT_EQ(w->LabelCount->text(), "2 건");
}

// Neither a company another PC deleted while its transactions were open, nor
// a number no company holds, gets a row: the save writes nothing and says so.
TEST_F(LstWindow, NoRowIsStoredUnderANumberNoCompanyHolds) {
    addCompanies(2);
    add(1, lstRow("2024.03.01", 10000, 10000, 0));
    for (const int corp : {1, 9}) {
        SCOPED_TRACE(corp);
        messages.clear();
        if (corp == 1) {
            open(1);
            ASSERT_TRUE(runElsewhere([&] {
                DataSet corps;
                OpenZNC(data(), corps, false, false);
                corps.go(1);
                corps.change([](DataSet& d) { d.remove(); });
            }));
        } else {
            openOnly(corp);
        }
        key(Qt::Key_F2);
        typeAndLeave(w->xEditLST04, "4000");
        key(Qt::Key_F12);
        EXPECT_EQ(messages.texts(), QStringList{xOwnerRenumberedText("업체", {corpNo(corp), ""})});
        EXPECT_EQ(w->GroupBoxItem->title(), "자료조회");
        EXPECT_EQ(rowsOf(corp), corp == 1 ? QStringList({"|10000"}) : QStringList());
        w->close();
    }
}

// A statement printed from a list that showed the company's two rows before
// another PC renumbered it prints them and their balance under the new
// number, and the list goes on showing them.
TEST_F(LstWindow, AStatementAfterAnotherPCsRenumberPrintsTheCompanysRows) {
    ReportScript script;
    qb::report::setPrinterSource([] { return qb::report::PrinterList{}; });
    const QString out = path("statement.txt");
    qb::kit::setFileDialogHandler([&](const qb::kit::FileDialogRequest&) { return out; });
    addCompanies(2);
    add(1, lstRow("2024.03.01", 8000, 8000, 0, "saleA"));
    add(1, lstRow("2024.03.02", 4000, 4000, 0, "saleB"));
    open();
    ASSERT_EQ(w->LabelCount->text(), "2 건");
    renumber(1, 50);
    whenModalOf<TFormZNScope01>([](TFormZNScope01* d) {
        d->RadioButtonAll->click();
        QTest::keyClick(d, Qt::Key_F12);
    });
    script.steps = {ReportScript::answer(Qt::Key_F7, "처음부터")};
    key(Qt::Key_F9);
    const QString text = qb::cp949::decode(fileBytes(out));
    EXPECT_TRUE(text.contains("saleA") && text.contains("saleB")) << qPrintable(text);
    EXPECT_TRUE(text.contains("12,000")) << qPrintable(text);
    EXPECT_EQ(w->OwnerNo, corpNo(50));
    EXPECT_EQ(w->LabelCount->text(), "2 건");
    // The print's own notice, and nothing of a renumber.
    EXPECT_FALSE(messages.texts().join('\n').contains("번호를")) << qPrintable(messages.texts().join('\n'));
    qb::report::setPrinterSource({});
    qb::kit::setFileDialogHandler({});
}

// On credit with the paid option off: a sale saved with F12 from the paid box,
// Enter never pressed, owes its whole amount; a later payment leaves the rest.
TEST_F(LstWindow, ASaleOnCreditOwesItsAmountWhateverKeySavedIt) {
    open();
    key(Qt::Key_F2);
    w->CheckBoxLST06->click();
    ASSERT_FALSE(w->CheckBoxLST06->isChecked());
    typeAndLeave(w->xEditLST10, "200000");
    typeAndLeave(w->xEditLST11, "1");
    EXPECT_EQ(w->xEditLST04->Text().trimmed(), "220,000");
    w->xEditLST06->setFocus();
    key(Qt::Key_F12);
    ASSERT_EQ(w->GroupBoxItem->title(), "자료조회");
    EXPECT_EQ(balances(1), QList<qint64>({220000}));
    key(Qt::Key_F2);
    typeInto(w->xEditLST06, "150000");
    key(Qt::Key_F12);
    EXPECT_EQ(balances(1), QList<qint64>({220000, 70000}));
    EXPECT_TRUE(messages.texts().isEmpty()) << qPrintable(messages.texts().join('\n'));
}

// An amount beyond the field is refused with a message naming the box by its
// caption; the window stays in its entry state with the input, the focus on
// the box to put right, nothing is written.
TEST_F(LstWindow, ATooWideAmountKeepsTheInput) {
    open();
    key(Qt::Key_F2);
    typeAndLeave(w->xEditLST10, "999999999");
    typeAndLeave(w->xEditLST11, "9999999");
    const QString amount = w->xEditLST04->Text().trimmed();
    EXPECT_EQ(amount, "10,999,998,880,000,002");
    key(Qt::Key_F12);
    EXPECT_EQ(messages.texts(),
              QStringList("거래금액이 너무 큽니다 (99,999,999,999,999까지) : 10,999,998,880,000,002"));
    EXPECT_EQ(w->focusWidget(), w->xEditLST04);
    EXPECT_EQ(w->GroupBoxItem->title(), "신규입력");
    EXPECT_EQ(w->xEditLST04->Text().trimmed(), amount);
    EXPECT_EQ(rows.recCount(), 0);

    // A payment too large, or so large that the unpaid figure worked out from
    // it does not fit: the payment box takes the focus.
    const struct {
        const char *amount, *paid, *text;
    } cases[] = {
        {"5", "123456789012345678", "입금금액이 너무 큽니다 (99,999,999,999,999까지) : 123,456,789,012,345,678"},
        {"5", "99999999999999", "미수금액이 너무 큽니다 (-9,999,999,999,999까지) : -99,999,999,999,994"},
    };
    for (const auto& c : cases) {
        messages.clear();
        typeAndLeave(w->xEditLST04, c.amount);
        typeAndLeave(w->xEditLST06, c.paid);
        key(Qt::Key_F12);
        EXPECT_EQ(messages.texts(), QStringList(QString::fromUtf8(c.text)));
        EXPECT_EQ(w->focusWidget(), w->xEditLST06) << c.text;
        EXPECT_EQ(rows.recCount(), 0);
    }
    key(Qt::Key_Escape);
    EXPECT_EQ(w->GroupBoxItem->title(), "자료조회");
    EXPECT_TRUE(w->isVisible());
}

// The unpaid box shows what the save stores whichever way the payment or the
// amount is left: a payment cleared with Tab shows the whole amount unpaid.
TEST_F(LstWindow, TheUnpaidBoxFollowsThePaymentWhenLeft) {
    open();
    key(Qt::Key_F2);
    w->CheckBoxLST06->click();
    ASSERT_FALSE(w->CheckBoxLST06->isChecked());
    typeAndLeave(w->xEditLST04, "2000");
    typeAndLeave(w->xEditLST06, "300");
    EXPECT_EQ(w->xEditLST05->Text().trimmed(), "1,700");
    typeAndLeave(w->xEditLST06, "");
    EXPECT_EQ(w->xEditLST05->Text().trimmed(), "2,000");
    typeAndLeave(w->xEditLST04, "2500");
    EXPECT_EQ(w->xEditLST05->Text().trimmed(), "2,500");
    key(Qt::Key_F12);
    ASSERT_EQ(w->GroupBoxItem->title(), "자료조회");
    EXPECT_EQ(w->xEditLST05->Text().trimmed(), "2,500");
    EXPECT_EQ(balances(1), QList<qint64>({2500}));
    EXPECT_TRUE(messages.texts().isEmpty()) << qPrintable(messages.texts().join('\n'));
}

TEST_F(LstWindow, DeleteAsksWithDateAndContent) {
    add(1, lstRow("2024.03.01", 1000, 1000, 0, "배추"));
    add(1, lstRow("2024.03.02", 500, 500, 0, "무"));
    add(1, lstRow("2024.03.03", 0, 0, 300));
    open();
    w->GoFirst();
    messages.answer(true);
    key(Qt::Key_F4);
    EXPECT_EQ(messages.texts(), QStringList({"2024.03.01 배추\r\r 확실히 삭제하겠습니까 ?"}));
    EXPECT_EQ(balances(1), QList<qint64>({500, 200}));
    EXPECT_EQ(w->xEditLST03->Text(), "무");
}

// Without rights F2, F3, F4 and F9 do nothing and "환경설정" is off; F7 stays.
TEST_F(LstWindow, KeysFollowTheRights) {
    add(1, lstRow("2024.03.01", 1000, 1000, 0));
    denyAll();
    open();
    {
        ModalsClosed closed;
        for (int k : {Qt::Key_F2, Qt::Key_F3, Qt::Key_F9, Qt::Key_F4})
            key(k);
        EXPECT_EQ(closed.opened(), QStringList());
    }
    EXPECT_EQ(w->GroupBoxItem->title(), "자료조회");
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_EQ(rows.recCount(), 1);
    for (QPushButton* b : {w->ButtonNew, w->ButtonChange, w->ButtonDelete, w->ButtonReport, w->ButtonSet})
        EXPECT_FALSE(b->isEnabled()) << qPrintable(b->text());
    EXPECT_TRUE(w->ButtonRecalc->isEnabled());
}

TEST_F(LstWindow, OptionsSurviveAReopen) {
    open();
    EXPECT_TRUE(w->CheckBoxLST02->isChecked());
    EXPECT_TRUE(w->CheckBoxLST12->isChecked());
    EXPECT_TRUE(w->CheckBoxLST06->isChecked());
    w->CheckBoxLST12->click();
    w->CheckBoxLST02->click();
    w->close();
    EXPECT_EQ(xReadString("LSTMAIN", "LST12", "Y"), "N");
    open();
    EXPECT_FALSE(w->CheckBoxLST02->isChecked());
    EXPECT_FALSE(w->CheckBoxLST12->isChecked());
    EXPECT_TRUE(w->CheckBoxLST06->isChecked());
    // A new row then takes today's date.
    key(Qt::Key_F2);
    EXPECT_EQ(w->xEditLST02->Text(), "2024.03.15");
}

// F4 and Esc act on the tab shown: on an overview F4 reads it again and
// deletes nothing.
TEST_F(LstWindow, KeysActOnTheTabShown) {
    addCompanies(2);
    add(1, lstRow("2024.03.01", 1000, 1000, 0));
    add(2, lstRow("2024.03.02", 0, 0, 200));
    open();
    w->PageControl->setCurrentWidget(w->TabReceivable);
    EXPECT_EQ(w->GridReceivable->rowCount(), 3);
    add(2, lstRow("2024.03.03", 0, 0, 800));
    key(Qt::Key_F4);
    EXPECT_EQ(w->GridReceivable->cell(2, 4).trimmed(), "-1,000");
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_EQ(rows.recCount(), 3);
    w->PageControl->setCurrentWidget(w->TabPeriod);
    EXPECT_EQ(w->xEditFrom->Text(), "2024.03.01");
    EXPECT_EQ(w->GridPeriod->rowCount(), 4);
    w->xEditFrom->SetText("2024.03.02");
    key(Qt::Key_F4);
    EXPECT_EQ(w->GridPeriod->rowCount(), 3);
    EXPECT_EQ(w->GridPeriod->cell(1, 12), "업체2");
    key(Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
}

// Both overviews go to <program>\DOC with the hour in their names; FreeXL
// reads them back; "yes" opens the file.
TEST_F(LstWindow, OverviewsToExcel) {
    qb::kit::LaunchScript launched;
    addCompanies(2);
    add(1, lstRow("2024.03.01", 1000, 1000, 0, "배추"));
    add(2, lstRow("2024.03.02", 0, 0, 200, "선입금"));
    open();
    const QList<std::tuple<QWidget*, QString, int>> cases = {
        {w->TabReceivable, "DOC/DOLVEN-업체미수-24-03-15-14.XLS", 18},
        {w->TabPeriod, "DOC/DOLVEN-기간거래-24-03-15-14.XLS", 26}};
    for (const auto& [tab, name, columns] : cases) {
        w->PageControl->setCurrentWidget(tab);
        whenModalOf<TFormDBF2Excel>([](TFormDBF2Excel* x) {
            pressKey(x, Qt::Key_F6);
            pressKey(x, Qt::Key_Escape);
        });
        messages.answer(true);
        key(Qt::Key_F5);
        const QString file = path(name);
        ASSERT_TRUE(QFileInfo::exists(file)) << qPrintable(name) << qPrintable(messages.texts().join('\n'));
        const qb::xls::ReadResult read = qb::xls::readXls(file);
        ASSERT_TRUE(read.ok()) << qPrintable(read.error);
        ASSERT_EQ(read.rows.size(), 3);
        EXPECT_EQ(read.rows[0].size(), columns);
        EXPECT_EQ(read.rows[0].value(1), columns == 18 ? "고객번호" : "적요일자");
        EXPECT_TRUE(launched.opened().last().endsWith(QFileInfo(file).fileName()));
    }
    EXPECT_EQ(launched.opened().size(), 2);
}

// F9: the range dialog, then the print; the window's rows and place come back.
TEST_F(LstWindow, StatementFromTheWindow) {
    ReportScript script;
    qb::report::setPrinterSource([] { return qb::report::PrinterList{}; });
    const QString out = path("statement.txt");
    qb::kit::setFileDialogHandler([&](const qb::kit::FileDialogRequest&) { return out; });
    add(1, lstRow("2024.02.28", 10, 10, 0, "상품A"));
    add(1, lstRow("2024.03.01", 20, 20, 0, "상품B"));
    add(1, lstRow("2024.03.15", 30, 30, 0, "상품A"));
    add(2, lstRow("2024.03.15", 40, 40, 0, "상품A"));
    open();
    w->GoFirst();
    const qint64 place = w->Table().recNo();
    const QString query = w->Table().query();
    // Cancel prints nothing.
    whenModalOf<TFormZNScope01>([](TFormZNScope01* d) { QTest::keyClick(d, Qt::Key_Escape); });
    key(Qt::Key_F9);
    EXPECT_EQ(script.dialogs, 0);
    whenModalOf<TFormZNScope01>([](TFormZNScope01* d) {
        EXPECT_EQ(d->xEditMonth->Text(), "2024.03");
        d->RadioButtonMonth->click();
        typeText(d->xEditContent, "상품A");
        QTest::keyClick(d, Qt::Key_F12);
    });
    script.steps = {ReportScript::answer(Qt::Key_F7, "처음부터")};
    key(Qt::Key_F9);
    EXPECT_EQ(script.dialogs, 1);
    const QString text = qb::cp949::decode(fileBytes(out));
    EXPECT_TRUE(text.contains("거래내역서 ( 업체1, 월별:2024.03 )")) << qPrintable(text.left(400));
    EXPECT_TRUE(text.contains("2024.03.15")) << qPrintable(text);
    EXPECT_FALSE(text.contains("2024.02.28"));
    EXPECT_FALSE(text.contains("상품B"));
    EXPECT_EQ(w->Table().query(), query);
    EXPECT_EQ(w->Table().recNo(), place);
    EXPECT_EQ(w->xEditLST02->Text(), "2024.02.28");
    qb::report::setPrinterSource({});
    qb::kit::setFileDialogHandler({});
}

// "전  체" hides the date boxes and answers mode 4 with the typed note.
TEST_F(LstWindow, RangeDialogAllDates) {
    TFormZNScope01 d;
    runModal<TFormZNScope01>(d, [](TFormZNScope01& s) {
        s.RadioButtonAll->click();
        EXPECT_FALSE(s.xEditDay->isVisible());
        EXPECT_FALSE(s.xEditFrom->isVisible());
        s.ButtonBlank->click();
        typeText(s.xEditNote, "택배");
        QTest::keyClick(&s, Qt::Key_F12);
    });
    EXPECT_EQ(d.ScopeMode, 4);
    EXPECT_EQ(d.ScopeContent, " ");
    EXPECT_EQ(d.ScopeNote, "택배");
    TFormZNScope01 p;
    runModal<TFormZNScope01>(p, [](TFormZNScope01& s) {
        s.RadioButtonTerm->click();
        s.xEditFrom->SetText("2024.01.01");
        QTest::keyClick(&s, Qt::Key_F12);
    });
    EXPECT_EQ(p.ScopeMode, 3);
    EXPECT_EQ(p.ScopeFrom, "2024.01.01");
    EXPECT_EQ(p.ScopeTo, "2024.03.15");
}

// The card's "거래내역" opens the window for the card's company.
TEST_F(LstWindow, TheCardOpensTheTransactions) {
    addCompanies(2);
    TFormCorpMain card;
    qb::company::linkCorpCard(card);
    card.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&card));
    ASSERT_TRUE(card.SpeedButtonTrade->isEnabled());
    QString owner, name, label;
    whenModalOf<TFormZNLstMain>([&](TFormZNLstMain* l) {
        owner = l->OwnerNo;
        name = l->OwnerName;
        label = l->LabelName->text();
        l->close();
    });
    card.SpeedButtonTrade->click();
    EXPECT_EQ(owner, corpNo(2));
    EXPECT_EQ(name.trimmed(), "업체2");
    EXPECT_EQ(label.trimmed(), "업체2");
    card.close();
}
