// The control's work with the EDI service and its settings file, against a
// fake service on the loopback: authorisation and its day cache, waybill
// numbers from blocks, and every way a call can fail.
#include "courier/tarvo_support.h"

#include "platform/net/outcome.h"

#include <QProcess>
#include <QSet>

#include <gtest/gtest.h>

using namespace qb::courier;
using qbtest::FakeTarvoService;
using Scripted = FakeTarvoService::Scripted;
using namespace std::chrono_literals;

namespace {

const QDate kToday(2026, 12, 12);

AuthResult authorise(TarvoFolder& f, const QString& user, const QString& password,
                     const QDate& day = kToday) {
    return qb::courier::authorise(f.ini, f.service(), user, user, password, day);
}

SlipResult takeNumber(TarvoFolder& f, std::chrono::milliseconds wait = 60s) {
    return takeWaybillNumber(f.ini, f.service(), kUser, kPassword, wait);
}

int code(qb::net::NetError e) {
    return int(e);
}

} // namespace

TEST(TarvoAuthorisation, AskedOncePerDayWhateverTheAccount) {
    TarvoFolder f;
    EXPECT_EQ(authorise(f, kUser, kPassword).text, "");
    EXPECT_EQ(f.read("AUTH_CHECK"), "20261212");
    EXPECT_EQ(f.read("AUTH_YN"), "Y");
    const auto calls = f.edi.calls(FakeTarvoService::kAuth);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args, (std::vector<std::string>{"56214930", "56214930", "3961"}));
    EXPECT_EQ(calls[0].names, (std::vector<std::string>{"strEdiComCd", "strUserId", "strPwd"}));

    // Another account the same day: not asked; the next day: asked again.
    EXPECT_EQ(authorise(f, kUser2, "7777").text, "");
    EXPECT_EQ(f.edi.calls(FakeTarvoService::kAuth).size(), 1u);
    EXPECT_EQ(authorise(f, kUser2, "7777", kToday.addDays(1)).text, "");
    EXPECT_EQ(f.edi.calls(FakeTarvoService::kAuth).size(), 2u);
    EXPECT_EQ(f.read("AUTH_CHECK"), "20261213");
}

TEST(TarvoAuthorisation, RefusalsAndBadAnswersCacheNothing) {
    struct Case {
        const char* name;
        std::optional<Scripted> reply; // nothing: the account is refused by the service itself
        const char* text;              // the failure text, or the start of the failure's description
        int failure;
    } cases[] = {
        {"refused account", std::nullopt, "사용 중지된 계정입니다", 0},
        {"refusal without words", Scripted{Scripted::Answer, "FALSE-"},
         "EDI전산연계 사용권한이 없습니다. 전산팀으로 연락주십시요.", 0},
        {"another answer", Scripted{Scripted::Answer, "OK"},
         "권한 조회 결과값이 잘못되었습니다. 전산팀으로 문의주십시요.", 0},
        {"FALSE without its reason", Scripted{Scripted::Answer, "FALSE"}, "서버의 응답을 읽을 수 없습니다",
         code(qb::net::NetError::BadReply)},
        {"stalled", Scripted{Scripted::Stall, ""}, "", code(qb::net::NetError::Timeout)},
        {"HTTP 500", Scripted{Scripted::Http500, ""}, "", code(qb::net::NetError::HttpStatus)},
        {"SOAP fault", Scripted{Scripted::SoapFault, "인증 서버 오류"}, "",
         code(qb::net::NetError::SoapFault)},
        {"no XML", Scripted{Scripted::NotXml, ""}, "", code(qb::net::NetError::BadReply)},
    };
    for (const Case& c : cases) {
        TarvoFolder f;
        if (c.reply)
            f.edi.scriptCall(FakeTarvoService::kAuth, 0, *c.reply);
        else
            f.edi.addAccount(kUser.toStdString(), kPassword.toStdString(), kUser.toStdString(),
                             "사용 중지된 계정입니다");
        const AuthResult a = authorise(f, kUser, kPassword);
        EXPECT_TRUE(a.text.startsWith(QString::fromUtf8(c.text))) << c.name << ": " << a.text.toStdString();
        EXPECT_FALSE(a.text.isEmpty()) << c.name;
        EXPECT_EQ(a.failure.code, c.failure) << c.name;
        if (a.failure.failed()) {
            EXPECT_EQ(a.text, a.failure.description) << c.name;
        }
        EXPECT_EQ(f.read("AUTH_CHECK"), "") << c.name;
        EXPECT_EQ(f.read("AUTH_YN"), "") << c.name;
        // Asked again at once.
        (void)authorise(f, kUser, kPassword);
        EXPECT_EQ(f.edi.calls(FakeTarvoService::kAuth).size(), 2u) << c.name;
    }

    // A refused connection, and no service set at all.
    TarvoFolder f;
    f.edi.stop();
    EXPECT_EQ(authorise(f, kUser, kPassword).failure.code, code(qb::net::NetError::ConnectFailed));
    (void)f.ini.write({{"EdiHost", ""}});
    const AuthResult none = authorise(f, kUser, kPassword);
    EXPECT_EQ(none.failure.code, code(qb::net::NetError::BadRequest));
    EXPECT_TRUE(none.text.contains("EdiHost"));
    EXPECT_EQ(f.read("AUTH_CHECK"), "");
}

