// The customer register on a complete data folder, driven by its keys: the
// list and its counter, sort and layout, rights, the group of marked
// customers and what the group actions hand to the text, mail and label
// windows, the renumbering and the delete.
#include "../guest_support.h"

#include "core/excel/excel_test_util.h"
#include "core/excel/TFormDBF2Excel.h"
#include "core/excel/TFormExcel2DBF.h"
#include "core/kit/TxGrid.h"
#include "core/kit/kit_test_util.h"
#include "core/kit/xEdit.h"
#include "core/kit/xErrorHandler.h"
#include "core/kit/xFileDialog.h"
#include "core/report/report_script.h"
#include "core/report/xPrtPageSetUpState.h"
#include "common/files.h"
#include "common/unwritable_file.h"
#include "core/module/xModuleQuery.h"
#include "core/registers/xChangeNo.h"
#include "core/requests/xDMLabels.h"
#include "core/requests/xMailSend.h"
#include "core/requests/xSMSRequest.h"
#include "orders/customers/TFormQBGuest.h"
#include "orders/customers/TFormQBGuestRep.h"
#include "orders/customers/TFormQBGuestRepSet.h"
#include "orders/customers/TFormQBPrtRSet.h"
#include "orders/customers/TFormQBGuestScope.h"
#include "orders/customers/TFormQBGuestSort.h"
#include "platform/fs/paths.h"
#include "platform/ini/inifile.h"
#include "platform/xls/xlsreader.h"
#include "platform/xbase/table.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>

#include <gtest/gtest.h>

using namespace qb::kit;

namespace {

// Customer numbers are stored as text padded to ten characters, so they sort as numbers do: 9
// comes before 30. A seek or a comparison with a stored number needs the same padding.
QString registerNo(int n) {
    return xPadLeft(QString::number(n), 10);
}

// What the group actions hand over, with the customers the register's table
// let through at that moment (their numbers, trimmed).
struct Handed {
    // The kind of action with its mode, such as "sms A" or "mail A". The field names it was given
    // are joined by commas in `fields`.
    QString what;
    QStringList rows;
    QString fields;
};

// Walks the cursor itself, so the list has the order and the query in force at that moment. The
// walk moves the current record, which is why its number is taken first and gone back to
// afterwards. A cursor that was already at the end has no record to return to and is left at the
// end.
QStringList visible(TxCursor& t) {
    QStringList out;
    const qint64 rec = t.eof() ? 0 : t.recNo();
    for (t.goTop(); !t.eof(); t.skip(1))
        out << xTrim(t.field("QBM01"));
    if (rec > 0) t.go(rec);
    return out;
}

// Writes to a list it does not own: the fixture's `handed` has to live as long as the dispatcher
// is installed.
struct RegisterRecordingDispatcher : TSmsDispatcher {
    QList<Handed>* log;
    explicit RegisterRecordingDispatcher(QList<Handed>* l) : log(l) {}
    bool Ready() const override { return true; }
    // The rows are read during the call, because the register puts its own query back once the
    // action is over.
    void Send(TxSMS& r) override {
        *log << Handed{"sms " + r.Mode, visible(*r.Table),
                       QStringList({r.KeyField, r.SmsFlagField, r.Name, r.Mobile, r.Message}).join(',')};
    }
    void Show() override { *log << Handed{"sms show", {}, {}}; }
};

// Customers 1 to 5 with grades, receipts, flags and what renumbering moves.
struct Register : GuestFixture {
    // Tests that need the table taken or filled first build the window later, so it starts out
    // empty. The runners that were in place are kept below for the destructor to put back.
    std::unique_ptr<TFormQBGuestRep> reg;
    QList<Handed> handed;
    TMailRunner oldMail;
    TDMLabelRunner oldLabels;

    Register() {
        struct G {
            int n;
            const char* name;
            const char* grade;
            const char* receipt;
            const char* dm;
        };
        // The values are picked to catch near misses. VIP and VIP2 differ by one character,
        // customer 4 has an empty receipt beside customer 3's "발행안함", customer 2 alone has "0" in
        // ZNM39, and customer 4 alone has "0" in ZNM49.
        for (const G& g : {G{1, "가나", "VIP", "전자세금", "2"}, G{2, "다라", "VIP2", "현금영수", "0"},
                           G{3, "마바", "일반", "발행안함", "2"}, G{4, "사아", "VIP", "", "1"},
                           G{5, "자차", "일반", "현금영수", "2"}})
            addGuest(registerNo(g.n), {{"QBM02", QString("2026.0%1.01").arg(g.n)},
                               {"QBM03", g.name},
                               {"QBM04", g.grade},
                               {"QBM07", g.receipt},
                               {"QBM24", QString("02  -1234-000%1").arg(g.n)},
                               {"QBM25", QString("010-1234-000%1").arg(g.n)},
                               {"ZNM18", QString("g%1@example.com").arg(g.n)},
                               {"ZNM39", g.dm},
                               {"ZNM49", g.n == 4 ? "0" : "1"},
                               {"ZNM55", QString("021234000%1,0101234000%1,").arg(g.n)}});
        // The three hooks take the place of the text, mail and label windows, so a group action
        // ends as an entry in `handed` and no window has to be driven.
        setSmsDispatcher(std::make_unique<RegisterRecordingDispatcher>(&handed));
        oldMail = setMailRunner([this](const TMailRequest& r) {
            handed << Handed{"mail " + r.MailMode, visible(*r.MailTable), r.MailName + "," + r.MailAddr};
            return true;
        });
        oldLabels = setDMLabelRunner([this](const TDMLabelRequest& r) {
            handed << Handed{"labels", visible(*r.SourceTable), r.SourceFilter + "," + r.fieldNames().join(',')};
        });
    }
    // The register goes first, while its hooks are still in place. The hooks are taken out next,
    // as they point into this fixture and must not outlast it.
    ~Register() {
        reg.reset();
        setSmsDispatcher(nullptr);
        setMailRunner(oldMail);
        setDMLabelRunner(oldLabels);
    }
    // Builds the window once and shows the same one again on later calls, which is how the tests
    // reopen it. Keys need an active window and the grid's focus, so both are settled before
    // returning. A failed ASSERT leaves this method only; the test goes on.
    void open() {
        if (!reg) reg = std::make_unique<TFormQBGuestRep>();
        reg->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(reg.get()));
        activate(reg.get());
        reg->DBGrid1->setFocus();
    }
    TxCursor& table() { return *reg->table(); }
    QString counter() const { return reg->LabelCount->text(); }
    QString current() { return xTrim(table().field("QBM01")); }
    // Walks the list in view, so a customer hidden by a condition cannot be reached and the cursor
    // then ends past the last row. ShowCurrent brings the grid to the record the cursor was moved
    // to.
    void go(int n) {
        for (table().goTop(); !table().eof(); table().skip(1))
            if (current() == QString::number(n)) break;
        reg->ShowCurrent();
    }
    // The customers holding the register's mark, by number.
    QStringList marked() { return rows(OpenQBM, {"QBM01"}, "ZNM99 = \"" + reg->Mark() + "\"").replaceInStrings(" ", ""); }
    // The "선택" column of the grid, row by row.
    QStringList selectedColumn() {
        // Column 0 holds the word and column 3 the customer number. The rows are read from the
        // grid's model, so this checks what is shown and not what is stored.
        QStringList out;
        auto* m = reg->DBGrid1->model();
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->data(m->index(r, 0), Qt::DisplayRole).toString() == "선택")
                out << xTrim(m->data(m->index(r, 3), Qt::DisplayRole).toString());
        return out;
    }
    // Skips the dialog and marks at once. The messages are cleared first, so that texts()
    // afterwards holds only what this selection said.
    void select(const QString& filter) {
        messages.clear();
        reg->MarkByFilter(filter);
    }
    static QString selectedText(int all, int n) {
        return QString("전체 %1개중에\r\r%2개의 자료가 선택되었습니다.\r").arg(all).arg(n);
    }
    void space() { pressKey(reg.get(), Qt::Key_Space); }
};

} // namespace

