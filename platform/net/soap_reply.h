#pragma once
// Reading the answer of a SOAP 1.1 call: the envelope's body holds either a
// fault or the operation's response element, whose first child is the
// result (a text such as "TRUE-…", a number, or a structure).

#include "platform/net/outcome.h"
#include "platform/net/soap_envelope.h"

#include <string>
#include <string_view>

namespace qb::net {

struct [[nodiscard]] SoapReply {
    Outcome outcome;       // NetError::SoapFault or NetError::BadReply on failure
    SoapElement result;    // the response's first child (empty for an operation without result)
    std::string faultCode; // with a fault: its code ("soap:Server") …
    std::string faultText; // … and its text
};

// `response` is the name the response element must have ("OpResponse");
// empty accepts any. The reply's raw bytes are not copied into the outcome.
// Replies nested deeper than 32 levels are refused as unreadable. A reply
// whose XML names no encoding is read in the charset of its HTTP
// `contentType`, else as UTF-8.
SoapReply parseSoapReply(std::string_view xml, std::string_view response, std::string_view contentType = {});

} // namespace qb::net
