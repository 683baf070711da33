// The web gateways' settings and form posts.
#include "outreach/messages/SmsHttp.h"

#include "core/module/xModule.h"
#include "platform/ini/inifile.h"
#include "platform/net/form_encoding.h"

#include <QDir>

namespace qb::outreach {

QString xSmsHost(const QString& key) {
    QString host =
        xTrim(IniFile(xProgramLogFile(QStringLiteral("ZNUSER.INI"))).readString(QStringLiteral("SMS"), key));
    if (host.isEmpty()) return host;
    if (!host.contains(QLatin1String("://"))) host.prepend(QStringLiteral("http://"));
    while (host.endsWith(QLatin1Char('/')))
        host.chop(1);
    return host;
}

QString xSmsHostMissing(const QString& service, const QString& key) {
    return service + QStringLiteral(" 문자서비스의 주소가 지정되어 있지 않아 문자메시지를 보낼 수 없습니다.\r\r") +
           QDir::cleanPath(xProgramLogFile(QStringLiteral("ZNUSER.INI"))) + QStringLiteral(" 의 [SMS] ") + key +
           QStringLiteral(" 항목에 서비스 주소를 지정하세요.");
}

QString xSmsPost(const QString& host, const QString& path, const QList<TSmsPair>& pairs,
                 const QString& fallback, std::chrono::milliseconds timeout) {
    if (host.isEmpty()) return fallback;
    net::FormPost post;
    post.url = (host + path).toStdString();
    for (const TSmsPair& p : pairs)
        post.fields.push_back({p.Name.toStdString(), p.Value.toStdString(), p.Encoded});
    const net::Outcome reply = net::postForm(post, timeout);
    // The body of a failed request is dropped here; a successful but empty reply comes back empty,
    // not as the fallback.
    if (!reply) return fallback;
    return xTrim(QString::fromStdString(reply.body));
}

QString xSmsUrlEncode(const QString& value) {
    return QString::fromLatin1(net::urlEncodeBytes(net::toWire(value.toStdString(), net::Charset::Cp949)));
}

QString xSmsUrlRaw(const QString& value) {
    QString out;
    for (const QChar c : value) {
        // "%" is escaped too, so "50%" becomes "50%25" and an already encoded value would be
        // encoded twice.
        if (c == QLatin1Char('&') || c == QLatin1Char('=') || c == QLatin1Char('+') ||
            c == QLatin1Char('%') || c == QLatin1Char('#'))
            out += QLatin1Char('%') +
                   QString::number(c.unicode(), 16).toUpper().rightJustified(2, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

} // namespace qb::outreach