// Prints go to `file` with no printer installed, until the guard ends.
static auto printsToFile(const QString& file) {
    qb::report::setPrinterSource([] { return qb::report::PrinterList{}; });
    qb::kit::setFileDialogHandler([file](const qb::kit::FileDialogRequest&) { return file; });
    // The caller has to keep the guard in a named variable. A discarded one would run at the end
    // of that statement and put the handlers back before anything is printed.
    return qScopeGuard([] {
        qb::report::setPrinterSource({});
        qb::kit::setFileDialogHandler({});
    });
}

// ---------------------------------------------------------------- the list

TEST(GuestRegister, ShowsEveryCustomerWithItsCounterAndComputedColumns) {
    Register f;
    f.open();
    TFormQBGuestRep& w = *f.reg;
    EXPECT_EQ(w.windowTitle(), " 거래처 관리대장");
    EXPECT_EQ(w.LabelHint->text(), "마우스 우측버튼을 클릭하면 숨어있는 기능이 보입니다");
    // The register opens on the last customer, so the counter reads 5 of 5 and the Up key below
    // has a row to go to.
    EXPECT_EQ(f.current(), "5"); // the last customer in number order
    EXPECT_EQ(f.counter(), "5 / 5");
    EXPECT_EQ(w.Mark().size(), 4);
    EXPECT_EQ(w.MarkedCount(), 0);
    auto* m = w.DBGrid1->model();
    QStringList titles;
    for (int c = 0; c < m->columnCount(); ++c)
        titles << m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    EXPECT_EQ(titles, QStringList({"선택", "문자", "우편", "  고객번호", "등록일자", "고객명", "고객등급", "최근거래일",
                                   "우편번호", "주소(행정구역)", "주소(상세주소)", "전화번호", "휴대폰1", "휴대폰2",
                                   "  판매금액", "판매수", "E-Mail", "영수증"}));
    // Customer 2 takes no mail, customer 4 no texts; the number column is the order's.
    EXPECT_EQ(m->data(m->index(1, 2), Qt::DisplayRole).toString(), "제외");
    EXPECT_EQ(m->data(m->index(1, 1), Qt::DisplayRole).toString(), "");
    EXPECT_EQ(m->data(m->index(3, 1), Qt::DisplayRole).toString(), "제외");
    // Column 3 is the customer number and the table opens in the order of that column. Column 5,
    // the name, serves as the one that must not be coloured.
    EXPECT_EQ(m->data(m->index(0, 3), Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 0));
    EXPECT_NE(m->data(m->index(0, 5), Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 0));
    // The counter follows the grid.
    QTest::keyClick(w.DBGrid1, Qt::Key_Up);
    EXPECT_EQ(f.current(), "4");
    EXPECT_EQ(f.counter(), "4 / 5");
}

TEST(GuestRegister, SortKeysChooseTheTwelveOrders) {
    Register f;
    f.open();
    // The tag at position i belongs to the key at position i below: "1" gives QBM01, "9" gives
    // QBM25, and "A" to "C" carry on with the tenth to the twelfth.
    const QStringList tags = {"QBM01", "QBM02", "QBM03", "QBM04", "QBM05", "QBM21",
                              "QBM22", "QBM24", "QBM25", "QBM41", "QBM42", "ZNM55"};
    const QString keys = "123456789ABC";
    for (int i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(keys[i].toLatin1());
        QStringList captions;
        // Has to be set before F6 is pressed, since the sort window is modal and the key press
        // returns only when it closes. Typing the character both picks the order and ends the
        // window.
        whenModalOf<TFormQBGuestSort>([&](TFormQBGuestSort* s) {
            for (QAbstractButton* b : s->RadioGroupSort->findChildren<QRadioButton*>())
                captions << b->text();
            typeChar(s, keys[i].toLatin1());
        });
        pressKey(f.reg.get(), Qt::Key_F6);
        EXPECT_EQ(f.table().tagName(f.table().order()), tags[i]);
        EXPECT_EQ(captions.value(11), "12.미수금");
    }
    // The column of the order is yellow; the telephone key has none.
    auto* m = f.reg->DBGrid1->model();
    // The loop above ended on "C", so the table is in ZNM55 order here. No column of the grid
    // shows that field, hence none may be yellow.
    for (int c = 0; c < m->columnCount(); ++c)
        EXPECT_NE(m->data(m->index(0, c), Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 0)) << c;
}

TEST(GuestRegister, OrderAndColumnLayoutSurviveAReopen) {
    Register f;
    f.open();
    // Order 3 is the tag QBM03, the name. The number is what the INI file keeps, and the tag is
    // checked after the reopen.
    f.table().setOrder(3);
    f.reg->DBGrid1->setColumnWidth(5, 150);
    // Escape closes the window, and with that the order is in the INI file, as the check below
    // shows.
    pressKey(f.reg.get(), Qt::Key_Escape);
    EXPECT_FALSE(f.reg->isVisible());
    EXPECT_EQ(qb::IniFile(f.path("LOG/ZNSTRING.INI")).readString("QBGuestRep2", "SORT"), "3");
    f.open();
    EXPECT_EQ(f.table().tagName(f.table().order()), "QBM03");
    EXPECT_EQ(f.reg->DBGrid1->columnWidth(5), 150);
    EXPECT_EQ(f.current(), "5"); // the last by name
}

