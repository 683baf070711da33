// Form posts and multipart posts: the exact bytes on the wire, what the
// server sees, and every failure ending in the caller's fall-back reply.
#include "platform/net/form_encoding.h"
#include "platform/net/multipart.h"

#include "common/fake_http_server.h"
#include "common/loopback.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

using namespace qb::net;
using qbtest::FakeHttpServer;
using qbtest::HttpReply;
using namespace std::chrono_literals;

namespace {

// One formBody case: fields and charset go in, body is the exact byte string expected, and what
// names the case in a failure.
struct BodyCase {
    const char* what;
    std::vector<FormField> fields;
    Charset charset;
    std::string body;
};

// Sets the address and the fields only; everything else keeps the defaults of FormPost, so the
// failure cases differ in nothing but their URL.
FormPost formTo(std::string url, std::vector<FormField> fields) {
    FormPost p;
    p.url = std::move(url);
    p.fields = std::move(fields);
    return p;
}

MultipartPost uploadTo(std::string url, MultipartPart part) {
    MultipartPost p;
    p.url = std::move(url);
    p.parts = {std::move(part)};
    return p;
}

} // namespace

TEST(FormBody, BytesOnTheWire) {
    // The third value of a field chooses the escaping. With true, the bytes go through the
    // encoder: 안 is BE C8 in CP949 and becomes %BE%C8, a blank becomes +. Without it, the bytes go
    // out as they are except & = + %, which would otherwise break the pairs apart. An empty value
    // drops the whole field with its separator, flagged or not, so sid is followed directly by
    // sRecv, and a form of empty fields gives an empty body.
    const BodyCase cases[] = {
        {"Hangul and a blank through the encoder",
         {{"sContent", "안녕 하세요", true}},
         Charset::Cp949,
         "sContent=%BE%C8%B3%E7+%C7%CF%BC%BC%BF%E4"},
        // 똠 is 8C 63: its second byte is the letter "c" and stays.
        {"extended syllable", {{"s", "똠", true}}, Charset::Cp949, "s=%8Cc"},
        {"kept characters", {{"s", "aZ09!$'()*-._@", true}}, Charset::Cp949, "s=aZ09!$'()*-._@"},
        {"everything else escaped upper-case",
         {{"d", "2025-03-01 09:30", true}, {"x", "~/:&=+%\n", true}},
         Charset::Cp949,
         "d=2025-03-01+09%3A30&x=%7E%2F%3A%26%3D%2B%25%0A"},
        {"raw values: only & = + % escaped",
         {{"sid", "kim"}, {"spw", "a&b=c+d%e"}, {"sRecv", "010-1234-5678|011"}},
         Charset::Cp949,
         "sid=kim&spw=a%26b%3Dc%2Bd%25e&sRecv=010-1234-5678|011"},
        {"raw Hangul goes as CP949 bytes", {{"n", "김철수"}}, Charset::Cp949, "n=\xB1\xE8\xC3\xB6\xBC\xF6"},
        {"empty values left out, order kept",
         {{"sid", "a"}, {"sTitle", ""}, {"sRecv", "1"}, {"dSendDate", "", true}, {"sKind", "SMS"}},
         Charset::Cp949,
         "sid=a&sRecv=1&sKind=SMS"},
        {"nothing at all", {{"a", ""}}, Charset::Cp949, ""},
        {"UTF-8 on the wire", {{"s", "똠 a", true}}, Charset::Utf8, "s=%EB%98%A0+a"},
    };
    for (const BodyCase& c : cases)
        EXPECT_EQ(formBody(c.fields, c.charset), c.body) << c.what;
}

TEST(FormPost, ServerSeesBodyHeadersAndReplyIsDecoded) {
    FakeHttpServer web;
    web.reply("/csmember/SendMsg_Proc.asp", {200, "-10|\xB1\xDD\xC1\xF6\xBE\xEE|0"}); // "-10|금지어|0"
    FormPost post;
    post.url = web.url("/csmember/SendMsg_Proc.asp");
    post.fields = {{"sid", "kim"}, {"spw", "p&w"}, {"sContent", "안녕 하세요", true}};
    const Outcome o = postForm(post, 5s);
    ASSERT_TRUE(o) << o.text;
    EXPECT_EQ(o.status, 200);
    // The reply arrived as CP949 bytes and is handed back as UTF-8, without the caller naming a
    // charset.
    EXPECT_EQ(o.body, "-10|금지어|0");

    const auto seen = web.requests("/csmember/SendMsg_Proc.asp");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "POST");
    // The & inside the password must arrive as %26, or the server would read a further field
    // called w.
    EXPECT_EQ(seen[0].body, "sid=kim&spw=p%26w&sContent=%BE%C8%B3%E7+%C7%CF%BC%BC%BF%E4");
    EXPECT_EQ(seen[0].header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(seen[0].header("User-Agent"),
              "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0; .NET CLR 2.0.50727; .NET CLR 1.1.4322)");
    // With Expect: 100-continue a client holds back the body until the server tells it to go on,
    // so the header must not be sent.
    EXPECT_EQ(seen[0].header("Expect"), "");
}

