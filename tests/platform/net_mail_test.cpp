// Mail: the composed message (encoded words, base64 lines, headers that a
// table's line break cannot extend) and its delivery over SMTP to an
// aiosmtpd sink on 127.0.0.1, with refusals, AUTH and dead servers.
#include "platform/net/mail_message.h"
#include "platform/net/smtp_client.h"
#include "platform/net/wire_text.h"
#include "platform/text/cp949.h"

#include "common/loopback.h"
#include "common/mail_reader.h"
#include "common/smtp_sink.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

#include <chrono>
#include <map>
#include <sstream>

using namespace qb::net;
using namespace std::chrono_literals;
using qbtest::decodeHeader;
using qbtest::readMessage;
using qbtest::ReadMessage;

namespace {

// A mail as a shop would send it: the texts are turned into CP949 bytes here and labelled euc-kr.
// Time and number are fixed, so Date and Message-ID can be compared as whole strings.
MailParts koreanMail(const std::string& to, const std::string& toName) {
    MailParts m;
    m.charset = "euc-kr";
    m.fromAddress = "shop@example.com";
    m.fromName = toWire("해솔담", Charset::Cp949);
    m.toAddress = to;
    m.toName = toWire(toName, Charset::Cp949);
    m.subject = toWire("똠양꿍 소스 입고 안내", Charset::Cp949);
    m.body = toWire("<p>안녕하세요, 똠양꿍 소스가 들어왔습니다.</p>", Charset::Cp949);
    m.date = mailDate(1740789000, 9 * 3600);
    m.messageId = makeMessageId(1740789000, 0xabc, m.fromAddress);
    return m;
}

// Without user and password the account asks for no login; what is not set here, such as
// verifyTls, keeps its default.
SmtpAccount sinkAccount(const qbtest::SmtpSink& sink, std::string user = {}, std::string password = {}) {
    SmtpAccount a;
    a.host = "127.0.0.1";
    a.port = sink.port();
    a.user = std::move(user);
    a.password = std::move(password);
    return a;
}

} // namespace

TEST(MailMessage, Pieces) {
    // No data gives no line at all, not even a line end.
    EXPECT_EQ(base64Lines(""), "");
    // 57 bytes fill one 76-character line exactly; one more byte starts a second.
    std::string line;
    // YWFh is the base64 of aaa: 19 groups are 76 characters and stand for 57 bytes.
    for (int i = 0; i < 19; ++i)
        line += "YWFh";
    EXPECT_EQ(base64Lines(std::string(57, 'a')), line + "\r\n");
    EXPECT_EQ(base64Lines(std::string(58, 'a')), line + "\r\nYQ==\r\n");
    // The bytes are 8C 63 20 BB E7 B0 FA: two groups of three and one left over, which gives the
    // two = at the end.
    EXPECT_EQ(encodedWords(toWire("똠 사과", Charset::Cp949), "euc-kr"), "=?euc-kr?B?jGMgu+ew+g==?=");
    EXPECT_EQ(mailDate(1740789000, 9 * 3600), "Sat, 01 Mar 2025 09:30:00 +0900");
    // The sign applies to hours and minutes together: -12600 seconds is -0330, and 00:30 UTC
    // becomes 21:00 of the day before.
    EXPECT_EQ(mailDate(1740789000, -(3 * 3600 + 1800)), "Fri, 28 Feb 2025 21:00:00 -0330");
    // The id is made of the time in UTC, the number in hexadecimal and the domain of the address,
    // taken without the closing bracket. With no address the domain is localhost.
    EXPECT_EQ(makeMessageId(1740789000, 0xabc, "Shop <shop@example.com>"),
              "<20250301003000.abc@example.com>");
    EXPECT_EQ(makeMessageId(1740789000, 1, ""), "<20250301003000.1@localhost>");
}

