#pragma once
// TaxDocuments: the rules of the trade documents (tax invoices and transaction
// statements) in ZNTAX.DBF and their item lines in ZNTAXB.DBF. Every writer of
// a document goes through here: the entry window, the receipts window, the
// register's delete and its renumbering.
//
// A document number is a text of up to 10 characters, stored left-aligned; a
// line carries its document's number exactly as stored and a one-letter line
// code, "1" to "9" then "A" to "K" for lines 1 to 20, without gaps in the
// order shown. Numbers compare as text, so "9" follows "2000".
//
// Amounts are whole won held in 64 bits. A line's unit price and amount stay
// within 2,140,000,000, its quantity within 9,999,999; a document's amounts
// within 9,999,999,999 either way.
//
// The operations work on the caller's two data sets (opened through OpenZNTAX
// and OpenZNTAXB): lookups leave the header's order, query and current record
// as they were; a save leaves the saved header current. Table failures (a
// record another user holds, a missing table) are raised as qb::Error for the
// default handler; refusals are results.

#include "core/module/xModule.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

struct TSaupRecord;

namespace qb::tables {
class DataSet;
}

namespace qb::billing {

inline constexpr int kTaxLineRows = 20;
inline constexpr int kTaxNumberWidth = 10;
inline constexpr qint64 kTaxMaxLineAmount = 2'140'000'000; // unit price and line amount
inline constexpr qint64 kTaxMaxQuantity = 9'999'999;
inline constexpr qint64 kTaxMaxDocumentAmount = 9'999'999'999;

// The code of line 1 to 20; empty for any other number.
QString TaxLineCode(int line);
// The line number of a code; 0 for a text that is no line code.
int TaxLineOfCode(const QString& code);
// A document number as stored: trimmed, blanks after it to 10 characters.
QString TaxNumberKey(const QString& number);
// ZNTAX65: the number as stored, the business number and the trade name
// joined by commas, every blank and "-" removed.
QString TaxSearchText(const QString& number, const QString& bizNo, const QString& name);
// A counterparty number as stored: trimmed, right-aligned in 10 characters.
QString TaxPartyKey(const QString& number);

// ---- amounts ---------------------------------------------------------------------
// unit price x quantity, or nothing when it passes kTaxMaxLineAmount.
std::optional<qint64> TaxLineAmount(qint64 unitPrice, qint64 quantity);
// The VAT of a line: 0 when SGS_BUGAOK is "N"; with VAT included, the share
// of a ten-per-cent gross amount (xVatOfTotal) whatever the rate says;
// otherwise amount x SGS_BUGAPER / 100, halves to the even neighbour.
qint64 TaxLineVat(qint64 amount, bool vatIncluded, const TSGSet& settings);

struct TaxLine {
    QString date;         // ZNTAXB03 trade date "YYYY.MM.DD"
    QString item;         // ZNTAXB04
    QString spec;         // ZNTAXB05
    qint64 unitPrice = 0; // ZNTAXB06
    qint64 quantity = 0;  // ZNTAXB07
    qint64 amount = 0;    // ZNTAXB08 (VAT included when vatIncluded)
    bool vatIncluded = false;
    qint64 vat = 0; // ZNTAXB10
    QString unit;   // ZNTAXB11
    // A row whose item is blank is no line: saving drops it.
    bool blank() const;
};

struct TaxTotals {
    qint64 supply = 0; // amounts without VAT
    qint64 vat = 0;
    qint64 total = 0;
};
// Supply (an included VAT taken out), VAT and their sum over the lines;
// blank rows count as the entry window shows them.
TaxTotals SumTaxLines(const QList<TaxLine>& lines);
// Empty when a document's supply and VAT add up to its total; otherwise the
// words of the difference, with the entry window's captions.
QString TaxTotalsMismatch(qint64 supply, qint64 vat, qint64 total);

// The balance after the total, the previous receivable or the payment
// changed: total + previous - paid while a previous receivable is above 0;
// otherwise nothing (the balance stays as typed).
std::optional<qint64> TaxBalance(qint64 total, qint64 previous, qint64 paid);

// The counterparty of a document as the entry window fetches it.
struct TaxCounterparty {
    QString kind;           // ZNTAX22 "C" company number, "P" management number
    QString number;         // ZNTAX03
    QString bizNo;          // ZNTAX04
    QString subNo;          // ZNTAX34
    QString name;           // ZNTAX05
    QString representative; // ZNTAX06
    QString addr1;          // ZNTAX07
    QString addr2;          // ZNTAX08
    QString businessType;   // ZNTAX09
    QString businessItem;   // ZNTAX10
    QString note1;          // ZNTAX19
    QString note2;          // ZNTAX20
    QString contact;        // ZNTAX24
    QString mobile;         // ZNTAX25
    QString email;          // ZNTAX26
};
// A business registration as a counterparty (kind "P", no notes).
TaxCounterparty CounterpartyOfSaup(const TSaupRecord& rec);
// The counterparty of a ZNTAX.DBF data set's current record: the number, the
// two business numbers and the kind as stored, the other texts trimmed.
TaxCounterparty CounterpartyOf(const tables::DataSet& header);

struct TaxDocument {
    QString number; // ZNTAX01 as typed
    QString date;   // ZNTAX02
    TaxCounterparty party;
    QString issueKind;   // ZNTAX21 "영수", "청구", "제외"
    QString payKind;     // ZNTAX23 blank, "현금", "수표", "어음", "외상"
    QString state;       // ZNTAX29
    qint64 supply = 0;   // ZNTAX13
    qint64 vat = 0;      // ZNTAX14
    qint64 total = 0;    // ZNTAX15
    qint64 previous = 0; // ZNTAX16
    qint64 paid = 0;     // ZNTAX17
    qint64 balance = 0;  // ZNTAX18
    // The rows as shown, at most 20; blank rows are dropped by the save.
    QList<TaxLine> lines;
};

class TaxDocuments {
  public:
    TaxDocuments(tables::DataSet& header, tables::DataSet& lines);

