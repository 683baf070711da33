// SOAP calls: the description read before each call, the request as it goes
// on the wire, the answer read back, and every failure a service can give.
#include "platform/net/soap_client.h"
#include "platform/net/wire_text.h"

#include "common/fake_http_server.h"
#include "common/loopback.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace qb::net;
using qbtest::FakeHttpServer;
using qbtest::HttpReply;
using namespace std::chrono_literals;

namespace {

// Checks the SOAP client at three levels: parseSoapDescription and parseSoapReply on texts held in
// memory, and callSoap against a fake HTTP server on this machine. The text helpers build on each
// other: envelope wraps a body, response puts an operation's result in it, and the soap... helpers
// change the encoding or the declaration of such an answer. For a whole call, serve registers a
// description that points back at its own path together with the answer, and authCheck makes the
// matching call. The tests then compare the outcome, the result and the requests the server
// recorded, in order. Each test that needs a server starts its own, so no replies or recorded
// requests pass from one test to another.
const std::string kNs = "http://ws.example.test/";

std::string description(const std::string& endpoint) {
    std::string wsdl = qbtest::readWholeFile(QB_FIXTURES_DIR "/net/service.wsdl");
    // The placeholder is 12 characters long: two braces, the eight letters of "endpoint", two
    // braces. Each search begins again at the start of the text, so an endpoint that contained the
    // placeholder itself would keep this loop running for ever.
    for (size_t at; (at = wsdl.find("{{endpoint}}")) != std::string::npos;)
        wsdl.replace(at, 12, endpoint);
    return wsdl;
}

// The inner text goes in as it is, without escaping, so it must already be well-formed XML. It may
// use the soap and xsi prefixes, which are declared here.
std::string envelope(const std::string& inner) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
           "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><soap:Body>" +
           inner + "</soap:Body></soap:Envelope>";
}

// The names follow from the operation: "Op" gives OpResponse with OpResult inside, both in the
// namespace kNs. The result is pasted in unescaped, which lets a test pass references, CDATA or
// child elements, but a bare ampersand would break the XML.
std::string response(const std::string& op, const std::string& result) {
    return envelope("<" + op + "Response xmlns=\"" + kNs + "\"><" + op + "Result>" + result + "</" + op +
                    "Result></" + op + "Response>");
}

// The response in code page 949 under the declared name.
std::string soapKoreanResponse(const std::string& encoding, const std::string& op, const std::string& result) {
    std::string xml = response(op, result);
    // The first "utf-8" in the text is the one in the XML declaration, because the declaration
    // comes first. Only the label follows the argument: the bytes are code page 949 even when the
    // name says shift_jis, which is how the tests get an encoding the reader must refuse.
    xml.replace(xml.find("utf-8"), 5, encoding);
    return toWire(xml, Charset::Cp949);
}

// The response without its XML declaration, in code page 949 when asked.
std::string soapUndeclaredResponse(const std::string& op, const std::string& result, bool korean) {
    std::string xml = response(op, result);
    // Two is the length of the closing "?>", so the text now begins at the Envelope tag and
    // nothing in the XML names its encoding.
    xml.erase(0, xml.find("?>") + 2);
    return korean ? toWire(xml, Charset::Cp949) : xml;
}

// The declaration's encoding in single quotes.
std::string soapSingleQuoted(std::string xml) {
    // The searched text has ten characters and its quote is the last, so adding 9 lands on the
    // opening quote. The closing one is then looked for from the next character on. The quotes
    // around the version stay double.
    const size_t at = xml.find("encoding=\"") + 9;
    xml[at] = '\'';
    xml[xml.find('"', at + 1)] = '\'';
    return xml;
}

// The Korean words and the escaped arrow show that a fault's text is decoded like any other. The
// same fault is served with status 500 and with status 200, since either must be told as a SOAP
// fault.
const std::string kFault = envelope("<soap:Fault><faultcode>soap:Server</faultcode><faultstring>Server was "
                                    "unable to process request. ---&gt; 인증키 오류</faultstring><detail/>"
                                    "</soap:Fault>");

// A depth of 2 gives two opening tags and then two closing ones, one element inside the other. In
// a response these come below Envelope, Body, the response and the result, so 20 makes 24 levels
// and 40 makes 44; the reader must accept the first and refuse the second.
std::string nested(int depth) {
    std::string s;
    for (int i = 0; i < depth; ++i)
        s += "<a>";
    for (int i = 0; i < depth; ++i)
        s += "</a>";
    return s;
}

