/*
 * Plays a SOAP tax-invoice service inside a test process: a GET answers with a generated WSDL and
 * a POST runs one operation. Both are served at the usual path and again under "/Moved", and each
 * handler first asks redirected() whether to send the client away, then passes its own reply
 * through encoded(). A POST goes to serve(), which parses the envelope, logs the call and lets a
 * script replace the reply; without a script, answer() works on the stored members, invoices and
 * prices. Tests set up and read that state through the small setters and getters, which take the
 * same m_mutex as answer().
 */
#include "fake_baro_service.h"

#include "billing/taxdocs/TaxBaroClient.h"
#include "platform/net/wire_text.h"

#include <pugixml.hpp>

#include <fstream>
#include <sstream>

namespace qbtest {
namespace {

const char* const kPath = "/TI.asmx";

struct Operation {
    const char* name;
    std::vector<std::string> parameters; // after CERTKEY
    const char* result;                  // the result's schema type
};

// The types of the parameters that are not texts.
std::string parameterType(const std::string& name) {
    // The type depends on the parameter name alone, so a name used by several operations has the
    // same type in each of them.
    if (name == "ErrCode" || name == "ChargeCode") return "s:int";
    if (name == "Invoice") return "tns:TaxInvoice";
    return "s:string";
}

// This table feeds the WSDL only. answer() matches operation names by itself, so a new operation
// needs a row here and a branch there; with the row alone it is described but answered with
// -99999.
const std::vector<Operation>& operationList() {
    static const std::vector<Operation> ops = {
        {"CheckMgtNumIsExists", {"CorpNum", "MgtKey"}, "s:int"},
        {"RegistTaxInvoice", {"CorpNum", "Invoice"}, "s:int"},
        {"UpdateTaxInvoice", {"CorpNum", "Invoice"}, "s:int"},
        {"DeleteTaxInvoice", {"CorpNum", "MgtKey"}, "s:int"},
        {"AttachFileByFTP", {"CorpNum", "MgtKey", "FileName", "DisplayFileName"}, "s:int"},
        {"GetErrString", {"ErrCode"}, "s:string"},
        {"GetTaxInvoiceState", {"CorpNum", "MgtKey"}, "tns:TaxInvoiceState"},
        {"GetBaroBillURL", {"CorpNum", "ID", "PWD", "TOGO"}, "s:string"},
        {"GetLoginURL", {"CorpNum", "ID", "PWD"}, "s:string"},
        {"GetCashChargeURL", {"CorpNum", "ID", "PWD"}, "s:string"},
        {"GetCertificateRegistURL", {"CorpNum", "ID", "PWD"}, "s:string"},
        {"GetJicInRegistURL", {"CorpNum", "UserID", "PWD"}, "s:string"},
        {"GetCertificateExpireDate", {"CorpNum"}, "s:string"},
        {"CheckCorpIsMember", {"CorpNum", "CheckCorpNum"}, "s:int"},
        {"RegistCorp",
         {"CorpNum", "CorpName", "CEOName", "BizType", "BizClass", "PostNum", "Addr1", "Addr2", "MemberName",
          "JuminNum", "ID", "PWD", "Grade", "TEL", "HP", "Email"},
         "s:int"},
        {"UpdateCorpInfo", {"CorpNum", "CorpName", "CEOName", "BizType", "BizClass", "PostNum", "Addr1", "Addr2"},
         "s:int"},
        {"UpdateUserInfo", {"CorpNum", "ID", "MemberName", "JuminNum", "TEL", "HP", "Email", "Grade"}, "s:int"},
        {"UpdateUserPWD", {"CorpNum", "ID", "newPWD"}, "s:int"},
        {"GetBalanceCostAmount", {"CorpNum"}, "s:long"},
        {"GetChargeUnitCost", {"CorpNum", "ChargeCode"}, "s:int"},
    };
    return ops;
}

// Each element is optional and occurs at most once. Names and types are inserted without escaping,
// so they must already be valid inside an XML attribute.
std::string sequence(const std::vector<std::pair<std::string, std::string>>& elements) {
    std::string s = "<s:sequence>";
    for (const auto& [name, type] : elements)
        s += "<s:element minOccurs=\"0\" maxOccurs=\"1\" name=\"" + name + "\" type=\"" + type + "\" />";
    return s + "</s:sequence>";
}

// Builds a named type whose properties are strings unless the types map says otherwise. In
// TaxInvoice, for example, "Kwon" has no entry and becomes s:string, while "TaxType" becomes
// s:int.
std::string complexType(const std::string& name, const std::vector<std::string>& properties,
                        const std::map<std::string, std::string>& types = {}) {
    std::vector<std::pair<std::string, std::string>> elements;
    for (const std::string& p : properties) {
        auto it = types.find(p);
        elements.emplace_back(p, it == types.end() ? "s:string" : it->second);
    }
    return "<s:complexType name=\"" + name + "\">" + sequence(elements) + "</s:complexType>";
}

// The service's own types as the program sends and reads them.
std::string serviceTypes() {
    const std::string party = complexType(
        "InvoiceParty", {"ContactID", "CorpNum", "MgtNum", "CorpName", "TaxRegID", "CEOName", "Addr", "BizClass",
                         "BizType", "ContactName", "TEL", "HP", "Email"});
    const std::string invoice = complexType(
        "TaxInvoice",
        {"InvoiceKey", "InvoicerParty", "InvoiceeParty", "BrokerParty", "InvoiceeASPEmail", "IssueDirection",
         "TaxInvoiceType", "TaxType", "TaxCalcType", "PurposeType", "ModifyCode", "Kwon", "Ho", "SerialNum", "Cash",
         "ChkBill", "Note", "Credit", "WriteDate", "AmountTotal", "TaxTotal", "TotalAmount", "Remark1", "Remark2",
         "Remark3", "TaxInvoiceTradeLineItems"},
        {{"InvoicerParty", "tns:InvoiceParty"},
         {"InvoiceeParty", "tns:InvoiceParty"},
         {"BrokerParty", "tns:InvoiceParty"},
         {"IssueDirection", "s:int"},
         {"TaxInvoiceType", "s:int"},
         {"TaxType", "s:int"},
         {"TaxCalcType", "s:int"},
         {"PurposeType", "s:int"},
         {"TaxInvoiceTradeLineItems", "tns:ArrayOfTaxInvoiceTradeLineItem"}});
    // Written out by hand because sequence() fixes maxOccurs at 1, and the line items need an
    // unbounded, nillable element.
    const std::string array =
        "<s:complexType name=\"ArrayOfTaxInvoiceTradeLineItem\"><s:sequence><s:element minOccurs=\"0\" "
        "maxOccurs=\"unbounded\" name=\"TaxInvoiceTradeLineItem\" nillable=\"true\" "
        "type=\"tns:TaxInvoiceTradeLineItem\" /></s:sequence></s:complexType>";
    const std::string line = complexType("TaxInvoiceTradeLineItem", {"PurchaseExpiry", "Name", "Information",
                                                                     "ChargeableUnit", "UnitPrice", "Amount",
                                                                     "Tax", "Description"});
    const std::string state = complexType(
        "TaxInvoiceState", {"MgtKey", "Remark1", "Remark2", "BarobillState", "InvoiceKey", "IsOpened",
                            "NTSSendState", "NTSSendKey", "NTSSendResult", "NTSSendDT", "NTSResultDT"},
        {{"BarobillState", "s:int"}, {"IsOpened", "s:int"}, {"NTSSendState", "s:int"}});
    return invoice + party + array + line + state;
}

// Each operation adds to four strings in one pass: its request and response elements, its two
// messages, its port entry and its binding. They are kept apart because WSDL groups these parts in
// separate sections, which are joined at the end. The names must agree across them:
// "RegistTaxInvoice" gives the message "RegistTaxInvoiceSoapIn", which points to the element
// "tns:RegistTaxInvoice".
std::string description(const std::string& ns, const std::string& endpoint) {
    std::string types, messages, ports, bindings;
    for (const Operation& op : operationList()) {
        const std::string n = op.name;
        std::vector<std::pair<std::string, std::string>> params = {{"CERTKEY", "s:string"}};
        for (const std::string& p : op.parameters)
            params.emplace_back(p, parameterType(p));
        types += "<s:element name=\"" + n + "\"><s:complexType>" + sequence(params) + "</s:complexType></s:element>";
        types += "<s:element name=\"" + n + "Response\"><s:complexType>" +
                 sequence({{n + "Result", op.result}}) + "</s:complexType></s:element>";
        messages += "<wsdl:message name=\"" + n + "SoapIn\"><wsdl:part name=\"parameters\" element=\"tns:" + n +
                    "\" /></wsdl:message><wsdl:message name=\"" + n +
                    "SoapOut\"><wsdl:part name=\"parameters\" element=\"tns:" + n + "Response\" /></wsdl:message>";
        ports += "<wsdl:operation name=\"" + n + "\"><wsdl:input message=\"tns:" + n +
                 "SoapIn\" /><wsdl:output message=\"tns:" + n + "SoapOut\" /></wsdl:operation>";
        // The namespace is joined directly to the operation name, so ns has to end in "/", as
        // FakeBaroService::ns() does.
        bindings += "<wsdl:operation name=\"" + n + "\"><soap:operation soapAction=\"" + ns + n +
                    "\" style=\"document\" /><wsdl:input><soap:body use=\"literal\" /></wsdl:input>"
                    "<wsdl:output><soap:body use=\"literal\" /></wsdl:output></wsdl:operation>";
    }
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
           "<wsdl:definitions xmlns:soap=\"http://schemas.xmlsoap.org/wsdl/soap/\" xmlns:tns=\"" +
           ns + "\" xmlns:s=\"http://www.w3.org/2001/XMLSchema\" targetNamespace=\"" + ns +
           "\" xmlns:wsdl=\"http://schemas.xmlsoap.org/wsdl/\"><wsdl:types><s:schema "
           "elementFormDefault=\"qualified\" targetNamespace=\"" +
           ns + "\">" + types + serviceTypes() + "</s:schema></wsdl:types>" + messages +
           "<wsdl:portType name=\"BaroService_TISoap\">" + ports +
           "</wsdl:portType><wsdl:binding name=\"BaroService_TISoap\" type=\"tns:BaroService_TISoap\">"
           "<soap:binding transport=\"http://schemas.xmlsoap.org/soap/http\" />" +
           bindings +
           "</wsdl:binding><wsdl:service name=\"BaroService_TI\"><wsdl:port name=\"BaroService_TISoap\" "
           "binding=\"tns:BaroService_TISoap\"><soap:address location=\"" +
           endpoint + "\" /></wsdl:port></wsdl:service></wsdl:definitions>";
}

// Copies a parsed node into a tree that outlives the pugixml document. An element's text joins its
// own text and CDATA pieces, while text inside nested elements stays with those children.
// Attributes are dropped, and a null node yields no children and no text.
qb::net::SoapElement elementOf(const pugi::xml_node& node) {
    qb::net::SoapElement e;
    e.name = soapLocalName(node.name());
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
        if (c.type() == pugi::node_element)
            e.children.push_back(elementOf(c));
        else if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata)
            e.text += c.value();
    }
    return e;
}