TEST(TarvoAuthorisation, ADateWithoutTheGrantRefusesOnceAndIsCleared) {
    TarvoFolder f;
    (void)f.ini.write({{"AUTH_CHECK", "20261212"}, {"AUTH_YN", "N"}});
    EXPECT_EQ(authorise(f, kUser, kPassword).text, authDeniedText());
    EXPECT_EQ(f.read("AUTH_CHECK"), "");
    EXPECT_TRUE(f.edi.calls().empty());
    EXPECT_EQ(authorise(f, kUser, kPassword).text, "");
    EXPECT_EQ(f.edi.calls(FakeTarvoService::kAuth).size(), 1u);
}

TEST(TarvoNumbers, HandedOutFromBlocksOfAThousand) {
    TarvoFolder f;
    f.edi.scriptCall(FakeTarvoService::kBlock, 1, {Scripted::Answer, "50274619385^50274629385"});
    const SlipResult first = takeNumber(f);
    ASSERT_FALSE(first.failure.failed()) << first.failure.description.toStdString();
    EXPECT_EQ(first.number, "50274619385"); // the block's first number as it came
    EXPECT_EQ(first.blockAnswer, "50274619385^50274629385");
    EXPECT_EQ(f.read("SLIP_NO"), "50274619393");
    EXPECT_EQ(f.read("START_SLIPNO"), "50274619385");
    EXPECT_EQ(f.read("END_SLIPNO"), "50274629385");
    const auto blocks = f.edi.calls(FakeTarvoService::kBlock);
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].args, (std::vector<std::string>{"56214930", "3961", "1000"}));

    const SlipResult second = takeNumber(f);
    EXPECT_EQ(second.number, "50274619393");
    EXPECT_EQ(second.blockAnswer, "");
    EXPECT_EQ(f.edi.calls(FakeTarvoService::kBlock).size(), 1u);

    // A spent block brings a new one at the next request.
    TarvoFolder g;
    g.edi.setBlocks(6000000001, 2);
    QStringList numbers;
    for (int i = 0; i < 5; ++i)
        numbers << takeNumber(g).number;
    EXPECT_EQ(numbers,
              QStringList({"60000000012", "60000000023", "60000000034", "60000000045", "60000000056"}));
    EXPECT_EQ(g.edi.calls(FakeTarvoService::kBlock).size(), 3u);
    EXPECT_EQ(g.read("SLIP_NO"), "60000000060");

    // Leading zeros of a block stay on every number after its first.
    TarvoFolder z;
    z.edi.setBlocks(60000000, 1000);
    EXPECT_EQ(takeNumber(z).number, "00600000004");
    EXPECT_EQ(z.read("SLIP_NO"), "00600000015");
    EXPECT_EQ(takeNumber(z).number, "00600000015");
}

