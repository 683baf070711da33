#pragma once
// The electronic tax-invoice service on 127.0.0.1 inside the test process:
// its service description at /TI.asmx?WSDL and the twenty operations the
// program calls, with members, invoices by management key, their attachments,
// states, error texts, page addresses, balance and prices, and a log of every
// call.
//
//   FakeBaroService baro;
//   … ZNETAX.INI [ETAX] HOST = baro.url() …
//   baro.calls("RegistTaxInvoice")[0].element("Invoice")->childText("WriteDate")
//
// A script per operation takes the place of the service's answer for the
// calls it chooses: an answer of its own, a stall, HTTP 500, a SOAP fault or
// a page that is not XML. stop() refuses every later connection.

#include "common/fake_http_server.h"
#include "common/soap_fake.h"
#include "platform/net/soap_envelope.h"

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace qbtest {

class FakeBaroService {
  public:
    struct Call {
        std::string operation;
        std::string soapAction;        // the header as sent, quotes included
        qb::net::SoapElement request;  // the operation's element with its parameters
        std::string body;

        // A parameter's text ("" when absent) or element (nullptr).
        std::string arg(const std::string& name) const { return request.childText(name); }
        const qb::net::SoapElement* element(const std::string& name) const { return request.child(name); }
        // The parameters' names in the order sent.
        std::vector<std::string> names() const;
    };

    using Scripted = SoapScripted;
    using Script = SoapCallLog<Call>::Script;

    // A registered invoice.
    struct Invoice {
        qb::net::SoapElement invoice;
        std::vector<std::string> attachments; // "FileName|DisplayFileName|bytes"
        int state = 1010;                     // BarobillState
    };

    FakeBaroService();
    ~FakeBaroService();
    FakeBaroService(const FakeBaroService&) = delete;
    FakeBaroService& operator=(const FakeBaroService&) = delete;

    // "http://127.0.0.1:PORT", as ZNETAX.INI HOST holds it; the namespace is
    // this with "/".
    std::string url() const;
    std::string ns() const { return url() + "/"; }

    // CheckCorpIsMember's answer for a number (0 unless set); RegistCorp makes it 1.
    void setMember(const std::string& corpNum, int answer);
    void setErrString(int code, const std::string& text);
    // The BarobillState of an invoice (registered or not).
    void setState(const std::string& mgtKey, int state);
    // CheckMgtNumIsExists calls every key taken.
    void takeEveryKey(bool on);
    void setBalance(int64_t won);
    void setPrice(int chargeCode, int price);
    void setExpiry(const std::string& text);
    // AttachFileByFTP finds the uploaded file <folder>/<FileName> here;
    // unset: no file is looked for.
    void setFtpFolder(const std::string& folder);
    // An invoice that stands at the service already.
    void addInvoice(const std::string& mgtKey, int state = 1010);

    bool has(const std::string& mgtKey) const;
    std::optional<Invoice> invoice(const std::string& mgtKey) const;
    std::vector<std::string> keys() const;

    // What a page getter answers for the operation (and TOGO).
    std::string pageUrl(const std::string& operation, const std::string& togo = {}) const;

    // Every request to the service's path is answered with a redirect of
    // this status to "<host>/Moved" and the request's path and query, the
    // host the fake's own address unless given; the fake serves as usual at
    // "/Moved/TI.asmx". Status 0: no redirect.
    void redirect(int status, const std::string& host = {});
    // Answers in code page 949, declared under this name ("euc-kr"); empty:
    // UTF-8 as usual.
    void answerIn(const std::string& encoding);

    void script(const std::string& operation, Script script);
    // The nth call of the operation (0: every call) gets this.
    void scriptCall(const std::string& operation, int nth, Scripted reply);
    void clearScripts();

    std::vector<Call> calls() const;
    std::vector<Call> calls(const std::string& operation) const;
    std::vector<std::string> operations() const; // of every call, in order
    void clearCalls();

    void stop();

    // Codes the service answers with (their texts through GetErrString).
    static constexpr int kKeyTaken = -31001;
    static constexpr int kNoInvoice = -31002;
    static constexpr int kNoFile = -26001;
    static constexpr int kBadKey = -10002;

  private:
    HttpReply serve(const RecordedRequest& request);
    // The redirect chosen, for a request to the service's own path.
    std::optional<HttpReply> redirected(const RecordedRequest& request, bool moved) const;
    // The reply in the encoding chosen.
    HttpReply encoded(HttpReply reply) const;
    std::string answer(const Call& call);

    FakeHttpServer m_web;
    mutable std::mutex m_mutex;
    std::map<std::string, int> m_members;
    std::map<int, std::string> m_errors;
    std::map<std::string, int> m_states;
    std::map<std::string, Invoice> m_invoices;
    SoapCallLog<Call> m_log;
    std::map<int, int> m_prices = {{1, 100}, {11, 20}};
    int64_t m_balance = 10000;
    std::string m_expiry = "20261231";
    std::string m_ftpFolder;
    bool m_takeAll = false;
    int m_redirect = 0;
    std::string m_redirectHost;
    std::string m_encoding;
};

} // namespace qbtest
