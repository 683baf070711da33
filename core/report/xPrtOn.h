#pragma once
// TxPrtOn: the one output object of every text report. A report is text laid
// out on a grid of lines and character columns; a (line, column, text) call
// goes to the target the user chose in the print dialog:
//   "PRT"  the printer (or a PDF file), drawn at dot positions of the grid;
//   "SCR"  the preview work file <program>\DOC\DOLVEN.TXT, shown by TFormPrtBoard;
//   "TXT"  a text file (CP949, CR LF), one line per output call;
//   "EXC"  rows of values in the work file, turned into an .XLS afterwards.
//
// The report drivers create it, set the report's fixed settings, run the print
// dialog (PrtSetUp), open the output, let the report's events write, close the
// output and free it. Lines count from 1 below the top margin, columns from 1
// right of the left margin.
//
// Inline codes change the printer font for a piece of a line: "#F09합계#L"
// draws 합계 at 9 points; "#B", "#U", "#J" (bold italic) and "#W" (bold
// underline) take the same two size digits. On the printer the codes are not
// drawn and the text after a code continues on the base column grid; the
// preview and the text file get the code characters as blanks (StripCodes).
//
// Nothing of a list is cut at the page's right edge without a word
// (FitToPage; one-record reports keep the places of their layout, which may
// be those of pre-printed paper). The printer output
// is drawn when it closes: when its widest line does not fit the page, the
// whole document is drawn smaller to fit (its fonts and columns alike, never
// below 6 points). When even that does not fit, nothing is printed and the
// driver shows the print dialog again (WiderThanPage), which then opens in
// landscape and says the lines are wider than the page; printed again in an
// orientation where they still do not fit, the lines are drawn at 6 points
// and cut at the edge, and the driver says so afterwards (LinesCut).

#include "core/report/xPrintForm.h"
#include "core/report/xPrtCanvas.h"
#include "core/report/xPrtPageSetUpState.h"
#include "platform/fs/wholefile.h"

#include <QFile>
#include <QString>

#include <memory>
#include <optional>

namespace qb::report {

// A work file or text file that cannot be written. The output operations do
// not report failures themselves; this reaches the program's error handler.
class PrtFileError : public std::runtime_error {
  public:
    explicit PrtFileError(const QString& message);
    QString message() const { return QString::fromUtf8(what()); }
};

// The work file of preview and Excel output: fixed records of nine slots, each
// a length byte (0 to 250) and 250 bytes of CP949 text.
namespace workfile {
constexpr int SlotCount = 9;
constexpr int SlotText = 250;
constexpr int SlotSize = SlotText + 1;
constexpr int RecordSize = SlotCount * SlotSize; // 2,259

// <program>\DOC\DOLVEN.TXT as a native path; the DOC folder is created when
// missing (a folder that cannot be created is left to the file's open).
QString path();
// A record of the given slots (missing ones empty); each is cut to 250 bytes
// on a character boundary.
QByteArray makeRecord(const QList<QByteArray>& parts);
// The slot texts of a record (a damaged length byte counts as 250).
QList<QByteArray> slotsOf(QByteArrayView record);
// Slot 1 decoded: the preview line or page marker.
QString lineOf(QByteArrayView record);
// The cells of an Excel row: the slots joined, then split at each "||".
QStringList cellsOf(QByteArrayView record);
// The whole records of a work file in order; none when it cannot be read.
QList<QByteArray> records(const QString& path);
} // namespace workfile

class TxPrtOn {
  public:
    TxPrtOn();
    ~TxPrtOn();
    TxPrtOn(const TxPrtOn&) = delete;
    TxPrtOn& operator=(const TxPrtOn&) = delete;

    int LineNo = 0;
    QString PrinterName;
    bool AutoPrint = false;
    QString FontName;  // fixed by the report; blank = the user's choice
    int FontSize = 0;  // fixed by the report; 0 = the user's choice
    int LPI = 0;       // fixed by the report; 0 = the user's choice
    QString CPI;       // fixed by the report; "0" or blank = the user's choice
    int TopMargin = 0; // lines; 0 = the user's choice, -1 = fixed at 0
    int LeftMargin = 0;
    int BottomMargin = 0;
    QString Target;    // "PRT", "SCR", "TXT", "EXC", or "LOOP" / "EXIT"
    QString RangeKind; // "ALL" or "ONE"
    QString Range;     // "처음부터", "현재위치" or "현재이하"
    QString TextFileName;
    int Copies = 1;
    int LeftDots = 0;
    int TopDots = 0;
    int PageHeightDots = 0;
    int PageWidthDots = 0;
    int CharsPerLine = 0;
    int LinesPerPage = 0;
    int LastLine = 0;
    // The work file and the text file while they are written: each takes its
    // place whole when the output closes (platform/fs/wholefile.h).
    std::unique_ptr<fileio::WholeFile> RecordFile;
    std::unique_ptr<fileio::WholeFile> TextFile;
    QString RepeatMenu = QStringLiteral("N");
    bool Landscape = false;
    bool RangeFree = false;
    bool Bold = false;
    int PageNo = 1;
    bool FromStart = false;
    bool NoPreview = false;
    bool ExcelAllowed = false;
    bool NoPaging = false;
    // The template "양식변경[F8]" opens; blank: the job name's.
    QString TemplateName;
    // The last printer output (see above): nothing printed as its lines are
    // wider than the page even at 6 points; printed cut at the page's edge;
    // the size it was drawn at as a fraction of the report's (1: as chosen).
    bool WiderThanPage = false;
    bool LinesCut = false;
    double FitScale = 1;
    // Off: the printer output is drawn where the report puts it, whatever
    // its width (forms on pre-printed paper).
    bool FitToPage = true;
    // A form printed at fixed places (the invoice, the statement): its
    // preview ("SCR") draws the pages as the printer would (Pages), where the
    // lines of the work file would stack every field at the left.
    bool DrawnPreview = false;

