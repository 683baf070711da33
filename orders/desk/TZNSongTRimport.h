#pragma once
// TZNSongTRimport: the courier's Excel sheet of destination codes read into
// ZNSONGTR.DBF through the Excel import window. Columns A to G of a row are
// postcode, area, branch code, branch name, sorting code, air mark and island
// mark; a row without a postcode is blank, one longer than its field is
// refused. Rows go through the import rule keyed on the postcode: the
// courier's list may hold a postcode twice, and the sheet's rows of a
// postcode meet the listed ones in turn, so that a list read twice is not
// doubled.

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
    // The row callback.
    qb::excel::RowOutcome ImportRow(qb::excel::ImportRun& run, const TFormExcel2DBF::Cells& cells);

    static QString title();

  private:
    qb::tables::DataSet& m_table;
    qb::kit::TxDBGrid* m_grid;
};
