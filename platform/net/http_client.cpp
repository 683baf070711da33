/*
 * Checks one request, sets it up on a libcurl handle, runs the exchange and turns the result into
 * an Outcome. The status then decides between success, a redirect to follow and a failure.
 * Following a redirect is a recursive call with a copy of the request, one redirect fewer and only
 * the time still left, so the chain ends by count or by clock.
 */
#include "platform/net/http_client.h"

#include "platform/net/curl_easy.h"

#include <cctype>

namespace qb::net {

namespace {

using Clock = std::chrono::steady_clock;

// "http" of "http://host/path", in lower case; empty without a scheme.
std::string httpSchemeOf(const std::string& url) {
    const size_t colon = url.find("://");
    std::string scheme = colon == std::string::npos ? std::string() : url.substr(0, colon);
    for (char& c : scheme)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return scheme;
}

// CR and LF would end a header line early and let a value add headers.
std::string headerValue(const std::string& value) {
    std::string out;
    out.reserve(value.size());
    for (char c : value)
        if (c != '\r' && c != '\n') out += c;
    return out;
}

} // namespace

Outcome sendHttp(const HttpRequest& request, std::chrono::milliseconds timeout) {
    // Taken before any work, so that a redirect can be charged for the time this hop used.
    const Clock::time_point start = Clock::now();
    const std::string peer = detail::peerOf(request.url);
    if (request.url.empty())
        return Outcome::failure(NetError::BadRequest, "요청을 만들 수 없습니다 (주소가 없습니다)");
    const bool post = request.method == "POST";
    if (!post && request.method != "GET")
        return Outcome::failure(NetError::BadRequest, "요청을 만들 수 없습니다 (" + request.method + ")");

    detail::Easy easy;
    CURL* c = easy.get();
    if (!c) return Outcome::failure(NetError::Transfer, "네트워크 라이브러리를 쓸 수 없습니다");
    curl_easy_setopt(c, CURLOPT_URL, request.url.c_str());
    // libcurl also speaks protocols such as file and ftp; an address naming one of these is
    // refused.
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    easy.limitTotal(timeout);

    detail::StringList headers;
    if (!request.contentType.empty()) headers.append("Content-Type: " + headerValue(request.contentType));
    // libcurl would wait for "100 Continue" before a larger body; the old
    // servers behind these services never send it.
    headers.append("Expect:");
    for (const auto& [name, value] : request.headers)
        headers.append(headerValue(name) + ": " + headerValue(value));
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    if (!request.userAgent.empty()) {
        const std::string agent = headerValue(request.userAgent);
        curl_easy_setopt(c, CURLOPT_USERAGENT, agent.c_str());
    }
    if (post) {
        curl_easy_setopt(c, CURLOPT_POST, 1L);
        // libcurl keeps this pointer without copying the bytes, so the body must stay unchanged
        // until perform() returns. The explicit size below lets the body hold zero bytes.
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, request.body.data());
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body.size()));
    } else {
        curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    }

    std::string reply;
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, detail::appendToString);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &reply);

    Outcome o = easy.perform(peer);
    // Moved before the status is judged, so a failure keeps the page as well.
    o.body = std::move(reply);
    if (const char* type = nullptr; curl_easy_getinfo(c, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type)
        o.contentType = type;
    if (o.ok() && o.status >= 300 && o.status < 400) {
        const char* location = nullptr;
        curl_easy_getinfo(c, CURLINFO_REDIRECT_URL, &location);
        const std::string to = location ? location : "";
        // With a time-out of 10000 ms and 4000 ms used, the next hop gets 6000 ms.
        const auto left =
            timeout - std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
        // A change from https to http, a missing target or a used-up count falls through to the
        // failure below.
        if (request.redirects > 0 && !to.empty() && httpSchemeOf(to) == httpSchemeOf(request.url)) {
            if (left.count() <= 0)
                return Outcome::failure(NetError::Timeout,
                                        detail::failureText(NetError::Timeout, peer, {}, timeout));
            HttpRequest next = request;
            next.url = to;
            --next.redirects;
            return sendHttp(next, left);
        }
        o.error = NetError::HttpStatus;
        o.text = "서버가 다른 주소로 보냈습니다 (" + peer + ", HTTP " + std::to_string(o.status) +
                 (to.empty() ? std::string() : " → " + to) + ")";
        return o;
    }
    if (o.ok() && o.status >= 400) {
        o.error = NetError::HttpStatus;
        o.text = detail::failureText(o.error, peer, "HTTP " + std::to_string(o.status), timeout);
    }
    return o;
}

} // namespace qb::net
