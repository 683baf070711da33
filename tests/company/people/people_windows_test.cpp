// The employee, other-details and related-person windows driven with keys on
// a complete data folder, as the company card opens them.
#include "orders/guest_support.h"

#include "company/Company.h"
#include "company/people/DetailRecords.h"
#include "company/people/PersonRecords.h"
#include "company/card/CorpRecords.h"
#include "company/card/TFormCorpMain.h"
#include "company/people/TFormZNCom.h"
#include "company/people/TFormZNComMenu.h"
#include "company/people/TFormZNComSet.h"
#include "company/people/TFormZNComTable.h"
#include "company/people/TFormZNCorpMember.h"
#include "company/people/TFormZNRelMain.h"
#include "core/address/TFormZipSeek.h"
#include "core/address/xAddressGroup.h"
#include "core/kit/TxGrid.h"
#include "core/kit/kit_test_util.h"
#include "core/kit/xEdit.h"
#include "core/codes/xTable.h"
#include "platform/fs/paths.h"
#include "platform/ini/inifile.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace qb::company;

namespace {

// The fax is empty and the address short. These tests check what the windows do; the card texts
// built from full company data belong to the record tests.
const TCorpMemberArgs kWindowCorp = {"         7", "가나상사", "135-080", "서울 강남구 역삼동", "2층",
                                     "02  -555-1234", ""};

// Drives real windows over the guest tables. The helpers read whole tables without a company
// filter, so an expected list also shows that rows of other companies were left alone.
struct PeopleWindows : GuestFixture {
    // Takes the rights away from the user (the passwords in use).
    void deny(std::initializer_list<const char*> rights) {
        qb::paths::makeDir(path("LOG"));
        qb::paths::makeDir(qb::paths::join(xServerName(), QStringLiteral("LOG")));
        // PassNoUse is a negative switch: "N" puts the passwords in use. The rights written below
        // are meant to count under that setting.
        qb::IniFile(xDataLogFile(QStringLiteral("ZNUSER.INI")))
            .writeString(QStringLiteral("PASS"), QStringLiteral("PassNoUse"), QStringLiteral("N"));
        qb::IniFile pass(path("LOG/ZNSTRING.INI"));
        // All five rights are granted first and the named ones then withdrawn. In the other order
        // the grant would overwrite the refusal. It also undoes what an earlier call denied.
        for (const char* right : {"ADD", "REP", "DEL", "PRT", "SUP"})
            pass.writeString(QStringLiteral("PASS"), QLatin1String(right), QStringLiteral("Y"));
        for (const char* right : rights)
            pass.writeString(QStringLiteral("PASS"), QLatin1String(right), QStringLiteral("N"));
    }
    // Keys need an active window, hence the wait. The fatal assertion requires a void function
    // and, on failure, leaves this helper only, not the calling test.
    template <typename W> void show(W& w) {
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }
    QStringList members() { return rows(OpenZNCMEM, {"ZNCMEM01", "ZNCMEM04", "ZNCMEM05", "ZNCMEM06"}); }
    QStringList cards() { return rows(OpenZNM, {"ZNM05", "ZNM01"}); }
    // Company 7 of the windows, which owns what they store.
    void addOwner() { add(OpenZNC, {{"ZNM05", "         7"}, {"ZNM01", "가나상사"}}); }
    // Another PC gives a company a new number as the register does.
    void renumberCorp(const QString& from, const QString& to) {
        // The company's row and the rows linked to it change together: the callback moves
        // employees, details and related persons to the new number. CorpNo turns a short "7" into
        // the stored form.
        renumberElsewhere(OpenZNC, "ZNM05", from, to,
                          [&] { CorpRecords(folder()).MoveCorpLinks(CorpRecords::CorpNo(from), CorpRecords::CorpNo(to)); });
    }
    void addTitle(const QString& title) { add(OpenZNWITH, {{"ZNM26", title}}); }
};

// Picks the current entry of the code list that opens next.
void pickFromCodeList() {
    // Call this before the key or click that opens the list. The list is modal and holds up the
    // caller until it closes, so the click on its button has to be arranged in advance.
    whenModalOf<TFormZNTable>([](TFormZNTable* t) { t->ButtonSelect->click(); });
}

} // namespace

// ---------------------------------------------------------------- employees

