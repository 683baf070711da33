/*
 * Sends cash receipts, cancellations and network cancels to the telecom library and records each
 * outcome in the receipt table. A single request sets up the library, makes the call and turns the
 * fixed-width reply into an ECashRequest. The record operations wrap this in DataSet::change, so
 * the request and the writing of its result happen under one record lock. Send makes two passes
 * over a list of record numbers, first network-cancelling lost requests, then issuing or
 * cancelling what is pending. The merchant number and server address are kept in the object and
 * given to the library again by prepare before requests.
 */
#include "billing/cashreceipts/ECashService.h"

#include "billing/cashreceipts/KtAuthComm.h"
#include "core/kit/error.h"
#include "core/kit/xWaitCursor.h"
#include "core/tables/DataSet.h"
#include "core/module/xModule.h"
#include "core/module/xModuleQuery.h"
#include "platform/seams/clock.h"
#include "platform/text/cp949.h"

namespace qb::billing {

using tables::DataSet;

namespace {

const QString ZNEC10 = QStringLiteral("ZNEC10");
const QString ZNEC13 = QStringLiteral("ZNEC13");

// A zero-terminated CP949 text for the library.
QByteArray z(const QString& text) {
    return cp949::encode(text);
}

// A field of a reply: up to its width or its first zero byte.
QString replyField(const QByteArray& reply, int from, int width) {
    // Widths count CP949 bytes, not characters: a Korean character takes two, so a field of 20
    // holds ten of them. The cut is therefore made on the bytes, before decoding.
    QByteArray bytes = reply.mid(from, width);
    const qsizetype end = bytes.indexOf('\0');
    if (end >= 0) bytes.truncate(end);
    return cp949::decode(bytes);
}

qint64 amount(const DataSet& d, const char* field) {
    return d.integer(QLatin1String(field));
}

} // namespace

ECashService::ECashService(QString dataFolder, KtAuthComm* library)
    : m_folder(std::move(dataFolder)), m_library(library) {
    ReadMerchantNo();
    m_server = ReadECashServer(m_folder);
}

// Returns the number as stored, dashes included, and keeps it without them for the requests:
// "000-00-00000" is kept as "0000000000". A number changed in the settings reaches this object's
// requests only after another call.
QString ECashService::ReadMerchantNo() {
    const QString stored = billing::ReadMerchantNo(m_folder);
    m_merchantNo = xTrim(stored).remove(QLatin1Char('-'));
    return stored;
}

const char* ECashService::CorpCode() {
    return "101";
}

// The settings stay in the library object, and CheckMerchant overwrites the business code there
// with the number it tests. So this has to run before a request, or the request could go out under
// another merchant's number.
void ECashService::prepare() {
    KtAuthComm& lib = m_library ? *m_library : ktAuthComm();
    const QByteArray merchant = z(m_merchantNo);
    lib.SetServerA(z(m_server).constData(), kECashPort);
    lib.SetLogFileA(1, LogFile);
    lib.SetEncrypt("N");
    lib.SetBussinessCode(merchant.constData());
    lib.SetCorpNum(CorpCode());
    lib.SetJumCode(merchant.constData());
}

ECashRequest ECashService::request(bool netCancel, const QString& identity, const QString& kind,
                                   qint64 supply, qint64 vat, int cancel, const QString& requestTime,
                                   const QString& approvalNo, const QString& approvalDate,
                                   const QString& reason) {
    kit::WaitCursor hourglass;
    KtAuthComm& lib = m_library ? *m_library : ktAuthComm();
    QByteArray reply(kRequestReplySize, '\0');
    // These arrays own the texts whose pointers go into the call, so they must be locals that live
    // until it returns.
    const QByteArray id = z(IdentityDigits(identity)), time = z(requestTime), no = z(approvalNo),
                     date = z(approvalDate), why = z(reason);
    const auto call = netCancel ? &KtAuthComm::CaUserCancelRequest : &KtAuthComm::CaUserRequest;
    const std::int32_t result =
        (lib.*call)(reply.data(), 1, std::int32_t(supply), std::int32_t(vat), 0, TradeKind(kind), cancel,
                    id.constData(), 1, time.constData(), no.constData(), date.constData(), why.constData());
    ECashRequest r;
    r.requestTime = requestTime;
    // Only result 0 means there is a reply to read: approval number at bytes 0 to 8, reply code at
    // 29 to 32, message at 33 to 52. A reply alone is no approval; its code must be "0000". Any
    // other result leaves the approval number empty and accepted false.
    if (result == 0) {
        r.approvalNo = xTrim(replyField(reply, 0, 9));
        r.message = xTrim(replyField(reply, 33, 20));
        r.accepted = replyField(reply, 29, 4) == QLatin1String("0000");
    } else {
        r.message = ResultWord(result);
    }
    return r;
}

QString ECashService::MerchantMissingText() const {
    // A number of zeros only, such as the default, counts as missing: with its zeros removed
    // nothing is left. Empty text gives the same result.
    if (!QString(m_merchantNo).remove(QLatin1Char('0')).isEmpty()) return QString();
    return QStringLiteral("현금영수증 가맹점의 사업자등록번호가 입력되어 있지 않아 전송하지 않았습니다.\r\r"
                          "부가서비스 > [현금영수증 가맹점등록 및 이용안내] 창의\r"
                          "[ 2.현금영수증 로그인 및 가맹점등록 ] 탭에서 가게의 사업자등록번호를 입력하고\r"
                          "[회원정보저장]을 누르십시오.");
}

ECashRequest ECashService::IssueReceipt(const QString& identity, const QString& kind, qint64 supply,
                                        qint64 vat) {
    // Refused before the library is touched; the empty requestTime shows that nothing was sent.
    if (!MerchantMissingText().isEmpty()) {
        ECashRequest refused;
        refused.message = ecash::NoMerchant;
        return refused;
    }
    prepare();
    const QString now = Clock::now().toString(QStringLiteral("yyyyMMddHHmmss"));
    return request(false, identity, kind, supply, vat, 0, now, QString(), QString(), QString());
}

ECashRequest ECashService::CancelReceipt(const QString& approvalNo, const QString& issueDate,
                                         const QString& identity, const QString& kind, qint64 supply,
                                         qint64 vat, const QString& reason) {
    prepare();
    const QString now = Clock::now().toString(QStringLiteral("yyyyMMddHHmmss"));
    // Picks the digits by position, so "2026.12.05" becomes "20261205". A blank issue date does
    // not give a usable date.
    const QString date = issueDate.mid(0, 4) + issueDate.mid(5, 2) + issueDate.mid(8, 2);
    return request(false, identity, kind, supply, vat, 1, now, approvalNo, date, reason);
}

// ---------------------------------------------------------------- records

namespace {

// The cancellation of the locked current record, written before it is unlocked.
ECashRequest cancelLocked(ECashService& s, DataSet& ds, const QString& reason) {
    ECashRequest r;
    ds.change([&](DataSet& d) {
        r = s.CancelReceipt(d.field(QStringLiteral("ZNEC05")), d.field(QStringLiteral("ZNEC01")),
                            d.field(QStringLiteral("ZNEC04")), d.field(QStringLiteral("ZNEC03")),
                            amount(d, "ZNEC06"), amount(d, "ZNEC07"), reason);
        ECashRecords::WriteCancelled(d, r, reason);
    });
    return r;
}

// Stored states are padded with blanks, so they are trimmed on the right before comparing.
bool cancellable(const QString& state) {
    const QString s = xTrimRight(state);
    return s == ecash::Approved || s == ecash::ToCancel;
}

} // namespace

ECashRequest ECashService::CancelRecord(DataSet& ds, const QString& reason) {
    // An empty result, with neither message nor request time, tells the caller that nothing was
    // sent.
    if (ds.eof()) return {};
    // A record another user holds: the engine's error reaches the caller's
    // handler, before anything is sent.
    ds.lock();
    if (ds.deleted() || !cancellable(ds.field(ZNEC10))) {
        ds.unlock();
        return {};
    }
    return cancelLocked(*this, ds, reason);
}

void ECashService::NetCancelLost(DataSet& ds, const QList<qint64>& records, SendCounts& counts,
                                 const std::function<void()>& beforeRecord) {
    bool prepared = false;
    for (const qint64 rec : records) {
        if (beforeRecord) beforeRecord();
        // A first look without a lock, so that records which were never lost are not locked at
        // all.
        if (!ds.go(rec) || !IsLostRequest(ds.field(ZNEC10), ds.field(ZNEC13))) continue;
        if (!ECashRecords::LockCurrent(ds)) continue;
        // LockCurrent has read the record again, and another PC may have settled it since the
        // first look; without this second test it could be cancelled twice.
        if (!IsLostRequest(ds.field(ZNEC10), ds.field(ZNEC13))) {
            ds.unlock();
            continue;
        }
        // The library is set up once, and only if there is a lost request to cancel.
        if (!prepared) prepare();
        prepared = true;
        ECashRequest r;
        ds.change([&](DataSet& d) {
            // The request time comes from the record's ZNEC24, not from the clock, because the
            // cancel refers to the earlier request, whose approval number never arrived.
            r = request(true, d.field(QStringLiteral("ZNEC04")), d.field(QStringLiteral("ZNEC03")),
                        amount(d, "ZNEC06"), amount(d, "ZNEC07"), 0, d.fieldTrim(QStringLiteral("ZNEC24")),
                        QString(), QString(), QString());
            // After a refusal nothing is written, so the record still counts as lost and the next
            // run tries it again.
            if (r.accepted) ECashRecords::WriteNetCancelled(d, r);
        });
        ++(r.accepted ? counts.sent : counts.failed);
    }
}

void ECashService::SendPending(DataSet& ds, const QList<qint64>& records, SendCounts& counts,
                               const std::function<void()>& beforeRecord) {
    for (const qint64 rec : records) {
        if (beforeRecord) beforeRecord();
        if (!ds.go(rec) || !ECashRecords::LockCurrent(ds)) continue;
        const QString state = xTrimRight(ds.field(ZNEC10));
        // A request still lost after the first pass is not issued again, since the service may
        // have accepted it and the customer would get two receipts. Approved and cancelled records
        // may turn up because another PC finished them after the list was made.
        if (IsLostRequest(state, ds.field(ZNEC13)) || state == ecash::Approved || state == ecash::Cancelled) {
            ds.unlock();
            continue;
        }
        ECashRequest r;
        // A cancellation goes ahead without the check of amounts below, which concerns new
        // receipts only.
        if (state == ecash::ToCancel) {
            r = cancelLocked(*this, ds, ecash::BatchCancelReason);
        } else if (const QString fault =
                       ReceiptAmountsFault(amount(ds, "ZNEC06"), amount(ds, "ZNEC07"), amount(ds, "ZNEC09"));
                   !fault.isEmpty()) {
            // Issued so, the receipt would hold other figures than the record.
            ds.change([](DataSet& d) { d.setField(ZNEC13, ecash::AmountsWrong); });
            // For example, supply 10000 and VAT 1000 against a total of 12000 is not sent. Such a
            // receipt is listed in unsent with its number and the reason, and counts neither as
            // sent nor as failed.
            counts.unsent << xTrim(ds.field(QStringLiteral("ZNEC18"))) + QStringLiteral(" : ") + fault;
            continue;
        } else {
            ds.change([&](DataSet& d) {
                r = IssueReceipt(d.field(QStringLiteral("ZNEC04")), d.field(QStringLiteral("ZNEC03")),
                                 amount(d, "ZNEC06"), amount(d, "ZNEC07"));
                ECashRecords::WriteIssued(d, r);
            });
        }
        ++(r.accepted ? counts.sent : counts.failed);
    }
}

ECashService::SendCounts ECashService::Send(DataSet& ds, const std::function<void()>& beforeRecord) {
    const QString query = ds.query();
    const int order = ds.order();
    const qint64 current = ds.eof() ? 0 : ds.recNo();
    // Record numbers are collected under the caller's query and order before anything is written,
    // because each write can change ZNEC10 and with it what the query finds.
    QList<qint64> records;
    for (ds.goTop(); !ds.eof(); ds.skip(1))
        records << ds.recNo();

    auto restore = [&] {
        ds.setOrder(order);
        ds.setQuery(query);
        // Falls back to the first record when there was no current one or it can no longer be
        // reached.
        if (current == 0 || !ds.go(current)) ds.goTop();
    };
    // Checked once for the whole run; otherwise IssueReceipt would refuse every receipt in turn
    // and each would be written as failed.
    if (const QString missing = MerchantMissingText(); !missing.isEmpty()) throw Error(missing);
    SendCounts counts;
    // Records that leave the query on the way are still reached.
    ds.setQuery(QString());
    try {
        // The order matters: lost requests are settled before the second pass decides what to
        // send. Both passes go through the whole list, so beforeRecord is called twice per record
        // in a full run, 20 times for 10 records.
        NetCancelLost(ds, records, counts, beforeRecord);
        SendPending(ds, records, counts, beforeRecord);
    } catch (...) {
        restore();
        throw;
    }
    restore();
    return counts;
}

// Failed, lost, to-be-cancelled and never-sent receipts all match, as only approved and cancelled
// ones are left out. With selCount 0 the mark is ignored and the whole table is meant.
QString ECashService::PendingQuery(const QString& selMark, qint64 selCount) {
    QString q = QStringLiteral("( ZNEC10 <> %1 ) .and. ( ZNEC10 <> %2 )")
                    .arg(xQuoted(ecash::Approved), xQuoted(ecash::Cancelled));
    if (selCount > 0) q += QStringLiteral(" .and. ( ZNEC99 = %1 )").arg(xQuoted(selMark));
    return q;
}

// Tests the number passed in, which need not be the stored one, and leaves m_merchantNo as it is.
ECashService::MerchantCheck ECashService::CheckMerchant(const QString& merchantText) {
    kit::WaitCursor hourglass;
    KtAuthComm& lib = m_library ? *m_library : ktAuthComm();
    lib.SetServerA(z(m_server).constData(), kECashPort);
    lib.SetLogFileA(1, LogFile);
    lib.SetBussinessCode(z(xDigits(merchantText)).constData());
    lib.SetEncrypt("N");
    lib.SetCorpNum(CorpCode());
    // The buffer starts as zeros, so if the library writes no reply the code reads as empty and
    // the merchant is reported as not registered.
    QByteArray reply(kAuthReplySize, '\0');
    lib.CaAuthOpenRequestA(reply.data());
    const QString name = xTrim(replyField(reply, 0, 20));
    const QString code = xTrim(replyField(reply, 20, 4));
    const QString message = xTrim(replyField(reply, 24, 20));
    MerchantCheck c;
    c.registered = code == QLatin1String("0000");
    c.label = c.registered ? QStringLiteral("정상: ") + name
                           : QStringLiteral("오류: ") + message + QStringLiteral(" (") + code + ')';
    return c;
}

} // namespace qb::billing
