// The TEC driver's stand-in.
#include "courier/printing/TECB852.h"

#include "courier/printing/LabelPrinter.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace qb::courier {
namespace {

// Carries the TEC calls out on one LabelPrinter. Paper and copies are kept per printer name,
// writes add to the label held in memory, and PrinterClose is what prints it. The paper must be
// set before PrinterOpen, which looks it up; the copies are read at PrinterClose.
constexpr double kPaperUnitsPerMm = 10;

// A width given in dots of the 300-dpi printer, in whole dots of `dotsPerInch`.
int tecDots(int dots300, double dotsPerInch) {
    // At 203.2 dpi the narrow 4 dots come to 2.71 and round to 3, the wide 10 to 6.77 and 7. The
    // floor of 1 keeps a bar from vanishing.
    return std::max(1, int(std::lround(dots300 * dotsPerInch / TecDotsPerInch)));
}

class TbsDriverStandIn : public TbsDriver {
  public:
    TbsDriverStandIn(const QString& docName, double dotsPerInch)
        : m_label(dotsPerInch, docName), m_narrow(tecDots(TecBarNarrow, dotsPerInch)),
          m_wide(tecDots(TecBarWide, dotsPerInch)) {}

    int SetPrinterPaper(const QString& printerName, int width, int height) override {
        if (width <= 0 || height <= 0) return 0;
        m_paper.insert(key(printerName), QSizeF(width / kPaperUnitsPerMm, height / kPaperUnitsPerMm));
        return 1;
    }
    int SetPaperOffset(int x, int y) override {
        m_label.setOffset(QPointF(x, y));
        return 1;
    }
    int SetPrinterCopies(const QString& printerName, int copies) override {
        m_copies.insert(key(printerName), copies);
        return 1;
    }
    int PrinterOpen(const QString& printerName, const QString&, const QString&) override {
        // Cleared first, so that a failed open also ends the handle given before.
        m_handle = 0;
        if (!m_label.open(printerName)) return 0;
        m_printer = key(printerName);
        m_label.setLabelMm(m_paper.value(m_printer));
        m_handle = 1;
        return m_handle;
    }
    int WriteToPrinter(int handle, qint16 x, qint16 y, const QString& font, int size, int, int angle,
                       const QString& text) override {
        if (!open(handle)) return 0;
        m_label.text(QPointF(x, y), angle, size, {font, size}, text);
        return 1;
    }
    int WriteToPrinterExt(int handle, qint16 x, qint16 y, const QString& font, int, int second, int,
                          int angle, const QString& text) override {
        // codabar returns a reason on failure, so an empty string means success and gives 1.
        if (!open(handle) || font.compare(QLatin1String("TEC-codabar"), Qt::CaseInsensitive) != 0) return 0;
        return m_label.codabar(QPointF(x, y), angle, m_narrow, m_wide, second, text).isEmpty() ? 1 : 0;
    }
    int PrinterClose(int handle) override {
        if (!open(handle)) return 0;
        // A printer whose copies were never set prints one. The label is closed whether or not
        // printing worked, so a second close of the handle returns 0.
        const bool printed = m_label.print(m_copies.value(m_printer, 1));
        m_label.close();
        m_handle = 0;
        return printed ? 1 : 0;
    }

  private:
    static QString key(const QString& name) { return name.trimmed().toUpper(); }
    // While nothing is open m_handle is 0, so a handle of 0 would match without the first test.
    bool open(int handle) const { return handle > 0 && handle == m_handle; }

    LabelPrinter m_label;
    int m_narrow, m_wide;
    QHash<QString, QSizeF> m_paper;
    QHash<QString, int> m_copies;
    QString m_printer;
    int m_handle = 0;
};

} // namespace

std::unique_ptr<TbsDriver> makeTbsDriver(const QString& docName, double dotsPerInch) {
    return std::make_unique<TbsDriverStandIn>(docName, dotsPerInch);
}

} // namespace qb::courier
