// The family members of a customer: the family rows, their birthdays as
// anniversary rows and planner lines, and the family window.
#include "../guest_support.h"

#include "common/elsewhere.h"
#include "common/files.h"

#include "core/kit/kit_test_util.h"
#include "core/kit/xCalendar.h"
#include "core/kit/xEdit.h"
#include "core/codes/xTable.h"
#include "orders/customers/FamilyRecords.h"
#include "orders/customers/TFormZNFam.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace qb::orders;

namespace {

const QString kOwner = "M         1";

struct FamilyFixture : GuestFixture {
    FamilyRecords records{folder(), kOwner, "홍길동"};
    // The customer whose family it is.
    FamilyFixture() { addGuest("         1", {{"QBM03", "홍길동"}}); }
    QStringList family() { return rows(OpenZNFAM, {"ZNFAM01", "ZNFAM02", "ZNFAM03", "ZNFAM04", "ZNFAM05", "ZNFAM06",
                                                   "ZNFAM07"}); }
    QStringList anniversaries() {
        return rows(OpenZNMS, {"ZNMS01", "ZNMS02", "ZNMS02M", "ZNMS03", "ZNMS04", "ZNMS05", "ZNMS06", "ZNMS07",
                               "ZNMS08"});
    }
};

FamilyRow member(const QString& name, const QString& relation, const QString& birthday,
                 const QString& calendar = "양", const QString& note = {}) {
    return {name, relation, birthday, calendar, note};
}

// The family window of kOwner, shown and active.
bool showFamily(TFormZNFam& w) {
    w.OwnerKey = kOwner;
    w.OwnerName = "홍길동";
    w.show();
    return QTest::qWaitForWindowActive(&w);
}

QString solarThisYear(const QString& lunarMonthDay) {
    bool leap = false;
    return xCalendarPick("2026." + lunarMonthDay, leap, "R");
}

} // namespace

TEST(FamilyRecords, RowsOneTenAndTwentyWithTheirBirthdays) {
    FamilyFixture f;
    FamilyRows read = f.records.Load();
    FamilyRows now = read;
    now[0] = member("김철수", "아들", "1990.03.05", "양", "첫째");
    now[9] = member("김영희", "딸", "1995.07.20", "음");
    now[19] = member("김막내", "손자", "    .  .  ", "  ");
    f.records.Save(read, now);

    EXPECT_EQ(f.family(), QStringList({kOwner + "|1|아들|1990.03.05|양|첫째|김철수",
                                       kOwner + "|A|딸|1995.07.20|음||김영희", kOwner + "|K|손자|    .  .|||김막내"}));
    // A blank birthday: a family row, no anniversary.
    EXPECT_EQ(f.anniversaries(), QStringList({kOwner + "|1990.03.05|03.05|양|생일기념|Y|홍길동|1|아들",
                                              kOwner + "|1995.07.20|07.20|음|생일기념|Y|홍길동|A|딸"}));
    // The planner line carries the customer's name; a lunar birthday lands on this year's solar day.
    EXPECT_EQ(f.planner("2026.03.05"), "(생일기념/아들)홍길동");
    const QString lunarDay = solarThisYear("07.20");
    ASSERT_NE(lunarDay, "0000.00.00");
    EXPECT_EQ(f.planner(lunarDay), "(생일기념/딸)홍길동");
    EXPECT_EQ(f.planner(lunarDay, "LUNAR"), "2026.07.20");

    // Read back as the window shows them.
    read = f.records.Load();
    EXPECT_EQ(read[0], member("김철수", "아들", "1990.03.05", "양", "첫째"));
    EXPECT_EQ(read[9].Calendar, "음");
    EXPECT_EQ(read[19].Name, "김막내");
    EXPECT_EQ(read[1], FamilyRow());

    // A save without changes writes nothing.
    const QByteArray before = digestOf(f.data());
    f.records.Save(read, read);
    EXPECT_EQ(digestOf(f.data()), before);
}

