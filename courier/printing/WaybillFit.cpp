// Texts of a waybill fitted to the room its layout leaves them.
#include "courier/printing/WaybillFit.h"

#include <QFontMetricsF>
#include <QImage>

#include <algorithm>
#include <cmath>

namespace qb::courier {
namespace {

// Measured at this size, in points, so that rounding plays no part.
constexpr double kFitMeasurePoints = 1000;
// No text is drawn narrower than half its width; beyond that it gets smaller.
constexpr double kFitNarrowest = 0.5;
// A line reaching at most this share of its height into the next is made
// lower; one reaching further is the next item's neighbour along the run.
constexpr double kFitLowerShare = 0.45;
// A text reaching under a barcode by at most this share of its height is moved clear.
constexpr double kFitShiftShare = 0.6;
// Along the run a text ends a word space (this share of its height) before
// the next item, so that two items do not read as one word.
constexpr double kFitWordSpace = 0.25;

// The heights of a face per em: the primary family's ascent (where the text's
// baseline lies below its corner), and the highest ascent and lowest descent
// of every family the text may be drawn in.
struct FitFaceHeights {
    double ascent = 0.8, top = 0.8, bottom = 0.2;
};

FitFaceHeights fitFaceHeights(const report::PrtFont& font) {
    FitFaceHeights h;
    const QFont primary = report::printerFaceFont(font, kFitMeasurePoints);
    const QFontMetricsF p(primary);
    const double em = primary.pointSizeF() * p.fontDpi() / 72;
    h.ascent = h.top = p.ascent() / em;
    h.bottom = p.descent() / em;
    for (const QString& family : report::printerFace(font.name).families) {
        QFont f = primary;
        f.setFamilies({family});
        const QFontMetricsF m(f);
        h.top = std::max(h.top, m.ascent() / em);
        h.bottom = std::max(h.bottom, m.descent() / em);
    }
    return h;
}

// The advance of a text at an em of one dot, stretch left out.
double fitAdvancePerEm(const report::PrtFont& font, const QString& text) {
    report::PrtFont plain = font;
    plain.stretch = 1;
    const QFont f = report::printerFaceFont(plain, kFitMeasurePoints);
    const QFontMetricsF m(f);
    const double em = f.pointSizeF() * m.fontDpi() / 72;
    return m.horizontalAdvance(text) / em;
}

// An item in the frame of the texts: u along their run, v across it toward
// their foot.
struct FitSpan {
    double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    bool empty() const { return u1 <= u0 || v1 <= v0; }
};

struct FitFrame {
    QPointF run, across;
    double u(const QPointF& p) const { return p.x() * run.x() + p.y() * run.y(); }
    double v(const QPointF& p) const { return p.x() * across.x() + p.y() * across.y(); }
    FitSpan of(const QRectF& r) const {
        FitSpan s{1e18, -1e18, 1e18, -1e18};
        for (const QPointF& c : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()}) {
            s.u0 = std::min(s.u0, u(c));
            s.u1 = std::max(s.u1, u(c));
            s.v0 = std::min(s.v0, v(c));
            s.v1 = std::max(s.v1, v(c));
        }
        return s;
    }
};

FitFrame fitFrameOf(double degrees) {
    const double r = degrees * M_PI / 180;
    const QPointF run(std::cos(r), -std::sin(r));
    return {run, QPointF(-run.y(), run.x())};
}

struct FitText {
    int index = 0;
    FitFaceHeights heights;
    double perEm = 0; // advance per em at full width
    double em = 0;
    double stretch = 1;
    double u = 0, v = 0; // the corner
    FitSpan span() const {
        return {u, u + perEm * em * stretch, v + (heights.ascent - heights.top) * em,
                v + (heights.ascent + heights.bottom) * em};
    }
};

bool fitOverlap(double a0, double a1, double b0, double b1, double eps) {
    return std::min(a1, b1) - std::max(a0, b0) > eps;
}

} // namespace

double faceCellPerEm(const report::PrtFont& font) {
    const FitFaceHeights h = fitFaceHeights(font);
    return h.top + h.bottom;
}

