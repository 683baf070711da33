#pragma once
// What the label printers' libraries do here: a label is composed in memory,
// in the printer's dots, as a label printer composes it in its buffer, and
// goes to paper only when it is printed: on a page of the label's size of the
// chosen printer, or as a PDF file (WaybillPrinter.h). A job given up before
// it prints leaves nothing behind.
//
// Texts and barcodes stand at an anchor, the top-left corner of the item as
// it would stand unturned, and are turned counter-clockwise about it: at 90
// degrees an item runs toward smaller y and its height grows toward larger x;
// at 270 it runs toward larger y and grows toward smaller x.

#include "core/report/xPrtCanvas.h"
#include "courier/printing/WaybillFit.h"

#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include <optional>

namespace qb::courier {

class LabelPrinter {
  public:
    // The printer's dots per inch and the title of its jobs (the PDF's name).
    LabelPrinter(double dotsPerInch, QString docName);

    // Chooses the printer of that name, case ignored, or the PDF target;
    // false when none matches. Any label held is dropped.
    bool open(const QString& printerName);
    bool isOpen() const { return m_device.has_value(); }
    // Frees the printer; a label not printed is dropped.
    void close();

    void setLabelMm(const QSizeF& size) { m_labelMm = size; }
    // Added to every anchor, in dots.
    void setOffset(const QPointF& dots) { m_offset = dots; }
    void clear() { m_items.clear(); }

    // A text `height` dots high (its em) in the face of `font` (printerFace).
    void text(const QPointF& at, double degrees, double height, const report::PrtFont& font,
              const QString& text);
    // A Codabar barcode with the label fonts' ends ("A" to "D"), its bars
    // and spaces `narrow` or `wide` dots and `height` dots high, turned in
    // quarter turns. The reason when it cannot be drawn: nothing is kept.
    QString codabar(const QPointF& at, int degrees, double narrow, double wide, double height,
                    const QString& text);

    // Prints what it holds, once per copy, each on a page of the label's
    // size (none for fewer than one), the texts fitted to their room
    // (WaybillFit.h). False when the printer cannot start a document.
    bool print(int copies);

  private:
    using Item = WaybillItem;

    double m_dpi;
    QString m_docName;
    std::optional<report::PrtDevice> m_device;
    QSizeF m_labelMm;
    QPointF m_offset;
    QList<Item> m_items;
};

} // namespace qb::courier
