#pragma once
// A scripted web server on 127.0.0.1 inside the test process (cpp-httplib),
// for the clients of platform/net and the links built on them.
//
//   FakeHttpServer web;                                   // listening on a free port
//   web.reply("/csmember/Login_proc.asp", {200, "1|C0001"});
//   web.reply("GET /TI.asmx", {200, wsdl, "text/xml"});  // one method only
//   web.handle("/TI.asmx", [](const RecordedRequest& r) { return HttpReply{500, fault}; });
//   web.reply("/slow", HttpReply::stalled());             // never answers
//   … web.url("/csmember/Login_proc.asp") …
//   web.requests()[0].body                               // recorded, in order
//
// Paths are matched without the query; a method-qualified route ("GET /x")
// wins over the bare path. An unscripted path answers 404. A refused
// connection: FakeHttpServer::refusedUrl(), or stop(). A stalled reply is
// released when the server stops, so the test never waits for it.
//
// Every request is recorded: method, path, query, headers, the raw body, and
// for multipart/form-data the parts (cpp-httplib takes such a body apart
// itself, so `body` stays empty for them).

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace qbtest {

struct RecordedPart {
    std::string name;
    std::string fileName;
    std::string contentType;
    std::string data;
};

struct RecordedRequest {
    std::string method;
    std::string path;   // without the query
    std::string target; // as sent: path and query
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    std::vector<RecordedPart> parts;

    // The first header of that name (any case); "" when none.
    std::string header(const std::string& name) const;
    const RecordedPart* part(const std::string& name) const;
};

struct HttpReply {
    int status = 200;
    std::string body;
    std::string contentType = "text/plain";
    std::chrono::milliseconds delay{0}; // wait before answering
    bool stall = false;                 // never answer (until the server stops)
    std::string location{};             // a redirect's Location header; empty: none

    static HttpReply stalled() {
        HttpReply r;
        r.stall = true;
        return r;
    }
};

class FakeHttpServer {
  public:
    using Handler = std::function<HttpReply(const RecordedRequest&)>;

    FakeHttpServer();
    ~FakeHttpServer();
    FakeHttpServer(const FakeHttpServer&) = delete;
    FakeHttpServer& operator=(const FakeHttpServer&) = delete;

    int port() const;
    // "http://127.0.0.1:PORT" + path.
    std::string url(const std::string& path = {}) const;
    // An address on a loopback port where nobody listens.
    static std::string refusedUrl(const std::string& path = {});

    // Scripts a route ("/path" or "METHOD /path"); a later call replaces it.
    void reply(const std::string& route, HttpReply reply);
    void handle(const std::string& route, Handler handler);

    std::vector<RecordedRequest> requests() const;
    std::vector<RecordedRequest> requests(const std::string& path) const;
    void clearRequests();

    // Stops listening; stalled replies are released. Later connections are
    // refused.
    void stop();

  private:
    struct State;
    std::unique_ptr<State> m;
};

} // namespace qbtest
