#pragma once
// What the gateways that reach their service over the web share: the
// service's address from this PC's settings, the form post that turns every
// failure into the link's fixed fall-back reply, and the encoder of the
// values in a page's address.
//
// No service address is built in. <program>\LOG\ZNUSER.INI [SMS] holds them
// (MunjaneHost, MSoftHost, MSoftFtp, SuremHost ...); without one a request
// fails into its fall-back reply and a page is not opened.

#include <QList>
#include <QString>

#include <chrono>

namespace qb::outreach {

// ZNUSER.INI [SMS] `key`: a web address "http://host" or "https://host",
// perhaps with a port; a bare host is taken as http. Without a closing "/".
// Empty when the key is missing or blank.
QString xSmsHost(const QString& key);
// What a web gateway says while its address is not set: nothing can be sent,
// and the setting that names it. `service` is the service's name.
QString xSmsHostMissing(const QString& service, const QString& key);

// One pair of a form post; an `Encoded` value goes through the per-byte
// encoder, any other as it is (with "&", "=", "+" and "%" escaped).
struct TSmsPair {
    QString Name;
    QString Value;
    bool Encoded = false;
};

// Posts the pairs in their order to host + path (values in code page 949, the
// services' user agent and content type) and answers the reply trimmed. On
// any failure (no host, refused, time-out, a status of 400 or more) the
// answer is `fallback`; nothing throws.
QString xSmsPost(const QString& host, const QString& path, const QList<TSmsPair>& pairs,
                 const QString& fallback, std::chrono::milliseconds timeout);

// A value of a page's address through the per-byte encoder (code page 949).
QString xSmsUrlEncode(const QString& value);
// A value of a page's address as it is, except the characters that would end
// it or change its meaning ("&", "=", "+", "%", "#").
QString xSmsUrlRaw(const QString& value);

} // namespace qb::outreach
