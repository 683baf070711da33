/*
 * Runs an httplib server on a thread of its own and answers each GET, POST, PUT or DELETE from a
 * table of scripted handlers. The constructor binds the port, starts the thread and waits for the
 * server to run; from then on a request is copied into the log, matched to a route, and its
 * handler's reply is sent, perhaps after a wait. The routes, the log and the stopping flag are
 * shared between the test's thread and the server's, so one mutex guards them. Stopping wakes the
 * waiting replies before it joins the thread.
 */
#include "common/fake_http_server.h"

#include "common/loopback.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

namespace qbtest {

namespace {

// The sizes are compared first because std::equal reads as many characters of `b` as `a` has. The
// casts matter too: std::tolower is undefined for a negative char.
bool sameText(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// A stalled reply waits at most this long even if nobody stops the server.
constexpr std::chrono::seconds kStallCap(60);

} // namespace

std::string RecordedRequest::header(const std::string& name) const {
    for (const auto& [key, value] : headers)
        if (sameText(key, name)) return value;
    return {};
}

const RecordedPart* RecordedRequest::part(const std::string& name) const {
    for (const RecordedPart& p : parts)
        if (p.name == name) return &p;
    return nullptr;
}

struct FakeHttpServer::State {
    httplib::Server server;
    std::thread thread;
    int port = 0;
    mutable std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
    std::map<std::string, Handler> routes;
    std::vector<RecordedRequest> log;

    void serve(const httplib::Request& req, httplib::Response& res) {
        RecordedRequest r;
        r.method = req.method;
        r.path = req.path;
        r.target = req.target;
        for (const auto& [key, value] : req.headers)
            r.headers.emplace_back(key, value);
        r.body = req.body;
        for (const auto& [name, file] : req.files)
            r.parts.push_back({file.name, file.filename, file.content_type, file.content});
        Handler handler;
        {
            // The lock covers only the logging and the lookup. The handler is copied out and runs
            // unlocked, so it may itself call requests() or reply() without a deadlock, and
            // replacing its route meanwhile does not disturb it.
            std::lock_guard<std::mutex> lock(mutex);
            log.push_back(r);
            auto it = routes.find(r.method + " " + r.path);
            if (it == routes.end()) it = routes.find(r.path);
            if (it != routes.end()) handler = it->second;
        }
        HttpReply reply = handler ? handler(r) : HttpReply{404, "not scripted: " + r.path};
        if (reply.stall || reply.delay.count() > 0) {
            std::unique_lock<std::mutex> lock(mutex);
            const auto limit = reply.stall ? std::chrono::milliseconds(kStallCap) : reply.delay;
            // The wait gives up the mutex while it sleeps, so other requests go on. With a delay
            // of 200 ms the reply goes out after that time, or at once when the server stops.
            wake.wait_for(lock, limit, [&] { return stopping; });
            if (reply.stall) {
                // Nothing useful goes back; the client has long given up.
                res.status = 503;
                return;
            }
        }
        res.status = reply.status;
        if (!reply.location.empty()) res.set_header("Location", reply.location);
        res.set_content(reply.body, reply.contentType.c_str());
    }
};

FakeHttpServer::FakeHttpServer() : m(std::make_unique<State>()) {
    const auto serve = [this](const httplib::Request& req, httplib::Response& res) { m->serve(req, res); };
    m->server.Get(".*", serve);
    m->server.Post(".*", serve);
    m->server.Put(".*", serve);
    m->server.Delete(".*", serve);
    m->port = m->server.bind_to_any_port("127.0.0.1");
    m->thread = std::thread([this] { m->server.listen_after_bind(); });
    // Bounded, so the constructor returns after 10 seconds even when the server never comes up.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!m->server.is_running() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

FakeHttpServer::~FakeHttpServer() {
    stop();
}

void FakeHttpServer::stop() {
    {
        // Set under the mutex, so a reply about to wait either sees the flag or gets the
        // notification. This comes before the join, since the listening thread ends only after its
        // running requests do.
        std::lock_guard<std::mutex> lock(m->mutex);
        m->stopping = true;
    }
    m->wake.notify_all();
    m->server.stop();
    if (m->thread.joinable()) m->thread.join();
}

int FakeHttpServer::port() const {
    return m->port;
}

std::string FakeHttpServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(m->port) + path;
}

std::string FakeHttpServer::refusedUrl(const std::string& path) {
    return "http://127.0.0.1:" + std::to_string(unusedPort()) + path;
}

void FakeHttpServer::reply(const std::string& route, HttpReply reply) {
    handle(route, [reply](const RecordedRequest&) { return reply; });
}

void FakeHttpServer::handle(const std::string& route, Handler handler) {
    std::lock_guard<std::mutex> lock(m->mutex);
    m->routes[route] = std::move(handler);
}

std::vector<RecordedRequest> FakeHttpServer::requests() const {
    std::lock_guard<std::mutex> lock(m->mutex);
    return m->log;
}

std::vector<RecordedRequest> FakeHttpServer::requests(const std::string& path) const {
    std::vector<RecordedRequest> out;
    // requests() returns a copy of the log, so moving the entries out of it leaves the log whole.
    for (RecordedRequest& r : requests())
        if (r.path == path) out.push_back(std::move(r));
    return out;
}

void FakeHttpServer::clearRequests() {
    std::lock_guard<std::mutex> lock(m->mutex);
    m->log.clear();
}

} // namespace qbtest
