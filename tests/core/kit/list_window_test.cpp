// The list window pattern, driven through the sample window with the keys alone.
#include "kit_test_util.h"
#include "sample_list_window.h"

#include "common/tempdir.h"
#include "core/kit/xMessage.h"
#include "platform/ini/inifile.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QToolButton>

#include "core/kit/error.h"

using namespace qb::kit;

namespace {

QString gridText(TFormSampleGood& w, int row, int column) {
    return w.Grid->model()->data(w.Grid->model()->index(row, column)).toString();
}

struct SampleFixture : ::testing::Test {
    ProgramDirFixture dir;
    MessageScript messages;
    std::unique_ptr<MemoryTable> table = makeGoodsTable();
};

} // namespace

TEST_F(SampleFixture, NewChangeDeleteSearchSortAndEscWithTheKeysAlone) {
    TFormSampleGood w(table.get());
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    ASSERT_EQ(w.opens, 1);
    EXPECT_EQ(w.state(), ListState::Browse);
    EXPECT_EQ(w.Entry->title(), QStringLiteral("자료조회"));
    EXPECT_EQ(w.EditCode->text(), QStringLiteral("001")); // starts on the first record
    EXPECT_EQ(w.Counter->text(), QStringLiteral("1 / 3"));
    EXPECT_TRUE(w.CheckSoldOut->isChecked() == false);
    EXPECT_FALSE(w.button(ListButton::Save)->isEnabled());

    // New: F2, type, F12.
    pressKey(&w, Qt::Key_F2);
    EXPECT_EQ(w.state(), ListState::New);
    EXPECT_EQ(w.Entry->title(), QStringLiteral("신규입력"));
    EXPECT_TRUE(w.EditCode->hasFocus());
    EXPECT_EQ(w.EditPrice->Text(), QStringLiteral("         0"));
    EXPECT_FALSE(w.Grid->isEnabled());
    EXPECT_FALSE(w.button(ListButton::Delete)->isEnabled());
    typeText(w.EditCode, QStringLiteral("004"));
    typeText(w.EditName, QStringLiteral("양파"));
    w.EditPrice->SetText(QStringLiteral("9,500"));
    w.CheckSoldOut->setChecked(true);
    pressKey(&w, Qt::Key_F4); // no other key acts while editing
    EXPECT_EQ(messages.count(), 0);
    pressKey(&w, Qt::Key_F12);
    EXPECT_EQ(w.state(), ListState::Browse);
    ASSERT_EQ(table->recCount(), 4);
    EXPECT_EQ(table->value(4, QStringLiteral("CODE02")), QStringLiteral("양파            ").left(14));
    EXPECT_EQ(table->value(4, QStringLiteral("CODE03")).trimmed(), QStringLiteral("9500"));
    EXPECT_EQ(table->value(4, QStringLiteral("CODE04")), QStringLiteral("품절  "));
    EXPECT_EQ(table->lockedCount(), 0);
    EXPECT_EQ(table->commits(), 1);
    EXPECT_EQ(w.Grid->model()->rowCount(), 4);
    EXPECT_EQ(gridText(w, 3, 2), QStringLiteral("9,500"));
    EXPECT_EQ(w.Counter->text(), QStringLiteral("4 / 4"));

    // Change: F3 on the record shown, F12.
    pressKey(&w, Qt::Key_F3);
    EXPECT_EQ(w.Entry->title(), QStringLiteral("자료수정"));
    w.EditName->clear();
    typeText(w.EditName, QStringLiteral("햇양파"));
    pressKey(&w, Qt::Key_F12);
    EXPECT_EQ(table->value(4, QStringLiteral("CODE02")).trimmed(), QStringLiteral("햇양파"));
    EXPECT_EQ(table->recCount(), 4);

    // Esc in an edit state cancels; nothing is written.
    pressKey(&w, Qt::Key_F3);
    typeText(w.EditName, QStringLiteral("XXX"));
    pressKey(&w, Qt::Key_Escape);
    EXPECT_EQ(w.state(), ListState::Browse);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.EditName->text(), QStringLiteral("햇양파"));

    // Delete: the window's own question; no keeps the record, yes deletes it.
    messages.answers({false, true});
    pressKey(&w, Qt::Key_F4);
    EXPECT_FALSE(table->isDeleted(4));
    pressKey(&w, Qt::Key_F4);
    EXPECT_TRUE(table->isDeleted(4));
    EXPECT_EQ(messages.texts(), (QStringList{QStringLiteral("004 / 햇양파\r\r확실히 삭제하겠습니까?"),
                                             QStringLiteral("004 / 햇양파\r\r확실히 삭제하겠습니까?")}));
    EXPECT_EQ(w.Grid->model()->rowCount(), 3);
    EXPECT_EQ(w.EditCode->text(), QStringLiteral("003")); // the record before it is current now
    EXPECT_EQ(w.Counter->text(), QStringLiteral("3 / 3")); // the live rows, the deleted one not counted

    // Search: F5 goes to what the search box names.
    w.EditSeek->setText(QStringLiteral("002"));
    pressKey(&w, Qt::Key_F5);
    EXPECT_EQ(w.EditName->text(), QStringLiteral("곶감"));
    EXPECT_EQ(w.EditPrice->Text(), QStringLiteral("    35,000"));
    EXPECT_TRUE(w.CheckSoldOut->isChecked());
    EXPECT_EQ(w.Grid->currentIndex().row(), 1);

    // Sort: F6, then "2" in the dialog chooses the name order and closes it.
    whenModal([](QWidget* d) { QTest::keyClick(d, '2'); });
    pressKey(&w, Qt::Key_F6);
    EXPECT_EQ(table->order(), 2);
    EXPECT_EQ(w.EditName->text(), QStringLiteral("곶감")); // still on the same record
    EXPECT_EQ(w.Grid->currentIndex().row(), 0);            // 곶감 < 김 < 절임배추
    EXPECT_EQ(w.Grid->model()->data(w.Grid->model()->index(0, 1), Qt::BackgroundRole).value<QColor>(),
              kSortColumnColor);

    // Esc in browse closes the window; its table is closed with it.
    pressKey(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.closes, 1);
    EXPECT_EQ(w.table(), nullptr);
    EXPECT_EQ(messages.unanswered(), 0);
}