TEST(MailMessage, LongHeadersFoldIntoWordsOfWholeCharacters) {
    // Hangul takes two bytes in CP949 and three in UTF-8, the emoji four. Cutting the text at a
    // fixed number of bytes would sooner or later split a character, and the mix moves the places
    // where that could happen.
    struct Case {
        std::string charset;
        Charset wire;
        std::string text;
    } cases[] = {
        {"euc-kr", Charset::Cp949,
         "똠a" + std::string(37, 'x') + "가나다라마바사아자차카타파하똠똠똠똠똠똠똠똠똠똠똠똠똠똠똠똠똠똠"},
        {"UTF-8", Charset::Utf8,
         "가😀나다라마바사아자차카타파하😀가나다라마바사아자차카타파하😀똠똠똠똠똠똠똠똠똠똠"},
    };
    for (const Case& c : cases) {
        // The 9 is the room already taken on the first line by the header name, as with "Subject:
        // ". Only 67 of the 76 columns are then left there, which is why the check below adds 9 to
        // the first line alone.
        const std::string words = encodedWords(toWire(c.text, c.wire), c.charset, 9);
        std::istringstream lines(words);
        size_t count = 0;
        for (std::string line; std::getline(lines, line); ++count) {
            // getline removes the LF but leaves the CR, which does not count towards the 76.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            EXPECT_LE(line.size() + (count == 0 ? 9 : 0), 76u) << line;
            // Each word alone decodes without a broken character.
            const QString alone = decodeHeader(line.substr(line.find("=?")));
            EXPECT_FALSE(alone.contains(QChar(0xFFFD))) << c.charset << ": " << line;
        }
        // With a single line nothing would have been folded and the checks above would prove
        // little.
        EXPECT_GT(count, 1u) << c.charset;
        // Joined again, the words must give the text without the blanks that separate them in the
        // header.
        EXPECT_EQ(decodeHeader(words), QString::fromStdString(c.text)) << c.charset;
    }
}

TEST(MailMessage, ComposedMessageReadsBackAndLineBreaksAddNoHeaders) {
    MailParts m = koreanMail("kim@example.com", "김철수");
    const std::string text = composeMessage(m);
    // Holds only if the first LF follows directly on the first CR; with no line break at all it
    // fails, too.
    EXPECT_EQ(text.find('\n'), text.find("\r\n") + 1); // CR LF line ends
    const ReadMessage r = readMessage(text);
    EXPECT_EQ(r.headers.at("Content-Type"), "text/html; charset=euc-kr");
    EXPECT_EQ(r.headers.at("Content-Transfer-Encoding"), "base64");
    EXPECT_EQ(r.headers.at("MIME-Version"), "1.0");
    EXPECT_EQ(r.headers.at("Date"), "Sat, 01 Mar 2025 09:30:00 +0900");
    EXPECT_EQ(r.headers.at("Message-ID"), "<20250301003000.abc@example.com>");
    EXPECT_EQ(decodeHeader(r.headers.at("Subject")), QStringLiteral("똠양꿍 소스 입고 안내"));
    EXPECT_EQ(decodeHeader(r.headers.at("To")), QStringLiteral("김철수 <kim@example.com>"));
    EXPECT_EQ(decodeHeader(r.headers.at("From")), QStringLiteral("해솔담 <shop@example.com>"));
    // Decoded as CP949 although the label says euc-kr, because 똠 exists only in the CP949
    // extension.
    EXPECT_EQ(qb::cp949::decode(QByteArray::fromBase64(QByteArray::fromStdString(r.body))),
              QStringLiteral("<p>안녕하세요, 똠양꿍 소스가 들어왔습니다.</p>"));
    // 77 is the 76 characters of a full line plus the CR that getline leaves on it.
    std::istringstream body(r.body);
    for (std::string line; std::getline(body, line);)
        EXPECT_LE(line.size(), 77u);

    // A name, subject or address from a table holding a line break.
    m.toName = "Kim\r\nBcc: all@example.com";
    m.subject = "Hi\nBcc: all@example.com";
    m.toAddress = "kim@example.com>\r\nBcc: <all@example.com";
    // The address tries more than a line break: it closes its own bracket and opens another, so
    // that it would look whole again after a split. In all three fields the text may stay, but
    // only inside its own header.
    const ReadMessage bad = readMessage(composeMessage(m));
    EXPECT_EQ(bad.headers.count("Bcc"), 0u);
    EXPECT_EQ(bad.headers.at("To").find('\n'), std::string::npos);
}

