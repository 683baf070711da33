/*
 * Builds the body of a web form post and sends it through sendHttp(). formBody() converts each
 * value to the wire charset first and escapes it afterwards, so the escapes stand for the bytes
 * sent, not for the UTF-8 ones. postForm() converts a successful reply back with the same charset
 * and returns a failed Outcome as it came.
 */
#include "platform/net/form_encoding.h"

#include "platform/net/http_client.h"

namespace qb::net {

namespace {

const char kHex[] = "0123456789ABCDEF";

void appendEscaped(std::string& out, unsigned char c) {
    // High half first: "+" is 0x2B, so the digits are 2 and B.
    out += '%';
    out += kHex[c >> 4];
    out += kHex[c & 0x0F];
}

bool keptByEncoder(unsigned char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
    switch (c) {
    case '!':
    case '$':
    case '\'':
    case '(':
    case ')':
    case '*':
    case '-':
    case '.':
    case '_':
    case '@':
        return true;
    default:
        return false;
    }
}

} // namespace

std::string urlEncodeBytes(std::string_view bytes) {
    std::string out;
    // Room for the worst case, each byte becoming "%XX".
    out.reserve(bytes.size() * 3);
    for (char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if (keptByEncoder(c))
            out += char(c);
        else if (c == ' ')
            out += '+';
        else
            appendEscaped(out, c);
    }
    return out;
}

std::string escapeRaw(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '&' || c == '=' || c == '+' || c == '%')
            appendEscaped(out, c);
        else
            out += char(c);
    }
    return out;
}

std::string formBody(const std::vector<FormField>& fields, Charset charset) {
    std::string body;
    for (const FormField& f : fields) {
        if (f.value.empty()) continue;
        const std::string wire = toWire(f.value, charset);
        // Tests the body, not the field's position: with an empty first value and "b" as "1" the
        // result is "b=1", without a leading "&".
        if (!body.empty()) body += '&';
        body += f.name;
        body += '=';
        body += f.encoded ? urlEncodeBytes(wire) : escapeRaw(wire);
    }
    return body;
}

Outcome postForm(const FormPost& post, std::chrono::milliseconds timeout) {
    HttpRequest r;
    r.url = post.url;
    r.contentType = kFormContentType;
    r.userAgent = post.userAgent;
    r.headers = post.headers;
    r.body = formBody(post.fields, post.charset);
    Outcome o = sendHttp(r, timeout);
    if (o.ok()) o.body = fromWire(o.body, post.charset);
    return o;
}

} // namespace qb::net
