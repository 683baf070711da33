// The Munjane window against a scripted web server as its service: the raw
// bodies of its requests, the texts of the service's replies, the fall-back
// replies of failed requests, groups in batches and the picture upload.
#include "sms_web_support.h"

#include "common/files.h"
#include "common/loopback.h"
#include "core/kit/xFileDialog.h"
#include "core/kit/xLauncher.h"
#include "outreach/messages/TFormZNSmsMunjane.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>

using namespace std::chrono_literals;
using qbtest::HttpReply;

namespace {

// These paths serve twice: a reply is scripted under one of them, and bodies() and web.requests()
// pick out the recorded requests by the same text.
const std::string kLogin = "/csmember/Login_proc.asp";
const std::string kBalance = "/csmember/CashCheck_proc.asp";
const std::string kSend = "/csmember/SendMsg_Proc.asp";
const std::string kGroup = "/csmember/SendGroupMsg_Proc.asp";
const std::string kUpload = "/csmember/csUpload.asp";
// The window adds this tail to the text of a failed login. TSmsMunjaneLink::Login itself returns
// the text without it, as FailedRequestsTakeTheFallBackReplies shows.
const QString kMunjaneLoginTail = "\r\r인터넷에 정상적으로 연결되는지 확인하시고\r"
                           "{ 부가서비스-문자메시지 회원가입 및 이용안내 }에서 아이디/패스워드를 확인하세요";
// "안녕 하세요" through the per-byte encoder.
const std::string kHelloEncoded = "%BE%C8%B3%E7+%C7%CF%BC%BC%BF%E4";

// The constructor scripts a success for login, balance, single send and group, so a test overrides
// just the route it is about. The upload route has no default: a test that attaches a picture must
// script it first.
struct MunjaneTest : WebFixture {
    MunjaneTest() {
        setting("MunjaneHost", QString::fromStdString(web.url()));
        setting("User5ID", "shop");
        setting("User5Pass", "pw");
        // The part after the bar is kept by the link and comes back as "cid" in the sends and the
        // page addresses.
        web.reply(kLogin, {200, "1|C0001"});
        // The fields are the code, the balance, the prices of SMS, LMS and MMS, and the number of
        // free messages. 100000 at 18.00 each pays for 5,555 SMS, the fraction dropped.
        web.reply(kBalance, {200, "1|100000|18.00|45.00|110.00|0"});
        web.reply(kSend, {200, "1|1|0"});
        // A group batch: the service takes every number of it.
        web.handle(kGroup, [](const qbtest::RecordedRequest& r) {
            // The count is taken from the request because a batch's figures must add up to its
            // size. A fixed number would turn batches of other sizes into "unknown" results.
            return HttpReply{200, "1|" + std::to_string(receiversOf(r.body).size()) + "|0"};
        });
    }
    std::unique_ptr<TFormZNSmsMunjane> open() { return openWindow<TFormZNSmsMunjane>(); }
};

} // namespace

