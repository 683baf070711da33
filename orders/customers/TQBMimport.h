#pragma once
// TQBMimport: customers read from an Excel sheet into QBM.DBF through the
// Excel import window, in one of two column layouts (the register's setting):
//   "1" the full layout, one customer per row, as the register exports it:
//       number, registration date, name, grade, last trade, introducer,
//       postcode, address, detail, telephone, mobile 1, mobile 2, sales,
//       count of sales, e-mail, road-name flag, direct-mail flag, text flag;
//   "2" name, telephone, mobile and address: each row a new customer,
//       numbered on from the table's record count.
// Cell 1 of a layout is the sheet's first column. Rows go through the import
// rule (ImportRule.h). Layout "1": a row without a number is blank; the
// number names one customer, so a number longer than ten characters, or
// one a row above in the sheet has already, is refused; under "skip" (and
// "init") a number that a customer holds already is left alone, under "over"
// that customer is rewritten. An impossible date or a sales figure that is
// no number refuses the row. A whole address in the first address cell, too
// long for its line, is split into the two lines as the card splits it.
// Telephones that the sheet kept as numbers get their leading 0 back
// (PhoneCell); texts cut to their fields are listed (ImportRule.h). Layout "2": a row without a name is blank; a
// row is the customer of the same name and telephone, else mobile, else
// address; a customer added with a telephone or mobile that another customer
// has is listed as a possible duplicate, naming that customer. The import
// window lists each row left alone, refused or doubtful, with its reason, in
// the log DVERR.TXT (code page 949, CR LF), written anew.
//
// A layout other than "1" or "2" imports nothing.

#include "core/excel/TFormExcel2DBF.h"

#include <QHash>
#include <QString>

#include <optional>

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
    // The row callbacks of the two layouts.
    qb::excel::RowOutcome ImportRow1(qb::excel::ImportRun& run, const TFormExcel2DBF::Cells& cells);
    qb::excel::RowOutcome ImportRow2(qb::excel::ImportRun& run, const TFormExcel2DBF::Cells& cells);

    // The import window's title for a layout.
    static QString title(const QString& format);
    // The default log file.
    static QString defaultLogFile();

  private:
    // Positions the table in that order exactly on `key`.
    bool find(const QString& tag, const QString& key);

    qb::tables::DataSet& m_table;
    QString m_format;
    // Layout "2": the customer who has a telephone, by its digits; the
    // customers' numbers read at the first row, with those added since.
    struct PhoneOwner {
        QString number, name;
    };
    // After a row added as customer `number`: lists it as doubtful under
    // `what` where another customer has one of its telephones (field, text).
    void notePhoneOwners(qb::excel::ImportRun& run, const QString& what, const QString& number,
                         const QString& name, const QList<std::pair<QString, QString>>& phones);

    qb::kit::TxDBGrid* m_grid;
    qint64 m_next = 0; // layout "2": the last number given
    std::optional<QHash<QString, PhoneOwner>> m_phoneOwners;
};
