#pragma once
// What the clients of this layer share on libcurl: the library set up once
// for the whole program, one transfer handle with our defaults, and the
// translation of libcurl's result into an Outcome. Not for callers outside
// platform/net.

#include "platform/net/outcome.h"

#include <curl/curl.h>

#include <chrono>
#include <string>
#include <vector>

namespace qb::net::detail {

// curl_global_init, once per process, safe from any thread.
void initCurl();

// One libcurl handle with our defaults: no signals (calls may run on worker
// threads), no proxy from the environment (the shops' PCs talk straight to
// the hosts), libcurl's own error text kept.
class Easy {
  public:
    Easy();
    ~Easy();
    Easy(const Easy&) = delete;
    Easy& operator=(const Easy&) = delete;

    CURL* get() const { return m_curl; }
    // Every option back to our defaults; the live connection stays (an FTP
    // session goes on with its next command).
    void reset();
    bool valid() const { return m_curl != nullptr; }
    const char* errorText() const { return m_error; }

    // The call's time-out: the connection and the whole transfer.
    void limitTotal(std::chrono::milliseconds timeout);
    // For long transfers: the connection, every server answer, and a data
    // transfer that moves no byte, each bounded by the time-out (the whole
    // transfer is not, so a large file on a slow line still gets through).
    void limitIdle(std::chrono::milliseconds timeout);

    // Runs the transfer; on failure the Outcome says why in our words, with
    // `peer` (host and port, or an address) named in the text.
    Outcome perform(const std::string& peer);

    long responseCode() const;

  private:
    void setDefaults();

    CURL* m_curl = nullptr;
    char m_error[CURL_ERROR_SIZE] = {};
    std::chrono::milliseconds m_timeout{0};
};

// A libcurl string list that frees itself.
class StringList {
  public:
    StringList() = default;
    ~StringList() { curl_slist_free_all(m_list); }
    StringList(const StringList&) = delete;
    StringList& operator=(const StringList&) = delete;
    void append(const std::string& s) { m_list = curl_slist_append(m_list, s.c_str()); }
    curl_slist* get() const { return m_list; }

  private:
    curl_slist* m_list = nullptr;
};

// Our code for a libcurl result (the caller refines what it knows better).
NetError errorFor(CURLcode code);
// The text for a failure: our words, the peer, and libcurl's detail.
std::string failureText(NetError error, const std::string& peer, const std::string& detail,
                        std::chrono::milliseconds timeout);

// Appends everything libcurl delivers to a std::string, up to a cap (a
// runaway reply fails the transfer instead of eating the memory).
size_t appendToString(char* data, size_t size, size_t count, void* target);
inline constexpr size_t kMaxReply = 64u << 20;

// Host and port of a URL for messages ("host:port", or the URL itself).
std::string peerOf(const std::string& url);

} // namespace qb::net::detail
