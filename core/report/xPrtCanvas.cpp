// Page canvases of the printer target.
#include "core/report/xPrtCanvas.h"

#include "core/kit/error.h"
#include "platform/fs/wholefile.h"
#include "platform/text/cp949.h"

#include <QBuffer>
#include <QPdfWriter>

#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <utility>

namespace qb::report {

// Gives a single family: the asked one when it is installed, otherwise the fallback, which also
// serves an empty name.
QString drawingFamily(const QString& name) {
    const QString trimmed = name.trimmed();
    if (!trimmed.isEmpty() && QFontDatabase::hasFamily(trimmed)) return trimmed;
    return QString::fromLatin1(FallbackFontFamily);
}

namespace {
// The Korean faces of the old Windows printer drivers: none is installed
// here, and 나눔고딕 is proportional where a column layout wants the fixed pitch.
bool isKoreanFace(const QString& name) {
    static const QStringList faces = {
        QStringLiteral("굴림체"),    QStringLiteral("돋움체"),  QStringLiteral("바탕체"),
        QStringLiteral("궁서체"),    QStringLiteral("굴림"),    QStringLiteral("돋움"),
        QStringLiteral("바탕"),      QStringLiteral("궁서"),    QStringLiteral("새굴림"),
        QStringLiteral("맑은 고딕"), QStringLiteral("나눔고딕")};
    return faces.contains(name);
}
} // namespace

// The order of the list matters: Qt takes a character from the first family that has it, so the
// asked face draws what it can and the Korean one fills in the rest.
QStringList drawingFamilies(const QString& name, PrtLayout layout) {
    if (layout == PrtLayout::Plain) return {drawingFamily(name)};
    const QString korean =
        QString::fromLatin1(layout == PrtLayout::Columns ? FallbackFontFamily : FormFontFamily);
    const QString t = name.trimmed();
    // When the narrow family is not installed, Arial Narrow goes on to the general test below like
    // any other name.
    if (layout == PrtLayout::Form && t.compare(QLatin1String("Arial Narrow"), Qt::CaseInsensitive) == 0 &&
        QFontDatabase::hasFamily(QString::fromLatin1(NarrowFontFamily)))
        return {QString::fromLatin1(NarrowFontFamily), korean};
    // A listed Korean face is replaced even where it is installed, so the layout's own Korean
    // family decides the widths.
    if (t.isEmpty() || t == korean || isKoreanFace(t) || !QFontDatabase::hasFamily(t)) return {korean};
    return {t, korean};
}

// Gives the families to try in order and whether the face itself asks for bold. "Arial Black"
// becomes Liberation Sans with bold set, because the weight is part of that face's name and would
// be lost with the replacement.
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
    // The fallback's own name is left to the last return, which keeps it from being listed twice.
    if (!face.isEmpty() && face.compare(fallback, Qt::CaseInsensitive) != 0 && QFontDatabase::hasFamily(face))
        return {{face, fallback}, false};
    return {{fallback}, false};
}

QFont printerFaceFont(const PrtFont& font, double points) {
    const PrtFace face = printerFace(font.name);
    QFont f;
    f.setFamilies(face.families);
    // Qt refuses a point size of zero or less, so such a size becomes 1.
    f.setPointSizeF(points > 0 ? points : 1);
    // Either source is enough: the caller's bold flag or a face that is heavy by itself.
    f.setBold(font.bold || face.bold);
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    return f;
}

QString pdfTargetName() {
    return QStringLiteral("PDF 파일");
}