// Reads leading digits as std::stoi does, so "12abc" gives 12. Empty, non-numeric and out-of-range
// text gives 0 instead of throwing out of a request handler.
int toInt(const std::string& s) {
    try {
        return std::stoi(s);
    } catch (...) {
        return 0;
    }
}

bool fileExists(const std::string& path) {
    std::ifstream f(path);
    return f.good();
}

// Binary mode keeps line endings as they are, so an attachment can be compared byte for byte. A
// file that cannot be opened gives an empty string.
std::string fileText(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

} // namespace

// Lists direct children only, so the fields inside an Invoice element do not appear, but CERTKEY
// does.
std::vector<std::string> FakeBaroService::Call::names() const {
    std::vector<std::string> out;
    for (const qb::net::SoapElement& c : request.children)
        out.push_back(c.name);
    return out;
}

FakeBaroService::FakeBaroService() {
    // Starting texts for the codes this service returns itself; setErrString() can replace them or
    // add others.
    m_errors = {{kKeyTaken, "이미 등록된 연동문서번호입니다"},
                {kNoInvoice, "연동문서를 찾을 수 없습니다"},
                {kNoFile, "첨부할 파일을 찾을 수 없습니다"},
                {kBadKey, "인증키가 올바르지 않습니다"}};
    // Registers the same pair of handlers for both paths. Each handler keeps its own copy of
    // moved, because the loop variable is gone by the time a request arrives. They also hold this,
    // so the object must stay at one address.
    for (const bool moved : {false, true}) {
        const std::string path = moved ? std::string("/Moved") + kPath : std::string(kPath);
        m_web.handle("GET " + path, [this, moved](const RecordedRequest& request) {
            if (std::optional<HttpReply> r = redirected(request, moved)) return *r;
            // The endpoint in the description is the usual path even when the description was
            // fetched under "/Moved".
            return encoded(HttpReply{200, description(ns(), m_web.url(kPath)), "text/xml; charset=utf-8"});
        });
        m_web.handle("POST " + path, [this, moved](const RecordedRequest& request) {
            // A redirected POST returns before serve(), so it is neither logged nor counted
            // against a script. It shows up in the log only if the client repeats it at the
            // "/Moved" path of this fake.
            if (std::optional<HttpReply> r = redirected(request, moved)) return *r;
            return encoded(serve(request));
        });
    }
}

