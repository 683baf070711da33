#pragma once
// The money ledger's records: one table per month, COIN\DB<yyyymm>.DBF, one
// row per income or expense entry, and a running balance that starts at 0 with
// the first entry of every month.
//
// Fields: ZNB01 day "DD", ZNB02 summary (12), ZNB03 remark (26), ZNB04 other
// (26), ZNB05 the VAT mark "VAT" or blank, ZNB09 the note (memo), ZNB11 income,
// ZNB12 expense, ZNB13 balance, ZNB14 the VAT amount. Tags ZNB01 (day order;
// one day's entries in record order), ZNB02 (summary, remark, day), ZNB03.
//
// The balance of an entry is the month's income minus expense up to and
// including it, in day order. Saves and deletes recompute the balances from
// the earliest day they touch (the earlier of an entry's old and new day);
// F7 recomputes the whole month. A recompute computes all its balances in 64
// bits before it writes one: a balance that ZNB13 (numeric 9) cannot hold
// stops it with a message and no balance changes. The walks leave the data
// set in the order and on the record they found it.
//
// Nothing else is checked: an entry may carry both amounts, an empty summary
// or a day its month lacks.

#include "core/tables/DataSet.h"
#include "ledgers/common/LedgerBalance.h"

#include <QDate>
#include <QString>

namespace qb::ledgers {

// A calendar month of the ledger.
struct CoinMonth {
    int year = 2000;
    int month = 1;

    static CoinMonth of(const QDate& date) { return {date.year(), date.month()}; }
    // "yyyymm": the year times 100 plus the month, six digits.
    QString period() const;
    QString yearText() const { return QString::number(year); }
    QString monthText() const; // two digits
    CoinMonth previous() const;
    CoinMonth next() const;
    // The first and the last day as "YYYY.MM.DD".
    QString firstDay() const;
    QString lastDay() const;
    bool operator==(const CoinMonth&) const = default;
};

// Opens the month's table with OpenCOINDB, which creates it when missing.
void OpenCoinMonth(const QString& dataFolder, tables::DataSet& ds, const CoinMonth& month, bool commit);
// Whether the month's table file exists (readers that must not create one).
bool CoinMonthExists(const QString& dataFolder, const CoinMonth& month);

// One entry as the window's boxes hold it.
struct CoinEntry {
    QString day;
    QString summary;
    QString remark;
    QString other;
    bool vat = false; // ZNB05 "VAT"
    qint64 expense = 0;
    qint64 income = 0;
    qint64 vatAmount = 0;
    QString note; // lines end in CR LF, as stored
    bool operator==(const CoinEntry&) const = default;
};

// The current entry: day and summary as stored, remark and other trimmed.
CoinEntry ReadCoinEntry(const kit::TxCursor& table);

// The day as stored: trimmed, padded on the left with "0" to two characters.
QString CoinDay(const QString& typed);
// Why a typed day cannot be saved in the month: empty when the month has the
// day, else the message that names the month's last day ("00", "32" and the
// 30th of February are refused; they would count in the balance and the
// month's totals and never in a period's report).
QString CoinDayError(const CoinMonth& month, const QString& typed);
// The VAT contained in the entry: none unless included; else that of the
// expense when there is one, otherwise that of the income (xVatOfTotal).
qint64 CoinVat(bool included, qint64 expense, qint64 income);
// The kind shown beside a stored entry: "지출" when it has an expense, else "수입".
QString CoinKind(qint64 expense);
// The kind of an entry copied from another month: "수입" when its income is
// the greater, else "지출".
QString CopiedCoinKind(qint64 expense, qint64 income);

// What a recompute did.
using CoinWalk = LedgerWalk;
QString CoinBalanceRangeText(const QString& day);

// Writes the entry's fields into the locked current record (a writer of the
// data set's write discipline; ZNB13 is the recomputes' own).
void WriteCoinEntry(tables::DataSet& table, const CoinEntry& entry);

// The whole month from 0 (F7).
CoinWalk RecomputeCoinMonth(tables::DataSet& table);
// From the first entry on or after `day`, continuing the balance of the entry
// before it (0 when there is none).
CoinWalk RecomputeCoinFrom(tables::DataSet& table, const QString& day);
// After a save of the current entry whose day was `oldDay` (blank for a new
// entry): from the earlier of its old and new day.
CoinWalk RecomputeAfterSave(tables::DataSet& table, const QString& oldDay);

// A new entry (append) or a change of the current one, then its recompute.
CoinWalk SaveCoinEntry(tables::DataSet& table, bool append, const CoinEntry& entry);
// The current entry deleted, then the recompute from its day.
CoinWalk DeleteCoinEntry(tables::DataSet& table);
// The question before a delete: day + "일 / " + summary + CR CR + " 확실히 삭제하겠습니까 ?".
QString CoinDeleteQuestion(const kit::TxCursor& table);

} // namespace qb::ledgers
