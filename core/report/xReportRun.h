#pragma once
// What the two report drivers share: their settings, the run of the print
// dialog, the status window of an output pass and the end of an output
// (preview, text-file message, Excel export).

#include "core/report/xPrtOn.h"

#include <functional>
#include <memory>

class TFormPrtStat;

namespace qb::kit {
class TxCursor;
}

namespace qb::report {

// The fields a print class sets on either driver, and the run both share.
class TxReportDriver {
  public:
    TxReportDriver(const TxReportDriver&) = delete;
    TxReportDriver& operator=(const TxReportDriver&) = delete;

    QString Title;   // the document's title (printer job, status window)
    QString JobName; // the dialog's section of ZNPRINT.INI and its template
    // The template the dialog's "양식변경[F8]" opens when the report prints
    // from another one than its job name's; blank: the job name's.
    QString TemplateName;
    kit::TxCursor* Table = nullptr;
    bool Landscape = false;
    bool RangeFree = false; // the user chooses the range
    bool FromStart = false; // the range is fixed to "처음부터"
    bool NoPreview = false;
    // A form printed at fixed places: its preview draws the printer's pages
    // (TxPrtOn::DrawnPreview).
    bool DrawnPreview = false;
    bool PassMode = false; // the output is the print class's own: no target, no page breaks
    // The output object of the run: created by Execute, freed when it returns.
    std::unique_ptr<TxPrtOn> PrtOn;
    QString FontName; // printer settings the report fixes (blank or 0: the user's choice)
    int FontSize = 0;
    int LPI = 0;
    QString CPI;
    QString WorkFileName; // <program>\DOC\DOLVEN.TXT
    int LeftMargin = 0;   // 0: the user's choice; -1: fixed at 0
    int TopMargin = 0;
    int BottomMargin = 0;
    // The status window of the output pass under way; null outside one.
    TFormPrtStat* StatusForm = nullptr;

  protected:
    TxReportDriver();
    ~TxReportDriver();

    // What a run of one driver fixes beyond the fields above.
    struct RunKind {
        const char* rangeKind; // "ALL" or "ONE"
        bool excel = false;    // "EXC" is offered and printed
        bool autoPrint = false;
        bool noPaging = false;
        // Lines wider than the page make the printed document smaller (list
        // reports); one-record reports keep the places their layout gives,
        // which may be those of pre-printed paper.
        bool fitToPage = false;
    };
    // The whole run: the table's grids suspended, PrtOn created from the
    // fields (freed when the run ends, also by an error), the dialog shown as
    // often as the user asks, and `output` called for each output chosen with
    // its range and the record that was current when the run began. An
    // automatic run prints once.
    void execute(const RunKind& kind,
                 const std::function<void(const QString& range, qint64 startRecord)>& output);

    bool cancelled() const;
    // The page under way in the status window.
    void status();
};

// The message after a text-file output.
QString textFileMessage(const QString& fileName);
// The status text of a page.
QString printingPageText(int pageNo);
// The message after a printer output whose lines were cut at the page's edge.
QString linesCutText();

// The status window of one output pass: created and shown with the pass,
// hidden and freed with it, its pointer in the driver's StatusForm meanwhile.
class StatusPass {
  public:
    StatusPass(TFormPrtStat*& field, const QString& title);
    ~StatusPass();
    StatusPass(const StatusPass&) = delete;
    StatusPass& operator=(const StatusPass&) = delete;

  private:
    TFormPrtStat*& m_field;
    std::unique_ptr<TFormPrtStat> m_form;
};

// True for the targets that print: "PRT", "SCR", "TXT", and "EXC" when allowed.
bool printsTo(const QString& target, bool excel);

// Starts the output; false (after telling the user) when the printer cannot
// start a document.
bool openOutput(TxPrtOn& p, const QString& title);
// Closes the output and shows its result: the message of lines cut on the
// printer, the preview of "SCR" (the drawn pages of a form, TFormPrtPages, or
// the lines of the work file), the message of "TXT", the Excel export of the
// rows of "EXC" (TFormDBF2Excel, titled with the job name).
void finishOutput(TxPrtOn& p, const QString& jobName);

} // namespace qb::report