TEST(FamilyRecords, ChangesReplaceThePlannerLineAndZeroDateDeletes) {
    FamilyFixture f;
    FamilyRows read = f.records.Load();
    FamilyRows now = read;
    now[0] = member("김철수", "아들", "1990.03.05", "양", "첫째");
    now[9] = member("김영희", "딸", "1995.04.02", "양");
    f.records.Save(read, now);

    // Only the note: the rows are rewritten and the member's line is there once.
    read = f.records.Load();
    now = read;
    now[0].Note = "장남";
    f.records.Save(read, now);
    EXPECT_EQ(f.family().first(), kOwner + "|1|아들|1990.03.05|양|장남|김철수");
    EXPECT_EQ(f.planner("2026.03.05"), "(생일기념/아들)홍길동");

    // A new relation and birthday: the old line goes, the new one comes.
    read = f.records.Load();
    now = read;
    now[0].Relation = "장남";
    now[0].Birthday = "1990.03.06";
    f.records.Save(read, now);
    EXPECT_EQ(f.planner("2026.03.05"), "<none>");
    EXPECT_EQ(f.planner("2026.03.06"), "(생일기념/장남)홍길동");
    EXPECT_EQ(f.anniversaries().first(), kOwner + "|1990.03.06|03.06|양|생일기념|Y|홍길동|1|장남");

    // A blank birthday keeps the anniversary stored earlier (and its line).
    read = f.records.Load();
    now = read;
    now[0].Birthday = "    .  .  ";
    f.records.Save(read, now);
    EXPECT_EQ(f.family().first(), kOwner + "|1|장남|    .  .|양|장남|김철수");
    EXPECT_EQ(f.anniversaries().size(), 2);
    EXPECT_EQ(f.planner("2026.03.06"), "(생일기념/장남)홍길동");

    // "0000.00.00" deletes row 10 with its anniversary and line; a new row
    // with it, or one without relation and name, is not written.
    read = f.records.Load();
    now = read;
    now[9].Birthday = "0000.00.00";
    now[2] = member("새사람", "조카", "0000.00.00");
    now[3] = member("", "", "    .  .  ", "  ", "메모만");
    f.records.Save(read, now);
    EXPECT_EQ(f.family(), QStringList({kOwner + "|1|장남|    .  .|양|장남|김철수"}));
    EXPECT_EQ(f.anniversaries(), QStringList({kOwner + "|1990.03.06|03.06|양|생일기념|Y|홍길동|1|장남"}));
    EXPECT_EQ(f.planner("2026.04.02"), "<none>");
}

TEST(FamilyRecords, DeleteAllTakesEveryAnniversaryAndFamilyRowOfTheOwner) {
    FamilyFixture f;
    FamilyRows read = f.records.Load();
    FamilyRows now = read;
    now[0] = member("김철수", "아들", "1990.03.05");
    now[1] = member("김영희", "딸", "1992.05.01");
    f.records.Save(read, now);
    f.add(OpenZNMS, {{"ZNMS01", kOwner}, {"ZNMS02", "2000.06.01"}, {"ZNMS04", "결혼기념"}, {"ZNMS06", "홍길동"}});
    // The anniversary window's lines: this year's day and the wedding's own date.
    UpdateYearMemo(f.folder(), {"A", "2026.06.01", "", "결혼기념", "", "홍길동"});
    UpdateYearMemo(f.folder(), {"A", "2000.06.01", "", "결혼기념", "", "홍길동"});
    FamilyRecords other(f.folder(), "M         2", "이웃");
    FamilyRows otherRows = other.Load();
    otherRows[0] = member("이웃아들", "아들", "1990.03.05");
    other.Save(other.Load(), otherRows);

    // Held by another user: nothing goes.
    const QStringList before = f.family() + f.anniversaries();
    {
        OtherUser holder(f.data(), OpenZNFAM, 2);
        EXPECT_EQ(errorOf([&] { f.records.DeleteAll(); }), qb::recordLockFailureText());
    }
    EXPECT_EQ(f.family() + f.anniversaries(), before);
    EXPECT_EQ(f.planner("2026.06.01"), "(결혼기념)홍길동");

    f.records.DeleteAll();
    EXPECT_EQ(f.family(), QStringList({"M         2|1|아들|1990.03.05|양||이웃아들"}));
    EXPECT_EQ(f.rows(OpenZNMS, {"ZNMS01"}), QStringList({"M         2"}));
    EXPECT_EQ(f.planner("2026.03.05"), "(생일기념/아들)이웃");
    EXPECT_EQ(f.planner("2026.05.01"), "<none>");
    EXPECT_EQ(f.planner("2026.06.01"), "<none>");
    EXPECT_EQ(f.planner("2000.06.01"), "<none>");
}