std::optional<HttpReply> FakeBaroService::redirected(const RecordedRequest& request, bool moved) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Requests already under "/Moved" are exempt, otherwise a client following the redirect would
    // be sent round in a loop.
    if (m_redirect == 0 || moved) return std::nullopt;
    HttpReply r{m_redirect, "<html><body>Object moved</body></html>", "text/html"};
    r.location = (m_redirectHost.empty() ? m_web.url() : m_redirectHost) + "/Moved" + request.target;
    return r;
}

HttpReply FakeBaroService::encoded(HttpReply reply) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    // The rfind call is a prefix test, so "text/xml; charset=utf-8" passes, while an HTML page is
    // returned unchanged.
    if (m_encoding.empty() || reply.contentType.rfind("text/xml", 0) != 0) return reply;
    const size_t at = reply.body.find("encoding=\"utf-8\"");
    // Skips the 10 characters of encoding=" and replaces the 5 of utf-8, so the XML declaration
    // names the same encoding as the Content-Type header set below. A body without that
    // declaration is still converted.
    if (at != std::string::npos) reply.body.replace(at + 10, 5, m_encoding);
    reply.body = qb::net::toWire(reply.body, qb::net::Charset::Cp949);
    reply.contentType = "text/xml; charset=" + m_encoding;
    return reply;
}

