// Waybill printers, their documents and the A4 printer object.
#include "courier/printing/WaybillPrinter.h"

#include "core/report/xPrtPageSetUpState.h"
#include "core/module/xModule.h"
#include "platform/fs/paths.h"

#include <QFileInfo>

namespace qb::courier {

using report::PrtCanvas;
using report::PrtDevice;

// Finds printers by name, opens their documents and prints the A4 sheet page by page. A name
// becomes a device in waybillDevice, and beginWaybillDoc makes a canvas of it. WaybillPrinter does
// so at the first thing drawn, gathers bars and texts in dots, and draws them together in
// flushPage. EndDoc must be called to print the last page, since destroying the object gives up an
// open document.
PrintFailure printFailure(PrintError code, const QString& description) {
    return {int(code), description};
}

QStringList waybillPrinterNames() {
    QStringList names = report::installedPrinters().names;
    names << report::pdfTargetName();
    return names;
}

std::optional<QString> labelPrinterName(const QString& printName) {
    const QString name = printName.trimmed();
    if (name.isEmpty()) return std::nullopt;
    // Returns the name as the list spells it, not as it was typed, because waybillDevice compares
    // the PDF target's name with case. Installed printers come first in the list and win a tie.
    for (const QString& n : waybillPrinterNames())
        if (n.compare(name, Qt::CaseInsensitive) == 0) return n;
    return std::nullopt;
}

QString defaultWaybillPrinterName() {
    const report::PrinterList installed = report::installedPrinters();
    // A default name missing from the installed list is passed over for the first installed
    // printer.
    if (installed.defaultName == report::pdfTargetName() || installed.names.contains(installed.defaultName))
        return installed.defaultName;
    return installed.names.isEmpty() ? report::pdfTargetName() : installed.names.first();
}

PrtDevice waybillDevice(const QString& printerName) {
    PrtDevice d;
    d.pdf = printerName == report::pdfTargetName();
    if (!d.pdf) d.printerName = printerName;
    return d;
}

QString waybillDocName(const QString& number, const QString& layoutKey) {
    // The number becomes part of a file name: only letters, digits and "-" stay.
    QString n = number.trimmed();
    // The test for codes below 128 is needed because isLetterOrNumber also accepts Korean letters.
    // "12/34 5" becomes "12_34_5".
    for (QChar& c : n)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != QLatin1Char('-')) c = QLatin1Char('_');
    return QStringLiteral("WAYBILL-%1-%2").arg(n, layoutKey);
}

namespace {
QString freePdfName(const QString& docName) {
    const QString folder = paths::native(paths::join(xProgramDir(), QStringLiteral("DOC")));
    paths::makeDir(folder);
    QString file = paths::join(folder, docName + QStringLiteral(".PDF"));
    for (int n = 2; QFileInfo::exists(file); ++n)
        file = paths::join(folder, QStringLiteral("%1-%2.PDF").arg(docName).arg(n));
    return file;
}
} // namespace

std::unique_ptr<PrtCanvas> beginWaybillDoc(PrtDevice device, const QString& docName) {
    // The device is taken by value, so the file name chosen here does not reach the caller's copy,
    // and each document looks for a free name anew.
    if (device.pdf) device.pdfFileName = freePdfName(docName);
    std::unique_ptr<PrtCanvas> canvas = report::makeCanvas(device);
    if (!canvas || !canvas->beginDoc(docName)) return nullptr;
    return canvas;
}

WaybillPrinter::WaybillPrinter(PrtDevice device, QString docName)
    : m_device(std::move(device)), m_docName(std::move(docName)) {}

WaybillPrinter::~WaybillPrinter() {
    if (m_canvas) m_canvas->abortDoc();
}

PrintFailure WaybillPrinter::canvas(PrtCanvas*& out) {
    out = nullptr;
    // A failed start is remembered, so later drawing calls report the error without trying the
    // printer again. After EndDoc the canvas is null but not failed, so the next drawing begins a
    // new document.
    if (!m_canvas && !m_failed) {
        m_canvas = beginWaybillDoc(m_device, m_docName);
        m_failed = !m_canvas;
    }
    if (!m_canvas)
        return printFailure(PrintError::PrinterUnusable, QStringLiteral("프린터를 사용할 수 없습니다"));
    // The old page's items must be drawn before the break. The caller adds its own item after this
    // returns, so that item lands on the new page.
    if (m_pageDue) {
        flushPage();
        m_canvas->newPage();
        m_pageDue = false;
    }
    out = m_canvas.get();
    return {};
}

PrintFailure WaybillPrinter::fillRect(const QRectF& twips) {
    PrtCanvas* c;
    if (PrintFailure f = canvas(c); f.failed()) return f;
    // A twip is 1/1440 inch: at 600 dpi, 720 twips become 300 dots.
    const double k = c->dotsPerInch() / 1440.0;
    WaybillItem bar;
    bar.bar = QRectF(twips.x() * k, twips.y() * k, twips.width() * k, twips.height() * k);
    m_items << bar;
    return {};
}

PrintFailure WaybillPrinter::print(double x, double y, const QString& text) {
    PrtCanvas* c;
    if (PrintFailure f = canvas(c); f.failed()) return f;
    const double k = c->dotsPerInch() / 1440.0;
    WaybillItem item;
    item.at = QPointF(x * k, y * k);
    // Points are 1/72 inch: 12 points at 600 dpi give an em of 100 dots.
    item.em = font.size * c->dotsPerInch() / 72.0;
    item.font = font;
    item.text = text;
    m_items << item;
    return {};
}

void WaybillPrinter::flushPage() {
    if (!m_canvas) return;
    const report::PrtPage page = report::printerPage(m_device);
    const double dpi = m_canvas->dotsPerInch();
    // The page is measured in the printer's dots and rescaled to the canvas's: 4800 dots at 600
    // dpi are 8 inches, or 2400 dots on a 300-dpi canvas.
    const QRectF printable(0, 0, page.widthDots * dpi / page.dpiX, page.heightDots * dpi / page.dpiY);
    // Fitting weighs the items against each other, so it runs once on the whole page before any is
    // drawn.
    fitWaybillItems(m_items, dpi, printable);
    for (const WaybillItem& item : std::as_const(m_items)) {
        if (item.isBar()) {
            m_canvas->fillRect(item.bar);
        } else {
            m_canvas->font = item.font;
            m_canvas->drawAngledText(item.at, item.angle, item.em, item.text);
        }
    }
    m_items.clear();
}

void WaybillPrinter::NewPage() {
    // Breaks do not add up: two in a row with nothing drawn between make one, and one before the
    // first drawing does nothing.
    if (m_canvas) m_pageDue = true;
}

void WaybillPrinter::EndDoc() {
    if (m_canvas) {
        flushPage();
        m_canvas->endDoc();
    }
    m_canvas.reset();
    // A break still waiting is forgotten, so a document begun later does not open with it.
    m_pageDue = false;
}

} // namespace qb::courier