TEST(TarvoNumbers, AFailedBlockRequestHandsOutNothingAndChangesNothing) {
    struct Case {
        const char* name;
        std::optional<Scripted> reply; // nothing: the connection is refused
        int failure;
        const char* blockAnswer;
    } cases[] = {
        {"refused", std::nullopt, code(qb::net::NetError::ConnectFailed), ""},
        {"stalled", Scripted{Scripted::Stall, ""}, code(qb::net::NetError::Timeout), ""},
        {"without ^", Scripted{Scripted::Answer, "60000000012"}, code(qb::net::NetError::BadReply),
         "60000000012"},
        {"no number", Scripted{Scripted::Answer, "FALSE^계정 오류"}, int(TarvoError::NotANumber),
         "FALSE^계정 오류"},
        {"short first", Scripted{Scripted::Answer, "6000000001^6000001000"}, int(TarvoError::NotANumber),
         "6000000001^6000001000"},
        {"HTTP 500", Scripted{Scripted::Http500, ""}, code(qb::net::NetError::HttpStatus), ""},
        {"SOAP fault", Scripted{Scripted::SoapFault, ""}, code(qb::net::NetError::SoapFault), ""},
        {"no XML", Scripted{Scripted::NotXml, ""}, code(qb::net::NetError::BadReply), ""},
    };
    for (const Case& c : cases) {
        TarvoFolder f;
        (void)f.ini.write({{"START_SLIPNO", "50000000001"}, {"END_SLIPNO", "5000001000"}});
        if (c.reply)
            f.edi.scriptCall(FakeTarvoService::kBlock, 0, *c.reply);
        else
            f.edi.stop();
        const SlipResult r = takeNumber(f);
        EXPECT_EQ(r.number, "") << c.name;
        EXPECT_EQ(r.failure.code, c.failure) << c.name << ": " << r.failure.description.toStdString();
        EXPECT_FALSE(r.failure.description.isEmpty()) << c.name;
        EXPECT_EQ(r.blockAnswer, QString::fromUtf8(c.blockAnswer)) << c.name;
        EXPECT_EQ(f.read("SLIP_NO"), "") << c.name;
        EXPECT_EQ(f.read("START_SLIPNO"), "50000000001") << c.name;
        EXPECT_EQ(f.read("END_SLIPNO"), "5000001000") << c.name;
    }

    // A stored number that is none: no block is asked for, nothing is written.
    TarvoFolder f;
    (void)f.ini.write({{"SLIP_NO", "5027461938x"}, {"END_SLIPNO", "50274629385"}});
    const SlipResult r = takeNumber(f);
    EXPECT_EQ(r.number, "");
    EXPECT_EQ(r.failure.code, int(TarvoError::NotANumber));
    EXPECT_EQ(f.read("SLIP_NO"), "5027461938x");
    EXPECT_TRUE(f.edi.calls().empty());
}

TEST(TarvoNumbers, AReadOnlySettingsFileHandsOutNone) {
    for (const char* slip : {"", "50274619385"}) {
        TarvoFolder f;
        (void)f.ini.write({{"SLIP_NO", slip}, {"END_SLIPNO", "50274629385"}});
        UnwritableFile lock(f.ini.path());
        if (!lock.ok()) GTEST_SKIP() << "this file system cannot make a file read-only for root";
        const SlipResult r = takeNumber(f);
        EXPECT_EQ(r.number, "") << slip;
        EXPECT_EQ(r.failure.code, int(TarvoError::SettingsNotWritable)) << slip;
        EXPECT_TRUE(f.edi.calls(FakeTarvoService::kBlock).empty()) << slip; // no block asked for and lost
        EXPECT_EQ(f.read("SLIP_NO"), QString(slip));
    }
}

TEST(TarvoNumbers, ALockHeldElsewhereIsWaitedForAndThenGivenUp) {
    TarvoFolder f;
    (void)f.ini.write({{"SLIP_NO", "50274619385"}, {"END_SLIPNO", "50274629385"}});
    const int fd = ::open(QFile::encodeName(f.ini.lockPath()).constData(), O_RDWR | O_CREAT, 0666);
    ASSERT_GE(fd, 0);
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    ASSERT_EQ(::fcntl(fd, F_OFD_SETLK, &fl), 0);
    const SlipResult busy = takeNumber(f, 200ms);
    EXPECT_EQ(busy.number, "");
    EXPECT_EQ(busy.failure.code, int(TarvoError::NumbersBusy));
    EXPECT_EQ(f.read("SLIP_NO"), "50274619385");
    ::close(fd);
    EXPECT_EQ(takeNumber(f, 200ms).number, "50274619385");
}

TEST(TarvoNumbers, TwoProgramsNeverShareANumber) {
    TarvoFolder f;
    f.edi.setBlocks(7000000001, 37); // small blocks: many block changes while both take numbers
    QList<QProcess*> takers;
    for (int i = 0; i < 2; ++i) {
        auto* p = new QProcess;
        p->start(QStringLiteral(QB_SLIP_TAKER), {f.folder(), "200", kUser, kPassword});
        takers << p;
    }
    QSet<QString> numbers;
    int total = 0;
    for (QProcess* p : takers) {
        ASSERT_TRUE(p->waitForFinished(120000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        for (const QByteArray& line : p->readAllStandardOutput().split('\n')) {
            if (line.isEmpty()) continue;
            const QString n = QString::fromLatin1(line);
            EXPECT_TRUE(isWaybillNumber(n)) << line.toStdString();
            EXPECT_EQ(n.right(1).toInt(), waybillCheckDigit(n.left(10).toLongLong())) << line.toStdString();
            numbers.insert(n);
            ++total;
        }
        delete p;
    }
    EXPECT_EQ(total, 400);
    EXPECT_EQ(numbers.size(), 400);
}
