// The company register driven by its keys: the list and its computed
// columns, the group of marked companies and what the group actions hand to
// the text, mail and label windows, the delete, the card, the renumbering,
// and the sort, all-records and condition dialogs it shares with the card.
#include "corp_register_support.h"

#include "company/Company.h"
#include "company/register/TFormCorpAll.h"
#include "company/card/TFormCorpMain.h"
#include "company/register/TFormCorpScope.h"
#include "company/register/TFormCorpSort.h"
#include "core/kit/WindowRegistry.h"
#include "core/kit/xEdit.h"
#include "core/registers/xChangeNo.h"
#include "core/codes/xTable.h"
#include "platform/ini/inifile.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>

#include <gtest/gtest.h>

using namespace qb::kit;
using namespace corp_register;

// The fixture's names sort in the same order as its numbers (가나, 다라, 마바, 사아, 자차), so in name order
// grid row 0 is company 1 and row 4 is company 5. The column lists below can be read as companies
// 1 to 5 for that reason.
TEST(CorpRegister, ShowsEveryCompanyWithItsComputedColumns) {
    CorpRegister f;
    f.open();
    TFormCorpRep& w = *f.reg;
    EXPECT_EQ(w.windowTitle(), " 업체자료 관리대장");
    EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
    // In name order (ZNSTRING.INI keeps none yet), on the last company.
    EXPECT_EQ(f.table().tagName(f.table().order()), "ZNM01");
    EXPECT_EQ(f.current(), "5");
    EXPECT_EQ(f.counter(), "5 / 5");
    auto* m = w.DBGrid1->model();
    QStringList titles;
    for (int c = 0; c < 6; ++c)
        titles << m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    EXPECT_EQ(titles, QStringList({"선택", "우편", "문자", "업체번호", "업 체 명", "고객분류"}));
    // Three computed columns stand ahead of the other 34, so the company number is column 3. The
    // later tests read the visible companies with column(3) on that ground.
    EXPECT_EQ(m->columnCount(), 3 + 34);
    // The direct-mail choice in words, "오류" for what is none of them; company 4 takes no texts.
    EXPECT_EQ(f.column(1), QStringList({"사업", "제외", "본사", "모두", "오류"}));
    EXPECT_EQ(f.column(2), QStringList({"", "", "", "제외", ""}));
    // The order's column in yellow, the thirteenth in light blue.
    EXPECT_EQ(m->data(m->index(0, 4), Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 0));
    EXPECT_EQ(m->data(m->index(0, 12), Qt::BackgroundRole).value<QColor>(), QColor(0xDA, 0xED, 0xFA));
    EXPECT_EQ(w.findChild<QPushButton*>("BitBtnSeq")->toolTip(), "현재 커저위치의 관리번호를 변경합니다.");
}

TEST(CorpRegister, SelectionsAndTheirEdges) {
    CorpRegister f;
    // An earlier run left its mark on company 2.
    {
        DataSet ds;
        OpenZNC(f.data(), ds, true, false);
        // A record number, not a company number; the two agree because the fixture appends
        // companies 1 to 5 in order.
        ds.go(2);
        ds.change([](DataSet& d) { d.setField("ZNM99", "0042"); });
    }
    f.open();
    EXPECT_EQ(f.column(0), QStringList({"", "", "", "", ""}));
    // A condition that matches nothing: an empty list and 0 selected, until F12.
    f.messages.clear();
    f.reg->MarkByFilter(" ( \"없는\" $ ZNM01 )");
    EXPECT_EQ(f.messages.texts(), QStringList({CorpRegister::selectedText(5, 0)}));
    EXPECT_EQ(f.reg->DBGrid1->model()->rowCount(), 0);
    // Under a condition the counter is a bare number of rows; without one it reads position /
    // total, as in "5 / 5" after F12.
    EXPECT_EQ(f.counter(), "0");
    pressKey(f.reg.get(), Qt::Key_F12);
    EXPECT_EQ(f.reg->DBGrid1->model()->rowCount(), 5);
    EXPECT_EQ(f.counter(), "5 / 5");
    // The register works with a mark of its own that differs from the leftover "0042". Company 2
    // would otherwise show up as selected here although nobody marked it in this run.
    EXPECT_NE(f.reg->Mark(), "0042");
    EXPECT_EQ(f.column(0), QStringList({"", "", "", "", ""}));
    // Space on the last row marks it and stays there; again unmarks it.
    f.go(5);
    f.space();
    EXPECT_EQ(f.current(), "5");
    EXPECT_EQ(f.marked(), QStringList({"5"}));
    EXPECT_EQ(f.reg->MarkedCount(), 1);
    f.space();
    EXPECT_EQ(f.marked(), QStringList());
    EXPECT_EQ(f.reg->MarkedCount(), 0);
    // A condition marks its companies and shows only them.
    f.messages.clear();
    // The marks set by Space are gone by now, so 1, 2 and 4 owe theirs to the condition alone.
    // They are the class A companies, 3 of 5 in the message.
    f.reg->MarkByFilter(" ( ZNM04 = \"A\" )");
    EXPECT_EQ(f.messages.texts(), QStringList({CorpRegister::selectedText(5, 3)}));
    EXPECT_EQ(f.marked(), QStringList({"1", "2", "4"}));
    EXPECT_EQ(f.column(3), QStringList({"1", "2", "4"}));
    EXPECT_EQ(f.counter(), "3");
}

