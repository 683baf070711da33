/*
 * Answers SOAP calls over a local HTTP server the way a waybill service would, so that tests can
 * drive the client without a network. A GET of kPath returns a WSDL built from the table in
 * operations(), and a POST goes to serve(), which parses the envelope into a Call, logs it, and
 * replies with either a scripted result or the text from answer(). Scripts and the call log live
 * in m_log, while m_mutex guards the accounts, the block counter and the tracking answer.
 * Accounts, blocks and scripts must be set before the calls that depend on them.
 */
#include "courier/fake_tarvo_service.h"

#include "platform/net/soap_envelope.h"

#include <pugixml.hpp>

#include <cstdio>

namespace qbtest {
namespace {

// The WSDL's target namespace, the soapAction prefix and the reply envelope all use this one
// value, so they cannot drift apart.
const std::string kNs = "http://edi.tarvo.example/";
const std::string kSep = "\xCE\x9E"; // Ξ in UTF-8

struct Operation {
    const char* name;
    std::vector<std::string> parameters;
    const char* type; // of the parameters, but the block size
};

// The order of the parameters matters: answer() reads arguments by position, so inserting a name
// here shifts the indexes it uses. In kSave, for instance, pRecvAdr1 is index 17 and pRecvAdr2 is
// index 18.
const std::vector<Operation>& operations() {
    static const std::vector<Operation> ops = {
        {FakeTarvoService::kAuth, {"strEdiComCd", "strUserId", "strPwd"}, "s:string"},
        {FakeTarvoService::kBlock, {"strUserId", "strPwd", "iCnt"}, "s:string"},
        {FakeTarvoService::kSave,
         {"pUserId",   "pPwd",      "pIfYn",     "pSlipNo",   "pCustId", "pSendNm",  "pSendTel", "pSendHp",
          "pSendZip1", "pSendZip2", "pSendAdr1", "pSendAdr2", "pRecvNm", "pRecvTel", "pRecvHp",  "pRecvZip1",
          "pRecvZip2", "pRecvAdr1", "pRecvAdr2", "pFareGb",   "pBoxQty", "pArrCd",   "pGoodsNm", "pFare",
          "pAddFare",  "pEtcFare",  "pAirGb",    "pSeaArea",  "pAcptDt", "pRemark",  "pOrderNo"},
         "s:string"},
        {FakeTarvoService::kTrace, {"strUserId", "strPwd", "strSlipNos"}, "s:string"},
    };
    return ops;
}

// Each operation adds its request and response elements, its two messages, its port entry and its
// binding entry in one pass. These pieces refer to each other by names derived from n (n,
// nResponse, nSoapIn, nSoapOut), so a suffix changed in one place must change in the others.
std::string description(const std::string& endpoint) {
    std::string types, messages, ports, bindings;
    for (const Operation& op : operations()) {
        const std::string n = op.name;
        types += "<s:element name=\"" + n + "\"><s:complexType><s:sequence>";
        for (const std::string& p : op.parameters) {
            // iCnt is the one numeric parameter: it is declared as a required short, while the
            // others are optional and take the operation's type.
            const bool number = p == "iCnt";
            types += "<s:element minOccurs=\"" + std::string(number ? "1" : "0") +
                     "\" maxOccurs=\"1\" name=\"" + p + "\" type=\"" + (number ? "s:short" : op.type) +
                     "\" />";
        }
        types += "</s:sequence></s:complexType></s:element>";
        types += "<s:element name=\"" + n +
                 "Response\"><s:complexType><s:sequence><s:element minOccurs=\"0\" "
                 "maxOccurs=\"1\" name=\"" +
                 n +
                 "Result\" type=\"s:string\" /></s:sequence></s:complexType>"
                 "</s:element>";
        messages += "<wsdl:message name=\"" + n +
                    "SoapIn\"><wsdl:part name=\"parameters\" element=\"tns:" + n +
                    "\" /></wsdl:message><wsdl:message name=\"" + n +
                    "SoapOut\"><wsdl:part name=\"parameters\" "
                    "element=\"tns:" +
                    n + "Response\" /></wsdl:message>";
        ports += "<wsdl:operation name=\"" + n + "\"><wsdl:input message=\"tns:" + n +
                 "SoapIn\" /><wsdl:output message=\"tns:" + n + "SoapOut\" /></wsdl:operation>";
        bindings +=
            "<wsdl:operation name=\"" + n + "\"><soap:operation soapAction=\"" + kNs + n +
            "\" style=\"document\" /><wsdl:input><soap:body use=\"literal\" /></wsdl:input><wsdl:output>"
            "<soap:body use=\"literal\" /></wsdl:output></wsdl:operation>";
    }
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
           "<wsdl:definitions xmlns:soap=\"http://schemas.xmlsoap.org/wsdl/soap/\" "
           "xmlns:tns=\"" +
           kNs +
           "\" xmlns:s=\"http://www.w3.org/2001/XMLSchema\" "
           "targetNamespace=\"" +
           kNs +
           "\" xmlns:wsdl=\"http://schemas.xmlsoap.org/wsdl/\">"
           "<wsdl:types><s:schema elementFormDefault=\"qualified\" targetNamespace=\"" +
           kNs + "\">" + types + "</s:schema></wsdl:types>" + messages +
           "<wsdl:portType name=\"W_OCXServerSoap\">" + ports +
           "</wsdl:portType>"
           "<wsdl:binding name=\"W_OCXServerSoap\" type=\"tns:W_OCXServerSoap\">"
           "<soap:binding transport=\"http://schemas.xmlsoap.org/soap/http\" />" +
           bindings +
           "</wsdl:binding>"
           "<wsdl:service name=\"W_OCXServer\"><wsdl:port name=\"W_OCXServerSoap\" "
           "binding=\"tns:W_OCXServerSoap\">"
           "<soap:address location=\"" +
           endpoint + "\" /></wsdl:port></wsdl:service></wsdl:definitions>";
}

} // namespace

FakeTarvoService::FakeTarvoService() {
    // The URL is asked for on each request, so the address in the description carries the port of
    // the running server. Both handlers capture this, which ties them to the object's address.
    m_web.handle(std::string("GET ") + kPath, [this](const RecordedRequest&) {
        return HttpReply{200, description(m_web.url(kPath)), "text/xml; charset=utf-8"};
    });
    m_web.handle(std::string("POST ") + kPath, [this](const RecordedRequest& r) { return serve(r); });
}

FakeTarvoService::~FakeTarvoService() = default;

std::string FakeTarvoService::host() const {
    return "127.0.0.1:" + std::to_string(m_web.port());
}

std::string FakeTarvoService::number(int64_t base) {
    char text[32];
    // The last digit is the base modulo 7, after the base is zero-padded to ten digits: 6000000001
    // leaves 2, giving 60000000012.
    std::snprintf(text, sizeof text, "%010lld%d", static_cast<long long>(base), static_cast<int>(base % 7));
    return text;
}

void FakeTarvoService::addAccount(const std::string& userId, const std::string& password,
                                  const std::string& ediComCd, const std::string& refusal) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Adding a user ID again replaces its password, code and refusal.
    m_accounts[userId] = {password, ediComCd, refusal};
}