TEST(MemberWindow, KeysFollowTheStateAndTheRights) {
    // Follows one window from an empty list through new entry, saving, change and cancel, with the
    // group box title as the sign of its state. A second window then repeats the keys without the
    // rights.
    PeopleWindows f;
    f.addOwner();
    f.add(OpenZNCMEM, {{"ZNCMEM04", "남의사원"}, {"ZNCMEM05", "안함"}, {"ZNCMEM06", "         8"}});
    TFormZNCorpMember w;
    // The company is set before the window is shown, since the count and keys checked next depend
    // on it.
    w.SetCorp(kWindowCorp);
    f.show(w);
    EXPECT_EQ(w.windowTitle(), " 사원정보관리");
    EXPECT_EQ(w.GroupBoxEntry->title(), "자료조회");
    EXPECT_EQ(w.LabelCount->text(), "0"); // another company's row is not listed
    EXPECT_FALSE(w.GroupBoxEntry->isEnabled());
    EXPECT_FALSE(w.ButtonSave->isEnabled());
    // With no row F3 leaves the window in its viewing state, while F4 answers with a message.
    pressKey(&w, Qt::Key_F3); // nothing to change
    EXPECT_EQ(w.GroupBoxEntry->title(), "자료조회");
    pressKey(&w, Qt::Key_F4);
    EXPECT_EQ(f.messages.last(), "삭제할 자료가 없습니다.\r\r확인 후 다시 작업바랍니다.");

    // F2: the next number, typed over; F12 saves the row and the card.
    pressKey(&w, Qt::Key_F2);
    EXPECT_EQ(w.GroupBoxEntry->title(), "신규입력");
    EXPECT_EQ(w.ComboBoxZNCMEM05->currentText(), "등록");
    // There are no cards yet, so the last number is 0 and 1 is proposed.
    EXPECT_EQ(w.xEditZNCMEM01->Text(), "         1");
    EXPECT_EQ(w.LabelLastNo->text(), "         0");
    EXPECT_TRUE(w.xEditZNCMEM01->hasFocus());
    EXPECT_FALSE(w.ButtonNew->isEnabled());
    typeText(w.xEditZNCMEM01, "12");
    // Leaving the box with Enter lays the typed "12" out right-aligned in ten characters, the form
    // in which it is stored.
    pressKey(&w, Qt::Key_Return);
    EXPECT_EQ(w.xEditZNCMEM01->Text(), "        12");
    typeText(w.xEditZNCMEM04, "홍길동");
    pressKey(&w, Qt::Key_F12);
    EXPECT_EQ(w.GroupBoxEntry->title(), "자료조회");
    // The row of company 8 comes first because the whole table is read. The window's own count
    // below is 1.
    EXPECT_EQ(f.members(), QStringList({"|남의사원|안함|         8", "        12|홍길동|등록|         7"}));
    EXPECT_EQ(f.cards(), QStringList({"        12|홍길동"}));
    EXPECT_EQ(w.LabelCount->text(), "1");

    // F3 keeps the number; Esc drops the change, a second Esc closes.
    pressKey(&w, Qt::Key_F3);
    EXPECT_EQ(w.GroupBoxEntry->title(), "자료수정");
    // A row's number is fixed once saved, so a change starts in the next box.
    EXPECT_FALSE(w.xEditZNCMEM01->isEnabled());
    EXPECT_TRUE(w.xEditZNCMEM02->hasFocus());
    typeText(w.xEditZNCMEM02, "영업부");
    pressKey(&w, Qt::Key_Escape);
    EXPECT_EQ(w.GroupBoxEntry->title(), "자료조회");
    EXPECT_EQ(w.xEditZNCMEM02->Text(), "");
    EXPECT_TRUE(w.isVisible());
    pressKey(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    // Read from the table, not the window: the department typed before Esc never reached the row.
    EXPECT_EQ(f.rows(OpenZNCMEM, {"ZNCMEM02"}), QStringList({"", ""}));

    // Without the rights F2, F3 and F4 do nothing.
    f.deny({"ADD", "REP", "DEL"});
    // Clears the earlier texts so that the count of 0 below speaks for the second window alone.
    f.messages.clear();
    TFormZNCorpMember denied;
    denied.SetCorp(kWindowCorp);
    f.show(denied);
    for (int key : {Qt::Key_F2, Qt::Key_F3, Qt::Key_F4})
        pressKey(&denied, key);
    // Company 7 has a row by now, so F3 and F4 would have something to work on. It is the missing
    // rights that hold them back, and F4 does not even ask its question.
    EXPECT_EQ(denied.GroupBoxEntry->title(), "자료조회");
    EXPECT_EQ(f.messages.count(), 0);
    EXPECT_FALSE(denied.ButtonNew->isEnabled() || denied.ButtonChange->isEnabled() || denied.ButtonDelete->isEnabled());
    EXPECT_EQ(f.members().size(), 2);
}

TEST(MemberWindow, TheFlagProposesOrClearsTheNumber) {
    PeopleWindows f;
    f.addOwner();
    // Card 4 makes 5 the next number, which tells a real proposal from a fixed first one.
    f.add(OpenZNM, {{"ZNM05", "         4"}, {"ZNM01", "기존"}});
    TFormZNCorpMember w;
    w.SetCorp(kWindowCorp);
    f.show(w);
    pressKey(&w, Qt::Key_F2);
    EXPECT_EQ(w.xEditZNCMEM01->Text(), "         5");
    w.ComboBoxZNCMEM05->setFocus();
    // The flag acts as soon as the selection changes: "안함" empties the number at once, before the
    // box is left.
    QTest::keyClick(w.ComboBoxZNCMEM05, Qt::Key_Down); // "안함"
    EXPECT_EQ(w.ComboBoxZNCMEM05->currentText(), "안함");
    EXPECT_EQ(xTrim(w.xEditZNCMEM01->Text()), "");
    pressKey(&w, Qt::Key_Return); // Enter moves on
    EXPECT_FALSE(w.ComboBoxZNCMEM05->hasFocus());
    w.ComboBoxZNCMEM05->setFocus();
    QTest::keyClick(w.ComboBoxZNCMEM05, Qt::Key_Up); // "등록"
    // Going back to "등록" proposes again from the last card, 4, and gives 5. Nothing has been
    // stored in between.
    EXPECT_EQ(w.xEditZNCMEM01->Text(), "         5");
    typeText(w.xEditZNCMEM04, "김등록");
    pressKey(&w, Qt::Key_F12);
    EXPECT_EQ(f.members(), QStringList({"         5|김등록|등록|         7"}));

    // A registered row changed to "안함": its number goes, its card stays.
    pressKey(&w, Qt::Key_F3);
    w.ComboBoxZNCMEM05->setFocus();
    QTest::keyClick(w.ComboBoxZNCMEM05, Qt::Key_Down);
    EXPECT_EQ(xTrim(w.xEditZNCMEM01->Text()), "");
    pressKey(&w, Qt::Key_F12);
    EXPECT_EQ(f.members(), QStringList({"|김등록|안함|         7"}));
    // The number box was emptied by the flag, so the save carries no number and card 5 stays. In
    // the record tests a row saved as "안함" with its number still filled in does lose its card.
    EXPECT_EQ(f.cards(), QStringList({"         4|기존", "         5|김등록"}));
}

TEST(MemberWindow, RefusalsKeepTheEntryAndDeletingKeepsTheCard) {
    PeopleWindows f;
    f.addOwner();
    // Number 3 is taken by an employee of company 8, who is not listed in this window. The refusal
    // must come from the whole table.
    f.add(OpenZNCMEM, {{"ZNCMEM01", "         3"}, {"ZNCMEM05", "등록"}, {"ZNCMEM06", "         8"}});
    // Seven syllables of two bytes each make the 14, so the title fits without being cut.
    f.addTitle("영업본부장대리"); // 14 bytes, the box's width
    TFormZNCorpMember w;
    w.SetCorp(kWindowCorp);
    f.show(w);
    pressKey(&w, Qt::Key_F2);
    typeText(w.xEditZNCMEM01, "3");
    pressKey(&w, Qt::Key_Return);
    // The title list from Enter in the empty title box, whole.
    w.xEditZNCMEM03->setFocus();
    // Arranged before Enter is pressed, because Enter opens the modal list and returns once it has
    // closed.
    pickFromCodeList();
    pressKey(&w, Qt::Key_Return);
    EXPECT_EQ(w.xEditZNCMEM03->Text(), "영업본부장대리");
    pressKey(&w, Qt::Key_F12);
    EXPECT_EQ(f.messages.last(), "관리번호는\r중복되어서는 안됩니다.!");
    // A refused save leaves the entry open, so the user can correct the number without typing the
    // rest again.
    EXPECT_EQ(w.GroupBoxEntry->title(), "신규입력");
    EXPECT_TRUE(f.cards().isEmpty());
    w.xEditZNCMEM01->setFocus();
    w.xEditZNCMEM01->selectAll();
    // Select and Delete really empty the box, so F12 now meets the check for a blank number
    // instead of the one for duplicates.
    QTest::keyClick(w.xEditZNCMEM01, Qt::Key_Delete);
    pressKey(&w, Qt::Key_F12);
    EXPECT_EQ(f.messages.last(), "관리번호는 공백이서는 안됩니다");
    typeText(w.xEditZNCMEM01, "6");
    pressKey(&w, Qt::Key_F12);
    EXPECT_EQ(w.GroupBoxEntry->title(), "자료조회");
    // The title picked before the two refusals is on the saved card, which proves that the entry
    // was kept through both.
    EXPECT_EQ(f.rows(OpenZNM, {"ZNM05", "ZNM26"}), QStringList({"         6|영업본부장대리"}));

    // F4 with its question: the row goes, the card stays.
    f.messages.answer(true);
    pressKey(&w, Qt::Key_F4);
    EXPECT_EQ(f.messages.last(), "확실히 삭제하겠습니까 ?\r\r");
    // The remaining row is company 8's. Deleting takes the selected row and nothing else.
    EXPECT_EQ(f.members(), QStringList({"         3||등록|         8"}));
    // The name is empty because none was typed; the save accepts an employee without one.
    EXPECT_EQ(f.cards(), QStringList({"         6|"}));
    EXPECT_EQ(w.LabelCount->text(), "0");
}

// Opens the three windows from the company card and checks what each receives: the employees get
// the company's data, the other two the ten-character number followed by "C".
TEST(MemberWindow, TheCardsButtonsOpenThePeopleOfTheShownCompany) {
    PeopleWindows f;
    // The row has two addresses, 135-080 and 463-400, and ZNM39 is "2". The employee window must
    // be given the second address and its telephone, as the expected text shows.
    f.add(OpenZNC, {{"ZNM05", "         7"}, {"ZNM01", "가나상사"}, {"ZNM21", "135-080"}, {"ZNM31", "463-400"},
                    {"ZNM32", "경기 성남시"}, {"ZNM34", "031-700-0000"}, {"ZNM39", "2"}});
    TFormCorpMain card;
    card.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&card));
    // No company is shown yet, so there is nobody whose people could be opened.
    EXPECT_FALSE(card.SpeedButtonMember->isEnabled());
    linkCorpCard(card);
    for (QToolButton* b : {card.SpeedButtonMember, card.SpeedButtonOther, card.SpeedButtonRelation})
        EXPECT_TRUE(b->isEnabled()) << b->text().toStdString();
    QStringList seen;
    // The handler has to close the window itself. It is modal, and the click below would not
    // return otherwise.
    whenModalOf<TFormZNCorpMember>([&](TFormZNCorpMember* m) {
        // As stored: padded to their fields.
        EXPECT_EQ(m->CorpName.size(), 26);
        // Blanks at the end of the values are removed, while those in front stay, so the padding
        // of the number remains part of the check.
        seen << QStringList({m->CorpNo, m->CorpName, m->CorpZip, m->CorpAddr1, m->CorpTel}).replaceInStrings(QRegularExpression(" +$"), "").join('|');
        m->close();
    });
    card.SpeedButtonMember->click();
    whenModalOf<TFormZNCom>([&](TFormZNCom* m) {
        seen << m->CorpKey + "|" + m->windowTitle();
        m->close();
    });
    card.SpeedButtonOther->click();
    whenModalOf<TFormZNRelMain>([&](TFormZNRelMain* m) {
        seen << m->RelKey;
        m->close();
    });
    card.SpeedButtonRelation->click();
    // The head office gets the mail: its address goes to the employees' cards.
    EXPECT_EQ(seen, QStringList({"         7|가나상사|463-400|경기 성남시|031-700-0000",
                                 "         7C| 기타내역 ( 가나상사 )", "         7C"}));
    card.close();
}