TEST(FamilyWindow, TypedRowsAreSavedWithF12AndTheCalendarIsChosen) {
    FamilyFixture f;
    FamilyRows read = f.records.Load();
    FamilyRows now = read;
    now[1] = member("김영희", "딸", "1992.05.01");
    f.records.Save(read, now);

    TFormZNFam w;
    ASSERT_TRUE(showFamily(w));
    EXPECT_EQ(w.windowTitle(), " 가족사항");
    EXPECT_EQ(w.Rows[1].Name->Text(), "김영희");
    EXPECT_EQ(w.LabelHint->text(), FamilyRecords::deleteHint());
    EXPECT_TRUE(w.Rows[0].Name->hasFocus());

    typeText(w.Rows[0].Name, "김철수");
    pressKey(&w, Qt::Key_Return);
    EXPECT_TRUE(w.Rows[0].Relation->hasFocus()); // Enter in an empty relation moves on
    typeText(w.Rows[0].Relation, "아들");
    pressKey(&w, Qt::Key_Return);
    typeText(w.Rows[0].Birthday, "19900305");
    pressKey(&w, Qt::Key_Return);
    ASSERT_TRUE(w.Rows[0].Calendar->hasFocus());
    // Enter in the empty calendar box asks the program's question; "음" is chosen.
    int asked = 0;
    const TSolarLunarChoice before = setSolarLunarChoice([&](QWidget* owner, QString& answer) {
        EXPECT_EQ(owner, &w);
        ++asked;
        answer = "음";
        return true;
    });
    pressKey(&w, Qt::Key_Return);
    setSolarLunarChoice(before);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(w.Rows[0].Calendar->Text(), "음");
    EXPECT_EQ(w.focusWidget(), w.Rows[0].Note);

    pressKey(&w, Qt::Key_F12);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(f.family(), QStringList({kOwner + "|2|딸|1992.05.01|양||김영희", kOwner + "|1|아들|1990.03.05|음||김철수"}));
    EXPECT_EQ(f.planner(solarThisYear("03.05")), "(생일기념/아들)홍길동");

    // Esc writes nothing.
    TFormZNFam again;
    ASSERT_TRUE(showFamily(again));
    again.Rows[1].Name->SetText("바뀐이름");
    pressKey(&again, Qt::Key_Escape);
    EXPECT_EQ(again.result(), QDialog::Rejected);
    EXPECT_EQ(f.family().first(), kOwner + "|2|딸|1992.05.01|양||김영희");
}

// Another PC renumbers the customer (1 to 5) while his family is open here:
// F12 stores nothing and says so; the window shows his family under 5, where
// the next F12 stores the member typed. Once he is deleted F12 stores nothing.
TEST(FamilyWindow, ACustomerRenumberedElsewhereGetsNoMemberUnderHisOldNumber) {
    FamilyFixture f;
    FamilyRows read = f.records.Load();
    FamilyRows now = read;
    now[0] = member("김철수", "아들", "1990.03.05");
    f.records.Save(read, now);
    const QString moved = "M         5";
    TFormZNFam w;
    ASSERT_TRUE(showFamily(w));
    f.renumberGuestElsewhere("1", "5");
    typeText(w.Rows[1].Name, "김영희");
    pressKey(&w, Qt::Key_F12);
    ASSERT_TRUE(w.isVisible());
    EXPECT_EQ(f.messages.texts(), QStringList{xOwnerRenumberedText("고객", {"         1", "         5"})});
    EXPECT_EQ(w.OwnerKey, moved);
    EXPECT_EQ(w.Rows[0].Name->Text(), "김철수");
    EXPECT_EQ(w.Rows[1].Name->Text(), "");
    EXPECT_EQ(f.family(), QStringList({moved + "|1|아들|1990.03.05|양||김철수"}));
    typeText(w.Rows[1].Name, "김영희");
    pressKey(&w, Qt::Key_F12);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(f.family(), QStringList({moved + "|1|아들|1990.03.05|양||김철수", moved + "|2||    .  .|||김영희"}));

    f.messages.clear();
    f.changeElsewhere(OpenQBM, 1, {});
    TFormZNFam gone;
    gone.OwnerKey = moved;
    gone.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&gone));
    typeText(gone.Rows[2].Name, "지운뒤");
    pressKey(&gone, Qt::Key_F12);
    EXPECT_TRUE(gone.isVisible());
    EXPECT_EQ(f.messages.texts(), QStringList{xOwnerRenumberedText("고객", {"         5", ""})});
    EXPECT_EQ(f.family().size(), 2);
}

