// The order-status window and the four code-table windows, driven offscreen
// with keys on real tables.
#include "../orders_support.h"

#include "core/excel/TFormDBF2Excel.h"
#include "core/kit/TxGrid.h"
#include "core/kit/kit_test_util.h"
#include "core/kit/xEdit.h"
#include "orders/codes/TFormQBBank.h"
#include "orders/codes/TFormQBCorp.h"
#include "orders/codes/TFormQBGood.h"
#include "orders/codes/TFormQBPart.h"
#include "orders/codes/TFormQBStat.h"
#include "orders/codes/TStatTable.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

using namespace qb::kit;
using namespace qb::orders;

namespace {

// Each instance gives a test its own empty tables, with message answers queued beforehand and the
// asked texts recorded. Declare it before the window under test: locals are destroyed in reverse
// order, so the tables then outlive the window.
struct Windows : TablesFixture {
    MessageScript messages;
    Windows() {
        for (auto t : {u"QBS", u"QBG", u"QBC", u"QBB", u"QBP"})
            create(t);
    }
    // Rows of a table in record order: the named fields, trailing blanks dropped, joined by "|".
    QStringList rows(void (*open)(const QString&, DataSet&, bool, bool), const QStringList& fields) {
        DataSet ds;
        open(data(), ds, false, false);
        // Order 0 walks the records as they were appended, not by number. Tests rely on it: last()
        // is the record added last, and the renumbering test sees its rows in the order it added
        // them.
        ds.setOrder(0);
        QStringList out;
        for (ds.goTop(); !ds.eof(); ds.skip(1)) {
            QStringList values;
            // Only trailing blanks go. Numeric fields keep their leading blanks, so expected
            // values must include them, as in "     9500" for a price.
            for (const QString& f : fields)
                values << xTrimRight(ds.field(f));
            out << values.join('|');
        }
        return out;
    }
    // Writes a record straight to the table, past any window. No number is filled or proposed
    // here, so a test can plant blank, duplicate or unordered numbers. Fields not named stay as
    // append leaves them.
    void add(void (*open)(const QString&, DataSet&, bool, bool), const Fields& fields) {
        DataSet ds;
        open(data(), ds, true, false);
        ds.append([&](DataSet& d) {
            for (const auto& [f, v] : fields)
                d.setField(f, v);
        });
    }
};

} // namespace

