// The Surem window over its two component classes: the path a user meets
// while the classes are not registered, the registration button, and, over
// recording fakes, the login, the SMS in parts, the MMS, the numbers, the
// reservation, the balance and the pages.
#include "sms_component_support.h"
#include "sms_support.h"

#include "common/files.h"
#include "core/module/xModule.h"
#include "core/kit/xLauncher.h"
#include "outreach/messages/SuremLink.h"
#include "outreach/messages/TFormZNSmsSuremCall.h"
#include "platform/text/cp949.h"

#include <QLabel>
#include <QPushButton>

using fakes::SuremScript;

namespace {

using fakes::kLoginTail;
const QString kClassMissing = "클래스가 등록되어있지 않습니다 (SMSCALL.SMSCALLMSG)";

QString componentMissing(const QString& reason) {
    return "슈어엠 문자서비스의 구성요소(SMSCall.DLL)를 사용할 수 없어 문자메시지를 보낼 수 없습니다.\r\r" +
           reason +
           "\r\r프로그램이 설치된 폴더에 파일을 넣고 [레지스터등록] 버튼으로 등록하거나\r"
           "{ 부가서비스-문자메시지 회원가입 및 이용안내 }에서 다른 문자서비스를 선택하세요.";
}

struct SuremTest : SmsFixture {
    SuremScript script;

    SuremTest() {
        qb::components::reset();
        setting("UserSID", "shop");
        setting("UserSPass", "pw1");
        setting("UserMID", "second");
        setting("UserMPass", "pw2");
        setting("SuremHost", "https://sms.surem.example/");
    }
    ~SuremTest() override { qb::components::reset(); }

    // The window shown over the fakes, ready to send one SMS.
    std::unique_ptr<TFormZNSmsSuremCall> open(const QString& code = "1") {
        fakes::registerSurem(script);
        auto w = std::make_unique<TFormZNSmsSuremCall>();
        w->GatewayCode = code;
        w->show();
        w->xEditFrom->SetText("031-123-4567");
        w->xEditTo->SetText("010-1234-5678");
        w->SetMessageText("안녕하세요");
        messages.clear();
        return w;
    }
    // The whole-second clock moving on 300 ms at every look.
    void steppingClock() {
        auto t = std::make_shared<QDateTime>(QDate(2025, 3, 1), QTime(9, 29, 58));
        qb::Clock::setSource([t] { return *t = t->addMSecs(300); });
    }
};

// A group of numbers, each a receiver to send to.
void groupOf(TFormZNSmsCall& w, const QStringList& mobiles) {
    TxSMS g;
    QStringList lines;
    for (const QString& m : mobiles) {
        TSmsReceiver e;
        e.Mobile = m;
        e.Name = QStringLiteral("손님%1").arg(++g.Count);
        e.Mark = " ";
        lines << TFormZNSmsCall::ListLine(e.Mark, g.Count, e.Mobile, e.Name);
        g.Receivers << e;
    }
    w.SetGroup(g, lines);
}

} // namespace

// Neither class served by the program: each start-up tries to register both
// libraries without a word and then says once, in one message, that texts
// cannot go, why, and where to go from there; not that the line or the
// account is at fault. Send then posts nothing and says the same, and an
// automatic request comes back "not sent" without a word.
TEST_F(SuremTest, NotRegisteredIsSaidOnceAndSendsNothing) {
    struct Case {
        const char* name;
        bool libraries; // the two files lie in the program folder
        QString reason;
    };
    const Case cases[] = {
        {"files missing", false,
         "SMSCall.DLL을 찾을수가 없습니다\r프로그램이 설치된 폴더안에 반드시 이 파일이 있어야만 합니다"},
        {"files in place", true, "SMSCall.DLL를 레지스터에 등록할 수 없습니다."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.libraries) {
            writeFile(path("SMSCall.DLL"), "MZ");
            writeFile(path("mmscall.dll"), "MZ"); // found without regard to case
        }
        const QString refusal = componentMissing(c.reason);
        TFormZNSmsSuremCall w;
        messages.clear();
        w.show();
        EXPECT_EQ(messages.texts(), QStringList({refusal}));
        EXPECT_FALSE(w.SpeedButtonSendOK->isEnabled());
        EXPECT_FALSE(w.SpeedButtonCashRefer->isEnabled());
        EXPECT_FALSE(w.SpeedButtonPayMent->isEnabled());
        // The login button says the same.
        messages.clear();
        w.SpeedButtonLoginClick();
        EXPECT_EQ(messages.texts(), QStringList({refusal}));

        fakes::expectSendRefused(w, "1", refusal, messages);
        w.hide();
    }
    // A class registered whose object cannot be made is said the same way.
    fakes::registerSurem(script, false);
    TFormZNSmsSuremCall w;
    messages.clear();
    w.show();
    EXPECT_EQ(messages.texts(), QStringList({componentMissing(kClassMissing)}));
    w.hide();
}

