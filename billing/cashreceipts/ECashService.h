#pragma once
// ECashService: cash receipts approved and cancelled at the telecom company's
// service through its library (KtAuthComm), and the send of the pending
// receipts. The service window binds its buttons to it; the list's cancel and
// the receipts window use the same operations.
//
// Before each request the library is prepared in its fixed order: server and
// port, log file, encryption off, the merchant number, the program's code, the
// merchant number again. A request blocks until the library answers; the
// hourglass shows meanwhile.
//
// The send walks the receipts a data set's query lets through (the pending
// filter): first the network cancel of every request whose answer was lost,
// then the batch pass, which issues what is not approved and cancels what is
// waiting to be cancelled. Each record is locked before its request and read
// again under the lock: a record another PC has sent meanwhile, or holds
// locked, is passed over. Its outcome is written before the lock is released.
// The records of both passes are chosen before the first request, so records
// leaving the query on the way are neither skipped nor sent twice.

#include "billing/cashreceipts/ECashRecords.h"

#include <QString>

#include <functional>

namespace qb::tables {
class DataSet;
}

namespace qb::billing {

class KtAuthComm;

class ECashService {
  public:
    // Reads the merchant number and the server of the data folder. The library
    // is the run's (ktAuthComm()) unless one is given.
    explicit ECashService(QString dataFolder, KtAuthComm* library = nullptr);

    const QString& dataFolder() const { return m_folder; }
    // The merchant number as the requests send it: trimmed, without "-".
    const QString& MerchantNo() const { return m_merchantNo; }
    // Reads the stored merchant number again; returns it as stored.
    QString ReadMerchantNo();

    // An approval: the identity's digits ("0" when it has none), trade kind 0
    // for "개인" and 1 otherwise, the amounts, now as the request time. Not
    // sent while the merchant number is missing: the result is not accepted
    // and its message says why.
    ECashRequest IssueReceipt(const QString& identity, const QString& kind, qint64 supply, qint64 vat);
    // A cancellation of an approval made on `issueDate` ("YYYY.MM.DD").
    ECashRequest CancelReceipt(const QString& approvalNo, const QString& issueDate, const QString& identity,
                               const QString& kind, qint64 supply, qint64 vat, const QString& reason);

    // Cancels the receipt the data set stands on, as the list's cancel does:
    // the record locked and read again, the request sent with its fields and
    // `reason`, the outcome written before the lock is released. A record
    // another user holds raises the engine's lock error and nothing is sent;
    // one that is neither "승인완료" nor "취소예정" any more (or was deleted)
    // sends nothing either: the result is not accepted and has no request time.
    ECashRequest CancelRecord(tables::DataSet& ds, const QString& reason);

    // Why no receipt may be issued for this shop yet: its merchant number is
    // still the placeholder (or blank). The text names the window and tab
    // where it is entered; empty when the number is the shop's own.
    QString MerchantMissingText() const;

    struct SendCounts {
        int sent = 0;   // requests accepted
        int failed = 0; // requests refused or failed
        // Receipts not sent because their amounts do not add up, each with
        // its number and the fault (the record's 처리결과 says so too).
        QStringList unsent;
    };
    // The whole send over the records the data set's query lets through, in
    // its order. `beforeRecord` runs before each record (the window lets
    // pending events through there). The data set's query, order and record
    // are restored afterwards. Nothing is sent while the merchant number is
    // missing (qb::Error with MerchantMissingText), and no receipt whose
    // supply and VAT do not add up to its total is issued.
    SendCounts Send(tables::DataSet& ds, const std::function<void()>& beforeRecord = {});

    // The query of the pending receipts, limited to the marked ones when any are.
    static QString PendingQuery(const QString& selMark, qint64 selCount);

    // The merchant check for the number typed (saved or not): the label text,
    // "오류: <message> (<code>)" or "정상: <name>".
    struct MerchantCheck {
        bool registered = false;
        QString label;
    };
    MerchantCheck CheckMerchant(const QString& merchantText);

    // The code the program passes to SetCorpNum.
    static const char* CorpCode();
    static constexpr const char* LogFile = "C:\\TEST.TXT";

  private:
    void prepare();
    ECashRequest request(bool netCancel, const QString& identity, const QString& kind, qint64 supply,
                         qint64 vat, int cancel, const QString& requestTime, const QString& approvalNo,
                         const QString& approvalDate, const QString& reason);
    // The two passes over the chosen records.
    void NetCancelLost(tables::DataSet& ds, const QList<qint64>& records, SendCounts& counts,
                       const std::function<void()>& beforeRecord);
    void SendPending(tables::DataSet& ds, const QList<qint64>& records, SendCounts& counts,
                     const std::function<void()>& beforeRecord);

    QString m_folder;
    KtAuthComm* m_library;
    QString m_merchantNo;
    QString m_server;
};

} // namespace qb::billing
