// The telephone companies' caller-ID services: what stands in while no
// client is registered, and how their event texts are read.
#include "caller_services_support.h"

#include <gtest/gtest.h>

using namespace qb::callerid;

TEST(CallerServices, WithoutAClientLoginsFailAndNothingIsListed) {
    const std::unique_ptr<TKtCallerService> kt = NewKtCallerService();
    QList<int> logins;
    kt->OnLogin = [&logins](int r) { logins << r; };
    const int code = kt->Login(1, kKtApplicationKey, "id", "pw");
    EXPECT_EQ(KtLoginResultText(code), "기타 요청 실패");
    EXPECT_TRUE(kt->MissedCalls().isEmpty());
    EXPECT_TRUE(kt->UnreadTexts().isEmpty());
    EXPECT_TRUE(kt->Lines().isEmpty());
    EXPECT_TRUE(logins.isEmpty());

    const std::unique_ptr<TLguOpenApi> lg = NewLguOpenApi();
    QStringList results;
    lg->OnLoginResult = [&results](const QString& t) { results << t; };
    EXPECT_FALSE(lg->Login("07011112222", "pw", 0));
    EXPECT_EQ(results, QStringList({"STATUS:0|MSG:LG U+ OpenAPI 없음"}));
}

// Each New call makes a temporary that is gone when its statement ends. The scripts are declared
// outside the inner block because the factories and fakes hold references to them.
TEST(CallerServices, RegisteredClientsAreMadeByTheirClassNames) {
    KtScript kt;
    LguScript lg;
    {
        KtFakeRegistration ktOn(kt);
        LguFakeRegistration lgOn(lg);
        EXPECT_EQ(NewKtCallerService()->Login(1, kKtApplicationKey, "id", "pw"), 200);
        EXPECT_TRUE(NewLguOpenApi()->Login("070", "pw", 0));
    }
    // Once the entries are gone the stand-ins answer again.
    EXPECT_EQ(NewKtCallerService()->Login(1, kKtApplicationKey, "id", "pw"), kKtNotAvailable);
    EXPECT_FALSE(NewLguOpenApi()->Login("070", "pw", 0));
    // The counts stay at one login each, which proves that the second pair of calls did not reach
    // the fakes.
    EXPECT_EQ(kt.logins.size(), 1);
    EXPECT_EQ(lg.calls, QStringList({"1:login:070,pw,0"}));
}

// Items are found by their key wherever they stand and however many there are.
TEST(CallerServices, EventTextsAreReadByKey) {
    QString many;
    for (int i = 0; i < 25; ++i)
        many += QStringLiteral("X%1:%1|").arg(i);
    struct Case {
        QString text;
        QString key;
        QStringList excluding;
        std::optional<QString> value;
    };
    // An item containing an excluded text is skipped whole: "CHANNEL:SIP/1 CALLERID:111" is passed
    // over and the next item gives 0212345678. A missing key yields nullopt, a key without text
    // yields "".
    const QList<Case> cases = {
        {"ISDIAL:0|CALLERID:0298765", "ISDIAL:", {}, "0"},
        {"ISDIAL:0|CALLERID:0298765", "CALLERID:", {}, "0298765"},
        {"CALLERID:0298765", "ISDIAL:", {}, std::nullopt},
        {"STATUS:-2|MSG:암호", "STATUS:", {}, "-2"},
        {many + "ISDIAL:1", "ISDIAL:", {}, "1"},
        {"CHANNEL:SIP/1 CALLERID:111|CALLERID:0212345678", "CALLERID:", {"CHANNEL:"}, "0212345678"},
        {"CHANNELLIST CALLER1ID:1|CALLER1ID:0311112222", "CALLER1ID:", {"CHANNELLIST"}, "0311112222"},
        {"CALLERID:", "CALLERID:", {}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LguEventValue(c.text, c.key, c.excluding), c.value) << qPrintable(c.text) << " " << qPrintable(c.key);
}
