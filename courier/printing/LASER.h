#pragma once
// Texts and barcodes of the A4 waybill on its printer object, in twips
// (567 to the centimetre). The barcodes are drawn bar by bar as filled
// rectangles, so the printer needs no barcode font.

#include "courier/printing/Barcodes.h"
#include "courier/printing/WaybillPrinter.h"

namespace qb::courier {

// Bold, `size` points, the text's top-left corner at (x, y), as one line. The
// face is whatever the caller set on the printer (the A4 layout sets "Arial").
PrintFailure PrintTextAt(WaybillPrinter& printer, int x, int y, int size, const QString& text);

// The text as a barcode whose top-left corner is (x, y): `kind` "1" Codabar,
// any other Code 39; the text carries its start and stop characters (Codabar
// "a" ... "a"). Each bar is `narrow` or `wide`, as is each space; a narrow
// space parts the characters. Every bar is shaved on its right by narrow × 10
// / (elements + narrow), the ink a laser spreads, and stands `height` − 1
// twips high. The whole text is checked first: a character its code cannot
// take draws nothing and fails. An empty text draws nothing.
PrintFailure DrawBarcode(WaybillPrinter& printer, double x, double y, double narrow, double wide,
                         double height, const QString& text, const QString& kind);

} // namespace qb::courier
