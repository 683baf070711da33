#pragma once
// What the label window prints: the addressee of a row, the five texts of a
// label, and the three prints (the current row, from the current row on, the
// selected rows), each one print job drawn sheet by sheet on the report
// path's canvas (a system printer, a PDF file, or a recording in tests).
//
// Mail flag of a row: "0" no label, "1" the first address, "2" the second,
// "3" two labels, first then second. Only a request with a second postcode
// field has two addresses; without one every flag from "1" up is the first
// address. With two addresses, a flag other than "0" to "3" that is printed
// at all prints as "1".

#include "core/requests/xDMLabels.h"
#include "outreach/labels/DMLabelStock.h"

#include <array>
#include <memory>

class TFormPrtStat;

namespace qb::outreach {

// The addressee of one label.
struct PostData {
    QString Address1; // administrative-area line
    QString Address2; // detail line
    QString Company;
    QString Dept;
    QString Title;
    QString Name; // the addressee line's name part
    QString PostNo;
};

// The addressee of the source's current row at its first (mode "1") or
// second (mode "2") address, under the stock's options.
PostData BuildPostData(const TDMLabelRequest& source, const TPaperData& paper, const QString& mode);

// A postcode as a label prints it: five digits as they are ("16489", also
// when stored broken up as "164-89"); otherwise its first seven characters
// set apart by blanks ("123-456" -> "1 2 3 - 4 5 6"), a shorter code leaving
// blanks at the end.
QString spacedPostNo(const QString& postNo);

// The five texts L1-L5 of a label: in the Korean layout the two address
// lines, the company line, the addressee line and the postcode; in the
// American layout the addressee line, the detail line, then the area line with
// the postcode, and nothing.
using LabelTexts = std::array<QString, 5>;
LabelTexts labelTexts(const PostData& post, const TPaperData& paper);

// What a print did, so that the window can tell why nothing came out.
enum class DMPrintOutcome {
    Printed,    // at least one label
    NoRow,      // no current row (F7, F8), no selected row (F9)
    NoneWanted, // rows there, but none wants a label: mail flag "0" (or blank, from F8 and F9)
    Stopped,    // the printer could not start (the user was told), or cancelled before a label
};

// One print of labels. The caller has the print-job dialog's page, device and
// the sender lines; each Print... is one print job ("DM") with the status
// window, whose cancel is seen before each row of a range.
class DMLabelPrint {
  public:
    DMLabelPrint(const TDMLabelRequest& source, const TPaperData& paper, const DMPageMeasure& page,
                 const report::PrtDevice& device, const std::array<QString, 4>& sender);
    ~DMLabelPrint();
    DMLabelPrint(const DMLabelPrint&) = delete;
    DMLabelPrint& operator=(const DMLabelPrint&) = delete;

    // A sheet of labels of the current row. The source does not move; a row
    // whose flag is "0" (or no row at all) starts no print job.
    DMPrintOutcome PrintCurrent();
    // The rows from the current one to the end; the source stays where the
    // print ended. The print job starts with the first label, so rows that
    // want none print nothing at all.
    DMPrintOutcome PrintRange();
    // The rows of the request's filter; NoRow when none matches: nothing is
    // printed. Afterwards the source's query and record are what they were.
    DMPrintOutcome PrintSelected();

    // Draws the sheet held (every position: a sender block where the stock
    // carries one, then the label texts) and counts the page; with newPage
    // the next sheet begins on a new page.
    void PrintSheet(bool newPage);

    int PageCount() const { return m_page; }

  private:
    bool twoAddress() const;
    QString flag() const;
    // The address of a row's next label, "1" or "2", for its flag. A flag
    // "3" gives both by turns: `second` tells that the second one is next.
    QString modeOf(const QString& flag, bool& second) const;
    // Starts the print job; false (after telling the user) when the printer
    // cannot start a document.
    bool begin();
    void end();
    bool cancelled() const;
    void clearSheet();
    // Draws a text at (x, y) in a line's font, only within `label`: a line
    // whose height does not fit below y is left out, one too wide is cut at
    // the label's right edge; never printed on the next label. The height of
    // that font.
    int line(DMLine font, int x, int y, const QString& text, const QRect& label);

    const TDMLabelRequest& m_source;
    const TPaperData& m_paper;
    DMPageMeasure m_measure;
    report::PrtDevice m_device;
    std::array<QString, 4> m_sender;
    DMSheetOrigins m_origins;

    struct Job;
    std::unique_ptr<Job> m_job;
    TFormPrtStat* m_status = nullptr;
    int m_page = 0;
    // The labels of one sheet, [row][column]: up to 10 rows of 4 columns.
    std::array<std::array<LabelTexts, 4>, 10> m_sheet;
};

} // namespace qb::outreach
