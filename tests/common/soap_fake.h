#pragma once
// What the loopback fakes of SOAP services share: the log of the calls they
// got, the scripts that take the place of the service's answer for the calls
// they choose (an answer of their own, a stall, HTTP 500, a SOAP fault or a
// page that is not XML), and the envelopes they answer with.
//
//   SoapCallLog<Call> log;                          // Call: the fake's record of a call
//   if (auto s = log.record(call)) if (auto r = scriptedReply(*s)) return *r;

#include "common/fake_http_server.h"

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace qbtest {

struct SoapScripted {
    enum Kind { Answer, Stall, Http500, SoapFault, NotXml } kind = Answer;
    std::string text;
};

template <class Call> class SoapCallLog {
  public:
    // Asked for each call of the operation with its number (from 1); nothing:
    // the service answers as usual.
    using Script = std::function<std::optional<SoapScripted>(const Call& call, int nth)>;

    void script(const std::string& operation, Script script) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_scripts[operation] = std::move(script);
    }
    // The nth call of the operation (0: every call) gets this.
    void scriptCall(const std::string& operation, int nth, SoapScripted reply) {
        script(operation, [nth, reply](const Call&, int n) -> std::optional<SoapScripted> {
            if (nth == 0 || n == nth) return reply;
            return std::nullopt;
        });
    }
    void clearScripts() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_scripts.clear();
    }

    std::vector<Call> calls() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_calls;
    }
    std::vector<Call> calls(const std::string& operation) const {
        std::vector<Call> out;
        for (const Call& c : calls())
            if (c.operation == operation) out.push_back(c);
        return out;
    }
    void clearCalls() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_calls.clear();
        m_counts.clear();
    }

    // Logs the call; the script's reply for it, if one is set and chooses it.
    std::optional<SoapScripted> record(const Call& call) {
        Script script;
        int nth = 0;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_calls.push_back(call);
            nth = ++m_counts[call.operation];
            auto it = m_scripts.find(call.operation);
            if (it != m_scripts.end()) script = it->second;
        }
        return script ? script(call, nth) : std::nullopt;
    }

  private:
    mutable std::mutex m_mutex;
    std::map<std::string, Script> m_scripts;
    std::map<std::string, int> m_counts;
    std::vector<Call> m_calls;
};

// A SOAP 1.1 envelope around the body's content.
std::string soapFakeEnvelope(const std::string& inner);
// The reply to a scripted failure; nothing for a scripted answer.
std::optional<HttpReply> scriptedFailure(const SoapScripted& scripted);
// The operation's response in namespace `ns` with `result` (escaped XML) as its result.
HttpReply soapFakeResponse(const std::string& ns, const std::string& operation, const std::string& result);
// A name without its namespace prefix.
std::string soapLocalName(const char* name);

} // namespace qbtest
