#pragma once
// TZNPrtE0: the print of the current quotation in the layout of this PC's
// quotation settings (QuotePrint.h): the text templates "0" to "2" through
// the print dialog, its range fixed to the current quotation, or our own A4
// pages "3" and "4" in the form preview (TFormZNGJQuick). A missing template
// (ZNPRT#E4.TXT too, for "4") or a layout outside "0" to "4" ends the print
// after the loader's message.

#include <QString>

namespace qb::tables {
class DataSet;
}

namespace qb::company {

class TZNPrtE0 {
  public:
    TZNPrtE0(tables::DataSet& quotes, tables::DataSet& rows) : QuoteTable(quotes), RowTable(rows) {}

    tables::DataSet& QuoteTable;
    tables::DataSet& RowTable;
    bool RangeFree = false;

    void Run(const QString& title);
    // The number of template lines read.
    static constexpr int FormLines = 90;
};

} // namespace qb::company
