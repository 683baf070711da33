// The M-Soft window against a scripted web server as its service and
// pyftpdlib as its picture server: the raw bodies, the codes and texts, the
// prices, the fall-back replies and the FTP upload before an MMS.
#include "sms_component_support.h"
#include "sms_web_support.h"

#include "common/files.h"
#include "common/ftp_server.h"
#include "core/kit/xFileDialog.h"
#include "core/kit/xLauncher.h"
#include "outreach/messages/TFormZNSmsMSoftCall.h"

#include <QLabel>
#include <QPushButton>

using namespace std::chrono_literals;
using qbtest::HttpReply;

namespace {

const std::string kSmsMsoftLogin = "/member/Login_proc.asp";
const std::string kSmsMsoftBalance = "/member/CashCheck_proc.asp";
const std::string kPrices = "/member/price_proc.asp";
const std::string kSmsMsoftSend = "/sendmsg/SendMsg_Proc.asp";
const std::string kMms = "/sendmsg/SendMMS_Proc.asp";
const QString kSmsMsoftLoginTail = "\r\r인터넷에 정상적으로 연결되는지 확인하시고\r"
                           "{ 부가서비스-문자메시지 회원가입 및 이용안내 }에서 아이디/패스워드를 확인하세요";

struct MSoftTest : WebFixture {
    MSoftTest() {
        setting("MSoftHost", QString::fromStdString(web.url()));
        setting("User4ID", "msoft");
        setting("User4Pass", "pw");
        web.reply(kSmsMsoftLogin, {200, "1"});
        web.reply(kSmsMsoftBalance, {200, "5000"});
        web.reply(kPrices, {200, "18|45|110"});
        web.reply(kSmsMsoftSend, {200, "1"});
        web.reply(kMms, {200, "1"});
    }
    std::unique_ptr<TFormZNSmsMSoftCall> open() { return openWindow<TFormZNSmsMSoftCall>(); }
};

} // namespace

TEST_F(MSoftTest, RawBodiesOfLoginSmsAndReservedLms) {
    auto w = open();
    EXPECT_EQ(w->LabelCost->text(), "5,000");
    EXPECT_EQ(w->LabelCount->text(), "277");
    EXPECT_EQ(w->LabelDanga->text(), "18");

    // An immediate SMS has neither title nor date; M-Soft sends without a login.
    w->SpeedButtonSendOKClick();
    EXPECT_TRUE(bodies(kSmsMsoftLogin).empty());
    EXPECT_EQ(bodies(kSmsMsoftSend),
              std::vector<std::string>{"sid=msoft&spw=pw&sRecv=010-1234-5678&sSend=031-123-4567"
                                       "&sContent=%BE%C8%B3%E7+%C7%CF%BC%BC%BF%E4&sKind=SMS"});
    EXPECT_EQ(messages.texts(), QStringList({"SMS 전송을 완료하였습니다"}));

    // A reserved LMS: the date through the encoder, the title as it is with its line feed.
    web.clearRequests();
    w->SetMessageText(QString(100, 'a'));
    w->xEditHead->SetText(" 할인 ");
    w->RadioButtonS1->setChecked(true);
    w->xEditDate->SetText("2024.03.08");
    w->xEditTime->SetText("14:30");
    w->SpeedButtonSendOKClick();
    EXPECT_EQ(bodies(kSmsMsoftSend),
              std::vector<std::string>{"sid=msoft&spw=pw&sTitle=" + cp949Bytes("할인") +
                                       "\n&sRecv=010-1234-5678&sSend=031-123-4567&sContent=" +
                                       std::string(100, 'a') + "&dSendDate=2024-03-08+14%3A30&sKind=LMS"});
    EXPECT_EQ(messages.last(), "LMS 전송을 완료하였습니다");

    setting("User4Pass", "a&b=c");
    web.clearRequests();
    w->SpeedButtonLoginClick();
    EXPECT_EQ(bodies(kSmsMsoftLogin), std::vector<std::string>{"sid=msoft&spw=a%26b%3Dc"});
    // The sends that follow carry the account of that login.
    w->SpeedButtonSendOKClick();
    EXPECT_EQ(pairValue(bodies(kSmsMsoftSend).back(), "spw"), "a%26b%3Dc");
}