TEST(FormPost, FailuresGiveTheFallBackWithinTheTimeOut) {
    FakeHttpServer web;
    web.reply("/error", {500, "<html>Internal error</html>"});
    web.reply("/missing", {404, "not here"});
    web.reply("/stall", HttpReply::stalled());
    HttpReply moved{302, "<html>Object moved</html>", "text/html"};
    // The target has no reply set up here; the client has to stop at the 302 and report it rather
    // than go there.
    moved.location = web.url("/elsewhere");
    web.reply("/moved", moved);
    struct Case {
        const char* what;
        std::string url;
        NetError error;
        // The HTTP status, or 0 where no complete answer came: refused, unresolved, timed out, or
        // a URL that was rejected.
        long status;
    } cases[] = {
        {"a redirect, never read as the answer", web.url("/moved"), NetError::HttpStatus, 302},
        {"closed port", FakeHttpServer::refusedUrl("/x"), NetError::ConnectFailed, 0},
        {"unknown host", "http://nosuchhost.invalid/x", NetError::HostNotFound, 0},
        {"HTTP 500", web.url("/error"), NetError::HttpStatus, 500},
        {"HTTP 404", web.url("/missing"), NetError::HttpStatus, 404},
        {"stalled reply", web.url("/stall"), NetError::Timeout, 0},
        {"no host set", "", NetError::BadRequest, 0},
        {"not a web address", "ftp://127.0.0.1/x", NetError::BadRequest, 0},
    };
    for (const Case& c : cases) {
        const auto start = std::chrono::steady_clock::now();
        const Outcome o = postForm(formTo(c.url, {{"a", "1"}}), 700ms);
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_FALSE(o) << c.what;
        EXPECT_EQ(o.error, c.error) << c.what << ": " << o.text;
        EXPECT_EQ(o.status, c.status) << c.what;
        EXPECT_FALSE(o.text.empty()) << c.what;
        // The stalled server uses up the 700 ms; the rest of the 3 s is slack for a busy machine.
        EXPECT_LT(took, 3s) << c.what;
        // The fall-back wins even when a body came along: for /error the outcome holds the HTML
        // page, yet the caller gets its own reply string.
        EXPECT_EQ(replyOr(o, "-21|접속오류|0"), "-21|접속오류|0") << c.what;
    }
    // The error page still travels with the failure.
    EXPECT_EQ(postForm(formTo(web.url("/error"), {}), 2s).body, "<html>Internal error</html>");
}

TEST(Multipart, BodyBytesForAGivenBoundary) {
    // The explicit length 6 is needed because the data holds a zero byte; built from the literal
    // alone, the string would end after FF D8.
    const std::vector<MultipartPart> parts = {
        {"FILE", "my \"pic\".jpg", "application/unknown", std::string("\xFF\xD8\0x\r\n", 6)},
        {"note", "", "", "사과"},
    };
    // A quote in the file name becomes %22 so that it cannot end the quoted name. Data that ends
    // in a line break still gets the one that belongs to the boundary, hence two in a row after
    // the picture. A part without file name and type has neither a filename nor a Content-Type
    // line.
    EXPECT_EQ(multipartBody(parts, "BOUND"),
              "--BOUND\r\n"
              "Content-Disposition: form-data; name=\"FILE\"; filename=\"my %22pic%22.jpg\"\r\n"
              "Content-Type: application/unknown\r\n"
              "\r\n" +
                  std::string("\xFF\xD8\0x\r\n", 6) +
                  "\r\n"
                  "--BOUND\r\n"
                  "Content-Disposition: form-data; name=\"note\"\r\n"
                  "\r\n"
                  "사과\r\n"
                  "--BOUND--\r\n");
    // A boundary never occurs in the data it encloses.
    const std::string b = makeBoundary(parts);
    EXPECT_EQ(parts[0].data.find(b), std::string::npos);
    EXPECT_GE(b.size(), 20u);
}

TEST(Multipart, ServerReceivesTheFilePart) {
    FakeHttpServer web;
    web.reply("/csmember/csUpload.asp", {200, "1|250301093000.jpg"});
    qbtest::ScratchFolder dir;
    const std::string path = dir.path() + "/250301093000.jpg";
    // 22 bytes with zeros, line breaks and lines starting with two dashes, as a boundary does.
    // Cutting at any of these would shorten the picture and fail the comparison below.
    const std::string picture("\xFF\xD8\xFF\xE0\0\x10JFIF\0--\r\n--x\r\n\xFF\xD9", 22);
    // The unnamed stream is destroyed at the end of this statement, so the file is flushed and
    // closed before fromFile reads it.
    std::ofstream(path, std::ios::binary) << picture;

    const auto part = MultipartPart::fromFile("FILE", path, "application/unknown");
    ASSERT_TRUE(part);
    const Outcome o = postMultipart(uploadTo(web.url("/csmember/csUpload.asp"), *part), 5s);
    ASSERT_TRUE(o) << o.text;
    EXPECT_EQ(o.body, "1|250301093000.jpg");

    const auto seen = web.requests("/csmember/csUpload.asp");
    ASSERT_EQ(seen.size(), 1u);
    // rfind with position 0 matches only at the start; the boundary that follows differs from post
    // to post and is not compared.
    EXPECT_EQ(seen[0].header("Content-Type").rfind("multipart/form-data; boundary=", 0), 0u)
        << seen[0].header("Content-Type");
    const qbtest::RecordedPart* file = seen[0].part("FILE");
    ASSERT_NE(file, nullptr);
    // Only the last part of the path is sent, not the local folder.
    EXPECT_EQ(file->fileName, "250301093000.jpg");
    EXPECT_EQ(file->contentType, "application/unknown");
    EXPECT_EQ(file->data, picture);

    // A file that cannot be read gives no part at all, so an upload cannot go out with empty data
    // in its place.
    EXPECT_FALSE(MultipartPart::fromFile("FILE", dir.path() + "/none.jpg", "application/unknown"));
    // A refused upload is a failure like any other post.
    EXPECT_EQ(postMultipart(uploadTo(FakeHttpServer::refusedUrl("/up"), *part), 2s).error,
              NetError::ConnectFailed);
}
