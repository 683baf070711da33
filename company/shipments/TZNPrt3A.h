#pragma once
// TZNPrt3A: the shipment report of a company, landscape, from
// <data>\sys\ZNPRT#A0.TXT (installed from our own when missing): header lines
// 1 to 6 on every page, separator line 7 before every row but the first of a
// page, row line 8, footer lines 9 and 10. The running number and the page
// number start again with every copy. Each row also goes to the Excel target
// with the captions of the shipment columns (the map serial is not printed).

#include "core/report/xFormReport.h"

namespace qb::kit {
class TxCursor;
}

class TZNPrt3A : public qb::report::TxFormReport {
  public:
    // The filtered shipment rows to print.
    qb::kit::TxCursor* PrintTable = nullptr;
    // 1: the user chooses the range in the print dialog.
    int RangeFlag = 0;

    void Run(const QString& title);

    // The placeholders of the current row of PrintTable.
    aReplaceItems RowFields(int seq) const;
    static constexpr const char* FormName = "ZNPRT#A0.TXT";

  protected:
    void header() override;
    void record() override;
    void footer() override;
};
