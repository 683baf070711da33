#pragma once
// A waybill or label is gathered whole before it goes to paper, so that its
// texts can be fitted to the room the layout leaves them. The layouts place
// every item of the courier's form at a fixed spot; a long address, a branch
// name or a note of a real delivery would run into the next item, and lines
// set one size apart would touch, since letters reach above and below their
// size. Fitting keeps every item where the layout put it and changes only a
// text that has no room: one too long is narrowed (down to half its width,
// then made smaller), one that reaches into the line below is made as high
// as the room between them. Barcodes keep their size and a quiet zone on
// both ends.

#include "core/report/xPrtCanvas.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

namespace qb::courier {

struct WaybillItem {
    QRectF bar;       // a bar of a barcode when not empty, in dots
    QPointF at;       // a text: the top-left corner of its letters, in dots
    double angle = 0; // a text: degrees counter-clockwise about `at`
    double em = 0;    // a text: its size, in dots
    report::PrtFont font;
    QString text;
    bool isBar() const { return !bar.isEmpty(); }
};

// The letters of the face from the highest top to the lowest bottom, per em
// (the Korean fallback counted too).
double faceCellPerEm(const report::PrtFont& font);

// Fits the texts of one waybill or label (see above) on a page of `page`
// dots, measured at `dotsPerInch`. Texts turned otherwise than the first
// one are left as they are. The font's stretch says how narrow a text is
// drawn.
void fitWaybillItems(QList<WaybillItem>& items, double dotsPerInch, const QRectF& page);

} // namespace qb::courier
