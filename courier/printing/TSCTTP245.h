#pragma once
// The TSC label printer's library, as the TSC layout calls it: the interface
// with the library's eight operations, and the stand-in of ours that prints
// the label through LabelPrinter.
//
// Units: the label in millimetres (setup); positions and heights in dots of
// 1/8 mm. windowsfont turns its text counter-clockwise, as Windows fonts turn;
// barcode turns clockwise, as the printer's own commands do (a text at 270
// and a barcode at 90 both run down the label and grow toward smaller x).
// A text's height is the height of its letters (the em); style 2 is bold.

#include <QString>

#include <memory>

namespace qb::courier {

class TscLib {
  public:
    virtual ~TscLib() = default;
    virtual int setup(const QString& width, const QString& height, const QString& speed,
                      const QString& density, const QString& sensor, const QString& vertical,
                      const QString& offset) = 0;
    virtual int formfeed() = 0;
    // 1 when the printer of that name is open, 0 when there is none.
    virtual int openport(const QString& printerName) = 0;
    virtual int clearbuffer() = 0;
    virtual int windowsfont(int x, int y, int fontHeight, int rotation, int fontStyle, int fontUnderline,
                            const QString& faceName, const QString& content) = 0;
    virtual int barcode(const QString& x, const QString& y, const QString& type, const QString& height,
                        const QString& readable, const QString& rotation, const QString& narrow,
                        const QString& wide, const QString& code) = 0;
    // Prints the label held: 1 when printed, 0 when it could not be.
    virtual int printlabel(const QString& set, const QString& copy) = 0;
    // Frees the printer; a label not printed is dropped.
    virtual int closeport() = 0;
};

// The stand-in; its jobs bear the title `docName`. formfeed feeds nothing
// (there is no paper to feed).
std::unique_ptr<TscLib> makeTscLib(const QString& docName);

} // namespace qb::courier