// A service at `path`: its description (GET) and its answer to a call (POST).
void serve(FakeHttpServer& web, const std::string& path, HttpReply answer) {
    // The description names this same path as its endpoint, so the POST that follows arrives at
    // the answer registered next. Paths are registered without a query, yet they also answer
    // requests that end in "?WSDL".
    web.reply("GET " + path, {200, description(web.url(path)), "text/xml; charset=utf-8"});
    web.reply("POST " + path, std::move(answer));
}

SoapCall authCheck(const std::string& url) {
    SoapCall c;
    c.descriptionUrl = url;
    c.operation = "W_OCX_AuthCheck";
    // The values carry no names, so they are matched by position with the parameters of the
    // description: the first becomes strEdiComCd, the last strPwd. The second is not ASCII and the
    // third holds characters that XML must escape.
    c.arguments = {soapValue("D100"), soapValue("해솔담"), soapValue("p&w<1>")};
    return c;
}

} // namespace

TEST(SoapDescription, EndpointActionsAndParametersOfTheSoap11Port) {
    // Nothing connects to this address. It is there to be found again as the endpoint.
    const ParsedDescription d = parseSoapDescription(description("http://127.0.0.1:1/Svc.asmx"));
    ASSERT_TRUE(d.outcome) << d.outcome.text;
    EXPECT_EQ(d.description.targetNamespace, kNs);
    EXPECT_EQ(d.description.endpoint, "http://127.0.0.1:1/Svc.asmx"); // not the SOAP 1.2 port listed first
    ASSERT_EQ(d.description.operations.size(), 4u);

    const SoapOperation* auth = d.description.find("W_OCX_AuthCheck");
    ASSERT_NE(auth, nullptr);
    EXPECT_EQ(auth->soapAction, kNs + "W_OCX_AuthCheck");
    EXPECT_EQ(auth->responseElement, "W_OCX_AuthCheckResponse");
    ASSERT_TRUE(auth->parametersKnown);
    ASSERT_EQ(auth->parameters.size(), 3u);
    EXPECT_EQ(auth->parameters[0].name, "strEdiComCd");
    EXPECT_EQ(auth->parameters[2].name, "strPwd");
    EXPECT_EQ(auth->parameters[2].type, "string");

    const SoapOperation* regist = d.description.find("RegistTaxInvoice");
    ASSERT_NE(regist, nullptr);
    ASSERT_EQ(regist->parameters.size(), 3u);
    EXPECT_EQ(regist->parameters[2].name, "Invoice");
    EXPECT_EQ(regist->parameters[2].type, "TaxInvoice");

    // No action in the binding: namespace + operation.
    const SoapOperation* ping = d.description.find("Ping");
    ASSERT_NE(ping, nullptr);
    EXPECT_EQ(ping->soapAction, kNs + "Ping");
    // Known and empty are two separate facts: an operation that takes no arguments still has its
    // parameters known.
    EXPECT_TRUE(ping->parametersKnown);
    EXPECT_TRUE(ping->parameters.empty());

    // Three different inputs end in the same error: well-formed XML that is no description, text
    // that is no XML, and a good description asked for a service it does not name.
    EXPECT_EQ(parseSoapDescription("<html>busy</html>").outcome.error, NetError::BadDescription);
    EXPECT_EQ(parseSoapDescription("not xml <").outcome.error, NetError::BadDescription);
    EXPECT_EQ(parseSoapDescription(description("x"), "OtherService").outcome.error, NetError::BadDescription);
}

