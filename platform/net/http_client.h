#pragma once
// One HTTP or HTTPS request on libcurl, bounded by the caller's time-out.
// No proxy is used, and a status of 400 or more is a failure
// (NetError::HttpStatus) that still carries the page the server sent. A
// redirect (status 300 to 399) is followed only as far as the request allows
// and only to an address of the same scheme, the request repeated as it was;
// any other is a failure (NetError::HttpStatus) that names where it pointed,
// never a reply read as the answer.
//
//   HttpRequest r;
//   r.url = "http://host/path";
//   r.contentType = "text/xml; charset=utf-8";
//   r.body = ...;
//   Outcome o = sendHttp(r, std::chrono::seconds(10));
//   if (o) use(o.body);

#include "platform/net/outcome.h"

#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace qb::net {

struct HttpRequest {
    std::string method = "POST"; // "GET" or "POST"
    std::string url;
    std::string contentType;                                  // of the body; empty: no Content-Type header
    std::string userAgent;                                    // empty: no User-Agent header
    std::vector<std::pair<std::string, std::string>> headers; // further headers, in order
    std::string body;                                         // sent with POST as it is
    int redirects = 0;                                        // redirects followed at most
};

// The whole exchange, from connecting to the last byte of the reply, within
// `timeout`. Outcome::body holds the reply's bytes, Outcome::status the HTTP
// status.
Outcome sendHttp(const HttpRequest& request, std::chrono::milliseconds timeout);

} // namespace qb::net
