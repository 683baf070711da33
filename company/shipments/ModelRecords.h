#pragma once
// The serial-number shipments (ZNMODEL.DBF): per dealer company, which ranges
// of serial numbers were shipped, when, of which model, product details (사양) and
// importer. What the shipment windows (TFormZNModelMain, TFormZNModelAll,
// TFormZNModelSeek) and the report do to the table lives here, plain and
// without a window:
//  - the one builder of the search text ZNMODEL66 and the only writer of a
//    row, used by the window's save and by the Excel import alike, so that an
//    imported row is found by the same texts as a typed one;
//  - the company's query, the search's query and the report's range;
//  - this PC's captions and input modes of three fields (ZNMODEL.INI [FORM]).

#include "core/excel/TFormDBF2Excel.h"
#include "core/excel/TFormExcel2DBF.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

namespace qb::tables {
class DataSet;
}
namespace qb::kit {
struct SortChoice;
}

namespace qb::company {

// The nine fields a row's inputs write, ZNMODEL01 to ZNMODEL09, in field order.
const QStringList& ModelInputFields();

// One row's values by field: entry 0 is ZNMODEL01, entry 8 ZNMODEL09.
struct ModelEntry {
    std::array<QString, 9> values;
    QString value(int field) const { return values[size_t(field - 1)]; }
    void set(int field, const QString& text) { values[size_t(field - 1)] = text; }
};

// The search text of a row: ZNMODEL01, 04, 05, 06, 08 and 09 as their fields
// store them (cut to their widths) run together, every blank removed.
QString ModelSearchText(const ModelEntry& entry);
// Writes the nine fields and the search text into the current record (inside
// a write of the record).
void WriteModelEntry(tables::DataSet& table, const ModelEntry& entry);
// The current record as the window's boxes show it: model, product details (사양) and
// importer trimmed, the rest as stored without the field's padding.
ModelEntry ReadModelEntry(const tables::DataSet& table);

// The rows of one company: ZNMODEL07 equal to its number as stored.
QString ModelCompanyQuery(const QString& corpNo);
// The search over every dealer's rows: the search text contains the typed
// text without its blanks. Empty when nothing is left to search for.
QString ModelSeekQuery(const QString& text);

// The seven orders the sort dialog offers (tag n for item n).
QList<kit::SortChoice> ModelSortChoices();

// The nine columns of the Excel export and import, in sheet order.
const QList<TFormDBF2Excel::FieldPair>& ModelExcelColumns();

// The import's row: the sheet's cells 1 to 9 at entries 0 to 8. A row
// without a first serial number is blank; otherwise it goes through the
// import rule keyed on the first serial number as its field holds it (cut to
// 22 bytes) and is written as the window's save writes it. An impossible
// day or a dealer code longer than its field refuses the row. Leaves the
// table in the order of tag ZNMODEL01.
qb::excel::RowOutcome ImportModelRow(qb::excel::ImportRun& run, tables::DataSet& table,
                                     const TFormExcel2DBF::Cells& cells);

// The report's title and query for the range dialog's answer (kind 1 a day,
// 2 a month "YYYY.MM", 3 a period from `from` to `to`); kind 0 none.
struct ModelReportRange {
    QString title;
    QString query;
};
ModelReportRange ModelReportOf(const QString& corpNo, const QString& corpName, int kind, const QString& from,
                               const QString& to);

// The captions and input modes of the model (index 0), product details (1) and
// importer (2) fields, kept in <program>\LOG\ZNMODEL.INI [FORM].
struct ModelLabels {
    std::array<bool, 3> own{};     // CHK04, CHK05, CHK06: use the own caption
    std::array<QString, 3> text;   // FLD04, FLD05, FLD06
    std::array<bool, 3> english{}; // ENG04, ENG05, ENG06

    // "*" and the own caption, or the field's usual caption ("*모 델 명" ...).
    QString caption(int i) const;
    // The grid's title: the own caption or the usual one without "*".
    QString title(int i) const;
};
// Reads the nine keys; a missing file is written with the defaults first.
ModelLabels LoadModelLabels();
void SaveModelLabels(const ModelLabels& labels);

} // namespace qb::company
