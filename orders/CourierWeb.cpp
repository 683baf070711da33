#include "orders/CourierWeb.h"

#include "core/xModule.h"
#include "platform/net/form_encoding.h"
#include "platform/text/cp949.h"

namespace qb::orders {

namespace {

constexpr int kWaybillNumberBytes = 16; // QBD37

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
    if (reply.startsWith(QLatin1String("-1"))) return std::nullopt;
    QString number = reply;
    const auto blank = [](QChar c) {
        return c == QLatin1Char(' ') || c == QLatin1Char('\r') || c == QLatin1Char('\n');
    };
    while (!number.isEmpty() && blank(number.front()))
        number.remove(0, 1);
    while (!number.isEmpty() && blank(number.back()))
        number.chop(1);
    if (number.isEmpty() || number.contains(QLatin1Char('|')) || number.contains(QLatin1Char('\r')) ||
        number.contains(QLatin1Char('\n')) || cp949::encode(number).size() > kWaybillNumberBytes)
        return std::nullopt;
    return number;
}

void ReportTarvoMember(const QString& host, const QString& seri, const QString& userId) {
    net::FormPost post;
    post.url = utf8(host + QStringLiteral("/call/csprogram/csMemCall.asp"));
    post.fields = {
        {"MODE", "GUEST"}, {"SERI", utf8(seri), true}, {"OTAKIS", "L"}, {"OTAKID", utf8(userId), true}};
    // The reply is not read; a failure stays unreported.
    (void)net::postForm(post, kCourierWebTimeout);
}

} // namespace qb::orders
