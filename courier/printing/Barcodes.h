#pragma once
// The two barcodes of the waybills, Code 39 and Codabar, as bars and spaces.
// zint encodes them; the waybills draw the bars themselves at the widths each
// layout asks, so that a printer needs no barcode font.
//
// The symbol tables hold each character with its pattern: its elements bar
// first, bar and space alternating, "1" wide and "0" narrow (the digit zero is
// "000110100" in Code 39, "0000011" in Codabar). Lookup is by exact character.
// Code 39 has the ten digits, the upper-case letters, "-", ".", the space,
// "$", "/", "+", "%" and its start and stop character "*". Codabar has the
// ten digits, "-", "$", ":", "/", ".", "+", the start and stop characters "a"
// to "d", and "t", "n", "*", "e" with the patterns of "a" to "d"; upper-case
// "A" to "D" are in no table.

#include <QList>
#include <QString>
#include <QStringList>

namespace qb::courier {

enum class BarcodeKind { Codabar, Code39 };

// Fills both tables from zint the first time; false when zint cannot give
// them (every barcode then fails).
bool InitBarcodeTables();

// A character's pattern in its table; empty when it is not in it.
QString barcodePattern(BarcodeKind kind, QChar c);

// Which start and stop characters a text may have.
enum class BarcodeEnds {
    Tables,     // the table's own: "*" for Code 39, "a" to "d", "t", "n", "*", "e" for Codabar
    LabelFonts, // the label printers' Codabar: "A" to "D", either case
};

// A whole text checked and taken apart: the pattern of each character, or
// the reason it cannot be drawn. An empty text has no patterns and no
// failure; any other needs its start and stop characters at the ends and
// nowhere else, and every character in the table.
struct BarcodeSymbols {
    QStringList patterns;
    QString failure;
    bool ok() const { return failure.isEmpty(); }
};
BarcodeSymbols barcodeSymbols(BarcodeKind kind, const QString& text, BarcodeEnds ends = BarcodeEnds::Tables);

// The bars of a checked text along its run: where each starts, measured from
// the start of the barcode, and how wide it is. A character's bars and
// spaces are `narrow` or `wide`; characters are parted by a narrow space.
struct BarcodeBar {
    double at = 0;
    double width = 0;
};
QList<BarcodeBar> barcodeBars(const QStringList& patterns, double narrow, double wide);
// The length of the run those bars take, up to the end of the last bar.
double barcodeLength(const QList<BarcodeBar>& bars);

} // namespace qb::courier
