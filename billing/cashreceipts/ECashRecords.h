#pragma once
// ECashRecords: the rules of the cash-receipt table ZNECASH.DBF and its
// settings, in one place for every window that touches them (the list, the
// entry window, the service window, the printer and the receipts window).
//
// - Receipt numbers: the last ZNEC18 on its tag counted up by xNextNo, so the
//   first receipt of an empty table is "1000-00001". A number is checked free
//   by a seek right before the record is appended.
// - The state words of ZNEC10 and the result words of ZNEC13.
// - Every write the table knows, each as one operation under a record lock.
//   The writers of the outcome of a library request (Write...) set only the
//   fields of their row and are called inside DataSet::change, where the
//   record is locked and read again; the caller holds the lock across the
//   request so that a request and its record belong together.
// - The merchant number shared by all PCs (<data>\LOG\ZNECASH.INI [ECASH] NO,
//   with the telecom server's address under Server), and the receipt-printer
//   settings of this PC (<program>\LOG\ZNTYPE.INI [ECASH]).
//
// Texts are compared as stored: fields are padded with blanks, so the words
// are compared with their trailing blanks dropped.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace qb::tables {
class DataSet;
}

namespace qb::billing {

// ---------------------------------------------------------------- words

namespace ecash {
inline const QString Approved = QStringLiteral("승인완료");
inline const QString Failed = QStringLiteral("승인실패");
inline const QString Cancelled = QStringLiteral("승인취소");
inline const QString ToCancel = QStringLiteral("취소예정");
// ZNEC13 of a request whose answer was lost, and of its accepted network cancel.
inline const QString LostAnswer = QStringLiteral("자동취소");
inline const QString NetCancelled = QStringLiteral("망취소성공");
// ZNEC13 of a receipt not sent: its amounts do not add up, or the shop has no
// merchant number yet (the request's message; nothing is written for it).
inline const QString AmountsWrong = QStringLiteral("금액 불일치");
inline const QString NoMerchant = QStringLiteral("가맹점번호 없음");
// Kinds of ZNEC03: a consumer's receipt; every other text counts as a business's.
inline const QString Personal = QStringLiteral("개인");
inline const QString Business = QStringLiteral("사업");
// Cancel reasons of the batch send and of the receipts window.
inline const QString BatchCancelReason = QStringLiteral("거래취소");
inline const QString OrderCancelReason = QStringLiteral("발행취소");
// The first receipt number is this one counted up.
inline const QString FirstNoBase = QStringLiteral("1000-00000");
inline const QString DefaultMerchantNo = QStringLiteral("000-00-00000");
} // namespace ecash

// The word that stands for a request's result when no reply came: -1 to -5
// have theirs, 0 and any other value none.
QString ResultWord(int result);
// 0 for a consumer's receipt ("개인"), 1 for everything else, blank included.
int TradeKind(const QString& kind);
// The digits of an identity number in order, "0" when it has none.
QString IdentityDigits(const QString& identity);
// A lost request: "승인실패" with the word "자동취소".
bool IsLostRequest(const QString& state, const QString& result);
// The caption of a field ("ZNEC18" -> "영수증번호"); the field's name when unknown.
QString ECashCaption(const QString& field);
// "YYYYMMDDHHMMSS" -> "YYYY.MM.DD".
QString RequestDate(const QString& requestTime);

// ---------------------------------------------------------------- settings

// The receipt-printer settings of this PC, as the printer reads them.
struct TECashSet {
    QString CFORM = QStringLiteral("0");
    bool PR1ON = false;
    QString P1Name = QStringLiteral("SRP350");
    QString P1Port = QStringLiteral("COM4");
    QString P1Baud = QStringLiteral("9600");
    // Our own keys: the device a COM port or LPT1 opens, when not the usual
    // one (a USB adapter, a test's pseudo-terminal); empty for the usual one.
    QString P1Device;
    QString LptDevice;
};

// <program>\LOG\ZNTYPE.INI and its section.
QString ECashSetFile();
inline const QString ECashSection = QStringLiteral("ECASH");
// Reads <program>\LOG\ZNTYPE.INI [ECASH]; absent keys take the defaults above.
void ReadECashSet(TECashSet& set);

// The keys the settings window edits, with the values it shows when a key is absent.
QList<QPair<QString, QString>> ECashSetKeys();

// <data>\LOG\ZNECASH.INI [ECASH] NO as stored ("000-00-00000" when absent).
QString ReadMerchantNo(const QString& dataFolder);
// Writes it; the LOG folder is created when missing. False when it cannot be written.
bool WriteMerchantNo(const QString& dataFolder, const QString& text);
// The telecom company's cash-receipt server, <data>\LOG\ZNECASH.INI [ECASH] Server.
QString ReadECashServer(const QString& dataFolder);

// ---------------------------------------------------------------- records

// The outcome of one request to the telecom library.
struct ECashRequest {
    bool accepted = false;
    QString approvalNo;  // the reply's approval number; empty without a reply
    QString message;     // the reply's message, trimmed, or the word of the result
    QString requestTime; // "YYYYMMDDHHMMSS" as it was sent
};

// The fields a receipt is entered with (the entry window, the receipts window).
struct ReceiptEntry {
    QString month;     // ZNEC02 "YYYY.MM"
    QString kind;      // ZNEC03
    QString identity;  // ZNEC04 as typed
    qint64 supply = 0; // ZNEC06
    qint64 vat = 0;    // ZNEC07
    qint64 total = 0;  // ZNEC09
    QString ownerNo;   // ZNEC14
    QString ownerName; // ZNEC15
    QString ownerKind; // ZNEC16 "P" or "C"
    QString item;      // ZNEC17
    QString receiptNo; // ZNEC18
};

// A total entered alone (supply and VAT both 0) is split as a receipt of an
// order is: the VAT within it at ten per cent (xVatOfTotal), the supply the
// rest. True when the entry's supply and VAT were worked out so.
bool WorkOutFromTotal(ReceiptEntry& entry);
// Why an entry's amounts cannot be stored, for the operator; empty when they
// can. A receipt below 0 in any amount is no receipt (a return is a
// cancellation of the receipt issued), whatever the total's arithmetic; the
// supply and the VAT must add up to the total.
QString EntryAmountFault(const ReceiptEntry& entry);
// The same for a stored receipt about to be sent (the three amounts as stored).
QString ReceiptAmountsFault(qint64 supply, qint64 vat, qint64 total);

class ECashRecords {
  public:
    explicit ECashRecords(QString dataFolder);
    const QString& dataFolder() const { return m_folder; }

