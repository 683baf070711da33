#pragma once
// KtAuthComm: the telecom company's cash-receipt client library, the only way
// to its service. The company ships it for Windows alone, so the program
// speaks to it through this interface, with the library's nine functions under
// their own names and arguments: texts are zero-terminated code-page-949
// strings, amounts and flags 32-bit integers, and a reply area belongs to the
// caller, who allocates it (53 bytes for a request, 44 for the merchant check)
// before the call and reads it after.
//
// Which library the run uses is chosen once at start (setKtAuthComm). Without
// one installed, the program's own stand-in answers: every request fails with
// -1 (the service could not be reached) and the merchant check says that the
// library is missing, so the failure paths of the program run as they would.

#include <cstdint>

namespace qb::billing {

// Reply areas.
inline constexpr int kRequestReplySize = 53;
inline constexpr int kAuthReplySize = 44;
// The service's port.
inline constexpr std::int32_t kECashPort = 5500;

class KtAuthComm {
  public:
    virtual ~KtAuthComm() = default;

    // Library settings, in force for the requests that follow.
    virtual void SetServerA(const char* server, std::int32_t port) = 0;
    virtual void SetLogFileA(std::int32_t level, const char* file) = 0;
    virtual void SetEncrypt(const char* flag) = 0;
    virtual void SetBussinessCode(const char* merchantNo) = 0;
    virtual void SetCorpNum(const char* code) = 0;
    virtual void SetJumCode(const char* merchantNo) = 0;

    // An approval (cancel 0) or cancellation (cancel 1). 0: a reply was
    // written to `reply`; -1 to -5: no reply (send error, time-out, message
    // build error, encryption error, request cancelled automatically).
    virtual std::int32_t CaUserRequest(char* reply, std::int32_t a2, std::int32_t supply, std::int32_t vat,
                                       std::int32_t a5, std::int32_t tradeKind, std::int32_t cancel,
                                       const char* identity, std::int32_t a9, const char* requestTime,
                                       const char* approvalNo, const char* approvalDate,
                                       const char* reason) = 0;
    // The network cancel of a request whose answer was lost, found by its
    // request time. Results as above.
    virtual std::int32_t CaUserCancelRequest(char* reply, std::int32_t a2, std::int32_t supply,
                                             std::int32_t vat, std::int32_t a5, std::int32_t tradeKind,
                                             std::int32_t cancel, const char* identity, std::int32_t a9,
                                             const char* requestTime, const char* approvalNo,
                                             const char* approvalDate, const char* reason) = 0;
    // The merchant's registration at the service: name (1-20), result code
    // (21-24, "0000" registered) and message (25-44).
    virtual std::int32_t CaAuthOpenRequestA(char* reply) = 0;
};

// The stand-in of a run without the library.
class KtAuthCommMissing : public KtAuthComm {
  public:
    void SetServerA(const char*, std::int32_t) override {}
    void SetLogFileA(std::int32_t, const char*) override {}
    void SetEncrypt(const char*) override {}
    void SetBussinessCode(const char*) override {}
    void SetCorpNum(const char*) override {}
    void SetJumCode(const char*) override {}
    std::int32_t CaUserRequest(char*, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                               std::int32_t, const char*, std::int32_t, const char*, const char*, const char*,
                               const char*) override {
        return -1;
    }
    std::int32_t CaUserCancelRequest(char*, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                     std::int32_t, std::int32_t, const char*, std::int32_t, const char*,
                                     const char*, const char*, const char*) override {
        return -1;
    }
    // Code "-1", message "ktauthcomm.dll 없음".
    std::int32_t CaAuthOpenRequestA(char* reply) override;
};

// The library of this run; the stand-in until one is installed.
KtAuthComm& ktAuthComm();
// Installs the library of the run (null: the stand-in again). The caller
// keeps it alive while it is installed.
void setKtAuthComm(KtAuthComm* library);

} // namespace qb::billing