TEST(SoapCall, ReadsTheDescriptionThenPostsInItsNames) {
    FakeHttpServer web;
    serve(web, "/Svc.asmx",
          {200, response("W_OCX_AuthCheck", "TRUE-인증 &amp; 확인"), "text/xml; charset=utf-8"});

    // The second round shows that a call does not lean on what the one before it read.
    for (int call = 0; call < 2; ++call) {
        const SoapReply r = callSoap(authCheck(web.url("/Svc.asmx?WSDL")), 5s);
        ASSERT_TRUE(r.outcome) << r.outcome.text;
        EXPECT_EQ(r.result.name, "W_OCX_AuthCheckResult");
        // The reference in the answer has become a plain ampersand, so callers get text and not
        // markup.
        EXPECT_EQ(r.result.text, "TRUE-인증 & 확인");
        EXPECT_EQ(r.outcome.status, 200);
    }

    // Nothing cached: description, call, description, call.
    const auto seen = web.requests();
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].method, "GET");
    EXPECT_EQ(seen[0].target, "/Svc.asmx?WSDL");
    EXPECT_EQ(seen[1].method, "POST");
    EXPECT_EQ(seen[2].method, "GET");
    const auto& post = seen[1];
    // The quotes are part of the header's value, as SOAP 1.1 wants them.
    EXPECT_EQ(post.header("SOAPAction"), "\"http://ws.example.test/W_OCX_AuthCheck\"");
    EXPECT_EQ(post.header("Content-Type"), "text/xml; charset=utf-8");
    // The whole body is compared, so the order of the namespace declarations and the way of
    // escaping are fixed too: "p&w<1>" goes out with its ampersand and both angle brackets as
    // references, while the Korean stays plain UTF-8.
    EXPECT_EQ(post.body,
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
              "<soap:Envelope xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
              " xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\""
              " xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
              "<W_OCX_AuthCheck xmlns=\"http://ws.example.test/\">"
              "<strEdiComCd>D100</strEdiComCd><strUserId>해솔담</strUserId><strPwd>p&amp;w&lt;1&gt;</strPwd>"
              "</W_OCX_AuthCheck></soap:Body></soap:Envelope>");
}

// A service moved to another path answers there: one redirect of the
// description and one of the call are followed, the call posted again as it
// was. An answer in code page 949 is read as its HTTP header says.
TEST(SoapCall, FollowsOneRedirectAndReadsTheDeclaredEncoding) {
    FakeHttpServer web;
    HttpReply moved{301, "", "text/html"};
    // This redirect is a bare path, to be resolved against the address asked; the one for the call
    // below is a full address. Both forms are covered.
    moved.location = "/Svc.asmx?WSDL";
    web.reply("GET /Old.asmx", moved);
    web.reply("GET /Svc.asmx", {200, description(web.url("/Svc.asmx")), "text/xml; charset=utf-8"});
    // By the HTTP standard, 307 keeps the method and the body, so the call must be posted again
    // and not turned into a GET.
    HttpReply again{307, "", "text/html"};
    again.location = web.url("/New.asmx");
    web.reply("POST /Svc.asmx", again);
    // The XML names no encoding, so the header alone decides. The syllable 똠 is missing from the
    // plain KS X 1001 set but present in code page 949, so the answer reads correctly only if
    // euc-kr is taken as the wider code page.
    web.reply("POST /New.asmx", {200, soapUndeclaredResponse("W_OCX_AuthCheck", "TRUE-인증 확인 똠방각하", true),
                                 "text/xml; charset=euc-kr"});
    const SoapReply r = callSoap(authCheck(web.url("/Old.asmx?WSDL")), 5s);
    ASSERT_TRUE(r.outcome) << r.outcome.text;
    EXPECT_EQ(r.result.text, "TRUE-인증 확인 똠방각하");
    const auto seen = web.requests();
    // In order: GET of the old path, GET of the new description, POST to the endpoint it names,
    // POST to where that one redirects.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[1].target, "/Svc.asmx?WSDL");
    EXPECT_EQ(seen[3].method, "POST");
    EXPECT_EQ(seen[3].path, "/New.asmx");
    EXPECT_EQ(seen[3].body, seen[2].body);
    EXPECT_EQ(seen[3].header("SOAPAction"), seen[2].header("SOAPAction"));
}

