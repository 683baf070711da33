/*
 * Wraps one libcurl handle and turns the result of a transfer into an Outcome. The constructor
 * sets the defaults; a caller then sets its options and one of the two limits and runs perform(),
 * which maps the CURLcode with errorFor() and words it with failureText(). The limits leave their
 * value in m_timeout, from where perform() takes the figure for a time-out message. reset() also
 * clears the limits, so they must be set again before the next transfer.
 */
#include "platform/net/curl_easy.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace qb::net::detail {

void initCurl() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

Easy::Easy() {
    initCurl();
    m_curl = curl_easy_init();
    setDefaults();
}

void Easy::reset() {
    if (!m_curl) return;
    curl_easy_reset(m_curl);
    setDefaults();
}

// curl_easy_reset drops these options as well, which is why the constructor and reset() both end
// here.
void Easy::setDefaults() {
    if (!m_curl) return;
    curl_easy_setopt(m_curl, CURLOPT_NOSIGNAL, 1L);
    // An empty string switches proxies off; with the option unset, libcurl would look at the proxy
    // environment variables.
    curl_easy_setopt(m_curl, CURLOPT_PROXY, "");
    curl_easy_setopt(m_curl, CURLOPT_ERRORBUFFER, m_error);
}

Easy::~Easy() {
    if (m_curl) curl_easy_cleanup(m_curl);
}

void Easy::limitTotal(std::chrono::milliseconds timeout) {
    // At least 1 ms, since libcurl takes 0 as no limit or as its own default.
    m_timeout = std::max(timeout, std::chrono::milliseconds(1));
    curl_easy_setopt(m_curl, CURLOPT_CONNECTTIMEOUT_MS, long(m_timeout.count()));
    curl_easy_setopt(m_curl, CURLOPT_TIMEOUT_MS, long(m_timeout.count()));
}

// The time-out in whole seconds is rounded up: 1500 ms gives (1500 + 999) / 1000 = 2, and 1 ms
// gives 1.
void Easy::limitIdle(std::chrono::milliseconds timeout) {
    m_timeout = std::max(timeout, std::chrono::milliseconds(1));
    // libcurl counts these two in whole seconds: round up, never 0 (= none).
    const long seconds = long((m_timeout.count() + 999) / 1000);
    curl_easy_setopt(m_curl, CURLOPT_CONNECTTIMEOUT_MS, long(m_timeout.count()));
    curl_easy_setopt(m_curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, seconds);
    // Together with the next option: under 1 byte per second for that many seconds ends the
    // transfer as timed out.
    curl_easy_setopt(m_curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(m_curl, CURLOPT_LOW_SPEED_TIME, seconds);
    curl_easy_setopt(m_curl, CURLOPT_ACCEPTTIMEOUT_MS, long(m_timeout.count()));
}

Outcome Easy::perform(const std::string& peer) {
    if (!m_curl) return Outcome::failure(NetError::Transfer, "네트워크 라이브러리를 쓸 수 없습니다");
    // libcurl may fail without writing to the buffer; the text of an earlier transfer would then
    // be shown for this one.
    m_error[0] = '\0';
    const CURLcode rc = curl_easy_perform(m_curl);
    Outcome o;
    // Read before the result is looked at, so a failed transfer also carries the last code the
    // server sent.
    o.status = responseCode();
    if (rc == CURLE_OK) return o;
    o.error = errorFor(rc);
    o.text = failureText(o.error, peer, m_error[0] ? m_error : curl_easy_strerror(rc), m_timeout);
    return o;
}

long Easy::responseCode() const {
    long code = 0;
    if (m_curl) curl_easy_getinfo(m_curl, CURLINFO_RESPONSE_CODE, &code);
    return code;
}

NetError errorFor(CURLcode code) {
    switch (code) {
    case CURLE_OK:
        return NetError::None;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
    case CURLE_READ_ERROR:
        return NetError::BadRequest;
    case CURLE_COULDNT_RESOLVE_HOST:
        return NetError::HostNotFound;
    case CURLE_COULDNT_CONNECT:
        return NetError::ConnectFailed;
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_FTP_ACCEPT_TIMEOUT:
        return NetError::Timeout;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_USE_SSL_FAILED:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
        return NetError::Tls;
    case CURLE_LOGIN_DENIED:
    case CURLE_AUTH_ERROR:
        return NetError::LoginRefused;
    // CURLE_WRITE_ERROR lands here too, the result when appendToString() refuses a block.
    default:
        return NetError::Transfer;
    }
}

// Builds "words: peer (detail)", leaving out an empty peer or detail. The time-out is used in the
// Timeout case alone: 1500 ms reads as 1.5 seconds.
std::string failureText(NetError error, const std::string& peer, const std::string& detail,
                        std::chrono::milliseconds timeout) {
    std::string words;
    switch (error) {
    case NetError::None:
        return {};
    case NetError::BadRequest:
        words = "요청을 만들 수 없습니다";
        break;
    case NetError::HostNotFound:
        words = "서버를 찾을 수 없습니다";
        break;
    case NetError::ConnectFailed:
        words = "서버에 연결할 수 없습니다";
        break;
    case NetError::Timeout: {
        char buf[64];
        std::snprintf(buf, sizeof buf, "제한 시간(%.1f초) 안에 응답이 없습니다",
                      double(timeout.count()) / 1000.0);
        words = buf;
        break;
    }
    case NetError::Tls:
        words = "보안 연결(TLS)을 맺을 수 없습니다";
        break;
    case NetError::LoginRefused:
        words = "로그인이 거부되었습니다";
        break;
    case NetError::AddressRefused:
        words = "메일 주소가 거부되었습니다";
        break;
    case NetError::HttpStatus:
        words = "서버가 오류로 응답했습니다";
        break;
    case NetError::Transfer:
        words = "전송 중 오류가 났습니다";
        break;
    case NetError::SoapFault:
        words = "서비스가 오류로 응답했습니다";
        break;
    case NetError::BadReply:
        words = "서버의 응답을 읽을 수 없습니다";
        break;
    case NetError::BadDescription:
        words = "서비스 설명을 읽을 수 없습니다";
        break;
    }
    std::string text = words;
    if (!peer.empty()) text += ": " + peer;
    if (!detail.empty()) text += " (" + detail + ")";
    return text;
}

size_t appendToString(char* data, size_t size, size_t count, void* target) {
    auto* out = static_cast<std::string*>(target);
    const size_t n = size * count;
    // Returning fewer bytes than were delivered makes libcurl stop the transfer. The refused block
    // is not appended at all; a reply of exactly kMaxReply bytes still passes.
    if (out->size() + n > kMaxReply) return 0;
    out->append(data, n);
    return n;
}

std::string peerOf(const std::string& url) {
    CURLU* u = curl_url();
    std::string peer = url;
    if (u && curl_url_set(u, CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK) {
        char* host = nullptr;
        char* port = nullptr;
        if (curl_url_get(u, CURLUPART_HOST, &host, 0) == CURLUE_OK) {
            peer = host;
            if (curl_url_get(u, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK)
                peer += std::string(":") + port;
        }
        curl_free(host);
        curl_free(port);
    }
    curl_url_cleanup(u);
    return peer;
}

} // namespace qb::net::detail
