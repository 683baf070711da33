#pragma once
// TxDBReport2: the driver of one-record reports (cards, sheets, labels). Each
// record the run prints is printed by OnPrint on a page of its own: the
// driver breaks the page before every record printed but the first of the
// output, copies included. OnPrepare comes before each record, before the
// filter; with OnFilter set, only the records it answers true for are printed.
//
// Ranges: "처음부터" every record from the first, "현재이하" every record from
// the one that was current when Execute began, "현재위치" that record alone
// (once per copy, a page each, without moving). Targets printer, preview and
// text file; no Excel. In PassMode the print class writes its own output (raw
// lines to a label printer) inside OnPrint: no target is opened, nothing is
// filtered and no page is broken.

#include "core/report/xReportRun.h"

#include <functional>

namespace qb::report {

class TxDBReport2 : public TxReportDriver {
  public:
    TxDBReport2();
    ~TxDBReport2();

    // JobName: a report id, or a template file name such as "ZNPRT#L1.TXT".
    // Title, Table, the printer settings, PrtOn and StatusForm: see TxReportDriver.
    bool AutoPrint = false; // the dialog prints by itself at once
    bool NoPaging = false;  // no automatic page break in TxPrtOn

    std::function<void()> OnPrint;   // prints the current record, its whole page
    std::function<void()> OnPrepare; // before each record, before the filter
    std::function<bool()> OnFilter;  // true = print this record

    void Execute();
    // One output: all = from the current record to the end, else the current
    // record only.
    void Run(bool all);
    void PrintDoc(bool all);
    void PrintPass(bool all);
};

} // namespace qb::report

using qb::report::TxDBReport2;