// Another PC renumbers company 7 (to 17, then to 27) while one of its windows
// is open here: the save writes nothing under the old number and says so; the
// employees and related persons then show their rows under the new number,
// the other details its row, and the next save goes there.
TEST(PeopleWindows, ACompanyRenumberedElsewhereGetsNothingUnderItsOldNumber) {
    // The three blocks build on each other. The company goes from 7 to 17, to 27 and to 37, and
    // each block starts with the number the one before it left, so they cannot be reordered.
    PeopleWindows f;
    f.addOwner();
    // Gives the complete list of expected messages, so a second message would fail the check too.
    // Numbers are padded to ten characters, as the text shows them.
    const auto said = [&](const char* from, const char* to) {
        return QStringList{xOwnerRenumberedText("업체", {xPadLeft(from, 10), xPadLeft(to, 10)})};
    };
    {
        f.add(OpenZNCMEM, {{"ZNCMEM04", "박사원"}, {"ZNCMEM05", "안함"}, {"ZNCMEM06", "         7"}});
        TFormZNCorpMember w;
        w.SetCorp(kWindowCorp);
        f.show(w);
        pressKey(&w, Qt::Key_F2);
        typeText(w.xEditZNCMEM04, "김사원");
        // The renumbering falls between opening the entry and saving it, when the window still
        // holds 7.
        f.renumberCorp("7", "17");
        pressKey(&w, Qt::Key_F12);
        EXPECT_EQ(f.messages.texts(), said("7", "17"));
        // The existing row moved with its company, and the new one was written under neither
        // number.
        EXPECT_EQ(f.rows(OpenZNCMEM, {"ZNCMEM04", "ZNCMEM06"}), QStringList({"박사원|        17"}));
        EXPECT_EQ(w.CorpNo, "        17");
        EXPECT_EQ(w.LabelCount->text(), "1");
        // F2 opens a new entry, so the refused one is no longer open and its name has to be typed
        // again.
        pressKey(&w, Qt::Key_F2);
        typeText(w.xEditZNCMEM04, "김사원");
        pressKey(&w, Qt::Key_F12);
        EXPECT_EQ(f.rows(OpenZNCMEM, {"ZNCMEM04", "ZNCMEM06"}),
                  QStringList({"박사원|        17", "김사원|        17"}));
        w.close();
    }
    {
        f.messages.clear();
        // The key carries 17, the number the first block ended with.
        f.add(OpenZNCOM, {{"ZNCOM01", "        17C"}, {"ZNCOM02", "i5"}});
        TFormZNCom w;
        w.CorpKey = "        17C";
        f.show(w);
        typeText(w.Boxes[19], "2년");
        f.renumberCorp("17", "27");
        pressKey(&w, Qt::Key_F12);
        // A successful save closes this window. Staying open is how the refusal lets the user save
        // again.
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(f.messages.texts(), said("17", "27"));
        EXPECT_EQ(w.CorpKey, "        27C");
        // The first value comes from the row that moved to 27, not from an empty form.
        EXPECT_EQ(w.Boxes[0]->Text(), "i5");
        typeText(w.Boxes[19], "3년");
        pressKey(&w, Qt::Key_F12);
        EXPECT_FALSE(w.isVisible());
        // One row in all: the second save rewrote the moved row and kept the i5 it had.
        EXPECT_EQ(f.rows(OpenZNCOM, {"ZNCOM01", "ZNCOM02", "ZNCOM21"}), QStringList({"        27C|i5|3년"}));
    }
    {
        f.messages.clear();
        TFormZNRelMain w;
        w.RelKey = "        27C";
        f.show(w);
        pressKey(&w, Qt::Key_F2);
        typeText(w.Box("ZNREL03"), "김관계");
        f.renumberCorp("27", "37");
        pressKey(&w, Qt::Key_F12);
        EXPECT_EQ(f.messages.texts(), said("27", "37"));
        // An empty table means that nothing was stored under 27 and nothing early under 37 either.
        EXPECT_EQ(f.rows(OpenZNREL, {"ZNREL01"}), QStringList());
        pressKey(&w, Qt::Key_F2);
        typeText(w.Box("ZNREL03"), "김관계");
        pressKey(&w, Qt::Key_F12);
        // The second save takes the key the window has adopted, without the window being closed
        // and opened again.
        EXPECT_EQ(f.rows(OpenZNREL, {"ZNREL01", "ZNREL03"}), QStringList({"        37C|김관계"}));
        w.close();
    }
}

