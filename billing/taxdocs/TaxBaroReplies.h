#pragma once
// TaxBaroReplies: what the e-tax client takes from the result element of the
// service's answers, apart from the wire so that the fuzz target reads them
// as the client does. Each reader gives the value, or a failure in words
// that shows the reply; no answer passes as something it is not (a number
// cut to fit, an empty text, a page that is no web address).

#include <QString>

namespace qb::net {
struct SoapElement;
}

namespace qb::billing {

// The 32-bit answers of the service's integer operations.
inline constexpr qint64 kBaroIntMin = -2'147'483'647 - 1;
inline constexpr qint64 kBaroIntMax = 2'147'483'647;

struct BaroAnswer {
    bool ok = false;
    qint64 number = 0; // a number, or the code of a refused page
    QString text;      // a text or page address; when not ok, the failure in words
};

// A whole number within [min, max], blanks around it allowed.
BaroAnswer ReadBaroNumber(const char* operation, const net::SoapElement& result, qint64 min, qint64 max);
// A text that is not empty or blank, as sent.
BaroAnswer ReadBaroText(const char* operation, const net::SoapElement& result);
// A page's address: an http or https address with a host (text, trimmed),
// or the service's refusal in its place, a negative 32-bit code (number, and
// text the code as sent, trimmed).
BaroAnswer ReadBaroPage(const char* operation, const net::SoapElement& result);
// The BarobillState of a TaxInvoiceState, a 32-bit whole number.
BaroAnswer ReadBaroState(const net::SoapElement& result);

} // namespace qb::billing
