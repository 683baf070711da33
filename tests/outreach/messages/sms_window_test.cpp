// The gateway send window over a scripted service: the counter, the checks
// before a send, reservations, single and group sends, exclusion, the
// account messages, the picture and the kept message.
#include "sms_support.h"

#include "common/files.h"
#include "core/kit/xFileDialog.h"
#include "core/kit/kit_test_util.h"
#include "core/kit/xLauncher.h"
#include "platform/text/cp949.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>

namespace {

// Fixture of the window tests. A GatewayWindow pairs the send window with its ScriptedLink: "->"
// and "*" on it reach the window, while its member link holds the scripted answers and records
// what the window asked of the service. Through the pointer that open() returns, (*w)-> is
// therefore the window and w->link the service.
struct WindowTest : SmsFixture {
    // A window of the gateway, shown (its start-up has run) with a sender, a
    // receiver and a short message that pass every check.
    std::unique_ptr<GatewayWindow> open(TSmsGateway gateway) {
        auto w = std::make_unique<GatewayWindow>(gateway);
        (*w)->show();
        (*w)->xEditFrom->SetText("031-123-4567");
        (*w)->xEditTo->SetText("010-1234-5678");
        (*w)->SetMessageText("안녕하세요");
        // The start-up has already logged in and may have shown boxes. Both records are emptied
        // here so that a test sees what its own clicks caused.
        messages.clear();
        w->link->calls.clear();
        return w;
    }
    // Writes a real, readable JPEG, because the window opens the chosen file and refuses one that
    // is no picture. The folder of the name has to exist, as QImage::save makes none.
    QString jpeg(const QString& name) {
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::green);
        const QString file = path(name);
        EXPECT_TRUE(image.save(file, "JPG"));
        return file;
    }
};

} // namespace

// The counter counts code page 949 bytes, not letters, and picks SMS or MMS by itself whenever the
// text changes. The cases stand on each side of the bound: 88 bytes still go as an SMS on Surem,
// 90 on M-Soft and Munjane, and the next byte turns the choice to MMS.
TEST_F(WindowTest, CounterChoosesMmsAtTheGatewaysBound) {
    struct Case {
        TSmsGateway gateway;
        QString text;
        const char* counter;
        bool mms;
    };
    // A Hangul syllable takes two bytes, so 44 of them make 88, the most for a Surem SMS, and 45
    // make 90, the most for the other two gateways in the table.
    const QString hangul44 = QString("가").repeated(44);
    const QString hangul45 = QString("가").repeated(45);
    // The two line break cases differ in what follows the break. At the end of the text it is
    // trimmed like blanks and the count stays 88; with "ab" behind it the count is 88 + 2 + 2 =
    // 92.
    const Case cases[] = {
        {TSmsGateway::Surem, hangul44, "88", false},
        {TSmsGateway::Surem, hangul44 + "a", "89", true},
        {TSmsGateway::Surem, QString(88, 'a') + "   ", "88", false}, // trailing blanks are not counted
        {TSmsGateway::Surem, QString(89, 'a'), "89", true},
        {TSmsGateway::MSoft, hangul45, "90", false},
        {TSmsGateway::MSoft, hangul45 + "a", "91", true},
        {TSmsGateway::Munjane, QString(90, 'a'), "90", false},
        {TSmsGateway::Munjane, QString(91, 'a'), "91", true},
        {TSmsGateway::Munjane, hangul44 + "\r\n", "88", false},
        {TSmsGateway::Munjane, hangul44 + "\r\nab", "92", true}, // a line break is two bytes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // The window is never shown here: setting the text alone has to run the counter, without a
        // login or any other start-up step.
        GatewayWindow w(c.gateway);
        w->SetMessageText(c.text);
        EXPECT_EQ(w->LabelMessage->text(), c.counter);
        EXPECT_EQ(w->RadioButtonMMS->isChecked(), c.mms);
        EXPECT_EQ(w->RadioButtonSMS->isChecked(), !c.mms);
        EXPECT_EQ(w->LabelMessage->palette().color(QPalette::WindowText),
                  c.mms ? QColor(Qt::red) : QColor(Qt::black));
    }
    // Namoonet lays the message out in lines of 16 bytes, each with its line
    // feed, and the layout trimmed at its end: six lines of ten letters count
    // 6 x 17 - 7 and are too long for its one SMS.
    GatewayWindow namoo(TSmsGateway::Namoonet);
    // Each line of ten letters is filled up to 16 bytes and gets a line feed, which makes 6 x 17 =
    // 102. The trim at the end takes the last line's six filling blanks and its line feed, which
    // leaves 95.
    namoo->SetMessageText(QStringList(6, QString(10, 'a')).join("\r\n"));
    EXPECT_EQ(namoo->LabelMessage->text(), "95 / 80");
    EXPECT_EQ(namoo->LabelMessage->palette().color(QPalette::WindowText), QColor(Qt::red));
}

