#pragma once
// TxDBReport: the driver of list reports. A print class (TZNPrt<nn>,
// TQBPrt<nn>) keeps its template lines and counters, hands the driver a table
// and its events, calls Execute once and frees the driver. The driver owns
// the run: it creates the TxPrtOn, shows the print dialog as often as the user
// asks, walks the table's records, calls the events at their moments, breaks
// pages, shows the printing-status window with its cancel button and finishes
// each target (printer document, preview, text file, Excel rows).
//
// Per copy:  OnStart, OnHeader, then for each record
//              OnBreak?        -> OnFooter, page break, OnHeader
//              page full?      -> OnFooter (not with OnEnd), page break, OnHeader
//              OnRecord, the detail loop (OnDetail per record of DetailTable)
//            at the end of the table
//              OnNextData?     -> true: on from the table's first record;
//                                 false: stop here, without the end events
//              OnEndBreak?     -> page break, OnHeader
//              OnEnd, or OnFooter when OnEnd is not set.
// A page is full when the current line is past LastLine - FooterLines. The
// events write through PrtOn (PrtText at PrtOn->CurLine() + k, PrtRow for the
// Excel rows) and read the current record of Table, which the driver moves.
// An event that is not set is skipped. OnFooter learns that the data has ended
// from Table->eof().

#include "core/report/xReportRun.h"

#include <functional>

namespace qb::report {

class TxDBReport : public TxReportDriver {
  public:
    TxDBReport();
    ~TxDBReport();

    // Title, JobName (the report id: its template too), Table, the printer
    // settings, PrtOn and StatusForm: see TxReportDriver.
    int FooterLines = 0;                  // lines kept free at the page foot
    kit::TxCursor* DetailTable = nullptr; // the table of the detail loop
    QString RangeMode; // blank: walk the records; "ONE": the current record only, not moving

    std::function<void()> OnHeader;
    std::function<void()> OnRecord;
    std::function<void()> OnFooter;
    std::function<void()> OnEnd;   // at the end instead of OnFooter; full pages then break without a footer
    std::function<void()> OnStart; // the print class's counters, at the start of each copy
    std::function<bool()> OnBreak; // before each record: true = group break
    std::function<bool()> OnEndBreak;  // at the end of the data: true = one more page before the end
    std::function<bool()> OnNextData;  // at the end of the table: true = go on from its first record
    std::function<void()> OnDetail;    // the current record of DetailTable
    std::function<void()> OnDetailEnd; // closes the detail part: at its end and at a page break inside it

    // The whole run: the dialog, as often as the user asks, and each output.
    // The table stays where the last output left it.
    void Execute();
    // One output from `start` (a record number; 0 = the first record).
    void Run(qint64 start);
    void PrintDoc(qint64 start);
    void PrintPass(qint64 start);
    // The detail loop over DetailTable.
    void PrintBody();

  private:
    void records(qint64 start, bool pass);
};

} // namespace qb::report

using qb::report::TxDBReport;
