#pragma once
// The stocks of the direct-mail labels and what is kept of them in
// <program>\LOG\ZNDM.INI: per stock its margins, honorifics, options and the
// fonts of the eight text lines ([L25] ... [TIN]), the stock chosen last
// ([SET] PAPERNO), the sender block ([DMINFO]) and the printer of the labels
// ([DMPRINT]). Also the page a print-job dialog measured and the label
// positions a stock makes of it.
//
// A stock's labels tile the sheet: the paper is divided evenly into its
// columns and rows (the label size), and the stock's margins (whole
// millimetres, as xStrToInt reads them) move the texts within the labels and
// space the labels. The grid is laid on the sheet, not on the printable area
// within it, whose place on the sheet the print takes off again.

#include "core/report/xPrtCanvas.h"

#include <QList>
#include <QRect>
#include <QString>

#include <array>

namespace qb::outreach {

// The 34 settings of a stock, in the order of its section.
enum class DMKey {
    TOPMARGIN,
    LEFTMARGIN,
    ROWMARGIN,
    COLMARGIN,
    CROWMARGIN,
    PCOLMARGIN,
    FROMIS,
    TOIS,
    SEQOK,
    SENDOK,
    REVEOK,
    COMPOK,
    DAMDANGOK,
    CHANINFOOK,
    INFOOK,
    AIROK,
    NAMECOLMARGIN,
    POSTCOLMARGIN,
    FONTNAMET1,
    FONTSIZET1,
    FONTNAMET2,
    FONTSIZET2,
    FONTNAMET3,
    FONTSIZET3,
    FONTNAMET4,
    FONTSIZET4,
    FONTNAMEF1,
    FONTSIZEF1,
    FONTNAMEF2,
    FONTSIZEF2,
    FONTNAMEF3,
    FONTSIZEF3,
    FONTNAMEF4,
    FONTSIZEF4,
};
inline constexpr int DMKeyCount = 34;
QString dmKeyName(DMKey key);
QString dmKeyDefault(DMKey key);
struct DMStock;
// The default of a setting on a stock: the one above, but on a stock whose
// labels carry the sender block ROWMARGIN and COLMARGIN place the addressee
// block 5 mm below and 10 mm right of it.
QString dmKeyDefault(const DMStock& stock, DMKey key);

// The eight text lines: the addressee's T1 (address line 1), T2 (address line
// 2), T3 (company and addressee lines), T4 (postcode), and the sender's F1-F4.
enum class DMLine { T1, T2, T3, T4, F1, F2, F3, F4 };
DMKey fontNameKey(DMLine line);
DMKey fontSizeKey(DMLine line);

// What the program fixes of a stock.
struct DMStock {
    QString key;      // its section
    QString listText; // its line in the stock chooser
    int columns = 1;
    int rows = 1;
    bool senderOnLabel = false; // every position carries the sender block
    bool sheetGap = false;      // columns are spaced by PCOLMARGIN, not COLMARGIN
};
inline constexpr int DMStockCount = 22;
// In the chooser's order: PAPERNO n is element n - 1.
const std::array<DMStock, DMStockCount>& dmStocks();

// A stock with its settings.
struct TPaperData {
    const DMStock* stock = nullptr;
    std::array<QString, DMKeyCount> values;

    QString& operator[](DMKey key) { return values[size_t(key)]; }
    const QString& operator[](DMKey key) const { return values[size_t(key)]; }
    bool on(DMKey key) const;    // the option is "Y"
    int number(DMKey key) const; // xStrToInt of the setting
    // The font of a line: its stored name (trimmed) and size.
    report::PrtFont font(DMLine line) const;
};

// <program>\LOG\ZNDM.INI.
QString dmSettingsFile();

// The 22 stocks with their sections, a missing key read as its default.
std::array<TPaperData, DMStockCount> loadPapers();
// Writes the 22 sections (the LOG folder is made when missing); false when the
// file cannot be written.
bool savePapers(const std::array<TPaperData, DMStockCount>& papers);
// The stock chosen last, 1 to 22; anything else reads as 1.
int loadPaperNo();
bool savePaperNo(int paperNo);

// The sender block of the labels, [DMINFO]. An unset line reads "_".
struct DMSender {
    QString UserAddr1, UserAddr2, UserAddr3;
    QString UserCall; // the sender's postcode
    QString UserTele; // kept only; no label prints it

    static DMSender load();
    bool save() const;
};
// The sender lines S1-S4 as a sheet prints them: the three address lines and
// the postcode, or in the American layout the postcode, the second line, the
// first and third lines joined, and nothing.
std::array<QString, 4> senderLines(const DMSender& sender, bool american);

// The printer of the labels, [DMPRINT].
struct DMPrintSettings {
    int ORIENTATIONS = 1;  // 1 portrait, any other value landscape
    int PRINTERINDEX = -1; // in the list of printers and the PDF target; -1 the default

    static DMPrintSettings load();
    bool save() const;
};

// Whole millimetres of a length in dots: dots / dpi inches, times 25.4,
// rounded to the nearest (halves to the even number).
int pageMillimetres(int dots, int dpi);

// The printable page of a print: in printer dots and in whole millimetres,
// and the resolution that turns font sizes into dots.
struct DMPageMeasure {
    int heightPx = 0;
    int widthPx = 0;
    int heightMm = 0;
    int widthMm = 0;
    int dpiY = 0;
    // The sheet, and the printable area's top-left corner on it, in dots.
    int paperHeightPx = 0;
    int paperWidthPx = 0;
    int topPx = 0;
    int leftPx = 0;

    static DMPageMeasure of(const report::PrtPage& page);
    // Millimetres of a setting in dots, truncated: down the page and across it.
    int dotsDown(int mm) const;
    int dotsAcross(int mm) const;
    // The height of a font of that many points: size x dpi / 72, rounded.
    int fontHeight(int points) const;
};

// A sheet's labels and where their texts begin, in dots from the printable
// area's top-left corner: the label of row i and column j at (labelX[j - 1],
// labelY[i - 1]), labelWidth by labelHeight; its texts at (colX[j - 1],
// rowY[i - 1]), the label's corner moved by the top and left margins, never
// above or left of the printable area. A text line is drawn only within its
// label and the printable area (DMSheetOrigins::label).
struct DMSheetOrigins {
    QList<int> rowY;
    QList<int> colX;
    QList<int> labelY;
    QList<int> labelX;
    int labelHeight = 0;
    int labelWidth = 0;
    int areaHeight = 0;
    int areaWidth = 0;
    // The part of label (i, j) (from 0) a text may take.
    QRect label(int i, int j) const;
};
DMSheetOrigins sheetOrigins(const TPaperData& paper, const DMPageMeasure& page);

} // namespace qb::outreach