// ---------------------------------------------------------------- other details

TEST(DetailWindows, ValuesArePickedFromTheirListsAndSaved) {
    PeopleWindows f;
    f.addOwner();
    // ZNCOMT03 is the list of the second value, index 1. The columns stand two above the index, as
    // they do in ZNCOM.
    for (const char* e : {"i5", "i7", "i9"})
        f.add(OpenZNCOMT, {{"ZNCOMT03", e}});
    TFormZNCom w;
    w.CorpKey = "         7C";
    // The trailing blanks, as in a padded field, do not appear in the window title.
    w.CorpName = "가나상사  ";
    f.show(w);
    EXPECT_EQ(w.windowTitle(), " 기타내역 ( 가나상사 )");
    // Captions with a list behind them are marked "*" and cover the first twelve values.
    // Captions[0] therefore belongs to value 12, "ETC( 3)".
    EXPECT_EQ(w.PickCaptions[0]->text(), "*Computer");
    EXPECT_EQ(w.PickCaptions[11]->text(), "*ETC( 2)");
    EXPECT_EQ(w.Captions[0]->text(), " ETC( 3)");
    EXPECT_TRUE(w.ButtonSettings->isEnabled());

    // Enter in the empty box of value 2: its list, the second entry taken.
    QString column;
    // The column and caption are noted while the menu is open and checked afterwards. Down moves
    // from i5 to i7 and F12 takes it.
    whenModalOf<TFormZNComMenu>([&](TFormZNComMenu* m) {
        column = m->ColumnName + "|" + m->ColumnCaption;
        pressKey(m, Qt::Key_Down);
        pressKey(m, Qt::Key_F12);
    });
    w.Boxes[1]->setFocus();
    pressKey(&w, Qt::Key_Return);
    EXPECT_EQ(column, "ZNCOMT03|MainBoard");
    EXPECT_EQ(w.Boxes[1]->Text(), "i7");
    // A cancelled pick from the caption changes nothing.
    whenModalOf<TFormZNComMenu>([](TFormZNComMenu* m) { pressKey(m, Qt::Key_Escape); });
    // The caption opens the list although the box is already filled, whereas the Enter above was
    // pressed in an empty one.
    w.PickCaptions[1]->click();
    EXPECT_EQ(w.Boxes[1]->Text(), "i7");
    typeText(w.Boxes[19], "2년");
    pressKey(&w, Qt::Key_F12);
    EXPECT_FALSE(w.isVisible());
    // Box 1 goes to ZNCOM03 and box 19 to ZNCOM21: the same step of two from index to column.
    EXPECT_EQ(f.rows(OpenZNCOM, {"ZNCOM01", "ZNCOM03", "ZNCOM21"}), QStringList({"         7C|i7|2년"}));
}