// Status and host change under one lock, so a request cannot pair a new status with an old host.
// Leaving the host out clears one set earlier.
void FakeBaroService::redirect(int status, const std::string& host) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_redirect = status;
    m_redirectHost = host;
}

// The name is only the label put on the reply; encoded() converts to code page 949 whatever name
// is given.
void FakeBaroService::answerIn(const std::string& encoding) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_encoding = encoding;
}

FakeBaroService::~FakeBaroService() = default;

std::string FakeBaroService::url() const {
    return m_web.url();
}

// Numbers are matched as exact text, so corpNum has to be written as the client sends it, for
// example "2148612345" without hyphens.
void FakeBaroService::setMember(const std::string& corpNum, int answer) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_members[corpNum] = answer;
}

void FakeBaroService::setErrString(int code, const std::string& text) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_errors[code] = text;
}

// The state is stored twice: on the invoice if it exists now, and in m_states for a later
// registration or update of that key. The m_states entry survives DeleteTaxInvoice, so a key
// registered again gets the same state.
void FakeBaroService::setState(const std::string& mgtKey, int state) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_states[mgtKey] = state;
    auto it = m_invoices.find(mgtKey);
    if (it != m_invoices.end()) it->second.state = state;
}

// Affects CheckMgtNumIsExists alone; RegistTaxInvoice still decides by the invoices actually
// stored.
void FakeBaroService::takeEveryKey(bool on) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_takeAll = on;
}

void FakeBaroService::setBalance(int64_t won) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_balance = won;
}

// The price is returned as it stands, so a negative value lets a test play an error code in place
// of a price.
void FakeBaroService::setPrice(int chargeCode, int price) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_prices[chargeCode] = price;
}

// Kept exactly as given, surrounding blanks included, so a test can check how the client trims it.
void FakeBaroService::setExpiry(const std::string& text) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_expiry = text;
}

void FakeBaroService::setFtpFolder(const std::string& folder) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_ftpFolder = folder;
}

// For a key already stored, only the state changes, and its content and attachments stay. A new
// key gets an empty invoice element, since no request was received for it.
void FakeBaroService::addInvoice(const std::string& mgtKey, int state) {
    std::lock_guard<std::mutex> lock(m_mutex);
    Invoice& v = m_invoices[mgtKey];
    v.state = state;
}

bool FakeBaroService::has(const std::string& mgtKey) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_invoices.count(mgtKey) > 0;
}

// Returns a copy, so the caller can read it without the lock while later requests change the
// stored invoice.
std::optional<FakeBaroService::Invoice> FakeBaroService::invoice(const std::string& mgtKey) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_invoices.find(mgtKey);
    if (it == m_invoices.end()) return std::nullopt;
    return it->second;
}

