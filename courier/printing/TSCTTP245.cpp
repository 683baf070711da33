// The TSC library's stand-in.
#include "courier/printing/TSCTTP245.h"

#include "courier/printing/LabelPrinter.h"

#include <optional>

namespace qb::courier {
namespace {

// Carries the TSC calls out on one LabelPrinter, reading the numbers the library takes as text and
// answering 1 or 0. openport drops any label held, so it comes before windowsfont and barcode,
// which return 0 while no printer is open. printlabel prints what they gathered, and closeport
// frees the printer.
constexpr double kTscDotsPerInch = 25.4 * 8;

// A whole number given as text; nothing when it is none.
std::optional<int> number(const QString& text) {
    // The whole text must be a number: " 4 " gives 4, while "4.5" and an empty text give nothing.
    // The optional keeps a real 0 apart from a failed reading.
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

class TscLibStandIn : public TscLib {
  public:
    explicit TscLibStandIn(const QString& docName) : m_label(kTscDotsPerInch, docName) {}

    int setup(const QString& width, const QString& height, const QString&, const QString&, const QString&,
              const QString&, const QString&) override {
        bool w = false, h = false;
        const QSizeF size(width.trimmed().toDouble(&w), height.trimmed().toDouble(&h));
        // isEmpty is true when either side is zero or less; a refused size leaves the one set
        // before in place.
        if (!w || !h || size.isEmpty()) return 0;
        m_label.setLabelMm(size);
        return 1;
    }
    int formfeed() override { return 1; }
    int openport(const QString& printerName) override { return m_label.open(printerName) ? 1 : 0; }
    int clearbuffer() override {
        m_label.clear();
        return 1;
    }
    int windowsfont(int x, int y, int fontHeight, int rotation, int fontStyle, int fontUnderline,
                    const QString& faceName, const QString& content) override {
        if (!m_label.isOpen()) return 0;
        report::PrtFont font{faceName, fontHeight};
        // The style is a set of bits: 1 is italic, 2 bold, and 3 both.
        font.italic = fontStyle & 1;
        font.bold = fontStyle & 2;
        font.underline = fontUnderline != 0;
        m_label.text(QPointF(x, y), rotation, fontHeight, font, content);
        return 1;
    }
    int barcode(const QString& x, const QString& y, const QString& type, const QString& height,
                const QString&, const QString& rotation, const QString& narrow, const QString& wide,
                const QString& code) override {
        // All six numbers are read before anything is drawn, so one bad value refuses the whole
        // barcode.
        const auto bx = number(x), by = number(y), bh = number(height), turn = number(rotation);
        const auto n = number(narrow), w = number(wide);
        if (!m_label.isOpen() || type.trimmed().compare(QLatin1String("CODA"), Qt::CaseInsensitive) != 0 ||
            !bx || !by || !bh || !turn || !n || !w)
            return 0;
        // Turns the clockwise angle into the counter-clockwise one LabelPrinter takes: 90 becomes
        // 270, and 0 becomes 360, a full turn.
        return m_label.codabar(QPointF(*bx, *by), 360 - *turn, *n, *w, *bh, code).isEmpty() ? 1 : 0;
    }
    int printlabel(const QString& set, const QString& copy) override {
        const auto sets = number(set), copies = number(copy);
        if (!m_label.isOpen() || !sets || !copies) return 0;
        // Sets and copies multiply: 2 sets of 3 copies print 6 pages.
        return m_label.print(*sets * *copies) ? 1 : 0;
    }
    int closeport() override {
        m_label.close();
        return 1;
    }

  private:
    LabelPrinter m_label;
};

} // namespace

std::unique_ptr<TscLib> makeTscLib(const QString& docName) {
    return std::make_unique<TscLibStandIn>(docName);
}

} // namespace qb::courier