// A birthday that the calendar its row names lacks is refused at F12 and
// nothing is written; a lunar month's 30th is a day.
TEST(FamilyWindow, ABirthdayItsCalendarLacksIsNotSaved) {
    FamilyFixture f;
    qb::kit::MessageScript& messages = f.messages;
    messages.clear();
    TFormZNFam w;
    ASSERT_TRUE(showFamily(w));
    typeText(w.Rows[0].Name, "김철수");
    w.Rows[0].Calendar->SetText("양");
    w.Rows[0].Birthday->setFocus(Qt::TabFocusReason);
    typeText(w.Rows[0].Birthday, "19700230");
    pressKey(&w, Qt::Key_F12);
    EXPECT_EQ(messages.texts(), QStringList{"날짜를 확인하세요.\r\r1970년 2월은 1일부터 28일까지입니다."});
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.Rows[0].Birthday->hasFocus());
    EXPECT_EQ(w.Rows[0].Birthday->Text(), "1970.02.30");
    EXPECT_TRUE(f.family().isEmpty());
    w.Rows[0].Calendar->SetText("음");
    EXPECT_TRUE(w.leaveFocusedBox());
    EXPECT_EQ(messages.count(), 1);
    pressKey(&w, Qt::Key_Escape);
}

// Two PCs with the family window open on one customer. A member another PC
// changed since the window showed it is not written over, nor is a member it
// added in a row this window shows empty, nor a member's anniversary row it
// changed: the stale-save message, "아니오" keeps the input, "예" shows what
// is stored, and nothing is written until the user saves again.
TEST(FamilyWindow, MembersAnotherPCChangedMeanwhileStay) {
    FamilyFixture f;
    FamilyRows read = f.records.Load();
    FamilyRows now = read;
    now[0] = member("김철수", "아들", "1990.03.05");
    f.records.Save(read, now);
    const auto elsewhere = [&](int row, const FamilyRow& m) {
        ASSERT_TRUE(runElsewhere([&] {
            FamilyRecords other(f.folder(), kOwner, "홍길동");
            const FamilyRows before = other.Load();
            FamilyRows after = before;
            after[size_t(row)] = m;
            other.Save(before, after);
        }));
    };
    TFormZNFam w;
    ASSERT_TRUE(showFamily(w));

    // A rename there, a note here.
    elsewhere(0, member("김철호", "아들", "1990.03.05"));
    w.Rows[0].Note->SetText("장남");
    f.messages.answer(false);
    pressKey(&w, Qt::Key_F12);
    EXPECT_EQ(f.messages.texts(), QStringList{xRecordChangedText()});
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.Rows[0].Note->Text(), "장남");
    EXPECT_EQ(f.family(), QStringList({kOwner + "|1|아들|1990.03.05|양||김철호"}));
    f.messages.clear();
    f.messages.answer(true);
    pressKey(&w, Qt::Key_F12);
    EXPECT_EQ(w.Rows[0].Name->Text(), "김철호");
    EXPECT_EQ(w.Rows[0].Note->Text(), "");

    // Both add a member in row 3.
    elsewhere(2, member("이웃", "조카", "    .  .  ", ""));
    w.Rows[2].Name->SetText("박셋");
    w.Rows[2].Relation->SetText("손녀");
    w.Rows[0].Note->SetText("장남");
    f.messages.clear();
    f.messages.answer(false);
    pressKey(&w, Qt::Key_F12);
    EXPECT_EQ(f.messages.texts(), QStringList{xRecordChangedText()});
    EXPECT_EQ(f.family(), QStringList({kOwner + "|1|아들|1990.03.05|양||김철호", kOwner + "|3|조카|    .  .|||이웃"}));

    // The birthday's anniversary row changed there (no longer a yearly
    // event), the birthday here: nothing written, the planner line as it was.
    f.messages.clear();
    f.messages.answer(true);
    pressKey(&w, Qt::Key_F12);
    EXPECT_EQ(w.Rows[2].Name->Text(), "이웃");
    ASSERT_TRUE(runElsewhere([&] {
        DataSet ms;
        OpenZNMS(f.data(), ms, true, false);
        ms.goTop();
        ms.change([](DataSet& d) { d.setField("ZNMS05", "N"); });
    }));
    w.Rows[0].Birthday->SetText("1990.03.06");
    f.messages.clear();
    f.messages.answer(false);
    pressKey(&w, Qt::Key_F12);
    EXPECT_EQ(f.messages.texts(), QStringList{xRecordChangedText()});
    EXPECT_EQ(f.anniversaries(), QStringList({kOwner + "|1990.03.05|03.05|양|생일기념|N|홍길동|1|아들"}));
    EXPECT_EQ(f.family().first(), kOwner + "|1|아들|1990.03.05|양||김철호");
    EXPECT_EQ(f.planner("2026.03.05"), "(생일기념/아들)홍길동");
    EXPECT_EQ(f.planner("2026.03.06"), "<none>");

    f.messages.clear();
    f.messages.answer(true);
    pressKey(&w, Qt::Key_F12);
    w.Rows[0].Birthday->SetText("1990.03.06");
    f.messages.clear();
    pressKey(&w, Qt::Key_F12);
    EXPECT_EQ(f.messages.count(), 0) << f.messages.texts().join('|').toStdString();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(f.anniversaries(), QStringList({kOwner + "|1990.03.06|03.06|양|생일기념|Y|홍길동|1|아들"}));
    EXPECT_EQ(f.planner("2026.03.06"), "(생일기념/아들)홍길동");
    EXPECT_EQ(f.planner("2026.03.05"), "<none>");
}