// As an operator types: a click into the amount that shows "0", the figure,
// and F12 without leaving the box. The save stores the number typed, after
// what leaving the box does.
TEST_F(SampleFixture, AClickedAmountTakesTheTypedNumberAndF12LeavesTheBoxFirst) {
    TFormSampleGood w(table.get());
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    int exits = 0;
    w.EditPrice->OnExit = [&] {
        ++exits;
        w.EditName->setText(w.EditName->text() + QStringLiteral(" 1kg"));
    };
    pressKey(&w, Qt::Key_F2);
    typeText(w.EditCode, QStringLiteral("004"));
    typeText(w.EditName, QStringLiteral("양파"));
    ASSERT_EQ(w.EditPrice->Text(), QStringLiteral("         0"));
    // The click lands left of the "0", among the blanks.
    QTest::mouseClick(w.EditPrice, Qt::LeftButton, {}, QPoint(6, w.EditPrice->height() / 2));
    ASSERT_TRUE(w.EditPrice->hasFocus());
    EXPECT_EQ(w.EditPrice->selectedText(), w.EditPrice->text());
    typeText(w.EditPrice, QStringLiteral("7000"));
    pressKey(&w, Qt::Key_F12);
    ASSERT_EQ(w.state(), ListState::Browse);
    ASSERT_EQ(table->recCount(), 4);
    EXPECT_EQ(table->value(4, QStringLiteral("CODE03")).trimmed(), QStringLiteral("7000"));
    EXPECT_EQ(table->value(4, QStringLiteral("CODE02")).trimmed(), QStringLiteral("양파 1kg"));
    EXPECT_GE(exits, 1);
}

TEST_F(SampleFixture, PositionGridLayoutAndSortOrderSurviveACloseAndReopen) {
    {
        TFormSampleGood w(table.get());
        w.show();
        EXPECT_EQ(w.pos(), QPoint(2, 100));
        w.move(70, 80);
        w.resize(900, 500);
        w.Grid->horizontalHeader()->moveSection(1, 0);
        w.Grid->horizontalHeader()->resizeSection(2, 150);
        table->setOrder(2);
        pressKey(&w, Qt::Key_Escape);
        ASSERT_FALSE(w.isVisible());
        // The same window shown again (windows that live for the run are only hidden).
        w.show();
        EXPECT_EQ(w.pos(), QPoint(70, 80));
        EXPECT_EQ(w.opens, 2);
        pressKey(&w, Qt::Key_Escape);
    }
    TFormSampleGood again(table.get());
    table->setOrder(1);
    again.show();
    EXPECT_EQ(again.pos(), QPoint(70, 80));
    EXPECT_EQ(again.size(), QSize(900, 500));
    const QHeaderView* h = again.Grid->horizontalHeader();
    EXPECT_EQ(again.Grid->columns()[h->logicalIndex(0)].field, QStringLiteral("CODE02"));
    EXPECT_EQ(h->sectionSize(2), 150);
    EXPECT_EQ(table->order(), 2);
    EXPECT_EQ(again.Grid->model()->data(again.Grid->model()->index(0, 1), Qt::BackgroundRole).value<QColor>(),
              kSortColumnColor);
}