// The keys come in the map's sorted order, not in the order of registration.
std::vector<std::string> FakeBaroService::keys() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<std::string> out;
    for (const auto& [key, v] : m_invoices)
        out.push_back(key);
    return out;
}

// Takes no lock on purpose: answer() calls it while holding m_mutex, and locking a std::mutex
// twice on one thread is undefined behaviour, typically a deadlock. For "GetBaroBillURL" and
// "SALESBOX" the path is "/Web/GetBaroBillURL/SALESBOX?session=fake".
std::string FakeBaroService::pageUrl(const std::string& operation, const std::string& togo) const {
    return m_web.url("/Web/" + operation + (togo.empty() ? std::string() : "/" + togo)) + "?session=fake";
}

void FakeBaroService::script(const std::string& operation, Script script) {
    m_log.script(operation, std::move(script));
}

void FakeBaroService::scriptCall(const std::string& operation, int nth, Scripted reply) {
    m_log.scriptCall(operation, nth, std::move(reply));
}

void FakeBaroService::clearScripts() {
    m_log.clearScripts();
}

std::vector<FakeBaroService::Call> FakeBaroService::calls() const {
    return m_log.calls();
}

std::vector<FakeBaroService::Call> FakeBaroService::calls(const std::string& operation) const {
    return m_log.calls(operation);
}

// Includes the GetErrString calls a client makes after a refusal, so expected lists must name them
// too.
std::vector<std::string> FakeBaroService::operations() const {
    std::vector<std::string> out;
    for (const Call& c : calls())
        out.push_back(c.operation);
    return out;
}

void FakeBaroService::clearCalls() {
    m_log.clearCalls();
}

void FakeBaroService::stop() {
    m_web.stop();
}

// Turns one POST into a logged call and its reply. m_mutex is not held here; answer() takes it for
// itself.
HttpReply FakeBaroService::serve(const RecordedRequest& request) {
    pugi::xml_document doc;
    // A body that does not parse, an empty one included, gets HTTP 400 and leaves no entry in the
    // log.
    if (!doc.load_buffer(request.body.data(), request.body.size())) return {400, "not XML"};
    pugi::xml_node body;
    // Compares names without their prefix, so the client may choose any prefix for the SOAP
    // namespace.
    for (pugi::xml_node n = doc.document_element().first_child(); n; n = n.next_sibling())
        if (soapLocalName(n.name()) == "Body") body = n;
    // Takes the first element inside the Body and skips text or comments before it. The operation
    // is chosen from this element; the SOAPAction header is recorded for tests but not compared
    // with it.
    const pugi::xml_node op = body.find_child([](pugi::xml_node n) { return n.type() == pugi::node_element; });
    Call call;
    call.operation = soapLocalName(op.name());
    call.soapAction = request.header("SOAPAction");
    call.request = elementOf(op);
    call.body = request.body;

    // Recorded before any answer is worked out, so calls that are refused, or that a script makes
    // fail, still appear in the log.
    const std::optional<Scripted> scripted = m_log.record(call);
    if (scripted)
        if (std::optional<HttpReply> failure = scriptedFailure(*scripted)) return *failure;
    // A scripted answer bypasses answer(), so the stored state does not change: a scripted
    // "-31001" for RegistTaxInvoice registers nothing. Its text is escaped here and so cannot
    // carry child elements, whereas answer() returns content that is already escaped.
    return soapFakeResponse(ns(), call.operation, scripted ? qb::net::xmlEscape(scripted->text) : answer(call));
}

