/*
 * Asks a courier's web service about a delivery, reports a member to it, and reads the waybill
 * number out of a tracking reply. TrackDelivery posts the login and the trimmed delivery key and
 * hands back the reply text, with trackingFailedReply's text as the fallback. That text starts
 * with "-1", the mark trackedWaybillNumber tests, so a failed request and a refusal take the same
 * path in the caller.
 */
#include "orders/CourierWeb.h"

#include "core/xModule.h"
#include "orders/CourierRun.h"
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
    // Must run before waybillNumberOf, so that an error text is not searched for a number.
    if (reply.startsWith(QLatin1String("-1"))) return std::nullopt;
    return waybillNumberOf(reply);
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