TEST_F(SampleFixture, ButtonsFollowTheUserRights) {
    qb::paths::makeDir(dir.path(QStringLiteral("LOG")));
    // Login on: the rights of ZNSTRING.INI [PASS] count; a lower-case n denies.
    qb::paths::makeDir(qb::paths::join(xServerName(), QStringLiteral("LOG")));
    qb::IniFile(xDataLogFile(QStringLiteral("ZNUSER.INI")))
        .writeString(QStringLiteral("PASS"), QStringLiteral("PassNoUse"), QStringLiteral("N"));
    qb::IniFile pass(dir.path(QStringLiteral("LOG/ZNSTRING.INI")));
    pass.writeString(QStringLiteral("PASS"), QStringLiteral("REP"), QStringLiteral("n"));
    pass.writeString(QStringLiteral("PASS"), QStringLiteral("DEL"), QStringLiteral("N"));

    TFormSampleGood w(table.get());
    w.show();
    EXPECT_TRUE(w.button(ListButton::New)->isEnabled());
    EXPECT_FALSE(w.button(ListButton::Change)->isEnabled());
    EXPECT_FALSE(w.button(ListButton::Delete)->isEnabled());
    EXPECT_TRUE(w.button(ListButton::Sort)->isEnabled());
    pressKey(&w, Qt::Key_F3);
    pressKey(&w, Qt::Key_F4);
    EXPECT_EQ(w.state(), ListState::Browse);
    EXPECT_EQ(messages.count(), 0);
    pressKey(&w, Qt::Key_F2);
    EXPECT_EQ(w.state(), ListState::New);
    pressKey(&w, Qt::Key_Escape);
    // Back in browse the rights are applied again.
    EXPECT_FALSE(w.button(ListButton::Change)->isEnabled());
}

TEST_F(SampleFixture, ALockHeldByAnotherUserAbandonsTheSaveAndKeepsTheInput) {
    TFormSampleGood w(table.get());
    w.show();
    table->setLockedByOther(1, true);
    pressKey(&w, Qt::Key_F3);
    w.EditName->setText(QStringLiteral("돌김"));
    pressKey(&w, Qt::Key_F12);
    EXPECT_EQ(messages.texts(), QStringList{qb::recordLockFailureText()});
    EXPECT_EQ(w.state(), ListState::Change);
    EXPECT_EQ(w.EditName->text(), QStringLiteral("돌김"));
    EXPECT_EQ(table->value(1, QStringLiteral("CODE02")).trimmed(), QStringLiteral("김"));

    // Once the other user lets go, the same save goes through.
    table->setLockedByOther(1, false);
    pressKey(&w, Qt::Key_F12);
    EXPECT_EQ(w.state(), ListState::Browse);
    EXPECT_EQ(table->value(1, QStringLiteral("CODE02")).trimmed(), QStringLiteral("돌김"));
    EXPECT_EQ(table->lockedCount(), 0);
}

TEST_F(SampleFixture, AnEmptyTableHasNothingToChangeOrDelete) {
    auto empty = std::make_unique<MemoryTable>(
        QList<MemoryTable::Field>{{QStringLiteral("CODE01"), 3},
                                  {QStringLiteral("CODE02"), 14},
                                  {QStringLiteral("CODE03"), 9, 'N'},
                                  {QStringLiteral("CODE04"), 4}},
        QList<MemoryTable::Tag>{{QStringLiteral("CODE01"), {QStringLiteral("CODE01")}}});
    TFormSampleGood w(empty.get());
    w.show();
    EXPECT_EQ(w.Counter->text(), QStringLiteral("0 / 0"));
    pressKey(&w, Qt::Key_F3);
    EXPECT_EQ(w.state(), ListState::Browse);
    pressKey(&w, Qt::Key_F4);
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral("삭제할 자료가 없습니다.\r\r확인 후 다시 작업바랍니다.")});
    EXPECT_EQ(empty->recCount(), 0);
    // The first record goes in as on any table.
    pressKey(&w, Qt::Key_F2);
    typeText(w.EditCode, QStringLiteral("001"));
    pressKey(&w, Qt::Key_F12);
    EXPECT_EQ(empty->recCount(), 1);
    EXPECT_EQ(w.Grid->model()->rowCount(), 1);
}

TEST_F(SampleFixture, TheNavigatorAndTheGridMoveTheRecordShown) {
    TFormSampleGood w(table.get());
    w.show();
    auto* last = w.findChild<QToolButton*>(QStringLiteral("NavLast"));
    ASSERT_NE(last, nullptr);
    QTest::mouseClick(last, Qt::LeftButton);
    EXPECT_EQ(w.EditCode->text(), QStringLiteral("003"));
    EXPECT_EQ(w.Grid->currentIndex().row(), 2);
    QTest::mouseClick(w.findChild<QToolButton*>(QStringLiteral("NavPrior")), Qt::LeftButton);
    EXPECT_EQ(w.EditCode->text(), QStringLiteral("002"));
    w.Grid->setFocus();
    QTest::keyClick(w.Grid, Qt::Key_Up);
    EXPECT_EQ(w.EditCode->text(), QStringLiteral("001"));
    EXPECT_EQ(w.Counter->text(), QStringLiteral("1 / 3"));
    pressKey(&w, Qt::Key_F2);
    EXPECT_FALSE(w.findChild<QWidget*>(QStringLiteral("DBNavigator1"))->isEnabled());
}
