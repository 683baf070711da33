#pragma once
// A company's transactions (ZNLST.DBF): one row per sale or payment with its
// date, content, note, unit price, VAT, quantity, amount, paid and unpaid
// amounts, and the balance owed after it (ZNLST07). The rows of one owner
// carry its number as stored followed by the kind letter in ZNLST01; tag
// ZNLST01 orders them by date, then by entry (ZNLST08 "99:99").
//
// What the transaction window (TFormZNLstMain) does to the table lives here,
// plain and without a window:
//  - the save of the entry box and the running balance, always recomputed
//    from the owner's first row, so that a row moved to another date never
//    leaves the rows it passed counting it twice;
//  - the entry aids (VAT, amount, paid, unpaid), in 64-bit integers;
//  - the two overviews: the balance per company and the rows of a period;
//  - the statement's title and filter from the range dialog's answers;
//  - the window's options and the statement's settings.

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace qb::tables {
class DataSet;
}

namespace qb::company {

// The inputs of one row.
struct LstEntry {
    QString date;    // ZNLST02 "YYYY.MM.DD"
    QString content; // ZNLST03
    QString note;    // ZNLST09
    qint64 price = 0;  // ZNLST10
    qint64 vat = 0;    // ZNLST12
    qint64 qty = 0;    // ZNLST11
    qint64 amount = 0; // ZNLST04
    qint64 paid = 0;   // ZNLST06
    qint64 unpaid = 0; // ZNLST05
    QString memo;    // ZNLST88, CR LF lines
};

// ZNLST01 of an owner: its number as stored followed by the kind letter.
QString LstOwnerKey(const QString& ownerNo, const QString& kind);
// The query that keeps the rows of one owner.
QString LstOwnerFilter(const QString& ownerKey);

// Writes the entry into the current row (inside a write of the row), with
// the owner's key and kind unless `ownerNo` is empty.
void WriteLstEntry(tables::DataSet& table, const QString& ownerNo, const QString& kind, const LstEntry& entry);
// The current row as the entry box shows it (texts trimmed).
LstEntry ReadLstEntry(const tables::DataSet& table);

// A new row (appended, ZNLST08 "99:99") or the current row changed, then the
// owner's balances recomputed. A value too wide for its field is refused by
// the table layer (qb::Error) before anything is written. The table stays on
// the saved row. Once the row is written, a recompute that fails (a row
// locked by another user) does not undo it: its message is returned, empty
// when every balance was written. The row's unpaid amount is stored as its
// amount less what was paid (LstUnpaid; none without an amount), whatever the
// entry carried, so a row saved before its unpaid box was filled owes right.
// A change keeps the row's owner key as stored. `ownerCheck` runs first
// inside the write, with the row locked (a new row: before it is added); what
// it raises leaves the table as it was.
QString SaveLstEntry(tables::DataSet& table, bool isNew, const QString& ownerNo, const QString& kind,
                     const LstEntry& entry, const std::function<void()>& ownerCheck = {});
// Deletes the current row and recomputes the owner's balances; the table is
// left on the deleted row's place (the caller moves on). Returns as above.
QString DeleteLstRow(tables::DataSet& table, const QString& ownerKey);

// The balance after a row: the balance before it plus its unpaid amount,
// less its paid amount when the row has no amount (a payment alone). The
// first row of an owner starts from 0 under the same rule.
qint64 LstBalanceAfter(qint64 before, qint64 amount, qint64 unpaid, qint64 paid);
// Recomputes every balance of the owner from its first row, on a handle of
// its own (the caller's position and query are untouched). Rows whose balance
// is right are not written. Every balance is checked against the field before
// the first is written; a row locked by another user stops the walk with the
// lock's error (the rows before it stay written; a later recompute mends).
// Returns the number of rows written.
int RecalcLstBalance(const QString& dataFolder, const QString& ownerKey);

// ---- entry aids
// VAT of a unit price: a tenth, truncated.
qint64 LstVat(qint64 price);
// quantity x (unit price + VAT), clamped to 64 bits (the table refuses what
// its field cannot hold).
qint64 LstAmount(qint64 qty, qint64 price, qint64 vat);
// The unpaid amount Enter in the paid box proposes: amount - paid, or nothing
// (an empty box) when there is no amount.
std::optional<qint64> LstUnpaid(qint64 amount, qint64 paid);

// An amount laid out by a mask of ",999" groups, right-aligned to the mask's
// width; a number wider than the mask keeps every digit (the mask's own
// layout would drop the leading ones).
QString LstMoney(qint64 value, const QString& mask);

// ---- options of the window: ZNSTRING.INI [LSTMAIN], "Y" or "N", default "Y"
inline const QString LstSection = QStringLiteral("LSTMAIN");
struct LstOptions {
    bool lastDate = true; // LST02: a new row keeps the date shown
    bool vat = true;      // LST12: VAT a tenth of the unit price
    bool paid = true;     // LST06: the amount is paid at once
    static LstOptions Read();
    void Write() const;
};

// ---- the overviews
// The balance per company: every company (ZNC.DBF in number order) whose last
// row has a balance other than 0, with its last date; no limit on the count.
// Each row holds the 18 columns of LstReceivableCaptions().
QStringList LstReceivableCaptions();
QList<QStringList> LstReceivableRows(const QString& dataFolder, const QString& kind);
// The rows of the kind dated from `from` to `to` (dates as text), in date
// order, each with its company's details; no limit on the count. Each row
// holds the 26 columns of LstPeriodCaptions().
QStringList LstPeriodCaptions();
QList<QStringList> LstPeriodRows(const QString& dataFolder, const QString& kind, const QString& from,
                                 const QString& to);

// ---- the statement
// The range dialog's answers: mode 0 cancelled, 1 day, 2 month, 3 period, 4 all.
struct LstScope {
    int mode = 0;
    QString from, to, content, note;
};
struct LstStatement {
    QString title;
    QString filter; // the table's query for the rows to print
};
// The title "거래내역서 ( <name>, ..." and the owner's filter narrowed to the
// range, the exact content and a note containing the text. Mode 0 gives the
// owner's filter alone.
LstStatement LstStatementOf(const QString& ownerNo, const QString& ownerName, const QString& kind,
                            const LstScope& scope);

// <program>\LOG\ZNLST.INI [ZNLST]: the layout and the closing line.
struct LstPrintSettings {
    QString form = QStringLiteral("0");  // FORM, 0..4
    QString line = QStringLiteral("_");  // GLINE
    bool lineOn = false;                 // GLineOK "Y"
    static LstPrintSettings Read();
    // False when the file cannot be written.
    bool Write() const;
    // The closing line as printed: the default "_" is an empty line.
    QString PrintedLine() const;
    // ZNPRT#R<form>, or empty when the layout is not 0..4.
    QString TemplateName() const;
};
// The five layouts as the settings window names them.
QStringList LstFormNames();

} // namespace qb::company
