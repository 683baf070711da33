// Message boxes: sizes, texts, keys, and the seam that scripts them.
#include "kit_test_util.h"

#include "core/kit/uZNMessage.h"
#include "core/kit/uZNMessageYN.h"
#include "core/kit/xMessage.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

using qb::kit::BoxKind;
using qb::kit::MessageScript;

namespace {

// The sizes expected after FormShow(). The cases fit a width of 290 plus 5 for each byte of the
// longest line, a height of 132 plus 12 for each further line, and a button at 90 plus half the
// added width, with halves rounded to even. For abcdefg that is 290 + 35 = 325 and 90 + 18 = 108.
struct SizeCase {
    QString text;
    int height, width, buttonLeft;
};

} // namespace

TEST(MessageWindow, SizesItselfToTheTextInBytes) {
    // The Korean line counts two bytes a syllable; its 30 bytes in UTF-8 would make the width 440
    // instead of 390.
    const QList<SizeCase> cases = {
        {QStringLiteral("12345678901234567890"), 132, 390, 140}, // 20 bytes, one line
        {QString(), 132, 290, 90},                               // an empty message is one empty line
        {QStringLiteral("가나다라마바사아자차"), 132, 390, 140}, // ten syllables are 20 bytes
        {QStringLiteral("abc\r\rabcdefg"), 156, 325, 108},       // 3 lines; 5*7=35 -> 17.5 -> 18
        {QStringLiteral("a"), 132, 295, 92},                     // 2.5 rounds to the even 2
        {QStringLiteral("abc"), 132, 305, 98},                   // 7.5 rounds to the even 8
    };
    for (const SizeCase& c : cases) {
        TFormZNMessage form;
        form.Message = c.text;
        form.FormShow();
        EXPECT_EQ(form.height(), c.height) << c.text.toStdString();
        EXPECT_EQ(form.width(), c.width) << c.text.toStdString();
        EXPECT_EQ(form.ButtonOK->x(), c.buttonLeft) << c.text.toStdString();
    }
}