TEST(DetailWindows, TheSettingsRenameTheCaptionsOnlyForTheSupervisor) {
    PeopleWindows f;
    TFormZNCom w;
    w.CorpKey = "         7C";
    f.show(w);
    // Prepared before F9, since the settings window is modal and F9 returns after it has closed.
    whenModalOf<TFormZNComSet>([](TFormZNComSet* s) {
        EXPECT_EQ(s->Boxes[0]->Text(), "Computer");
        s->Boxes[0]->SetText("PC");
        pressKey(s, Qt::Key_F12);
    });
    pressKey(&w, Qt::Key_F9);
    // The open window shows the new caption at once, with its mark still in front. The next line
    // checks that it was stored as well.
    EXPECT_EQ(w.PickCaptions[0]->text(), "*PC");
    EXPECT_EQ(LoadDetailCaptions(f.data()).first(), "PC");
    w.close();

    // Just the supervisor's right is withdrawn; the other four stay granted, so the disabled
    // button can come from this right alone.
    f.deny({"SUP"});
    TFormZNCom denied;
    denied.CorpKey = "         7C";
    f.show(denied);
    EXPECT_FALSE(denied.ButtonSettings->isEnabled());
    // Captions are shared by the users: one who may not change them still sees the new name.
    EXPECT_EQ(denied.PickCaptions[0]->text(), "*PC");
}