// For each right the buttons and menu items are checked twice: enabled with no rights set, then
// off once the right is "N". Pointers to members are used because the table is made before there
// is a window to point into.
TEST(GuestRegister, RightsGateTheButtonsAndItems) {
    struct Case {
        const char* right;
        QList<QPushButton* TFormQBGuestRep::*> buttons;
        QList<QAction* TFormQBGuestRep::*> actions;
        QList<Qt::Key> keys; // of the buttons the right turns off
    } cases[] = {
        {"SUP", {&TFormQBGuestRep::ButtonChangeNo, &TFormQBGuestRep::ButtonAutoNo}, {}, {Qt::Key_F2, Qt::Key_F3}},
        {"PRT", {&TFormQBGuestRep::ButtonCard, &TFormQBGuestRep::ButtonReport, &TFormQBGuestRep::ButtonLabels}, {},
         {Qt::Key_F8, Qt::Key_F9}},
        {"DEL", {}, {&TFormQBGuestRep::ActionDelete}, {}},
        {"REP", {}, {&TFormQBGuestRep::ActionExcel, &TFormQBGuestRep::ActionImport}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.right);
        // A register of its own for each right, so an "N" written for one case cannot turn off the
        // buttons of the next.
        Register f;
        f.open();
        for (auto b : c.buttons)
            EXPECT_TRUE((f.reg.get()->*b)->isEnabled());
        for (auto a : c.actions)
            EXPECT_TRUE((f.reg.get()->*a)->isEnabled());
        // The settings are written while the window is closed and take effect with the next show.
        // PassNoUse is set to "N" beside the right itself.
        f.reg->close();
        qb::paths::makeDir(f.path("LOG"));
        qb::IniFile(xDataLogFile("ZNUSER.INI")).writeString("PASS", "PassNoUse", "N");
        qb::IniFile(f.path("LOG/ZNSTRING.INI")).writeString("PASS", c.right, "N");
        f.open();
        for (auto b : c.buttons)
            EXPECT_FALSE((f.reg.get()->*b)->isEnabled()) << (f.reg.get()->*b)->objectName().toStdString();
        for (auto a : c.actions)
            EXPECT_FALSE((f.reg.get()->*a)->isEnabled()) << (f.reg.get()->*a)->text().toStdString();
        // The keys of buttons that are off do nothing.
        for (Qt::Key key : c.keys)
            pressKey(f.reg.get(), key);
        // A key that still worked would open a window or say something. The two buttons checked
        // next stay on under all four rights.
        EXPECT_EQ(f.messages.count(), 0);
        EXPECT_TRUE(f.reg->ButtonScope->isEnabled());
        EXPECT_TRUE(f.reg->ButtonMail->isEnabled());
    }
}

TEST(GuestRegister, ATableHeldAloneElsewhereIsReportedAndTheWindowStaysUsable) {
    Register f;
    auto other = std::make_unique<qb::xbase::Table>();
    // The exclusive open has to come before the register is built, because the register could not
    // be refused a table it already had.
    ASSERT_TRUE(other->open(f.data(), "QBM.DBF", qb::xbase::OpenMode::Exclusive));
    f.messages.clear();
    f.reg = std::make_unique<TFormQBGuestRep>();
    f.reg->show();
    ASSERT_EQ(f.messages.count(), 1);
    EXPECT_TRUE(f.messages.last().contains("QBM.DBF")) << f.messages.last().toStdString();
    // With no table the helpers current(), go() and table() would follow a null pointer. Until the
    // table is free this test uses only counter() and the window itself.
    EXPECT_EQ(f.reg->table(), nullptr);
    EXPECT_EQ(f.counter(), "");
    for (Qt::Key key : {Qt::Key_F5, Qt::Key_F8, Qt::Key_F9, Qt::Key_F10, Qt::Key_F11, Qt::Key_F12, Qt::Key_Space})
        pressKey(f.reg.get(), key);
    f.reg->SendTexts();
    f.reg->PrintLabels();
    // Still the one message from the show: neither the keys nor the two direct calls added another
    // or handed anything over.
    EXPECT_EQ(f.messages.count(), 1);
    EXPECT_TRUE(f.handed.isEmpty());
    pressKey(f.reg.get(), Qt::Key_Escape);
    EXPECT_FALSE(f.reg->isVisible());
    // Free again, the next show lists the customers.
    other.reset();
    f.open();
    EXPECT_EQ(f.counter(), "5 / 5");
}

// ---------------------------------------------------------------- the group

TEST(GuestRegister, SpaceMarksOneByOneAndF12StartsANewGroup) {
    Register f;
    f.open();
    // Space marks the current customer and goes on to the next. From the last one there is nowhere
    // to go, so 5 stays current; further down, marking 2 leads to 3 and marking 3 leads to 4,
    // which is why the counter reads "4 / 5".
    f.space(); // the last customer: marked, and it stays current
    EXPECT_EQ(f.current(), "5");
    f.go(2);
    f.space();
    EXPECT_EQ(f.current(), "3");
    f.space();
    EXPECT_EQ(f.marked(), QStringList({"2", "3", "5"}));
    EXPECT_EQ(f.selectedColumn(), QStringList({"2", "3", "5"}));
    EXPECT_EQ(f.reg->MarkedCount(), 3);
    EXPECT_EQ(f.counter(), "4 / 5");
    // Space had moved on to 4, so the test has to go back to 3 before it can take that mark off.
    f.go(3);
    f.space(); // a second time: unmarked
    EXPECT_EQ(f.marked(), QStringList({"2", "5"}));
    EXPECT_EQ(f.reg->MarkedCount(), 2);

    // A group is told apart by its mark. F12 starts a new group by changing the mark, not by
    // clearing records: customers 2 and 5 keep the old value, which no longer counts as selected.
    const QString old = f.reg->Mark();
    pressKey(f.reg.get(), Qt::Key_F12);
    EXPECT_NE(f.reg->Mark(), old);
    EXPECT_EQ(f.reg->MarkedCount(), 0);
    EXPECT_TRUE(f.selectedColumn().isEmpty());
    EXPECT_EQ(f.rows(OpenQBM, {"QBM01"}, "ZNM99 = \"" + old + "\"").size(), 2); // the old marks stay
    EXPECT_EQ(f.current(), "5");
    EXPECT_EQ(f.counter(), "5 / 5");

    // A new show starts with a new mark too.
    f.space();
    pressKey(f.reg.get(), Qt::Key_Escape);
    f.open();
    EXPECT_EQ(f.reg->MarkedCount(), 0);
    EXPECT_TRUE(f.selectedColumn().isEmpty());
}

