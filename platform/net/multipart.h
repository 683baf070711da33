#pragma once
// multipart/form-data posts (a picture upload). The body is built here rather
// than by libcurl so that it is the same bytes every time for a given
// boundary, and a test can hold it against an exact copy.
//
//   auto part = MultipartPart::fromFile("FILE", "/path/a.jpg", "application/unknown");
//   if (!part) ...; // unreadable file
//   MultipartPost post{url, {*part}};
//   Outcome o = postMultipart(post, std::chrono::seconds(30));

#include "platform/net/outcome.h"
#include "platform/net/form_encoding.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qb::net {

struct MultipartPart {
    std::string name;        // the form field's name
    std::string fileName;    // UTF-8; empty: a plain field without filename
    std::string contentType; // empty: no Content-Type line for the part
    std::string data;        // the part's bytes as they are

    // A file part with the file's bytes and its name (without folders).
    // Empty when the file cannot be read.
    static std::optional<MultipartPart> fromFile(std::string name, const std::filesystem::path& file,
                                                 std::string contentType);
};

// The body for these parts with this boundary; names and file names in
// `charset`, a '"', CR or LF in them written as "%22", "%0D", "%0A" (as
// browsers do) so they cannot end the header line.
std::string multipartBody(const std::vector<MultipartPart>& parts, std::string_view boundary,
                          Charset charset = Charset::Cp949);
// A boundary that occurs in none of the parts' data.
std::string makeBoundary(const std::vector<MultipartPart>& parts);

struct MultipartPost {
    std::string url;
    std::vector<MultipartPart> parts;
    Charset charset = Charset::Cp949; // of names and file names, and of the reply
    std::string userAgent = kFormUserAgent;
};

// POST with content type "multipart/form-data; boundary=…" within `timeout`
// (the whole exchange). On success Outcome::body is the reply in UTF-8.
Outcome postMultipart(const MultipartPost& post, std::chrono::milliseconds timeout);

} // namespace qb::net
