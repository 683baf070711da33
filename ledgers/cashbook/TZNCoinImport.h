#pragma once
// TZNCoinImport: a sheet read into the month the money ledger shows, through
// the Excel import window. The columns are those the ledger's export writes,
// from the sheet's first used column on: day, summary, remark, expense,
// income, balance, VAT amount, other, note (entries 0 to 8 of a row).
//
// A row whose day and summary are both blank is blank. The key of a row is
// that of tag ZNB02: summary, remark and day (padded with "0" to two), each
// as its field holds it; rows go through the import rule (ImportRule.h), so
// two entries of one key are two rows. A day that is none of the month's
// (1 to 28, 29, 30 or 31 as the month has them) or an amount that is no
// number or too wide refuses the row.
// The VAT mark is not in the sheet: a new entry has none, an overwritten one
// keeps its own. The sheet's balances are stored as they are; the ledger
// recomputes them with F7, not here.

#include "core/excel/TFormExcel2DBF.h"
#include "ledgers/cashbook/CoinRecords.h"

class QWidget;

namespace qb::tables {
class DataSet;
}

namespace qb::ledgers {

// A ledger's import run: the table in the order of `tag` and its grids
// suspended while the import window runs modally with `onRow`; its order and
// grids are put back.
void RunLedgerImport(tables::DataSet* table, const QString& tag, const QString& title,
                     TFormExcel2DBF::ImportRowFn onRow, QWidget* parent);

class TZNCoinImport {
  public:
    tables::DataSet* Table = nullptr; // the ledger's month
    CoinMonth Month;                  // which month that is

    // Runs the import window modally; the table's order is put back.
    void Execute(QWidget* parent);
    // The row callback.
    qb::excel::RowOutcome ImportRow(qb::excel::ImportRun& run, const TFormExcel2DBF::Cells& cells);

    static QString Title() { return QStringLiteral(" 엑셀포맷을 지원합니다."); }
};

} // namespace qb::ledgers