    // The printer the dialog settled (printer or PDF file, orientation, base
    // font), and the canvas of the "PRT" output, made anew by each OpenOutput
    // (makeCanvas). A canvas set before OpenOutput is used as it is.
    PrtDevice Device;
    std::unique_ptr<PrtCanvas> Canvas;

    // Runs the print dialog (TFormPrtPageSetUp) under the job name and takes
    // its answer; always true.
    bool PrtSetUp(const QString& jobName);

    // The print dialog's starting state for this report: job name, automatic
    // printing, enabled targets and the values the report fixes.
    PrtPageSetUpState SetUpState(const QString& jobName);
    // Takes the dialog's answer: target, range, files, copies, margins,
    // offsets, page geometry, repeat and bold, and the printer device.
    void TakeSetUp(const PrtPageSetUpState& state);

    // Opens the chosen target: the printer document (false when the printer
    // cannot start one), the rewritten work file (with ".TopPage" for the
    // preview) or the rewritten text file. PageNo 1, LineNo 0. A file that
    // cannot be written raises qb::Error, here and in the output calls, for
    // the default handler.
    bool OpenOutput(const QString& title);
    // Ends the document or writes ".EndPage" and closes the files.
    void CloseOutput();
    // A drawn preview: what was drawn since OpenOutput, to be shown on the
    // printer's pages (TFormPrtPages); null for any other output.
    const RecordingCanvas* Pages() const;

    void PrtText(int line, int column, const QString& text);
    void PrtTextAt(int line, int column, const QString& text, int dy, int dx);
    void PrtTextOffset(int line, int column, const QString& text, double lineFraction, double columnFraction);
    // Excel only: one row of the entries 0 .. lastIndex (all when negative),
    // after the caption row when the work file is still empty.
    void PrtRow(const aReplaceItems& entries, int lastIndex = -1);
    void NewPage();
    int CurLine() const { return LineNo; }

    int LineToY(int line) const;
    int ColToX(int column) const;
    static bool HasCode(const QString& line);
    static QString CodeOf(const QString& line);
    void PrtCoded(int y, int x, const QString& text);
    static QString StripCodes(const QString& line);

    // The row of a PrtRow call split into work-file slots: whole cells only,
    // the cells that do not fit in nine slots left out.
    static QList<QByteArray> RowSlots(const QStringList& cells);

  private:
    // The margins the report fixed, kept from the first dialog: the fields
    // carry the used margins afterwards, and a repeated dialog must not take
    // those for fixed ones.
    std::optional<PrtPageSetUpState::Fixed> m_fixed;
    PrtCanvas* m_madeCanvas = nullptr; // the canvas OpenOutput made, replaced by the next one
    // The texts of the open printer document, drawn by CloseOutput.
    struct PendingText {
        int page;
        int x, y;
        QString text;
        PrtFont font;
    };
    QList<PendingText> m_pending;
    int m_pendingPages = 1;
    // The widest line measured in a document that did not fit (bytes of the
    // base font), and the orientations already refused for it or where the
    // dialog said the lines do not fit: the next dialog says so, and a print
    // in such an orientation prints cut.
    int m_wideBytes = 0;
    bool m_refused[2] = {false, false}; // portrait, landscape
    void pend(int x, int y, const QString& text);
    void drawPending();
    RecordingCanvas* m_pages = nullptr; // the canvas of a drawn preview
    // The printer's target, or a preview drawn like it.
    bool drawsPages() const;
    enum class Via { Text, At, Offset };
    void output(int line, int column, const QString& text, Via via, int dy, int dx, double lf, double cf);
    void writeRecord(const QList<QByteArray>& parts);
    void writeTextLine(const QString& text);
    int advance(qsizetype bytes) const;
};

} // namespace qb::report

using qb::report::TxPrtOn;
