// Page canvases of the printer target.
#include "core/report/xPrtCanvas.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>

#include <utility>

namespace qb::report {

QString drawingFamily(const QString& name) {
    const QString trimmed = name.trimmed();
    if (!trimmed.isEmpty() && QFontDatabase::hasFamily(trimmed)) return trimmed;
    return QString::fromLatin1(FallbackFontFamily);
}

QString pdfTargetName() {
    return QStringLiteral("PDF 파일");
}

void configurePrinter(QPrinter& printer, const PrtDevice& device) {
    if (device.pdf) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(device.pdfFileName);
        printer.setResolution(600);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageMargins(QMarginsF(6, 6, 6, 6), QPageLayout::Millimeter);
    } else {
        printer.setOutputFormat(QPrinter::NativeFormat);
        if (!device.printerName.isEmpty()) printer.setPrinterName(device.printerName);
    }
    printer.setFullPage(false);
    printer.setPageOrientation(device.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

PrtPage printerPage(const PrtDevice& device) {
    QPrinter printer(QPrinter::HighResolution);
    configurePrinter(printer, device);
    if (!printer.isValid()) return {};
    const QRect area = printer.pageLayout().paintRectPixels(printer.resolution());
    PrtPage page;
    page.dpiX = printer.logicalDpiX();
    page.dpiY = printer.logicalDpiY();
    page.heightDots = area.height();
    page.widthDots = area.width();
    return page;
}

namespace {
CanvasFactory& canvasFactory() {
    static CanvasFactory factory;
    return factory;
}
} // namespace

CanvasFactory setCanvasFactory(CanvasFactory factory) {
    return std::exchange(canvasFactory(), std::move(factory));
}

std::unique_ptr<PrtCanvas> makeCanvas(const PrtDevice& device) {
    if (canvasFactory()) return canvasFactory()(device);
    return std::make_unique<PrinterCanvas>(device);
}

PrinterCanvas::PrinterCanvas(const PrtDevice& device)
    : m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    configurePrinter(*m_printer, device);
    font = device.font;
}

PrinterCanvas::~PrinterCanvas() {
    if (m_painter && m_painter->isActive()) m_painter->end();
}

bool PrinterCanvas::beginDoc(const QString& title) {
    m_printer->setDocName(title);
    m_painter = std::make_unique<QPainter>();
    return m_painter->begin(m_printer.get());
}

void PrinterCanvas::endDoc() {
    if (m_painter && m_painter->isActive()) m_painter->end();
}

void PrinterCanvas::newPage() {
    if (m_painter && m_painter->isActive()) m_printer->newPage();
}

void PrinterCanvas::drawText(int x, int y, const QString& text) {
    if (!m_painter || !m_painter->isActive()) return;
    QFont f(drawingFamily(font.name));
    f.setPointSize(font.size > 0 ? font.size : 1);
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    f.setFixedPitch(true);
    f.setStyleHint(QFont::TypeWriter);
    m_painter->setFont(f);
    m_painter->drawText(x, y + m_painter->fontMetrics().ascent(), text);
}

bool PrinterCanvas::aborted() const {
    return m_printer->printerState() == QPrinter::Aborted;
}

bool RecordingCanvas::beginDoc(const QString& docTitle) {
    if (failBegin) return false;
    title = docTitle;
    page = 1;
    ops.append({Kind::Begin, page, 0, 0, docTitle, font});
    return true;
}

void RecordingCanvas::endDoc() {
    ops.append({Kind::End, page, 0, 0, QString(), font});
}

void RecordingCanvas::newPage() {
    ++page;
    ops.append({Kind::NewPage, page, 0, 0, QString(), font});
}

void RecordingCanvas::drawText(int x, int y, const QString& text) {
    ops.append({Kind::Text, page, x, y, text, font});
}

void RecordingCanvas::printerCodes(const QByteArray& codes) {
    ops.append({Kind::Codes, page, 0, 0, QString::fromLatin1(codes), font});
}

QList<RecordingCanvas::Op> RecordingCanvas::texts() const {
    QList<Op> out;
    for (const Op& op : ops)
        if (op.kind == Kind::Text) out.append(op);
    return out;
}

} // namespace qb::report