TEST(DetailWindows, TheListEditorMovesOnlyItsColumn) {
    PeopleWindows f;
    // The second column holds the same letters marked with "x", so an entry that moved in the
    // wrong list would stand out.
    for (const char* e : {"A", "B", "C"})
        f.add(OpenZNCOMT, {{"ZNCOMT02", QString("x") + e}, {"ZNCOMT03", e}});
    const auto list = [&](const char* column) { return f.rows(OpenZNCOMT, {column}); };
    TFormZNComTable w;
    // Column and caption must be set before the window is shown, as it reads its first entry then.
    w.ColumnName = "ZNCOMT03";
    w.ColumnCaption = "MainBoard";
    f.show(w);
    EXPECT_EQ(w.LabelCount->text(), "1 / 3");
    EXPECT_EQ(w.xEditEntry->Text(), "A");

    // F5 on entry 1: a blank entry 2 open for typing.
    pressKey(&w, Qt::Key_F5);
    // The blank is already stored as an entry of its own, so typing into it counts as a change and
    // not as a new entry.
    EXPECT_EQ(w.GroupBoxEntry->title(), "자료수정");
    EXPECT_EQ(w.LabelCount->text(), "2 / 4");
    EXPECT_TRUE(w.xEditEntry->hasFocus());
    typeText(w.xEditEntry, "AB");
    pressKey(&w, Qt::Key_F12);
    EXPECT_EQ(list("ZNCOMT03"), QStringList({"A", "AB", "B", "C"}));
    // The neighbouring list keeps its order and gains a blank at the end, from the record added
    // for the insert.
    EXPECT_EQ(list("ZNCOMT02"), QStringList({"xA", "xB", "xC", ""}));

    // F4 on entry 2 with its question: the later entries move up.
    f.messages.answer(true);
    pressKey(&w, Qt::Key_F4);
    // The question shows the entry at its full width of 20, so "AB" is followed by blanks.
    EXPECT_EQ(f.messages.last(), "AB                  \r\r확실히 삭제하겠습니까 ?");
    EXPECT_EQ(list("ZNCOMT03"), QStringList({"A", "B", "C", ""}));
    // The count stays 4, since the last record is emptied and not removed. The window stays on
    // entry 2, which is now B.
    EXPECT_EQ(w.LabelCount->text(), "2 / 4");

    // F2: a new entry at the end; the other lists get a blank one.
    pressKey(&w, Qt::Key_F2);
    EXPECT_EQ(w.GroupBoxEntry->title(), "신규입력");
    typeText(w.xEditEntry, "D");
    pressKey(&w, Qt::Key_F12);
    // D goes into a fifth record, behind the blank left by the removal. A new entry does not fill
    // a blank one.
    EXPECT_EQ(list("ZNCOMT03"), QStringList({"A", "B", "C", "", "D"}));
    EXPECT_EQ(list("ZNCOMT02"), QStringList({"xA", "xB", "xC", "", ""}));

    // Another user holding a record: the move is refused with the lock's text.
    w.GoFirst();
    {
        // The window stands on the first record and the other user holds the fourth, so the
        // refusal must look beyond the current record. The block releases the hold at its end.
        OtherUser other(f.data(), OpenZNCOMT, 4);
        // The removal asks first, so the question needs its answer before the lock is met. The
        // insert asks nothing.
        f.messages.answer(true);
        pressKey(&w, Qt::Key_F4);
        EXPECT_EQ(f.messages.last(), qb::recordLockFailureText());
        pressKey(&w, Qt::Key_F5);
        EXPECT_EQ(f.messages.last(), qb::recordLockFailureText());
    }
    EXPECT_EQ(list("ZNCOMT03"), QStringList({"A", "B", "C", "", "D"}));
    // After a refused insert the window is back to viewing and has no entry open for a blank that
    // was never made.
    EXPECT_EQ(w.GroupBoxEntry->title(), "자료조회");
}