TEST(SmtpClient, EachAddresseeOwnConnectionAndARefusedOneFails) {
    // The first argument lists the addressees the sink refuses; the second, a password, is left
    // out, so no login is demanded.
    qbtest::SmtpSink sink({{"bad@example.com"}, std::nullopt});
    ASSERT_TRUE(sink.ready()) << sink.log();
    const std::pair<std::string, std::string> list[] = {
        {"kim@example.com", "김철수"}, {"bad@example.com", "이영희"}, {"park@example.com", "박똠"}};
    // The outcomes are gathered and checked afterwards, so the third mail is sent although the
    // second is refused.
    std::vector<Outcome> results;
    for (const auto& [address, name] : list) {
        const MailParts m = koreanMail(address, name);
        results.push_back(sendMail(sinkAccount(sink), m.fromAddress, address, composeMessage(m), 5s));
    }
    EXPECT_TRUE(results[0]) << results[0].text;
    EXPECT_EQ(results[1].error, NetError::AddressRefused);
    EXPECT_NE(results[1].text.find("bad@example.com"), std::string::npos) << results[1].text;
    EXPECT_NE(results[1].text.find("550"), std::string::npos) << results[1].text;
    // The server's reply code is available as a number as well as in the text for the operator.
    EXPECT_EQ(results[1].status, 550);
    EXPECT_TRUE(results[2]) << results[2].text;

    const auto stored = sink.messages();
    ASSERT_EQ(stored.size(), 2u) << sink.log();
    // Different client ports show that the two mails came over separate connections.
    EXPECT_NE(stored[0].peerPort, stored[1].peerPort);
    const char* const expected[] = {"kim@example.com", "park@example.com"};
    const QString names[] = {QStringLiteral("김철수"), QStringLiteral("박똠")};
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(stored[i].from, "shop@example.com");
        // The envelope names one addressee only, so nobody sees who else was written to.
        EXPECT_EQ(stored[i].to, std::vector<std::string>{expected[i]});
        const ReadMessage r = readMessage(stored[i].data);
        EXPECT_EQ(decodeHeader(r.headers.at("To")), names[i] + " <" + expected[i] + ">");
        EXPECT_EQ(decodeHeader(r.headers.at("Subject")), QStringLiteral("똠양꿍 소스 입고 안내"));
        EXPECT_EQ(r.headers.at("Content-Type"), "text/html; charset=euc-kr");
        EXPECT_EQ(qb::cp949::decode(QByteArray::fromBase64(QByteArray::fromStdString(r.body))),
                  QStringLiteral("<p>안녕하세요, 똠양꿍 소스가 들어왔습니다.</p>"));
    }
}

TEST(SmtpClient, MessageArrivesAsComposedWithDotLinesAndUtf8) {
    qbtest::SmtpSink sink;
    ASSERT_TRUE(sink.ready()) << sink.log();
    // No charset is set: the default is UTF-8, as the Content-Type check below confirms, so the
    // texts go in without toWire.
    MailParts m;
    m.fromAddress = "me@example.com";
    m.toAddress = "you@example.com";
    m.subject = "이모지 😀 제목";
    m.body = "<p>😀</p>";
    m.date = mailDate(1740789000, 0);
    m.messageId = makeMessageId(1740789000, 7, m.fromAddress);
    const std::string composed = composeMessage(m);
    // A user name set while the server offers no AUTH: sent without login.
    ASSERT_TRUE(sendMail(sinkAccount(sink, "me", "pw"), "me@example.com", "you@example.com", composed, 5s));
    // Lines made of dots must not end the message early.
    const std::string raw = "Subject: dots\r\n\r\nfirst\r\n.\r\n..two\r\n.three\r\nlast\r\n";
    ASSERT_TRUE(sendMail(sinkAccount(sink), "me@example.com", "you@example.com", raw, 5s));

    const auto stored = sink.messages();
    ASSERT_EQ(stored.size(), 2u);
    const ReadMessage r = readMessage(stored[0].data);
    EXPECT_EQ(decodeHeader(r.headers.at("Subject")), QStringLiteral("이모지 😀 제목"));
    EXPECT_EQ(r.headers.at("Content-Type"), "text/html; charset=UTF-8");
    EXPECT_EQ(QByteArray::fromBase64(QByteArray::fromStdString(r.body)).toStdString(), "<p>😀</p>");
    EXPECT_EQ(stored[1].data, raw);
}

