// The engine on the telephone companies' services. KT: login with its
// caption and the line report, calls and text messages as events, the
// missed-entry import. LG U+: the lines' login, their ring texts, dialling.
#include "../callerid_support.h"
#include "caller_services_support.h"
#include "common/fake_http_server.h"

#include "callerid/engine/TFormZNCallerMain.h"
#include "core/kit/TxGrid.h"
#include "core/module/xModuleShell.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QThreadPool>
#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace qb::callerid;

namespace {

struct KtBar : TCallerBarButton {
    QString caption;
    void SetCaption(const QString& c) override { caption = c; }
};

struct ServiceEngine : ::testing::Test, CallerFixture {
    KtBar bar; // the caller on the bar's button: one of the alerts
    KtScript kt;
    std::optional<KtFakeRegistration> registered;
    LguScript lg;
    std::optional<LguFakeRegistration> lgRegistered;
    DataSet log;
    std::unique_ptr<TFormZNCallerMain> w;
    int lookups = 0;

    // `fake`: the KT fake stands for the service, else the program implementation.
    void start(bool fake = true, const QByteArray& more = {}) {
        if (fake) registered.emplace(kt);
        writeIni(path("LOG/ZNUSER.INI"), "[KT]\r\nUserOK=Y\r\nUserID=" + CallerScramble("ktid").toUtf8() +
                                             "\r\nUserPW=" + CallerScramble("ktpw").toUtf8() + "\r\n" + more);
        open();
    }
    // The LG U+ lines: `lines` as [LGCEN] entries besides UserOK "Y".
    void startLg(bool fake, const QByteArray& lines) {
        if (fake) lgRegistered.emplace(lg);
        writeIni(path("LOG/ZNUSER.INI"), "[LGCEN]\r\nUserOK=Y\r\n" + lines);
        open();
    }
    void open() {
        writeIni(path("LOG/ZNCALLER.INI"), "[SET]\r\nCIDP1=N\r\nSCRON=N\r\nTOPON=Y\r\n");
        OpenZNCIDT(data(), log, true, false);
        w = std::make_unique<TFormZNCallerMain>();
        w->SetCallLog(&log);
        w->BarButton = &bar;
        w->OnLookup = [this](const QString& n, const QString&, TCallerData& d) {
            ++lookups;
            d = lookup(n);
        };
        w->LoadCallerSettings();
        w->StartCallerId(true);
    }
    void TearDown() override {
        w.reset();
        QThreadPool::globalInstance()->waitForDone(6000);
    }
    int rows() const { return w->Grid->rowCount() - 1; }
    QColor background(int row, int col) const {
        return w->Grid->rowModel()->data(w->Grid->model()->index(row - 1, col), Qt::BackgroundRole).value<QColor>();
    }
};

} // namespace

TEST_F(ServiceEngine, ASuccessfulLoginIsCaptionedAndReportsTheLines) {
    qbtest::FakeHttpServer web;
    web.reply("/call/csprogram/csMemCallQook.asp", {200, "1|OK"});
    kt.lines = {"07011112222", "07033334444"};
    start(true, QByteArray("[HELP]\r\nHost=") + web.url().c_str() + "\r\n");
    EXPECT_EQ(kt.logins, (QList<QStringList>{{"1", kKtApplicationKey, "ktid", "ktpw"}}));
    EXPECT_EQ(w->windowTitle(), " CID 수신내역 : ☏ KT OPEN API: 서버요청성공");
    EXPECT_TRUE(w->KtLoggedIn);
    QThreadPool::globalInstance()->waitForDone(6000);
    const auto reports = web.requests("/call/csprogram/csMemCallQook.asp");
    ASSERT_EQ(reports.size(), 1u);
    const QUrlQuery form(QString::fromStdString(reports[0].body));
    EXPECT_EQ(form.queryItemValue("MODE"), "GUEST");
    EXPECT_EQ(form.queryItemValue("SERI"), xInstallSeri());
    EXPECT_EQ(form.queryItemValue("KTOATL", QUrl::FullyDecoded), "07011112222,07033334444");

    // A restart logs out first, then in again; the end of the run logs out.
    w->StartCallerId(false);
    EXPECT_EQ(kt.logouts, 1);
    EXPECT_EQ(kt.logins.size(), 2);
    w->StopCallerId();
    EXPECT_EQ(kt.logouts, 2);
    EXPECT_FALSE(w->KtLoggedIn);
}

