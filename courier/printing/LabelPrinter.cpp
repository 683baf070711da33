// Labels composed in memory and printed whole.
#include "courier/printing/LabelPrinter.h"

#include "courier/printing/Barcodes.h"
#include "courier/printing/WaybillPrinter.h"

#include <cmath>

namespace qb::courier {

LabelPrinter::LabelPrinter(double dotsPerInch, QString docName)
    : m_dpi(dotsPerInch), m_docName(std::move(docName)) {}

// Drops the old items and device first, so a failed open leaves no earlier printer to print on by
// mistake.
bool LabelPrinter::open(const QString& printerName) {
    m_items.clear();
    m_device.reset();
    if (const auto name = labelPrinterName(printerName)) m_device = waybillDevice(*name);
    return m_device.has_value();
}

void LabelPrinter::close() {
    m_items.clear();
    m_device.reset();
}

// The offset is added while composing, so changing it later does not move items already held.
void LabelPrinter::text(const QPointF& at, double degrees, double height, const report::PrtFont& font,
                        const QString& text) {
    Item item;
    item.at = at + m_offset;
    item.angle = degrees;
    item.em = height;
    item.font = font;
    item.text = text;
    m_items.append(item);
}

QString LabelPrinter::codabar(const QPointF& at, int degrees, double narrow, double wide, double height,
                              const QString& text) {
    const BarcodeSymbols symbols = barcodeSymbols(BarcodeKind::Codabar, text, BarcodeEnds::LabelFonts);
    if (!symbols.ok()) return symbols.failure;
    // Brings negative angles into 0 to 359: −90 becomes 270.
    const int turn = ((degrees % 360) + 360) % 360;
    if (turn % 90 != 0) return QStringLiteral("바코드는 직각으로만 돌릴 수 있습니다: %1도").arg(degrees);
    // Along the run and across it, counter-clockwise on a page whose y grows downward.
    const double r = turn * M_PI / 180;
    // Rounding removes the tiny remainder of cos and sin at right angles. At 90 degrees the run is
    // (0, −1), up the page, and the height extends along (1, 0), to the right.
    const QPointF run(std::round(std::cos(r)), -std::round(std::sin(r)));
    const QPointF across(-run.y(), run.x());
    const QPointF anchor = at + m_offset;
    for (const BarcodeBar& b : barcodeBars(symbols.patterns, narrow, wide)) {
        const QPointF from = anchor + run * b.at;
        Item item;
        // Normalized because a run going up or left gives the rectangle a negative size.
        item.bar = QRectF(from, from + run * b.width + across * height).normalized();
        m_items.append(item);
    }
    return {};
}

bool LabelPrinter::print(int copies) {
    if (!m_device) return false;
    if (copies < 1) return true;
    // A copy, so the label size applies to this job and the opened device stays unchanged.
    report::PrtDevice device = *m_device;
    device.labelMm = m_labelMm;
    std::unique_ptr<report::PrtCanvas> canvas = beginWaybillDoc(device, m_docName);
    if (!canvas) return false;
    // Fitting works on a copy too, so printing again starts from the items as composed.
    QList<Item> items = m_items;
    // Millimetres to dots: 100 mm at 254 dots per inch are 1000.
    const QSizeF labelDots = m_labelMm * m_dpi / 25.4;
    fitWaybillItems(items, m_dpi, QRectF(QPointF(0, 0), labelDots));
    // Items are held in label dots; a canvas of twice the resolution gives k = 2, applied to
    // places, bar sizes and text heights alike.
    const double k = canvas->dotsPerInch() / m_dpi;
    for (int copy = 0; copy < copies; ++copy) {
        if (copy > 0) canvas->newPage();
        for (const Item& item : std::as_const(items)) {
            if (item.isBar()) {
                canvas->fillRect(QRectF(item.bar.topLeft() * k, item.bar.size() * k));
            } else {
                canvas->font = item.font;
                canvas->drawAngledText(item.at * k, item.angle, item.em * k, item.text);
            }
        }
    }
    canvas->endDoc();
    return true;
}

} // namespace qb::courier
