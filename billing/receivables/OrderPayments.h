#pragma once
// OrderPayments: what billing reads of orders (QBH.DBF) to follow receivables,
// and every write it makes into them: a payment ticked, typed or imported,
// the completion of a partly paid order, and the withdrawal of a ticked
// payment. The receivables window and the payment import bind their controls
// to these operations and spell none of the rules out themselves.
//
// The order states: an order the courier run left "미결" becomes "완결" when
// a payment ticked or imported reaches its amount due (sales QBH33 + freight
// QBH34 equal to the paid amount QBH44). A payment typed into the list of
// partly paid orders, or its completion there, makes it "완결" whatever the
// amounts: the operator settles the rest by hand. A ticked payment withdrawn
// (the box cleared) takes the order back to "미결".
//
// Each operation opens QBH.DBF through its open routine, changes one record
// under its lock and closes the table before it returns. An order that is
// gone is an outcome (Missing, nothing written), for the caller to report; a
// record another user holds locked is raised as qb::Error for the default
// handler.

#include "core/excel/ImportRule.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace qb::tables {
class DataSet;
}

namespace qb::billing {

// Rows of a receivables list at most: the list stops at the earliest orders.
inline constexpr int kReceivableRows = 1000;

// The two lists of the receivables window: orders "미결" with nothing paid,
// and those with a part paid.
enum class MisuList { Unpaid, PartPaid };

// One order of a list with what the list shows of its orderer and its first
// delivery. Texts as stored, trailing blanks dropped.
struct Receivable {
    QString orderKey;   // QBH01
    QString customerNo; // QBH05, with the leading blanks of the stored number
    QString date;       // QBH03
    QString time;       // QBH04
    QString taker;      // QBH06
    QString goods;      // QBH31
    int bundles = 0;    // QBH32
    qint64 sales = 0;   // QBH33
    qint64 freight = 0; // QBH34
    qint64 paid = 0;    // QBH44
    QString paidDate;   // QBH41
    QString bank;       // QBH42
    QString payer;      // QBH43
    // The orderer (QBM03, QBM24, QBM25, QBM26; QBM22 and QBM23 trimmed, joined
    // by a blank); empty when no customer has the number.
    QString name, phone, mobile, mobile2, address;
    // The waybill number and sent date of the order's first delivery (QBD37,
    // QBD38); empty without a delivery.
    QString waybill, sentDate;
    // The customer has the log row of this list's kind today (QBT.DBF).
    bool textedToday = false;