TEST(CorpRegister, GroupActionsHandOverTheMarkedWithinTheCondition) {
    CorpRegister f;
    f.open();
    // Runs both group actions and compares what they handed over, then the register's own state.
    // The rows are recorded during the call, while the query and the position are read after it,
    // so an action that narrows the table for its receiver has to put both back. The ASSERT guards
    // the indexing of handed and leaves only this lambda when it fails, not the whole test.
    const auto check = [&](const QStringList& rows, const QString& query, const QString& at) {
        f.handed.clear();
        f.reg->SendTexts();
        f.reg->SendMails();
        ASSERT_EQ(f.handed.size(), 3);
        EXPECT_EQ(f.handed[0].what, "sms A");
        EXPECT_EQ(f.handed[0].rows, rows);
        // Joined from six request fields; the trailing comma means the last one, the message, is
        // handed over empty.
        EXPECT_EQ(f.handed[0].fields, "ZNM05,ZNM49,ZNC18,ZNM13,ZNM12,");
        EXPECT_EQ(f.handed[1].what, "sms show");
        EXPECT_EQ(f.handed[2].what, "mail A");
        EXPECT_EQ(f.handed[2].rows, rows);
        EXPECT_EQ(f.handed[2].fields, "ZNM01,ZNM18");
        EXPECT_EQ(f.table().query(), query);
        EXPECT_EQ(f.current(), at);
    };
    f.go(3);
    // With nothing marked the group is every company. Company 4 is among them although it takes no
    // texts: the register does not drop it, it only passes the name of the flag field, ZNM49,
    // along.
    check({"1", "2", "3", "4", "5"}, "", "3");
    f.messages.clear();
    f.reg->MarkByFilter(" ( ZNM04 = \"A\" )");
    // Kept before the marks change, because both hand-overs and the label run must leave exactly
    // this query on the table.
    const QString condition = f.reg->Condition();
    f.go(2);
    f.space(); // unmarked: 1 and 4 remain
    // Company 4 is still marked, so the position checked afterwards is a row that belongs to the
    // handed group.
    f.go(4);
    check({"1", "4"}, condition, "4");
    // The labels take every company in view and filter on the mark themselves.
    f.handed.clear();
    f.reg->PrintLabels();
    ASSERT_EQ(f.handed.size(), 1);
    EXPECT_EQ(f.handed[0].rows, QStringList({"1", "2", "4"}));
    EXPECT_EQ(f.handed[0].fields, "ZNM99 = \"" + f.reg->Mark() +
                                      "\",ZNM39,ZNM21,ZNM22,ZNM23,ZNM31,ZNM32,ZNM33,ZNM01,ZNC19,ZNM05,ZNC08,ZNC18");
    EXPECT_EQ(f.table().query(), condition);
}

