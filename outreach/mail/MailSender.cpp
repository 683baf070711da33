// The e-mail work: account, letters, error list and the mail-program link.
#include "outreach/mail/MailSender.h"

#include "core/kit/error.h"
#include "core/module/xModule.h"
#include "platform/fs/paths.h"
#include "platform/ini/inifile.h"
#include "platform/net/mail_message.h"
#include "platform/net/smtp_client.h"
#include "platform/net/wire_text.h"
#include "platform/seams/clock.h"
#include "platform/text/cp949.h"

#include <QDir>
#include <QUrl>

#include <climits>

namespace qb::outreach {

namespace {

const QString kSection = QStringLiteral("Mail");

QString userIni() {
    return xProgramLogFile(QStringLiteral("ZNUSER.INI"));
}

std::string utf8(const QString& text) {
    return text.toStdString();
}

// Line ends as mail and mail links want them.
QString crlf(QString text) {
    // CR LF must be folded before the single CR, or each pair would become two line ends. With
    // this order "a\r\nb\rc" turns into "a\nb\nc", and the last step gives "a\r\nb\r\nc".
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

// Characters listed in keep stay as they are; the rest follows the usual percent rules, so "a&b"
// becomes "a%26b".
QString encoded(const QString& text, const QByteArray& keep = {}) {
    return QString::fromLatin1(QUrl::toPercentEncoding(text, keep));
}

} // namespace

// ---------------------------------------------------------------- the account

MailAccount MailAccount::defaults() {
    MailAccount a;
    a.Site = QStringLiteral("smtp.example.com");
    a.Port = QStringLiteral("25");
    a.User = QStringLiteral("user@example.com");
    a.Pass = QStringLiteral("6385");
    a.Addr = QStringLiteral("user@example.com");
    return a;
}

QString MailAccount::builtInWord() {
    return QStringLiteral("example");
}

// Trimming is done here and not when storing, so the file keeps what was typed while stray blanks
// do not reach the server. Addr is not part of the login; sendLetter trims it itself.
qb::net::SmtpAccount MailAccount::smtp() const {
    qb::net::SmtpAccount a;
    a.host = utf8(xTrim(Site));
    a.port = xStrToInt(Port);
    a.user = utf8(xTrim(User));
    a.password = utf8(xTrim(Pass));
    return a;
}

MailAccount readMailAccount() {
    qb::paths::makeDir(qb::paths::native(xProgramLogDir()));
    const qb::IniFile ini(userIni());
    // Each key falls back on its own: a file that holds only Site still gets the built-in port,
    // user, password and address.
    const MailAccount d = MailAccount::defaults();
    MailAccount a;
    a.Site = ini.readString(kSection, QStringLiteral("Site"), d.Site);
    a.Port = ini.readString(kSection, QStringLiteral("Port"), d.Port);
    a.User = ini.readString(kSection, QStringLiteral("User"), d.User);
    a.Pass = ini.readString(kSection, QStringLiteral("Pass"), d.Pass);
    a.Addr = ini.readString(kSection, QStringLiteral("Addr"), d.Addr);
    return a;
}

QString mailAccountFile() {
    return userIni();
}

bool writeMailAccount(const MailAccount& a) {
    qb::paths::makeDir(qb::paths::native(xProgramLogDir()));
    return qb::writeIniEntries(userIni(), kSection,
                               {{QStringLiteral("Site"), a.Site},
                                {QStringLiteral("Port"), a.Port},
                                {QStringLiteral("User"), a.User},
                                {QStringLiteral("Pass"), a.Pass},
                                {QStringLiteral("Addr"), a.Addr}});
}

// ---------------------------------------------------------------- one letter

std::string composeLetter(const MailLetter& letter, const QString& from, const QString& toName,
                          const QString& toAddress) {
    using qb::net::Charset;
    // Normalised before the charset test, so that the text tested is the text sent.
    const QString body = crlf(letter.body);
    bool korean = letter.charset == MailCharset::Korean;
    if (korean) {
        bool complete = true;
        // A trial conversion of the three texts that may hold any character. The addresses are not
        // part of the test.
        for (const QString* text : {&letter.subject, &toName, &body}) {
            // Set anew for each text and then folded into complete, so one text that does not fit
            // decides for the letter even when the later ones fit. An emoji in the subject alone
            // moves the name and the body to UTF-8 too.
            bool whole = true;
            (void)qb::net::toWire(utf8(*text), Charset::Cp949, &whole);
            complete = complete && whole;
        }
        korean = complete;
    }
    // The conversion and the charset label below both derive from korean and must change together,
    // or the reader would decode the letter wrongly.
    const Charset wire = korean ? Charset::Cp949 : Charset::Utf8;

    qb::net::MailParts m;
    m.charset = korean ? "euc-kr" : "UTF-8";
    m.contentType = "text/html";
    m.fromAddress = utf8(from);
    m.toAddress = utf8(toAddress);
    m.toName = qb::net::toWire(utf8(toName), wire);
    m.subject = qb::net::toWire(utf8(letter.subject), wire);
    m.body = qb::net::toWire(utf8(body), wire);
    // The clock is read once, so the date and the message id carry the same second.
    const QDateTime now = qb::Clock::now();
    const std::int64_t secs = now.toSecsSinceEpoch();
    m.date = qb::net::mailDate(secs, now.offsetFromUtc());
    // Each draw stays below INT_MAX and so fits in 31 bits; shifting the first by 31 keeps the two
    // apart. Draws of 1 and 5 give 2147483653.
    const std::uint64_t unique =
        (std::uint64_t(qb::Random::bounded(INT_MAX)) << 31) ^ std::uint64_t(qb::Random::bounded(INT_MAX));
    m.messageId = qb::net::makeMessageId(secs, unique, m.fromAddress);
    return qb::net::composeMessage(m);
}

qb::net::Outcome sendLetter(const MailAccount& account, const MailLetter& letter, const QString& toName,
                            const QString& toAddress, std::chrono::milliseconds timeout) {
    // One trimmed address serves as the envelope sender and as the sender in the letter, so the
    // two cannot differ.
    const QString from = xTrim(account.Addr);
    return qb::net::sendMail(account.smtp(), utf8(from), utf8(toAddress),
                             composeLetter(letter, from, toName, toAddress), timeout);
}

// ---------------------------------------------------------------- the error list

QString mailErrorListPath() {
    return QDir::home().filePath(QStringLiteral("DVERR.TXT"));
}

MailErrorList::MailErrorList(const QString& path) : m_file(path, qb::fileio::Sync::Flushed) {
    // The empty write brings out a file that cannot be created at once, before any line is added.
    if (!m_file.write({}))
        throw qb::Error(QStringLiteral("오류목록 파일을 만들 수 없습니다.\r\r") + m_file.status().detail());
}

void MailErrorList::writeLine(const QString& line) {
    m_file.write(qb::cp949::encode(line) + "\r\n");
}

// The padding keeps the names in one column: row 12 is written as three blanks and 12.
void MailErrorList::addFailure(int row, const QString& name, const QString& address) {
    writeLine(QStringLiteral("[실패] ") + xIntToStrPad(row, 5, ' ') + QLatin1Char(' ') + name +
              QStringLiteral(" - ") + address);
    writeLine(QString());
}

// Must be the last call on the list, as the commit closes the work by putting the new file in
// place.
qb::fileio::Written MailErrorList::finish(const QString& summary) {
    writeLine(summary);
    writeLine(QString());
    return m_file.commit();
}

// The first line appears even for zero letters sent. With 3 sent, 1 failed and 0 blank the text
// has two lines, the count of 3 and the failure line.
QString mailSummary(int sent, int failed, int blank) {
    QString s = QString::number(sent) + QStringLiteral("명에게 성공적으로 메일을 보냈습니다");
    if (failed > 0) s += QStringLiteral("\r\n실패 : ") + QString::number(failed);
    if (blank > 0) s += QStringLiteral("\r\n공백 : ") + QString::number(blank);
    return s;
}

// ---------------------------------------------------------------- the mail program

QString mailtoLink(const QString& to, const QString& subject, const QString& body, const QStringList& bcc) {
    // The body gets its CR LF before it is encoded, so a line end travels as %0D%0A. The "@" is
    // kept readable in addresses only.
    QString link = QStringLiteral("mailto:") + encoded(to, "@") + QStringLiteral("?subject=") +
                   encoded(subject) + QStringLiteral("&Body=") + encoded(crlf(body));
    if (bcc.isEmpty()) return link;
    link += QStringLiteral("&bcc=");
    // The ";" is added after encoding and so remains a separator, while one inside an entry
    // becomes %3B. Two entries a@b and c@d give "a@b;c@d;".
    for (const QString& address : bcc)
        link += encoded(address, "@") + QLatin1Char(';');
    return link;
}

} // namespace qb::outreach
