/*
 * Posts two forms to a host the caller names and sorts the tracking relay's answer into a waybill
 * number or a message for the user. TrackDelivery hands back the raw reply text, with a failed
 * post turned into the fixed failure reply. That text goes to trackedWaybillNumber first, and
 * trackingReplyText words the case where no number came out of it. Nothing is stored here.
 */
#include "orders/desk/CourierWeb.h"

#include "core/module/xModule.h"
#include "orders/desk/CourierRun.h"
#include "platform/net/form_encoding.h"

namespace qb::orders {

namespace {

std::string utf8(const QString& text) {
    return text.toStdString();
}

} // namespace

QString trackingFailedReply() {
    return QStringLiteral("-1|접속오류");
}

QString TrackDelivery(const QString& host, const QString& userId, const QString& password,
                      const QString& deliveryKey) {
    net::FormPost post;
    post.url = utf8(host + QStringLiteral("/tarvo/trace.asp"));
    post.charset = net::Charset::Utf8;
    post.fields = {
        {"userID", utf8(userId)}, {"userPwd", utf8(password)}, {"fixTakeNo", utf8(xTrim(deliveryKey))}};
    const net::Outcome reply = net::postForm(post, kCourierWebTimeout);
    return QString::fromStdString(net::replyOr(reply, utf8(trackingFailedReply())));
}

std::optional<QString> trackedWaybillNumber(const QString& reply) {
    // The refusal is ruled out before the shape test, so text that starts with -1 can never pass
    // as a number.
    if (reply.startsWith(QLatin1String("-1"))) return std::nullopt;
    return waybillNumberOf(reply);
}

QString trackingReplyText(const QString& reply) {
    // One line, and not a whole error page.
    QString said = reply.simplified();
    if (said.size() > 120) said = said.left(120) + QStringLiteral("…");
    const QString kept = QStringLiteral("\r저장되어 있던 운송장번호는 바꾸지 않았습니다.");
    // The failure reply itself begins with -1, so it must be compared before the general -1
    // branch; otherwise a lost connection would read as the courier's refusal.
    if (reply.trimmed() == trackingFailedReply())
        return QStringLiteral("배송조회 서버에 접속하지 못하였습니다.") + kept +
               QStringLiteral("\r\r인터넷 연결을 확인한 후 잠시 뒤에 다시 조회하십시오. [") + said +
               QLatin1Char(']');
    if (reply.startsWith(QLatin1String("-1"))) {
        // For "-1|abc" the reason is "abc" and the brackets show "-1"; without a bar the reason is
        // empty and the sentence ends in a period.
        const QString why = said.section(QLatin1Char('|'), 1).trimmed();
        return QStringLiteral("택배사에서 이 배송의 운송장번호를 찾지 못하였습니다") +
               (why.isEmpty() ? QStringLiteral(".") : QStringLiteral(" : ") + why) + kept +
               QStringLiteral("\r\r택배사에 접수된 배송인지, 배송설정의 택배 아이디와 비밀번호가 맞는지 "
                              "확인하십시오. [") +
               said.section(QLatin1Char('|'), 0, 0).trimmed() + QLatin1Char(']');
    }
    return QStringLiteral("배송조회의 답변이 운송장번호가 아니어서 저장하지 않았습니다.") + kept +
           QStringLiteral("\r\r잠시 뒤에 다시 조회하고, 같은 답변이 계속되면 택배사에 문의하십시오.\r[") +
           (said.isEmpty() ? QStringLiteral("빈 답변") : said) + QLatin1Char(']');
}

bool ReportTarvoMember(const QString& host, const QString& seri, const QString& userId) {
    net::FormPost post;
    post.url = utf8(host + QStringLiteral("/call/csprogram/csMemCall.asp"));
    post.fields = {
        {"MODE", "GUEST"}, {"SERI", utf8(seri), true}, {"OTAKIS", "L"}, {"OTAKID", utf8(userId), true}};
    // The reply is not read.
    return net::postForm(post, kCourierWebTimeout).ok();
}

} // namespace qb::orders
