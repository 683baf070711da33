#pragma once
// What the SOAP readers share over pugixml: names without their prefix and
// an element's own text. Not for callers outside platform/net.

#include <pugixml.hpp>

#include <string>
#include <string_view>

namespace qb::net::detail {

// Reads a document in the encoding it declares: a byte-order mark, else the
// XML declaration's encoding (UTF-8, Latin-1 and ASCII, UTF-16, and Korean
// code page 949 under any of its names: "euc-kr", "ks_c_5601-1987", ...),
// else the charset of the HTTP reply's `contentType`, else UTF-8. A declared
// encoding we cannot read is refused, not guessed. On failure `why` says why
// in words.
bool loadXml(pugi::xml_document& doc, std::string_view bytes, std::string& why,
             std::string_view contentType = {});

// "soap:Envelope" -> "Envelope".
inline std::string_view localName(const char* qualified) {
    std::string_view n(qualified);
    const size_t colon = n.rfind(':');
    return colon == std::string_view::npos ? n : n.substr(colon + 1);
}

inline std::string_view localName(const pugi::xml_node& node) {
    return localName(node.name());
}

// The namespace a prefixed name stands for, from the nearest declaration.
inline std::string_view namespaceOf(const pugi::xml_node& node) {
    const std::string_view name(node.name());
    const size_t colon = name.find(':');
    const std::string attr =
        colon == std::string_view::npos ? "xmlns" : "xmlns:" + std::string(name.substr(0, colon));
    for (pugi::xml_node n = node; n; n = n.parent())
        if (const pugi::xml_attribute a = n.attribute(attr.c_str())) return a.value();
    return {};
}

// The first child element with this local name.
inline pugi::xml_node childNamed(const pugi::xml_node& parent, std::string_view name) {
    for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && localName(c) == name) return c;
    return {};
}

// The element's own text: its text and CDATA children joined.
inline std::string ownText(const pugi::xml_node& node) {
    std::string text;
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) text += c.value();
    return text;
}

} // namespace qb::net::detail
