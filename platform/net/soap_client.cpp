/*
 * Makes a SOAP call out of two HTTP exchanges under one deadline. callSoap fetches and parses the
 * description, looks up the operation, names a copy of the arguments, builds the envelope and
 * posts it to the endpoint it has just read. Each step yields an Outcome, and the first one that
 * fails ends the call through failed. fetchSoapDescription runs the first step alone, by the same
 * helper.
 */
#include "platform/net/soap_client.h"

#include "platform/net/curl_easy.h"
#include "platform/net/http_client.h"

namespace qb::net {

namespace {

using Clock = std::chrono::steady_clock;

// Zero or negative once the deadline is reached; a rest below one millisecond is cut to zero. The
// steady clock keeps a change of the system time from stretching or shortening the call.
std::chrono::milliseconds remaining(Clock::time_point deadline) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
}

// Wraps a failure from any step before the answer is parsed; the rest of the reply keeps its
// defaults.
SoapReply failed(Outcome outcome) {
    SoapReply r;
    r.outcome = std::move(outcome);
    return r;
}

// A failed transfer and an unreadable description come back in the same form, so callers test only
// d.outcome.
ParsedDescription fetchDescription(const std::string& url, std::chrono::milliseconds timeout,
                                   std::string_view service, std::string_view port) {
    HttpRequest get;
    get.method = "GET";
    get.url = url;
    // A service moved to another path of the same host answers there.
    get.redirects = 1;
    Outcome o = sendHttp(get, timeout);
    if (!o) {
        ParsedDescription d;
        d.outcome = std::move(o);
        return d;
    }
    ParsedDescription d = parseSoapDescription(o.body, service, port, o.contentType);
    // The parser sees only text and cannot say where it came from, so the URL is added here.
    if (!d.outcome) d.outcome.text += ": " + url;
    return d;
}

// The arguments named as the description says.
Outcome nameArguments(const SoapOperation& op, std::vector<SoapElement>& args) {
    const auto bad = [&](const std::string& why) {
        return Outcome::failure(NetError::BadRequest,
                                "요청을 만들 수 없습니다 (" + op.name + ": " + why + ")");
    };
    // Not the same as an operation without parameters: that one is known, has an empty list, and
    // fails below only if arguments are given.
    if (!op.parametersKnown)
        return Outcome::failure(NetError::BadDescription,
                                "서비스 설명을 읽을 수 없습니다 (" + op.name + "의 매개변수가 없습니다)");
    if (args.size() > op.parameters.size())
        return bad("인수 " + std::to_string(args.size()) + "개, 매개변수 " +
                   std::to_string(op.parameters.size()) + "개");
    // The place is counted over the whole list, named arguments included. With the parameters
    // code, user, password, the arguments (unnamed, user, unnamed) become code, user, password.
    // Named ones are checked but not moved. The count check above keeps the index within
    // op.parameters.
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i].name.empty()) {
            args[i].name = op.parameters[i].name;
            continue;
        }
        bool known = false;
        for (const SoapParameter& p : op.parameters)
            known = known || p.name == args[i].name;
        if (!known) return bad("매개변수 " + args[i].name + "이 설명에 없습니다");
    }
    return {};
}

} // namespace

ParsedDescription fetchSoapDescription(const std::string& url, std::chrono::milliseconds timeout) {
    return fetchDescription(url, timeout, {}, {});
}

SoapReply callSoap(const SoapCall& call, std::chrono::milliseconds timeout) {
    // Fixed before the first request, so the time the description takes is deducted: of 30 seconds
    // with 12 used, the post gets 18.
    const Clock::time_point deadline = Clock::now() + timeout;
    ParsedDescription d = fetchDescription(call.descriptionUrl, timeout, call.service, call.port);
    if (!d.outcome) return failed(std::move(d.outcome));
    // op points into d.description, so d must stay alive and unchanged until the reply is parsed
    // with op->responseElement.
    const SoapOperation* op = d.description.find(call.operation);
    if (!op)
        return failed(Outcome::failure(NetError::BadDescription, "서비스 설명을 읽을 수 없습니다 (" +
                                                                     call.operation + " 기능이 없습니다)"));
    // A copy, because nameArguments fills in names and the caller's call is const.
    std::vector<SoapElement> args = call.arguments;
    if (Outcome o = nameArguments(*op, args); !o) return failed(std::move(o));
    Outcome envelope = soapEnvelope(d.description.targetNamespace, op->name, args);
    if (!envelope) return failed(std::move(envelope));

    const std::chrono::milliseconds left = remaining(deadline);
    // Stops here instead of posting with nothing left; libcurl takes a time-out of 0 as no limit.
    // The text names the whole time-out, not the rest.
    if (left.count() <= 0)
        return failed(Outcome::failure(
            NetError::Timeout,
            detail::failureText(NetError::Timeout, detail::peerOf(call.descriptionUrl), {}, timeout)));
    HttpRequest post;
    post.url = d.description.endpoint;
    post.contentType = "text/xml; charset=utf-8";
    // SOAP 1.1 wants the action as a quoted string.
    post.headers = {{"SOAPAction", "\"" + op->soapAction + "\""}};
    post.body = std::move(envelope.body);
    post.redirects = 1;
    Outcome http = sendHttp(post, left);

    // A fault comes with status 500; any other error status, or no answer
    // at all, stays the transport's failure.
    const bool readable = http.ok() || (http.error == NetError::HttpStatus && http.status == 500);
    if (!readable) return failed(std::move(http));
    SoapReply r = parseSoapReply(http.body, op->responseElement, http.contentType);
    // An HTML error page sent with status 500 would otherwise be reported as an unreadable reply;
    // the HTTP failure says more. Even a body that parses as a normal response stays a failure
    // under a 500.
    if (!http.ok() && r.outcome.error != NetError::SoapFault) r.outcome = http; // a 500 without a fault
    r.outcome.status = http.status;
    // Moved last, since the parser and the copy of http above still need the body.
    r.outcome.body = std::move(http.body);
    return r;
}

} // namespace qb::net
