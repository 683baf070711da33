#pragma once
// Web form posts as the shops' services expect them: "name=value" pairs in
// the caller's order, joined with "&", a pair with an empty value left out,
// values in code page 949 (or UTF-8) on the wire.
//
// A value marked `encoded` goes through the per-byte encoder the services
// decode: ASCII letters, digits and ! $ ' ( ) * - . _ @ stay, a blank becomes
// "+", every other byte "%XX" with upper-case digits. Other values go as they
// are, except that "&", "=", "+" and "%" are always escaped ("%26", "%3D",
// "%2B", "%25"): one of them in a password would otherwise cut the body or
// change the value.
//
//   FormPost post;
//   post.url = host + "/path";
//   post.fields = {{"sid", id}, {"spw", pw}, {"sContent", text, true}};
//   std::string reply = replyOr(postForm(post, std::chrono::seconds(10)), "-21|접속오류|0");

#include "platform/net/outcome.h"
#include "platform/net/wire_text.h"

#include <chrono>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qb::net {

struct FormField {
    std::string name;
    std::string value;    // UTF-8
    bool encoded = false; // through the per-byte encoder, else escaped as said above
};

// The per-byte encoder over bytes already in the wire charset.
std::string urlEncodeBytes(std::string_view bytes);
// "&", "=", "+" and "%" escaped, every other byte as it is.
std::string escapeRaw(std::string_view bytes);
// The body of a form post: values converted to `charset`, then as above.
std::string formBody(const std::vector<FormField>& fields, Charset charset = Charset::Cp949);

// What the services' form posts send besides the body.
inline constexpr const char* kFormContentType = "application/x-www-form-urlencoded";
inline constexpr const char* kFormUserAgent =
    "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0; .NET CLR 2.0.50727; .NET CLR 1.1.4322)";

struct FormPost {
    std::string url;
    std::vector<FormField> fields;
    Charset charset = Charset::Cp949; // of the values, and of the reply
    std::string userAgent = kFormUserAgent;
    std::vector<std::pair<std::string, std::string>> headers; // further headers
};

// POST with content type kFormContentType within `timeout` (the whole
// exchange). On success Outcome::body is the reply converted to UTF-8.
Outcome postForm(const FormPost& post, std::chrono::milliseconds timeout);

} // namespace qb::net
