// The M-Soft service: requests, replies, the FTP upload and their texts.
#include "outreach/messages/MSoftLink.h"

#include "outreach/messages/SmsReplies.h"

#include "core/kit/TxGrid.h"
#include "core/module/xModule.h"
#include "platform/ini/inifile.h"
#include "platform/net/ftp_client.h"
#include "platform/seams/clock.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <filesystem>

namespace qb::outreach {

namespace {

const QString kMSoftLinkSendPath = QStringLiteral("/sendmsg/SendMsg_Proc.asp");
const QString kMmsPath = QStringLiteral("/sendmsg/SendMMS_Proc.asp");
// Both local failures share the number space of the service's own codes, so ResultText can word
// them too. -7 travels as the fall-back reply text of a send and is parsed back like a real
// answer; -6 is passed to ResultText directly.
constexpr int kFailedRequest = -7;
constexpr int kFailedUpload = -6;

QString mSoftLinkHost() {
    return xSmsHost(QStringLiteral("MSoftHost"));
}

// A label's figure; 0 reads "0", never blank.
QString labelText(qint64 value) {
    return xTrim(qb::kit::formatDisplay(QString::number(value), QStringLiteral("###,##0")));
}

QString amount(qint64 value) {
    return xFormat(QString::number(value), QStringLiteral("99,999,999"));
}

QString count(qint64 value) {
    return xFormat(QString::number(value), QStringLiteral("9,999,999"));
}

// The picture's name on the server: "test", the time and the file's extension.
QString serverName(const QString& file) {
    // suffix() is the part after the last dot: "a.b.jpg" gives "jpg". A file without an extension
    // gets a name without a dot.
    const QString suffix = QFileInfo(file).suffix();
    return QStringLiteral("test") + Clock::now().toString(QStringLiteral("yyMMddHHmmss")) +
           (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix);
}

// Lets the windows repaint around the blocking FTP transfer. User input is left out, so a click or
// key cannot start another action in the middle of a send.
void letPaint() {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

void TSmsMSoftLink::StartUp() {
    SmsPrice = 18;
}

QString TSmsMSoftLink::post(const QString& path, const QList<TSmsPair>& pairs,
                            const QString& fallback) const {
    // The fall-back comes back in place of a failed request's answer, so callers parse one string
    // whether or not the service was reached.
    return xSmsPost(mSoftLinkHost(), path, pairs, fallback, Timeout);
}

TSmsLoginReply TSmsMSoftLink::Login(const TSmsAccount& account) {
    // SendOne takes id and password from this copy, not from an argument, so a login has to come
    // before a send. The copy is made before the answer is known and stays even when the login is
    // refused.
    m_account = account;
    // A request that failed reads as "3" and so gets the same "server cannot be reached" text as a
    // 3 from the service itself.
    const QString reply =
        post(QStringLiteral("/member/Login_proc.asp"),
             {{QStringLiteral("sid"), account.Id}, {QStringLiteral("spw"), account.Password}}, QStringLiteral("3"));
    TSmsLoginReply r;
    // Only a reply that is wholly a number is a code; anything else is named.
    const std::optional<int> read = MSoftNumber(reply);
    if (!read) {
        r.Text = QStringLiteral("***** 로그인: 알수없는 응답 (") + SmsReplyShown(reply) +
                 QStringLiteral(") **********");
        return r;
    }
    const int code = *read;
    // Code 1 alone is success and leaves Text empty; a number without a text of its own, such as 0
    // or 7, ends in the general failure text.
    r.Ok = code == 1;
    if (code == 2)
        r.Text = QStringLiteral("***** 로그인: 아이디 또는 비밀번호를 다시 확인하세요 *********");
    else if (code == 3)
        r.Text = QStringLiteral("***** 로그인: 서버접속불능 *********");
    else if (!r.Ok)
        r.Text = QStringLiteral("***** 로그인: 로그인을 실패하였습니다 **********");
    return r;
}

// Asks twice, for the cash and for the prices, and needs both answers readable before it reports
// Ok. The figures land in the members, from which BalanceText and Allowance work later without
// another request.
TSmsBalanceReply TSmsMSoftLink::QueryBalance(const TSmsAccount& account) {
    const QList<TSmsPair> pairs = {{QStringLiteral("sid"), account.Id},
                                   {QStringLiteral("spw"), account.Password}};
    const QString cash = post(QStringLiteral("/member/CashCheck_proc.asp"), pairs, QStringLiteral("-1"));
    // "SMS|LMS|MMS"; without a "|" the whole reply is the MMS price.
    const QString prices = post(QStringLiteral("/member/price_proc.asp"), pairs, QStringLiteral("0|0|0"));
    const std::optional<int> balance = MSoftNumber(cash);
    const std::optional<TMSoftPrices> read = MSoftPrices(prices);
    // A reply that is not what it must be leaves nothing to count on.
    Balance = balance.value_or(-1);
    SmsPrice = read ? read->Sms : 0;
    // The LMS price may be absent from a readable answer; the earlier price then stays. An
    // unreadable answer sets all three prices to 0.
    LmsPrice = read ? read->Lms.value_or(LmsPrice) : 0;
    MmsPrice = read ? read->Mms : 0;
    TSmsBalanceReply r;
    const QString failed = QStringLiteral("현재 잔액조액가 안됩니다. 잠시후에 다시 시도하십시오");
    // Cleared at each query so that Allowance reports the state of the latest one. It is filled
    // just for an unreadable answer, not for a readable negative balance.
    m_balanceUnread.clear();
    if (!balance || !read) {
        // Needed when the cash was readable but the prices were not: a balance without prices must
        // not count as money to spend. If both were unreadable, the text quotes the cash answer.
        Balance = -1;
        r.Text = failed + QStringLiteral("\r\r서비스의 응답 : ") + SmsReplyShown(!balance ? cash : prices);
        m_balanceUnread = r.Text;
        return r;
    }
    // A failed cash request arrives here, because its fall-back "-1" is a readable number. There
    // is no answer of the service worth quoting then, so the text stays short and m_balanceUnread
    // empty.
    if (Balance < 0) {
        r.Text = failed;
        return r;
    }
    r.Ok = true;
    r.Labels.Cost = labelText(Balance);
    r.Labels.Count = labelText(xSmsAffordable(Balance, SmsPrice));
    r.Labels.Price = labelText(SmsPrice);
    return r;
}

QString TSmsMSoftLink::BalanceText() const {
    const auto line = [this](const char* kind, int price) {
        return QStringLiteral("   ") + QLatin1String(kind) + QStringLiteral(" 건당 금액 : ") + amount(price) +
               QStringLiteral("      가능 건수 : ") + count(xSmsAffordable(Balance, price));
    };
    return QStringLiteral("사용 가능한 금액 : ") + amount(Balance) + QStringLiteral("\r\r") +
           line("SMS", SmsPrice) + QStringLiteral("\r\r") + line("LMS", LmsPrice) + QStringLiteral("\r\r") +
           line("MMS", MmsPrice);
}

// Kind decides first, so an SMS is counted at the SMS price even if a picture is set; otherwise
// the picture separates MMS from LMS. SendOne makes the same split on its own, and the two must
// stay in step, or the count shown would belong to another price than the text sent.
TSmsAllowance TSmsMSoftLink::Allowance(const TSmsMessage& message) const {
    TSmsAllowance a;
    QString label;
    if (message.Kind == TSmsKind::SMS) {
        a.Count = xSmsAffordable(Balance, SmsPrice);
        label = QStringLiteral("SMS");
    } else if (message.Picture.isEmpty()) {
        a.Count = xSmsAffordable(Balance, LmsPrice);
        label = QStringLiteral("LSM"); // as the service's figure has always read
    } else {
        a.Count = xSmsAffordable(Balance, MmsPrice);
        label = QStringLiteral("MMS");
    }
    a.Figure = label + QStringLiteral(" 가능건수 : ") + count(a.Count);
    a.Unknown = m_balanceUnread;
    return a;
}

// Any code above 0 is success. 0 and unlisted negatives reach the default branch, the one place
// where `reply` is used.
QString TSmsMSoftLink::ResultText(int code, const QString& reply, const QString& kind) {
    if (code > 0) return kind + QStringLiteral(" 전송을 완료하였습니다");
    switch (code) {
    case -1:
        return QStringLiteral("******** 전송실패: 제목길이 36바이트 초과 ****************");
    case -2:
        return QStringLiteral("******** 전송실패: 아이디/비밀번호 일치하지 않음 ****************");
    case -3:
        return QStringLiteral("******** 전송실패: 보유캐쉬 모자름 ****************");
    case -4:
        return QStringLiteral("******** 전송실패: 날짜정보 글자수 오류 ***********");
    case -5:
        return QStringLiteral("******** 전송실패: 단문 90바이트 초과 / 장문 2000바이트 초과 *************");
    case kFailedUpload:
        return QStringLiteral("******** 전송실패: 사진첨부 전송실패 *************");
    case kFailedRequest:
        return QStringLiteral("******** 전송실패: 서버접속불능 *************");
    default:
        return QStringLiteral("******** 전송실패: 알수없는 오류 (") + reply + QLatin1Char(')');
    }
}

TSmsSendReply TSmsMSoftLink::SendOne(const TSmsMessage& message, const QString& receiver, const QString&,
                                     int serial) {
    const bool sms = message.Kind == TSmsKind::SMS;
    const bool picture = !sms && !message.Picture.isEmpty();
    const QString kind = sms       ? QStringLiteral("SMS")
                         : picture ? QStringLiteral("MMS")
                                   : QStringLiteral("LMS");
    // The title goes empty for an SMS. For the other kinds it is trimmed and ended with a newline,
    // so a blank title is still sent as a single newline.
    QList<TSmsPair> pairs = {
        {QStringLiteral("sid"), m_account.Id},
        {QStringLiteral("spw"), m_account.Password},
        {QStringLiteral("sTitle"), sms ? QString() : xTrim(message.Title) + QLatin1Char('\n')},
        {QStringLiteral("sRecv"), xTrim(receiver)},
        {QStringLiteral("sSend"), xTrim(message.Sender)},
        {QStringLiteral("sContent"), message.Text, true},
        {QStringLiteral("dSendDate"), message.Reservation, true},
    };
    QString reply;
    // With serial 0 the picture is uploaded here. A higher serial relies on BeginGroup having left
    // the uploaded name in m_groupFile; if that is empty, the send fails as an upload failure.
    if (picture) {
        // A group's picture went up once before its first text.
        const QString file = serial > 0 ? m_groupFile : UploadPicture(message.Picture);
        // Leaves before the post, so a message whose picture did not arrive is not sent without
        // it.
        if (file.isEmpty()) return {false, ResultText(kFailedUpload, QString(), kind)};
        pairs.append({QStringLiteral("sFile"), file});
        reply = post(kMmsPath, pairs, QString::number(kFailedRequest));
    } else {
        // Just this address takes sKind, since it serves both SMS and LMS; the MMS address gets
        // sFile in its place.
        pairs.append({QStringLiteral("sKind"), kind});
        reply = post(kMSoftLinkSendPath, pairs, QString::number(kFailedRequest));
    }
    // A reply of 0 is no success, in a group as for one receiver; nor is one
    // that is not wholly a number (an error page, "code=-3"), whatever digits
    // it holds.
    const std::optional<int> code = MSoftNumber(reply);
    // Code 0 is passed on purpose: it has no text of its own, so the default branch quotes the
    // answer. "code=-3" is thus shown as an unknown error with that answer, not as the text for
    // -3.
    if (!code) return {false, ResultText(0, SmsReplyShown(reply), kind)};
    // A reply of "0" gives false and the unknown-error text with "(0)"; "-3" gives false and the
    // text for too little cash.
    return {*code > 0, ResultText(*code, reply, kind)};
}

TSmsSendReply TSmsMSoftLink::BeginGroup(const TSmsMessage& message) {
    // Dropped first, so that a group whose upload fails, or one without a picture, cannot go out
    // with the previous group's file.
    m_groupFile.clear();
    // With nothing to upload the group may start at once; the empty text goes with Ok.
    if (message.Kind == TSmsKind::SMS || message.Picture.isEmpty()) return {true, QString()};
    m_groupFile = UploadPicture(message.Picture);
    if (!m_groupFile.isEmpty()) return {true, QString()};
    return {false, QStringLiteral("첨부된 사진파일을 서버로 전송하는 과정에서 오류가 발생하였습니다. "
                                  "고객지원실로 문의주세요")};
}

QPair<QString, int> TSmsMSoftLink::FtpAddress() {
    QString setting = xTrim(IniFile(xProgramLogFile(QStringLiteral("ZNUSER.INI")))
                                .readString(QStringLiteral("SMS"), QStringLiteral("MSoftFtp")));
    // Without a setting of its own the upload goes to the host part of the web address, which is
    // empty when that address is not set; UploadPicture then gives up.
    if (setting.isEmpty()) return {QUrl(mSoftLinkHost()).host(), 21};
    // QUrl needs the scheme to tell host from port; without it "files:2121" would parse with
    // "files" as the scheme. With it the result is host "files" and port 2121, and a plain "files"
    // gets port 21.
    if (!setting.contains(QLatin1String("://"))) setting.prepend(QStringLiteral("ftp://"));
    const QUrl url(setting);
    return {url.host(), url.port(21)};
}

// Does not touch m_groupFile: BeginGroup keeps the name for a whole group, while SendOne uses it
// for one message. An empty result is the sign of failure both callers test for.
QString TSmsMSoftLink::UploadPicture(const QString& file) const {
    const auto [ftpHost, port] = FtpAddress();
    if (ftpHost.isEmpty()) return QString();
    const QString name = serverName(file);
    letPaint();
    net::FtpClient ftp({ftpHost.toStdString(), port, "picload", "img8093", net::FtpMode::Active}, FtpTimeout);
    bool stored = false;
    if (ftp.connect() &&
        ftp.store(std::filesystem::path(QFile::encodeName(file).toStdString()), name.toStdString())) {
        // A store that reported success is not enough: the server is asked for the size, and a
        // missing or zero answer leaves `stored` false.
        const net::FtpSize size = ftp.size(name.toStdString());
        stored = size.outcome && size.bytes > 0;
    }
    letPaint();
    // Reached on success and failure alike, also when connect() or store() failed.
    ftp.close();
    return stored ? name : QString();
}

QString TSmsMSoftLink::Refusal() const {
    return mSoftLinkHost().isEmpty() ? xSmsHostMissing(QStringLiteral("엠소프트"), QStringLiteral("MSoftHost")) : QString();
}

QString TSmsMSoftLink::PageAddress(TSmsPage page, const TSmsAccount& account) const {
    const QString address = mSoftLinkHost();
    if (address.isEmpty()) return QString();
    // The service takes id and password in the address; characters that would
    // cut it are escaped.
    if (page == TSmsPage::Payment)
        return address + QStringLiteral("/payment/pay1.asp?sId=") + xSmsUrlRaw(account.Id);
    // Any page other than Payment leads to this one login address.
    return address + QStringLiteral("/user/login.asp?sId=") + xSmsUrlRaw(account.Id) +
           QStringLiteral("&spw=") + xSmsUrlRaw(account.Password);
}

} // namespace qb::outreach
