/*
 * Runs FTP commands and uploads on one libcurl handle kept in the Session, so that calls in a row
 * can share a control connection. connect(), quoted() and store() each create the Session if there
 * is none, call prepare() and only then set their own options, because prepare() resets the
 * handle. makeDirectory() and size() go through quoted(), which picks the command's own answer out
 * of the collected server lines. After close() the next call starts a new Session.
 */
#include "platform/net/ftp_client.h"

#include "platform/net/curl_easy.h"

#include <fstream>
#include <vector>

namespace qb::net {

struct FtpClient::Session {
    detail::Easy easy;
};

namespace {

// A path for the URL: every byte but unreserved ones and "/" escaped; a
// leading "/" escaped too, which tells libcurl the path starts at the root.
std::string urlPath(const std::string& path) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (size_t i = 0; i < path.size(); ++i) {
        const auto c = static_cast<unsigned char>(path[i]);
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        // "/a b" becomes "%2Fa%20b", while "a/b" stays as it is.
        if (unreserved || (c == '/' && i > 0)) {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0x0F];
        }
    }
    return out;
}

// FTP commands end at a line break, so a text containing one would reach the server as two
// commands.
bool hasLineBreak(const std::string& s) {
    return s.find_first_of("\r\n") != std::string::npos;
}

// Header callback: libcurl hands over one server line per call. The line end is cut off for the
// comparison in quoted(), but the full size is returned, as anything less would fail the transfer.
size_t collectLines(char* data, size_t size, size_t count, void* target) {
    auto* lines = static_cast<std::vector<std::string>*>(target);
    std::string line(data, size * count);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    lines->push_back(std::move(line));
    return size * count;
}

size_t readStream(char* buffer, size_t size, size_t count, void* source) {
    auto* in = static_cast<std::ifstream*>(source);
    in->read(buffer, std::streamsize(size * count));
    // Reaching the end of the file sets failbit, not badbit: the last short block is still
    // delivered, and the following read returns 0, which ends the upload.
    if (in->bad()) return CURL_READFUNC_ABORT;
    return size_t(in->gcount());
}

} // namespace

FtpClient::FtpClient(FtpAccount account, std::chrono::milliseconds timeout)
    : m_account(std::move(account)), m_timeout(timeout) {}

FtpClient::~FtpClient() = default;

void FtpClient::close() {
    // Destroys the Easy, whose curl_easy_cleanup also closes the connection.
    m_session.reset();
}

std::string FtpClient::peer() const {
    return m_account.host + ":" + std::to_string(m_account.port);
}

std::string FtpClient::url(const std::string& remotePath) const {
    const bool v6 = m_account.host.find(':') != std::string::npos;
    const std::string host = v6 ? "[" + m_account.host + "]" : m_account.host;
    return "ftp://" + host + ":" + std::to_string(m_account.port) + "/" + urlPath(remotePath);
}

namespace {

// Options every command of the session starts from.
Outcome prepare(detail::Easy& easy, const FtpAccount& account, const std::string& url,
                std::chrono::milliseconds timeout) {
    if (!easy.valid()) return Outcome::failure(NetError::Transfer, "네트워크 라이브러리를 쓸 수 없습니다");
    if (account.host.empty() || hasLineBreak(account.host) || hasLineBreak(account.user) ||
        hasLineBreak(account.password))
        return Outcome::failure(NetError::BadRequest,
                                "요청을 만들 수 없습니다 (FTP 서버 주소나 계정이 잘못되었습니다)");
    // Drops what the previous call set, such as the upload mode of store() or the pointers to the
    // local command list and lines of quoted(), which are gone by now.
    easy.reset();
    CURL* c = easy.get();
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(c, CURLOPT_USERNAME, account.user.c_str());
    curl_easy_setopt(c, CURLOPT_PASSWORD, account.password.c_str());
    // The path as given goes into each command; no walking of folders.
    curl_easy_setopt(c, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_NOCWD));
    if (account.mode == FtpMode::Active) {
        // Active mode, where the server connects back to us: "-" offers this machine's default
        // address, and with EPRT off it is announced by PORT.
        curl_easy_setopt(c, CURLOPT_FTPPORT, "-");
        curl_easy_setopt(c, CURLOPT_FTP_USE_EPRT, 0L);
    }
    easy.limitIdle(timeout);
    return {};
}

} // namespace