TEST_F(MSoftTest, RepliesAndTheirTexts) {
    struct Case {
        const char* what;
        std::string route;
        HttpReply reply;
        bool login; // the login button, else Send
        QString shown;
    };
    const QList<Case> cases = {
        {"wrong password",
         kSmsMsoftLogin,
         {200, "2"},
         true,
         "***** 로그인: 아이디 또는 비밀번호를 다시 확인하세요 *********" + kSmsMsoftLoginTail},
        {"login answers 500", kSmsMsoftLogin, {500, "1"}, true, "***** 로그인: 서버접속불능 *********" + kSmsMsoftLoginTail},
        {"login other",
         kSmsMsoftLogin,
         {200, "7"},
         true,
         "***** 로그인: 로그인을 실패하였습니다 **********" + kSmsMsoftLoginTail},
        {"title too long",
         kSmsMsoftSend,
         {200, "-1"},
         false,
         "******** 전송실패: 제목길이 36바이트 초과 ****************"},
        {"wrong account",
         kSmsMsoftSend,
         {200, "-2"},
         false,
         "******** 전송실패: 아이디/비밀번호 일치하지 않음 ****************"},
        {"no cash", kSmsMsoftSend, {200, "-3"}, false, "******** 전송실패: 보유캐쉬 모자름 ****************"},
        {"bad date", kSmsMsoftSend, {200, "-4"}, false, "******** 전송실패: 날짜정보 글자수 오류 ***********"},
        {"too long",
         kSmsMsoftSend,
         {200, "-5"},
         false,
         "******** 전송실패: 단문 90바이트 초과 / 장문 2000바이트 초과 *************"},
        {"send answers 500", kSmsMsoftSend, {500, "1"}, false, "******** 전송실패: 서버접속불능 *************"},
        {"zero", kSmsMsoftSend, {200, "0"}, false, "******** 전송실패: 알수없는 오류 (0)"},
        // Only a reply that is wholly a number is a code: whatever digits an
        // error page, a code in words or a provider's error hold, it is no
        // success, and it is named.
        {"not a number", kSmsMsoftSend, {200, "ERR"}, false, "******** 전송실패: 알수없는 오류 (ERR)"},
        {"code in words", kSmsMsoftSend, {200, "code=-3"}, false, "******** 전송실패: 알수없는 오류 (code=-3)"},
        {"provider error",
         kSmsMsoftSend,
         {200, cp949Bytes("오류 2: 잔액부족")},
         false,
         "******** 전송실패: 알수없는 오류 (오류 2: 잔액부족)"},
        {"error page",
         kSmsMsoftSend,
         {200, "<html>\r\n<head><title>500 Internal Server Error</title></head>\r\n<body>1</body></html>"},
         false,
         "******** 전송실패: 알수없는 오류 (<html> <head><title>500 Internal Server Error</title></head> "
         "<body>1</body></htm…)"},
        {"signed", kSmsMsoftSend, {200, "+1"}, false, "******** 전송실패: 알수없는 오류 (+1)"},
        {"login page",
         kSmsMsoftLogin,
         {200, "<p>1</p>"},
         true,
         "***** 로그인: 알수없는 응답 (<p>1</p>) **********" + kSmsMsoftLoginTail},
        {"balance in words",
         kSmsMsoftBalance,
         {200, "cash=5000"},
         false,
         "현재 잔액조액가 안됩니다. 잠시후에 다시 시도하십시오\r\r서비스의 응답 : cash=5000"},
        {"price in words",
         kPrices,
         {200, "18|45|1e2"},
         false,
         "현재 잔액조액가 안됩니다. 잠시후에 다시 시도하십시오\r\r서비스의 응답 : 18|45|1e2"},
        {"balance answers 500",
         kSmsMsoftBalance,
         {500, ""},
         false,
         "현재 잔액조액가 안됩니다. 잠시후에 다시 시도하십시오"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto w = open();
        web.reply(c.route, c.reply);
        if (c.login)
            w->SpeedButtonLoginClick();
        else
            w->SpeedButtonSendOKClick();
        EXPECT_EQ(messages.last(), c.shown);
        // A failed send is no "sent" for the request that asked for it.
        if (c.route == kSmsMsoftSend) {
            EXPECT_EQ(w->LastOutcome().Result(),
                      c.shown.endsWith("전송을 완료하였습니다") ? TxSMS::sent() : TxSMS::failed());
        }
        w->hide();
        web.reply(c.route, {200, c.route == kSmsMsoftBalance ? "5000" : c.route == kPrices ? "18|45|110" : "1"});
    }
}

TEST_F(MSoftTest, BalanceAndPrices) {
    auto w = open();
    w->SpeedButtonCashReferClick();
    EXPECT_EQ(messages.texts(), QStringList({"사용 가능한 금액 :      5,000\r\r"
                                             "   SMS 건당 금액 :         18      가능 건수 :       277\r\r"
                                             "   LMS 건당 금액 :         45      가능 건수 :       111\r\r"
                                             "   MMS 건당 금액 :        110      가능 건수 :        45"}));

    // Prices without "|": SMS 0 (no count, no division by zero), the MMS price from the reply.
    web.reply(kPrices, {200, "15"});
    web.reply(kSmsMsoftBalance, {200, "1000"});
    w->SpeedButtonCashReferClick();
    EXPECT_EQ(w->MSoftLink().SmsPrice, 0);
    EXPECT_EQ(w->MSoftLink().MmsPrice, 15);
    EXPECT_EQ(w->LabelDanga->text(), "0");
    EXPECT_EQ(w->LabelCount->text(), "0");
    EXPECT_EQ(messages.last(), "사용 가능한 금액 :      1,000\r\r"
                               "   SMS 건당 금액 :          0      가능 건수 :         0\r\r"
                               "   LMS 건당 금액 :         45      가능 건수 :        22\r\r"
                               "   MMS 건당 금액 :         15      가능 건수 :        66");
    messages.clear();
    web.clearRequests();
    group(*w, {{"010-1111-1111", ""}, {"010-2222-2222", ""}});
    w->SpeedButtonSendOKClick();
    EXPECT_EQ(messages.texts(), QStringList({"단체발송 2건을 보내기에 잔액이 부족합니다\r\r"
                                             "SMS 가능건수 :         0\r\r"
                                             "잔액충전후 다시 보내거나 보낼 인원을 줄이셔야 합니다"}));
    EXPECT_TRUE(bodies(kSmsMsoftSend).empty());
}

// A reply of 0 is no success, in a group as for one receiver; nor is one that
// is not wholly a number.
TEST_F(MSoftTest, GroupCountsEveryReplyOfZeroOrBelowOrNoNumber) {
    int call = 0;
    web.handle(kSmsMsoftSend, [&call](const qbtest::RecordedRequest&) {
        static const char* replies[] = {"1", "0", "-7", "12", "code=-3", "<html>200 OK</html>"};
        return HttpReply{200, replies[call++ % 6]};
    });
    auto w = open();
    numberedGroup(*w, 6);
    w->SpeedButtonSendOKClick();
    EXPECT_EQ(bodies(kSmsMsoftSend).size(), 6u);
    EXPECT_EQ(pairValue(bodies(kSmsMsoftSend)[1], "sRecv"), "010-5000-0001");
    EXPECT_EQ(messages.last(),
              "단체발송을 완료하였습니다 ( 6 )\r\r4개의 자료가 전송시에 오류가 발생하였습니다\r"
              "성공여부는 [전송결과조회]에서 확인이 가능합니다");
    EXPECT_EQ(w->LastOutcome().Sent, 2);
    EXPECT_EQ(w->LastOutcome().Failed, 4);
}

TEST_F(MSoftTest, ClosedPortGivesTheFallBackReplies) {
    setting("MSoftHost", QString::fromStdString(qbtest::FakeHttpServer::refusedUrl()));
    TSmsMSoftLink link;
    EXPECT_EQ(link.Login({"msoft", "pw", "4"}).Text, "***** 로그인: 서버접속불능 *********");
    const TSmsBalanceReply balance = link.QueryBalance({"msoft", "pw", "4"});
    EXPECT_FALSE(balance.Ok);
    EXPECT_EQ(link.Balance, -1);
    EXPECT_EQ(link.SmsPrice, 0);
    TSmsMessage sms;
    sms.Text = "안녕";
    const TSmsSendReply sent = link.SendOne(sms, "010-1234-5678", "", 0);
    EXPECT_FALSE(sent.Ok);
    EXPECT_EQ(sent.Text, "******** 전송실패: 서버접속불능 *************");
}

// An automatic text (a dunning text, a delivery notice) comes back "sent"
// only when the service's reply is a code above 0.
TEST_F(MSoftTest, AutomaticRequestIsSentOnlyOnANumberAboveZero) {
    struct Case {
        std::string reply;
        QString result;
    };
    const Case cases[] = {{"1", TxSMS::sent()},
                          {"code=-3", TxSMS::failed()},
                          {"<html><body>Error 500</body></html>", TxSMS::failed()},
                          {"-3", TxSMS::failed()}};
    setting("SMS", "4");
    auto w = open();
    qb::kit::WindowRegistry::instance().add(w.get());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        web.reply(kSmsMsoftSend, {200, c.reply});
        TxSMS request = xSMSPerson("손님", "010-1234-5678");
        request.Message = "입금을 부탁드립니다";
        request.Sender = "031-123-4567";
        request.AutoSend = 1;
        messages.clear();
        xSMSSend(request);
        EXPECT_EQ(request.Result, c.result);
        EXPECT_EQ(request.SentCount, c.result == TxSMS::sent() ? 1 : 0);
        EXPECT_EQ(messages.count(), 0);
    }
    qb::kit::WindowRegistry::instance().clear();
}