TEST(MessageWindow, ShowsTheTextTwoLinesDownAndStaysOnTop) {
    TFormZNMessage form;
    form.Message = QStringLiteral("첫째줄\r둘째줄");
    form.FormShow();
    // Each \r of the message becomes \n in the label, after the two line feeds that move the text
    // down.
    EXPECT_EQ(form.LabelMessage->text(), QStringLiteral("\n\n첫째줄\n둘째줄"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral(" 확인"));
    EXPECT_EQ(form.ButtonOK->text(), QStringLiteral("     확인[Esc]"));
    EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(form.LabelMessage->x(), 45);
}

TEST(MessageWindow, YesNoWindowPlacesBothButtons) {
    TFormZNMessageYN form;
    form.Message = QStringLiteral("12345678901234567890");
    form.FormShow();
    EXPECT_EQ(form.height(), 132);
    // This is 50 wider than the one-button window for the same 20 bytes. The buttons leave a gap
    // of 8: 82 + 120 = 202, and the second starts at 210.
    EXPECT_EQ(form.width(), 440);
    EXPECT_EQ(form.ButtonYes->x(), 82);
    EXPECT_EQ(form.ButtonNo->x(), 210);
    EXPECT_EQ(form.ButtonYes->size(), QSize(120, 27));
    EXPECT_EQ(form.ButtonYes->text(), QStringLiteral("    예 ( &Y )"));
    EXPECT_EQ(form.ButtonNo->text(), QStringLiteral("   아니오( &N )"));
}

TEST(MessageWindow, EscClosesTheMessage) {
    bool closed = false;
    QString shown;
    // The callback is set up before xMessage() opens the box, and copies out the text while it has
    // the window at hand; the checks need both results after the call returns.
    whenModal([&](QWidget* w) {
        shown = w->findChild<QLabel*>(QStringLiteral("LabelMessage"))->text();
        // Esc reaches the window first, whatever has the focus.
        QTest::keyClick(w->focusWidget() ? w->focusWidget() : w, Qt::Key_Escape);
        closed = !w->isVisible();
    });
    EXPECT_TRUE(xMessage(QStringLiteral("C:\\DOLVEN\\LOG 끝")));
    EXPECT_TRUE(closed);
    // The path went in with backslashes: xMessage() turns them into slashes before the text is
    // shown.
    EXPECT_EQ(shown, QStringLiteral("\n\nC:/DOLVEN/LOG 끝"));
}

TEST(MessageWindow, YAndNAndTheCloseBoxAnswerTheQuestion) {
    struct Case {
        const char* name;
        std::function<void(QWidget*)> act;
        bool expected;
    };
    const QList<Case> cases = {
        {"Y", [](QWidget* w) { QTest::keyClick(w, Qt::Key_Y); }, true},
        {"N", [](QWidget* w) { QTest::keyClick(w, Qt::Key_N); }, false},
        // Y answers yes even while the no button has the focus.
        {"Y on no",
         [](QWidget* w) {
             // The key goes to the focused button itself, not to the window, so Y has to win over
             // the button that would answer no.
             auto* no = w->findChild<QPushButton*>(QStringLiteral("ButtonNo"));
             no->setFocus();
             QTest::keyClick(no, Qt::Key_Y);
         },
         true},
        {"close box", [](QWidget* w) { w->close(); }, false},
        {"Esc does nothing, then N",
         [](QWidget* w) {
             QTest::keyClick(w, Qt::Key_Escape);
             if (w->isVisible()) QTest::keyClick(w, Qt::Key_N);
         },
         false},
    };
    for (const Case& c : cases) {
        // Set up again for each case, just before the box it acts on.
        whenModal(c.act);
        EXPECT_EQ(xMessageYN(QStringLiteral("계속하겠습니까 ?")), c.expected) << c.name;
    }
}

// Only questions use up an answer. The message returns true and takes none, the first two
// questions take true and false, and the third finds the list empty, gets false and is counted as
// unanswered.
TEST(MessageSeam, RecordsTheTextsAsShownAndGivesTheScriptedAnswers) {
    MessageScript script;
    script.answers({true, false});
    EXPECT_TRUE(xMessage(QStringLiteral("C:\\DOLVEN\\LOG\\ZNUSER.INI 파일")));
    EXPECT_TRUE(xMessageYN(QStringLiteral("C:\\DOLVEN 삭제 ?")));
    EXPECT_FALSE(xMessageYN(QStringLiteral("두번째")));
    EXPECT_FALSE(xMessageYN(QStringLiteral("답이 없는 질문")));
    // ASSERT stops the test here if a box is missing, since the lines below index the recorded
    // list.
    ASSERT_EQ(script.count(), 4);
    EXPECT_EQ(script.shown()[0].text, QStringLiteral("C:/DOLVEN/LOG/ZNUSER.INI 파일"));
    EXPECT_EQ(script.shown()[0].kind, BoxKind::Message);
    EXPECT_EQ(script.shown()[1].text, QStringLiteral("C:\\DOLVEN 삭제 ?")); // questions keep "\"
    EXPECT_EQ(script.shown()[1].kind, BoxKind::Question);
    EXPECT_EQ(script.unanswered(), 1);
}

TEST(MessageSeam, FixedMessages) {
    MessageScript script;
    // xDBErrorMessage(true) asks whether to ignore the problem and returns the opposite of the
    // answer, so the scripted no gives true and the yes gives false. Called with false, it shows a
    // plain message, takes no answer and returns true.
    script.answers({false, true});
    EXPECT_TRUE(xDBErrorMessage(true));  // no: stop the work
    EXPECT_FALSE(xDBErrorMessage(true)); // yes: ignore the problem
    EXPECT_TRUE(xDBErrorMessage(false));
    EXPECT_TRUE(xNoCosMessage());
    EXPECT_TRUE(xNoSupMessage());
    ASSERT_EQ(script.count(), 5);
    EXPECT_TRUE(script.shown()[0].text.startsWith(
        QStringLiteral("데이타베이스파일의 조작에 문제가 발생하였습니다.\r\r")));
    EXPECT_TRUE(script.shown()[0].text.endsWith(
        QStringLiteral("가능합니다.\r\r문제발생을 무시하고 계속작업을 하시겠습니까 ?")));
    EXPECT_EQ(script.shown()[2].kind, BoxKind::Message);
    EXPECT_EQ(script.shown()[2].text, xDBErrorText());
    EXPECT_EQ(
        script.shown()[3].text,
        QStringLiteral("금전관리 사용권한이 없습니다.\r전산관리자에게 문의하여 권한여부를 확인하십시오."));
    EXPECT_EQ(script.shown()[4].text.count(QLatin1Char('\r')), 2);
}

// The innermost script takes the boxes, and once it is destroyed the one around it takes over
// again. The outer list holds just the second text, so the first did not reach it.
TEST(MessageSeam, EndsWithItsScope) {
    {
        MessageScript outer;
        {
            MessageScript inner;
            xMessage(QStringLiteral("안쪽"));
            EXPECT_EQ(inner.count(), 1);
        }
        xMessage(QStringLiteral("바깥"));
        EXPECT_EQ(outer.texts(), QStringList{QStringLiteral("바깥")});
    }
}