// Runs real filters over the five customers, where the scope tests compare only their text. Choice
// 2 for the receipt takes 1, 2 and 5; choice 3 takes 3 and also 4, whose receipt is empty. The
// typed quote is dropped, so 가"나 finds customer 1 as 가나.
TEST(GuestRegister, ConditionsMarkExactlyTheirCustomers) {
    enum Row { Number, Registered, LastTrade, Name, Grade, Post, Address, Mail, Email, Receipt };
    struct Case {
        const char* what;
        QList<std::tuple<Row, QString, QString, int>> ticked;
        QStringList marked;
    } cases[] = {
        {"nothing ticked: everyone", {}, {"1", "2", "3", "4", "5"}},
        {"name and grade: VIP is not VIP2", {{Grade, "VIP", "", 0}}, {"1", "4"}},
        {"name and grade", {{Name, "아", "", 0}, {Grade, "VIP", "", 0}}, {"4"}},
        {"numbers 1 to 3", {{Number, "1", "3", 0}}, {"1", "2", "3"}},
        {"receipt wanted", {{Receipt, "", "", 2}}, {"1", "2", "5"}},
        {"no receipt", {{Receipt, "", "", 3}}, {"3", "4"}},
        {"a typed quote", {{Name, "가\"나", "", 0}}, {"1"}},
        {"mail refused", {{Mail, "", "", 1}}, {"2"}},
    };
    Register f;
    f.open();
    // The cases share one register on purpose. Each selection has to start a fresh group: if the
    // marks of 1 and 4 stayed from the grade case, the next one would show more than customer 4.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QList<TScopeCondition> conditions(10);
        // The fields are filled in the order ticked, from, to, choice. Rows that are not listed
        // stay unticked.
        for (const auto& [row, from, to, choice] : c.ticked)
            conditions[row] = TScopeCondition{true, from, to, choice};
        f.select(TFormQBGuestScope::FilterOf(conditions));
        EXPECT_EQ(f.marked(), c.marked);
        EXPECT_EQ(f.messages.texts(), QStringList({Register::selectedText(5, int(c.marked.size()))}));
        // The count is checked in the message, the hits, the marks, the counter, the table and the
        // grid, as all of them have to agree after a selection. While a condition is active the
        // counter is the bare number of hits, without a position.
        EXPECT_EQ(f.reg->Hits(), c.marked.size());
        EXPECT_EQ(f.reg->MarkedCount(), c.marked.size());
        EXPECT_EQ(f.counter(), QString::number(c.marked.size()));
        EXPECT_EQ(visible(f.table()), c.marked);
        EXPECT_EQ(f.selectedColumn(), c.marked);
    }
}

TEST(GuestRegister, F11RunsTheDialogAndMarksOnOkOnly) {
    Register f;
    f.open();
    // Index 4 is the grade row. The handler is set before F11 because the key press does not
    // return until the dialog is closed.
    whenModalOf<TFormQBGuestScope>([](TFormQBGuestScope* s) {
        s->TickBoxes[4]->setChecked(true);
        s->FromBoxes[4]->SetText("일반");
        pressKey(s, Qt::Key_F12);
    });
    pressKey(f.reg.get(), Qt::Key_F11);
    EXPECT_EQ(f.marked(), QStringList({"3", "5"}));
    EXPECT_EQ(f.counter(), "2");
    // Cancelled: the group stays.
    whenModalOf<TFormQBGuestScope>([](TFormQBGuestScope* s) { pressKey(s, Qt::Key_Escape); });
    pressKey(f.reg.get(), Qt::Key_F11);
    EXPECT_EQ(f.marked(), QStringList({"3", "5"}));
    // The grade is filled up to eight bytes. Each of the two Korean letters takes two bytes in
    // code page 949, so four blanks follow, not six.
    EXPECT_EQ(f.reg->Condition(), " ( QBM04 = \"일반    \" )");
}

TEST(GuestRegister, AnEmptySelectionStaysUntilF12AndGroupActionsTouchNobody) {
    Register f;
    f.open();
    // A name nobody has gives a condition that is active but has no hits. That must not be taken
    // for a register without marks, where a group action would go to everyone shown.
    QList<TScopeCondition> conditions(10);
    conditions[3] = TScopeCondition{true, "없는이름", "", 0};
    f.select(TFormQBGuestScope::FilterOf(conditions));
    EXPECT_EQ(f.messages.texts(), QStringList({Register::selectedText(5, 0)}));
    EXPECT_EQ(f.counter(), "0");
    f.reg->SendTexts();
    f.reg->SendMails();
    // Three entries from two calls, because SendTexts hands over the customers and then shows the
    // text window. Both lists are empty, and the condition is still in force afterwards.
    ASSERT_EQ(f.handed.size(), 3);
    EXPECT_EQ(f.handed[0].what, "sms A");
    EXPECT_TRUE(f.handed[0].rows.isEmpty());
    EXPECT_EQ(f.handed[2].what, "mail A");
    EXPECT_TRUE(f.handed[2].rows.isEmpty());
    EXPECT_EQ(f.counter(), "0");
    EXPECT_TRUE(visible(f.table()).isEmpty());
    pressKey(f.reg.get(), Qt::Key_F12);
    EXPECT_EQ(f.counter(), "5 / 5");
    EXPECT_EQ(visible(f.table()).size(), 5);
}

TEST(GuestRegister, ARecordLockedWhileMarkingLeavesTheRegisterAsF12Does) {
    Register f;
    f.open();
    f.go(2);
    // A mark from an earlier group, so the empty result below shows that the failed marking gives
    // up the old group as well.
    f.space(); // a group before
    // Holds customer 3 until the test ends, so the lock also meets the Space key further down.
    OtherUser holder(f.data(), OpenQBM, 3);
    f.messages.clear();
    // ".T." takes in every customer, so the marking is bound to reach the locked one. It must not
    // leave a part of the group behind: the condition is dropped, the count is 0 and the full list
    // is back.
    guarded([&] { f.reg->MarkByFilter(".T."); });
    ASSERT_EQ(f.messages.count(), 1); // the engine's error, no selection message
    EXPECT_TRUE(f.messages.last().contains("Lock")) << f.messages.last().toStdString();
    EXPECT_FALSE(f.reg->ConditionActive());
    EXPECT_EQ(f.reg->MarkedCount(), 0);
    EXPECT_TRUE(f.marked().isEmpty());
    EXPECT_TRUE(f.selectedColumn().isEmpty());
    EXPECT_EQ(f.counter(), "5 / 5");

    // Space on the locked customer changes neither its mark nor the count.
    f.go(3);
    f.messages.clear();
    f.space();
    EXPECT_EQ(f.messages.count(), 1);
    EXPECT_EQ(f.reg->MarkedCount(), 0);
    EXPECT_TRUE(f.marked().isEmpty());
}