// Without the service's address the window says so, and where to set it,
// once at opening; not that the line or the account is at fault. Send says
// the same and posts nothing.
TEST_F(MSoftTest, WithoutTheServiceAddressTheWindowSaysWhereToSetIt) {
    setting("MSoftHost", "");
    const QString refusal = "엠소프트 문자서비스의 주소가 지정되어 있지 않아 문자메시지를 보낼 수 없습니다.\r\r" +
                            QDir::cleanPath(path("LOG/ZNUSER.INI")) + " 의 [SMS] MSoftHost 항목에 서비스 주소를 지정하세요.";
    TFormZNSmsMSoftCall w;
    messages.clear();
    w.show();
    EXPECT_EQ(messages.texts(), QStringList({refusal}));
    EXPECT_FALSE(w.SpeedButtonSendOK->isEnabled());
    fakes::expectSendRefused(w, "4", refusal, messages);
    EXPECT_TRUE(web.requests().empty());
    w.hide();
}

TEST_F(MSoftTest, PagesCarryTheAccount) {
    setting("User4Pass", "p&w");
    qb::kit::LaunchScript launched;
    auto w = open();
    const QString base = QString::fromStdString(web.url());
    w->SpeedButtonPayMent->click();
    w->SpeedButtonResult->click();
    w->SpeedButtonManage->click();
    EXPECT_EQ(launched.opened(),
              QStringList({base + "/payment/pay1.asp?sId=msoft", base + "/user/login.asp?sId=msoft&spw=p%26w",
                           base + "/user/login.asp?sId=msoft&spw=p%26w"}));
    EXPECT_TRUE(bodies(kSmsMsoftLogin).empty()); // M-Soft opens its pages without a login
}

