// The Namoonet window over its component class: its start-up paths (library
// missing, class not registered, served), the login and balance, sends and
// their failures, the duplicate box, and what it keeps in ZNSTRING.INI.
#include "sms_component_support.h"
#include "sms_support.h"

#include "common/files.h"
#include "core/module/xModule.h"
#include "core/kit/memory_table.h"
#include "core/kit/xLauncher.h"
#include "outreach/messages/NamooLink.h"
#include "outreach/messages/TFormZNSmsNamooCall.h"
#include "platform/text/cp949.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

using fakes::NamooScript;

namespace {

using fakes::kLoginTail;
const QString kLibraryMissing =
    "프로그램이 설치된 폴더안에 \"NamooSMSCOM.DLL\" 파일이 있어야만 합니다.\r\r"
    "프로그램이 설치된 경로가 한글로 되어있어도 안됩니다. 영문과 숫자로만 경로를 지정하십시오.";

struct NamooTest : SmsFixture {
    NamooScript script;

    NamooTest() {
        qb::components::reset();
        setting("UserNID", "nid");
        setting("UserNPass", "npw");
        setting("NamooHost", "https://namoo.example");
        writeFile(path("NamooSMSCOM.DLL"), "MZ");
    }
    ~NamooTest() override { qb::components::reset(); }

    std::unique_ptr<TFormZNSmsNamooCall> open() {
        fakes::registerNamoo(script);
        auto w = std::make_unique<TFormZNSmsNamooCall>();
        w->show();
        w->xEditFrom->SetText("031-123-4567");
        w->xEditTo->SetText("010-1234-5678");
        w->SetMessageText("안녕하세요");
        messages.clear();
        return w;
    }
    QString kept(const QString& key) const {
        return qb::IniFile(path("LOG/ZNSTRING.INI")).readString("Namoo", key);
    }
    void keep(const QString& key, const QString& value) {
        ASSERT_TRUE(qb::IniFile(path("LOG/ZNSTRING.INI")).writeString("Namoo", key, value));
    }
};

} // namespace

