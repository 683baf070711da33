// Fuzz target for what the e-tax client reads of the service's answers: the
// bytes as an operation's SOAP response (in the encoding it declares, or the
// one its HTTP header names), then its result as every kind of answer the
// client takes. Whatever the bytes, nothing crashes, and what is taken is
// what the client may use: a number within its range, a text that is not
// blank, a page that is an http or https address with a host or a negative
// code; every failure says why.

#include "billing/taxdocs/TaxBaroReplies.h"
#include "platform/net/soap_reply.h"

#include <QUrl>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string_view>

using namespace qb::billing;

namespace {

void checkEtaxAnswer(const BaroAnswer& a) {
    if (!a.ok && a.text.isEmpty()) std::abort();
}

void readEtaxResult(const qb::net::SoapElement& result) {
    const BaroAnswer n = ReadBaroNumber("Op", result, kBaroIntMin, kBaroIntMax);
    checkEtaxAnswer(n);
    if (n.ok && (n.number < kBaroIntMin || n.number > kBaroIntMax)) std::abort();
    checkEtaxAnswer(
        ReadBaroNumber("Op", result, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()));

    const BaroAnswer t = ReadBaroText("Op", result);
    checkEtaxAnswer(t);
    if (t.ok && t.text.trimmed().isEmpty()) std::abort();

    const BaroAnswer p = ReadBaroPage("Op", result);
    checkEtaxAnswer(p);
    if (p.ok) {
        const QUrl url(p.text, QUrl::StrictMode);
        const QString scheme = url.scheme().toLower();
        const bool page = url.isValid() &&
                          (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
                          !url.host().isEmpty();
        const bool refusal = p.number < 0 && p.number >= kBaroIntMin && p.text.toLongLong() == p.number;
        if (page == refusal) std::abort();
    }

    const BaroAnswer s = ReadBaroState(result);
    checkEtaxAnswer(s);
    if (s.ok && (s.number < kBaroIntMin || s.number > kBaroIntMax)) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // As sent, and as a reply whose HTTP header names code page 949.
    for (const std::string_view contentType : {"text/xml", "text/xml; charset=euc-kr"}) {
        const qb::net::SoapReply reply = qb::net::parseSoapReply(bytes, {}, contentType);
        if (!reply.outcome) {
            if (reply.outcome.text.empty()) std::abort();
            continue;
        }
        readEtaxResult(reply.result);
        for (const qb::net::SoapElement& c : reply.result.children)
            readEtaxResult(c);
    }
    return 0;
}