// ---------------------------------------------------------------- group actions

TEST(GuestRegister, GroupActionsCoverTheMarkedWithinTheConditionOrAllShown) {
    Register f;
    f.open();
    // The key, flag, name, mobile and message fields in turn. The comma at the end stands for the
    // message, which is empty.
    const QString sms = "QBM01,ZNM49,QBM03,QBM25,";
    // Sends texts and mails, then compares who was handed over and whether the register is as
    // before. `at` is the customer that has to be current again, since narrowing the table to the
    // group moves its cursor. A failed ASSERT ends only this lambda.
    const auto check = [&](const QStringList& rows, const QString& query, const QString& at) {
        f.handed.clear();
        f.reg->SendTexts();
        f.reg->SendMails();
        ASSERT_EQ(f.handed.size(), 3);
        EXPECT_EQ(f.handed[0].what, "sms A");
        EXPECT_EQ(f.handed[0].rows, rows);
        EXPECT_EQ(f.handed[0].fields, sms);
        EXPECT_EQ(f.handed[1].what, "sms show");
        EXPECT_EQ(f.handed[2].what, "mail A");
        EXPECT_EQ(f.handed[2].rows, rows);
        EXPECT_EQ(f.handed[2].fields, "QBM03,ZNM18");
        // The condition and the record come back.
        EXPECT_EQ(f.table().query(), query);
        EXPECT_EQ(f.current(), at);
    };
    // Nothing marked: everyone shown.
    f.go(3);
    // The query is empty before and after, so it must come back empty and not as a filter on the
    // mark.
    check({"1", "2", "3", "4", "5"}, "", "3");
    // Two marked.
    f.go(2);
    f.space();
    f.go(4);
    f.space();
    // Customer 3 is not in the group, so returning to it shows that the cursor is put back after
    // the narrowed list has ended.
    f.go(3);
    check({"2", "4"}, "", "3");
    // The labels are not narrowed here: the label window takes the mark's filter.
    f.handed.clear();
    // Five rows with two marked: the label request carries the filter on the mark as text and
    // leaves the narrowing to its receiver.
    f.reg->PrintLabels();
    ASSERT_EQ(f.handed.size(), 1);
    EXPECT_EQ(f.handed[0].rows.size(), 5);
    EXPECT_EQ(f.handed[0].fields,
              "ZNM99 = \"" + f.reg->Mark() + "\",ZNM39,QBM21,QBM22,QBM23,QBM03,QBM01");
    // Marked within a condition.
    QList<TScopeCondition> conditions(10);
    // The condition marks its hits, 1 to 4. Space then turns the mark of 2 off, leaving 1, 3 and 4
    // as the group although 2 is still in view.
    conditions[0] = TScopeCondition{true, "1", "4", 0};
    f.select(TFormQBGuestScope::FilterOf(conditions));
    const QString condition = f.reg->Condition();
    f.go(2);
    f.space();
    f.go(3);
    check({"1", "3", "4"}, condition, "3");
    // None of the condition's hits marked: all hits.
    for (const int n : {1, 3, 4}) {
        // These three still have their marks, so Space takes them off. Each is looked up again
        // because Space moves the cursor on.
        f.go(n);
        f.space();
    }
    EXPECT_EQ(f.reg->MarkedCount(), 0);
    f.go(2);
    // With no marks left the action covers the four hits, not the five customers of the whole
    // table: the condition still limits it.
    check({"1", "2", "3", "4"}, condition, "2");
}

// Another PC marked the customer this register marked, which takes the mark
// (the last write wins): the group actions act on nobody and say so, rather
// than on every customer shown. Without marks of its own the register acts
// on the list in view after saying how many that is.
TEST(GuestRegister, MarksTakenElsewhereLeaveTheGroupEmpty) {
    Register f;
    const QString file = f.path("cards.txt");
    const auto restore = printsToFile(file);
    f.open();
    f.go(5);
    f.space();
    ASSERT_EQ(f.reg->MarkedCount(), 1);
    {
        // A second data set stands for the other PC. It writes over the mark without the register
        // being told, and closes at the end of the block.
        DataSet other;
        OpenQBM(f.data(), other, true, false);
        other.setOrderTag("QBM01");
        ASSERT_TRUE(other.seek(registerNo(5)));
        other.change([](DataSet& d) { d.setField("ZNM99", "9999"); });
    }
    f.go(1);
    f.messages.clear();
    f.reg->SendTexts();
    f.reg->SendMails();
    ReportScript script;
    // The answers for the print have to be ready before F8. They would let it run through to the
    // file, so the missing file proves that the print stopped at the empty group.
    script.steps = {ReportScript::answer(Qt::Key_F7, "처음부터")};
    pressKey(f.reg.get(), Qt::Key_F8);
    // One message each from the texts, the mails and the cards, with the 1 customer the register
    // had counted as marked.
    EXPECT_EQ(f.messages.texts(), QStringList(3, xNoMarksFoundText(1)));
    // The text window is shown all the same, but no customers were handed to it, and the mail
    // runner was not called.
    ASSERT_EQ(f.handed.size(), 1);
    EXPECT_EQ(f.handed[0].what, "sms show");
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(f.table().query(), "");
    EXPECT_EQ(f.current(), "1");

    // A new group without marks: everyone shown, after the count.
    pressKey(f.reg.get(), Qt::Key_F12);
    f.messages.clear();
    f.handed.clear();
    f.reg->SendTexts();
    EXPECT_EQ(f.messages.texts(), QStringList({xNoMarksAllShownText(5)}));
    ASSERT_EQ(f.handed.size(), 2);
    EXPECT_EQ(f.handed[0].rows, QStringList({"1", "2", "3", "4", "5"}));
}

TEST(GuestRegister, ExportWritesTheEighteenColumnsOfTheGroup) {
    Register f;
    f.open();
    f.go(2);
    f.space();
    f.go(4);
    f.space();
    // Answers the export's file dialog with the path below. It has to be in place before the
    // action is triggered.
    FileDialogScript files;
    const QString file = f.path("export.xls");
    files.answer(file);
    f.messages.answer(false); // not opened now
    // F6 writes the file and Escape then closes the window. Without the second key trigger() would
    // not return.
    whenModalOf<TFormDBF2Excel>([](TFormDBF2Excel* x) {
        EXPECT_EQ(x->Section, "QBGuestRep2");
        pressKey(x, Qt::Key_F6);
        pressKey(x, Qt::Key_Escape);
    });
    f.reg->ActionExcel->trigger();
    const qb::xls::ReadResult sheet = qb::xls::readXls(file);
    ASSERT_TRUE(sheet.ok()) << sheet.error.toStdString();
    // A line of headings and the two marked customers.
    ASSERT_EQ(sheet.rows.size(), 3);
    EXPECT_EQ(sheet.rows[0],
              QStringList({"고객번호", "등록일자", "고객명", "고객등급", "최근거래일", "소개처고객번호", "우편번호",
                           "주소(행정구역)", "주소(상세주소)", "전화번호", "휴대폰1", "휴대폰2", "판매금액", "판매횟수",
                           "E-Mail", "도로명", "DM발송", "SMS발송"}));
    EXPECT_EQ(sheet.rows[1].value(0), "2");
    EXPECT_EQ(sheet.rows[1].value(2), "다라");
    EXPECT_EQ(sheet.rows[2].value(0), "4");
    // Column 17 is the last of the eighteen, the text flag. Customer 4 was set up with "0" there.
    EXPECT_EQ(sheet.rows[2].value(17), "0");
    EXPECT_EQ(f.table().query(), "");
}