Outcome FtpClient::connect() {
    if (!m_session) m_session = std::make_unique<Session>();
    detail::Easy& easy = m_session->easy;
    if (Outcome o = prepare(easy, m_account, url(""), m_timeout); !o) return o;
    // Without a body the transfer logs in but fetches no listing.
    curl_easy_setopt(easy.get(), CURLOPT_NOBODY, 1L);
    return easy.perform(peer());
}

Outcome FtpClient::quoted(const std::string& command, const std::string& expectCode, std::string* lastReply) {
    if (hasLineBreak(command))
        return Outcome::failure(NetError::BadRequest, "요청을 만들 수 없습니다 (경로에 줄바꿈이 있습니다)");
    if (!m_session) m_session = std::make_unique<Session>();
    detail::Easy& easy = m_session->easy;
    if (Outcome o = prepare(easy, m_account, url(""), m_timeout); !o) return o;
    CURL* c = easy.get();
    // libcurl keeps the pointer to this list and does not copy it, so the list must live until
    // perform() has returned.
    detail::StringList commands;
    // The answer to SIZE depends on the transfer type, and some servers refuse it in ASCII mode.
    commands.append("TYPE I");
    commands.append(command);
    std::vector<std::string> lines;
    curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(c, CURLOPT_QUOTE, commands.get());
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, collectLines);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &lines);
    Outcome o = easy.perform(peer());
    // The command's own answer: libcurl may add commands of its own after it.
    if (lastReply && !lines.empty()) {
        *lastReply = lines.back();
        // The blank matters: "213-" would be an inner line of a multi-line reply. The search runs
        // from the end, past later answers: with "230 ok", "213 1024", "200 ok" it finds "213
        // 1024". Without a match the last line stays.
        const std::string code = expectCode + " ";
        for (auto it = lines.rbegin(); it != lines.rend(); ++it)
            if (it->compare(0, code.size(), code) == 0) {
                *lastReply = *it;
                break;
            }
    }
    return o;
}

Outcome FtpClient::makeDirectory(const std::string& remotePath) {
    // Passes no reply string, so success is what perform() reports; libcurl fails a quoted command
    // answered with 400 or above.
    return quoted("MKD " + remotePath, "257", nullptr);
}

FtpSize FtpClient::size(const std::string& remotePath) {
    FtpSize s;
    std::string reply;
    s.outcome = quoted("SIZE " + remotePath, "213", &reply);
    if (!s.outcome) return s;
    // "213 <bytes>"
    if (reply.size() > 4 && reply.compare(0, 4, "213 ") == 0) {
        // "213 1024" gives 1024. stoll throws on text that is no number or does not fit; that and
        // a negative number end as BadReply below, with the reply as detail.
        try {
            const long long n = std::stoll(reply.substr(4));
            if (n >= 0) {
                s.bytes = n;
                return s;
            }
        } catch (const std::exception&) {
        }
    }
    s.outcome = Outcome::failure(NetError::BadReply,
                                 detail::failureText(NetError::BadReply, peer(), reply, m_timeout));
    return s;
}

Outcome FtpClient::store(const std::filesystem::path& localFile, const std::string& remotePath) {
    // libcurl reads from this stream during perform(), so it must stay open until then. An
    // unreadable file is reported before the server is contacted.
    std::ifstream in(localFile, std::ios::binary);
    std::error_code ec;
    const auto bytes = std::filesystem::file_size(localFile, ec);
    if (!in || ec) {
        const std::u8string name = localFile.u8string();
        return Outcome::failure(NetError::BadRequest,
                                "파일을 읽을 수 없습니다: " + std::string(name.begin(), name.end()));
    }
    if (hasLineBreak(remotePath))
        return Outcome::failure(NetError::BadRequest, "요청을 만들 수 없습니다 (경로에 줄바꿈이 있습니다)");
    if (!m_session) m_session = std::make_unique<Session>();
    detail::Easy& easy = m_session->easy;
    if (Outcome o = prepare(easy, m_account, url(remotePath), m_timeout); !o) return o;
    CURL* c = easy.get();
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, readStream);
    curl_easy_setopt(c, CURLOPT_READDATA, &in);
    // With the size announced, a file that turns out shorter during the upload ends as an error
    // and not as a complete transfer.
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(bytes));
    return easy.perform(peer());
}

} // namespace qb::net
