#pragma once
// A courier EDI service on 127.0.0.1 inside the test process: its own service
// description and the four operations of the waybill control, with accounts,
// number blocks, registered orders, tracking and a log of every call.
//
//   FakeTarvoService edi;
//   edi.addAccount("56214930", "3961", "56214930");
//   … iTarvoReal.ini [TARVO] EdiHost = edi.host() …
//   edi.calls("W_OCX_Tx_Order_Save")[0].args[3]   // the waybill number sent
//
// A script per operation takes the place of the service's answer for the
// calls it chooses: an answer text of its own, a stall, HTTP 500, a SOAP fault
// or a page that is not XML. stop() refuses every later connection.

#include "common/fake_http_server.h"
#include "common/soap_fake.h"

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace qbtest {

class FakeTarvoService {
  public:
    static constexpr const char* kPath = "/iTARVO.EDI.WebService/W_OCXServer.asmx";
    static constexpr const char* kAuth = "W_OCX_AuthCheck";
    static constexpr const char* kBlock = "W_OCX_Tx_Get_SlipNo";
    static constexpr const char* kSave = "W_OCX_Tx_Order_Save";
    static constexpr const char* kTrace = "W_OCX_NTx_Get_Trace_M";

    struct Call {
        std::string operation;
        std::vector<std::string> names; // the parameters' names as sent
        std::vector<std::string> args;  // their texts
    };

    using Scripted = SoapScripted;
    // Asked for each call of the operation with its number (from 1); nothing:
    // the service answers as usual.
    using Script = SoapCallLog<Call>::Script;

    FakeTarvoService();
    ~FakeTarvoService();
    FakeTarvoService(const FakeTarvoService&) = delete;
    FakeTarvoService& operator=(const FakeTarvoService&) = delete;

    // "127.0.0.1:PORT", as EdiHost holds it.
    std::string host() const;

    // An account that may work, or one the service refuses with `refusal`.
    void addAccount(const std::string& userId, const std::string& password, const std::string& ediComCd,
                    const std::string& refusal = {});
    // Blocks start at this ten-digit base and span this many bases.
    void setBlocks(int64_t firstBase, int64_t span);
    // What a tracking query answers.
    void setTraceAnswer(const std::string& answer);

    void script(const std::string& operation, Script script);
    // Convenience: the nth call of the operation (0: every call) gets this.
    void scriptCall(const std::string& operation, int nth, Scripted reply);
    void clearScripts();

    std::vector<Call> calls() const;
    std::vector<Call> calls(const std::string& operation) const;
    void clearCalls();

    // Refuses every later connection.
    void stop();

    // The ten-digit base with its check digit, as the service writes numbers.
    static std::string number(int64_t base);

  private:
    qbtest::HttpReply serve(const qbtest::RecordedRequest& request);
    std::string answer(const Call& call);

    FakeHttpServer m_web;
    mutable std::mutex m_mutex;
    struct Account {
        std::string password, ediComCd, refusal;
    };
    std::map<std::string, Account> m_accounts;
    SoapCallLog<Call> m_log;
    int64_t m_nextBase = 6000000001;
    int64_t m_span = 1000;
    std::string m_trace = "TRUE";
};

} // namespace qbtest