// ---------------------------------------------------------------- renumbering, delete, settings

TEST(GuestRegister, F2AndF3RenumberAndTheOrdersFollow) {
    Register f;
    // One order for customer 1 and one delivery row for customer 3, so each of the two ways of
    // renumbering has a row that has to follow.
    f.add(OpenQBH, {{"QBH01", "261201-100000001"}, {"QBH05", registerNo(1)}});
    f.add(OpenQBD, {{"QBD77", "261201-100000001"}, {"QBD05", registerNo(3)}});
    f.open();
    f.go(1);
    whenModalOf<TFormChangeNo>([](TFormChangeNo* d) {
        // The box is emptied first so that the typed 9 is its whole content.
        d->xEditNewNo->SetText(QString());
        typeText(d->xEditNewNo, "9");
        pressKey(d, Qt::Key_F12);
    });
    pressKey(f.reg.get(), Qt::Key_F2);
    EXPECT_EQ(f.rows(OpenQBH, {"QBH05"}), QStringList({registerNo(9)}));
    EXPECT_EQ(f.guest("9", "QBM03").trimmed(), "가나");
    // Only the total is compared, as the position changes when customer 1 becomes 9 and moves to
    // the end of the number order.
    EXPECT_EQ(f.counter().section(" / ", 1), "5");

    f.go(3);
    f.messages.clear();
    whenModalOf<TFormChangeNoAuto>([](TFormChangeNoAuto* d) {
        typeText(d->xEditNewNo, "30");
        pressKey(d, Qt::Key_F12);
    });
    // Numbers are given out from 30 in number order: 3 becomes 30, 4 becomes 31, 5 becomes 32, and
    // 9, once customer 1, becomes 33. Customer 2 lies before the start and stays. The rows below
    // are listed in another order, with the former customer 1 in front.
    pressKey(f.reg.get(), Qt::Key_F3);
    // From customer 3 on in number order: 3, 4, 5 and the renumbered 9.
    EXPECT_EQ(f.rows(OpenQBM, {"QBM01"}).replaceInStrings(" ", ""), QStringList({"33", "2", "30", "31", "32"}));
    EXPECT_EQ(f.rows(OpenQBD, {"QBD05"}), QStringList({registerNo(30)}));
    EXPECT_TRUE(f.events().contains("ALL|자동|" + registerNo(3)));
}

TEST(GuestRegister, DeleteFromThePopUpAsksAndTakesTheCustomersRows) {
    Register f;
    f.add(OpenQBH, {{"QBH01", "261201-100000001"}, {"QBH05", registerNo(2)}});
    f.open();
    f.go(2);
    f.space();
    // Space marked customer 2 and went on to 3, so the test goes back before deleting.
    f.go(2);
    // The answer has to be waiting before the action is triggered, because the question comes up
    // inside it.
    f.messages.answer(true);
    f.reg->ActionDelete->trigger();
    EXPECT_EQ(f.messages.texts(),
              QStringList({"확실히 삭제하겠습니까 ? (" + registerNo(2) + " )\r\r삭제를 할 경우 거래처 정보와 관련된 모든 자료가 "
                           "삭제됩니다\r\r함께 삭제되는 자료 : 오더 1건, 배송 0건"}));
    EXPECT_EQ(f.guest("2", "QBM03"), "<none>");
    EXPECT_TRUE(f.rows(OpenQBH, {"QBH05"}).isEmpty());
    // The deleted customer was the only marked one, so its mark has to leave the count. The cursor
    // is then on the next customer, 3.
    EXPECT_EQ(f.reg->MarkedCount(), 0);
    EXPECT_EQ(f.current(), "3");

    // No, and nothing goes.
    f.messages.clear();
    f.messages.answer(false);
    f.reg->ActionDelete->trigger();
    EXPECT_EQ(f.guest("3", "QBM03").trimmed(), "마바");

    // An empty list.
    QList<TScopeCondition> none(10);
    none[3] = TScopeCondition{true, "없는이름", "", 0};
    f.select(TFormQBGuestScope::FilterOf(none));
    f.messages.clear();
    // With no current customer there is nothing to confirm. No answer is prepared, and the message
    // is a notice in place of the question.
    f.reg->ActionDelete->trigger();
    EXPECT_EQ(f.messages.texts(), QStringList({"삭제할 자료가 없습니다.\r\r확인 후 다시 작업바랍니다."}));
}

TEST(GuestRegister, SettingsChooseTheImportLayout) {
    Register f;
    f.open();
    EXPECT_EQ(f.reg->ImportFormat(), "1");
    // The first pass stores layout 2 with F12. The second closes with Escape, after which both the
    // register and the INI file still have to say 2.
    for (const auto& [key, expected] : {std::pair{Qt::Key_F12, "2"}, std::pair{Qt::Key_Escape, "2"}}) {
        // The key is copied under its own name because a structured binding cannot be captured
        // directly by a lambda in C++17.
        whenModalOf<TFormQBGuestRepSet>([key = key](TFormQBGuestRepSet* s) {
            EXPECT_EQ(s->windowTitle(), " 환경설정 ");
            s->RadioButtonCell2->setChecked(key == Qt::Key_F12);
            pressKey(s, key);
        });
        f.reg->ButtonSettings->click();
        EXPECT_EQ(f.reg->ImportFormat(), expected);
        EXPECT_EQ(qb::IniFile(f.path("LOG/QBGuestRep.INI")).readString("QBGuestRep", "CELL"), expected);
    }
}