TEST(SmtpClient, StartTlsWhenTheServerOffersIt) {
    qbtest::SmtpSink sink({{}, std::nullopt, true});
    ASSERT_TRUE(sink.ready()) << sink.log();
    const std::string message = "Subject: tls\r\n\r\nsecret\r\n";
    // The sink refuses MAIL before STARTTLS: delivery proves the switch.
    SmtpAccount account = sinkAccount(sink);
    // The sink's certificate is signed by no known authority, so checking is switched off to reach
    // the delivery itself.
    account.verifyTls = false;
    const Outcome o = sendMail(account, "shop@example.com", "kim@example.com", message, 5s);
    ASSERT_TRUE(o) << o.text << "\n" << sink.log();
    ASSERT_EQ(sink.messages().size(), 1u);
    EXPECT_EQ(sink.messages()[0].data, message);
    // Its certificate is its own: a checking client refuses it.
    account.verifyTls = true;
    EXPECT_EQ(sendMail(account, "shop@example.com", "kim@example.com", message, 5s).error, NetError::Tls);
    // Still the one message from before: after the failed check the client must not go on and send
    // the mail unencrypted.
    EXPECT_EQ(sink.messages().size(), 1u);
}

TEST(SmtpClient, LoginAndDeadServers) {
    // With a password given, the sink demands a login before it takes mail.
    qbtest::SmtpSink sink({{}, std::string("6385")});
    ASSERT_TRUE(sink.ready()) << sink.log();
    qbtest::SilentServer silent;
    const std::string message = "Subject: x\r\n\r\nx\r\n";

    EXPECT_TRUE(
        sendMail(sinkAccount(sink, "shop", "6385"), "shop@example.com", "kim@example.com", message, 5s));
    EXPECT_EQ(sink.messages().size(), 1u);

    // The base for the dead servers: mute changes only the port and unknown only the host, whose
    // lookup fails before the port matters.
    SmtpAccount closed;
    closed.host = "127.0.0.1";
    closed.port = qbtest::unusedPort();
    SmtpAccount mute = closed;
    mute.port = silent.port();
    SmtpAccount unknown = closed;
    unknown.host = "nosuchhost.invalid";
    struct Case {
        const char* what;
        SmtpAccount account;
        NetError error;
    } cases[] = {
        {"wrong password", sinkAccount(sink, "shop", "wrong"), NetError::LoginRefused},
        {"no login where the server demands one", sinkAccount(sink), NetError::LoginRefused},
        {"closed port", closed, NetError::ConnectFailed},
        {"server that never greets", mute, NetError::Timeout},
        {"unknown server", unknown, NetError::HostNotFound},
    };
    for (const Case& c : cases) {
        const auto start = std::chrono::steady_clock::now();
        const Outcome o = sendMail(c.account, "shop@example.com", "kim@example.com", message, 1s);
        EXPECT_EQ(o.error, c.error) << c.what << ": " << o.text;
        EXPECT_FALSE(o.text.empty()) << c.what;
        // The time-out is 1 s; the other 3 s are slack, so only a call that really hangs fails
        // here.
        EXPECT_LT(std::chrono::steady_clock::now() - start, 4s) << c.what;
    }
    // The one message is from the good login at the start; none of the failed cases delivered
    // anything.
    EXPECT_EQ(sink.messages().size(), 1u);
}
