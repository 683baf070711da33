/*
 * Sends one finished message with libcurl's easy interface and turns the result into an Outcome.
 * sendMail checks and cleans its input, sets up the handle and runs it once. During that run
 * libcurl calls back into readMessage for the message's bytes and into keepRefusal with the
 * server's lines. Both callbacks work on locals of sendMail, so these must stay alive until
 * perform returns. After a failure the reply code and libcurl's error text decide which NetError
 * and which wording the operator sees.
 */
#include "platform/net/smtp_client.h"

#include "platform/net/curl_easy.h"

#include <algorithm>
#include <cstring>

namespace qb::net {

namespace {

// The read position in a message that the caller still owns. pos never passes the message's size,
// so the subtraction in readMessage cannot wrap.
struct Reader {
    const std::string* data;
    size_t pos = 0;
};

// Hands over the next piece, at most size * count bytes; 0 tells libcurl that the message has
// ended. A message of 100 bytes read through a 64-byte buffer gives 64, then 36, then 0.
size_t readMessage(char* buffer, size_t size, size_t count, void* source) {
    auto* r = static_cast<Reader*>(source);
    const size_t n = std::min(size * count, r->data->size() - r->pos);
    std::memcpy(buffer, r->data->data() + r->pos, n);
    r->pos += n;
    return n;
}

// The server's last refusal (a 4xx or 5xx line), for the failure text; the
// goodbye after it says nothing.
int keepRefusal(CURL*, curl_infotype type, char* data, size_t size, void* target) {
    // Only lines received from the server count, and only by their first digit: "550 no such user"
    // is kept, "250 OK" and "221 Bye" leave the kept line as it was. A later refusal replaces an
    // earlier one.
    if (type != CURLINFO_HEADER_IN || size == 0 || (data[0] != '4' && data[0] != '5')) return 0;
    // libcurl does not end data with a null, so the length has to be given.
    std::string line(data, size);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    *static_cast<std::string*>(target) = line;
    return 0;
}

std::string plainAddress(const std::string& s) {
    std::string out;
    for (char c : s)
        if (c != '\r' && c != '\n' && c != '<' && c != '>') out += c;
    return out;
}

// A text shorter than the prefix is no match, since strncmp stops at its terminating null.
bool startsWith(const char* text, const char* prefix) {
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

} // namespace

Outcome sendMail(const SmtpAccount& account, const std::string& from, const std::string& to,
                 const std::string& message, std::chrono::milliseconds timeout) {
    const std::string peer = account.host + ":" + std::to_string(account.port);
    // The host is pasted into a URL below, where a slash would begin the path and a space or line
    // break would spoil it.
    if (account.host.empty() || account.host.find_first_of("\r\n/ ") != std::string::npos)
        return Outcome::failure(NetError::BadRequest,
                                "요청을 만들 수 없습니다 (메일 서버 이름이 잘못되었습니다)");
    const std::string sender = plainAddress(from);
    const std::string recipient = plainAddress(to);
    // Tested after the cleaning, so a recipient of "<>" counts as missing too. An empty sender is
    // let through.
    if (recipient.empty())
        return Outcome::failure(NetError::BadRequest, "요청을 만들 수 없습니다 (받는 주소가 없습니다)");

    detail::Easy easy;
    CURL* c = easy.get();
    if (!c) return Outcome::failure(NetError::Transfer, "네트워크 라이브러리를 쓸 수 없습니다");
    const std::string url =
        (account.port == 465 ? "smtps://" : "smtp://") + account.host + ":" + std::to_string(account.port);
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    if (account.port != 465) curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_TRY));
    if (!account.verifyTls) {
        curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 0L);
        curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 0L);
    }
    if (!account.user.empty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, account.user.c_str());
        curl_easy_setopt(c, CURLOPT_PASSWORD, account.password.c_str());
    }
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, sender.c_str());
    // libcurl copies string options but not this list, so rcpt must live until perform has
    // returned.
    detail::StringList rcpt;
    rcpt.append(recipient);
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, rcpt.get());
    Reader reader{&message};
    // Without the upload flag libcurl would not send a message at all but issue another SMTP
    // command for the recipient.
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, readMessage);
    curl_easy_setopt(c, CURLOPT_READDATA, &reader);
    // The option is variadic, so the size must be passed as exactly curl_off_t.
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(message.size()));
    // One connection per message: nothing is kept for the next one.
    curl_easy_setopt(c, CURLOPT_FORBID_REUSE, 1L);
    std::string serverLine;
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, keepRefusal);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, &serverLine);
    // libcurl calls the debug function only in verbose mode; without this line serverLine would
    // stay empty.
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
    easy.limitTotal(timeout);

    Outcome o = easy.perform(peer);
    if (o.ok()) return o;
    const char* what = easy.errorText();
    // Tested before the two prefixes: a server may answer 530 to MAIL FROM, which would otherwise
    // be reported as a refused sender. The prefixes below are the start of libcurl's own error
    // texts and must match them letter for letter.
    if (o.status == 530) {
        // "Authentication required": the account needs a user and password.
        o.error = NetError::LoginRefused;
        o.text = "로그인이 필요합니다: " + peer + " (" + serverLine + ")";
    } else if (startsWith(what, "RCPT failed")) {
        o.error = NetError::AddressRefused;
        o.text = "받는 주소가 거부되었습니다: " + recipient + " (" + serverLine + ")";
    } else if (startsWith(what, "MAIL failed")) {
        o.error = NetError::AddressRefused;
        o.text = "보내는 주소가 거부되었습니다: " + sender + " (" + serverLine + ")";
    } else if (o.error == NetError::LoginRefused || o.error == NetError::Transfer) {
        // Only these two failures gain the server's line; the others, such as a time-out, keep the
        // text that perform gave them.
        if (!serverLine.empty()) o.text += " - " + serverLine;
    }
    return o;
}

} // namespace qb::net