    // What is still owed: for the unpaid list sales and freight, for the
    // partly paid list that less the payment.
    qint64 due(MisuList list) const { return sales + freight - (list == MisuList::PartPaid ? paid : 0); }
};

// A payment as the lists and the import give it.
struct Payment {
    QString date; // "YYYY.MM.DD", or blank
    QString bank;
    QString payer;
    qint64 amount = 0;
};

// The widest payment an order holds: QBH44 has nine digits.
inline constexpr qint64 kMaxPaid = 999'999'999;

// What is wrong with the amount of a payment typed or imported.
enum class AmountFault { None, NoDigits, OtherDigits, Negative, TooLarge, Grouping };

// An amount as a sheet or the operator writes it, read: its value, or why it
// cannot be taken.
struct PaymentAmount {
    qint64 value = 0;
    AmountFault fault = AmountFault::None;
    bool ok() const { return fault == AmountFault::None; }
};

// A row of an imported sheet, its columns A to E as the sheet shows them,
// each with what the sheet held (an error value refuses the row).
struct PaymentRow {
    excel::SheetCell key;    // the order number
    excel::SheetCell amount; // any text with the digits of the amount ("26,000")
    excel::SheetCell date;   // a date as people write it ("2024-05-01", "5/1", ...)
    excel::SheetCell bank;
    excel::SheetCell payer;
};

// What an import did. Rows with a blank key are passed over silently.
struct PaymentImport {
    int rows = 0;          // data rows looked at (blank keys included)
    int written = 0;       // orders written
    QStringList unmatched; // keys no order holds (trimmed), in sheet order
    QStringList refused;   // keys of rows whose amount or date is not usable, hold an error value, or
                           // would rewrite a stored payment or pay more than is owed
    QStringList reasons;   // why each of them was refused, in the same order
    int completed = 0;     // orders that became "완결"
};

// ---------------------------------------------------------------- receipts
//
// An order names its receipt kind in QBH07 ("현금영수" or "전자세금") and keeps
// the receipt's outcome in QBH08 (the number issued or last tried), QBH09 (the
// result text) and QBH10 (the receipt state): issued "승인완료" with the text
// cleared, failed "승인실패" with the text, cancelled "승인취소" with the text
// cleared and the number kept; a cancellation that fails leaves "승인완료"
// and puts its text into QBH09.

// The two lists of the receipts window: orders that want a receipt and have
// none issued (QBH10 not "승인완료"), and those whose receipt was issued.
enum class ReceiptList { Pending, Done };

// Rows of a receipts list at most.
inline constexpr int kReceiptRows = 1000;

// One order of a receipts list. Texts as stored, trailing blanks dropped.
struct ReceiptOrder {
    qint64 recNo = 0;     // record number in QBH.DBF
    QString orderKey;     // QBH01
    QString receiptNo;    // QBH08
    QString state;        // QBH02
    QString date, time;   // QBH03, QBH04
    QString customerNo;   // QBH05, with the leading blanks of the stored number
    qint64 sales = 0;     // QBH33
    qint64 freight = 0;   // QBH34
    QString paidDate;     // QBH41
    QString bank;         // QBH42
    QString payer;        // QBH43
    QString kind;         // QBH07
    QString receiptState; // QBH10
    QString resultText;   // QBH09
    QString goods;        // QBH31
    int bundles = 0;      // QBH32
    // The orderer (QBM03, QBM24-QBM26); empty when no customer has the number.
    QString name, phone, mobile, mobile2;
    // Pending list only: the orderer's business registration (HJDOC.DBF) when
    // it fits the kind: a registration number (HJDOC12) of 10 characters or
    // more for a tax invoice, an identity (HJDOC32) of 10 or more for a cash
    // receipt. An order without one is not ready: the list leaves it out
    // until the operator takes it in.
    bool ready = false;
    QString idKind;   // "사업" for a tax invoice, HJDOC31 for a cash receipt
    QString idNumber; // HJDOC12 or HJDOC32
    // The buyer of a tax invoice (HJDOC04, 03, 05, 06, 07, 09, 24, 25, 26).
    QString ceo, company, addr1, addr2, bizType, bizItem, contact, contactMobile, email;
    // Pending list only: why no receipt is issued for the order whatever the
    // operator ticks (NoReceiptForSalesText for sales of 0 or less: a
    // receipt or invoice of no or negative value is no document); empty when
    // one may be.
    QString refusal;
};

QString NoReceiptForSalesText();

// What an issue or a cancellation at a service came to, for the order.
struct ReceiptOutcome {
    bool ok = false;
    QString number; // issue: the receipt or document number issued or tried
    QString text;   // the result text for QBH09 (an issue may carry one with success)
};

class OrderPayments {
  public:
    explicit OrderPayments(QString dataFolder);

    enum class Outcome { Written, Missing };

    // The orders of a list, in order-date order (QBH03), at most 1000; the
    // log rows are looked up for the day "YYYY.MM.DD".
    QList<Receivable> Receivables(MisuList list, const QString& today);

