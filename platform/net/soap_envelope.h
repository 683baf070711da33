#pragma once
// SOAP 1.1 requests in document style: the operation's element in the
// service's namespace holding one element per parameter, in UTF-8. Values
// are texts; a structured value (an invoice with its parties and lines) is
// an element with children, written in the order given.

#include "platform/net/outcome.h"

#include <string>
#include <string_view>
#include <vector>

namespace qb::net {

// One element of a request or a reply: a text, or children in order.
struct SoapElement {
    std::string name; // local name (no prefix)
    std::string text; // UTF-8; written only when there are no children
    std::vector<SoapElement> children;

    // The first child of that name; nullptr when there is none.
    const SoapElement* child(std::string_view childName) const;
    // Its text, or "" when there is no such child.
    std::string childText(std::string_view childName) const;
};

// A text value; the name may stay empty where the description supplies it
// (an argument of a SOAP call).
inline SoapElement soapValue(std::string text) {
    return SoapElement{{}, std::move(text), {}};
}
inline SoapElement soapValue(std::string name, std::string text) {
    return SoapElement{std::move(name), std::move(text), {}};
}
// A structured value.
inline SoapElement soapGroup(std::string name, std::vector<SoapElement> children) {
    return SoapElement{std::move(name), {}, std::move(children)};
}

// The envelope for `operation` in namespace `ns` with these arguments (all
// named). Outcome::body is the envelope. Fails with NetError::BadRequest for
// a name that is no XML name, a text that is not UTF-8, or a control
// character XML cannot carry (a tab, CR and LF go through).
Outcome soapEnvelope(std::string_view ns, std::string_view operation,
                     const std::vector<SoapElement>& arguments);

// Text escaped for XML content and attribute values.
std::string xmlEscape(std::string_view text);

} // namespace qb::net