void FakeTarvoService::setBlocks(int64_t firstBase, int64_t span) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_nextBase = firstBase;
    m_span = span;
}

void FakeTarvoService::setTraceAnswer(const std::string& answer) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_trace = answer;
}

void FakeTarvoService::script(const std::string& operation, Script script) {
    m_log.script(operation, std::move(script));
}

void FakeTarvoService::scriptCall(const std::string& operation, int nth, Scripted reply) {
    m_log.scriptCall(operation, nth, std::move(reply));
}

void FakeTarvoService::clearScripts() {
    m_log.clearScripts();
}

std::vector<FakeTarvoService::Call> FakeTarvoService::calls() const {
    return m_log.calls();
}

std::vector<FakeTarvoService::Call> FakeTarvoService::calls(const std::string& operation) const {
    return m_log.calls(operation);
}

void FakeTarvoService::clearCalls() {
    m_log.clearCalls();
}

void FakeTarvoService::stop() {
    m_web.stop();
}

HttpReply FakeTarvoService::serve(const RecordedRequest& request) {
    pugi::xml_document doc;
    if (!doc.load_buffer(request.body.data(), request.body.size())) return {400, "not XML"};
    pugi::xml_node body;
    // Names are compared without their prefix, so the client may bind the SOAP namespace to
    // whichever prefix it likes.
    for (pugi::xml_node n = doc.document_element().first_child(); n; n = n.next_sibling())
        if (soapLocalName(n.name()) == "Body") body = n;
    // Whitespace between tags can be a text node, so the first element is looked for, not the
    // first child. Without a Body, op is a null node, the operation name stays empty and answer()
    // takes its last return.
    const pugi::xml_node op =
        body.find_child([](pugi::xml_node n) { return n.type() == pugi::node_element; });
    Call call;
    call.operation = soapLocalName(op.name());
    for (pugi::xml_node a = op.first_child(); a; a = a.next_sibling()) {
        if (a.type() != pugi::node_element) continue;
        call.names.push_back(soapLocalName(a.name()));
        call.args.push_back(a.text().get());
    }

    // The call is recorded before a reply is chosen, so calls scripted to fail are in the log as
    // well.
    const std::optional<Scripted> scripted = m_log.record(call);
    if (scripted)
        if (std::optional<HttpReply> failure = scriptedFailure(*scripted)) return *failure;
    // A scripted text bypasses answer(), so a scripted kBlock call does not use up a block.
    const std::string text = scripted ? scripted->text : answer(call);
    return soapFakeResponse(kNs, call.operation, qb::net::xmlEscape(text));
}

