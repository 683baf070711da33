/*
 * Builds the text of a SOAP request and holds the lookups on SoapElement. soapEnvelope checks the
 * operation's name and the namespace, then lets writeElement append each argument with its
 * children, depth first. Names and texts are checked just before they are written, and xmlEscape
 * handles the markup characters. The first problem fills one shared error string, which stops the
 * writing and turns the result into a BadRequest; the half-built text is then dropped.
 */
#include "platform/net/soap_envelope.h"

namespace qb::net {

// Looks at direct children only and compares case too. The pointer is valid until children
// changes.
const SoapElement* SoapElement::child(std::string_view childName) const {
    for (const SoapElement& c : children)
        if (c.name == childName) return &c;
    return nullptr;
}

// An absent child and an empty one both give ""; use child() where the difference matters.
std::string SoapElement::childText(std::string_view childName) const {
    const SoapElement* c = child(childName);
    return c ? c->text : std::string();
}

namespace {

// Stricter than XML in ASCII: a colon is refused, so a name cannot bring a prefix. Bytes from 0x80
// up count as letters, which lets Korean names pass. "a-1" is accepted, "1a" is not, as digits,
// hyphen and dot may not come first.
bool isXmlName(std::string_view name) {
    if (name.empty()) return false;
    for (size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c >= 0x80;
        const bool other = (c >= '0' && c <= '9') || c == '-' || c == '.';
        if (!(letter || (i > 0 && other))) return false;
    }
    return true;
}

// Well-formed UTF-8 without the C0 controls XML 1.0 forbids.
bool isXmlText(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') return false;
            ++i;
            continue;
        }
        size_t n = 0;
        unsigned cp = 0;
        // The lead byte tells how many bytes follow (n) and gives the top bits of the code point;
        // the loop below adds six bits per byte. EA B0 80 starts with 0xA, becomes 0x2B0 and then
        // 0xAC00. A stray continuation byte falls to the last branch.
        if ((c & 0xE0) == 0xC0) {
            n = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            n = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            n = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (i + n >= s.size()) return false; // cut short
        for (size_t k = 1; k <= n; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = cp << 6 | (cc & 0x3F);
        }
        // The smallest code point that needs this length; anything below is an overlong form. C0
        // 80 decodes to 0, which is under 0x80, so it is refused. Surrogates, FFFE and FFFF are no
        // XML characters even when well encoded.
        const unsigned minimum = n == 1 ? 0x80 : n == 2 ? 0x800 : 0x10000;
        if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF) || cp == 0xFFFE || cp == 0xFFFF)
            return false;
        i += n + 1;
    }
    return true;
}

// Appends as it goes, so after false out holds an unfinished element and must not be used. error
// then names the element at fault.
bool writeElement(std::string& out, const SoapElement& e, std::string& error) {
    if (!isXmlName(e.name)) {
        error = "XML 이름이 아닙니다: \"" + e.name + "\"";
        return false;
    }
    out += '<' + e.name + '>';
    // An element with children has its own text ignored, without a check. One with neither is
    // written as an empty pair of tags.
    if (e.children.empty()) {
        if (!isXmlText(e.text)) {
            error = e.name + "의 값에 XML로 보낼 수 없는 문자가 있습니다";
            return false;
        }
        out += xmlEscape(e.text);
    } else {
        for (const SoapElement& c : e.children)
            if (!writeElement(out, c, error)) return false;
    }
    out += "</" + e.name + '>';
    return true;
}

} // namespace

// One pass over the input, so an ampersand it writes itself is not escaped again. Working byte by
// byte leaves Korean text whole, because UTF-8 uses only bytes from 0x80 up for it. Both kinds of
// quotes are covered, as soapEnvelope also puts the result inside an attribute.
std::string xmlEscape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&apos;";
            break;
        case '\r':
            out += "&#13;";
            break; // a bare CR would be read as a line end
        default:
            out += c;
            break;
        }
    }
    return out;
}

Outcome soapEnvelope(std::string_view ns, std::string_view operation,
                     const std::vector<SoapElement>& arguments) {
    std::string error;
    std::string body = "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                       "<soap:Envelope xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
                       " xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\""
                       " xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>";
    if (!isXmlName(operation))
        error = "XML 이름이 아닙니다: \"" + std::string(operation) + "\"";
    else if (!isXmlText(ns))
        error = "네임스페이스에 XML로 보낼 수 없는 문자가 있습니다";
    if (error.empty()) {
        // Declared as the default namespace, so the operation and the arguments inside it, written
        // without prefixes, all belong to it.
        body += '<' + std::string(operation) + " xmlns=\"" + xmlEscape(ns) + "\">";
        for (const SoapElement& a : arguments)
            if (!writeElement(body, a, error)) break;
    }
    // Reached both by the checks before the writing and by a failed argument, so body is returned
    // only when complete.
    if (!error.empty())
        return Outcome::failure(NetError::BadRequest, "요청을 만들 수 없습니다 (" + error + ")");
    body += "</" + std::string(operation) + "></soap:Body></soap:Envelope>";
    Outcome o;
    o.body = std::move(body);
    return o;
}

} // namespace qb::net
