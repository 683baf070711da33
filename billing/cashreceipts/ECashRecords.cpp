/*
 * Reads and writes the cash receipts of ZNECASH.DBF and the settings that go with them. A
 * ReceiptEntry carries what the user typed and an ECashRequest what came back for it; the Write
 * functions put each into its own group of fields. Receipt numbers in ZNEC18 are meant to be
 * unique, so the saving paths for new receipts go through SeekReceipt(), either to refuse a taken
 * number (SaveNew) or to move on to a free one (AppendIssued). Functions taking a DataSet work on
 * the caller's table and may move it; those without one open their own.
 */
#include "billing/cashreceipts/ECashRecords.h"

#include "core/kit/error.h"
#include "core/tables/DataSet.h"
#include "core/tables/uLibZN.h"
#include "core/module/xModule.h"
#include "platform/fs/paths.h"
#include "platform/ini/inifile.h"
#include "platform/text/cp949.h"

#include <QHash>

namespace qb::billing {

using tables::DataSet;

namespace {

const QString ZNEC18 = QStringLiteral("ZNEC18");
// Width of ZNEC18; SeekReceipt() cuts a longer number to it before comparing.
constexpr int kReceiptNoWidth = 10;
const QString kMerchantFile = QStringLiteral("ZNECASH.INI");

QString merchantIni(const QString& dataFolder) {
    return paths::join(paths::join(dataFolder, QStringLiteral("LOG")), kMerchantFile);
}

// The fields both the entry window and the receipts window write.
void writeEntryFields(DataSet& d, const ReceiptEntry& e) {
    // ZNEC01, ZNEC05, ZNEC10, ZNEC13 and ZNEC24 are left out on purpose of safety for changes:
    // they belong to WriteIssued(), and a changed entry keeps its approval.
    d.setField(QStringLiteral("ZNEC02"), e.month);
    d.setField(QStringLiteral("ZNEC03"), e.kind);
    d.setField(QStringLiteral("ZNEC04"), e.identity);
    d.setInteger(QStringLiteral("ZNEC06"), e.supply);
    d.setInteger(QStringLiteral("ZNEC07"), e.vat);
    d.setInteger(QStringLiteral("ZNEC09"), e.total);
    d.setField(QStringLiteral("ZNEC14"), e.ownerNo);
    d.setField(QStringLiteral("ZNEC15"), e.ownerName);
    d.setField(QStringLiteral("ZNEC16"), e.ownerKind);
    d.setField(QStringLiteral("ZNEC17"), e.item);
    d.setField(ZNEC18, e.receiptNo);
}

// The entry window's write: its fields, then the search text from the
// stored receipt number, identity, approval number and name.
void writeEntry(DataSet& d, const ReceiptEntry& e) {
    writeEntryFields(d, e);
    QStringList parts;
    // Read back from the record, not from e: the approval number ZNEC05 is not part of the entry,
    // and the other values are taken as the fields hold them.
    for (const char* f : {"ZNEC18", "ZNEC04", "ZNEC05", "ZNEC15"})
        parts << d.field(QLatin1String(f));
    d.setField(QStringLiteral("ZNEC65"), ECashRecords::SearchText(parts));
}

} // namespace

// ---------------------------------------------------------------- words

bool WorkOutFromTotal(ReceiptEntry& entry) {
    return xSplitGross(entry.total, entry.supply, entry.vat);
}

QString ReceiptAmountsFault(qint64 supply, qint64 vat, qint64 total) {
    // An empty answer means no fault. The signs are tested before the sum, so 1000, -100 and 900
    // is reported for its negative tax although the sum agrees. Just the first fault found is
    // told.
    if (supply < 0) return QStringLiteral("공급가액이 0보다 작으면 저장할 수 없습니다");
    if (vat < 0) return QStringLiteral("부가세가 0보다 작으면 저장할 수 없습니다");
    if (total < 0) return QStringLiteral("합계금액이 0보다 작으면 저장할 수 없습니다");
    return xAmountsMismatch(supply, vat, total, QStringLiteral("공급가액"), QStringLiteral("부가세"),
                            QStringLiteral("합계금액"));
}

QString EntryAmountFault(const ReceiptEntry& entry) {
    return ReceiptAmountsFault(entry.supply, entry.vat, entry.total);
}

QString ResultWord(int result) {
    switch (result) {
    case -1:
        return QStringLiteral("송신에러");
    case -2:
        return QStringLiteral("시간초과");
    case -3:
        return QStringLiteral("전문생성오류");
    case -4:
        return QStringLiteral("전문암호화");
    case -5:
        // IsLostRequest() compares with this same constant, so the stored word must not be changed
        // on its own.
        return ecash::LostAnswer;
    default:
        // Other codes, 0 and positive ones included, have no word.
        return QString();
    }
}

int TradeKind(const QString& kind) {
    // Whatever is not the personal kind, an unknown word included, gives 1.
    return xTrimRight(kind) == ecash::Personal ? 0 : 1;
}

QString IdentityDigits(const QString& identity) {
    return xDigits(identity);
}

bool IsLostRequest(const QString& state, const QString& result) {
    // Both must hold: a failed request with another result is not a lost one.
    return xTrimRight(state) == ecash::Failed && xTrim(result) == ecash::LostAnswer;
}

QString ECashCaption(const QString& field) {
    static const QHash<QString, QString> captions = {
        {"ZNEC01", "발행일자"}, {"ZNEC02", "년월"},       {"ZNEC03", "구분"},     {"ZNEC04", "신분확인"},
        {"ZNEC05", "승인번호"}, {"ZNEC06", "공급가액"},   {"ZNEC07", "부가세"},   {"ZNEC08", "봉사료"},
        {"ZNEC09", "합계금액"}, {"ZNEC10", "승인상태"},   {"ZNEC11", "원거래"},   {"ZNEC12", "원거래일"},
        {"ZNEC13", "처리결과"}, {"ZNEC14", "고객번호"},   {"ZNEC15", "고객명"},   {"ZNEC16", "구분"},
        {"ZNEC17", "품목"},     {"ZNEC18", "영수증번호"}, {"ZNEC21", "취소일자"}, {"ZNEC22", "취소승인"},
        {"ZNEC23", "취소사유"}, {"ZNEC24", "발행일시"},   {"ZNEC65", "검색"},     {"ZNEC99", "선택"},
    };
    // Looked up in capitals, so "znec01" finds its caption too; an unlisted field comes back as it
    // was written.
    return captions.value(field.toUpper(), field);
}

QString RequestDate(const QString& requestTime) {
    // Uses the first eight characters: YYYYMMDDhhmmss becomes YYYY.MM.DD. The length is not
    // tested, and an empty time gives just the two dots.
    return requestTime.mid(0, 4) + '.' + requestTime.mid(4, 2) + '.' + requestTime.mid(6, 2);
}

// ---------------------------------------------------------------- settings

QString ECashSetFile() {
    return xProgramLogFile(QStringLiteral("ZNTYPE.INI"));
}

void ReadECashSet(TECashSet& set) {
    const IniFile ini(ECashSetFile());
    // A fresh set supplies the defaults for missing keys, so values already in the caller's set do
    // not survive.
    const TECashSet d;
    set.CFORM = ini.readString(ECashSection, QStringLiteral("CFORM"), d.CFORM);
    // Only a capital "Y" switches it on; a missing key counts as "N".
    set.PR1ON =
        ini.readString(ECashSection, QStringLiteral("PR1ON"), QStringLiteral("N")) == QLatin1String("Y");
    set.P1Name = ini.readString(ECashSection, QStringLiteral("P1Name"), d.P1Name);
    set.P1Port = ini.readString(ECashSection, QStringLiteral("P1Port"), d.P1Port);
    set.P1Baud = ini.readString(ECashSection, QStringLiteral("P1Baud"), d.P1Baud);
    set.P1Device = ini.readString(ECashSection, QStringLiteral("P1Device"));
    set.LptDevice = ini.readString(ECashSection, QStringLiteral("LptDevice"));
}

QList<QPair<QString, QString>> ECashSetKeys() {
    // These defaults stand apart from those in TECashSet: changing one here does not change what
    // ReadECashSet() falls back to.
    return {{"CFORM", "1"},
            {"PR1ON", "N"},
            {"P1Name", "SRP350"},
            {"P1Port", "COM1"},
            {"P1Baud", "9600"},
            {"CPUM", "품목"},
            {"FRNO", ecash::DefaultMerchantNo},
            {"FRCOMP", "업체명"},
            {"FRNAME", "대표자명"},
            {"FRADDR1", "주소(행정구역)"},
            {"FRADDR2", "주소(상세주소)"},
            {"FRUP", "업태"},
            {"FRJONG", "종목"},
            {"FRTEL1", "전화번호1"},
            {"FRTEL2", "전화번호2"}};
}

QString ReadMerchantNo(const QString& dataFolder) {
    return IniFile(merchantIni(dataFolder))
        .readString(QStringLiteral("ECASH"), QStringLiteral("NO"), ecash::DefaultMerchantNo);
}

bool WriteMerchantNo(const QString& dataFolder, const QString& text) {
    // The file lives in the LOG folder, which therefore has to exist before the write.
    if (!paths::makeDir(paths::join(dataFolder, QStringLiteral("LOG")))) return false;
    return IniFile(merchantIni(dataFolder)).writeString(QStringLiteral("ECASH"), QStringLiteral("NO"), text);
}

QString ReadECashServer(const QString& dataFolder) {
    // Unlike the merchant number, the server has no default passed here.
    return IniFile(merchantIni(dataFolder)).readString(QStringLiteral("ECASH"), QStringLiteral("Server"));
}

// ---------------------------------------------------------------- records

bool SeekReceipt(DataSet& ds, const QString& receiptNo) {
    // A longer number is stored cut to the field's width and compared so.
    const QString no = xTrimRight(cp949::left(xTrim(receiptNo), kReceiptNoWidth));
    // A blank number is never looked up, so it cannot match a receipt without one.
    if (no.isEmpty()) return false;
    // The table stays in this order and at the place the seek reached; ReceiptHolder() wraps this
    // for callers who must keep theirs.
    ds.setOrderTag(ZNEC18);
    ds.seek(no);
    // The full comparison rules out a seek that stopped at a number merely beginning alike, "12"
    // at "123".
    return !ds.eof() && !ds.deleted() && xTrimRight(ds.field(ZNEC18)) == no;
}

ECashRecords::ECashRecords(QString dataFolder) : m_folder(std::move(dataFolder)) {}

void ECashRecords::Open(DataSet& ds) const {
    OpenZNECASH(m_folder, ds, false, false);
    ds.setOrderTag(ZNEC18);
}

QString ECashRecords::NextReceiptNo() const {
    // A data set of its own leaves the caller's position alone. In ZNEC18 order the bottom record
    // holds the highest number; an empty table or a blank number starts from FirstNoBase. The
    // result is a proposal and reserves nothing.
    DataSet ds;
    Open(ds);
    ds.goBottom();
    const QString last = ds.eof() ? QString() : xTrim(ds.field(ZNEC18));
    return xNextNo(last.isEmpty() ? ecash::FirstNoBase : last);
}

QString ECashRecords::FreeReceiptNo(DataSet& ds, const QString& proposed) {
    QString no = xTrim(proposed);
    // Bounded: a table holds far fewer receipts than this.
    for (int tries = 0; tries < 100000 && SeekReceipt(ds, no); ++tries)
        no = xNextNo(no);
    return no;
}

QString ECashRecords::SearchText(const QStringList& parts) {
    QStringList cleaned;
    // Each part is a copy, so the caller's list stays as it is. "12-34", "A B" and an empty part
    // give "1234,AB,": empty parts keep their comma.
    for (QString p : parts)
        cleaned << p.remove(QLatin1Char(' ')).remove(QLatin1Char('-'));
    return cleaned.join(QLatin1Char(','));
}

qint64 ECashRecords::ReceiptHolder(DataSet& ds, const QString& receiptNo) {
    // Order and position are noted before SeekReceipt() changes both, and put back below. The
    // answer is a record number, 0 for none, and may be the current record itself, so a caller
    // changing a receipt has to compare it with its own.
    const int order = ds.order();
    const bool atEnd = ds.eof();
    const qint64 current = ds.recNo();
    const qint64 holder = SeekReceipt(ds, receiptNo) ? ds.recNo() : 0;
    ds.setOrder(order);
    // The place past the end is no record to go to, so it is reached again by stepping beyond the
    // last one.
    if (atEnd) {
        ds.goBottom();
        ds.skip(1);
    } else {
        ds.go(current);
    }
    return holder;
}

bool ECashRecords::SaveNew(const ReceiptEntry& entry) {
    DataSet ds;
    Open(ds);
    return SaveNew(ds, entry);
}

bool ECashRecords::SaveNew(DataSet& ds, const ReceiptEntry& entry) {
    // False means the number is taken and nothing was written.
    if (ReceiptHolder(ds, entry.receiptNo) > 0) return false;
    ds.append([&](DataSet& d) { writeEntry(d, entry); });
    return true;
}

void ECashRecords::SaveChanged(DataSet& ds, const ReceiptEntry& entry) {
    // No test for a duplicate number here; a caller that changes it asks ReceiptHolder() first.
    ds.change([&](DataSet& d) { writeEntry(d, entry); });
}

void ECashRecords::WriteIssued(DataSet& d, const ECashRequest& r) {
    d.setField(QStringLiteral("ZNEC01"), RequestDate(r.requestTime));
    // A refused request leaves ZNEC05 as it was, while state, message and time are written either
    // way.
    if (r.accepted) d.setField(QStringLiteral("ZNEC05"), r.approvalNo);
    d.setField(QStringLiteral("ZNEC10"), r.accepted ? ecash::Approved : ecash::Failed);
    d.setField(QStringLiteral("ZNEC13"), r.message);
    d.setField(QStringLiteral("ZNEC24"), r.requestTime);
}

void ECashRecords::WriteCancelled(DataSet& d, const ECashRequest& r, const QString& reason) {
    // A refused cancellation leaves just its message in ZNEC23; the state in ZNEC10 stays, so the
    // receipt still counts as before. An accepted one keeps the issue's own date and approval
    // number, as its own go to ZNEC21 and ZNEC22.
    if (!r.accepted) {
        d.setField(QStringLiteral("ZNEC23"), r.message);
        return;
    }
    d.setField(QStringLiteral("ZNEC10"), ecash::Cancelled);
    d.setField(QStringLiteral("ZNEC13"), r.message);
    d.setField(QStringLiteral("ZNEC21"), RequestDate(r.requestTime));
    d.setField(QStringLiteral("ZNEC22"), r.approvalNo);
    d.setField(QStringLiteral("ZNEC23"), reason);
}

void ECashRecords::WriteNetCancelled(DataSet& d, const ECashRequest& r) {
    d.setField(QStringLiteral("ZNEC05"), r.approvalNo);
    d.setField(QStringLiteral("ZNEC10"), ecash::Failed);
    d.setField(QStringLiteral("ZNEC13"), ecash::NetCancelled);
}

QString ECashRecords::AppendIssued(const ReceiptEntry& entry, const ECashRequest& r) {
    DataSet ds;
    Open(ds);
    // Worked on as a copy: the number may move on, the total is recomputed from supply and tax
    // (1000 and 100 give 1100, whatever the entry said), and the owner kind is set to "P".
    ReceiptEntry e = entry;
    e.receiptNo = FreeReceiptNo(ds, entry.receiptNo);
    e.total = e.supply + e.vat;
    e.ownerKind = QStringLiteral("P");
    ds.append([&](DataSet& d) {
        writeEntryFields(d, e);
        // Built from the entry's values, without the approval number that writeEntry() includes.
        d.setField(QStringLiteral("ZNEC65"), SearchText({e.receiptNo, e.identity, e.ownerName}));
        WriteIssued(d, r);
    });
    // May differ from the number asked for, so callers must go on with this one.
    return e.receiptNo;
}

void ECashRecords::Delete(DataSet& ds) {
    // SeekReceipt() and LockCurrent() test deleted(), so a record removed here counts as gone for
    // them.
    ds.change([](DataSet& d) { d.remove(); });
}

bool ECashRecords::LockCurrent(DataSet& ds) {
    if (ds.eof()) return false;
    try {
        ds.lock();
    } catch (const Error&) {
        return false;
    }
    // Tested under the lock, as the record may have been deleted before the lock was gained. On
    // true the lock is still held and the caller has to release it; on false none is left behind.
    if (ds.deleted()) {
        ds.unlock();
        return false;
    }
    return true;
}

} // namespace qb::billing
