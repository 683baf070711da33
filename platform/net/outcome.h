#pragma once
// What every network call of this layer answers: success, or a failure with
// our code and a text the operator can read. Calls never throw; the reply's
// bytes and the server's status travel with the outcome either way (an HTTP
// error page, a SOAP fault), so a caller can log or show them. An outcome
// must be looked at; where a failure is meant to pass, say so with (void).

#include <string>
#include <utility>

namespace qb::net {

// Our failure codes. The numbers are shown to the operator beside the text
// ("코드: 4"), so they never change meaning.
enum class NetError : int {
    None = 0,
    BadRequest = 1,     // the call could not be made as asked (no host, unreadable file, bad text)
    HostNotFound = 2,   // the server's name does not resolve
    ConnectFailed = 3,  // nobody answers on that address and port
    Timeout = 4,        // the time-out of the call ran out
    Tls = 5,            // the secure connection could not be set up
    LoginRefused = 6,   // the server refused the user or password
    AddressRefused = 7, // the mail server refused the sender or the addressee
    HttpStatus = 8,     // the web server answered with a status of 400 or more
    Transfer = 9,       // the exchange broke off or the server refused a command
    SoapFault = 10,     // the service answered with a SOAP fault
    BadReply = 11,      // an answer that cannot be read (not XML, not SOAP, parts missing)
    BadDescription = 12 // the service description cannot be read or lacks the operation
};

struct [[nodiscard]] Outcome {
    NetError error = NetError::None;
    std::string text; // the failure in words; empty on success
    long status = 0;  // the HTTP status, or the last FTP or SMTP reply code; 0 when none came
    std::string body; // the reply's body as the call documents it (raw bytes unless said)
    std::string contentType; // an HTTP reply's Content-Type ("text/xml; charset=euc-kr"), when given

    bool ok() const { return error == NetError::None; }
    explicit operator bool() const { return ok(); }
    int code() const { return static_cast<int>(error); }

    static Outcome failure(NetError error, std::string text) {
        Outcome o;
        o.error = error;
        o.text = std::move(text);
        return o;
    }
};

// The reply's body on success, otherwise the caller's fixed fall-back reply
// (the form-post links turn every failure into one such text).
inline std::string replyOr(const Outcome& outcome, std::string fallback) {
    return outcome.ok() ? outcome.body : std::move(fallback);
}

} // namespace qb::net