TEST(FamilyWindow, EnterInAnEmptyRelationPicksFromTheRelationList) {
    FamilyFixture f;
    for (const char* relation : {"아버지", "어머니", "아들"})
        f.add(OpenZNWITH, {{"XJ032", relation}, {"ZNM04", "분류"}});
    TFormZNFam w;
    ASSERT_TRUE(showFamily(w));
    typeText(w.Rows[0].Name, "김철수");
    pressKey(&w, Qt::Key_Return);
    ASSERT_TRUE(w.Rows[0].Relation->hasFocus());

    // Cancelled: the box stays empty and keeps the focus.
    whenModalOf<TFormZNTable>([](TFormZNTable* d) {
        EXPECT_EQ(d->windowTitle(), " 가족관계");
        pressKey(d, Qt::Key_Escape);
    });
    pressKey(&w, Qt::Key_Return);
    EXPECT_EQ(w.Rows[0].Relation->Text(), "");
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    EXPECT_TRUE(w.Rows[0].Relation->hasFocus());

    // Picked: the entry goes into the box and the birthday is next.
    whenModalOf<TFormZNTable>([](TFormZNTable* d) {
        pressKey(d, Qt::Key_Down);
        pressKey(d, Qt::Key_Down);
        pressKey(d, Qt::Key_Return);
    });
    pressKey(&w, Qt::Key_Return);
    EXPECT_EQ(w.Rows[0].Relation->Text(), "아들");
    // The focus moves on once the window is active again.
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.focusWidget() == w.Rows[0].Birthday; }, int(kModalWaitMs)))
        << "the focus did not move on to the birthday";

    pressKey(&w, Qt::Key_F12);
    EXPECT_EQ(f.family(), QStringList({kOwner + "|1|아들|    .  .|||김철수"}));
}
