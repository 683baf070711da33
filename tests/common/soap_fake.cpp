/*
 * Builds the HTTP replies of the fake SOAP services as plain strings. A fake first passes a
 * script's choice to scriptedFailure(); when that returns nothing, it can wrap its own result with
 * soapFakeResponse(). Faults and normal results share the same envelope.
 */
#include "common/soap_fake.h"

#include "platform/net/soap_envelope.h"

namespace qbtest {

std::string soapFakeEnvelope(const std::string& inner) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
           "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>" +
           inner + "</soap:Body></soap:Envelope>";
}

std::optional<HttpReply> scriptedFailure(const SoapScripted& scripted) {
    switch (scripted.kind) {
    case SoapScripted::Stall:
        return HttpReply::stalled();
    case SoapScripted::Http500:
        return HttpReply{500, "Internal Server Error", "text/html"};
    case SoapScripted::SoapFault:
        // The fault travels with status 500 and its text is escaped here, so a script can give it
        // as plain text.
        return HttpReply{500,
                         soapFakeEnvelope("<soap:Fault><faultcode>soap:Server</faultcode><faultstring>" +
                                          qb::net::xmlEscape(scripted.text.empty() ? "서버 처리 오류"
                                                                                   : scripted.text) +
                                          "</faultstring></soap:Fault>"),
                         "text/xml; charset=utf-8"};
    case SoapScripted::NotXml:
        return HttpReply{200, "<html><body>점검 중입니다</body></html>", "text/html"};
    // An answer isn't a failure: the empty return leaves the caller to build the reply from
    // scripted.text.
    case SoapScripted::Answer:
        break;
    }
    return std::nullopt;
}

HttpReply soapFakeResponse(const std::string& ns, const std::string& operation, const std::string& result) {
    const std::string& n = operation;
    // For operation "Get" the body is GetResponse around GetResult. `result` goes in unchanged, so
    // the caller must escape it.
    return {200,
            soapFakeEnvelope("<" + n + "Response xmlns=\"" + ns + "\"><" + n + "Result>" + result + "</" + n +
                             "Result></" + n + "Response>"),
            "text/xml; charset=utf-8"};
}

std::string soapLocalName(const char* name) {
    const std::string n = name;
    const size_t colon = n.find(':');
    return colon == std::string::npos ? n : n.substr(colon + 1);
}

} // namespace qbtest
