#pragma once
// What the module qbbarcode hands out (its entry qbBarcodeCalls): zint's bars
// and spaces of a text, from which Barcodes.cpp builds its tables, so that
// zint loads at the first barcode, not at start.

#include <QByteArray>
#include <QList>

namespace qb::courier {

struct BarcodeCalls {
    // The runs of `data` in zint's `symbology`, in modules (1 narrow, 2 wide);
    // false when zint refuses the text.
    bool (*zintRuns)(int symbology, const QByteArray& data, QList<int>* runs);
};

} // namespace qb::courier