// Settings that cannot be stored are said, naming the file: the import
// layout's dialog stays open with the choice made; the print options still
// serve the print at hand.
TEST(GuestRegister, SettingsThatCannotBeStoredAreSaid) {
    Register f;
    struct Case {
        const char* name;
        QString file;
        std::function<std::unique_ptr<qb::kit::TxForm>()> open; // shown, a choice made
        bool staysOpen;
    };
    // The two windows differ in what follows the failed write. The import layout stays open so
    // that the choice is not lost, while the print options close with OK because the choice is
    // still good for this print.
    const QList<Case> cases = {
        {"import layout", f.path("LOG/QBGuestRep.INI"),
         [] {
             auto s = std::make_unique<TFormQBGuestRepSet>();
             s->show();
             s->RadioButtonCell2->setChecked(true);
             return s;
         },
         true},
        {"print options", f.path("LOG/QBPrtRSet.INI"),
         [] {
             auto s = std::make_unique<TFormQBPrtRSet>();
             s->SettingsKey = "QBGuestRep2";
             s->show();
             s->CheckBoxNoLine->setChecked(true);
             return s;
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir().mkpath(f.path("LOG"));
        // The file has to exist before it can be made read-only, and its known content shows at
        // the end that nothing was written to it.
        writeFile(c.file, "[X]\r\nY=1\r\n");
        const QByteArray before = fileBytes(c.file);
        UnwritableFile lock(c.file);
        if (!lock.ok()) GTEST_SKIP() << "this file system cannot make a file read-only for root";
        std::unique_ptr<qb::kit::TxForm> s = c.open();
        // -1 is kept as long as `finished` has not been sent, which is the result expected of the
        // window that stays open.
        int result = -1;
        QObject::connect(s.get(), &QDialog::finished, [&result](int r) { result = r; });
        f.messages.clear();
        pressKey(s.get(), Qt::Key_F12);
        EXPECT_EQ(f.messages.texts(), QStringList({xSettingsNotWrittenText(c.file)}));
        EXPECT_EQ(s->isVisible(), c.staysOpen);
        EXPECT_EQ(result, c.staysOpen ? -1 : int(TFormQBPrtRSet::ResultOK));
        EXPECT_EQ(fileBytes(c.file), before);
    }
}

TEST(GuestRegister, RefreshShowsWhatAnotherWindowChanged) {
    Register f;
    f.open();
    // Added past the register, which is already open. The refresh has to bring the sixth row in
    // and yet stay on customer 5, not jump to the new last one.
    f.addGuest(registerNo(6), {{"QBM03", "카타"}});
    f.reg->RefreshRegister();
    EXPECT_EQ(f.reg->DBGrid1->model()->rowCount(), 6);
    EXPECT_EQ(f.current(), "5");
}

// The total under the list is that of the customers listed now: an import, a
// customer added by the card (which reads the register again) and a delete
// each change it.
TEST(GuestRegister, TheTotalFollowsEveryImportAddAndDelete) {
    Register f;
    f.open();
    EXPECT_EQ(f.counter(), "5 / 5");
    const auto total = [&] { return f.counter().section(" / ", 1); };
    {
        FileDialogScript files;
        files.answer(QStringLiteral(QB_FIXTURES_DIR "/xls/guests_full.xls"));
        // The import window fills in while events run, so the handler waits until the save button
        // is enabled, for at most 200 turns of 10 ms. "skip" leaves customers alone that are there
        // already, which is why three imported numbers would add only two.
        whenModal([](QWidget* m) {
            auto* x = qobject_cast<TFormExcel2DBF*>(m);
            ASSERT_NE(x, nullptr);
            for (int i = 0; i < 200 && !x->ButtonSave->isEnabled(); ++i)
                QTest::qWait(10);
            x->StoreRows("skip");
        });
        f.reg->ActionImport->trigger();
    }
    EXPECT_EQ(f.rows(OpenQBM, {"QBM01"}).size(), 7); // customers 11 and 13; customer 2 is there already
    EXPECT_EQ(total(), "7");
    // The card's part is played by a direct insert and a refresh. The total goes from 7 to 8 here
    // and back to 7 with the delete below.
    f.addGuest(registerNo(20), {{"QBM03", "새손님"}});
    f.reg->RefreshRegister();
    EXPECT_EQ(total(), "8");
    f.go(3);
    f.messages.answer(true);
    f.reg->ActionDelete->trigger();
    EXPECT_EQ(total(), "7");
}

// The register's export of every customer, imported back in the full layout
// over the customers, changes none of them, a customer the card saved with an
// empty date and no telephones among them; a customer locked by another user
// refuses its row, and the rows before and after it are stored.
TEST(GuestRegister, ExportImportedBackOverChangesNothingAndALockRefusesItsRow) {
    Register f;
    {
        // Sales figures as customers have them (a blank number reads back as
        // 0), the last trade of a customer without orders as the card keeps it.
        DataSet ds;
        OpenQBM(f.data(), ds, true, false);
        int n = 0;
        for (ds.goTop(); !ds.eof(); ds.skip(1)) {
            ++n;
            // Gives each customer figures of its own, 12500 and 1 for the first, 37500 and 3 for
            // the third, so rows mixed up by the import would be noticed. QBM05 gets the empty
            // date mask in place of a date.
            ds.change([n](DataSet& d) {
                d.setInteger("QBM41", 12500 * n);
                d.setInteger("QBM42", n);
                d.setField("QBM05", "    .  .  ");
            });
        }
    }
    {
        TFormQBGuest card;
        card.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&card));
        // F2 begins a new customer and F12 stores it. The date is emptied on purpose, and the
        // record is found under number 6, the next after 5.
        pressKey(&card, Qt::Key_F2);
        typeText(card.xEditQBM03, "카드손님");
        card.xEditQBM02->SetText(QString());
        pressKey(&card, Qt::Key_F12);
        ASSERT_EQ(f.guest("6", "QBM03").trimmed(), "카드손님") << f.messages.texts().join('\n').toStdString();
    }
    f.open();
    const QStringList fields = {"QBM01", "QBM02", "QBM03", "QBM04", "QBM05", "QBM06", "QBM21", "QBM22", "QBM23",
                                "QBM24", "QBM25", "QBM26", "QBM41", "QBM42", "ZNM18", "ZNM80", "ZNM39", "ZNM49",
                                "ZNM55"};
    // Taken before the export, this list is what the import has to reproduce exactly.
    const QStringList before = f.rows(OpenQBM, fields);
    const QString file = f.path("all.xls");
    saveTableExport(f.reg->ActionExcel, file, f.messages);
    const auto import = [&] {
        FileDialogScript files;
        files.answer(file);
        f.messages.clear();
        whenModal([](QWidget* m) {
            auto* x = qobject_cast<TFormExcel2DBF*>(m);
            ASSERT_NE(x, nullptr);
            // Saving is possible only once the sheet has been read, so the handler waits for the
            // button.
            ASSERT_TRUE(QTest::qWaitFor([x] { return x->ButtonSave->isEnabled(); }, kModalWaitMs));
            // An error raised while storing is dealt with here, inside the modal handler. The
            // window is then closed if it is still open, as trigger() would otherwise wait on it.
            guarded([&] { x->StoreRows("over"); });
            if (x->isVisible()) x->reject();
        });
        f.reg->ActionImport->trigger();
    };
    import();
    // Joined to one text each, so a failure prints the differing rows in readable form.
    EXPECT_EQ(f.rows(OpenQBM, fields).join("\n").toStdString(), before.join("\n").toStdString());

    // Customer 3 held by another user; the other rows go in.
    DataSet ds;
    OpenQBM(f.data(), ds, true, false);
    // Order 0 is the order of the records themselves, so the walk does not depend on an index.
    ds.setOrder(0);
    ds.goTop();
    // Every name is changed so that a stored row can be told from a refused one: the import brings
    // the old name back, and only a row that was not stored keeps "바뀐이름".
    ds.change([](DataSet& d) { d.setField("QBM03", "바뀐이름"); });
    for (ds.skip(1); !ds.eof(); ds.skip(1))
        ds.change([](DataSet& d) { d.setField("QBM03", "바뀐이름"); });
    // Closed before the import, so that the lock held by the other user is the only thing in the
    // way.
    ds.close();
    OtherUser holder(f.data(), OpenQBM, 3);
    import();
    const QStringList names = f.rows(OpenQBM, {"QBM03"});
    ASSERT_GE(names.size(), 5);
    // The third row is refused and keeps the changed name. Customers 4, 5 and 6 have their names
    // back, so the import went on past the lock.
    EXPECT_EQ(names, QStringList({"가나", "다라", "바뀐이름", "사아", "자차", "카드손님"}));
    EXPECT_TRUE(f.messages.texts().join('\n').contains("Lock")) << f.messages.texts().join('\n').toStdString();
    EXPECT_TRUE(f.messages.texts().join('\n').contains("자료가 맞지 않아 제외된 자료가 1개"))
        << f.messages.texts().join('\n').toStdString();
}