// With everything wrong, each Send names the first fault left; nothing goes
// out until the last is mended.
TEST_F(WindowTest, ChecksStopTheSendInTheirOrder) {
    // With "ANSW" at "Y" the window asks before it sends. The switch is read at login, so it has
    // to be set before open() shows the window.
    setting("ANSW", "Y");
    auto w = open(TSmsGateway::MSoft);
    // The 92 letters would make the counter choose MMS, so SMS is ticked after the text is set; in
    // the other order the first fault would vanish. The time 10:00 lies after the fixture's clock,
    // 09:05 on the same day, which brings up the question about reserving.
    ScriptedLink& link = *w->link;
    (*w)->SetMessageText(QString(92, 'a'));
    (*w)->RadioButtonSMS->setChecked(true);
    (*w)->xEditDate->SetText("2024.03.07");
    (*w)->xEditTime->SetText("10:00");
    (*w)->xEditHead->SetText("");
    (*w)->xEditFrom->SetText("   ");
    (*w)->xEditTo->SetText("010-123");

    struct Step {
        // Answers to the questions this Send will ask, in their order. A step that expects a plain
        // refusal before any question has none.
        QList<bool> answers;
        QString shown; // the last box shown
        // Run after the refusal has been checked; it removes the fault just named so that the next
        // Send gets one check further. It does nothing where the answer "no" was itself the reason
        // for stopping.
        std::function<void()> mend;
    };
    const QString question = "바로 전송하지않고 2024.03.07 10:00 예약전송하시겠습니까 ?";
    // Answering "yes" to the reservation ticks the reserve button for good, so that question does
    // not return. The one answer in each of the later steps belongs to the final confirmation,
    // which on this gateway comes before the checks of the two telephone numbers.
    const QList<Step> steps = {
        {{}, "SMS 문자전송 글자수(90)를 초과하였습니다", [&] { (*w)->RadioButtonMMS->setChecked(true); }},
        {{false}, question, [] {}},
        {{true}, "LMS/MMS 문자전송에는 문자제목이 필요합니다", [&] { (*w)->xEditHead->SetText("알림"); }},
        {{false}, "확실히 전송하겠습니까 ?", [] {}},
        {{true},
         "오류 : 보내는 사람 전화번호가 공백이면 안됩니다",
         [&] { (*w)->xEditFrom->SetText("031-123-4567"); }},
        {{true},
         "오류 : 받을사람 전화번호가 올바르지 않습니다",
         [&] { (*w)->xEditTo->SetText("010-1234-5678"); }},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.shown.toStdString());
        messages.clear();
        for (bool a : s.answers)
            messages.answer(a);
        (*w)->SpeedButtonSendOKClick();
        EXPECT_EQ(messages.last(), s.shown);
        // A stop at any check has to leave no trace at the service and an outcome of "not sent",
        // whether the user declined or the input was wrong.
        EXPECT_TRUE(link.sent.isEmpty());
        EXPECT_EQ((*w)->LastOutcome().Result(), TxSMS::notSent());
        s.mend();
    }
    messages.clear();
    // Everything is mended by now, and the confirmation is the one question left.
    messages.answer(true);
    (*w)->SpeedButtonSendOKClick();
    ASSERT_EQ(link.sent.size(), 1);
    EXPECT_EQ(link.sent[0].message.Kind, TSmsKind::MMS);
    EXPECT_EQ(link.sent[0].message.Title, "알림");
    // The boxes hold "2024.03.07" and "10:00"; M-Soft gets them joined by a blank, with hyphens in
    // the date.
    EXPECT_EQ(link.sent[0].message.Reservation, "2024-03-07 10:00");
    EXPECT_EQ(link.sent[0].message.Sender, "031-123-4567");
    EXPECT_TRUE((*w)->RadioButtonS1->isChecked());
    EXPECT_EQ((*w)->LastOutcome().Result(), TxSMS::sent());
}