// The result element's content (escaped XML) of an unscripted call.
std::string FakeBaroService::answer(const Call& call) {
    // Held for the whole answer, so the branches below must use the maps directly and not call
    // has(), invoice() or another method that locks m_mutex.
    std::lock_guard<std::mutex> lock(m_mutex);
    const std::string& op = call.operation;
    const auto arg = [&](const char* name) { return call.arg(name); };
    const auto number = [](int64_t n) { return std::to_string(n); };
    // Handled before the certificate key is checked, so a client refused with kBadKey can still
    // fetch the text for that code.
    if (op == "GetErrString") {
        auto it = m_errors.find(toInt(arg("ErrCode")));
        return qb::net::xmlEscape(it != m_errors.end() ? it->second : "알 수 없는 오류입니다 (" + arg("ErrCode") + ")");
    }
    if (arg("CERTKEY") != qb::billing::kBaroCertKey) return number(kBadKey);
    // Registration and update carry their key inside the document, at
    // Invoice/InvoicerParty/MgtNum, not in a MgtKey parameter. A missing element on the way gives
    // an empty key.
    const auto invoiceKey = [&] {
        const qb::net::SoapElement* inv = call.element("Invoice");
        const qb::net::SoapElement* me = inv ? inv->child("InvoicerParty") : nullptr;
        return me ? me->childText("MgtNum") : std::string();
    };
    // 1 means the key is taken and 2 means it is free.
    if (op == "CheckMgtNumIsExists") return number(m_takeAll || m_invoices.count(arg("MgtKey")) ? 1 : 2);
    if (op == "RegistTaxInvoice" || op == "UpdateTaxInvoice") {
        const std::string key = invoiceKey();
        const bool known = m_invoices.count(key) > 0;
        if (op == "RegistTaxInvoice" && known) return number(kKeyTaken);
        if (op == "UpdateTaxInvoice" && !known) return number(kNoInvoice);
        // Creates the entry for a registration and finds the existing one for an update. An update
        // therefore replaces the content but keeps the attachments and, unless m_states has an
        // entry, the state.
        Invoice& v = m_invoices[key];
        v.invoice = *call.element("Invoice");
        // Applies a state set before the key was registered; without one, a new invoice keeps the
        // default 1010.
        if (auto s = m_states.find(key); s != m_states.end()) v.state = s->second;
        return "1";
    }
    // erase() returns the number of entries removed, so deleting the same key twice gives 1 and
    // then kNoInvoice.
    if (op == "DeleteTaxInvoice") return number(m_invoices.erase(arg("MgtKey")) ? 1 : kNoInvoice);
    if (op == "AttachFileByFTP") {
        auto it = m_invoices.find(arg("MgtKey"));
        if (it == m_invoices.end()) return number(kNoInvoice);
        // An empty path stands for "no folder set": the file check is skipped and the attachment
        // is stored with no bytes, as in "a.pdf|Bill.pdf|".
        const std::string file = m_ftpFolder.empty() ? std::string() : m_ftpFolder + "/" + arg("FileName");
        if (!file.empty() && !fileExists(file)) return number(kNoFile);
        it->second.attachments.push_back(arg("FileName") + "|" + arg("DisplayFileName") + "|" +
                                         (file.empty() ? std::string() : fileText(file)));
        return "1";
    }
    if (op == "GetTaxInvoiceState") {
        // An unknown key is reported inside the result, with -31002 in place of the state, and not
        // as a SOAP fault. Of the fields declared for TaxInvoiceState, only MgtKey and
        // BarobillState are filled in.
        int state = kNoInvoice;
        if (auto it = m_invoices.find(arg("MgtKey")); it != m_invoices.end()) state = it->second.state;
        return "<MgtKey>" + qb::net::xmlEscape(arg("MgtKey")) + "</MgtKey><BarobillState>" + number(state) +
               "</BarobillState>";
    }
    if (op == "GetBaroBillURL") return qb::net::xmlEscape(pageUrl(op, arg("TOGO")));
    if (op == "GetLoginURL" || op == "GetCashChargeURL" || op == "GetCertificateRegistURL" ||
        op == "GetJicInRegistURL")
        return qb::net::xmlEscape(pageUrl(op));
    if (op == "GetCertificateExpireDate") return qb::net::xmlEscape(m_expiry);
    if (op == "CheckCorpIsMember") {
        auto it = m_members.find(arg("CheckCorpNum"));
        return number(it == m_members.end() ? 0 : it->second);
    }
    if (op == "RegistCorp") {
        // Overwrites an earlier answer for that number, so a company set to -1 counts as a member
        // after signing up.
        m_members[arg("CorpNum")] = 1;
        return "1";
    }
    // Accepted without storing anything; a test checks what was sent through the call log.
    if (op == "UpdateCorpInfo" || op == "UpdateUserInfo" || op == "UpdateUserPWD") return "1";
    if (op == "GetBalanceCostAmount") return number(m_balance);
    if (op == "GetChargeUnitCost") {
        auto it = m_prices.find(toInt(arg("ChargeCode")));
        // A code without a price gives -10000. A ChargeCode that is not a number is looked up as
        // 0, which has no price unless a test sets one.
        return number(it == m_prices.end() ? -10000 : it->second);
    }
    // Reached by an operation name that none of the branches above handles, once its certificate
    // key has been accepted.
    return number(-99999);
}

} // namespace qbtest