// The registration button asks before registering a class again that the
// registry knows (a description of more than 10 characters), and registers at
// once one it does not know. Exactly 10 characters pass for registered at
// start-up only.
TEST_F(SuremTest, RegistrationButtonAsksOnlyForAKnownClass) {
    writeFile(path("SMSCall.DLL"), "MZ");
    writeFile(path("MMSCall.DLL"), "MZ");
    const QString question = fakes::registrationQuestion("SMSCall.DLL");
    const QString smsDone = "SMSCall.DLL를 레지스터에 정상적으로 등록하였습니다.";
    const QString mmsDone = "MMSCall.DLL를 레지스터에 정상적으로 등록하였습니다.";
    struct Case {
        QString description;
        QList<bool> answers;
        QStringList shown;
    };
    const Case cases[] = {
        {"SMSCALLMSG Class", {true}, {question, smsDone, mmsDone}},
        {"SMSCALLMSG Class", {false}, {question, mmsDone}},
        {"0123456789", {}, {smsDone, mmsDone}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description.toStdString());
        // The SMS class served, the MMS class's library only.
        qb::components::reset();
        qb::components::registerClass({kSuremSmsClass, kSuremSmsLibrary, c.description,
                                       [this] { return std::make_unique<fakes::FakeSuremSms>(script); }});
        qb::components::provide(kSuremMmsLibrary);
        TFormZNSmsSuremCall w;
        messages.clear();
        w.show();
        // The MMS class's library is registered at start-up without a word.
        EXPECT_EQ(messages.texts(), QStringList());
        EXPECT_TRUE(w.SpeedButtonSendOK->isEnabled());
        messages.clear();
        for (bool a : c.answers)
            messages.answer(a);
        w.SpeedButtonSystem->click();
        EXPECT_EQ(messages.texts(), c.shown);
        EXPECT_EQ(messages.unanswered(), 0);
        w.hide();
    }
}

// A long SMS goes in parts of 88 bytes that never cut a character, each
// after the whole-second clock moved two seconds past the cut of the part.
TEST_F(SuremTest, LongSmsGoesInPartsTwoSecondsApart) {
    struct Case {
        QString text;
        QList<int> partBytes;
    };
    const QString hangul = "가";
    const Case cases[] = {
        // 200 bytes of Hangul and Latin: 88, 88 and 24.
        {"ab" + hangul.repeated(43) + hangul.repeated(40) + "abcdefgh" + hangul.repeated(10) + "1234",
         {88, 88, 24}},
        // The 88th byte would be the first half of a syllable: the part ends before it.
        {"a" + hangul.repeated(50), {87, 14}},
    };
    for (const Case& c : cases) {
        steppingClock();
        script.sms.clear();
        script.smsAt.clear();
        auto w = open();
        w->SetMessageText(c.text);
        w->RadioButtonSMS->setChecked(true);
        w->SpeedButtonSendOKClick();
        EXPECT_EQ(messages.texts(), QStringList({"SMS 전송을 완료하였습니다."}));
        QList<int> sizes;
        QString joined;
        for (const QStringList& call : script.sms) {
            sizes << int(qb::cp949::encode(call[12]).size());
            joined += call[12];
        }
        EXPECT_EQ(sizes, c.partBytes);
        EXPECT_EQ(joined, c.text);
        for (int i = 1; i < script.smsAt.size(); ++i)
            EXPECT_GE(xElapsed(script.smsAt[i - 1], script.smsAt[i]).toStdString(), "00:00:02") << i;
        EXPECT_EQ(w->LastOutcome().Result(), TxSMS::sent());
        w->hide();
    }
    // The arguments of a part, in their order.
    EXPECT_EQ(script.sms[0].mid(0, 12), QStringList({"0", "shop", "pw1", "R-42", "0311234567", "010", "1234",
                                                     "5678", "010-1234-5678", "031", "123", "4567"}));
    EXPECT_EQ(script.sms[0].mid(13), QStringList({"00000000", "000000", "9000", "18"}));
}