void fitWaybillItems(QList<WaybillItem>& items, double dotsPerInch, const QRectF& page) {
    const WaybillItem* first = nullptr;
    for (const WaybillItem& it : items)
        if (!it.isBar() && !it.text.isEmpty() && it.em > 0) {
            first = &it;
            break;
        }
    if (!first) return;
    const FitFrame frame = fitFrameOf(first->angle);
    const double eps = dotsPerInch / 720; // a tenth of a point
    const double gap = dotsPerInch / 144; // half a point between neighbours
    // A barcode wants a quiet zone at either end of its run.
    const double quiet = dotsPerInch * 3 / 25.4;

    QList<FitText> texts;
    QList<FitSpan> fixed; // bars, and texts turned another way
    for (int i = 0; i < items.size(); ++i) {
        const WaybillItem& it = items[i];
        if (it.isBar()) {
            FitSpan s = frame.of(it.bar);
            s.u0 -= quiet;
            s.u1 += quiet;
            fixed << s;
            continue;
        }
        if (it.text.isEmpty() || it.em <= 0) continue;
        if (std::abs(std::remainder(it.angle - first->angle, 360.0)) > 0.01) {
            const double w = fitAdvancePerEm(it.font, it.text) * it.em;
            const FitFrame own = fitFrameOf(it.angle);
            const QPointF end = it.at + own.run * w + own.across * it.em * faceCellPerEm(it.font);
            fixed << frame.of(QRectF(it.at, end).normalized());
            continue;
        }
        FitText t;
        t.index = i;
        t.heights = fitFaceHeights(it.font);
        t.perEm = fitAdvancePerEm(it.font, it.text);
        t.em = it.em;
        t.stretch = it.font.stretch > 0 ? it.font.stretch : 1;
        t.u = frame.u(it.at);
        t.v = frame.v(it.at);
        texts << t;
    }

    // Everything but text `self`, as it stands now.
    const auto others = [&](int self) {
        QList<FitSpan> out = fixed;
        for (int j = 0; j < texts.size(); ++j)
            if (j != self) out << texts[j].span();
        return out;
    };

    // A text that begins just under the foot of a barcode is moved clear of it.
    for (FitText& t : texts) {
        const FitSpan me = t.span();
        double shift = 0;
        for (const FitSpan& o : fixed)
            if (fitOverlap(me.u0, me.u1, o.u0, o.u1, eps) && o.v0 < me.v0 && o.v1 > me.v0 + eps)
                shift = std::max(shift, o.v1 + gap - me.v0);
        if (shift > 0 && shift <= kFitShiftShare * (me.v1 - me.v0)) t.v += shift;
    }

    // Lines closer than their letters are high: the upper one is made as high
    // as the room down to the lower one, where their runs meet.
    for (int i = 0; i < texts.size(); ++i) {
        FitText& t = texts[i];
        for (int round = 0; round < 2; ++round) {
            const FitSpan me = t.span();
            double scale = 1;
            for (const FitSpan& o : others(i)) {
                if (o.empty() || !fitOverlap(me.u0, me.u1, o.u0, o.u1, eps)) continue;
                if (o.v0 <= me.v0 + eps || o.v0 >= me.v1 - eps) continue;
                if (me.v1 - o.v0 > kFitLowerShare * (me.v1 - me.v0)) continue;
                scale = std::min(scale, (o.v0 - gap - me.v0) / (me.v1 - me.v0));
            }
            if (scale >= 1) break;
            t.em *= std::max(scale, 0.1);
        }
    }

    // Along the run: a text ends before the next item in its way, and on the page.
    const FitSpan pageSpan = page.isEmpty() ? FitSpan{-1e18, 1e18, -1e18, 1e18} : frame.of(page);
    for (int i = 0; i < texts.size(); ++i) {
        FitText& t = texts[i];
        const FitSpan me = t.span();
        double room = pageSpan.u1 - me.u0;
        const double space = std::max(gap, kFitWordSpace * t.em);
        for (const FitSpan& o : others(i)) {
            if (o.empty() || !fitOverlap(me.v0, me.v1, o.v0, o.v1, eps)) continue;
            if (o.u0 > me.u0 + eps) room = std::min(room, o.u0 - space - me.u0);
        }
        // Printers place letters on whole dots: a text may come out a little
        // wider than measured.
        room *= 0.98;
        const double width = t.perEm * t.em; // at full width
        if (room <= 0 || width * t.stretch <= room) continue;
        const double stretch = std::max(room / width, kFitNarrowest);
        t.stretch = std::min(t.stretch, stretch);
        if (width * t.stretch > room) t.em *= room / (width * t.stretch);
    }

    for (const FitText& t : texts) {
        WaybillItem& it = items[t.index];
        it.at += frame.across * (t.v - frame.v(it.at));
        it.em = t.em;
        it.font.stretch = t.stretch;
    }
}

} // namespace qb::courier
