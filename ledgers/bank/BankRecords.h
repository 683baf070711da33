#pragma once
// The deposit ledger's records: ZNBANK.DBF, one row per deposit or
// withdrawal on a bank account, with a running balance.
//
// Fields: ZNB01 day "YYYY.MM.DD", ZNB02 description (12), ZNB03 account (20,
// a copy of the bank list's ZNG01), ZNB04 note, ZNB05 further note (26 each),
// ZNB09 memo, ZNB11 deposit, ZNB12 withdrawal, ZNB13 balance (numeric 10, room
// for the sign). Tags ZNB01 (day), ZNB02 (description + day), ZNB03 (account).
//
// The balance runs per account or over all rows (ZNBANK.INI [SET] BANKSTAT),
// always in day order: a row's balance is the one before it plus its deposit
// minus its withdrawal, except that a row whose description is "잔액실사"
// (trimmed, nothing else) starts afresh from its own amounts. A recompute
// walks the whole table in day order whatever the window shows (its order and
// account filter are put back afterwards), so the balances never depend on a
// view. It computes in 64 bits and writes nothing when one balance does not
// fit ZNB13.
//
// Saves and deletes recompute on their own when BANKAUTO is "Y": per account
// the row's account (and the one it moved away from), over all rows from the
// earlier of the row's old and new day.

#include "ledgers/common/LedgerBalance.h"

#include <QString>

#include <optional>

namespace qb::tables {
class DataSet;
}

namespace qb::ledgers {

// ZNBANK.INI [SET] in the data folder's LOG (the folder made when missing).
// BANKSTAT "1" (or absent): per account; BANKAUTO "Y" (or absent): automatic.
bool ReadBankStat();
bool ReadBankAuto();
void WriteBankStat(bool perBank);
void WriteBankAuto(bool automatic);

struct BankSettings {
    bool perBank = true;
    bool automatic = true;
    static BankSettings read() { return {ReadBankStat(), ReadBankAuto()}; }
};

// One row as the entry fields hold it.
struct BankEntry {
    QString day;
    QString description;
    QString account;
    QString note;
    QString other;
    QString memo;
    qint64 withdrawal = 0;
    qint64 deposit = 0;
    bool operator==(const BankEntry&) const = default;
};

BankEntry ReadBankEntry(const kit::TxCursor& table);
// Writes the entry into the locked current row (ZNB13 is the recomputes' own).
void WriteBankEntry(tables::DataSet& table, const BankEntry& entry);

// The account as the ledger stores it: trimmed, padded with blanks to 20.
QString BankAccountKey(const QString& typed);
// Whether a description restarts the balance: "잔액실사", blanks around it aside.
bool IsBalanceCheck(const QString& description);
QString BankBalanceRangeText(const QString& day, const QString& description);

// The balances of one account, from its first row on.
LedgerWalk RecalcBankBalance(tables::DataSet& table, const QString& account);
// The overall balance from the first row on or after `day` (blank: all rows).
LedgerWalk RecalcBalanceFrom(tables::DataSet& table, const QString& day = QString());
// F7: the current row's account per account, otherwise every row.
LedgerWalk RecalcBankAll(tables::DataSet& table, bool perBank);

// After a save of the current row: `old` is the row before the change, none
// for a new row. Nothing unless automatic.
LedgerWalk RecomputeAfterBankSave(tables::DataSet& table, const std::optional<BankEntry>& old,
                                  const BankSettings& settings);
// A new row (append) or a change of the current one, then, when automatic,
// its recompute. The table stays on the saved row.
LedgerWalk SaveBankEntry(tables::DataSet& table, bool append, const BankEntry& entry, const BankSettings& settings);
// The current row deleted, then, when automatic, its recompute.
LedgerWalk DeleteBankEntry(tables::DataSet& table, const BankSettings& settings);

} // namespace qb::ledgers