std::string FakeTarvoService::answer(const Call& call) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // An argument the client left out reads as an empty string.
    const auto arg = [&](size_t i) { return i < call.args.size() ? call.args[i] : std::string(); };
    // Checks the user and password only; ediComCd and the refusal text count in kAuth alone.
    const auto known = [&](const std::string& user, const std::string& password) {
        auto it = m_accounts.find(user);
        return it != m_accounts.end() && it->second.password == password;
    };
    if (call.operation == kAuth) {
        // Here the company code comes first, so the user is argument 1, unlike in the other
        // operations.
        auto it = m_accounts.find(arg(1));
        if (it == m_accounts.end() || it->second.password != arg(2) || it->second.ediComCd != arg(0))
            return "FALSE-등록되지 않은 계정입니다";
        if (!it->second.refusal.empty()) return "FALSE-" + it->second.refusal;
        return "TRUE-사용가능";
    }
    if (call.operation == kBlock) {
        if (!known(arg(0), arg(1))) return "FALSE^계정 오류";
        const int64_t first = m_nextBase;
        // The counter moves on under the lock, so two calls cannot get the same start. The second
        // number returned is the start of the next block: with the defaults,
        // 60000000012^60000010011.
        m_nextBase += m_span;
        return number(first) + "^" + number(first + m_span);
    }
    if (call.operation == kSave) {
        if (!known(arg(0), arg(1))) return "FALSE" + kSep + "계정 오류";
        // The courier registers the recipient's address in its own words.
        return "TRUE" + kSep + "(등록)" + arg(17) + kSep + "(등록)" + arg(18);
    }
    // Tracking does not look at the account or the waybill numbers.
    if (call.operation == kTrace) return m_trace;
    return "FALSE" + kSep + "알 수 없는 기능";
}

} // namespace qbtest