// The picture goes to the FTP server in active mode under "test" and the
// time, and the MMS names it; a server that reports no bytes stops the MMS.
TEST_F(MSoftTest, PictureByFtpBeforeTheMms) {
    qbtest::FtpServer ftp("picload", "img8093");
    ASSERT_TRUE(ftp.ready()) << ftp.log();
    setting("MSoftFtp", QString("127.0.0.1:%1").arg(ftp.port()));
    qb::Clock::setFixed(QDateTime(QDate(2025, 3, 1), QTime(9, 30, 0)));
    auto w = open();
    w->MSoftLink().FtpTimeout = 5s;
    // A folder with a dot: the name takes the file's own extension.
    const QString photo = picture("my.pics/a.jpg");
    qb::kit::FileDialogScript files;
    files.answer(photo);
    w->StaticTextPicClick();
    w->xEditHead->SetText("사진");
    w->SpeedButtonSendOKClick();
    EXPECT_EQ(QByteArray::fromStdString(qbtest::readWholeFile(ftp.root() + "/test250301093000.jpg")),
              fileBytes(photo));
    const std::string log = ftp.log();
    EXPECT_NE(log.find("USER 'picload'"), std::string::npos) << log;
    EXPECT_NE(log.find("PORT "), std::string::npos) << log;
    EXPECT_EQ(bodies(kMms), std::vector<std::string>{"sid=msoft&spw=pw&sTitle=" + cp949Bytes("사진") +
                                                     "\n&sRecv=010-1234-5678&sSend=031-123-4567"
                                                     "&sContent=%BE%C8%B3%E7+%C7%CF%BC%BC%BF%E4"
                                                     "&sFile=test250301093000.jpg"});
    EXPECT_EQ(messages.last(), "MMS 전송을 완료하였습니다");

    // A group uploads once before its first text.
    web.clearRequests();
    group(*w, {{"010-1111-1111", ""}, {"010-2222-2222", ""}});
    w->SpeedButtonSendOKClick();
    EXPECT_EQ(bodies(kMms).size(), 2u);
    EXPECT_EQ(pairValue(bodies(kMms)[1], "sFile"), "test250301093000.jpg");

    // An empty picture: the server reports 0 bytes, no MMS is posted.
    web.clearRequests();
    const QString empty = path("empty.jpg");
    writeFile(empty, QByteArray());
    TSmsMessage mms;
    mms.Kind = TSmsKind::MMS;
    mms.Title = "사진";
    mms.Text = "안녕";
    mms.Picture = empty;
    const TSmsSendReply r = w->MSoftLink().SendOne(mms, "010-1234-5678", "", 0);
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.Text, "******** 전송실패: 사진첨부 전송실패 *************");
    EXPECT_NE(ftp.log().find("SIZE"), std::string::npos);
    EXPECT_TRUE(bodies(kMms).empty());

    // No FTP server: the group's upload fails and nothing is sent.
    ftp.stop();
    messages.clear();
    w->SpeedButtonSendOKClick();
    EXPECT_TRUE(bodies(kMms).empty());
    EXPECT_EQ(messages.texts(),
              QStringList({"첨부된 사진파일을 서버로 전송하는 과정에서 오류가 발생하였습니다. "
                           "고객지원실로 문의주세요"}));
}
