#pragma once
// What the print dialog knows and decides, without the window: the settings
// of a print job in <program>\LOG\ZNPRINT.INI (one section per job name), the
// values the report fixes, the printer list (the installed printers and a PDF
// file target), the page geometry, and the answer handed back to TxPrtOn.
// TFormPrtPageSetUp binds its controls to this.

#include "core/report/xPrtCanvas.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace qb::report {

// The smallest size, in points, a text report is made smaller to when its
// lines are wider than the page.
inline constexpr double MinFitPoints = 6;

// One section of ZNPRINT.INI; the member names are its keys.
struct PrtJobSettings {
    int LPI = 8;
    QString CPI = QStringLiteral("12");
    int FONTSIZE = 7;
    QString FONTNAME = QStringLiteral("굴림체");
    int DUPEPAGE = 1;
    int LEFTMARGIN = 2;
    int LEFTMISE = 0;
    int TOPMARGIN = 2;
    int TOPMISE = 0;
    int BOTTOMMARGIN = 0;
    int ORIENTATIONS = 1;  // 1 portrait, anything else landscape
    int PRINTERINDEX = -1; // -1 = the default printer
    QString LOOPMENU = QStringLiteral("N");
    QString FONTBOLD = QStringLiteral("N");
    QString TARGETMODE = QStringLiteral("처음부터");

    // The job's section with the defaults above for missing keys.
    static PrtJobSettings load(const QString& jobName);
    // Writes all fifteen keys (the LOG folder is created when missing).
    bool save(const QString& jobName) const;
    bool operator==(const PrtJobSettings&) const = default;
};

// <program>\LOG\ZNPRINT.INI.
QString prtSettingsFile();

// The installed printers and the default one. Tests replace the source; the
// real one asks the print system.
struct PrinterList {
    QStringList names;
    QString defaultName;
};
PrinterList installedPrinters();
void setPrinterSource(std::function<PrinterList()> source);

// Page geometry for a spacing: lines down the printable height (floating, as
// shown) and whole character columns across its width. A spacing that is not
// a positive number counts as the default (8 lines, 12 characters per inch).
struct PrtGeometry {
    double heightInches = 0;
    double widthInches = 0;
    double linesPerPage = 0;
    int charsPerLine = 0;
};
PrtGeometry prtGeometry(const PrtPage& page, int lpi, const QString& cpi);

class PrtPageSetUpState {
  public:
    // What the report fixes, as TxPrtOn carried it into PrtSetUp.
    struct Fixed {
        QString fontName;
        int fontSize = 0;
        int lpi = 0;
        QString cpi;
        int topMargin = 0; // -1 = fixed at 0
        int bottomMargin = 0;
        int leftMargin = 0;
        bool landscape = false;
        QString range; // preselected range; blank = the stored one
        bool isFixedLpi() const { return lpi > 0; }
        bool isFixedCpi() const { return cpi.trimmed() > QLatin1String("0"); }
        bool isFixedFont() const { return !fontName.trimmed().isEmpty(); }
        bool isFixedSize() const { return fontSize > 0; }
        bool isFixedRange() const { return !range.trimmed().isEmpty(); }
    };

    // The range a report preselects: "처음부터" when it fixes the start, else
    // "처음부터" / "현재위치" for list / one-record reports whose range is not free.
    static QString preselectedRange(const QString& rangeKind, bool rangeFree, bool fromStart);

    QString JobName;
    QString TemplateName; // the template of "양식변경[F8]"; blank: the job name's
    bool AutoPrint = false;
    bool PreviewEnabled = true;
    bool ExcelEnabled = false;
    Fixed fixed;

    // The values of the controls.
    PrtJobSettings s;
    QStringList Printers; // installed printers, then the PDF target
    int PrinterRow = 0;   // the chosen row of Printers
    PrtPage page;
    PrtGeometry geometry;

    // The widest line of the report in CP949 bytes (the template's as the
    // report loaded it, or a document that did not fit the page); 0: unknown.
    int LineBytes = 0;
    // load() turned a portrait page to landscape because the lines are wider
    // than it even at the smallest size.
    bool TurnedLandscape = false;
    // The size in points the lines print at on the page as set: the chosen
    // one, or smaller so that the widest line fits (TxPrtOn makes the
    // document smaller alike); 0 when even MinFitPoints do not fit.
    double fitPoints() const;
    // What that means, in Korean, for the dialog; empty when the lines fit
    // at the chosen size.
    QString fitNote() const;

    QString Target;      // "PRT", "SCR", "TXT", "EXC", "LOOP", "EXIT"; empty until answered
    QString FileName;    // the text file of "TXT"
    QString PdfFileName; // the PDF file when the PDF target prints

    // Loads the job's settings (a blank job is "dolven"), lets the fixed values
    // win over the stored ones and applies the printer.
    void load();
    // Chooses the printer of PRINTERINDEX, mirrors the orientation and
    // computes the page geometry.
    void applyPrinter();
    // False when the settings file cannot be written.
    bool save() const;

    bool isPdf() const { return PrinterRow == Printers.size() - 1; }
    bool hasPrinter() const { return Printers.size() > 1; }
    QString printerName() const { return Printers.value(PrinterRow); }
    // The template that "양식변경[F8]" opens.
    QString templatePath() const;
    // The device and base font that printing uses.
    PrtDevice device() const;
    // A dated PDF file in <program>\DOC for automatic printing.
    static QString automaticPdfName(const QString& jobName);
};

} // namespace qb::report