TEST(SoapCall, NamedStructuredArgumentsAndStructuredResults) {
    FakeHttpServer web;
    serve(web, "/TI.asmx", {200, response("RegistTaxInvoice", "0")});
    SoapCall regist;
    regist.descriptionUrl = web.url("/TI.asmx?WSDL");
    regist.operation = "RegistTaxInvoice";
    // These values carry names, and groups nest to any depth the type needs. A list is written by
    // repeating a group of the same name, here two line items, the second without an Amount.
    regist.arguments = {
        soapValue("CERTKEY", "C4E1"), soapValue("CorpNum", "1234567890"),
        soapGroup("Invoice",
                  {soapValue("InvoiceKey", ""), soapValue("PurposeType", "1"),
                   soapGroup("TaxInvoiceTradeLineItems",
                             {soapGroup("TaxInvoiceTradeLineItem",
                                        {soapValue("Name", "사과 외2건"), soapValue("Amount", "10000")}),
                              soapGroup("TaxInvoiceTradeLineItem", {soapValue("Name", "배")})})})};
    const SoapReply r = callSoap(regist, 5s);
    ASSERT_TRUE(r.outcome) << r.outcome.text;
    EXPECT_EQ(r.result.text, "0");
    // The description was fetched from this path first, so the last request recorded is the call.
    const std::string body = web.requests("/TI.asmx").back().body;
    // An empty value is still sent, as an opening and a closing tag, while a field not given at
    // all leaves no element.
    EXPECT_NE(
        body.find(
            "<RegistTaxInvoice xmlns=\"http://ws.example.test/\"><CERTKEY>C4E1</CERTKEY>"
            "<CorpNum>1234567890</CorpNum><Invoice><InvoiceKey></InvoiceKey><PurposeType>1</PurposeType>"
            "<TaxInvoiceTradeLineItems><TaxInvoiceTradeLineItem><Name>사과 외2건</Name><Amount>10000"
            "</Amount></TaxInvoiceTradeLineItem><TaxInvoiceTradeLineItem><Name>배</Name>"
            "</TaxInvoiceTradeLineItem></TaxInvoiceTradeLineItems></Invoice></RegistTaxInvoice>"),
        std::string::npos)
        << body;

    serve(web, "/state.asmx",
          {200, response("GetTaxInvoiceState", "<MgtKey>dv250301093000123</MgtKey><BarobillState>3010"
                                               "</BarobillState>")});
    SoapCall state;
    state.descriptionUrl = web.url("/state.asmx?WSDL");
    state.operation = "GetTaxInvoiceState";
    state.arguments = {soapValue("C4E1"), soapValue("1234567890"), soapValue("dv250301093000123")};
    const SoapReply s = callSoap(state, 5s);
    ASSERT_TRUE(s.outcome) << s.outcome.text;
    EXPECT_EQ(s.result.childText("BarobillState"), "3010");
    EXPECT_EQ(s.result.childText("MgtKey"), "dv250301093000123");
    // A child that the answer does not contain reads as empty text and is no failure.
    EXPECT_EQ(s.result.childText("NTSSendState"), "");
}