// A part the service refuses ends the text there: the rest is not sent and
// the refused part's code is shown.
TEST_F(SuremTest, RefusedPartStopsTheText) {
    steppingClock();
    auto w = open();
    w->SetMessageText(QString("가").repeated(100));
    w->RadioButtonSMS->setChecked(true);
    script.smsCodes = {1, 67, 1};
    w->SpeedButtonSendOKClick();
    EXPECT_EQ(script.sms.size(), 2);
    EXPECT_EQ(messages.texts(), QStringList({"******** 전송실패: 잔액부족 ****************"}));
    EXPECT_EQ(w->LastOutcome().Result(), TxSMS::failed());
    w->hide();
}

TEST(SuremSplitPhone, PartsByLengthAndPrefix) {
    const QList<QStringList> cases = {
        {"01312345678", "0131", "234", "5678"}, {"01012345678", "010", "1234", "5678"},
        {"0311234567", "031", "123", "4567"},   {"021234567", "02", "123", "4567"},
        {"0212345", "021", "234", "5"},         {"013123", "0131", "23", ""},
    };
    for (const QStringList& c : cases) {
        const TPhoneParts p = SplitPhone(c[0]);
        EXPECT_EQ(QStringList({p.Prefix, p.Middle, p.Last}), c.mid(1)) << c[0].toStdString();
    }
}

// Gateway code "2" logs in with the second account and its pages lie under
// "dolvenix1"; the caption names the service's address.
TEST_F(SuremTest, AccountOfTheGatewayCodeAndItsPages) {
    struct Case {
        QString code;
        QStringList login;
        QString caption;
        QString folder;
        QString id;
    };
    const Case cases[] = {
        {"1", {"shop", "pw1"}, " 문자메시지-슈어엠 (https://sms.surem.example)", "dolvenix", "shop"},
        {"2", {"second", "pw2"}, " 문자메시지-슈어엠2 (https://sms.surem.example)", "dolvenix1", "second"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code.toStdString());
        script.logins.clear();
        auto w = open(c.code);
        EXPECT_EQ(script.logins, QList<QStringList>({c.login}));
        EXPECT_EQ(w->windowTitle(), c.caption);
        qb::kit::LaunchScript launched;
        w->SpeedButtonPayMent->click();
        w->SpeedButtonResult->click();
        w->SpeedButtonManage->click();
        const QString client = "https://sms.surem.example/client/" + c.folder;
        EXPECT_EQ(launched.opened(),
                  QStringList({client + "/cash.asp?usercode=" + c.id, client + "/result.asp?usercode=" + c.id,
                               "https://sms.surem.example/main.asp"}));
        w->hide();
    }
}

// An immediate send carries zero date and time; a reserved one the boxes'
// date and time with "00" seconds, in two texts for an SMS and one for an MMS.
TEST_F(SuremTest, ReservationInTheServicesForm) {
    auto w = open();
    w->SpeedButtonSendOKClick();
    w->RadioButtonS1->setChecked(true);
    w->xEditDate->SetText("2025.03.01");
    w->xEditTime->SetText("09:30");
    w->SpeedButtonSendOKClick();
    w->RadioButtonMMS->setChecked(true);
    w->SpeedButtonSendOKClick();
    ASSERT_EQ(script.sms.size(), 2);
    EXPECT_EQ(script.sms[0].mid(13, 2), QStringList({"00000000", "000000"}));
    EXPECT_EQ(script.sms[1].mid(13, 2), QStringList({"20250301", "093000"}));
    ASSERT_EQ(script.mms.size(), 1);
    EXPECT_EQ(script.mms[0][8], "20250301093000");
    w->hide();
}

