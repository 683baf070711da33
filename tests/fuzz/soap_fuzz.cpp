// Fuzz target for the SOAP readers: the bytes as a service's answer and as
// its description. Whatever they hold, the readers must not crash; and a
// request we build from what they read (names from the description, a value
// from the answer) is either refused or well-formed XML that reads back to
// the same value.

#include "platform/net/soap_description.h"
#include "platform/net/soap_envelope.h"
#include "platform/net/soap_reply.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace qb::net;

namespace {

bool blank(const std::string& s) {
    return s.find_first_not_of(" \t\r\n") == std::string::npos;
}

// Builds a request with this argument and reads it back.
void roundTrip(std::string_view ns, std::string_view op, const SoapElement& arg) {
    const Outcome built = soapEnvelope(ns, op, {arg});
    if (!built) {
        if (built.error != NetError::BadRequest) std::abort();
        return;
    }
    const SoapReply back = parseSoapReply(built.body, op);
    if (!back.outcome) std::abort(); // we wrote something XML cannot read
    if (arg.children.empty() && !blank(arg.text) &&
        (back.result.name != arg.name || back.result.text != arg.text))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    const SoapReply reply = parseSoapReply(bytes, "OpResponse");
    if (reply.outcome) {
        roundTrip("urn:x", "Op", soapValue("v", reply.result.text));
        for (const SoapElement& c : reply.result.children)
            roundTrip("urn:x", "Op", c);
    } else if (reply.outcome.text.empty()) {
        std::abort();
    }
    (void)parseSoapReply(bytes, {});

    const ParsedDescription d = parseSoapDescription(bytes);
    if (!d.outcome) return 0;
    for (const SoapOperation& op : d.description.operations) {
        if (op.name.empty() || op.soapAction.empty()) std::abort();
        for (const SoapParameter& p : op.parameters)
            roundTrip(d.description.targetNamespace, op.name, soapValue(p.name, "1"));
    }
    return 0;
}