// The start-up's ways: no library (one message, no object, Send refused), a
// class not registered (its registration tried without a word, then one
// message that the service cannot be used and why, not that the line or the
// account is at fault), a class whose description is not the registered one
// (registered again without a word), and the class as a served component
// registers it.
TEST_F(NamooTest, StartUpFindsTheLibraryAndTheClass) {
    struct Case {
        const char* name;
        bool library;
        std::optional<QString> description; // the class entry's; none: not registered
        QStringList shown;
        int made;
    };
    const QList<Case> cases = {
        {"no library", false, kNamooDescription, {kLibraryMissing}, 0},
        {"not registered",
         true,
         std::nullopt,
         {"나무넷 문자서비스의 구성요소(NamooSMSCOM.DLL)를 사용할 수 없어 문자메시지를 보낼 수 없습니다.\r\r"
          "NamooSMSCOM.dll를 레지스터에 등록할 수 없습니다.\r\r"
          "프로그램이 설치된 폴더에 파일을 넣고 [레지스터등록] 버튼으로 등록하거나\r"
          "{ 부가서비스-문자메시지 회원가입 및 이용안내 }에서 다른 문자서비스를 선택하세요."},
         0},
        {"other description", true, "other", {}, 1},
        {"registered", true, kNamooDescription, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qb::components::reset();
        script.made = 0;
        if (c.description) fakes::registerNamoo(script, *c.description);
        if (!c.library) QFile::remove(path("NamooSMSCOM.DLL"));
        TFormZNSmsNamooCall w;
        messages.clear();
        w.show();
        EXPECT_EQ(messages.texts(), c.shown);
        EXPECT_EQ(script.made, c.made);
        EXPECT_EQ(w.SpeedButtonCashRefer->isEnabled(), c.made == 1);
        w.hide();
        writeFile(path("NamooSMSCOM.DLL"), "MZ");
    }
}

// Without its library the window sends nothing: Send says why, and an
// automatic request comes back "not sent" without a word.
TEST_F(NamooTest, WithoutTheLibrarySendIsRefused) {
    QFile::remove(path("NamooSMSCOM.DLL"));
    fakes::registerNamoo(script);
    TFormZNSmsNamooCall w;
    w.show();
    EXPECT_TRUE(w.SpeedButtonSendOK->isEnabled());
    fakes::expectSendRefused(w, "3", kLibraryMissing, messages);
    EXPECT_EQ(script.made, 0);
    EXPECT_TRUE(script.sends.isEmpty());
    w.hide();
}

// The login carries the program's partner code and key; the balance labels
// add the second amount to the balance and to what it pays for.
TEST_F(NamooTest, LoginAndBalance) {
    auto w = open();
    ASSERT_EQ(script.logins.size(), 1);
    EXPECT_EQ(script.logins[0], QStringList({"0", "0", "847", TNamooLink::kPartnerKey, "nid", "npw"}));
    EXPECT_EQ(TNamooLink::kPartnerKey.size(), 36);
    EXPECT_EQ(w->LabelCost->text(), "9,020"); // 9000 + 20
    EXPECT_EQ(w->LabelCount->text(), "470");  // 9000 / 20 + 20
    EXPECT_EQ(w->LabelDanga->text(), "20");
    EXPECT_EQ(w->windowTitle(), " 문자메시지-나무넷 (https://namoo.example)");
    w->SpeedButtonCashReferClick();
    EXPECT_EQ(messages.last(), "사용 가능한 금액 : 9,020\r\r건당 금액 : 20\r\r사용 가능한 횟수 : 470");

    // The login button asks for the balance before it reports.
    script.balance = {100, 0};
    messages.clear();
    w->SpeedButtonLoginClick();
    EXPECT_EQ(messages.texts(), QStringList({"\r로그인에 성공하였습니다.\r\r"}));
    EXPECT_EQ(w->LabelCost->text(), "100");
    EXPECT_EQ(w->LabelCount->text(), "5");

    script.balanceOk = false;
    script.lastText = "서버 점검중";
    messages.clear();
    w->SpeedButtonLoginClick();
    EXPECT_EQ(messages.texts(),
              QStringList({"현재 잔액조액가 안됩니다. 잠시후에 다시 시도하십시오.\r\r서버 점검중",
                           "\r로그인에 성공하였습니다.\r\r"}));

    script.loginOk = false;
    script.lastCode = 7;
    script.lastText = "비밀번호 오류";
    messages.clear();
    w->SpeedButtonLoginClick();
    EXPECT_EQ(messages.texts(), QStringList({"7:비밀번호 오류" + kLoginTail}));
    EXPECT_FALSE(w->SpeedButtonCashRefer->isEnabled());
    EXPECT_TRUE(w->SpeedButtonSendOK->isEnabled()); // a failed login keeps Send; the service refuses
    w->hide();
}

// Payment is offered only with UserCash "Y"; payment and sent messages are
// the service's own windows, the home page goes to the desktop.
TEST_F(NamooTest, PagesAndThePaymentSwitch) {
    auto w = open();
    EXPECT_FALSE(w->SpeedButtonPayMent->isEnabled());
    EXPECT_FALSE(w->SpeedButtonManage->isVisible());
    w->hide();
    setting("UserCash", "Y");
    w->show();
    EXPECT_TRUE(w->SpeedButtonPayMent->isEnabled());
    qb::kit::LaunchScript launched;
    w->SpeedButtonPayMent->click();
    w->SpeedButtonResult->click();
    w->SpeedButtonHome->click();
    EXPECT_EQ(script.pages, QStringList({"payment 0000", "sent 0000"}));
    EXPECT_EQ(launched.opened(), QStringList({"https://namoo.example"}));
    w->hide();
}

// A single send: the counter's layout cut to 80 bytes, the reservation as
// 8 + 4 digits; success names the home page, failure the service's record.
TEST_F(NamooTest, SendsAndTheirTexts) {
    auto w = open();
    w->SetMessageText(QStringList(6, QString(10, 'a')).join("\r\n"));
    w->RadioButtonS1->setChecked(true);
    w->xEditDate->SetText("2025.03.01");
    w->xEditTime->SetText("09:30");
    w->SpeedButtonSendOKClick();
    ASSERT_EQ(script.sends.size(), 1);
    const QStringList& s = script.sends[0];
    EXPECT_EQ(s[0], "202503010930");
    EXPECT_EQ(QStringList({s[1], s[2], s[3], s[5]}), QStringList({"01012345678", "0311234567", "0", "0"}));
    EXPECT_EQ(qb::cp949::encode(s[4]).size(), 80);
    EXPECT_EQ(s[4], qb::cp949::left(xMemoToText(w->MessageText(), 16), 80));
    EXPECT_EQ(messages.texts(),
              QStringList({"문자메시지 전송을 완료하였습니다.\r\r"
                           "전송내역은 홈페이지(https://namoo.example)에서 확인이 가능합니다"}));

    struct Case {
        const char* name;
        std::optional<TNamooErrorRecord> error;
        bool callFails;
        QString shown;
    };
    const QList<Case> cases = {
        {"error record", TNamooErrorRecord{12, "수신거부"}, false,
         "******** 전송실패: 12-수신거부 ****************"},
        {"no record", std::nullopt, false, "******** 전송실패: 알수없음 ****************"},
        {"failed call", TNamooErrorRecord{12, "읽으면 안됨"}, true,
         "******** 전송실패: 알수없음 ****************"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        script.sendResults = {false};
        script.error = c.error;
        script.callsFail = c.callFails;
        messages.clear();
        w->SpeedButtonSendOKClick();
        EXPECT_EQ(messages.texts().value(0), c.shown);
        EXPECT_EQ(w->LastOutcome().Result(), TxSMS::failed());
    }
    script.callsFail = false;
    w->hide();
}

// With the duplicate box ticked a group skips the entries marked "*" and
// counts them in the summary; unticked they are sent. There is no balance check.
TEST_F(NamooTest, GroupFollowsTheDuplicateBox) {
    auto w = open();
    script.balance = {0, 0};
    w->SpeedButtonCashReferClick();
    for (bool dupe : {true, false}) {
        SCOPED_TRACE(dupe);
        script.sends.clear();
        w->CheckBoxDupe->setChecked(dupe);
        TxSMS g;
        for (const char* m : {"010-1111-1111", "010-1111-1111", "010-2222-2222"}) {
            TSmsReceiver e;
            e.Mobile = m;
            e.Name = "손님";
            e.Mark = g.Count == 1 ? "*" : " ";
            ++g.Count;
            g.Receivers << e;
        }
        g.DupCount = 1;
        w->SetGroup(g, {"a", "b", "c"});
        messages.clear();
        w->SpeedButtonSendOKClick();
        EXPECT_EQ(script.sends.size(), dupe ? 2 : 3);
        EXPECT_EQ(messages.last(), QString("문자메시지 전송을 완료하였습니다 ( %1 )\r").arg(dupe ? 2 : 3) +
                                       (dupe ? "1개의 자료가 중복되어 발송에서 제외되었습니다" : "") +
                                       "\r\r성공여부는 [전송결과조회]에서 확인이 가능합니다");
    }
    w->hide();
}

// What the window keeps: options and five lines, as written (a kept "Hello"
// is not upper-cased); the sender unless the dispatcher loaded a group in
// this run; the lines unless the window closes holding a group.
TEST_F(NamooTest, KeptLinesSenderAndOptions) {
    fakes::registerNamoo(script);
    {
        // No sender kept yet: the box keeps what the dispatcher put in.
        TFormZNSmsNamooCall w;
        w.xEditFrom->SetText("031-123-4567");
        w.show();
        EXPECT_EQ(w.xEditFrom->Text(), "031-123-4567");
        w.hide();
        EXPECT_EQ(kept("SENDFROM"), "031-123-4567");
    }
    keep("SENDFROM", "02-111-2222");
    keep("UserSave", "Y");
    keep("SENDMESS0", "/Hello");
    keep("SENDMESS1", "/김장 주문 받습니다");
    {
        auto w = std::make_unique<TFormZNSmsNamooCall>();
        w->show();
        EXPECT_EQ(w->MessageText(), "Hello\r\n김장 주문 받습니다");
        EXPECT_EQ(w->xEditFrom->Text(), "02-111-2222");
        EXPECT_TRUE(w->CheckBoxSave->isChecked());
        w->SetMessageText("New text");
        w->CheckBoxDupe->setChecked(true);
        w->xEditFrom->SetText("031-999-8888");
        w->SpeedButtonCloseClick();
    }
    EXPECT_EQ(kept("SENDMESS0"), "/New text");
    for (int i = 1; i < 5; ++i)
        EXPECT_EQ(kept(QString("SENDMESS%1").arg(i)), "/");
    EXPECT_EQ(kept("SENDFROM"), "031-999-8888");
    EXPECT_EQ(kept("UserDupe"), "Y");

    // A group from the dispatcher: from now on the sender is neither restored
    // nor kept, and closing with the group keeps the lines of before.
    setting("SMS", "3");
    TFormZNSmsNamooCall w;
    qb::kit::WindowRegistry::instance().add(&w);
    MemoryTable table({{"NAME", 20}, {"MOBILE", 14}}, {});
    table.add({"손님1", "010-1111-1111"});
    table.add({"손님2", "010-2222-2222"});
    TxSMS request;
    request.Mode = "A";
    request.Table = &table;
    request.Name = "NAME";
    request.Mobile = "MOBILE";
    request.Message = "단체 안내";
    request.Sender = "010-5555-6666";
    xSMSSend(request);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.width(), 563);
    EXPECT_EQ(w.xEditFrom->Text(), "010-5555-6666");
    EXPECT_EQ(w.xEditTo->Text(), "단체발송(2)");
    w.xEditFrom->SetText("010-7777-7777");
    w.SpeedButtonCloseClick();
    EXPECT_EQ(kept("SENDMESS0"), "/New text");
    EXPECT_EQ(kept("SENDFROM"), "031-999-8888");

    xSMSSend(request);
    EXPECT_EQ(w.xEditFrom->Text(), "010-5555-6666");
    w.xEditTo->SetText("010-1234-5678"); // a single send again
    w.SpeedButtonCloseClick();
    EXPECT_EQ(kept("SENDMESS0"), "/단체 안내");
    EXPECT_EQ(kept("SENDFROM"), "031-999-8888");
    qb::kit::WindowRegistry::instance().clear();
}

TEST_F(NamooTest, RegistrationButtonAsksOnlyForARegisteredClass) {
    const QString question = fakes::registrationQuestion("NamooSMSCOM");
    const QString done = "NamooSMSCOM.DLL를 레지스터에 정상적으로 등록하였습니다.";
    struct Case {
        QString description;
        QList<bool> answers;
        QStringList shown;
    };
    const Case cases[] = {
        {kNamooDescription, {true}, {question, done}},
        {kNamooDescription, {false}, {question}},
        {" sms Class ", {false}, {question}}, // trimmed
        {"SMS CLASS", {}, {done}},
    };
    auto w = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description.toStdString());
        fakes::registerNamoo(script, c.description);
        messages.clear();
        for (bool a : c.answers)
            messages.answer(a);
        w->SpeedButtonSystem->click();
        EXPECT_EQ(messages.texts(), c.shown);
        EXPECT_EQ(messages.unanswered(), 0);
    }
    w->hide();
}
