/*
 * Loads XML into pugixml after settling its encoding. loadXml lets a byte-order mark decide first,
 * then the name in the XML declaration, then the charset of the content type; the name is lowered
 * and mapped to an XmlEncoding. Code page 949 is converted to UTF-8 before parsing, the other
 * encodings are left to pugixml, and an unknown name ends the load before any parsing.
 */
#include "platform/net/soap_xml.h"

#include "platform/net/wire_text.h"

#include <cctype>

namespace qb::net::detail {

namespace {

enum class XmlEncoding { Auto, Utf8, Latin1, Cp949, Unknown };

// The cast matters: tolower is undefined for a negative char, which bytes of 0x80 and above can
// be.
std::string xmlLowered(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Where the value of "name = value" in `text` starts, past the blanks around
// the "="; npos without one.
size_t xmlValueAfter(std::string_view text, std::string_view name) {
    size_t at = text.find(name);
    if (at == std::string_view::npos) return at;
    at += name.size();
    const auto skipBlanks = [&] {
        while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
            ++at;
    };
    skipBlanks();
    if (at >= text.size() || text[at] != '=') return std::string_view::npos;
    ++at;
    skipBlanks();
    return at;
}

// The encoding named in the XML declaration at the start; Auto without one.
std::string xmlDeclaredEncoding(std::string_view bytes) {
    if (bytes.substr(0, 5) != "<?xml") return {};
    // The search stops at the end of the declaration, so an "encoding" attribute further down in
    // the document is not taken for it.
    const size_t end = bytes.find("?>");
    const std::string_view decl = bytes.substr(0, end == std::string_view::npos ? bytes.size() : end);
    size_t at = xmlValueAfter(decl, "encoding");
    // The value must be quoted, and the same kind of quote must close it; otherwise the
    // declaration counts as naming no encoding.
    if (at >= decl.size() || (decl[at] != '"' && decl[at] != '\'')) return {};
    const char quote = decl[at++];
    const size_t close = decl.find(quote, at);
    if (close == std::string_view::npos) return {};
    return xmlLowered(decl.substr(at, close - at));
}

// "euc-kr" of "text/xml; charset=\"EUC-KR\""; empty without a charset.
std::string xmlCharsetOfContentType(std::string_view type) {
    // Lowering first lets "Charset=" match too, and gives the name in the lower case that
    // xmlEncodingNamed compares with.
    const std::string lowered = xmlLowered(type);
    size_t at = xmlValueAfter(lowered, "charset");
    if (at >= lowered.size()) return {};
    // The quotes are optional here: `charset=utf-8; x=1` ends at the ";" and gives "utf-8" just as
    // `charset="utf-8"` does.
    if (lowered[at] == '"') ++at;
    size_t end = at;
    while (end < lowered.size() && lowered[end] != ';' && lowered[end] != '"' &&
           !std::isspace(static_cast<unsigned char>(lowered[end])))
        ++end;
    return lowered.substr(at, end - at);
}

// Expects a name already in lower case. An empty name means Auto, while a name not listed here
// means Unknown, which loadXml refuses.
XmlEncoding xmlEncodingNamed(const std::string& name) {
    if (name.empty()) return XmlEncoding::Auto;
    if (name == "utf-8" || name == "utf8") return XmlEncoding::Utf8;
    // pugixml reads UTF-16 and UTF-32 by their byte patterns.
    if (name.rfind("utf-16", 0) == 0 || name.rfind("utf-32", 0) == 0) return XmlEncoding::Auto;
    // ASCII is a subset of Latin-1, so one reading serves both.
    if (name == "iso-8859-1" || name == "latin1" || name == "us-ascii" || name == "ascii")
        return XmlEncoding::Latin1;
    for (const char* korean :
         {"euc-kr", "euckr", "cp949", "ms949", "uhc", "windows-949", "x-windows-949", "ks_c_5601-1987",
          "ks_c_5601", "ksc5601", "korean", "csksc56011987", "iso-ir-149", "csueckr", "cseuckr"})
        if (name == korean) return XmlEncoding::Cp949;
    return XmlEncoding::Unknown;
}

// Recognizes the marks of UTF-8 and of UTF-16 in both byte orders; the little-endian UTF-32 mark
// also begins with FF FE and so passes. The size checks come first because `at` does not check its
// index.
bool xmlStartsWithBom(std::string_view b) {
    const auto at = [&](size_t i) { return static_cast<unsigned char>(b[i]); };
    if (b.size() >= 3 && at(0) == 0xEF && at(1) == 0xBB && at(2) == 0xBF) return true;
    return b.size() >= 2 && ((at(0) == 0xFE && at(1) == 0xFF) || (at(0) == 0xFF && at(1) == 0xFE));
}

} // namespace

bool loadXml(pugi::xml_document& doc, std::string_view bytes, std::string& why, std::string_view contentType) {
    XmlEncoding encoding = XmlEncoding::Auto;
    std::string name;
    // With a mark present, neither the declaration nor the content type is looked at, and pugixml
    // detects the encoding from the mark.
    if (!xmlStartsWithBom(bytes)) {
        name = xmlDeclaredEncoding(bytes);
        // A document silent about its encoding is in the one its reply names.
        if (name.empty()) name = xmlCharsetOfContentType(contentType);
        encoding = xmlEncodingNamed(name);
    }
    if (encoding == XmlEncoding::Unknown) {
        why = "읽을 수 없는 문자 인코딩입니다: " + name;
        return false;
    }
    pugi::xml_parse_result parsed;
    if (encoding == XmlEncoding::Cp949) {
        const std::string utf8 = fromWire(bytes, Charset::Cp949);
        // The declaration inside the converted text still names the Korean encoding, so UTF-8 is
        // stated outright. load_buffer makes its own copy, so `utf8` may go out of scope while
        // `doc` lives on.
        parsed = doc.load_buffer(utf8.data(), utf8.size(), pugi::parse_default, pugi::encoding_utf8);
    } else {
        const pugi::xml_encoding e = encoding == XmlEncoding::Utf8     ? pugi::encoding_utf8
                                     : encoding == XmlEncoding::Latin1 ? pugi::encoding_latin1
                                                                       : pugi::encoding_auto;
        parsed = doc.load_buffer(bytes.data(), bytes.size(), pugi::parse_default, e);
    }
    if (parsed) return true;
    why = std::string("XML이 아닙니다: ") + parsed.description();
    return false;
}

} // namespace qb::net::detail