TEST(CorpRegister, DeletingTheOnlyCompanyLeavesAnEmptyListAndItsAuditRow) {
    CorpRegister f;
    {
        DataSet ds;
        OpenZNC(f.data(), ds, true, false);
        for (int n = 2; n <= 5; ++n) {
            // Going by record number works here because removing a record does not renumber those
            // after it.
            ds.go(n);
            ds.lock();
            ds.remove();
            ds.unlock();
        }
    }
    f.open();
    EXPECT_EQ(f.counter(), "1 / 1");
    // The answer has to be waiting before the key is pressed, since the question is asked and
    // answered inside pressKey.
    f.messages.answer(true);
    pressKey(f.reg.get(), Qt::Key_F4);
    EXPECT_EQ(f.messages.texts(),
              QStringList({"확실히 삭제하겠습니까 ?\r\r삭제를 할 경우 고객자료만 삭제되고 관련된\r정보는 변동이 없습니다.\r\r"}));
    EXPECT_EQ(f.reg->DBGrid1->model()->rowCount(), 0);
    EXPECT_EQ(f.events(), QStringList({"ZNC|삭제|" + corpNo(1)}));
    // Cleared so that the second F4 shows its own text only: on an empty list it stops at the
    // notice and never asks for confirmation.
    f.messages.clear();
    pressKey(f.reg.get(), Qt::Key_F4);
    EXPECT_EQ(f.messages.texts(), QStringList({"삭제할 자료가 없습니다.\r\r확인 후 다시 작업바랍니다."}));
}

TEST(CorpRegister, F7OpensTheCardUnlessTheCardIsBusy) {
    CorpRegister f;
    TFormCorpMain card;
    card.setObjectName("FormCorpMain");
    // F7 works on the card found here, so its visibility and its table can be checked directly on
    // this instance.
    WindowRegistry::instance().add(&card);
    card.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&card));
    // Parks the card on a company other than the register's 3, so a refused F7 (still 1) can be
    // told from one that moved the card.
    card.GoToRecord(1);
    f.open();
    f.go(3);
    pressKey(f.reg.get(), Qt::Key_F7);
    EXPECT_EQ(f.messages.texts(), QStringList({"{ 업체관리-업체자료 고객관리 } 창에서 하던 작업을 마무리 하시고\r\r창을 "
                                               "닫으셔야 합니다. 창이 닫힌 상태에서만 이 기능을 지원합니다."}));
    EXPECT_EQ(xTrim(card.table()->field("ZNM05")), "1");
    card.hide();
    f.messages.clear();
    activate(f.reg.get());
    pressKey(f.reg.get(), Qt::Key_F7);
    EXPECT_EQ(f.messages.count(), 0);
    EXPECT_TRUE(card.isVisible());
    EXPECT_EQ(xTrim(card.table()->field("ZNM05")), "3");
    // Opened for the register, the card follows the next F7.
    f.go(5);
    activate(f.reg.get());
    pressKey(f.reg.get(), Qt::Key_F7);
    // The card is visible here just as it was in the refused case. What differs is that the
    // register itself opened it, and such a card does not count as busy.
    EXPECT_EQ(f.messages.count(), 0);
    EXPECT_EQ(xTrim(card.table()->field("ZNM05")), "5");
    card.close();
}

TEST(CorpRegister, F2MovesTheLinksAndF3LogsTheRunOnceAndEachCompany) {
    CorpRegister f;
    // A link key is the company number padded to ten places plus "C". Renumbering 1 to 9 must
    // change the number and keep both the padding and the suffix.
    f.add(OpenZNLST, {{"ZNLST01", corpNo(1) + "C"}, {"ZNLST02", "2026.12.01"}});
    f.add(OpenZNREL, {{"ZNREL01", corpNo(4) + "C"}});
    f.open();
    f.go(1);
    // Set up before the key press, because the dialog is modal and has to be filled in and closed
    // while F2 is still being handled.
    whenModalOf<TFormChangeNo>([](TFormChangeNo* d) {
        d->xEditNewNo->SetText(QString());
        typeText(d->xEditNewNo, "9");
        pressKey(d, Qt::Key_F12);
    });
    pressKey(f.reg.get(), Qt::Key_F2);
    EXPECT_EQ(f.rows(OpenZNLST, {"ZNLST01"}), QStringList({corpNo(9) + "C"}));
    EXPECT_EQ(f.events(), QStringList({"ONE|변경|" + corpNo(1)}));

    f.go(3);
    f.messages.clear();
    whenModalOf<TFormChangeNoAuto>([](TFormChangeNoAuto* d) {
        typeText(d->xEditNewNo, "30");
        pressKey(d, Qt::Key_F12);
    });
    pressKey(f.reg.get(), Qt::Key_F3);
    // From company 3 on in name order: 3, 4 and 5.
    EXPECT_EQ(f.rows(OpenZNC, {"ZNM05"}).replaceInStrings(" ", ""), QStringList({"9", "2", "30", "31", "32"}));
    EXPECT_EQ(f.rows(OpenZNREL, {"ZNREL01"}), QStringList({corpNo(31) + "C"}));
    const QStringList events = f.events();
    EXPECT_EQ(events.filter("ALL|").size(), 1);
    // One row from the F2 change plus three from the F3 run. The run's single ALL row comes right
    // after the F2 row and carries the old number of the company it started from.
    EXPECT_EQ(events.filter("ONE|").size(), 4);
    EXPECT_EQ(events.value(1), "ALL|자동|" + corpNo(3));
}

