#pragma once
// A SOAP 1.1 call as the services' own clients make it: read the service
// description first (every call, nothing cached), take the endpoint, the
// namespace, the SOAP action and the parameters' names from it, post the
// request in UTF-8, read the answer.
//
// Arguments go in the description's order. One without a name takes the
// name of the parameter at its place; one with a name must be a parameter
// of the operation. More arguments than parameters is a failure.
//
//   SoapCall call;
//   call.descriptionUrl = "http://host/Service.asmx?WSDL";
//   call.operation = "W_OCX_AuthCheck";
//   call.arguments = {soapValue(code), soapValue(user), soapValue(password)};
//   SoapReply r = callSoap(call, std::chrono::seconds(30));
//   if (!r.outcome) fail(r.outcome.code(), r.outcome.text);
//   else use(r.result.text);
//
// A service moved to another path answers there: one redirect of the
// description and one of the call are followed when they keep the scheme.
// Answers are read in the encoding they declare.
//
// Every failure is an Outcome: refused, time-out, HTTP error, description
// without the operation, SOAP fault (with the fault's text), a redirect not
// followed, an answer that is not XML or not the operation's response.

#include "platform/net/soap_description.h"
#include "platform/net/soap_reply.h"

#include <chrono>
#include <string>
#include <vector>

namespace qb::net {

struct SoapCall {
    std::string descriptionUrl;
    std::string operation;
    std::vector<SoapElement> arguments;
    std::string service; // pick a service and port of the description; empty: the first SOAP 1.1 port
    std::string port;
};

// `timeout` bounds the whole call, description and request together.
// SoapReply::outcome.body holds the raw answer (also for a fault or an HTTP
// error), outcome.status its HTTP status.
SoapReply callSoap(const SoapCall& call, std::chrono::milliseconds timeout);

// The description alone (the same read the call makes).
ParsedDescription fetchSoapDescription(const std::string& url, std::chrono::milliseconds timeout);

} // namespace qb::net
