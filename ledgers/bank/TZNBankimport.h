#pragma once
// TZNBankimport: a sheet read into the deposit ledger through the Excel
// import window. The columns are those the ledger's export writes, from the
// sheet's first used column on: day, description, account, withdrawal,
// deposit, balance, note, further note, memo (entries 0 to 8 of a row), so
// that an exported ledger reads back.
//
// A row whose day is blank is blank; a day that is no real day once read by
// xParseDate ("2024.02.30", "내일") refuses the row, as do a row without its
// account (거래은행) and an amount that is no number or too wide. The key of a row is description, day and account,
// each as its field holds it; rows go through the import rule
// (ImportRule.h), so that the same description on one day in two accounts,
// or twice in one account, stays two rows. The sheet's balances are stored
// as they are; the ledger recomputes them with F7, not here.

#include "core/excel/TFormExcel2DBF.h"

class QWidget;

namespace qb::tables {
class DataSet;
}

namespace qb::ledgers {

class TZNBankimport {
  public:
    tables::DataSet* Table = nullptr; // the ledger

    // Runs the import window modally; the table's order is put back.
    void Execute(QWidget* parent);
    // The row callback.
    qb::excel::RowOutcome ImportRow(qb::excel::ImportRun& run, const TFormExcel2DBF::Cells& cells);

    static QString Title() { return QStringLiteral("표준 엑셀포맷을 지원합니다."); }
};

} // namespace qb::ledgers