    // Opens the table in the caller's data set (commit flag off), order ZNEC18.
    void Open(tables::DataSet& ds) const;

    // The number the next receipt takes.
    QString NextReceiptNo() const;
    // `proposed`, or the first number after it that no record holds (the
    // data set in ZNEC18 order).
    static QString FreeReceiptNo(tables::DataSet& ds, const QString& proposed);
    // The search text: the parts with every blank and "-" removed, joined by ",".
    static QString SearchText(const QStringList& parts);

    // ---- the entry window -------------------------------------------------------
    // The record number of the live record that holds the receipt number (its
    // first 10 bytes, as stored), 0 when none does. The data set keeps its
    // order and its current record.
    static qint64 ReceiptHolder(tables::DataSet& ds, const QString& receiptNo);
    // Appends a receipt; false (nothing written) when another record holds its number.
    bool SaveNew(const ReceiptEntry& entry);
    // The same into the caller's data set, which keeps its order and stands on
    // the new record afterwards.
    static bool SaveNew(tables::DataSet& ds, const ReceiptEntry& entry);
    // Writes the entry into the data set's current record.
    static void SaveChanged(tables::DataSet& ds, const ReceiptEntry& entry);

    // ---- outcomes of requests, inside DataSet::change ---------------------------
    // An approval of the batch send: accepted or failed.
    static void WriteIssued(tables::DataSet& d, const ECashRequest& r);
    // A cancellation: accepted (state, date, number, reason) or failed (the text).
    static void WriteCancelled(tables::DataSet& d, const ECashRequest& r, const QString& reason);
    // An accepted network cancel of a lost request.
    static void WriteNetCancelled(tables::DataSet& d, const ECashRequest& r);

    // ---- the receipts window ----------------------------------------------------
    // Appends the receipt of an order after its approval was accepted; the
    // receipt number is counted on while another record holds it. Returns the
    // number written.
    QString AppendIssued(const ReceiptEntry& entry, const ECashRequest& r);

    // ---- the list window --------------------------------------------------------
    // Removes the current record (nothing goes to the service).
    static void Delete(tables::DataSet& ds);

    // Locks the data set's current record and reads it again; false when
    // another user holds it or it has been deleted meanwhile (unlocked again).
    static bool LockCurrent(tables::DataSet& ds);

  private:
    QString m_folder;
};

// Positions a data set in ZNEC18 order on that receipt number (its first 10
// bytes, the field's width); false when no live record holds it.
bool SeekReceipt(tables::DataSet& ds, const QString& receiptNo);

} // namespace qb::billing