TEST(CorpRegister, TheSortDialogShowsTheOrderAndAKeyChoosesAndCloses) {
    CorpRegister f;
    DataSet corps;
    OpenZNC(f.data(), corps, false, false);
    corps.setOrder(9);
    TFormCorpSort sort;
    sort.setTable(&corps);
    bool closedByKey = false;
    // Queued before exec(), so it runs inside the dialog's own event loop.
    QTimer::singleShot(0, [&] {
        activate(&sort);
        // Choices count from 0 and orders from 1: order 9 shows as item 8, and the key 3 sets
        // order 3.
        EXPECT_EQ(sort.selectedItem(), 8);
        EXPECT_EQ(sort.choiceCount(), 9);
        pressKey(&sort, Qt::Key_3);
        closedByKey = !sort.isVisible();
        // Without this a key that fails to close the dialog would leave exec() waiting forever
        // instead of failing the test.
        if (sort.isVisible()) sort.reject();
    });
    sort.exec();
    EXPECT_TRUE(closedByKey);
    EXPECT_EQ(corps.order(), 3);
    EXPECT_EQ(corps.tagName(corps.order()), "ZNM05");
}

TEST(CorpRegister, TheCardsAllRecordsViewLeavesTheCardOnTheChosenCompany) {
    CorpRegister f;
    TFormCorpMain card;
    qb::company::linkCorpCard(card);
    card.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&card));
    EXPECT_TRUE(card.ButtonSort->isEnabled());
    EXPECT_TRUE(card.ButtonPrint->isEnabled());
    card.GoToRecord(1);
    whenModalOf<TFormCorpAll>([](TFormCorpAll* all) {
        EXPECT_EQ(xTrim(all->table()->field("ZNM05")), "1");
        all->GoToRecord(4);
        // Leaving with Escape still carries the position back; it does not return the card to
        // company 1.
        pressKey(all, Qt::Key_Escape);
    });
    pressKey(&card, Qt::Key_F7);
    EXPECT_EQ(xTrim(card.table()->field("ZNM05")), "4");
    // The table alone is not enough: the card's boxes must be refilled from the new record as
    // well.
    EXPECT_EQ(card.Box("ZNM01")->Text().trimmed(), "사아전자");
    card.close();
}

// ---------------------------------------------------------------- conditions

namespace {

// The values index the condition list and the dialog's TickBoxes and FromBoxes, and the filter's
// clauses follow the same order. CorpScopeRows must stay last, since it gives the list its size of
// 7.
enum CorpScopeRow { Number, Name, Group, Code, Date, Unit, Head, CorpScopeRows };

QList<TScopeCondition> corpTicked(const QList<std::pair<CorpScopeRow, TScopeCondition>>& rows) {
    QList<TScopeCondition> c(CorpScopeRows);
    // The binding is a copy, so ticking the condition leaves the caller's list alone. Rows that
    // are not named keep a default, unticked condition.
    for (auto [row, condition] : rows) {
        condition.ticked = true;
        c[row] = condition;
    }
    return c;
}

TScopeCondition corpText(const QString& from, const QString& to = {}) {
    TScopeCondition c;
    c.from = from;
    c.to = to;
    return c;
}

} // namespace

