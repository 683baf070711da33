/*
 * Turns form fields and files into one multipart body held in memory and posts it through
 * sendHttp. The boundary is drawn first, against the data of the same parts, because the
 * Content-Type header and the body must both carry it. Names are converted to the post's charset
 * on the way out and a successful reply is converted back, while part data goes out untouched.
 */
#include "platform/net/multipart.h"

#include "platform/net/http_client.h"

#include <fstream>
#include <iterator>
#include <random>

namespace qb::net {

namespace {

// Escaping follows the conversion and works on single bytes. That holds for CP949 too, whose
// second bytes start at 0x41 and so never look like a quote or a line break.
std::string quotedParameter(std::string_view utf8, Charset charset) {
    std::string out;
    for (char c : toWire(utf8, charset)) {
        if (c == '"')
            out += "%22";
        else if (c == '\r')
            out += "%0D";
        else if (c == '\n')
            out += "%0A";
        else
            out += c;
    }
    return out;
}

} // namespace

std::optional<MultipartPart> MultipartPart::fromFile(std::string name, const std::filesystem::path& file,
                                                     std::string contentType) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    MultipartPart p;
    p.data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    p.name = std::move(name);
    // u8string() gives UTF-8 whatever the platform's narrow encoding is; its characters are copied
    // one by one into the plain string.
    const std::u8string fileName = file.filename().u8string();
    p.fileName.assign(fileName.begin(), fileName.end());
    p.contentType = std::move(contentType);
    return p;
}

std::string multipartBody(const std::vector<MultipartPart>& parts, std::string_view boundary,
                          Charset charset) {
    std::string body;
    for (const MultipartPart& p : parts) {
        body += "--";
        body += boundary;
        body += "\r\nContent-Disposition: form-data; name=\"" + quotedParameter(p.name, charset) + '"';
        if (!p.fileName.empty()) body += "; filename=\"" + quotedParameter(p.fileName, charset) + '"';
        body += "\r\n";
        if (!p.contentType.empty())
            body += "Content-Type: " + quotedParameter(p.contentType, Charset::Utf8) + "\r\n";
        // This empty line ends the part's headers and is needed even when there is no Content-Type
        // line.
        body += "\r\n";
        body += p.data;
        body += "\r\n";
    }
    // The trailing "--" marks the end of the whole body; with no parts, this line is all there is.
    body += "--";
    body += boundary;
    body += "--\r\n";
    return body;
}

std::string makeBoundary(const std::vector<MultipartPart>& parts) {
    static const char digits[] = "0123456789abcdef";
    std::random_device seed;
    std::mt19937_64 random(seed());
    // A boundary found inside a part's data would cut that part short at the server, so a new one
    // is drawn until none contains it.
    for (;;) {
        std::string b = "----------qbform";
        for (int i = 0; i < 24; ++i)
            b += digits[random() % 16];
        bool clash = false;
        for (const MultipartPart& p : parts)
            if (p.data.find(b) != std::string::npos) clash = true;
        if (!clash) return b;
    }
}

Outcome postMultipart(const MultipartPost& post, std::chrono::milliseconds timeout) {
    const std::string boundary = makeBoundary(post.parts);
    HttpRequest r;
    r.url = post.url;
    r.contentType = "multipart/form-data; boundary=" + boundary;
    r.userAgent = post.userAgent;
    r.body = multipartBody(post.parts, boundary, post.charset);
    Outcome o = sendHttp(r, timeout);
    // A failed reply keeps its raw bytes, unconverted.
    if (o.ok()) o.body = fromWire(o.body, post.charset);
    return o;
}

} // namespace qb::net