    // ---- numbers ---------------------------------------------------------------
    // The proposal for a new document: the greatest number in text order
    // advanced by xNextNo; "1000-00001" on an empty table.
    QString NextDocumentNo();
    // The first number from the proposal on that no document holds.
    QString FreeDocumentNo();
    // True when a document other than record `exceptRecNo` holds the number.
    bool NumberTaken(const QString& number, qint64 exceptRecNo = 0);

    // ---- reading ---------------------------------------------------------------
    // The document of the header's current record with its lines.
    TaxDocument Read();
    // Read() of a document to be changed: the header and its lines are read
    // afresh and kept as the change's start (tables::DataSet::beginChange);
    // SaveDocument then writes nothing when another user changed or deleted
    // one of them meanwhile, or added or took away a line. False, keeping
    // nothing, when the header was deleted.
    bool BeginChange(TaxDocument& doc);
    void EndChange();
    // The lines of a document, sought line code by line code, in code order.
    QList<TaxLine> Lines(const QString& number);

    // ---- writing ---------------------------------------------------------------
    enum class Save { Saved, BlankNumber, Duplicate, TooLarge };
    // Writes a document and its lines as one: `recNo` 0 appends a new document,
    // otherwise that header record is changed and its lines move from the
    // number it held to the new one. The non-blank rows become lines 1 to n in
    // row order; lines of blank rows are deleted, and so are lines that no
    // document owns under the new number. Every record the save changes is
    // locked before the first write, so a lock another user holds writes
    // nothing (the lock error is raised), and so does a document changed or
    // deleted since BeginChange (kit::RecordChanged, kit::RecordDeleted).
    // Refused, with nothing written: a
    // blank number, a number another document holds, an amount past the
    // limits. The saved header is current afterwards.
    Save SaveDocument(const TaxDocument& doc, qint64 recNo);
    // Deletes the header's current document and its lines.
    void DeleteDocument();

    // ---- renumbering -----------------------------------------------------------
    // The new numbers of the documents whose trimmed number is shorter than
    // `digits`: "0" added on the left up to `digits` characters, in record
    // order. A new number that another document holds already, or that two
    // documents would get, is a clash, named as "0123 (0123, 123)": the run
    // must not start, or two documents would share a number and their lines.
    struct Renumbering {
        qint64 recNo = 0;
        QString oldNumber; // as stored
        QString newNumber; // as typed
    };
    struct RenumberPlan {
        QList<Renumbering> changes;
        QStringList clashes;
    };
    RenumberPlan PlanRenumber(int digits);
    // Gives one document its new number: ZNTAX01, its search text ZNTAX65
    // and every line stored under the old number, all locked before the first
    // write.
    void RenumberDocument(const Renumbering& change);
    static QString ClashText(const QStringList& clashes);

    // The texts of the refusals.
    static QString BlankNumberText();
    static QString DuplicateText();
    static QString TooLargeText();
    static QString UnitPriceText();
    static QString LineAmountText();
    static QString QuantityText();

  private:
    // Record numbers of the lines stored under a number, by line (0: none).
    QList<qint64> lineRecords(const QString& number);
    bool amountsFit(const TaxDocument& doc) const;

    tables::DataSet& m_header;
    tables::DataSet& m_lines;
};

} // namespace qb::billing