namespace {
// Shared by the printer's PDF format, the PDF writer and dotsPerInch(), which have to agree or
// positions computed in dots would land elsewhere on the page.
constexpr int kPdfDpi = 600;

// The page of a PDF file: A4 with margins of 6 mm in the device's
// orientation, or a label's own size drawn from its corner.
QPageLayout pdfPage(const PrtDevice& device) {
    // ExactMatch keeps the label's measurements as given instead of snapping them to a standard
    // paper size that is nearly the same. The landscape flag plays no part for a label.
    if (!device.labelMm.isEmpty())
        return QPageLayout(
            QPageSize(device.labelMm, QPageSize::Millimeter, QStringLiteral("Label"), QPageSize::ExactMatch),
            QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    return QPageLayout(QPageSize(QPageSize::A4),
                       device.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(6, 6, 6, 6), QPageLayout::Millimeter);
}
} // namespace

void configurePrinter(QPrinter& printer, const PrtDevice& device) {
    if (device.pdf) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(device.pdfFileName);
        printer.setResolution(kPdfDpi);
        printer.setPageLayout(pdfPage(device));
        // Full page puts the origin at the paper's corner, as a label needs; otherwise the origin
        // is the corner of the area inside the margins.
        printer.setFullPage(!device.labelMm.isEmpty());
        return;
    }
    printer.setOutputFormat(QPrinter::NativeFormat);
    // With no name given, the printer QPrinter chose by default stays in use.
    if (!device.printerName.isEmpty()) printer.setPrinterName(device.printerName);
    printer.setFullPage(false);
    printer.setPageOrientation(device.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    // Comes after the general settings because it overrides both the orientation and the full-page
    // flag set just above.
    if (!device.labelMm.isEmpty()) {
        // A label: its own size, drawn from its corner.
        printer.setPageOrientation(QPageLayout::Portrait);
        printer.setPageSize(
            QPageSize(device.labelMm, QPageSize::Millimeter, QStringLiteral("Label"), QPageSize::ExactMatch));
        printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
        printer.setFullPage(true);
    }
}

// Sets up a printer just to measure its page; no document is started. A printer that is not valid
// gives a default PrtPage, so callers have to expect one without measurements.
PrtPage printerPage(const PrtDevice& device) {
    QPrinter printer(QPrinter::HighResolution);
    configurePrinter(printer, device);
    if (!printer.isValid()) return {};
    const QRect area = printer.pageLayout().paintRectPixels(printer.resolution());
    const QRect sheet = printer.pageLayout().fullRectPixels(printer.resolution());
    PrtPage page;
    page.dpiX = printer.logicalDpiX();
    page.dpiY = printer.logicalDpiY();
    page.heightDots = area.height();
    page.widthDots = area.width();
    page.paperHeightDots = sheet.height();
    page.paperWidthDots = sheet.width();
    // The distance from the paper's edge to the printable area. For an A4 PDF the 6 mm margin at
    // 600 dpi is 6 / 25.4 * 600, about 142 dots; for a label it is 0.
    page.topDots = area.top() - sheet.top();
    page.leftDots = area.left() - sheet.left();
    return page;
}

namespace {
CanvasFactory& canvasFactory() {
    static CanvasFactory factory;
    return factory;
}
} // namespace

// Hands back the factory that was set before, so a caller can put it back afterwards. An empty
// factory returns makeCanvas() to the printer canvas.
CanvasFactory setCanvasFactory(CanvasFactory factory) {
    return std::exchange(canvasFactory(), std::move(factory));
}

std::unique_ptr<PrtCanvas> makeCanvas(const PrtDevice& device) {
    if (canvasFactory()) return canvasFactory()(device);
    return std::make_unique<PrinterCanvas>(device);
}

namespace {

// The one place where a PrtFont becomes a QFont for drawing and measuring on these canvases, so
// that measured widths fit the drawn text.
QFont qtFont(const PrtFont& pf, PrtLayout layout) {
    QFont f;
    if (layout == PrtLayout::Plain)
        f = QFont(drawingFamily(pf.name));
    else
        f.setFamilies(drawingFamilies(pf.name, layout));
    // An exact size, which may be fractional, goes before the whole-point size; a whole size of
    // zero or less becomes 1.
    if (pf.exactSize > 0)
        f.setPointSizeF(pf.exactSize);
    else
        f.setPointSize(pf.size > 0 ? pf.size : 1);
    f.setBold(pf.bold);
    f.setItalic(pf.italic);
    f.setUnderline(pf.underline);
    // A form is drawn with proportional faces, so the fixed-pitch request is made for the other
    // layouts only.
    if (layout != PrtLayout::Form) {
        f.setFixedPitch(true);
        f.setStyleHint(QFont::TypeWriter);
    }
    return f;
}

// A text drawn word by word at the places the whole line gives them. The
// Korean faces' blank has no character in the PDF's text layer (Qt writes
// U+0001 for it), so a print's blanks are left out of the drawing: a PDF
// reader then sees the gaps between the words as blanks, for search and copy.
void drawWords(QPainter& painter, const QPointF& baseline, const QString& text) {
    // Measured for the painter's own device, so the advances are in the dots it draws with.
    const QFontMetricsF m(painter.font(), painter.device());
    for (qsizetype i = 0; i < text.size();) {
        while (i < text.size() && text[i].isSpace())
            ++i;
        qsizetype end = i;
        while (end < text.size() && !text[end].isSpace())
            ++end;
        // The start is measured over everything left of the word, blanks included, so leaving out
        // the blanks does not move the words together.
        if (end > i)
            painter.drawText(QPointF(baseline.x() + m.horizontalAdvance(text.left(i)), baseline.y()),
                             text.mid(i, end - i));
        i = end;
    }
}

// A text on the fixed-pitch grid: each character at its cell, one cell per
// CP949 byte. Runs whose glyphs already take their cells (every character of
// the Korean fallback) are drawn whole; any other glyph (Hangul of a Latin
// monospace, letters of a proportional face) is centred in its cells, so a
// colon after a Korean word stands where the template put it.
void drawCells(QPainter& painter, int x, int baseline, const QString& text) {
    const QFontMetricsF m(painter.font(), painter.device());
    // The digit 0 sets the width of one cell; PainterCanvas::cellWidth() measures the same digit
    // when it has a device.
    const double cell = m.horizontalAdvance(QLatin1Char('0'));
    QString run;
    double runAt = x;
    qsizetype cells = 0;
    auto flush = [&] {
        if (!run.isEmpty()) painter.drawText(QPointF(runAt, baseline), run);
        run.clear();
    };
    for (qsizetype i = 0; i < text.size();) {
        // A surrogate pair is one character and has to be measured and drawn whole.
        const qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString ch = text.mid(i, n);
        // At least one cell, so that a character with no CP949 length still moves the position on.
        const qsizetype bytes = std::max<qsizetype>(1, cp949::byteLength(ch));
        const double wanted = double(bytes) * cell;
        const double advance = m.horizontalAdvance(ch);
        const double at = x + double(cells) * cell;
        if (ch == QLatin1String(" ")) {
            flush(); // a blank is the gap between two runs (drawWords)
        } else if (std::abs(advance - wanted) < 0.5) {
            // Only the run's first character sets its position; the others follow by their own
            // advances, which is why they have to match their cells within half a dot.
            if (run.isEmpty()) runAt = at;
            run += ch;
        } else {
            flush();
            // With a cell of 10 dots, a Hangul character wants 20; a glyph 18 wide is drawn 1 dot
            // to the right, leaving 1 dot on each side.
            painter.drawText(QPointF(at + (wanted - advance) / 2, baseline), ch);
        }
        cells += bytes;
        i += n;
    }
    flush();
}

} // namespace

// Either pointer may be null: without a painter nothing is drawn, and without a device the
// measuring methods fall back to those of PrtCanvas.
PainterCanvas::PainterCanvas(QPainter* painter, QPagedPaintDevice* device)
    : m_painter(painter), m_device(device) {}

bool PainterCanvas::active() const {
    return m_painter && m_painter->isActive();
}

// Does not begin the painter. The caller has to hand over one that is already active, and the
// result says whether it did.
bool PainterCanvas::beginDoc(const QString& title) {
    (void)title;
    return active();
}

void PainterCanvas::newPage() {
    if (active() && m_device) m_device->newPage();
}

void PainterCanvas::drawText(int x, int y, const QString& text) {
    if (!active()) return;
    m_painter->setFont(qtFont(font, layout));
    m_painter->setPen(QColor::fromRgba(pen.colour));
    // Callers give the top of the text, while QPainter::drawText() takes the baseline, which lies
    // one ascent lower.
    const int baseline = y + m_painter->fontMetrics().ascent();
    if (layout == PrtLayout::Columns)
        drawCells(*m_painter, x, baseline, text);
    else
        drawWords(*m_painter, QPointF(x, baseline), text);
}

void PainterCanvas::drawLine(int x1, int y1, int x2, int y2) {
    if (!active()) return;
    m_painter->setPen(QPen(QColor::fromRgba(pen.colour), pen.width));
    m_painter->drawLine(x1, y1, x2, y2);
}

void PainterCanvas::drawBox(const QRect& box, int radius) {
    if (!active()) return;
    m_painter->setPen(QPen(QColor::fromRgba(pen.colour), pen.width));
    // Keeps the box an outline; a brush left in the painter would fill it and cover what is
    // already drawn.
    m_painter->setBrush(Qt::NoBrush);
    if (radius > 0)
        m_painter->drawRoundedRect(box, radius, radius);
    else
        m_painter->drawRect(box);
}

void PainterCanvas::drawTextIn(const QRect& box, const QString& text, int align, bool wrap) {
    if (!active()) return;
    QFont f = qtFont(font, layout);
    m_painter->setFont(f);
    m_painter->setPen(QColor::fromRgba(pen.colour));
    const int flags = align | (wrap ? Qt::TextWordWrap : 0);
    // A wrapped text that still overflows its box is drawn smaller rather
    // than cut off at the box.
    for (int i = 0; wrap && i < 10; ++i) {
        const QRect need = m_painter->boundingRect(box, flags, text);
        if (need.height() <= box.height() && need.width() <= box.width()) break;
        f.setPointSizeF(f.pointSizeF() * 0.9);
        m_painter->setFont(f);
    }
    // Laid out as Qt lays out a text in a box, then drawn word by word.
    QString shown = text;
    // QTextLayout breaks at the line separator character, not at a line feed. Carriage returns go
    // first, so CR LF makes one break.
    shown.remove(QLatin1Char('\r')).replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout lines(shown, m_painter->font(), m_painter->device());
    // The text option takes care of the horizontal alignment; the vertical part is worked out
    // below from the total height.
    QTextOption option(Qt::Alignment(align) & Qt::AlignHorizontal_Mask);
    option.setWrapMode(wrap ? QTextOption::WordWrap : QTextOption::ManualWrap);
    lines.setTextOption(option);
    double height = 0;
    lines.beginLayout();
    for (QTextLine line = lines.createLine(); line.isValid(); line = lines.createLine()) {
        line.setLineWidth(box.width());
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    lines.endLayout();
    // With a box 100 high and lines of 60 in all, centred text starts 20 below the top and
    // bottom-aligned text 40 below. Lines taller than the box make the difference negative and
    // start above it when centred or bottom-aligned.
    double top = box.top();
    if (align & Qt::AlignVCenter)
        top += (box.height() - height) / 2;
    else if (align & Qt::AlignBottom)
        top += box.height() - height;
    for (int i = 0; i < lines.lineCount(); ++i) {
        const QTextLine line = lines.lineAt(i);
        // The x of the natural text rectangle holds the shift from left, centre or right
        // alignment; the ascent turns the line's top into a baseline.
        drawWords(*m_painter, QPointF(box.left() + line.naturalTextRect().x(), top + line.y() + line.ascent()),
                  shown.mid(line.textStart(), line.textLength()));
    }
}

// Filled in black whatever the pen's colour is.
void PainterCanvas::fillRect(const QRectF& area) {
    if (active()) m_painter->fillRect(area, Qt::black);
}

void PainterCanvas::drawAngledText(const QPointF& at, double degrees, double height, const QString& text) {
    if (!active()) return;
    // The height comes in dots and the font wants points: 100 dots at 600 dpi are 12 points.
    const QFont f = printerFaceFont(font, height * 72.0 / dotsPerInch());
    m_painter->save();
    m_painter->setFont(f);
    m_painter->setPen(Qt::black);
    // Moving first makes the given point the centre of the turn. Stretching comes last, so it
    // widens the text along its own direction and not along the page.
    m_painter->translate(at);
    m_painter->rotate(-degrees); // Qt turns clockwise
    if (font.stretch > 0 && font.stretch != 1) m_painter->scale(font.stretch, 1);
    // One ascent down puts the text's top-left corner, not its baseline, on the given point.
    drawWords(*m_painter, QPointF(0, QFontMetricsF(f, m_painter->device()).ascent()), text);
    m_painter->restore();
}

// Half the em without asking a font: 12 points at 600 dpi are 100 dots, so a cell is 50 and a
// double-byte character takes 100.
double PrtCanvas::cellWidth(const PrtFont& font) const {
    const double points = font.exactSize > 0 ? font.exactSize : double(font.size > 0 ? font.size : 1);
    return points * dotsPerInch() / 72.0 / 2.0;
}

double PrtCanvas::textWidth(const QString& text) const {
    // The font at the device's resolution: as many pixels as the em has dots.
    QFont f = qtFont(font, layout);
    const double points = font.exactSize > 0 ? font.exactSize : double(font.size > 0 ? font.size : 1);
    // These metrics have no device, so a point size would be measured at the screen's resolution.
    // A pixel size avoids that: 12 points at 600 dpi become 100 pixels. Zero is not a valid pixel
    // size, hence the minimum of 1.
    f.setPixelSize(std::max(1, int(std::lround(points * dotsPerInch() / 72.0))));
    return QFontMetricsF(f).horizontalAdvance(text);
}

double PainterCanvas::textWidth(const QString& text) const {
    if (!m_device) return PrtCanvas::textWidth(text);
    return QFontMetricsF(qtFont(font, layout), m_device).horizontalAdvance(text);
}

double PainterCanvas::cellWidth(const PrtFont& font) const {
    if (!m_device) return PrtCanvas::cellWidth(font);
    // Uses the Columns fonts whatever the canvas's current layout is, because the cell belongs to
    // the grid that drawCells() fills.
    return QFontMetricsF(qtFont(font, PrtLayout::Columns), m_device).horizontalAdvance(QLatin1Char('0'));
}

void PainterCanvas::drawImage(const QRectF& area, const QImage& image) {
    if (!active() || image.isNull()) return;
    // Saved and restored so that smooth scaling applies to this image and does not stay on for
    // later drawing.
    m_painter->save();
    m_painter->setRenderHint(QPainter::SmoothPixmapTransform);
    m_painter->drawImage(area, image);
    m_painter->restore();
}

double PainterCanvas::dotsPerInch() const {
    return m_device ? m_device->logicalDpiY() : PrtCanvas::dotsPerInch();
}

// The writer works into a buffer in memory, and the path is kept for finish(); until then nothing
// is written to that path.
PdfFile::PdfFile(const PrtDevice& device) : m_path(device.pdfFileName), m_bytes(std::make_unique<QBuffer>()) {
    m_bytes->open(QIODevice::WriteOnly);
    m_writer = std::make_unique<QPdfWriter>(m_bytes.get());
    m_writer->setResolution(kPdfDpi);
    m_writer->setPageLayout(pdfPage(device));
}

PdfFile::~PdfFile() = default;

// Call it after the painter has ended, since ending it is what completes the PDF in the buffer.
void PdfFile::finish() {
    raiseIfNotWritten(fileio::writeWhole(m_path, m_bytes->data()));
}

// Exactly one of m_pdf and m_printer is made here, and the other methods tell the two targets
// apart by which one is set.
PrinterCanvas::PrinterCanvas(const PrtDevice& device) {
    font = device.font;
    if (device.pdf) {
        m_pdf = std::make_unique<PdfFile>(device);
    } else {
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        configurePrinter(*m_printer, device);
    }
}

// Ends a document still open, while its device exists. A PDF left without endDoc() is not saved.
PrinterCanvas::~PrinterCanvas() {
    if (active()) m_painter->end();
}

// Sets the title before the painter begins, because beginning starts the document. The painter and
// device are stored in the base's pointers, so the inherited drawing methods work on them. The
// result is false when the device cannot start.
bool PrinterCanvas::beginDoc(const QString& title) {
    QPagedPaintDevice* target = m_printer.get();
    if (m_printer) {
        m_printer->setDocName(title);
    } else {
        m_pdf->writer().setTitle(title);
        target = &m_pdf->writer();
    }
    m_ownPainter = std::make_unique<QPainter>();
    m_painter = m_ownPainter.get();
    m_device = target;
    return m_painter->begin(target);
}

void PrinterCanvas::endDoc() {
    if (active()) m_painter->end();
    if (!m_pdf) return;
    // A PDF file exists only whole.
    m_device = nullptr;
    // The local owner frees the PDF even when finish() raises, and a second endDoc() finds m_pdf
    // empty and returns.
    const std::unique_ptr<PdfFile> pdf = std::move(m_pdf);
    pdf->finish();
}

// Asks the printer's state, so a PDF target reports false.
bool PrinterCanvas::aborted() const {
    return m_printer && m_printer->printerState() == QPrinter::Aborted;
}

void PrinterCanvas::abortDoc() {
    if (!m_painter || !m_painter->isActive()) return;
    if (m_printer) m_printer->abort();
    // The painter has to let go of its device before the PDF and its writer are destroyed below.
    if (m_painter->isActive()) m_painter->end();
    m_pdf.reset(); // nothing of it was written
}

double PrinterCanvas::dotsPerInch() const {
    return m_printer ? m_printer->resolution() : kPdfDpi;
}

// Adds the layout in force at the time of the call, which the operations built by the callers do
// not carry. replay() needs it to draw with the same fonts.
void RecordingCanvas::record(Op op) {
    op.layout = layout;
    ops.append(std::move(op));
}

bool RecordingCanvas::beginDoc(const QString& docTitle) {
    // Plays a device that cannot start: nothing is recorded and the title stays as it was.
    if (failBegin) return false;
    title = docTitle;
    page = 1;
    record({Kind::Begin, page, 0, 0, docTitle, font, {}, 0, pen});
    return true;
}

void RecordingCanvas::endDoc() {
    record({Kind::End, page, 0, 0, QString(), font, {}, 0, pen});
}

void RecordingCanvas::newPage() {
    // Raised first, so the recorded page break carries the number of the page it opens.
    ++page;
    record({Kind::NewPage, page, 0, 0, QString(), font, {}, 0, pen});
}

void RecordingCanvas::drawText(int x, int y, const QString& text) {
    record({Kind::Text, page, x, y, text, font, {}, 0, pen});
}

void RecordingCanvas::drawLine(int x1, int y1, int x2, int y2) {
    // A QRect built from two points keeps both as they are, even for a line running left or up, so
    // replay() gets the same ends back from its corners.
    record({Kind::Line, page, x1, y1, QString(), font, QRect(QPoint(x1, y1), QPoint(x2, y2)), 0, pen});
}

void RecordingCanvas::drawBox(const QRect& box, int radius) {
    // A box has no alignment, so its corner radius travels in the align field; replay() reads it
    // from there.
    record({Kind::Box, page, box.x(), box.y(), QString(), font, box, radius, pen});
}

void RecordingCanvas::drawTextIn(const QRect& box, const QString& text, int align, bool wrap) {
    Op op{Kind::TextIn, page, box.x(), box.y(), text, font, box, align, pen};
    op.wrap = wrap;
    record(op);
}

void RecordingCanvas::printerCodes(const QByteArray& codes) {
    // Latin-1 maps each byte to one character and back, so replay() gets the same codes again.
    record({Kind::Codes, page, 0, 0, QString::fromLatin1(codes), font, {}, 0, pen});
}

void RecordingCanvas::fillRect(const QRectF& area) {
    // The rounded x and y give a position in whole dots; replay() draws from the exact area.
    record({Kind::Rect, page, qRound(area.x()), qRound(area.y()), QString(), font, {}, 0, pen, area});
}

void RecordingCanvas::drawAngledText(const QPointF& at, double degrees, double height, const QString& text) {
    // The exact starting point is kept as the corner of an area without size, from which replay()
    // takes it back.
    record({Kind::AngledText,
                page,
                qRound(at.x()),
                qRound(at.y()),
                text,
                font,
                {},
                0,
                pen,
                QRectF(at, QSizeF()),
                degrees,
                height});
}

void RecordingCanvas::drawImage(const QRectF& area, const QImage& image) {
    Op op{Kind::Image, page, qRound(area.x()), qRound(area.y()), QString(), font, {}, 0, pen, area};
    op.image = image;
    record(op);
}

void RecordingCanvas::abortDoc() {
    record({Kind::Abort, page, 0, 0, QString(), font, {}, 0, pen});
}

// Leaves out text drawn in a box or at an angle, which is recorded under kinds of its own.
QList<RecordingCanvas::Op> RecordingCanvas::texts() const {
    QList<Op> out;
    for (const Op& op : ops)
        if (op.kind == Kind::Text) out.append(op);
    return out;
}

// Draws recorded operations on another canvas in their order, setting font, layout and pen before
// each one, so the canvas keeps those of the last operation afterwards. The caller begins and ends
// the document: Begin, End and Abort are passed over, while page breaks are carried out. The
// coordinates are used unscaled, so both canvases need the same resolution for the same size on
// paper.
void replay(const QList<RecordingCanvas::Op>& ops, PrtCanvas& onto) {
    using Kind = RecordingCanvas::Kind;
    for (const RecordingCanvas::Op& op : ops) {
        onto.font = op.font;
        onto.layout = op.layout;
        onto.pen = op.pen;
        switch (op.kind) {
        case Kind::Begin:
        case Kind::End:
        case Kind::Abort:
            break;
        case Kind::NewPage:
            onto.newPage();
            break;
        case Kind::Text:
            onto.drawText(op.x, op.y, op.text);
            break;
        case Kind::Codes:
            onto.printerCodes(op.text.toLatin1());
            break;
        case Kind::Line:
            onto.drawLine(op.box.left(), op.box.top(), op.box.right(), op.box.bottom());
            break;
        case Kind::Box:
            onto.drawBox(op.box, op.align);
            break;
        case Kind::TextIn:
            onto.drawTextIn(op.box, op.text, op.align, op.wrap);
            break;
        case Kind::Rect:
            onto.fillRect(op.area);
            break;
        case Kind::AngledText:
            onto.drawAngledText(op.area.topLeft(), op.angle, op.height, op.text);
            break;
        case Kind::Image:
            onto.drawImage(op.area, op.image);
            break;
        }
    }
}

} // namespace qb::report