// One window goes through new, change, cancel and delete on the same table, so each step depends
// on the rows the steps before it left.
TEST(OrderStatusWindow, NewChangeDeleteWithItsOwnQuestion) {
    Windows f;
    TFormQBStat w;
    w.show();
    // hasFocus() is true only in an active window, so the focus checks below would fail without
    // this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    EXPECT_EQ(w.windowTitle(), " 테이블:상태분류");
    EXPECT_EQ(w.GroupBoxInput->title(), "자료조회");
    EXPECT_TRUE(w.DBGrid1->isColumnHidden(3) && w.DBGrid1->isColumnHidden(4));

    // The first row of an empty table is proposed "0001".
    pressKey(&w, Qt::Key_F2);
    EXPECT_EQ(w.GroupBoxInput->title(), "신규입력");
    EXPECT_EQ(w.xEditSeq->Text(), "0001");
    EXPECT_TRUE(w.xEditSeq->hasFocus());
    pressKey(&w, Qt::Key_Return);
    typeText(w.xEditStat, "접수");
    pressKey(&w, Qt::Key_Return);
    typeText(w.xEditBigo, "배송제외");
    // The colours are stored as decimal text, right-aligned in ten places: 0xC0FFFF becomes "
    // 12648447" and 0x800000 becomes "   8388608".
    w.SetSampleColors(0xC0FFFF, 0x800000);
    pressKey(&w, Qt::Key_F12);
    EXPECT_EQ(w.state(), ListState::Browse);
    EXPECT_EQ(f.rows(OpenQBS, {"SEQ", "STAT", "BIGO", "COLOR", "FCOLOR"}),
              QStringList({"0001|접수|배송제외|  12648447|   8388608"}));

    // "7" typed as the number is stored "0007".
    pressKey(&w, Qt::Key_F2);
    EXPECT_EQ(w.xEditSeq->Text(), "0002");
    typeText(w.xEditSeq, "7");
    pressKey(&w, Qt::Key_Return);
    EXPECT_EQ(w.xEditSeq->Text(), "0007");
    typeText(w.xEditStat, "입금");
    pressKey(&w, Qt::Key_F12);
    EXPECT_EQ(f.rows(OpenQBS, {"SEQ", "STAT"}), QStringList({"0001|접수", "0007|입금"}));
    // The row just saved is the current one, which is why the F3 below changes "입금" without moving
    // first.
    EXPECT_EQ(w.LabelCount->text(), "2 / 2");

    // Change the current row (the new one), then cancel a change.
    pressKey(&w, Qt::Key_F3);
    EXPECT_EQ(w.GroupBoxInput->title(), "자료수정");
    typeText(w.xEditBigo, "입금상태");
    pressKey(&w, Qt::Key_F12);
    EXPECT_EQ(f.rows(OpenQBS, {"STAT", "BIGO"}).last(), "입금|입금상태");
    pressKey(&w, Qt::Key_F3);
    typeText(w.xEditBigo, "XX");
    // Escape during a change only drops the input and shows the stored note again; the window
    // stays open.
    pressKey(&w, Qt::Key_Escape);
    EXPECT_EQ(w.xEditBigo->Text(), "입금상태");

    // Delete asks its own question: no keeps the row, yes deletes it.
    f.messages.answers({false, true});
    pressKey(&w, Qt::Key_F4);
    EXPECT_EQ(f.rows(OpenQBS, {"STAT"}).size(), 2);
    pressKey(&w, Qt::Key_F4);
    EXPECT_EQ(f.rows(OpenQBS, {"STAT"}), QStringList({"접수"}));
    const QString question = "입금 " + QString("입금상태").leftJustified(16) + "\r\r확실히 삭제하겠습니까?";
    // Both presses of F4 ask the same text. It carries the note padded with blanks, here four
    // characters and twelve blanks, so a trimmed note would not match.
    EXPECT_EQ(f.messages.texts(), QStringList({question, question}));

    // After "0009" comes "0010".
    f.add(OpenQBS, {{"SEQ", "0009"}, {"STAT", "완결"}});
    // The row was added past the window, so the list is read again before the next number is asked
    // for. The table now holds 0001 and 0009: the proposal follows the highest number, where
    // counting rows would give 0003.
    w.RefreshList();
    EXPECT_EQ(w.NextSeq(), "0010");
    // With no input under way, Escape closes the window instead of cancelling.
    pressKey(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

TEST(OrderStatusWindow, StatTableInSeqOrderWithItsLimits) {
    Windows f;
    // 0002 is added before 0001, so the word order checked below can only come from sorting by
    // SEQ.
    f.add(OpenQBS, {{"SEQ", "0002"}, {"STAT", "입금"}, {"COLOR", "255"}, {"FCOLOR", "16711680"}});
    f.add(OpenQBS, {{"SEQ", "0001"}, {"STAT", "접수"}});
    TStatTables t = LoadStatTable(f.data());
    EXPECT_EQ(StatWords(t), QStringList({"접수", "입금"}));
    // Trailing blanks in the word looked for do not matter. An unknown word gives a null pointer,
    // so a caller must test the result before using it, as this ASSERT does.
    ASSERT_NE(FindStat(t, "입금  "), nullptr);
    EXPECT_EQ(FindStat(t, "입금")->Color, 255u);
    EXPECT_EQ(FindStat(t, "입금")->FColor, 0xFF0000u);
    EXPECT_EQ(FindStat(t, "후불"), nullptr);
    // An entry named "EOF" follows the last status: two rows fill t[0] and t[1], and t[2] ends the
    // list.
    EXPECT_EQ(t[2].Stat, "EOF");

    // Brings the table to 120 rows, each new one named after its own number, so the entry at index
    // i is named i + 1 from index 2 on.
    for (int i = 3; i <= 120; ++i)
        f.add(OpenQBS, {{"SEQ", xIntToStrPad(i, 4, '0')}, {"STAT", QString::number(i)}});
    t = LoadStatTable(f.data());
    // Without a limit given, loading stops at 99 statuses although 120 are stored; t[98] is still
    // a real one, "99". With a limit of 98 the same place holds the "EOF" entry.
    EXPECT_EQ(StatWords(t).size(), 99);
    EXPECT_EQ(t[98].Stat, "99");
    t = LoadStatTable(f.data(), 98);
    EXPECT_EQ(StatWords(t).size(), 98);
    EXPECT_EQ(t[98].Stat, "EOF");
}

// The four windows share one base class, so the same key sequence runs on each; the cases hold
// what differs. Items store the number as typed ("5"), while the other three fill it to three
// digits ("005"). The questions include the padding blanks of the stored fields.
TEST(CodeTableWindows, NewChangeAndDeleteInEachWindow) {
    struct Case {
        std::function<TFormQBCode*()> make;
        void (*open)(const QString&, DataSet&, bool, bool);
        const char* caption;
        const char* typedSeq;
        const char* storedSeq;
        const char* name;
        const char* question;
    } cases[] = {
        {[] { return new TFormQBGood; }, OpenQBG, " 자료관리 > 품목등록", "5", "5", "절임배추",
         "5   / 절임배추      \r\r확실히 삭제하겠습니까?"},
        {[] { return new TFormQBCorp; }, OpenQBC, " 자료관리 > 소개처", "5", "005", "쇼핑몰",
         "쇼핑몰        \r\r확실히 삭제하겠습니까?"},
        {[] { return new TFormQBBank; }, OpenQBB, " 자료관리 > 계좌명", "7", "007", "농협",
         "농협      \r\r확실히 삭제하겠습니까?"},
        {[] { return new TFormQBPart; }, OpenQBP, " 자료관리 > 고객등급", "12", "012", "VIP",
         "VIP     \r\r확실히 삭제하겠습니까?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        // New tables for each case, so the counts "1 / 1" and "0 / 0" below start from an empty
        // table.
        Windows f;
        std::unique_ptr<TFormQBCode> w(c.make());
        // The window's own definition names the number and name fields, which lets the same checks
        // read four different tables.
        const QString seq = w->def().seqField, name = w->def().nameField;
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        EXPECT_EQ(w->windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(w->GroupBoxInput->title(), "자료조회");

        pressKey(w.get(), Qt::Key_F2);
        EXPECT_EQ(w->GroupBoxInput->title(), "신규입력");
        EXPECT_TRUE(w->xEditSeq->hasFocus());
        typeText(w->xEditSeq, c.typedSeq);
        pressKey(w.get(), Qt::Key_Return); // leaves the number: filled with "0" where the window does
        typeText(w->xEditName, c.name);
        pressKey(w.get(), Qt::Key_F12);
        EXPECT_EQ(w->state(), ListState::Browse);
        EXPECT_EQ(f.rows(c.open, {seq, name}), QStringList({QString(c.storedSeq) + "|" + c.name}));
        EXPECT_EQ(w->LabelCount->text(), "1 / 1");

        pressKey(w.get(), Qt::Key_F3);
        EXPECT_EQ(w->GroupBoxInput->title(), "자료수정");
        w->xEditName->SetText(QString(c.name) + "2");
        pressKey(w.get(), Qt::Key_F12);
        EXPECT_EQ(f.rows(c.open, {name}), QStringList({QString(c.name) + "2"}));
        w->xEditName->SetText(c.name);
        pressKey(w.get(), Qt::Key_F3);
        // Puts the original name back, because the delete question expected below quotes it
        // without the "2".
        w->xEditName->SetText(c.name);
        pressKey(w.get(), Qt::Key_F12);

        f.messages.answers({false, true});
        // The first answer is no and must leave the row; the second press gets yes and removes it.
        pressKey(w.get(), Qt::Key_F4);
        EXPECT_EQ(f.rows(c.open, {name}).size(), 1);
        pressKey(w.get(), Qt::Key_F4);
        EXPECT_TRUE(f.rows(c.open, {name}).isEmpty());
        EXPECT_EQ(f.messages.texts(), QStringList({c.question, c.question}));
        EXPECT_EQ(w->LabelCount->text(), "0 / 0"); // the deleted row is no row of the list
        pressKey(w.get(), Qt::Key_Escape);
        EXPECT_FALSE(w->isVisible());
    }
}

TEST(CodeTableWindows, ItemsKeepPriceAndSoldOutAndStartOnTheFirst) {
    Windows f;
    // Number 002 is added first, yet the window must open on 001. This window starts on the lowest
    // number, unlike the ones in the renumbering test, which start on the highest.
    f.add(OpenQBG, {{"QBG01", "002"}, {"QBG02", "곶감"}, {"QBG03", "35000"}, {"QBG04", "품절"}});
    f.add(OpenQBG, {{"QBG01", "001"}, {"QBG02", "김"}, {"QBG03", "12000"}});
    TFormQBGood w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    EXPECT_EQ(w.xEditName->Text(), "김");
    EXPECT_EQ(xTrim(w.xEditPrice->Text()), "12,000");
    EXPECT_FALSE(w.CheckBoxSoldOut->isChecked());
    // The items window offers no renumbering, so code working on the base class must check this
    // pointer for null.
    EXPECT_EQ(w.ActionRenumber, nullptr);
    pressKey(&w, Qt::Key_Down);
    EXPECT_EQ(w.xEditName->Text(), "곶감");
    EXPECT_TRUE(w.CheckBoxSoldOut->isChecked());

    pressKey(&w, Qt::Key_F2);
    EXPECT_EQ(xTrim(w.xEditPrice->Text()), "0");
    typeText(w.xEditSeq, "003");
    w.xEditName->SetText("양파");
    // A price typed with its thousands separator is accepted and stored as a plain number, "
    // 9500".
    w.xEditPrice->SetText("9,500");
    w.CheckBoxSoldOut->setChecked(true);
    pressKey(&w, Qt::Key_F12);
    EXPECT_EQ(f.rows(OpenQBG, {"QBG01", "QBG02", "QBG03", "QBG04"}).last(), "003|양파|     9500|품절");
    // Changing the price keeps the rest; unticking clears the mark.
    pressKey(&w, Qt::Key_F3);
    w.xEditPrice->SetText("10000");
    w.CheckBoxSoldOut->setChecked(false);
    pressKey(&w, Qt::Key_F12);
    // The cleared mark is a blank field, which trims to nothing and leaves the closing "|".
    EXPECT_EQ(f.rows(OpenQBG, {"QBG01", "QBG02", "QBG03", "QBG04"}).last(), "003|양파|    10000|");
    EXPECT_EQ(f.messages.count(), 0);
    pressKey(&w, Qt::Key_Escape);
}

TEST(CodeTableWindows, RenumberingATableWhoseNumbersAreOutOfOrder) {
    struct Case {
        std::function<TFormQBCode*()> make;
        void (*open)(const QString&, DataSet&, bool, bool);
    } cases[] = {{[] { return new TFormQBCorp; }, OpenQBC},
                 {[] { return new TFormQBBank; }, OpenQBB},
                 {[] { return new TFormQBPart; }, OpenQBP}};
    for (const Case& c : cases) {
        Windows f;
        std::unique_ptr<TFormQBCode> w(c.make());
        const QString seq = w->def().seqField, name = w->def().nameField;
        SCOPED_TRACE(seq.toStdString());
        // In record order: X 010, Y 002, Z 002, W blank.
        for (const auto& [s, n] :
             QList<QPair<QString, QString>>{{"010", "X"}, {"002", "Y"}, {"002", "Z"}, {"", "W"}})
            f.add(c.open, {{seq, s}, {name, n}});
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        ASSERT_NE(w->ActionRenumber, nullptr);
        EXPECT_EQ(w->xEditName->Text(), "X"); // the last in number order
        // Sorted by number the records are W (blank), Y (002), Z (002), X (010), and they get 001
        // to 004 in that order. The two with 002 keep their record order. The records themselves
        // do not move, so reading them in record order gives 004, 002, 003, 001.
        w->ActionRenumber->trigger();
        EXPECT_EQ(f.messages.count(), 0); // no question
        // Every record numbered once, in the order the numbers had.
        EXPECT_EQ(f.rows(c.open, {seq, name}), QStringList({"004|X", "002|Y", "003|Z", "001|W"}));
        EXPECT_EQ(w->xEditName->Text(), "X"); // back on the record it stood on
        EXPECT_EQ(w->xEditSeq->Text(), "004");
        w->ActionRenumber->trigger(); // numbers in order stay as they are
        EXPECT_EQ(f.rows(c.open, {seq}), QStringList({"004", "002", "003", "001"}));
        pressKey(w.get(), Qt::Key_Escape);
    }
}

// The cases are held as TxListForm, the type that gives access to the grid, so the order-status
// window can run beside the four code tables.
TEST(CodeTableWindows, TheExcelItemExportsTheWindowsColumns) {
    struct Case {
        std::function<TxListForm*()> make;
        const char* section;
        QStringList captions;
    } cases[] = {
        {[] { return new TFormQBStat; }, "QBS", {"순번", "상태", "비고"}},
        {[] { return new TFormQBGood; }, "QBGood", {"순번", "품목", "단가", "재고"}},
        {[] { return new TFormQBCorp; }, "QBC", {"순번", "거래처"}},
        {[] { return new TFormQBBank; }, "QBB", {"순번", "입금통장"}},
        {[] { return new TFormQBPart; }, "QBP", {"순번", "고객등급"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section);
        Windows f;
        std::unique_ptr<TxListForm> w(c.make());
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        // value(0) gives a null pointer for an empty menu where indexing would be invalid, so the
        // ASSERT can report it.
        QAction* item = w->grid()->popupMenu()->actions().value(0);
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->text().startsWith("&1. 엑셀로 저장하기 - "));
        QString section;
        QStringList captions;
        // Set up before the trigger, because the dialog is modal and has to be read and closed
        // while it is open.
        whenModal([&](QWidget* m) {
            if (auto* x = qobject_cast<TFormDBF2Excel*>(m)) {
                section = x->Section;
                for (const auto& p : x->FieldList)
                    captions << p.caption;
            }
            // Closes whatever dialog came up, also one of another type. The section then stays
            // empty and the comparison below fails, instead of the test waiting on an open dialog.
            m->close();
        });
        item->trigger();
        EXPECT_EQ(section, c.section);
        EXPECT_EQ(captions, c.captions);
        EXPECT_EQ(f.messages.count(), 0);
        pressKey(w.get(), Qt::Key_Escape);
    }
}