TEST_F(ServiceEngine, EveryLoginResultHasItsCaption) {
    const QList<std::pair<int, const char*>> cases = {
        {301, "다른위치사용"},  {401, "미등록아이디"},   {402, "비번오류5회"},  {403, "임시비번로그인"},
        {404, "임시비번설정"},  {405, "비밀번호오류"},   {407, "접속IP오류"},   {408, "미등록PC"},
        {500, "기타http실패"}, {502, "협정만료일"},     {503, "인증키유효기간"}, {504, "인증키비활성"},
        {505, "인증키타입"},   {-1, "기타요청실패"},
    };
    start();
    for (const auto& [code, text] : cases) {
        kt.loginCodes = {code};
        w->StartCallerId(false);
        EXPECT_EQ(w->windowTitle(), QString(" CID 수신내역 : ☏ KT OPEN API: ") + text) << code;
        EXPECT_FALSE(w->KtLoggedIn) << code;
    }
}

TEST_F(ServiceEngine, WithoutAClientTheLoginFailsAndTheCheckDoesNothing) {
    start(false);
    EXPECT_TRUE(w->windowTitle().endsWith("기타요청실패"));
    EXPECT_FALSE(w->KtLoggedIn);
    w->MenuMissed->trigger();
    EXPECT_EQ(rows(), 0);
}

TEST_F(ServiceEngine, CallsAreLoggedOncePerSequenceNumber) {
    addCustomer("7", "홍길동", "02  -1234-5678");
    start();
    kt.last->OnCall("0212345678", "07011112222", "200", "123", "9");
    EXPECT_EQ(calls({"CIDSNUM", "CIDLINE", "CIDBUFF", "CIDNAME"}),
              QStringList({"q123|07011112222||홍길동/VIP"}));
    EXPECT_TRUE(w->NewestBox()->toPlainText().contains("02  -1234-5678"));
    EXPECT_EQ(bar.caption, "02  -1234-5678\r\n홍길동/VIP");
    // The same call reported missed: only its mark changes, in the log and in the grid.
    kt.last->OnCall("0212345678", "07011112222", "404", "123", "9");
    EXPECT_EQ(calls({"CIDSNUM", "CIDBUFF"}), QStringList({"q123|B"}));
    ASSERT_EQ(rows(), 1);
    EXPECT_EQ(w->Grid->cell(1, TFormZNCallerMain::ColBuff), "B");
    EXPECT_EQ(background(1, TFormZNCallerMain::ColDateTime), QColor(255, 255, 0));

    // A call first reported missed is logged marked and shown without alerts.
    kt.last->OnCall("0319998888", "07011112222", "404", "124", "10");
    EXPECT_EQ(calls({"CIDSNUM", "CIDBUFF"}), QStringList({"q123|B", "q124|B"}));
    EXPECT_TRUE(w->NewestBox()->toPlainText().contains("031 -999-8888"));
    EXPECT_EQ(bar.caption, "02  -1234-5678\r\n홍길동/VIP");
}

TEST_F(ServiceEngine, TextMessagesAreLoggedOnceWithCrLf) {
    addCustomer("7", "홍길동", "02  -1234-5678");
    start();
    kt.last->OnText("0212345678", "07011112222", "첫 줄\n둘째 줄\r\n셋째", "55");
    EXPECT_EQ(calls({"CIDSNUM", "CIDSTAT", "CIDLINE", "CIDTELE"}),
              QStringList({"q55|S|07011112222|02  -1234-5678"}));
    const QString memo = " 고 객 명: 홍길동/VIP\r\n\r\n첫 줄\r\n둘째 줄\r\n셋째";
    EXPECT_EQ(calls({"CIDMEMO"}), QStringList({memo}));
    ASSERT_EQ(rows(), 1);
    EXPECT_EQ(background(1, TFormZNCallerMain::ColLine), QColor(0, 255, 0));
    EXPECT_TRUE(w->NewestBox()->toPlainText().startsWith(" 문자수신 : "));
    kt.last->OnText("0212345678", "07011112222", "첫 줄\n둘째 줄\r\n셋째", "55");
    EXPECT_EQ(calls({"CIDSNUM"}).size(), 1);
    EXPECT_EQ(rows(), 1);
    EXPECT_TRUE(bar.caption.isEmpty()); // a text message raises no alerts
}

TEST_F(ServiceEngine, TheMissedCheckImportsEachEntryOnceAndAcknowledgesAll) {
    start();
    kt.calls = {{"11", "0212345678", "07011112222", "2025-02-28 09:05:41", {}},
                {"12", "0319998888", "07033334444", "2025-02-28 18:30:00", {}}};
    kt.texts = {{"21", "01055556666", "07011112222", "2025-02-27 12:00:00", "부재중\n문자"}};
    w->MenuMissed->trigger();
    w->MenuMissed->trigger();
    EXPECT_EQ(kt.callAcks, QStringList({"11", "12", "11", "12"}));
    EXPECT_EQ(kt.textAcks, QStringList({"21", "21"}));
    // Added from the last entry to the first, marked missed, not announced.
    EXPECT_EQ(calls({"CIDSNUM", "CIDDATE", "CIDTIME", "CIDLINE", "CIDBUFF", "CIDSTAT"}),
              QStringList({"q12|2025.02.28|18:30|07033334444|B|T", "q11|2025.02.28|09:05|07011112222|B|T",
                           "q21|2025.02.27|12:00|07011112222|B|S"}));
    EXPECT_EQ(calls({"CIDMEMO"}).last(), " 고 객 명: \r\n\r\n부재중\r\n문자");
    EXPECT_EQ(rows(), 3);
    EXPECT_TRUE(w->NewestBox()->toPlainText().isEmpty());
}

