#pragma once
// TZNBankimport: a sheet read into the deposit ledger through the Excel
// import window. The columns are those the ledger's export writes, from the
// sheet's first used column on: day, description, account, withdrawal,
// deposit, balance, note, further note, memo (entries 0 to 8 of a row), so
// that an exported ledger reads back.
//
// A row whose day is blank, or is no real day once read by xParseDate
// ("2024.02.30", "내일"), is refused ("E"): such a day would sort before every
// real one. The key of a row is that of tag ZNB02: the description cut or
// padded to 12, then the day. Under "skip" and "init" a row whose key is
// there is left alone ("D"); under "over" it overwrites that row, otherwise
// it is added. The sheet's balances are stored as they are; the ledger
// recomputes them with F7, not here.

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
    // The row callback: "E", "D" or "N".
    void ImportRow(const QString& mode, const TFormExcel2DBF::Cells& cells, QString& answer);

    static QString Title() { return QStringLiteral("표준 엑셀포맷을 지원합니다."); }
};

} // namespace qb::ledgers
