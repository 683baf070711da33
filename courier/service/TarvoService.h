#pragma once
// The waybill control's work with the courier's EDI service and its own
// settings file, without a window: the four SOAP operations, the account's
// authorisation with its day cache, and the waybill numbers handed out from
// blocks of 1,000. The control (Waybiller.h) shows the failures these return.

#include "courier/service/TarvoEdi.h"
#include "platform/ini/inifile.h"

#include <QString>
#include <QStringList>

#include <chrono>

namespace qb::courier {

// The control's settings file iTarvoReal.ini, section [TARVO], in the
// control's folder: the authorisation cache (AUTH_CHECK, AUTH_YN), the number
// block (SLIP_NO, START_SLIPNO, END_SLIPNO) and the service's place:
// EdiHost ("host:port"), EdiTimeout (seconds, 30 when missing) and
// NoPrintEdiCodes (customer codes whose parcels are sent but not printed,
// separated by commas). Every read sees the file as it is now.
class TarvoIni {
  public:
    static constexpr const char* FileName = "iTarvoReal.ini";
    static constexpr const char* Section = "TARVO";

    explicit TarvoIni(const QString& folder);
    const QString& path() const { return m_path; }
    // The lock file beside it that keeps the numbers to one program at a time.
    QString lockPath() const;

    QString read(const QString& key) const;
    bool write(const QList<IniEntry>& entries);
    // True when the file can be changed (it is created when missing).
    bool writable() const;

    // The service description's address; empty when EdiHost is not set.
    QString descriptionUrl() const;
    std::chrono::seconds timeout() const;
    QStringList noPrintCodes() const;

  private:
    QString m_path;
};

// The path of the service description behind the host.
inline constexpr const char* kTarvoDescriptionPath = "/iTARVO.EDI.WebService/W_OCXServer.asmx?WSDL";

// One answer of the service: its text, or the failure of the call (refused,
// time-out, HTTP error, SOAP fault, no XML, no address set).
struct EdiReply {
    QString answer;
    TarvoFailure failure;
};

// The four operations at one service description, each a call of its own
// that reads the description first. The block size goes as a number.
class TarvoEdiService {
  public:
    TarvoEdiService(QString descriptionUrl, std::chrono::milliseconds timeout);

    EdiReply authCheck(const QString& ediComCd, const QString& userId, const QString& password) const;
    EdiReply getSlipNo(const QString& userId, const QString& password, int blockSize) const;
    EdiReply orderSave(const QStringList& arguments) const;
    EdiReply traceM(const QString& userId, const QString& password, const QString& numbers) const;

  private:
    EdiReply call(const char* operation, const QStringList& arguments) const;

    QString m_url;
    std::chrono::milliseconds m_timeout;
};

// The authorisation of an account: asked of the service at most once a day
// per settings file, whatever the account. `text` is empty when the account
// may work, otherwise what the caller shows as the failure; a failed call or
// an unreadable answer is a `failure` (nothing cached).
struct AuthResult {
    QString text;
    TarvoFailure failure;
};
AuthResult authorise(TarvoIni& ini, const TarvoEdiService& edi, const QString& ediComCd,
                     const QString& userId, const QString& password, const QDate& today);
QString authInvalidText();
QString authDeniedText();

// The next waybill number. The lock file is held from reading SLIP_NO to
// writing (and flushing) the next, block request included, so two programs
// never hand out one number; it is waited for at most `lockWait`. On a
// failure `number` is empty and nothing more is written; `blockAnswer` holds
// the raw answer of a block request made in this call.
struct SlipResult {
    QString number;
    TarvoFailure failure;
    QString blockAnswer;
};
SlipResult takeWaybillNumber(TarvoIni& ini, const TarvoEdiService& edi, const QString& userId,
                             const QString& password,
                             std::chrono::milliseconds lockWait = std::chrono::seconds(60));

// Numbers asked of the service per block.
inline constexpr int kWaybillBlockSize = 1000;

} // namespace qb::courier