// One MMS has the serial "0"; a group numbers its receivers, right-aligned to 5.
TEST_F(SuremTest, MmsSerialsAndArguments) {
    setting("DUPE", "Y");
    auto w = open();
    w->SetMessageText(QString("봄맞이 할인 안내 ").repeated(8));
    w->xEditHead->SetText("할인안내");
    ASSERT_TRUE(w->RadioButtonMMS->isChecked()); // the counter chose it
    w->SpeedButtonSendOKClick();
    EXPECT_EQ(messages.texts(), QStringList({"MMS 전송을 완료하였습니다."}));
    ASSERT_EQ(script.mms.size(), 1);
    const QString text = xControlText(w->MessageText());
    EXPECT_EQ(script.mms[0], QStringList({"0", "D", "shop", "R-42", "01012345678", "0311234567", "할인안내",
                                          text, "00000000000000", "", "0", "0"}));

    groupOf(*w, {"010-1111-1111", "010-2222-2222"});
    script.mmsCodes = {1, 79};
    w->SpeedButtonSendOKClick();
    ASSERT_EQ(script.mms.size(), 3);
    EXPECT_EQ(script.mms[1][0], "    1");
    EXPECT_EQ(script.mms[2][0], "    2");
    EXPECT_EQ(script.mms[2][4], "01022222222");
    EXPECT_EQ(messages.last(),
              "MMS 전송을 완료하였습니다 ( 2 )\r\r1개의 자료가 전송시에 오류가 발생하였습니다\r"
              "성공여부는 [전송결과조회]에서 확인이 가능합니다");
    EXPECT_EQ(w->LastOutcome().Result(), TxSMS::failed());

    // A code without a text of its own is named.
    w->xEditTo->SetText("010-3333-3333");
    script.mmsCodes = {5};
    messages.clear();
    w->SpeedButtonSendOKClick();
    EXPECT_EQ(messages.texts(), QStringList({"MMS 전송이 실패하였습니다 (5)"}));
    w->hide();
}

TEST_F(SuremTest, LoginCodesGiveTheirTexts) {
    const QList<QPair<int, QString>> cases = {
        {41, "***** 로그인: 아이디 미등록 사용자 **********"},
        {99, "***** 로그인: 패스워드가 틀립니다 **********"},
        {21, "***** 로그인: Connent 실패 ***********"},
        {7, "***** 로그인: 로그인을 실패하였습니다 **********"},
    };
    auto w = open();
    for (const auto& [code, text] : cases) {
        script.loginCodes = {code};
        messages.clear();
        w->SpeedButtonLoginClick();
        EXPECT_EQ(messages.texts(), QStringList({text + kLoginTail}));
        EXPECT_FALSE(w->SpeedButtonSendOK->isEnabled());
    }
    messages.clear();
    w->SpeedButtonLoginClick();
    EXPECT_EQ(messages.texts(), QStringList({"\r로그인에 성공하였습니다.\r\r"}));
    EXPECT_TRUE(w->SpeedButtonSendOK->isEnabled());
    w->hide();
}

// The labels show the balance, what it pays for and the unit price; a
// balance of 0 shows empty labels and a group is refused. A unit price of 0
// pays for nothing rather than dividing by zero.
TEST_F(SuremTest, BalanceLabelsAndTheGroupCheck) {
    script.balance = 123456;
    auto w = open();
    EXPECT_EQ(script.balances.size(), 1); // the start-up asked after the login
    EXPECT_EQ(script.balances[0], QStringList({"shop", "pw1", "R-42", "s"}));
    EXPECT_EQ(w->LabelCost->text(), "123,456");
    EXPECT_EQ(w->LabelCount->text(), "6,858");
    EXPECT_EQ(w->LabelDanga->text(), "18");
    w->SpeedButtonCashReferClick();
    EXPECT_EQ(messages.last(), "사용 가능한 금액 : 123,456\r\r건당 금액 : 18\r\r사용 가능한 횟수 : 6,858");

    struct Case {
        int balance, price;
        const char *cost, *count;
    };
    const Case cases[] = {{0, 18, "", ""}, {5000, 0, "5,000", ""}};
    for (const Case& c : cases) {
        script.balance = c.balance;
        script.price = c.price;
        w->SpeedButtonCashReferClick();
        EXPECT_EQ(w->LabelCost->text(), c.cost);
        EXPECT_EQ(w->LabelCount->text(), c.count);
        groupOf(*w, {"010-1111-1111", "010-2222-2222"});
        messages.clear();
        w->SpeedButtonSendOKClick();
        EXPECT_EQ(messages.texts(), QStringList({"단체발송 2건을 보내기에 잔액이 부족합니다\r"
                                                 "잔액충전후 다시 보내거나 보낼 인원을 줄이셔야 합니다"}));
        EXPECT_TRUE(script.sms.isEmpty());
    }
    script.balanceCode = 0;
    messages.clear();
    w->SpeedButtonCashReferClick();
    EXPECT_EQ(messages.texts().first(), "현재 잔액조액가 안됩니다. 잠시후에 다시 시도하십시오");
    w->hide();
}