// A missed call listed without its number is logged as a live one would be,
// and is not looked up: the mark "P" is in many a company's name.
TEST_F(ServiceEngine, AMissedCallWithoutANumberNamesNobody) {
    addCompany("5", "PC나라", "0311112222");
    start();
    kt.calls = {{"31", "P", "07011112222", "2025-02-28 09:05:41", {}},
                {"32", "O", "07011112222", "2025-02-28 09:06:00", {}}};
    w->MenuMissed->trigger();
    EXPECT_EQ(calls({"CIDSNUM", "CIDTELE", "CIDDATA", "CIDMODE", "CIDSERI"}),
              QStringList({"q32|발신번호 없음||P|", "q31|발신자표시제한||P|"}));
    EXPECT_EQ(lookups, 0);
}

// ---------------------------------------------------------------- LG U+

namespace {

QByteArray lgLine(int k, const QString& used, const QString& number, const QString& password) {
    const QByteArray no = QByteArray::number(k).rightJustified(2, '0');
    return "US" + no + "=" + used.toUtf8() + "\r\nID" + no + "=" + CallerScramble(number).toUtf8() + "\r\nPW" + no +
           "=" + CallerScramble(password).toUtf8() + "\r\n";
}

} // namespace

TEST_F(ServiceEngine, UsedLgLinesLogInAndOutAndOnlyIncomingRingsAreLogged) {
    startLg(true, "LINE=2\r\n" + lgLine(1, "Y", "070-1111 2222", "p w1") + lgLine(2, "N", "07033334444", "pw2") +
                      lgLine(3, "Y", "070-5555-6666", "pw3"));
    // One object per line in line order; line 2 is set but not used.
    EXPECT_EQ(lg.calls, QStringList({"1:login:07011112222,pw1,0", "3:login:07055556666,pw3,0"}));
    EXPECT_TRUE(w->LgLoggedIn);
    EXPECT_TRUE(w->MemoCID1->toPlainText().contains("LG U+ 로그인 성공함 전화번호(070-5555-6666)"));

    struct Ring {
        int line;
        QString text;
        bool logged;
    };
    const QList<Ring> rings = {
        {3, "ISDIAL:0|CALLERID:0298765", true},
        {3, "ISDIAL:1|CALLERID:0298766", false},
        {1, "CALLERID:0298767", false},
        {1, "UNIQUEID:9|EXTEN:101|CALLERID:0212345678|ISDIAL:0", true},
    };
    for (const Ring& r : rings)
        lg.made[r.line - 1]->OnRing(r.text);
    EXPECT_EQ(calls({"CIDDATA", "CIDLINE"}), QStringList({"0298765|070-5555-6666", "0212345678|070-1111 2222"}));

    // Dialling from the grid (F7) goes out on line LINE + 1 without blanks and dashes.
    lg.calls.clear();
    w->LgDial("02-987-6543");
    ASSERT_EQ(rows(), 2);
    EXPECT_EQ(w->Grid->cell(2, TFormZNCallerMain::ColTele), "02  -1234-5678");
    w->MenuDial->trigger();
    EXPECT_EQ(lg.calls, QStringList({"3:dial:029876543,,0", "3:dial:0212345678,,0"}));

    lg.calls.clear();
    w->StartCallerId(false); // a restart logs out the logged-in lines first
    EXPECT_EQ(lg.calls, QStringList({"1:logout:", "3:logout:", "1:login:07011112222,pw1,0", "3:login:07055556666,pw3,0"}));
    lg.calls.clear();
    w->StopCallerId();
    EXPECT_EQ(lg.calls, QStringList({"1:logout:", "3:logout:"}));
    EXPECT_FALSE(w->LgLoggedIn);
}

TEST_F(ServiceEngine, WithoutAnLgClientNoLineIsLoggedIn) {
    startLg(false, lgLine(1, "Y", "07011112222", "pw1"));
    EXPECT_FALSE(w->LgLoggedIn);
    EXPECT_FALSE(w->LgLineLoggedIn[0]);
    EXPECT_FALSE(w->MemoCID1->toPlainText().contains("LG U+"));
}
