// Page canvases of the printer target.
#include "core/report/xPrtCanvas.h"

#include <QFile>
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

PrtFace printerFace(const QString& name) {
    const QString fallback = QString::fromLatin1(FaceFallbackFamily);
    const QString sans = QStringLiteral("Liberation Sans");
    const QString face = name.trimmed();
    auto is = [&](const char16_t* known) {
        return face.compare(QStringView(known), Qt::CaseInsensitive) == 0;
    };
    if (is(u"Arial")) return {{sans, fallback}, false};
    if (is(u"Arial Black")) return {{sans, fallback}, true};
    if (is(u"HY견고딕")) return {{fallback}, true};
    if (!face.isEmpty() && face.compare(fallback, Qt::CaseInsensitive) != 0 && QFontDatabase::hasFamily(face))
        return {{face, fallback}, false};
    return {{fallback}, false};
}

QFont printerFaceFont(const PrtFont& font, double points) {
    const PrtFace face = printerFace(font.name);
    QFont f;
    f.setFamilies(face.families);
    f.setPointSizeF(points > 0 ? points : 1);
    f.setBold(font.bold || face.bold);
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    return f;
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
    if (!device.labelMm.isEmpty()) {
        // A label: its own size, drawn from its corner.
        printer.setPageOrientation(QPageLayout::Portrait);
        printer.setPageSize(
            QPageSize(device.labelMm, QPageSize::Millimeter, QStringLiteral("Label"), QPageSize::ExactMatch));
        printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
        printer.setFullPage(true);
    }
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
    if (device.pdf) m_pdfFile = device.pdfFileName;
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

void PrinterCanvas::fillRect(const QRectF& area) {
    if (m_painter && m_painter->isActive()) m_painter->fillRect(area, Qt::black);
}

void PrinterCanvas::drawAngledText(const QPointF& at, double degrees, double height, const QString& text) {
    if (!m_painter || !m_painter->isActive()) return;
    const QFont f = printerFaceFont(font, height * 72.0 / dotsPerInch());
    m_painter->save();
    m_painter->setFont(f);
    m_painter->setPen(Qt::black);
    m_painter->translate(at);
    m_painter->rotate(-degrees); // Qt turns clockwise
    m_painter->drawText(QPointF(0, QFontMetricsF(f, m_printer.get()).ascent()), text);
    m_painter->restore();
}

void PrinterCanvas::abortDoc() {
    if (!m_painter || !m_painter->isActive()) return;
    m_printer->abort();
    if (m_painter->isActive()) m_painter->end();
    if (!m_pdfFile.isEmpty()) QFile::remove(m_pdfFile);
}

double PrinterCanvas::dotsPerInch() const {
    return m_printer->resolution();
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

void RecordingCanvas::fillRect(const QRectF& area) {
    ops.append({Kind::Rect, page, qRound(area.x()), qRound(area.y()), QString(), font, area});
}

void RecordingCanvas::drawAngledText(const QPointF& at, double degrees, double height, const QString& text) {
    ops.append({Kind::AngledText, page, qRound(at.x()), qRound(at.y()), text, font, QRectF(at, QSizeF()),
                degrees, height});
}

void RecordingCanvas::abortDoc() {
    ops.append({Kind::Abort, page, 0, 0, QString(), font});
}

QList<RecordingCanvas::Op> RecordingCanvas::texts() const {
    QList<Op> out;
    for (const Op& op : ops)
        if (op.kind == Kind::Text) out.append(op);
    return out;
}

} // namespace qb::report