TEST(CorpScope, TickedConditionsMakeTheFilter) {
    // Numbers are compared as text, hence the padding to ten places: unpadded, "5" would sort
    // after "20" and the range 5 to 20 would be empty. The last case lists its rows in reverse to
    // show that the clauses come out in row order, not in the order given.
    struct Case {
        const char* what;
        QList<std::pair<CorpScopeRow, TScopeCondition>> rows;
        QString filter;
    } cases[] = {
        {"nothing ticked", {}, ".T."},
        {"a name part", {{Name, corpText(" 상사 ")}}, " ( \"상사\" $ ZNM01 )"},
        {"numbers 5 to 20", {{Number, corpText("5", "20")}},
         " ( ZNM05 >= \"         5\" ) .and. ( ZNM05 <= \"        20\")"},
        // A typed quote cannot end the literal: it is dropped.
        {"a double quote typed", {{Name, corpText("가\"나")}}, " ( \"가나\" $ ZNM01 )"},
        {"every row in order",
         {{Head, corpText("성남")}, {Unit, corpText("역삼")}, {Date, corpText("2026.01.01", "2026.03.31")},
          {Code, corpText("K1")}, {Group, corpText("A")}, {Name, corpText("상사")}, {Number, corpText("1", "9")}},
         " ( ZNM05 >= \"         1\" ) .and. ( ZNM05 <= \"         9\") .and. ( \"상사\" $ ZNM01 ) .and. "
         "( ZNM04 = \"A\" ) .and. ( ZNC06 = \"K1\" ) .and. ( ZNM07 >= \"2026.01.01\" ) .and. "
         "( ZNM07 <= \"2026.03.31\") .and. ( \"역삼\" $ ZNM22 ) .and. ( \"성남\" $ ZNM32 )"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(TFormCorpScope::FilterOf(corpTicked(c.rows)), c.filter);
    }
    // The filter selects in the register what it says.
    CorpRegister f;
    f.open();
    f.reg->MarkByFilter(TFormCorpScope::FilterOf(corpTicked({{Name, corpText("상사")}})));
    EXPECT_EQ(f.marked(), QStringList({"1", "3"}));
    // An empty list, not seven unticked rows, must also give ".T.", which holds for every record.
    // All five being marked shows too that the previous condition no longer limits the view.
    f.reg->MarkByFilter(TFormCorpScope::FilterOf({}));
    EXPECT_EQ(f.marked().size(), 5);
}

TEST(CorpScope, CancelKeepsTheInputsAndEnterInTheBlankClassPicksFromItsList) {
    CorpRegister f;
    // The class list holds two entries.
    {
        DataSet with;
        OpenZNWITH(f.data(), with, true, false);
        for (const char* entry : {"도매", "소매"})
            with.append([entry](DataSet& d) { d.setField("ZNM04", QString::fromUtf8(entry)); });
    }
    {
        TFormCorpScope scope;
        QTimer::singleShot(0, [&] {
            activate(&scope);
            EXPECT_EQ(scope.FromBoxes[Name]->Text(), ""); // "_" on a first use shows empty
            scope.TickBoxes[Name]->setChecked(true);
            scope.FromBoxes[Name]->SetText("상사");
            // Enter in the blank class box: the list, its second entry picked.
            whenModalOf<TFormZNTable>([](TFormZNTable* t) {
                // The list opens on its first entry, so one Down reaches 소매. The key goes to the
                // widget with the focus, whereas Return goes to the dialog.
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
                pressKey(t, Qt::Key_Return);
            });
            scope.FromBoxes[Group]->setFocus();
            QTest::keyClick(scope.FromBoxes[Group], Qt::Key_Return);
            EXPECT_EQ(scope.FromBoxes[Group]->Text().trimmed(), "소매");
            pressKey(&scope, Qt::Key_Escape);
        });
        EXPECT_EQ(scope.exec(), TFormCorpScope::ResultCancel);
    }
    // Read after the cancelled dialog is gone: the tick is kept under C plus the field name and
    // the input under F plus the field name, and a new dialog starts from them.
    const qb::IniFile ini(xProgramLogFile("ZNSCOPE.INI"));
    EXPECT_EQ(ini.readString("CORPSCOPE", "CZNM01"), "Y");
    EXPECT_EQ(ini.readString("CORPSCOPE", "FZNM01"), "상사");
    TFormCorpScope again;
    QTimer::singleShot(0, [&] {
        EXPECT_TRUE(again.TickBoxes[Name]->isChecked());
        EXPECT_EQ(again.FromBoxes[Name]->Text(), "상사");
        EXPECT_EQ(again.FromBoxes[Group]->Text().trimmed(), "소매");
        pressKey(&again, Qt::Key_F12);
    });
    EXPECT_EQ(again.exec(), TFormCorpScope::ResultOK);
    // The class box still holds 소매, but its row was never ticked, so it adds no clause.
    EXPECT_EQ(again.Filter, " ( \"상사\" $ ZNM01 )");
}
