#pragma once
// The e-mail work without its windows: the mail account of ZNUSER.INI
// [Mail], one HTML letter to one addressee over SMTP, the error list and the
// summary of a send, and the "mailto:" link that hands a letter to the
// desktop's mail program. The e-mail window and the account window bind
// their controls to these.

#include "platform/fs/wholefile.h"
#include "platform/net/outcome.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <chrono>
#include <string>

namespace qb::net {
struct SmtpAccount;
}

namespace qb::outreach {

// <program>\LOG\ZNUSER.INI [Mail], each value as the user typed it.
struct MailAccount {
    QString Site; // SMTP server
    QString Port;
    QString User; // account user name; blank: no login
    QString Pass;
    QString Addr; // the shop's own address: sender of every letter

    // The built-in values of a new installation; they name no real service.
    static MailAccount defaults();
    // The word of the built-in server: an account on it logs in with its address.
    static QString builtInWord();
    // What the SMTP client takes: trimmed texts, the port through xStrToInt.
    qb::net::SmtpAccount smtp() const;
};

// Reads [Mail] (a missing key gives the built-in value); the LOG folder is
// created when missing.
MailAccount readMailAccount();
// Writes the five keys as they stand; false when the file cannot be written.
[[nodiscard]] bool writeMailAccount(const MailAccount& account);
// The file the account is kept in.
QString mailAccountFile();

// The charset a letter goes in. Korean: code page 949 labelled "euc-kr", as
// Korean mail readers expect, unless the subject, the name or the text holds
// a character that code page 949 cannot carry: then the whole letter goes in
// UTF-8, so that nothing is lost.
enum class MailCharset { Korean, Utf8 };

struct MailLetter {
    QString subject;
    QString body; // HTML, sent as it stands (line ends become CR LF)
    MailCharset charset = MailCharset::Korean;
};

// The whole message from `from` to one addressee: the letter as one
// text/html part, the date and a message id from the program's clock.
std::string composeLetter(const MailLetter& letter, const QString& from, const QString& toName,
                          const QString& toAddress);
// Sends the letter from the account's own address to one addressee over its
// own connection. The outcome says why it failed: server not found, login or
// address refused, no answer in time.
[[nodiscard]] qb::net::Outcome sendLetter(const MailAccount& account, const MailLetter& letter,
                                          const QString& toName, const QString& toAddress,
                                          std::chrono::milliseconds timeout);

// The error list of a send: DVERR.TXT in the user's home folder, in code
// page 949 with CR LF, rewritten by every send.
QString mailErrorListPath();

class MailErrorList {
  public:
    // Begins the new file beside the old one; raises qb::Error, naming the
    // file and why, when it cannot.
    explicit MailErrorList(const QString& path);
    // "[실패] " + the row right-aligned in 5 + " " + name + " - " + address, and an empty line.
    void addFailure(int row, const QString& name, const QString& address);
    // The summary and an empty line; the file takes the old one's place,
    // whole, or the old one stays and the outcome says why.
    qb::fileio::Written finish(const QString& summary);
    QString path() const { return m_file.path(); }

  private:
    void writeLine(const QString& line);
    qb::fileio::WholeFile m_file;
};

// "<sent>명에게 성공적으로 메일을 보냈습니다", then "실패 : <n>" and "공백 : <n>"
// on lines of their own when there are any.
QString mailSummary(int sent, int failed, int blank);

// "mailto:" + to + "?subject=" + subject + "&Body=" + body, and with blind
// copies "&bcc=" + each entry followed by ";" (an empty entry too). Every part
// is percent-encoded (UTF-8, RFC 6068), so that an "&" in the text neither
// cuts it nor adds receivers.
QString mailtoLink(const QString& to, const QString& subject, const QString& body,
                   const QStringList& bcc = {});

} // namespace qb::outreach
