#pragma once
// The company register's spreadsheet layout, one for both directions: the
// export writes 34 columns (number, class date, class, name ... head-office
// fax, then an empty column "예비", the direct-mail choice and the text flag)
// and TZNCimport reads a sheet of that layout back into ZNC.DBF through the
// Excel import window. A sheet exported by the register and imported again
// in "over" changes nothing; the empty column keeps the two flags in their
// own fields.
//
// A row whose number and class date are blank is blank. Rows go through the
// import rule (ImportRule.h) keyed on the number, which names one company: a
// number longer than its field, or one a row above in the sheet has already,
// is refused. Under "skip" (and "init") a number a company holds already is
// passed over; under "over" that company is rewritten and keeps every field
// the sheet does not carry. Every cell reads back as the card stores it:
// sales and staff as the texts they are, the two lines of an address as the
// two lines they were, dates and telephones (empty ones too) as their boxes
// keep them; a new company's road-name switches follow its addresses. The
// search keys are built as the card builds them, so the quick search and a
// call find an imported company.

#include "core/excel/TFormDBF2Excel.h"
#include "core/excel/TFormExcel2DBF.h"

#include <QList>
#include <QString>

class QWidget;

namespace qb::kit {
class TxDBGrid;
}
namespace qb::tables {
class DataSet;
}

// The 34 columns of the export (field or "UDF-01" for the empty one, caption).
QList<TFormDBF2Excel::FieldPair> CorpExportColumns();
// The export window over the companies in view, remembered under `section`.
void ExportCorps(QWidget* parent, qb::tables::DataSet& table, const QString& section);

class TZNCimport {
  public:
    // The companies' data set (open, shared) and the grid that shows it,
    // which does not follow the table while the import runs.
    explicit TZNCimport(qb::tables::DataSet& table, qb::kit::TxDBGrid* grid = nullptr);

    // The import window, modal; the table's order and selection are kept.
    void Run(QWidget* parent);
    // The row callback.
    qb::excel::RowOutcome ImportRow(qb::excel::ImportRun& run, const TFormExcel2DBF::Cells& cells);

  private:
    qb::tables::DataSet& m_table;
    qb::kit::TxDBGrid* m_grid;
};