// ---------------------------------------------------------------- related persons

TEST(RelationWindow, PersonsAreEnteredForTheirCompanyOnly) {
    PeopleWindows f;
    f.addOwner();
    // A person of company 8 that the window must neither count nor change, though the reads of the
    // table below do show it.
    f.add(OpenZNREL, {{"ZNREL01", "         8C"}, {"ZNREL03", "남의사람"}});
    // Eight syllables make 16 bytes. The box takes ten, so five syllables remain: "대표이사겸".
    f.addTitle("대표이사겸본부장");
    TFormZNRelMain w;
    w.RelKey = "         7C";
    f.show(w);
    EXPECT_EQ(w.windowTitle(), " 관계인 자료");
    EXPECT_EQ(w.LabelCount->text(), "0");
    EXPECT_EQ(w.GroupBoxEntry->title(), "자료조회");

    pressKey(&w, Qt::Key_F2);
    EXPECT_EQ(w.GroupBoxEntry->title(), "신규입력");
    // The date is filled in by the window, and the cursor goes straight on to the name.
    EXPECT_EQ(w.Box("ZNREL02")->Text(), "2026.12.12");
    EXPECT_EQ(w.Box("ZNREL12")->EditText().left(2), "01"); // shown to type after, no number yet
    EXPECT_TRUE(w.Box("ZNREL03")->hasFocus());
    typeText(w.Box("ZNREL03"), "김관계");
    typeText(w.Box("ZNREL04"), "거래처 사장");
    // The title list: the first ten bytes of a longer entry.
    w.Box("ZNREL26")->setFocus();
    pickFromCodeList();
    pressKey(&w, Qt::Key_Return);
    EXPECT_EQ(w.Box("ZNREL26")->Text(), "대표이사겸");
    pressKey(&w, Qt::Key_F12);
    EXPECT_EQ(w.GroupBoxEntry->title(), "자료조회");
    // The date is stored as proposed, without having been typed. The row carries the key given in
    // RelKey.
    EXPECT_EQ(f.rows(OpenZNREL, {"ZNREL01", "ZNREL03", "ZNREL04", "ZNREL02", "ZNREL26"}),
              QStringList({"         8C|남의사람|||", "         7C|김관계|거래처 사장|2026.12.12|대표이사겸"}));
    EXPECT_EQ(w.LabelCount->text(), "1");

    f.messages.answer(true);
    pressKey(&w, Qt::Key_F4);
    // Name and second field appear at their full widths, so the blanks belong to the expected
    // text.
    EXPECT_EQ(f.messages.last(),
              "김관계                 거래처 사장           \r\r 확실히 삭제하겠습니까 ?");
    EXPECT_EQ(w.LabelCount->text(), "0");
    EXPECT_EQ(f.rows(OpenZNREL, {"ZNREL03"}), QStringList({"남의사람"}));
}

