/*
 * Turns a SOAP reply into a SoapReply that holds copies, so it outlives the parsed document.
 * parseSoapReply loads the XML, steps from envelope to body to the body's first element, and there
 * either fills in a fault or has convert copy the response's first child as a tree. Whatever fails
 * on the way ends in unreadable, which starts a fresh reply, so no half-built result reaches the
 * caller.
 */
#include "platform/net/soap_reply.h"

#include "platform/net/soap_xml.h"

namespace qb::net {

namespace {

constexpr int kMaxDepth = 32;
constexpr std::string_view kSoap11 = "http://schemas.xmlsoap.org/soap/envelope/";
constexpr std::string_view kSoap12 = "http://www.w3.org/2003/05/soap-envelope";

// Copies a node and its element children depth first. On false, `out` holds a partial tree that
// the caller has to drop.
bool convert(const pugi::xml_node& node, SoapElement& out, int depth) {
    // The result element enters at depth 1, so level 32 is still copied and an element at level 33
    // stops the whole conversion.
    if (depth > kMaxDepth) return false;
    out.name = std::string(detail::localName(node));
    out.text = detail::ownText(node);
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element) continue;
        out.children.emplace_back();
        // The recursion adds to the new child's own list, not to this one, so the reference from
        // back() stays good.
        if (!convert(c, out.children.back(), depth + 1)) return false;
    }
    return true;
}

pugi::xml_node firstElement(const pugi::xml_node& parent) {
    for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element) return c;
    return {};
}

SoapReply unreadable(std::string why) {
    SoapReply r;
    r.outcome = Outcome::failure(NetError::BadReply, "서버의 응답을 읽을 수 없습니다 (" + why + ")");
    return r;
}

} // namespace

SoapReply parseSoapReply(std::string_view xml, std::string_view response, std::string_view contentType) {
    pugi::xml_document doc;
    if (std::string why; !detail::loadXml(doc, xml, why, contentType)) return unreadable(why);
    const pugi::xml_node envelope = doc.document_element();
    if (detail::localName(envelope) != "Envelope") return unreadable("SOAP 응답이 아닙니다");
    const pugi::xml_node body = detail::childNamed(envelope, "Body");
    if (!body) return unreadable("SOAP 본문이 없습니다");
    // Comments and blank text may stand before the element; firstElement passes over them.
    const pugi::xml_node first = firstElement(body);
    if (!first) return unreadable("SOAP 본문이 비어 있습니다");

    SoapReply r;
    const std::string_view ns = detail::namespaceOf(first);
    // A "Fault" in any other namespace is treated as an ordinary response element and has to pass
    // the name check below.
    if (detail::localName(first) == "Fault" && (ns == kSoap11 || ns == kSoap12)) {
        // SOAP 1.1 faultcode/faultstring; SOAP 1.2 Code/Value and Reason/Text.
        r.faultCode = detail::ownText(detail::childNamed(first, "faultcode"));
        r.faultText = detail::ownText(detail::childNamed(first, "faultstring"));
        // A missing element gives a null node, whose children and text are empty, so the 1.2
        // lookups need no checks between their steps.
        if (r.faultCode.empty())
            r.faultCode = detail::ownText(detail::childNamed(detail::childNamed(first, "Code"), "Value"));
        if (r.faultText.empty())
            r.faultText = detail::ownText(detail::childNamed(detail::childNamed(first, "Reason"), "Text"));
        std::string text = "서비스가 오류로 응답했습니다";
        // The fault's text is preferred over its code: with the code "soap:Server" and no text,
        // the message ends in "(soap:Server)".
        if (!r.faultText.empty() || !r.faultCode.empty())
            text += " (" + (r.faultText.empty() ? r.faultCode : r.faultText) + ")";
        r.outcome = Outcome::failure(NetError::SoapFault, text);
        return r;
    }
    if (!response.empty() && detail::localName(first) != response)
        return unreadable("기다린 응답 " + std::string(response) + " 대신 " +
                          std::string(detail::localName(first)));
    // A response without a child element is a success with an empty result.
    if (const pugi::xml_node result = firstElement(first)) {
        if (!convert(result, r.result, 1)) return unreadable("너무 깊이 중첩되었습니다");
    }
    return r;
}

} // namespace qb::net