    // A payment ticked in the unpaid list (paid in full) or imported: writes
    // the payment fields; the order becomes "완결" when the amount equals its
    // sales and freight.
    Outcome Pay(const QString& orderKey, const Payment& payment);
    // The tick withdrawn: a blank date and 0, bank and payer as the row holds
    // them; an order "완결" goes back to "미결".
    Outcome Unpay(const QString& orderKey, const QString& bank, const QString& payer);
    // A payment typed into the partly paid list: writes the payment fields and
    // makes the order "완결" whatever the amounts. `stored` gets the amount
    // as written.
    Outcome PayRest(const QString& orderKey, const Payment& payment, qint64* stored = nullptr);
    // The completion box of the partly paid list: "완결" whatever the amounts.
    Outcome Complete(const QString& orderKey);

    // Writes each usable row's payment into its order, as Pay does, through
    // the import rule `run` (the rows are the sheet's from its second row
    // on). A key of more than 16 characters, or one no order holds, is
    // unmatched; a row whose amount paymentAmount does not take, or whose
    // date is no real date, is refused; an order holds one payment, so a
    // second row of its number is refused too; an order another user holds
    // refuses its row. An order that holds a payment keeps it: another
    // payment for it is refused with the stored one named, the same payment
    // again is passed over as already there; a payment above what the order
    // owes (sales and freight) is refused with the surplus named. A row
    // without a payment (no amount or 0, no date, bank or payer) is blank.
    // The import goes on after each (it may run again).
    PaymentImport Import(const QList<PaymentRow>& rows, excel::ImportRun& run);
    // The sheet's columns of the order number, amount, date, bank and payer:
    // those of the captions "접수번호", "입금액", "입금일자", "입금은행" and
    // "입금자명" when the caption row has them all (an exported list read
    // back as it is), otherwise A to E.
    static QList<int> sheetColumns(const QStringList& captions);

    // The amount of a text as sheets and people write it: "26,000",
    // "26,000원", full-width "２６,０００" (read after compatibility
    // normalisation); what follows a decimal point does not count. Refused:
    // a text without digits, digits of another script, a negative amount
    // (a minus or a triangle before the figure, a minus after it, brackets
    // around it) and one above kMaxPaid.
    static PaymentAmount paymentAmount(const QString& text);
    // Why such an amount is refused, for the operator.
    static QString amountFaultText(AmountFault fault);
    // Why an imported date is refused.
    static QString dateFaultText();

    // The date of an imported row as "YYYY.MM.DD"; empty when it gives no real
    // date. Takes what xParseDate takes, the dashed form of the sheets, and a
    // date followed by its time of day.
    static QString importDate(const QString& text);

    // ---- receipts
    // The orders of a receipts list in order-number order (QBH01), at most 1000.
    QList<ReceiptOrder> ReceiptOrders(ReceiptList list);

    enum class ReceiptStep { Written, Missing, Passed, Refused, Changed };
    // Issues the receipt of an order: the order is locked and read again;
    // when its receipt was issued meanwhile (another PC) `send` is not called
    // (Passed), nor when its sales are 0 or less (Refused; nothing written),
    // nor when its sales, receipt kind or customer are no longer those of
    // `listed`, the row the operator saw (Changed; nothing written, `stored`
    // gets the order as it is now, for the operator).
    // Otherwise `send` runs under the lock (the service's request and the
    // receipt's own records), and its outcome is written into the order
    // before the lock is released. An error raised by `send` leaves the order
    // as it was.
    ReceiptStep IssueOrderReceipt(const ReceiptOrder& listed, const std::function<ReceiptOutcome()>& send,
                                  ReceiptOrder* stored = nullptr);
    // The same for the cancellation of an issued receipt: passed over when
    // the order's receipt is no longer "승인완료".
    ReceiptStep CancelOrderReceipt(const QString& orderKey, const std::function<ReceiptOutcome()>& send);

  private:
    void openOrders(tables::DataSet& ds);
    // Finds the order and changes it; Missing when no order holds the key.
    template <class Write> Outcome changeOrder(const QString& orderKey, Write write);
    ReceiptStep changeReceipt(const QString& orderKey, const ReceiptOrder* listed,
                              const std::function<ReceiptOutcome()>& send, ReceiptOrder* stored);

    QString m_folder;
};

} // namespace qb::billing
