// The module qbbarcode: zint's encoding of a text into bars and spaces.
#include "courier/printing/BarcodeCalls.h"

#include <QtGlobal>

#include <zint.h>

#include <memory>

namespace qb::courier {
namespace {

bool barcodeModuleRuns(int symbology, const QByteArray& data, QList<int>* runs) {
    std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)> s(ZBarcode_Create(), ZBarcode_Delete);
    if (!s) return false;
    s->symbology = symbology;
    s->show_hrt = 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.constData());
    // Zint's warnings rank below ZINT_ERROR, so a text encoded with a warning still goes on.
    if (ZBarcode_Encode(s.get(), bytes, int(data.size())) >= ZINT_ERROR) return false;
    if (ZBarcode_Buffer_Vector(s.get(), 0) >= ZINT_ERROR || !s->vector || s->width <= 0) return false;
    // Vector units per module: dividing by it turns each rectangle's scaled width back into 1 or
    // 2, with qRound absorbing the floating-point remainder.
    const double module = double(s->vector->width) / s->width;
    // Negative until a bar has been read, so no space precedes the first bar and the runs begin
    // and end with a bar.
    double end = -1;
    for (const zint_vector_rect* r = s->vector->rectangles; r; r = r->next) {
        if (end >= 0) runs->append(qRound((r->x - end) / module));
        runs->append(qRound(r->width / module));
        end = r->x + r->width;
    }
    return true;
}

} // namespace
} // namespace qb::courier

extern "C" Q_DECL_EXPORT const qb::courier::BarcodeCalls* qbBarcodeCalls() {
    // Static, so that the pointer handed out outlives the call.
    static const qb::courier::BarcodeCalls calls{&qb::courier::barcodeModuleRuns};
    return &calls;
}