// Whole bodies are compared as raw text, so the order of the pairs and their encoding are part of
// what is checked. The order differs by kind: "cid" comes before the receiver in an immediate SMS,
// but after the date in a reserved LMS.
TEST_F(MunjaneTest, RawBodiesOfLoginSmsAndReservedLms) {
    auto w = open();
    EXPECT_EQ(w->LabelCost->text(), "100,000");
    EXPECT_EQ(w->LabelDanga->text(), "18");
    EXPECT_EQ(w->LabelCount->text(), "5,555");

    // Every send logs in first, then posts; the balance is read afterwards.
    w->SpeedButtonSendOKClick();
    EXPECT_EQ(bodies(kLogin), std::vector<std::string>{"sid=shop&spw=pw"});
    EXPECT_EQ(bodies(kSend), std::vector<std::string>{"sid=shop&spw=pw&cid=C0001&sRecv=010-1234-5678"
                                                      "&sSend=031-123-4567&sKind=SMS&sContent=" +
                                                      kHelloEncoded});
    // The balance request has to be the last one recorded, so that the figures in the window
    // already include this send.
    EXPECT_EQ(web.requests().back().path, kBalance);
    EXPECT_EQ(web.requests(kSend)[0].header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(web.requests(kSend)[0].header("User-Agent"),
              "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0; .NET CLR 2.0.50727; .NET CLR 1.1.4322)");
    // This is the complete list of messages: the login inside a send stays silent when it
    // succeeds, whereas the login button reports its success.
    EXPECT_EQ(messages.texts(), QStringList({"SMS 전송을 완료하였습니다"}));

    // A reserved LMS: the date as 8 + 4 digits and "00", the title with its line feed.
    web.clearRequests();
    // A hundred letters are too long for an SMS, so the window switches to LMS by itself. Plain
    // letters also encode to themselves, which keeps the expected body readable.
    w->SetMessageText(QString(100, 'a'));
    // The blanks around the title are trimmed before the line feed is added; the body below ends
    // the title with %0A right after the encoded word.
    w->xEditHead->SetText(" 알림 ");
    // This button makes the send a reserved one. "2024.03.08" and "14:30" then become 20240308,
    // 1430 and 00, which is 20240308143000 in the body.
    w->RadioButtonS1->setChecked(true);
    w->xEditDate->SetText("2024.03.08");
    w->xEditTime->SetText("14:30");
    w->SpeedButtonSendOKClick();
    EXPECT_EQ(bodies(kSend), std::vector<std::string>{"sid=shop&spw=pw&sRecv=010-1234-5678&sSend=031-123-4567"
                                                      "&dSendDate=20240308143000&cid=C0001&sKind=LMS"
                                                      "&sTitle=%BE%CB%B8%B2%0A&sContent=" +
                                                      std::string(100, 'a')});
    EXPECT_EQ(messages.last(), "LMS 전송을 완료하였습니다");

    // A password holding "&" and "=" arrives as one pair.
    setting("User5Pass", "a&b=c");
    web.clearRequests();
    // The open window picks up the changed password at the click, without being opened again.
    // Unencoded, "a&b=c" would reach the service as spw=a and a second pair b=c.
    w->SpeedButtonLoginClick();
    EXPECT_EQ(bodies(kLogin), std::vector<std::string>{"sid=shop&spw=a%26b%3Dc"});
    EXPECT_EQ(messages.last(), "\r로그인에 성공하였습니다.\r\r");
}

// 1001 receivers make batches of 500, 500 and 1, so both the limit and a last batch of a single
// number are covered.
TEST_F(MunjaneTest, GroupGoesInBatchesOf500) {
    auto w = open();
    // The numbers count up from 010-5000-0000, so a receiver's last digits give its place in the
    // list: the third batch must start with 010-5000-1000.
    numberedGroup(*w, 1001);
    w->SpeedButtonSendOKClick();
    const std::vector<std::string> posts = bodies(kGroup);
    // This must be an ASSERT, because the lines below index posts and would read past its end if a
    // batch were missing.
    ASSERT_EQ(posts.size(), 3u);
    EXPECT_EQ(receiversOf(posts[0]).size(), 500);
    EXPECT_EQ(receiversOf(posts[0]).first(), "010-5000-0000");
    EXPECT_EQ(receiversOf(posts[1]).size(), 500);
    // The one receiver left over still goes by the group route, not by the single send.
    EXPECT_EQ(posts[2], "sid=shop&spw=pw&sRecv=010-5000-1000&sSend=031-123-4567&cid=C0001&sKind=SMS"
                        "&sContent=" +
                            kHelloEncoded);
    EXPECT_EQ(messages.texts(),
              QStringList({"단체발송을 완료하였습니다 ( 1001 )\r\r1001개의 자료가 전송되었습니다\r"
                           "성공여부는 [전송결과조회]에서 확인이 가능합니다"}));

    // Entries that are all left out post nothing.
    web.clearRequests();
    messages.clear();
    group(*w, {{"010-1111-1111", "x"}, {"010-2222-2222", "x"}});
    // Both entries are marked with "x" and the count of skipped ones is 2, which leaves 0 in the
    // summary. An empty send still ends with the normal completion text.
    w->SkipCount = 2;
    w->SpeedButtonSendOKClick();
    EXPECT_TRUE(bodies(kGroup).empty());
    EXPECT_EQ(messages.last(), "단체발송을 완료하였습니다 ( 0 )\r\r0개의 자료가 전송되었습니다\r"
                               "성공여부는 [전송결과조회]에서 확인이 가능합니다");
}

// A refused first batch is reported, and the count sent is what the other
// batches took.
TEST_F(MunjaneTest, RefusedBatchIsReportedBeforeTheSummary) {
    int batch = 0;
    web.handle(kGroup, [&batch](const qbtest::RecordedRequest& r) {
        // The code -3 refuses the batch as a whole, so its 500 receivers count as failed.
        if (++batch == 1) return HttpReply{200, "-3|0|0"};
        return HttpReply{200, "1|" + std::to_string(receiversOf(r.body).size()) + "|0"};
    });
    auto w = open();
    numberedGroup(*w, 1200);
    w->SpeedButtonSendOKClick();
    // A refusal does not end the group: 1200 receivers make batches of 500, 500 and 200, and the
    // last two are still posted and give the 700 sent.
    EXPECT_EQ(bodies(kGroup).size(), 3u);
    EXPECT_EQ(messages.texts(),
              QStringList({"******** 전송실패(-3) 보유캐쉬 모자름 ****************",
                           "단체발송을 완료하였습니다 ( 1200 )\r\r700개의 자료가 전송되었습니다\r"
                           "성공여부는 [전송결과조회]에서 확인이 가능합니다"}));
    EXPECT_EQ(w->LastOutcome().Sent, 700);
    EXPECT_EQ(w->LastOutcome().Failed, 500);
    // One refused batch is enough to make the whole result "failed", even though 700 messages went
    // out.
    EXPECT_EQ(w->LastOutcome().Result(), TxSMS::failed());
}

// A batch's counts must say what went: between 0 and the batch, summing to
// it. Otherwise the batch's result is unknown, the window says so, and none
// of it counts as sent (an automatic request reads "unknown", not "sent").
TEST_F(MunjaneTest, BatchCountsThatDoNotAddUpAreUnknown) {
    const QString done = "단체발송을 완료하였습니다 ( 3 )\r\r";
    const QString tail = "\r성공여부는 [전송결과조회]에서 확인이 가능합니다";
    // The 3 in this text is the size of the batch, so it holds for the group of three that the
    // loop below sends.
    const auto unknown = [](const QString& reply) {
        return "******** 전송결과확인불가 : 3건의 전송여부를 알 수 없습니다 <" + reply + "> ****************";
    };
    // Here shown is the full list of messages in order, and the three counts together cover the
    // group of 3.
    struct Case {
        std::string reply;
        QStringList shown;
        int sent, failed, unknownCount;
        QString result;
    };
    const QString noneSure = "0개의 자료가 전송되었습니다\r3개의 자료는 전송되었는지 알 수 없습니다";
    // The first two replies add up to 3 and are believed. The others break the rule one way each:
    // more than the batch, below zero, a sum of 4, a missing count, and a count that is no number.
    // In "1|2|1" the one failure appears in the outcome but not in the summary text.
    const QList<Case> cases = {
        {"1|3|0", {done + "3개의 자료가 전송되었습니다" + tail}, 3, 0, 0, TxSMS::sent()},
        {"1|2|1", {done + "2개의 자료가 전송되었습니다" + tail}, 2, 1, 0, TxSMS::failed()},
        {"1|99999|0", {unknown("1|99999|0"), done + noneSure + tail}, 0, 0, 3, TxSMS::unknown()},
        {"1|-5|0", {unknown("1|-5|0"), done + noneSure + tail}, 0, 0, 3, TxSMS::unknown()},
        {"1|2|2", {unknown("1|2|2"), done + noneSure + tail}, 0, 0, 3, TxSMS::unknown()},
        {"1|3", {unknown("1|3"), done + noneSure + tail}, 0, 0, 3, TxSMS::unknown()},
        {"1|3|x", {unknown("1|3|x"), done + noneSure + tail}, 0, 0, 3, TxSMS::unknown()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        // This replaces the fixture's handler, which would answer with counts that fit.
        web.reply(kGroup, {200, c.reply});
        auto w = open();
        numberedGroup(*w, 3);
        w->SpeedButtonSendOKClick();
        EXPECT_EQ(messages.texts(), c.shown);
        EXPECT_EQ(w->LastOutcome().Sent, c.sent);
        EXPECT_EQ(w->LastOutcome().Failed, c.failed);
        EXPECT_EQ(w->LastOutcome().Unknown, c.unknownCount);
        EXPECT_EQ(w->LastOutcome().Result(), c.result);
        w->hide();
    }
}

// The balance's figures must be numbers in range: a price of "1e-300" or a
// balance beyond 32 bits is a failed balance check that shows the reply, and
// a group is refused because the balance is not known, not with a figure
// made of it.
TEST_F(MunjaneTest, BalanceFiguresOutOfRangeFailTheCheck) {
    const QString failed = "현재 잔액조회가 안됩니다. 잠시후에 다시 시도하십시오\r\r서비스의 응답 : ";
    // Each reply spoils one thing: an exponent, a balance above 2147483647, a negative price, a
    // negative free count, a third decimal, a thousands comma, and a missing last field. A reader
    // that accepts "as much as parses" would let several of them through.
    const QStringList replies = {"1|5000|1e-300|45.00|110.00|0", "1|99999999999|18.00|45.00|110.00|0",
                                 "1|5000|-18.00|45.00|110.00|0", "1|5000|18.00|45.00|110.00|-1",
                                 "1|5000|18.001|45.00|110.00|0", "1|5,000|18.00|45.00|110.00|0",
                                 "1|5000|18.00|45.00|110.00"};
    for (const QString& reply : replies) {
        SCOPED_TRACE(reply.toStdString());
        web.reply(kBalance, {200, reply.toStdString()});
        // The window is built here instead of through open(), so that the message list can be
        // emptied just before show() and then holds what the opening balance check says. Sender
        // and text therefore have to be filled in by hand below.
        TFormZNSmsMunjane w;
        messages.clear();
        w.show();
        EXPECT_EQ(messages.texts(), QStringList({failed + reply}));
        EXPECT_EQ(w.LabelCount->text(), "0");
        w.xEditFrom->SetText("031-123-4567");
        w.SetMessageText("안녕 하세요");
        numberedGroup(w, 3);
        messages.clear();
        web.clearRequests();
        w.SpeedButtonSendOKClick();
        // The refusal and the balance failure arrive as one message, with the service's reply at
        // its end.
        EXPECT_EQ(messages.texts(),
                  QStringList({"단체발송 3건을 보내기 전에 잔액을 확인할 수 없습니다\r\r" + failed + reply}));
        EXPECT_TRUE(bodies(kGroup).empty());
        // Since no batch was posted, the result is "not sent", which is distinct from "failed".
        EXPECT_EQ(w.LastOutcome().Result(), TxSMS::notSent());
        w.hide();
    }
    // A readable reply again: the figures count.
    web.reply(kBalance, {200, "1|5000|18.00|45.00|110.00|0"});
    auto w = open();
    // 5000 / 18 is 277.8, and a partly paid message does not count.
    EXPECT_EQ(w->LabelCount->text(), "277");
    numberedGroup(*w, 3);
    w->SpeedButtonSendOKClick();
    EXPECT_EQ(bodies(kGroup).size(), 1u);
}

// The service's answers and the texts the window shows for them.
TEST_F(MunjaneTest, RepliesAndTheirTexts) {
    struct Case {
        const char* what;
        std::string route;
        HttpReply reply;
        std::function<void(TFormZNSmsMunjane&)> act;
        QStringList shown;
    };
    const auto send = [](TFormZNSmsMunjane& w) { w.SpeedButtonSendOKClick(); };
    const auto login = [](TFormZNSmsMunjane& w) { w.SpeedButtonLoginClick(); };
    const auto balance = [](TFormZNSmsMunjane& w) { w.SpeedButtonCashReferClick(); };
    // The number in brackets of a login text is the window's own, not the service's code: 2 gives
    // (1), 3 gives (2), 9 gives (3), other codes give (9), and a reply without a bar gives (0). Of
    // the send texts, -21 stands for a failed request and -23 for a reply whose code is no number.
    // The word in a -10 text is what lies between two bars, so it is empty when the second bar is
    // missing.
    const QList<Case> cases = {
        {"login without bar",
         kLogin,
         {200, "1"},
         login,
         {"***** 로그인(0) 반환값 오류 <1> *********" + kMunjaneLoginTail}},
        {"login refused",
         kLogin,
         {200, "2|"},
         login,
         {"***** 로그인(1) 아이디 또는 비밀번호를 다시 확인하세요 *********" + kMunjaneLoginTail}},
        {"member paused",
         kLogin,
         {200, "3|"},
         login,
         {"***** 로그인(2) 일시정지회원 *********" + kMunjaneLoginTail}},
        {"login system error",
         kLogin,
         {200, "9|"},
         login,
         {"***** 로그인(3) 시스템오류 *********" + kMunjaneLoginTail}},
        {"login other code",
         kLogin,
         {200, "7|x"},
         login,
         {"***** 로그인(9) 로그인을 실패하였습니다 **********" + kMunjaneLoginTail}},
        {"login answers 500",
         kLogin,
         {500, "1|C0001"},
         login,
         {"***** 로그인(0) 반환값 오류 <> *********" + kMunjaneLoginTail}},
        {"filtered word",
         kSend,
         {200, cp949Bytes("-10|금지어|0")},
         send,
         {"******** 전송실패(-10) 금지어필터링 : <금지어> ***********"}},
        {"filtered word without second bar",
         kSend,
         {200, cp949Bytes("-10|금지어")},
         send,
         {"******** 전송실패(-10) 금지어필터링 : <> ***********"}},
        {"refused number",
         kSend,
         {200, "-11|01012345678|0"},
         send,
         {"******** 전송실패(-11) 수신거부tel : <01012345678> ***********"}},
        // A reply whose code is not wholly a number is named with the reply, never read as sent.
        {"reply without bar", kSend, {200, "OK"}, send, {"******** 기타전송실패(-23) OK ****************"}},
        {"error page",
         kSend,
         {200, "<html><body>1|1|0 Internal Server Error</body></html>"},
         send,
         {"******** 기타전송실패(-23) <html><body>1|1|0 Internal Server Error</body></html> ****************"}},
        {"code in words", kSend, {200, "code=1|1|0"}, send, {"******** 기타전송실패(-23) code=1|1|0 ****************"}},
        {"code 0",
         kSend,
         {200, cp949Bytes("0|점검중|0")},
         send,
         {"******** 기타전송실패(0) 점검중 ****************"}},
        {"send answers 500",
         kSend,
         {500, "1|1|0"},
         send,
         {"******** 기타전송실패(-21) 접속오류 ****************"}},
        // Code 1 with an SMS price of 0: the prices fall back to 1.
        {"balance without price",
         kBalance,
         {200, "1|5000|0.00|30.00|100.00|0"},
         balance,
         {"현재 잔액조회가 안됩니다. 잠시후에 다시 시도하십시오",
          "사용 가능한 금액 : 5,000    무료 건수 : 1\r\r   SMS 단가(가능건수) : 1.00 (5,000)\r\r"
          "   LMS 단가(가능건수) : 1.00 (5,000)\r\r   MMS 단가(가능건수) : 1.00 (5,000)"}},
        // The fall-back reply has a balance of 0.
        {"balance answers 500",
         kBalance,
         {500, ""},
         balance,
         {"현재 잔액조회가 안됩니다. 잠시후에 다시 시도하십시오",
          "사용 가능한 금액 : 0    무료 건수 : 1\r\r   SMS 단가(가능건수) : 1.00 (0)\r\r"
          "   LMS 단가(가능건수) : 1.00 (0)\r\r   MMS 단가(가능건수) : 1.00 (0)"}},
        // The counts are whole texts: 5,000 / 18 pays for 277, not 278.
        {"balance",
         kBalance,
         {200, "1|5000|18.00|45.00|110.50|3"},
         balance,
         {"사용 가능한 금액 : 5,000    무료 건수 : 3\r\r   SMS 단가(가능건수) : 18.00 (277)\r\r"
          "   LMS 단가(가능건수) : 45.00 (111)\r\r   MMS 단가(가능건수) : 110.50 (45)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto w = open();
        // The reply is set after opening because the window reads its balance when it opens. Set
        // earlier, a bad balance would already be reported there and add to the messages compared
        // below.
        web.reply(c.route, c.reply);
        c.act(*w);
        EXPECT_EQ(messages.texts(), c.shown);
        w->hide();
        // A scripted reply stays in force until it is replaced, and the next case needs a good
        // balance to open and a good login to send, so all three routes go back to success.
        web.reply(kLogin, {200, "1|C0001"});
        web.reply(kBalance, {200, "1|100000|18.00|45.00|110.00|0"});
        web.reply(kSend, {200, "1|1|0"});
    }
}

// A request that fails in any way takes its fixed reply: refused, stalled.
TEST_F(MunjaneTest, FailedRequestsTakeTheFallBackReplies) {
    // The link is used without a window here, so the texts are the link's own and no account is
    // logged in beforehand.
    TSmsMunjaneLink link;
    // The short limit lets the stalled request at the end give up quickly; the refused ones do not
    // depend on it.
    link.Timeout = 400ms;
    TSmsMessage sms;
    sms.Sender = "031-123-4567";
    sms.Text = "안녕";
    const QString closed = "******** 기타전송실패(-21) 접속오류 ****************";

    const QString refused = QString::fromStdString(qbtest::FakeHttpServer::refusedUrl());
    setting("MunjaneHost", refused);
    EXPECT_EQ(link.Login({"shop", "pw", "5"}).Text, "***** 로그인(0) 반환값 오류 <> *********");
    EXPECT_EQ(link.SendOne(sms, "010-1234-5678", "", 0).Text, closed);
    // A batch that cannot be delivered reports 0 sent and the same text as a single send, so a
    // caller can treat both alike.
    const TSmsBatchReply batch = link.SendBatch(sms, {"010-1111-1111", "010-2222-2222"});
    EXPECT_FALSE(batch.Ok);
    EXPECT_EQ(batch.Sent, 0);
    EXPECT_EQ(batch.Text, closed);
    EXPECT_FALSE(link.QueryBalance({"shop", "pw", "5"}).Ok);
    // Building an address needs no request. The "cid" is empty because no login of this link has
    // succeeded.
    EXPECT_EQ(link.PageAddress(TSmsPage::Result, {"shop", "pw", "5"}),
              refused + "/mypage/m_sendList.asp?sId=shop&sPw=pw&cid=");

    // Without a host nothing is posted, and the same texts come.
    setting("MunjaneHost", "");
    EXPECT_EQ(link.SendOne(sms, "010-1234-5678", "", 0).Text, closed);
    // Without a host the address is an empty text, not a bare path starting with "/mypage".
    EXPECT_EQ(link.PageAddress(TSmsPage::Result, {"shop", "pw", "5"}), "");

    setting("MunjaneHost", QString::fromStdString(web.url()));
    web.reply(kSend, HttpReply::stalled());
    QElapsedTimer clock;
    clock.start();
    const TSmsSendReply stalled = link.SendOne(sms, "010-1234-5678", "", 0);
    // The bound is far above the 400 ms limit to allow for a slow machine; it proves that the
    // link's Timeout is applied to the request.
    EXPECT_LT(clock.elapsed(), 3000);
    EXPECT_FALSE(stalled.Ok);
    EXPECT_EQ(stalled.Text, closed);
}

TEST_F(MunjaneTest, PagesOpenAfterAFreshLogin) {
    // "&" would split the pair and a blank would break the address, so they must arrive as %26 and
    // "+".
    setting("User5Pass", "p&w 1");
    // The script records the addresses handed to the launcher, which the test then compares in the
    // order of the clicks.
    qb::kit::LaunchScript launched;
    auto w = open();
    const QString base = QString::fromStdString(web.url());
    w->SpeedButtonPayMent->click();
    w->SpeedButtonResult->click();
    w->SpeedButtonManage->click();
    EXPECT_EQ(launched.opened(),
              QStringList({base + "/order/orderSel.asp?sId=shop&sPw=p%26w+1&cid=C0001",
                           base + "/mypage/m_sendList.asp?sId=shop&sPw=p%26w+1&cid=C0001",
                           base + "/mypage/m_resvList.asp?sId=shop&sPw=p%26w+1&cid=C0001"}));
    EXPECT_EQ(bodies(kLogin).size(), 3u);
    // With the login refused, the page must stay closed: the number of opened addresses remains 3.
    web.reply(kLogin, {200, "2|"});
    w->SpeedButtonPayMent->click();
    EXPECT_EQ(launched.opened().size(), 3);
    // The help button has nothing to open.
    w->SpeedButtonHelp->click();
    EXPECT_EQ(launched.opened().size(), 3);
}

TEST_F(MunjaneTest, PictureGoesAsMultipartBeforeTheMms) {
    // The service answers with its own name for the file. The MMS must carry this name,
    // pic001.jpg, and not the local photo.jpg.
    web.reply(kUpload, {200, "1|pic001.jpg"});
    auto w = open();
    const QString photo = picture("pics/photo.jpg");
    qb::kit::FileDialogScript files;
    files.answer(photo);
    w->StaticTextPicClick();
    w->xEditHead->SetText("사진");
    w->SpeedButtonSendOKClick();
    const std::vector<qbtest::RecordedRequest> uploads = web.requests(kUpload);
    ASSERT_EQ(uploads.size(), 1u);
    // The pointer leads into uploads, so that vector has to live as long as part is used.
    const qbtest::RecordedPart* part = uploads[0].part("FILE");
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->contentType, "application/unknown");
    EXPECT_EQ(part->fileName, "photo.jpg");
    EXPECT_EQ(QByteArray::fromStdString(part->data), fileBytes(photo));
    // The boundary is left out of the comparison, so any boundary text will do.
    EXPECT_TRUE(uploads[0].header("Content-Type").starts_with("multipart/form-data; boundary="));
    // The text is the same short one that goes as SMS elsewhere; the attached picture alone makes
    // it an MMS.
    EXPECT_EQ(bodies(kSend), std::vector<std::string>{"sid=shop&spw=pw&sRecv=010-1234-5678&sSend=031-123-4567"
                                                      "&cid=C0001&sFile=pic001.jpg&sKind=MMS"
                                                      "&sTitle=%BB%E7%C1%F8%0A&sContent=" +
                                                      kHelloEncoded});
    EXPECT_EQ(messages.last(), "MMS 전송을 완료하였습니다");
    // A plain path is uploaded where it lies.
    EXPECT_FALSE(QFileInfo::exists(path("DOC")));

    // A group uploads once; every batch names the file.
    web.clearRequests();
    // 501 is the smallest group that needs two batches, so a second upload per batch would show up
    // here.
    numberedGroup(*w, 501);
    w->SpeedButtonSendOKClick();
    // The recorded requests were cleared above, so this one upload belongs to the group: the name
    // from the earlier single send is not reused.
    EXPECT_EQ(web.requests(kUpload).size(), 1u);
    ASSERT_EQ(bodies(kGroup).size(), 2u);
    EXPECT_EQ(pairValue(bodies(kGroup)[1], "sFile"), "pic001.jpg");
    EXPECT_EQ(pairValue(bodies(kGroup)[1], "sKind"), "MMS");
}

TEST_F(MunjaneTest, PictureInAKoreanFolderIsCopiedFirst) {
    // The copy is named after the clock, so the time must be fixed for its path to be known: the
    // name starts with 250301093000 and keeps the extension of the picture.
    qb::Clock::setFixed(QDateTime(QDate(2025, 3, 1), QTime(9, 30, 0)));
    web.reply(kUpload, {200, "1|pic002.jpg"});
    TSmsMunjaneLink link;
    const QString photo = picture("사진/봄.jpg");
    // The result is the name given by the service, not that of the local copy.
    EXPECT_EQ(link.UploadPicture(photo), "pic002.jpg");
    const QString copy = path("DOC/25030109300030.jpg");
    EXPECT_EQ(fileBytes(copy), fileBytes(photo));
    ASSERT_EQ(web.requests(kUpload).size(), 1u);
    // The upload is made from the copy, so the file name in the request holds no Korean letters.
    EXPECT_EQ(web.requests(kUpload)[0].part("FILE")->fileName, "25030109300030.jpg");
}

TEST_F(MunjaneTest, FailedUploadSendsNothing) {
    // A code other than 1 means that the picture was not taken. The service's own explanation is
    // not shown; the window uses its fixed -22 text.
    web.reply(kUpload, {200, cp949Bytes("2|용량초과")});
    auto w = open();
    qb::kit::FileDialogScript files;
    files.answer(picture("photo.jpg"));
    w->StaticTextPicClick();
    w->xEditHead->SetText("사진");
    w->SpeedButtonSendOKClick();
    EXPECT_EQ(web.requests(kUpload).size(), 1u);
    EXPECT_TRUE(bodies(kSend).empty());
    EXPECT_EQ(messages.last(), "******** 기타전송실패(-22) 사진첨부오류 ****************");

    messages.clear();
    // The picture is still attached, so the group fails at its upload too, but with a different
    // text from the single send.
    numberedGroup(*w, 3);
    w->SpeedButtonSendOKClick();
    EXPECT_TRUE(bodies(kGroup).empty());
    EXPECT_EQ(messages.texts(),
              QStringList({"첨부된 사진파일을 서버로 전송하는 과정에서 오류가 발생하였습니다. "
                           "고객지원실로 문의주세요"}));
    // The attempt was made and broke off at the picture, so it reads "failed", unlike a group
    // refused for an unknown balance, which reads "not sent".
    EXPECT_EQ(w->LastOutcome().Result(), TxSMS::failed());
}