// Faults that each stop a send on their own, on the gateways where they differ.
TEST_F(WindowTest, EachCheckRefusesWithItsText) {
    struct Case {
        const char* name;
        TSmsGateway gateway;
        // Brings in the one fault under test. It gets the fixture as well as the window, because
        // some cases need a file or a changed setting.
        std::function<void(WindowTest&, TFormZNSmsCall&)> setUp;
        QList<bool> answers;
        QString shown;
    };
    const QList<Case> cases = {
        {"short Munjane sender",
         TSmsGateway::Munjane,
         [](WindowTest&, TFormZNSmsCall& w) { w.xEditFrom->SetText(" 123 "); },
         {},
         "오류 : 보내는 사람 전화번호를 4자리 이상 입력하세요"},
        {"sender without digits",
         TSmsGateway::Surem,
         [](WindowTest&, TFormZNSmsCall& w) { w.xEditFrom->SetText("없음"); },
         {},
         "오류 : 보내는 사람 전화번호가 공백이면 안됩니다"},
        {"empty Namoonet sender",
         TSmsGateway::Namoonet,
         [](WindowTest&, TFormZNSmsCall& w) { w.xEditFrom->SetText(""); },
         {},
         "오류 : 보낼사람 전화번호가 공백이면 안됩니다"},
        {"blank message",
         TSmsGateway::Surem,
         [](WindowTest&, TFormZNSmsCall& w) { w.SetMessageText("  \r\n "); },
         {},
         "오류 : 보낼 메시지가 공백이면 안됩니다"},
        {"letter without code",
         TSmsGateway::MSoft,
         [](WindowTest&, TFormZNSmsCall& w) { w.SetMessageText("주문 감사합니다 ก"); },
         {},
         "문자메시지에 보낼 수 없는 글자가 있습니다 : ก"},
        {"emoji",
         TSmsGateway::Surem,
         [](WindowTest&, TFormZNSmsCall& w) { w.SetMessageText("감사합니다 😀!"); },
         {},
         "문자메시지에 보낼 수 없는 글자가 있습니다 : 😀"},
        {"emoji in the title",
         TSmsGateway::Munjane,
         [](WindowTest&, TFormZNSmsCall& w) {
             // A hundred letters turn the message into an MMS, the kind that carries a title, so
             // that the title's letters matter. The refusal names the letter that cannot be sent
             // and not the whole title.
             w.SetMessageText(QString(100, 'a'));
             w.xEditHead->SetText("🎁 선물");
         },
         {},
         "문자메시지에 보낼 수 없는 글자가 있습니다 : 🎁"},
        {"short receiver",
         TSmsGateway::Munjane,
         [](WindowTest&, TFormZNSmsCall& w) { w.xEditTo->SetText("010-123"); },
         {},
         "오류 : 받을사람 전화번호가 올바르지 않습니다"},
        {"picture with SMS",
         TSmsGateway::Munjane,
         [](WindowTest& t, TFormZNSmsCall& w) {
             // Attaching a picture ticks MMS by itself. SMS is ticked again afterwards to make the
             // contradiction the window asks about; answering "no" keeps the picture from being
             // dropped and stops the send.
             qb::kit::FileDialogScript files;
             files.answer(t.jpeg("p.jpg"));
             w.StaticTextPicClick();
             w.RadioButtonSMS->setChecked(true);
         },
         {false},
         "사진을 보내려면 MMS를 체크해야합니다.  사진은 빼고 SMS로 보내겠습니까 ?"},
        {"short MMS",
         TSmsGateway::Munjane,
         [](WindowTest&, TFormZNSmsCall& w) {
             // The greeting set by open() is five syllables, 10 bytes, well under the 90 where an
             // MMS begins to pay. The title is filled in so that the length is the one thing left
             // to ask about.
             w.RadioButtonMMS->setChecked(true);
             w.xEditHead->SetText("제목");
         },
         {false},
         "90바이트 미만은 SMS로 전송하시면 금액이 저렴합니다. 확실히 MMS로 전송하겠습니까 ?"},
        {"Surem asks on Send",
         TSmsGateway::Surem,
         [](WindowTest& t, TFormZNSmsCall& w) {
             // The loop opened this window with "ANSW" at "N", so the change has no effect until
             // the window logs in once more.
             t.setting("ANSW", "Y");
             w.Login(false); // the switch is read at each login
         },
         {false},
         "확실히 전송하겠습니까 ?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set back for every case, before the window opens and reads it. A "Y" left from an
        // earlier case would add a confirmation that the other cases do not answer.
        setting("ANSW", "N");
        auto w = open(c.gateway);
        c.setUp(*this, **w);
        messages.clear();
        for (bool a : c.answers)
            messages.answer(a);
        (*w)->SpeedButtonSendOKClick();
        EXPECT_EQ(messages.last(), c.shown);
        EXPECT_TRUE(w->link->sent.isEmpty());
        (*w)->hide();
    }
}

TEST_F(WindowTest, ReservationTextsOfTheFourGateways) {
    struct Case {
        TSmsGateway gateway;
        const char* now;
        const char* reserved;
    };
    // An immediate send is fourteen zeros for Surem and an empty text for the other three. A
    // reserved one has twelve digits for Namoonet, fourteen with "00" seconds for Surem and
    // Munjane, and separators for M-Soft.
    const Case cases[] = {
        {TSmsGateway::Surem, "00000000000000", "20240308143000"},
        {TSmsGateway::Namoonet, "", "202403081430"},
        {TSmsGateway::MSoft, "", "2024-03-08 14:30"},
        {TSmsGateway::Munjane, "", "20240308143000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.gateway));
        auto w = open(c.gateway);
        // The boxes at the present minute are what lets the first Send go at once. A later time
        // would bring up the question about reserving, as the next test shows.
        EXPECT_EQ((*w)->xEditDate->Text(), "2024.03.07"); // the start-up set them to now
        EXPECT_EQ((*w)->xEditTime->Text(), "09:05");
        (*w)->SpeedButtonSendOKClick();
        (*w)->RadioButtonS1->setChecked(true);
        (*w)->xEditDate->SetText("2024.03.08");
        (*w)->xEditTime->SetText("14:30");
        (*w)->SpeedButtonSendOKClick();
        // The second Send has the reserve button ticked already, so its later date goes through
        // without that question.
        ASSERT_EQ(w->link->sent.size(), 2);
        EXPECT_EQ(w->link->sent[0].message.Reservation, c.now);
        EXPECT_EQ(w->link->sent[1].message.Reservation, c.reserved);
        (*w)->hide();
    }
}

TEST_F(WindowTest, FutureTimeWithSendNowAsksToReserve) {
    auto w = open(TSmsGateway::Munjane);
    (*w)->xEditTime->SetText("10:00");
    // Answering "no" gives up the whole send; it does not mean "send now". The choice of sending
    // at once stays ticked, so the next click asks again.
    messages.answer(false);
    (*w)->SpeedButtonSendOKClick();
    EXPECT_EQ(messages.texts(), QStringList({"바로 전송하지않고 2024.03.07 10:00 예약전송하시겠습니까 ?"}));
    EXPECT_TRUE(w->link->sent.isEmpty());
    EXPECT_TRUE((*w)->RadioButtonS0->isChecked());

    // Answering "yes" ticks the reserve button and carries on with the same click, so no second
    // Send is needed.
    messages.answer(true);
    (*w)->SpeedButtonSendOKClick();
    ASSERT_EQ(w->link->sent.size(), 1);
    EXPECT_EQ(w->link->sent[0].message.Reservation, "20240307100000");
    EXPECT_TRUE((*w)->RadioButtonS1->isChecked());
}

// An MMS without title: Munjane takes the first two lines, M-Soft refuses.
TEST_F(WindowTest, MmsTitleFromTheFirstTwoLines) {
    auto w = open(TSmsGateway::Munjane);
    (*w)->SetMessageText("  봄맞이 할인  \r\n 10% \r\n" + QString(100, 'a'));
    (*w)->xEditHead->SetText("");
    (*w)->SpeedButtonSendOKClick();
    // Both lines are trimmed and joined with nothing between them, while the blank inside the
    // first line stays. The title is also written into the box, where the user can see what was
    // sent.
    EXPECT_EQ((*w)->xEditHead->Text(), "봄맞이 할인10%");
    ASSERT_EQ(w->link->sent.size(), 1);
    EXPECT_EQ(w->link->sent[0].message.Title, "봄맞이 할인10%");
    EXPECT_EQ(w->link->sent[0].message.Kind, TSmsKind::MMS);

    // The same message on M-Soft: no title is made up, the box stays empty and nothing goes out.
    auto m = open(TSmsGateway::MSoft);
    (*m)->SetMessageText("  봄맞이 할인  \r\n 10% \r\n" + QString(100, 'a'));
    (*m)->xEditHead->SetText("");
    (*m)->SpeedButtonSendOKClick();
    EXPECT_EQ(messages.last(), "LMS/MMS 문자전송에는 문자제목이 필요합니다");
    EXPECT_EQ((*m)->xEditHead->Text(), "");
    EXPECT_TRUE(m->link->sent.isEmpty());
}

TEST_F(WindowTest, CloseAfterSendOnlyWhenASingleSendSucceeded) {
    auto w = open(TSmsGateway::Munjane);
    (*w)->CheckBoxDown->setChecked(true);
    // One scripted result serves one send. This failure is used up by the first click, and the
    // single send at the end of the test succeeds.
    w->link->sendResults = {false};
    (*w)->SpeedButtonSendOKClick();
    EXPECT_TRUE((*w)->isVisible());
    EXPECT_EQ(w->link->calls.last(), "balance"); // a failure refreshes the balance
    EXPECT_EQ(messages.last(), "******** 전송실패 ********");

    // The close box is still ticked here, so the group itself is what keeps the window open.
    group(**w, {{"010-1111-1111", ""}, {"010-2222-2222", ""}});
    (*w)->SpeedButtonSendOKClick();
    EXPECT_TRUE((*w)->isVisible()); // a group never closes the window

    (*w)->xEditTo->SetText("010-3333-3333");
    (*w)->SpeedButtonSendOKClick();
    // A number typed into the receiver box makes the next Send a single one, although the list
    // still shows the group. That send succeeds, and the window closes.
    EXPECT_FALSE((*w)->isVisible());
    EXPECT_EQ(w->link->sent.last().receiver, "010-3333-3333");
    EXPECT_EQ(w->link->sent.last().name, " 손님1 "); // the name part of the list's first line
}

// Excluding an entry twice takes it back; a duplicate excluded and taken back
// is a duplicate again, and the counts follow.
TEST_F(WindowTest, ExclusionTogglesAndKeepsTheCounts) {
    // With "DUPE" at "Y" entries marked "*" are left out of a group send; with "N" they go like
    // the others.
    setting("DUPE", "Y");
    auto w = open(TSmsGateway::Surem);
    // Each pair is a number and its mark. The second entry repeats the first one's number and
    // comes in marked as a duplicate.
    group(**w, {{"010-1111-1111", ""}, {"010-1111-1111", "*"}, {"010-2222-2222", ""}});
    // A plain entry first, then the duplicate: taking back an exclusion has to restore the mark
    // the entry had before, a blank for row 2 and "*" for row 1.
    for (int row : {2, 1}) {
        (*w)->ListBoxNames->setCurrentRow(row);
        (*w)->PopUpDeleClick();
        EXPECT_EQ((*w)->SkipCount, 1);
        // The mark is the first character of the list line, so the line has to be rewritten
        // together with the entry.
        EXPECT_EQ((*w)->ListBoxNames->item(row)->text().left(1), "x");
        (*w)->PopUpDeleClick();
        EXPECT_EQ((*w)->SkipCount, 0);
    }
    EXPECT_EQ(marks(**w), QStringList({" ", "*", " "}));
    // The duplicate is counted once again after its way through "x" and back. A count that missed
    // one of the two steps would give a wrong number in the summary.
    EXPECT_EQ((*w)->DupCount, 1);
    EXPECT_EQ(listLines(**w)[1].left(1), "*");

    (*w)->ListBoxNames->setCurrentRow(2);
    (*w)->PopUpDeleClick();
    (*w)->SpeedButtonSendOKClick();
    QStringList to;
    for (const auto& s : w->link->sent)
        to << s.receiver;
    // Of the three entries, row 1 is a duplicate and row 2 is excluded, which leaves the first.
    // Surem gets the numbers of a group without hyphens.
    EXPECT_EQ(to, QStringList({"01011111111"}));

    // A single receiver shown after a group is no entry of it: nothing to exclude.
    (*w)->SetSingle(TFormZNSmsCall::ListLine(" ", 1, "010-9999-9999", "가"), "010-9999-9999");
    (*w)->ListBoxNames->setCurrentRow(0);
    (*w)->PopUpDeleClick();
    // Receivers still holds the group while the list shows the single receiver, so row 0 of the
    // list no longer stands for Receivers[0]. Excluding by row number alone would mark a person
    // the user cannot see. The count stays at 1, from row 2 above.
    EXPECT_EQ((*w)->Receivers[0].Mark, " ");
    EXPECT_EQ((*w)->SkipCount, 1);
}

TEST_F(WindowTest, GroupSendsAndTheirSummaries) {
    setting("DUPE", "Y");
    {
        // Surem: one text per entry, names and dates put in, duplicates and
        // excluded entries left out, an error counted.
        auto w = open(TSmsGateway::Surem);
        (*w)->SetMessageText(".name님 감사합니다 .Date");
        // Four entries of which two may go: the second is a duplicate and the fourth is excluded.
        // SkipCount is set by hand below to agree with the "x" given here.
        group(**w,
              {{"010-1111-1111", ""}, {"010-1111-1111", "*"}, {"010-2222-2222", ""}, {"010-3333-3333", "x"}});
        (*w)->SkipCount = 1;
        // The first text sent succeeds and the second fails; the entries left out use up no
        // result.
        w->link->sendResults = {true, false};
        (*w)->SpeedButtonSendOKClick();
        ASSERT_EQ(w->link->sent.size(), 2);
        EXPECT_EQ(w->link->sent[0].receiver, "01011111111");
        // ".name" becomes the entry's name. ".Date" becomes nothing, and the blank before it
        // stays.
        EXPECT_EQ(w->link->sent[0].message.Text, "손님1님 감사합니다 ");
        // This is the third entry of the list, but the serial runs over the texts that go out, so
        // the duplicate before it takes no number.
        EXPECT_EQ(w->link->sent[1].serial, 2);
        // The number in brackets is the texts tried, 2, including the one that failed. The
        // duplicate has a line of its own, while the entry the user excluded is not mentioned.
        EXPECT_EQ(messages.last(), "SMS 전송을 완료하였습니다 ( 2 )\r"
                                   "1개의 자료가 중복되어 발송에서 제외되었습니다\r"
                                   "1개의 자료가 전송시에 오류가 발생하였습니다\r"
                                   "성공여부는 [전송결과조회]에서 확인이 가능합니다");
        EXPECT_EQ((*w)->LastOutcome().Sent, 1);
        EXPECT_EQ((*w)->LastOutcome().Failed, 1);
        EXPECT_EQ(w->link->calls.last(), "balance");
        (*w)->hide();
    }
    // Changed before the next window opens. Both entries of the M-Soft group now go out, the one
    // marked "*" too, and its summary has no line for duplicates.
    setting("DUPE", "N");
    {
        auto w = open(TSmsGateway::MSoft);
        group(**w, {{"010-1111-1111", ""}, {"010-1111-1111", "*"}});
        (*w)->SpeedButtonSendOKClick();
        EXPECT_EQ(w->link->sent.size(), 2);
        EXPECT_EQ(messages.last(),
                  "단체발송을 완료하였습니다 ( 2 )\r\r\r성공여부는 [전송결과조회]에서 확인이 가능합니다");
        (*w)->hide();
    }
    {
        // Munjane: batches of 500 numbers, no names put in.
        auto w = open(TSmsGateway::Munjane);
        // 1001 is one more than two full batches, so the last batch holds a single number. The
        // numbers run from 0, which makes the last one end in 1000.
        numberedGroup(**w, 1001);
        (*w)->SpeedButtonSendOKClick();
        ASSERT_EQ(w->link->batches.size(), 3);
        EXPECT_EQ(w->link->batches[0].size(), 500);
        EXPECT_EQ(w->link->batches[1].size(), 500);
        EXPECT_EQ(w->link->batches[2], QStringList({"010-5000-1000"}));
        // The summary adds up the numbers of all three batches; it does not count the batches.
        EXPECT_EQ(messages.last(), "단체발송을 완료하였습니다 ( 1001 )\r\r1001개의 자료가 전송되었습니다\r"
                                   "성공여부는 [전송결과조회]에서 확인이 가능합니다");
        EXPECT_EQ((*w)->LastOutcome().Result(), TxSMS::sent());
    }
}

// A balance that pays for fewer texts than the group (an unknown price pays
// for none) sends nothing.
TEST_F(WindowTest, ShortBalanceRefusesTheGroup) {
    struct Case {
        TSmsGateway gateway;
        QString shown;
    };
    const Case cases[] = {
        {TSmsGateway::Surem,
         "단체발송 2건을 보내기에 잔액이 부족합니다\r잔액충전후 다시 보내거나 보낼 인원을 줄이셔야 합니다"},
        {TSmsGateway::MSoft, "단체발송 2건을 보내기에 잔액이 부족합니다\r\rSMS 가능건수 : 0\r\r"
                             "잔액충전후 다시 보내거나 보낼 인원을 줄이셔야 합니다"},
    };
    for (const Case& c : cases) {
        auto w = open(c.gateway);
        // A price of 0 gives an allowance of 0 texts instead of a division by zero, so even 5,000
        // cannot pay for a group of two. The group is refused as a whole, not sent in part.
        w->link->allowance = xSmsAffordable(5000, 0);
        group(**w, {{"010-1111-1111", ""}, {"010-2222-2222", ""}});
        (*w)->SpeedButtonSendOKClick();
        EXPECT_EQ(messages.last(), c.shown);
        EXPECT_TRUE(w->link->sent.isEmpty());
        (*w)->hide();
    }
    // 5000 / 18 is 277.8; the part of a text that is left over pays for nothing, so the result is
    // rounded down.
    EXPECT_EQ(xSmsAffordable(5000, 18), 277);
    // A negative balance gives 0 and not a negative number of texts.
    EXPECT_EQ(xSmsAffordable(-1, 18), 0);
}

TEST_F(WindowTest, AccountMessagesAndButtons) {
    // A key that is there but empty is no account.
    setting("User5ID", "");
    // Made directly and not with open(), which would clear the very message the start-up is
    // expected to show.
    GatewayWindow w(TSmsGateway::Munjane);
    w->show();
    EXPECT_EQ(messages.texts(), QStringList({"오류 : 아이디/패스워드가 공백이면 안됩니다\r\r"
                                             "{ 부가서비스-문자메시지 회원가입 및 이용안내 }에서\r"
                                             "         문자서비스(SMS)의 아이디/패스워드를 등록하세요"}));
    EXPECT_FALSE(w->SpeedButtonSendOK->isEnabled());
    EXPECT_FALSE(w->SpeedButtonCashRefer->isEnabled());

    // The account is entered while the window stays open. The login button reads it afresh, so the
    // user need not close the window first.
    setting("User5ID", "shop");
    w.link->loginOk = false;
    messages.clear();
    w->SpeedButtonLoginClick();
    EXPECT_EQ(
        messages.texts(),
        QStringList({"***** 로그인: 로그인을 실패하였습니다 **********\r\r"
                     "인터넷에 정상적으로 연결되는지 확인하시고\r"
                     "{ 부가서비스-문자메시지 회원가입 및 이용안내 }에서 아이디/패스워드를 확인하세요"}));
    // The caption names the account that was tried, although its login failed.
    EXPECT_EQ(w->GroupBoxInfo->title(), " 전송정보 / shop");

    w.link->loginOk = true;
    messages.clear();
    w->SpeedButtonLoginClick();
    EXPECT_EQ(messages.texts(), QStringList({"\r로그인에 성공하였습니다.\r\r"}));
    // The buttons come back with the first login that succeeds, in the same window.
    EXPECT_TRUE(w->SpeedButtonSendOK->isEnabled());
    EXPECT_TRUE(w->SpeedButtonCashRefer->isEnabled());

    messages.clear();
    w->SpeedButtonCashReferClick();
    EXPECT_EQ(messages.texts(), QStringList({"잔액 9,000"}));
    EXPECT_EQ(w->LabelCost->text(), "9,000");
    // 9,000 at 18 each pays for 500 texts.
    EXPECT_EQ(w->LabelCount->text(), "500");
    EXPECT_EQ(w->LabelDanga->text(), "18");

    // Munjane logs in before it opens a page.
    qb::kit::LaunchScript launched;
    w.link->calls.clear();
    w->SpeedButtonResult->click();
    EXPECT_EQ(w.link->calls, QStringList({"login shop"}));
    EXPECT_EQ(launched.opened(), QStringList({"https://sms.example/page?id=shop"}));
    // When that login fails the page must not open, so the count of opened pages stays at the one
    // from before.
    w.link->loginOk = false;
    w->OpenPage(TSmsPage::Manage);
    EXPECT_EQ(launched.opened().size(), 1);
    w->hide();
}

TEST_F(WindowTest, SymbolsPackAndClear) {
    auto w = open(TSmsGateway::Surem);
    (*w)->SetMessageText("  세일  ");
    (*w)->SymbolClick(1);
    // The blanks around the text are trimmed before the symbol is added, so it stands right after
    // the last letter.
    EXPECT_EQ((*w)->MessageText(), "세일☎");
    (*w)->SetMessageText("가나다라마바사아자차카타\r\n  abc  ");
    (*w)->StaticTextPackClick();
    // Packing drops the line break and the blanks around each line, then breaks the text again
    // every 16 bytes. Eight syllables fill the first line; the other four and "abc" take 11 bytes
    // of the second.
    EXPECT_EQ((*w)->MessageText(), "가나다라마바사아\r\n자차카타abc");
    (*w)->SpeedButtonSaveNoClick();
    EXPECT_EQ((*w)->MessageText(), "");
    EXPECT_EQ((*w)->xEditTo->Text(), "");
    // Esc closes the window, from the message box too.
    QTest::keyClick((*w)->MemoMessage, Qt::Key_Escape);
    EXPECT_FALSE((*w)->isVisible());
}

TEST_F(WindowTest, PictureAttachesAndGoesWithTheSend) {
    auto w = open(TSmsGateway::Munjane);
    const QString photo = jpeg("photo.jpg");
    qb::kit::FileDialogScript files;
    // The answers serve three clicks in turn: a picture, a cancelled dialog and a file that is no
    // picture. The last file is written further down, before the third click.
    files.answer(photo).answer("").answer(path("broken.jpg"));
    (*w)->StaticTextPicClick();
    EXPECT_EQ((*w)->StaticTextPic->text(), "사진첨부(1)");
    EXPECT_EQ((*w)->PageControl1->currentIndex(), 1);
    EXPECT_TRUE((*w)->RadioButtonMMS->isChecked());
    EXPECT_EQ(files.requests()[0].filter, "이미지파일|*.JPG");
    (*w)->xEditHead->SetText("사진");
    (*w)->SpeedButtonSendOKClick();
    ASSERT_EQ(w->link->sent.size(), 1);
    EXPECT_EQ(w->link->sent[0].message.Picture, photo);

    (*w)->StaticTextPicClick(); // cancelled
    // Cancelling takes off the picture attached before. The label loses its count, the page turns
    // back and the short text becomes an SMS again.
    EXPECT_EQ((*w)->StaticTextPic->text(), "사진첨부");
    EXPECT_EQ((*w)->PageControl1->currentIndex(), 0);
    EXPECT_TRUE((*w)->RadioButtonSMS->isChecked());

    writeFile(path("broken.jpg"), "not a picture");
    messages.clear();
    (*w)->StaticTextPicClick();
    EXPECT_EQ(messages.texts(), QStringList({"사진파일을 열 수 없습니다 : " + path("broken.jpg")}));
    // A file that cannot be read leaves the window without a picture, as after a cancelled dialog.
    EXPECT_EQ((*w)->StaticTextPic->text(), "사진첨부");
}

// Closing keeps the message line by line; the next start-up with "keep"
// ticked brings the lines back whole.
TEST_F(WindowTest, KeptMessageInTheIniLines) {
    const QStringList lines = {"봄맞이 특산품 할인 행사 안내", "  김 곶감 절임배추 모두 10% 할인  ",
                               "문의 031-123-4567 해솔담"};
    {
        // Each window lives in a block of its own, so the next one can know the message from the
        // files alone.
        GatewayWindow w(TSmsGateway::Surem);
        w->show();
        w->SetMessageText(lines.join("\r\n"));
        w->xEditHead->SetText("할인안내");
        w->CheckBoxSave->setChecked(true);
        w->SpeedButtonCloseClick();
        EXPECT_FALSE(w->isVisible());
    }
    // This object is read again after the second window has closed, so its reads have to show what
    // was written to the file since it was made.
    const qb::IniFile ini(path("LOG/ZNSMSMSG.INI"));
    // Each line is kept under a numbered key behind a "/", which is taken off again on reading. In
    // the next line it stands before the two leading blanks, and these come back.
    EXPECT_EQ(ini.readString("SMS", "SENDMESS000"), "/" + lines[0]);
    EXPECT_EQ(ini.readString("SMS", "SENDMESS001"),
              "/  김 곶감 절임배추 모두 10% 할인"); // blanks at the end are not kept
    EXPECT_EQ(ini.readString("SMS", "SENDMESS002"), "/" + lines[2]);
    // The key after the last line holds the end mark, which tells the reader where the message
    // stops.
    EXPECT_EQ(ini.readString("SMS", "SENDMESS003"), "KTJ");
    EXPECT_EQ(ini.readString("SMS", "SENDHEAD"), "할인안내");
    // The tick of "keep" lies in another file than the message, in Surem's own section.
    EXPECT_EQ(qb::IniFile(path("LOG/ZNSTRING.INI")).readString("SureM", "UserSave"), "Y");
    {
        GatewayWindow w(TSmsGateway::Surem);
        w->show();
        EXPECT_TRUE(w->CheckBoxSave->isChecked());
        EXPECT_EQ(w->MessageText(),
                  QStringList({lines[0], "  김 곶감 절임배추 모두 10% 할인", lines[2]}).join("\r\n"));
        EXPECT_EQ(w->xEditHead->Text(), "할인안내");
        w->SetMessageText("");
        w->SpeedButtonCloseClick();
    }
    // For an empty message the end mark takes the first key. Reading stops there, so the next
    // start-up brings back nothing although "keep" is still ticked.
    EXPECT_EQ(ini.readString("SMS", "SENDMESS000"), "KTJ");
    {
        GatewayWindow w(TSmsGateway::Surem);
        w->show();
        EXPECT_EQ(w->MessageText(), "");
        w->hide();
    }
}

TEST_F(WindowTest, KeptMessageInTheTextFile) {
    {
        GatewayWindow w(TSmsGateway::Munjane);
        w->show();
        EXPECT_EQ(w->MessageText(), ""); // "keep" unticked, nothing kept yet
        w->CheckBoxSave->setChecked(true);
        w->SetMessageText("첫 줄\r\n둘째 줄");
        w->xEditHead->SetText("제목");
        w->SpeedButtonCloseClick();
    }
    // Munjane writes the message as code page 949 text and ends every line with a line break, the
    // last one too. The next start-up has to drop that last break, or the message would grow by an
    // empty line.
    EXPECT_EQ(fileBytes(path("LOG/ZNSMSMSG.TXT")), qb::cp949::encode(u"첫 줄\r\n둘째 줄\r\n"));
    const qb::IniFile ini(path("LOG/ZNSMSMSG.INI"));
    // Here the tick lies beside the title in the message's INI file, not in the file where Surem
    // keeps it.
    EXPECT_EQ(ini.readString("SMS", "UserSave"), "Y");
    EXPECT_EQ(ini.readString("SMS", "SENDHEAD"), "제목");
    {
        GatewayWindow w(TSmsGateway::Munjane);
        w->show();
        EXPECT_EQ(w->MessageText(), "첫 줄\r\n둘째 줄");
        EXPECT_EQ(w->xEditHead->Text(), "제목");
        w->SetMessageText("");
        w->SpeedButtonCloseClick();
    }
    // An emptied box keeps nothing, and a start-up without the file says nothing.
    EXPECT_FALSE(QFileInfo::exists(path("LOG/ZNSMSMSG.TXT")));
    // Cleared before the window is made, so that the count below covers its whole start-up. "Keep"
    // is still ticked and the text file is gone, which must not bring up an error box.
    messages.clear();
    GatewayWindow w(TSmsGateway::Munjane);
    w->show();
    EXPECT_EQ(w->MessageText(), "");
    EXPECT_EQ(messages.count(), 0);
    w->hide();
}
