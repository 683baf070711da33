/*
 * Turns the result element of a SOAP answer into a BaroAnswer. The integer readers share one range
 * check, and the page reader uses it too, for refusal codes. A failure is reported in the answer
 * rather than raised, so callers must look at ok before they use number or text.
 */
#include "billing/taxdocs/TaxBaroReplies.h"

#include "platform/net/soap_envelope.h"

#include <QUrl>

namespace qb::billing {

namespace {

// The reply as the operator sees it in a failure: its first 80 characters.
BaroAnswer unreadableBaroReply(const char* operation, const QString& reply) {
    BaroAnswer a;
    a.text =
        reply.trimmed().isEmpty()
            ? QStringLiteral("전자세금계산서 서버의 응답이 비어 있습니다 (%1)").arg(QLatin1String(operation))
            : QStringLiteral("전자세금계산서 서버의 응답을 읽을 수 없습니다 (%1: \"%2\")")
                  .arg(QLatin1String(operation), reply.left(80));
    return a;
}

BaroAnswer baroNumberOf(const char* operation, const QString& reply, qint64 min, qint64 max) {
    bool ok = false;
    const qint64 n = reply.trimmed().toLongLong(&ok);
    // toLongLong clears ok on 64-bit overflow as well as on stray characters. "2147483648" does
    // parse, but fails against kBaroIntMax instead of being cut to an int.
    if (!ok || n < min || n > max) return unreadableBaroReply(operation, reply);
    BaroAnswer a;
    a.ok = true;
    a.number = n;
    return a;
}

} // namespace

BaroAnswer ReadBaroNumber(const char* operation, const net::SoapElement& result, qint64 min, qint64 max) {
    return baroNumberOf(operation, QString::fromStdString(result.text), min, max);
}

BaroAnswer ReadBaroText(const char* operation, const net::SoapElement& result) {
    const QString reply = QString::fromStdString(result.text);
    if (reply.trimmed().isEmpty()) return unreadableBaroReply(operation, reply);
    BaroAnswer a;
    a.ok = true;
    a.text = reply;
    return a;
}

BaroAnswer ReadBaroPage(const char* operation, const net::SoapElement& result) {
    const QString reply = QString::fromStdString(result.text);
    const QString trimmed = reply.trimmed();
    // With -1 as the maximum only a negative number passes as a refusal; "0" goes on to the
    // address test and fails there for want of a scheme.
    if (BaroAnswer code = baroNumberOf(operation, trimmed, kBaroIntMin, -1); code.ok) {
        code.text = trimmed;
        return code;
    }
    const QUrl url(trimmed, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
        url.host().isEmpty())
        return unreadableBaroReply(operation, reply);
    BaroAnswer a;
    a.ok = true;
    a.text = trimmed;
    return a;
}

BaroAnswer ReadBaroState(const net::SoapElement& result) {
    const net::SoapElement* state = result.child("BarobillState");
    // A missing BarobillState becomes an empty text, which is a failure and not state 0.
    return baroNumberOf("GetTaxInvoiceState", QString::fromStdString(state ? state->text : std::string()),
                    kBaroIntMin, kBaroIntMax);
}

} // namespace qb::billing