TEST(RelationWindow, AnAddressSearchPutsItsAreaCodeOnTheTelephones) {
    PeopleWindows f;
    f.addOwner();
    // The search needs both address tables, and they are created empty in a folder of their own.
    // The single row added next is the one it can find.
    f.create(u"ZIPCODE", f.path("ZIPCODE"));
    f.create(u"POSTCODE", f.path("ZIPCODE"));
    f.add([](const QString& folder, DataSet& ds, bool c, bool r) { OpenPOSTCODE(folder, ds, c, r); },
          {{"ZIPCODE", "463-400"}, {"SIDO", "경기"}, {"GUGUN", "성남시"}, {"DONG", "분당구"}, {"DDD", "031"},
           {"ETC", "경기 성남시 분당구"}});
    TFormZNRelMain w;
    w.RelKey = "         7C";
    f.show(w);
    // This address group is used without these two boxes, and their pointers are null. Code that
    // works with the group must allow for that.
    EXPECT_EQ(w.Home->PostCode, nullptr);
    EXPECT_EQ(w.Home->RoadName, nullptr);
    pressKey(&w, Qt::Key_F2);
    // An area code of two digits already stands there, so the search has to replace it and not put
    // 031 in front of it.
    w.Box("ZNREL34")->SetText("02  -123-4567");
    // Enter in a filled address box searches again with its text.
    for (const char* typed : {"성남시", "경기 성남시 분당구"}) {
        SCOPED_TRACE(typed);
        // The search window of the round before took the focus, so the window is made active again
        // before keys are sent.
        activate(&w);
        w.Home->Address->SetText(QString::fromUtf8(typed));
        w.Home->Address->setFocus();
        QString word;
        // Notes the word the search was opened with, then takes the entry found with F12. It has
        // to be arranged before Enter opens the window.
        whenModalOf<TFormZipSeek>([&](TFormZipSeek* s) {
            word = s->SeekWord;
            pressKey(s, Qt::Key_F12);
        });
        pressKey(&w, Qt::Key_Return);
        EXPECT_EQ(word, QString::fromUtf8(typed));
        // Both rounds end with the same text: a part of the address and the complete one lead to
        // the same row, and the box is replaced, not added to.
        EXPECT_EQ(xTrim(w.Home->Address->Text()), "경기 성남시 분당구");
    }
    // "031" + "-" + the local part, which leaving the box lays out.
    EXPECT_EQ(xDigits(w.Box("ZNREL34")->Text()), "0311234567");
    // A telephone without a number gets the area code alone, ready to be typed after. The code was
    // put on twice, once a round, and still stands there once.
    EXPECT_EQ(xTrim(w.Box("ZNREL36")->EditText()), "031 -");
    // Moving the focus in and out again is what lays the number out: the area code in four places,
    // then "-" and the local part.
    w.Box("ZNREL34")->setFocus();
    w.Box("ZNREL03")->setFocus();
    EXPECT_EQ(xTrim(w.Box("ZNREL34")->Text()), "031 -123-4567");
    pressKey(&w, Qt::Key_F12);
    EXPECT_EQ(f.rows(OpenZNREL, {"ZNREL32", "ZNREL34"}).first().section('|', 0, 0), "경기 성남시 분당구");
    // The texts are printed on failure, so an unexpected message can be read from the test's
    // output.
    EXPECT_EQ(f.messages.count(), 0) << f.messages.texts().join('|').toStdString();
}