TEST(SoapCall, EveryFailureIsAnOutcomeWithinTheTimeOut) {
    FakeHttpServer web;
    serve(web, "/fault", {500, kFault, "text/xml; charset=utf-8"});
    serve(web, "/fault200", {200, kFault, "text/xml; charset=utf-8"});
    serve(web, "/error500", {500, "<html><body>Runtime Error</body></html>", "text/html"});
    serve(web, "/error404", {404, "not found"});
    serve(web, "/notxml", {200, "TRUE-ok"});
    serve(web, "/otherreply", {200, response("RegistTaxInvoice", "0")});
    // Here the description is answered and only the call hangs; in the next line the description
    // itself hangs. The two differ in whether a POST was seen.
    serve(web, "/stall", HttpReply::stalled());
    web.reply("GET /stalldesc", HttpReply::stalled());
    web.reply("GET /baddesc", {200, "<html>maintenance</html>", "text/html"});
    // The result is plain ASCII and would be readable as it stands, so the refusal must come from
    // the declared name.
    serve(web, "/sjis", {200, soapKoreanResponse("shift_jis", "W_OCX_AuthCheck", "TRUE"), "text/xml"});
    // Two redirects in a row, and one to the secure scheme: told, not followed.
    HttpReply twice{302, "<html>Object moved</html>", "text/html"};
    // The path /hop1 leads to /hop2, which leads on to /notxml. The first step is followed, the
    // second is not, and its 302 is the status reported.
    twice.location = web.url("/hop2?WSDL");
    web.reply("GET /hop1", twice);
    twice.location = web.url("/notxml?WSDL");
    web.reply("GET /hop2", twice);
    HttpReply secure{301, "", "text/html"};
    // Host and port stay those of the fake server, so the change of scheme is what stops the
    // client.
    secure.location = "https://127.0.0.1:" + std::to_string(web.port()) + "/notxml?WSDL";
    web.reply("GET /secure", secure);

    struct Case {
        const char* what;
        SoapCall call;
        NetError error;
        // Zero where no status is reported: time-outs, refused connections, requests rejected
        // before sending, and also a bad description, even one served with status 200.
        long status;
        // Whether a POST may have reached the service. A caller can tell from this which failures
        // happen before anything is sent.
        bool posted;
    };
    const auto call = [&](const std::string& path) { return authCheck(web.url(path + "?WSDL")); };
    // The calls changed below use a path with a good description, so each fails for its one
    // changed part. None may get as far as the answer there.
    SoapCall unknownOp = call("/notxml");
    unknownOp.operation = "W_OCX_Nothing";
    SoapCall tooMany = call("/notxml");
    // The description has three parameters and authCheck fills all three, so this is a fourth.
    tooMany.arguments.push_back(soapValue("4"));
    SoapCall strangeName = call("/notxml");
    // The described name is strUserId; a near miss must be refused, not sent.
    strangeName.arguments[1].name = "strUser";
    SoapCall control = call("/notxml");
    // XML 1.0 has no way to write U+0001, not even as a reference, so the value has to be turned
    // down before the call is posted.
    control.arguments[2].text = std::string("a\x01", 2);
    SoapCall notUtf8 = call("/notxml");
    // The byte 0xB1 can only continue a UTF-8 character, never begin one.
    notUtf8.arguments[2].text = "\xB1\xE8"; // CP949 bytes handed in by mistake
    const Case cases[] = {
        {"SOAP fault with status 500", call("/fault"), NetError::SoapFault, 500, true},
        {"SOAP fault with status 200", call("/fault200"), NetError::SoapFault, 200, true},
        {"HTTP 500 without a fault", call("/error500"), NetError::HttpStatus, 500, true},
        {"HTTP 404", call("/error404"), NetError::HttpStatus, 404, true},
        {"answer that is no XML", call("/notxml"), NetError::BadReply, 200, true},
        {"answer of another operation", call("/otherreply"), NetError::BadReply, 200, true},
        {"stalled call", call("/stall"), NetError::Timeout, 0, true},
        {"stalled description", call("/stalldesc"), NetError::Timeout, 0, false},
        {"description that is no WSDL", call("/baddesc"), NetError::BadDescription, 0, false},
        {"answer in an encoding we cannot read", call("/sjis"), NetError::BadReply, 200, true},
        {"description redirected twice", call("/hop1"), NetError::HttpStatus, 302, false},
        {"description redirected to another scheme", call("/secure"), NetError::HttpStatus, 301, false},
        {"description refused", authCheck(FakeHttpServer::refusedUrl("/x.asmx?WSDL")),
         NetError::ConnectFailed, 0, false},
        {"operation not described", unknownOp, NetError::BadDescription, 0, false},
        {"more arguments than parameters", tooMany, NetError::BadRequest, 0, false},
        {"argument name not described", strangeName, NetError::BadRequest, 0, false},
        {"control character in a value", control, NetError::BadRequest, 0, false},
        {"value that is not UTF-8", notUtf8, NetError::BadRequest, 0, false},
    };
    for (const Case& c : cases) {
        // Without this, a POST from an earlier case would count for this one.
        web.clearRequests();
        const auto start = std::chrono::steady_clock::now();
        const SoapReply r = callSoap(c.call, 800ms);
        EXPECT_EQ(r.outcome.error, c.error) << c.what << ": " << r.outcome.text;
        EXPECT_EQ(r.outcome.status, c.status) << c.what;
        EXPECT_FALSE(r.outcome.text.empty()) << c.what;
        // The limit is well above the 800 ms given to the call, so a slow machine does not fail
        // the test but a wait without end does.
        EXPECT_LT(std::chrono::steady_clock::now() - start, 3s) << c.what;
        bool posted = false;
        for (const auto& req : web.requests())
            posted = posted || req.method == "POST";
        EXPECT_EQ(posted, c.posted) << c.what;
    }

    // The fault's own words reach the operator; the raw answer stays at hand.
    const SoapReply fault = callSoap(call("/fault"), 2s);
    // The code keeps its prefix, as it is written in the answer.
    EXPECT_EQ(fault.faultCode, "soap:Server");
    EXPECT_NE(fault.outcome.text.find("인증키 오류"), std::string::npos) << fault.outcome.text;
    EXPECT_EQ(fault.outcome.body, kFault);
}

