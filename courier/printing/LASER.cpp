// Texts and barcodes on the A4 printer object.
#include "courier/printing/LASER.h"

namespace qb::courier {

// Leaves bold and the size set on the printer, so a later print inherits them unless it sets its
// own.
PrintFailure PrintTextAt(WaybillPrinter& printer, int x, int y, int size, const QString& text) {
    printer.font.bold = true;
    printer.font.size = size;
    return printer.print(x, y, text);
}

PrintFailure DrawBarcode(WaybillPrinter& printer, double x, double y, double narrow, double wide,
                         double height, const QString& text, const QString& kind) {
    const bool codabar = kind == QLatin1String("1");
    const BarcodeSymbols symbols = barcodeSymbols(codabar ? BarcodeKind::Codabar : BarcodeKind::Code39, text);
    if (!symbols.ok()) return printFailure(PrintError::BarcodeText, symbols.failure);
    const int elements = codabar ? 7 : 9;
    // For narrow 15 this is 150 / 22 ≈ 6.8 in Codabar and 150 / 24 = 6.25 in Code 39. Only the
    // right edge moves, so the bars keep their pitch. A failing bar ends the drawing, with earlier
    // ones already sent.
    const double shave = narrow * 10 / (elements + narrow);
    for (const BarcodeBar& bar : barcodeBars(symbols.patterns, narrow, wide))
        if (PrintFailure f = printer.fillRect(QRectF(x + bar.at, y, bar.width - shave, height - 1));
            f.failed())
            return f;
    return {};
}

} // namespace qb::courier
