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
// lines to a label printer) inside OnPrint, and OnPassEnd comes after the
// last record of an output: nothing is filtered, and no target is opened
// unless the dialog named a file for it (the PDF printer, a text file). That
// file is written then: PassDocument is true while OnPrint may print the
// record's page into PrtOn too, a page each.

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
    std::function<void()> OnPassEnd; // PassMode: after the records of an output
    // PassMode: the output the dialog named a file for is open (see above).
    bool PassDocument = false;

    void Execute();
    // One output: all = from the current record to the end, else the current
    // record only.
    void Run(bool all);
    void PrintDoc(bool all);
    void PrintPass(bool all);
};

} // namespace qb::report

using qb::report::TxDBReport2;
