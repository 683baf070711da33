#pragma once
// TZNSongTRimport: the courier's Excel sheet of destination codes read into
// ZNSONGTR.DBF through the Excel import window. Columns A to G of a row are
// postcode, area, branch code, branch name, sorting code, air mark and island
// mark; a row without a postcode is refused as blank. Under "skip" a postcode
// already listed is left alone; under "over" the row is added again beside it
// (the courier's list may hold a postcode twice); "init" empties the table
// first (the import window does that).

#include "core/excel/TFormExcel2DBF.h"

#include <array>

class QWidget;

namespace qb::kit {
class TxDBGrid;
}
namespace qb::tables {
class DataSet;
}

class TZNSongTRimport {
  public:
    // The table (open, shared) and the grid that shows it, which does not
    // follow the table while the import runs.
    explicit TZNSongTRimport(qb::tables::DataSet& table, qb::kit::TxDBGrid* grid = nullptr);

    // The cells of the row being imported.
    std::array<QString, 7> Cells;

    // Runs the import window modally on the table; the table's order is kept.
    void Run(QWidget* parent);
    // The row callback: answer "E" (no postcode), "D" (present under "skip") or "N" (stored).
    void ImportRow(const QString& choice, const TFormExcel2DBF::Cells& cells, QString& answer);

    static QString title();

  private:
    qb::tables::DataSet& m_table;
    qb::kit::TxDBGrid* m_grid;
};
