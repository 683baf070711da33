#pragma once
// TQBMimport: customers read from an Excel sheet into QBM.DBF through the
// Excel import window, in one of two column layouts (the register's setting):
//   "1" the full layout, one customer per row, as the register exports it:
//       number, registration date, name, grade, last trade, introducer,
//       postcode, address, detail, telephone, mobile 1, mobile 2, sales,
//       count of sales, e-mail, road-name flag, direct-mail flag, text flag;
//   "2" name, telephone, mobile and address: each row a new customer,
//       numbered on from the table's record count.
// Cell 1 of a layout is the sheet's first column. A row without a number
// ("1") or a name ("2") is refused, and so is a number longer than ten
// characters ("1"). Under "skip" (and "init") a number that a customer holds
// already is left alone; under "over" that customer is rewritten. Layout "2"
// leaves alone a row whose telephone or mobile a customer has already. Each
// row left alone ("[중복]") or refused for its number ("[오류]") is listed in
// the log DVERR.TXT (code page 949, CR LF), which every import writes anew.
//
// A layout other than "1" or "2" imports nothing.

#include "core/excel/TFormExcel2DBF.h"

#include <QFile>
#include <QString>

class QWidget;

namespace qb::kit {
class TxDBGrid;
}
namespace qb::tables {
class DataSet;
}

class TQBMimport {
  public:
    // The customers' data set (open, shared) and the grid that shows it,
    // which does not follow the table while the import runs.
    TQBMimport(qb::tables::DataSet& table, QString format, qb::kit::TxDBGrid* grid = nullptr);

    // The log; DVERR.TXT in the user's home folder unless set.
    QString LogFile;

    // The import window, modal; the table's order and query are kept.
    void Run(QWidget* parent);
    // The row callbacks of the two layouts: answer "E" (blank), "R" (refused),
    // "D" (left alone) or "N" (stored).
    void ImportRow1(const QString& choice, const TFormExcel2DBF::Cells& cells, QString& answer);
    void ImportRow2(const QString& choice, const TFormExcel2DBF::Cells& cells, QString& answer);

    // The import window's title for a layout.
    static QString title(const QString& format);
    // The default log file.
    static QString defaultLogFile();
    // A date cell as the tables hold dates, "yyyy.mm.dd": a sheet's date cells
    // come as "yyyy-mm-dd", typed ones in any form xParseDate reads; a cell
    // without a digit is no date.
    static QString DateCell(const QString& text);

  private:
    void log(const QString& matched, const QString& what, const QString& kind = QStringLiteral("중복"));
    // Positions the table in that order exactly on `key`.
    bool find(const QString& tag, const QString& key);

    qb::tables::DataSet& m_table;
    QString m_format;
    qb::kit::TxDBGrid* m_grid;
    QFile m_log;
    int m_logged = 0;
    qint64 m_next = 0; // layout "2": the last number given
};