// Telephones that an earlier version stored as their boxes' masks ("01 -",
// "02  -") are none on the register's list, in its export and on the card
// it prints; the records keep them as stored.
TEST(GuestRegister, TelephonesStoredAsTheirMasksShowExportAndPrintAsNone) {
    Register f;
    {
        DataSet ds;
        OpenQBM(f.data(), ds, true, false);
        ds.setOrderTag("QBM01");
        ASSERT_TRUE(ds.seek(registerNo(3)));
        ds.change([](DataSet& d) {
            // Three forms of an empty mask, one in each telephone field, since each of the fields
            // has to be recognised by itself.
            d.setField("QBM24", "02  -");
            d.setField("QBM25", "01 -");
            d.setField("QBM26", "01-");
        });
    }
    f.open();
    f.go(3);
    const QAbstractItemModel* m = f.reg->DBGrid1->model();
    // The row is taken from the grid after go(3), so the check follows the customer and not a
    // fixed place in the list.
    const int row = f.reg->DBGrid1->currentIndex().row();
    QStringList shown;
    for (int c = 0; c < m->columnCount(); ++c)
        if (QStringList({"전화번호", "휴대폰1", "휴대폰2"})
                .contains(m->headerData(c, Qt::Horizontal).toString().trimmed()))
            shown << m->data(m->index(row, c)).toString();
    EXPECT_EQ(shown, QStringList({"", "", ""}));

    const QString file = f.path("export.xls");
    saveTableExport(f.reg->ActionExcel, file, f.messages);
    const qb::xls::ReadResult sheet = qb::xls::readXls(file);
    ASSERT_TRUE(sheet.ok()) << sheet.error.toStdString();
    ASSERT_EQ(sheet.rows.size(), 6);
    // Row 0 holds the headings, so customer 3 is row 3. The name in column 2 confirms the row, and
    // columns 9 to 11 are the three telephones.
    EXPECT_EQ(sheet.rows[3].mid(2, 1) + sheet.rows[3].mid(9, 3), QStringList({"마바", "", "", ""}));

    const QString cards = f.path("cards.txt");
    qb::report::setPrinterSource([] { return qb::report::PrinterList{}; });
    qb::kit::setFileDialogHandler([cards](const qb::kit::FileDialogRequest&) { return cards; });
    const auto restore = qScopeGuard([] {
        qb::report::setPrinterSource({});
        qb::kit::setFileDialogHandler({});
    });
    f.go(3);
    f.space();
    ReportScript script;
    script.steps = {ReportScript::answer(Qt::Key_F7, "처음부터")};
    pressKey(f.reg.get(), Qt::Key_F8);
    const QString text = qb::cp949::decode(fileBytes(cards));
    EXPECT_TRUE(text.contains("마바")) << text.toStdString();
    // Genuine numbers can begin with "02  -" as well, such as "02  -1234-0003". The pattern
    // therefore matches only when no digit follows the hyphen.
    EXPECT_FALSE(text.contains("01 -") || text.contains("01-") ||
                 text.contains(QRegularExpression("02  -(?!\\d)")))
        << text.toStdString();
    // The mask is hidden when shown, exported or printed, but the record itself is not changed by
    // any of this.
    EXPECT_EQ(f.guest("3", "QBM25").trimmed(), "01 -");
}

// "신상카드[F8]" prints the cards of the marked customers and no other; the
// register's list and current customer come back afterwards.
TEST(GuestRegister, F8PrintsTheCardsOfTheMarkedCustomers) {
    Register f;
    const QString file = f.path("cards.txt");
    const auto restore = printsToFile(file);
    f.open();
    f.go(2);
    f.space();
    f.go(4);
    f.space();
    // Customer 5 is not marked. Being current while 2 and 4 are printed, it shows that the cursor
    // returns and that the current customer does not slip into the print.
    f.go(5);
    ReportScript script;
    script.steps = {ReportScript::answer(Qt::Key_F7, "처음부터")};
    pressKey(f.reg.get(), Qt::Key_F8);
    // The printed file is in code page 949 and has to be decoded before Korean names can be
    // searched for.
    const QString text = qb::cp949::decode(fileBytes(file));
    EXPECT_TRUE(text.contains("다라")) << text.toStdString();
    EXPECT_TRUE(text.contains("사아"));
    // The three unmarked customers, the current one among them, must be absent: finding the marked
    // names alone would also pass if every card were printed.
    for (const char* other : {"가나", "마바", "자차"})
        EXPECT_FALSE(text.contains(QString::fromUtf8(other))) << other;
    EXPECT_EQ(f.table().query(), "");
    EXPECT_EQ(f.current(), "5");
    EXPECT_EQ(f.counter(), "5 / 5");
}
