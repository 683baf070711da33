#pragma once
// The TEC label printer's driver library, as the TEC layouts call it: the
// interface with the library's seven operations, and the stand-in of ours
// that prints the label through LabelPrinter.
//
// Units: paper in tenths of a millimetre; positions, sizes and offsets in
// the printer's dots: 1/300 inch on the printer of the TECB layout, 8 to the
// millimetre on the smaller printer of the TECSV4B layout (its coordinates
// land on the same pre-printed label only in those dots). A text's size is the height of its letters (the
// em); "TEC-codabar" is the printer's Codabar, whose second number is the bar height (the first is the
// driver's and not used here). Angles turn counter- clockwise: at 90 an item runs up the label and grows
// toward larger x.

#include <QString>

#include <memory>

namespace qb::courier {

class TbsDriver {
  public:
    virtual ~TbsDriver() = default;
    virtual int SetPrinterPaper(const QString& printerName, int width, int height) = 0;
    virtual int SetPaperOffset(int x, int y) = 0;
    virtual int SetPrinterCopies(const QString& printerName, int copies) = 0;
    // A handle above 0, or 0 when the printer cannot be opened.
    virtual int PrinterOpen(const QString& printerName, const QString& model, const QString& jobText) = 0;
    virtual int WriteToPrinter(int handle, qint16 x, qint16 y, const QString& font, int size, int style,
                               int angle, const QString& text) = 0;
    virtual int WriteToPrinterExt(int handle, qint16 x, qint16 y, const QString& font, int first, int second,
                                  int third, int angle, const QString& text) = 0;
    // Prints the label: 1 when printed, 0 when the printer could not print it.
    virtual int PrinterClose(int handle) = 0;
};

// The resolutions of the two TEC printers the layouts are drawn for.
inline constexpr double TecDotsPerInch = 300;
inline constexpr double TecSmallDotsPerInch = 8 * 25.4;

// The stand-in for a printer of `dotsPerInch`; its jobs bear the title
// `docName`. A label not closed when it is freed is not printed.
std::unique_ptr<TbsDriver> makeTbsDriver(const QString& docName, double dotsPerInch = TecDotsPerInch);

// The stand-in's Codabar bars and spaces, in dots of 1/300 inch; a printer of
// another resolution draws them as wide in millimetres, to whole dots.
inline constexpr int TecBarNarrow = 4;
inline constexpr int TecBarWide = 10;

} // namespace qb::courier
