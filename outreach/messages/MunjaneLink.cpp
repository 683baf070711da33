// The Munjane service: requests, replies and their texts.
#include "outreach/messages/MunjaneLink.h"

#include "outreach/messages/SmsReplies.h"

#include "core/kit/TxGrid.h"
#include "core/module/xModule.h"
#include "platform/fs/paths.h"
#include "platform/fs/wholefile.h"
#include "platform/net/multipart.h"
#include "platform/seams/clock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>

namespace qb::outreach {

namespace {

const QString kLoginPath = QStringLiteral("/csmember/Login_proc.asp");
const QString kBalancePath = QStringLiteral("/csmember/CashCheck_proc.asp");
const QString kSendPath = QStringLiteral("/csmember/SendMsg_Proc.asp");
const QString kGroupPath = QStringLiteral("/csmember/SendGroupMsg_Proc.asp");
const QString kUploadPath = QStringLiteral("/csmember/csUpload.asp");

// The fixed replies of requests that failed.
const QString kBalanceFallback = QStringLiteral("0|0.00|0.00|0.00|0.00|0.00");
// The failure replies have the shape of the service's own, "code|detail|count", so they pass
// through the same parser as a real answer. -21 and -22 have no case in ResultText and get its
// default text, which shows the number.
const QString kSendFallback = QStringLiteral("-21|접속오류|0");
const QString kPictureFallback = QStringLiteral("-22|사진첨부오류|0");
const QString kUploadFallback = QStringLiteral("2|접속오류");

QString host() {
    return xSmsHost(QStringLiteral("MunjaneHost"));
}

// Money and counts share this helper, so counts are passed as doubles. The value is rounded to two
// decimals before the display format is applied.
QString shown(double value, const char* format) {
    return xTrim(qb::kit::formatDisplay(QString::number(value, 'f', 2), QLatin1String(format)));
}

// The pairs of a send's request, by name; each request lists them in its own order.
struct SendPairs {
    // The order here is the order of the initialiser in sendPairs, which fills the struct by
    // position. All fields have one type, so moving a field in one place would still compile and
    // send values under the wrong member.
    TSmsPair sid, spw, recv, send, date, cid, kind, title, content;
};

// `receivers` is one number from SendOne or a "|"-joined list from SendBatch. The title ends with
// a newline even when it is blank; SMS requests leave the title pair out.
SendPairs sendPairs(const TSmsAccount& account, const QString& cid, const TSmsMessage& m, const QString& kind,
                    const QString& receivers) {
    return {{QStringLiteral("sid"), account.Id},
            {QStringLiteral("spw"), account.Password},
            {QStringLiteral("sRecv"), receivers},
            {QStringLiteral("sSend"), xTrim(m.Sender)},
            {QStringLiteral("dSendDate"), m.Reservation},
            {QStringLiteral("cid"), cid},
            {QStringLiteral("sKind"), kind},
            {QStringLiteral("sTitle"), xTrim(m.Title) + QLatin1Char('\n'), true},
            {QStringLiteral("sContent"), m.Text, true}};
}

} // namespace

void TSmsMunjaneLink::StartUp() {
    SmsPrice = 18;
}

QString TSmsMunjaneLink::post(const QString& path, const QList<TSmsPair>& pairs,
                              const QString& fallback) const {
    return xSmsPost(host(), path, pairs, fallback, Timeout);
}

TSmsLoginReply TSmsMunjaneLink::Login(const TSmsAccount& account) {
    // The sends take id and password from this copy and Cid from the answer below, so Login must
    // have run before SendOne or SendBatch.
    m_account = account;
    const QString reply =
        post(kLoginPath, {{QStringLiteral("sid"), account.Id}, {QStringLiteral("spw"), account.Password}},
             QString());
    // A reply without a readable code is code 0: its text is shown.
    const TMunjaneReply read = MunjaneReply(reply);
    const int code = read.Read ? read.Code : 0;
    // Taken from any readable answer, whatever its code; an unreadable one leaves the earlier Cid
    // in place.
    if (read.Read) Cid = read.Rest;
    TSmsLoginReply r;
    r.Ok = code == 1;
    // The figures in brackets in these texts are not the service's codes: code 2 is shown as (1),
    // 3 as (2), 9 as (3) and unlisted codes as (9). Keep that in mind when tracing a text a user
    // reports.
    switch (code) {
    case 1:
        break;
    case 0:
        r.Text = QStringLiteral("***** 로그인(0) 반환값 오류 <") + reply + QStringLiteral("> *********");
        break;
    case 2:
        r.Text = QStringLiteral("***** 로그인(1) 아이디 또는 비밀번호를 다시 확인하세요 *********");
        break;
    case 3:
        r.Text = QStringLiteral("***** 로그인(2) 일시정지회원 *********");
        break;
    case 9:
        r.Text = QStringLiteral("***** 로그인(3) 시스템오류 *********");
        break;
    default:
        r.Text = QStringLiteral("***** 로그인(9) 로그인을 실패하였습니다 **********");
        break;
    }
    return r;
}

// One request brings balance, prices and free count together. They are copied to the members
// before the answer is judged, and the failure path then overwrites the prices and the free count.
TSmsBalanceReply TSmsMunjaneLink::QueryBalance(const TSmsAccount& account) {
    const QString reply =
        post(kBalancePath, {{QStringLiteral("sid"), account.Id}, {QStringLiteral("spw"), account.Password}},
             kBalanceFallback);
    const TMunjaneBalance read = MunjaneBalance(reply);
    // Emptied at each query, so Allowance passes on a warning about the latest answer and not an
    // older one.
    m_balanceUnread.clear();
    const int code = read.Code;
    // A reply that does not state every figure in range leaves no balance to count on.
    Balance = read.Balance;
    SmsPrice = read.Sms;
    LmsPrice = read.Lms;
    MmsPrice = read.Mms;
    Free = read.Free;
    TSmsBalanceReply r;
    // Code 1 alone is not enough: an SMS price of 0 would give no meaningful number of affordable
    // texts, so such an answer is treated as a failed query.
    if (read.Read && code == 1 && SmsPrice > 0) {
        r.Ok = true;
        r.Labels.Cost = shown(Balance, "###,###,##0");
        r.Labels.Price = shown(SmsPrice, "###,###.##");
        r.Labels.Count = shown(double(xSmsAffordable(Balance, SmsPrice)), "###,##0");
        return r;
    }
    // No price is left at 0 for the counts that BalanceText and Allowance work out after a failed
    // query.
    SmsPrice = LmsPrice = MmsPrice = 1;
    Free = 1;
    r.Text = QStringLiteral("현재 잔액조회가 안됩니다. 잠시후에 다시 시도하십시오");
    if (!read.Read) {
        r.Text += QStringLiteral("\r\r서비스의 응답 : ") + SmsReplyShown(reply);
        // Kept just for an unreadable answer. A readable refusal shows the short text and leaves
        // m_balanceUnread empty.
        m_balanceUnread = r.Text;
    }
    return r;
}

QString TSmsMunjaneLink::BalanceText() const {
    // The counts are what the balance pays for in whole texts, as the labels
    // show them; a figure of 0 reads "0", never blank.
    const auto line = [this](const char* kind, double price) {
        return QStringLiteral("   ") + QLatin1String(kind) + QStringLiteral(" 단가(가능건수) : ") +
               shown(price, "###,##0.00") + QStringLiteral(" (") +
               shown(double(xSmsAffordable(Balance, price)), "###,##0") + QLatin1Char(')');
    };
    // Uses the figures of the last QueryBalance and sends no request. The free count is left out
    // altogether when it is 0.
    return QStringLiteral("사용 가능한 금액 : ") + shown(Balance, "##,###,##0") +
           (Free > 0 ? QStringLiteral("    무료 건수 : ") + shown(double(Free), "###,###") : QString()) +
           QStringLiteral("\r\r") + line("SMS", SmsPrice) + QStringLiteral("\r\r") + line("LMS", LmsPrice) +
           QStringLiteral("\r\r") + line("MMS", MmsPrice);
}

TSmsAllowance TSmsMunjaneLink::Allowance(const TSmsMessage& message) const {
    // Price and label both follow from KindName, which has three results, so the last branch is
    // MMS. The odd label is for display; the price is chosen by the real kind.
    const QString kind = KindName(message);
    const double price = kind == QLatin1String("SMS")   ? SmsPrice
                         : kind == QLatin1String("LMS") ? LmsPrice
                                                        : MmsPrice;
    // "LSM" is how the service's own figure has always read.
    const QString label = kind == QLatin1String("LMS") ? QStringLiteral("LSM") : kind;
    TSmsAllowance a;
    a.Count = xSmsAffordable(Balance, price);
    a.Figure = label + QStringLiteral(" 가능건수 : ") + shown(double(a.Count), "###,##0");
    a.Unknown = m_balanceUnread;
    return a;
}

// The one place that decides the kind. Its result also goes to the service as sKind and selects
// the pairs, the price and whether a picture is uploaded, so these words are part of the request
// and not mere labels. An SMS stays an SMS even if a picture is set.
QString TSmsMunjaneLink::KindName(const TSmsMessage& message) {
    if (message.Kind == TSmsKind::SMS) return QStringLiteral("SMS");
    return message.Picture.isEmpty() ? QStringLiteral("LMS") : QStringLiteral("MMS");
}

// The detail is shown for -10 to -12, where it names what was blocked, and in the default branch.
// There code -22 with detail "X" reads "기타전송실패(-22) X"; 0 ends there as well, since success needs
// a code above 0.
QString TSmsMunjaneLink::ResultText(int code, const QString& detail, const QString& kind) {
    if (code > 0) return kind + QStringLiteral(" 전송을 완료하였습니다");
    switch (code) {
    case -1:
        return QStringLiteral("******** 전송실패(-1) 제목길이 36바이트 초과 ****************");
    case -2:
        return QStringLiteral("******** 전송실패(-2) 아이디/비밀번호 일치하지 않음 ****************");
    case -3:
        return QStringLiteral("******** 전송실패(-3) 보유캐쉬 모자름 ****************");
    case -4:
        return QStringLiteral("******** 전송실패(-4) 날짜정보 글자수 오류 ***********");
    case -8:
        return QStringLiteral("******** 전송실패(-8) 승인번호오류 ****************");
    case -9:
        return QStringLiteral("******** 전송실패(-9) 시스템오류 ****************");
    case -10:
        return QStringLiteral("******** 전송실패(-10) 금지어필터링 : <") + detail +
               QStringLiteral("> ***********");
    case -11:
        return QStringLiteral("******** 전송실패(-11) 수신거부tel : <") + detail +
               QStringLiteral("> ***********");
    case -12:
        return QStringLiteral("******** 전송실패(-12) 수신거부ip : <") + detail +
               QStringLiteral("> ***********");
    default:
        return QStringLiteral("******** 기타전송실패(") + QString::number(code) + QStringLiteral(") ") +
               detail + QStringLiteral(" ****************");
    }
}

TSmsSendReply TSmsMunjaneLink::SendOne(const TSmsMessage& message, const QString& receiver, const QString&,
                                       int) {
    const QString kind = KindName(message);
    // The pairs are built once for all kinds; each branch below picks those its request takes, and
    // the SMS branch has no title.
    const SendPairs p = sendPairs(m_account, Cid, message, kind, xTrim(receiver));
    QString reply;
    if (kind == QLatin1String("SMS")) {
        reply =
            post(kSendPath, {p.sid, p.spw, p.cid, p.recv, p.send, p.date, p.kind, p.content}, kSendFallback);
    } else if (kind == QLatin1String("LMS")) {
        reply = post(kSendPath, {p.sid, p.spw, p.recv, p.send, p.date, p.cid, p.kind, p.title, p.content},
                     kSendFallback);
    } else {
        // Uploads anew at each call, also for the same picture; m_groupFile serves SendBatch and
        // is not looked at here.
        const QString file = UploadPicture(message.Picture);
        const TSmsPair sFile{QStringLiteral("sFile"), file};
        // Without an uploaded file nothing is posted. The fixed picture reply takes the place of
        // an answer, so this failure goes through the same parsing and return as the others.
        reply = file.isEmpty()
                    ? kPictureFallback
                    : post(kSendPath,
                           {p.sid, p.spw, p.recv, p.send, p.date, p.cid, sFile, p.kind, p.title, p.content},
                           kSendFallback);
    }
    // A reply without a readable code is named with the reply itself.
    const TMunjaneReply r = MunjaneReply(reply);
    // -23 has no case in ResultText, so the default branch prints it together with the answer as
    // it can be shown.
    if (!r.Read) return {false, ResultText(-23, SmsReplyShown(reply), kind)};
    return {r.Code > 0, ResultText(r.Code, r.Detail, kind)};
}

TSmsSendReply TSmsMunjaneLink::BeginGroup(const TSmsMessage& message) {
    // Emptied before anything else, so that a group without a picture, or one whose upload fails,
    // does not keep the previous group's name.
    m_groupFile.clear();
    if (KindName(message) != QLatin1String("MMS")) return {true, QString()};
    m_groupFile = UploadPicture(message.Picture);
    if (!m_groupFile.isEmpty()) return {true, QString()};
    return {false, QStringLiteral("첨부된 사진파일을 서버로 전송하는 과정에서 오류가 발생하였습니다. "
                                  "고객지원실로 문의주세요")};
}

// Sends one request for the whole list. For an MMS it uses the name BeginGroup left in m_groupFile
// and does not check it, so BeginGroup must have succeeded for the same message first.
TSmsBatchReply TSmsMunjaneLink::SendBatch(const TSmsMessage& message, const QStringList& receivers) {
    const QString kind = KindName(message);
    // Receivers "A" and "B" go out as "A|B". The entries are joined as given, while SendOne trims
    // its receiver.
    const SendPairs p = sendPairs(m_account, Cid, message, kind, receivers.join(QLatin1Char('|')));
    QList<TSmsPair> pairs;
    if (kind == QLatin1String("SMS"))
        pairs = {p.sid, p.spw, p.recv, p.send, p.date, p.cid, p.kind, p.content};
    else if (kind == QLatin1String("LMS"))
        pairs = {p.sid, p.spw, p.recv, p.send, p.date, p.cid, p.kind, p.title, p.content};
    else
        pairs = {p.sid, p.spw,  p.recv,  p.send,   p.date, {QStringLiteral("sFile"), m_groupFile},
                 p.cid, p.kind, p.title, p.content};
    // The number of receivers goes to the parser along with the answer, so that the answer can be
    // judged against what was asked for.
    const TMunjaneBatch r = MunjaneBatch(post(kGroupPath, pairs, kSendFallback), int(receivers.size()));
    TSmsBatchReply b;
    // Three outcomes, not two: Refused carries a code to explain, while Unknown means that some or
    // all texts may have gone out. The caller needs that difference, because repeating an unknown
    // batch could send texts twice. Taken sets just Sent and relies on the defaults of
    // TSmsBatchReply for the rest.
    switch (r.Result) {
    case TMunjaneBatch::State::Taken:
        b.Sent = r.Sent;
        break;
    case TMunjaneBatch::State::Refused:
        b.Ok = false;
        b.Text = ResultText(r.Code, r.Detail, kind);
        break;
    case TMunjaneBatch::State::Unknown:
        b.Ok = false;
        b.Unknown = true;
        b.Text = QStringLiteral("******** 전송결과확인불가 : ") + QString::number(receivers.size()) +
                 QStringLiteral("건의 전송여부를 알 수 없습니다 <") + r.Detail +
                 QStringLiteral("> ****************");
        break;
    }
    return b;
}

QString TSmsMunjaneLink::UploadPicture(const QString& file) const {
    // The test below covers the whole path, so a Korean folder name is enough to force a copy.
    // Letters, digits, ":", "\" and "_" lie at or below "z" and pass; "{", "|", "}" and "~" lie
    // above it and lead to a copy too.
    QString upload = file;
    // The service takes only plain names: a path with Korean (any character
    // above "z") goes as a copy in <program>\DOC named after the time.
    if (std::any_of(file.cbegin(), file.cend(), [](QChar c) { return c > QLatin1Char('z'); })) {
        const QString folder = qb::paths::join(xProgramDir(), QStringLiteral("DOC"));
        QDir().mkpath(folder);
        const QDateTime now = Clock::now();
        const QString suffix = QFileInfo(file).suffix();
        // The name is the time to the second with the minutes repeated: at 14:05:09 it ends in
        // "14050905", followed by the original extension if there is one.
        upload = qb::paths::join(folder, now.toString(QStringLiteral("yyMMddHHmmss")) +
                                             now.toString(QStringLiteral("mm")) +
                                             (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix));
        // The copy has to be complete before it is read for the upload; if copying fails, the
        // empty name reports the upload as failed.
        if (!qb::fileio::copyWhole(file, upload, qb::fileio::Sync::Flushed)) return QString();
    }
    const QString address = host();
    if (address.isEmpty()) return QString();
    const std::optional<net::MultipartPart> part = net::MultipartPart::fromFile(
        "FILE", std::filesystem::path(QFile::encodeName(upload).toStdString()), "application/unknown");
    // A file that cannot be made into a part ends the upload before any request is sent.
    if (!part) return QString();
    net::MultipartPost request;
    request.url = (address + kUploadPath).toStdString();
    request.parts = {*part};
    // A failed post reads as the fixed reply starting with "2", so it cannot pass for the "1|" of
    // a stored file.
    const QString reply = xTrim(QString::fromStdString(
        net::replyOr(net::postMultipart(request, UploadTimeout), kUploadFallback.toStdString())));
    // "1|" and the service's name for the file.
    return MunjaneUploadName(reply);
}

QString TSmsMunjaneLink::Refusal() const {
    return host().isEmpty() ? xSmsHostMissing(QStringLiteral("문자네"), QStringLiteral("MunjaneHost")) : QString();
}

QString TSmsMunjaneLink::PageAddress(TSmsPage page, const TSmsAccount& account) const {
    const QString address = host();
    if (address.isEmpty()) return QString();
    QString path;
    switch (page) {
    case TSmsPage::Payment:
        path = QStringLiteral("/order/orderSel.asp");
        break;
    case TSmsPage::Result:
        path = QStringLiteral("/mypage/m_sendList.asp");
        break;
    case TSmsPage::Manage:
        path = QStringLiteral("/mypage/m_resvList.asp");
        break;
    }
    // Id and password come from the argument but Cid from the last readable login answer, so the
    // address fits the account just when that account was the one logged in. Each value is
    // encoded, so a "&" in it cannot start a new parameter.
    return address + path + QStringLiteral("?sId=") + xSmsUrlEncode(account.Id) + QStringLiteral("&sPw=") +
           xSmsUrlEncode(account.Password) + QStringLiteral("&cid=") + xSmsUrlEncode(Cid);
}

} // namespace qb::outreach