// Replies are parsed from memory, with OpResponse as the element expected and no content type
// given. Text made of several pieces must come out as one: a CDATA part is taken literally, the
// reference &#xAC00; becomes 가, and both are joined with what follows.
TEST(SoapReply, ReadsResultsAndFaults) {
    struct Case {
        const char* what;
        std::string xml;
        NetError error;
        std::string text; // result text, or the fault's text
    } cases[] = {
        {"text with CDATA and references", response("Op", "<![CDATA[TRUE-<a>]]>&#xAC00;&lt;b&gt;"),
         NetError::None, "TRUE-<a>가<b>"},
        {"empty result", response("Op", ""), NetError::None, ""},
        {"operation without result", envelope("<OpResponse xmlns=\"x\"/>"), NetError::None, ""},
        {"SOAP 1.2 fault",
         envelope("<soap:Fault><soap:Code><soap:Value>soap:Receiver</soap:Value></soap:Code><soap:Reason>"
                  "<soap:Text xml:lang=\"ko\">거부</soap:Text></soap:Reason></soap:Fault>"),
         NetError::SoapFault, "거부"},
        {"fault without words", envelope("<soap:Fault/>"), NetError::SoapFault, ""},
        {"a Fault of the service's own namespace is no SOAP fault",
         envelope("<Fault xmlns=\"urn:x\"><faultstring>x</faultstring></Fault>"), NetError::BadReply, ""},
        {"no envelope", "<OpResponse/>", NetError::BadReply, ""},
        {"no body", "<soap:Envelope xmlns:soap=\"x\"/>", NetError::BadReply, ""},
        {"empty body", envelope(""), NetError::BadReply, ""},
        {"cut short", response("Op", "TRUE").substr(0, 120), NetError::BadReply, ""},
        {"nested a little", response("Op", nested(20)), NetError::None, ""},
        {"nested too deep", response("Op", nested(40)), NetError::BadReply, ""},
        {"declared euc-kr", soapKoreanResponse("euc-kr", "Op", "정상 처리"), NetError::None, "정상 처리"},
        {"declared ks_c_5601-1987", soapKoreanResponse("KS_C_5601-1987", "Op", "똠방"), NetError::None, "똠방"},
        {"declared in single quotes", soapSingleQuoted(soapKoreanResponse("euc-kr", "Op", "가")), NetError::None,
         "가"},
        {"declared utf-8 with a byte-order mark", "\xEF\xBB\xBF" + response("Op", "가"), NetError::None,
         "가"},
        {"declared an encoding we cannot read", soapKoreanResponse("shift_jis", "Op", "x"), NetError::BadReply,
         ""},
    };
    for (const Case& c : cases) {
        const SoapReply r = parseSoapReply(c.xml, "OpResponse");
        EXPECT_EQ(r.outcome.error, c.error) << c.what << ": " << r.outcome.text;
        // A fault's words and a result's text are kept in different fields, so the expected error
        // decides which is compared.
        const std::string& text = c.error == NetError::SoapFault ? r.faultText : r.result.text;
        // A bad reply has no text to compare; the empty one in those cases just fills the field.
        if (c.error != NetError::BadReply) {
            EXPECT_EQ(text, c.text) << c.what;
        }
    }
}

// A reply whose XML names no encoding is read in the charset of its HTTP
// Content-Type; a declaration in the XML wins over the header.
TEST(SoapReply, ReadsTheHttpCharsetOfAnUndeclaredReply) {
    // The cases cover a quoted charset in capitals, a header that contradicts the XML's own utf-8,
    // and no charset anywhere, which is read as UTF-8. In the last one the content is a single
    // ASCII letter, yet the unreadable charset name alone makes it fail.
    const struct {
        const char* contentType;
        std::string xml;
        const char* text; // nullptr: unreadable
    } cases[] = {
        {"text/xml; charset=euc-kr", soapUndeclaredResponse("Op", "정상 처리 똠", true), "정상 처리 똠"},
        {"text/xml;charset=\"KS_C_5601-1987\"", soapUndeclaredResponse("Op", "가", true), "가"},
        {"text/xml; charset=euc-kr", response("Op", "가"), "가"},
        {"text/xml", soapUndeclaredResponse("Op", "가", false), "가"},
        {"", soapUndeclaredResponse("Op", "가", false), "가"},
        {"text/xml; charset=shift_jis", soapUndeclaredResponse("Op", "x", false), nullptr},
    };
    for (const auto& c : cases) {
        const SoapReply r = parseSoapReply(c.xml, "OpResponse", c.contentType);
        EXPECT_EQ(r.outcome.ok(), c.text != nullptr) << c.contentType << ": " << r.outcome.text;
        // The null pointer marks a reply that must fail, and it cannot be compared with a string.
        if (c.text) {
            EXPECT_EQ(r.result.text, c.text) << c.contentType;
        }
    }
}
