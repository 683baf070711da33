#pragma once
// Where the printer target of a text report draws: a page canvas addressed in
// device dots with a current font. The real one drives a Qt printer (a
// system printer or a PDF file); the recording one keeps every call so that
// tests can check geometry and fonts without paper.

#include <QFont>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QPagedPaintDevice;
class QPrinter;
class QBuffer;
class QPdfWriter;
class QPainter;

namespace qb::report {

// A font as the report asks for it. The name is the one stored in the
// settings ("굴림체"); a font that is not installed is replaced only when
// drawing (drawingFamily).
struct PrtFont {
    QString name;
    int size = 10; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    double exactSize = 0; // points; above 0 it wins over size (forms sized in pixels)
    // Angled texts: the width of the letters against the face's own; below 1
    // a text is narrowed to fit its room on a waybill or label.
    double stretch = 1;
    bool operator==(const PrtFont&) const = default;
};

// How a canvas lays its texts out.
enum class PrtLayout {
    Plain,   // each text at the font's own advance (labels)
    Columns, // the text reports' fixed-pitch grid: every CP949 byte one cell of
             // the font, so a double-byte character takes exactly two cells
    Form,    // forms: proportional faces, boxes and lines
};

// The family actually drawn for a stored font name: the name itself when it
// is installed, else the monospaced Korean font, so that layouts counted in
// bytes (Hangul two columns, Latin one) still line up.
QString drawingFamily(const QString& name);
inline constexpr const char* FallbackFontFamily = "NanumGothicCoding";
inline constexpr const char* FormFontFamily = "NanumGothic";
inline constexpr const char* NarrowFontFamily = "DejaVu Sans Condensed";
// The families drawn for a stored name in a layout, the first one wanted and
// the Korean fallback after it for the Hangul a Latin face lacks. The Korean
// faces of the old printer drivers (굴림체, 돋움체, 맑은 고딕, 나눔고딕 ...) are
// drawn with the fixed-pitch fallback in column layouts and with NanumGothic
// on forms; "Arial Narrow" with a condensed sans. Plain keeps drawingFamily.
QStringList drawingFamilies(const QString& name, PrtLayout layout);

// The faces that waybills and labels name, drawn with the fonts installed
// here (names compared without case): "Arial" is Liberation Sans, "Arial
// Black" Liberation Sans in bold, "HY견고딕" NanumGothic in bold; any other
// installed face is itself. Hangul a face lacks comes from NanumGothic, which
// also stands for a face that is not installed.
struct PrtFace {
    QStringList families; // wanted first, the Korean fallback last
    bool bold = false;    // the face is a bold one
};
PrtFace printerFace(const QString& name);
inline constexpr const char* FaceFallbackFamily = "NanumGothic";
// The Qt font of a face at a size in points (fractions kept).
QFont printerFaceFont(const PrtFont& font, double points);

class PrtCanvas {
  public:
    virtual ~PrtCanvas() = default;
    // Starts the document; false when the device cannot print.
    virtual bool beginDoc(const QString& title) = 0;
    virtual void endDoc() = 0;
    virtual void newPage() = 0;
    // Draws with the current font, the text's top-left corner at (x, y).
    virtual void drawText(int x, int y, const QString& text) = 0;
    // Forms: a line and a box (corners rounded by `radius` dots) in the
    // current pen, and a text inside a box, aligned by Qt::Alignment flags and,
    // with `wrap`, broken at words and made smaller while it overflows the box.
    // Canvases without forms draw nothing.
    virtual void drawLine(int x1, int y1, int x2, int y2) { (void)x1, (void)y1, (void)x2, (void)y2; }
    virtual void drawBox(const QRect& box, int radius) { (void)box, (void)radius; }
    virtual void drawTextIn(const QRect& box, const QString& text, int align, bool wrap) {
        (void)box, (void)text, (void)align, (void)wrap;
    }
    // Control bytes meant for the printer itself (a line printer's bold
    // switch). A Qt printer has no channel for them and draws nothing: the
    // run's font carries the bold already.
    virtual void printerCodes(const QByteArray& codes) { (void)codes; }
    virtual bool aborted() const { return false; }

    // Waybills and labels. A rectangle filled in black.
    virtual void fillRect(const QRectF& area) { (void)area; }
    // The text in the face of the current font (printerFace), `height` dots
    // from the top of its letters to the bottom (the em), its top-left corner
    // at `at` and turned `degrees` counter-clockwise about that corner.
    virtual void drawAngledText(const QPointF& at, double degrees, double height, const QString& text) {
        (void)at, (void)degrees, (void)height, (void)text;
    }
    // A picture scaled into a rectangle (its proportions as the rectangle's:
    // the caller chooses the rectangle).
    virtual void drawImage(const QRectF& area, const QImage& image) { (void)area, (void)image; }
    // Gives the document up: nothing more is drawn and a PDF file is removed;
    // a system printer is asked to withdraw the job, which Qt cannot always
    // do, so a caller begins a document only when it has something to print.
    virtual void abortDoc() { endDoc(); }
    // Device dots per inch.
    virtual double dotsPerInch() const { return 600; }
    // The width in dots of one cell of the column layout (one CP949 byte) in
    // the font: the fixed-pitch Korean font's cell is half its em.
    virtual double cellWidth(const PrtFont& font) const;
    // The width in dots of a text drawn with drawText in the current font.
    virtual double textWidth(const QString& text) const;

    PrtFont font;
    PrtLayout layout = PrtLayout::Plain;
    // The pen of lines and boxes: colour (0xAARRGGBB) and width in dots.
    struct Pen {
        quint32 colour = 0xff000000;
        int width = 1;
        bool operator==(const Pen&) const = default;
    } pen;
};

// What the print dialog settled for the printer target.
struct PrtDevice {
    QString printerName; // a system printer; empty with pdf
    bool pdf = false;    // print into a PDF file instead
    QString pdfFileName; // the file for pdf
    bool landscape = false;
    PrtFont font; // the base font of the run
    // A label printed on its whole page, this wide and high in millimetres;
    // empty for the printer's own paper.
    QSizeF labelMm;
};

// The name under which the PDF target appears in the printer list.
QString pdfTargetName();

// Sets a printer up for the device (printer or PDF file, orientation). The
// dialog and the canvas use the same set-up, so the geometry the dialog shows
// is the geometry printed.
void configurePrinter(QPrinter& printer, const PrtDevice& device);

// A PDF file of a device, made in memory and written whole when it is done:
// a full disk or a folder that went away leaves no half a file behind, and
// an existing file of that name stays until the new one is complete.
class PdfFile {
  public:
    explicit PdfFile(const PrtDevice& device);
    ~PdfFile();
    PdfFile(const PdfFile&) = delete;
    PdfFile& operator=(const PdfFile&) = delete;
    // The device to paint on, set up as configurePrinter sets a printer up
    // for the PDF target.
    QPdfWriter& writer() { return *m_writer; }
    // Writes the file once painting ended; raises qb::Error naming it and
    // why when it cannot be written.
    void finish();

  private:
    QString m_path;
    std::unique_ptr<QBuffer> m_bytes;
    std::unique_ptr<QPdfWriter> m_writer;
};

// The printable page of a device: resolution and the printable area in dots,
// and the sheet it lies on with the area's place on it (drawing starts at the
// area's top-left corner). With no printer at all the A4 page of a 600-dpi
// printer is assumed.
struct PrtPage {
    int dpiX = 600;
    int dpiY = 600;
    int heightDots = 6744;
    int widthDots = 4676;
    int paperHeightDots = 7016;
    int paperWidthDots = 4961;
    int topDots = 136;
    int leftDots = 142;
};
PrtPage printerPage(const PrtDevice& device);

// The canvas of a "PRT" output on the device: a PrinterCanvas, unless tests
// installed a factory of their own (an empty one brings the real one back).
using CanvasFactory = std::function<std::unique_ptr<PrtCanvas>(const PrtDevice&)>;
CanvasFactory setCanvasFactory(CanvasFactory factory);
std::unique_ptr<PrtCanvas> makeCanvas(const PrtDevice& device);

// Draws on a painter opened by someone else (Qt's print preview hands one
// over); newPage goes to its paged device.
class PainterCanvas : public PrtCanvas {
  public:
    PainterCanvas(QPainter* painter, QPagedPaintDevice* device);
    bool beginDoc(const QString& title) override;
    void endDoc() override {}
    void newPage() override;
    void drawText(int x, int y, const QString& text) override;
    void drawLine(int x1, int y1, int x2, int y2) override;
    void drawBox(const QRect& box, int radius) override;
    void drawTextIn(const QRect& box, const QString& text, int align, bool wrap) override;
    void fillRect(const QRectF& area) override;
    void drawAngledText(const QPointF& at, double degrees, double height, const QString& text) override;
    void drawImage(const QRectF& area, const QImage& image) override;
    double dotsPerInch() const override;
    // The cell as the font draws it on this device.
    double cellWidth(const PrtFont& font) const override;
    double textWidth(const QString& text) const override;

  protected:
    PainterCanvas() = default;
    bool active() const;
    QPainter* m_painter = nullptr;
    QPagedPaintDevice* m_device = nullptr;
};

class PrinterCanvas : public PainterCanvas {
  public:
    explicit PrinterCanvas(const PrtDevice& device);
    ~PrinterCanvas() override;
    bool beginDoc(const QString& title) override;
    void endDoc() override;
    bool aborted() const override;
    void abortDoc() override;
    double dotsPerInch() const override;

  private:
    std::unique_ptr<QPrinter> m_printer; // a printer's; none for a PDF file
    std::unique_ptr<PdfFile> m_pdf;      // a PDF file's
    std::unique_ptr<QPainter> m_ownPainter;
};

class RecordingCanvas : public PrtCanvas {
  public:
    enum class Kind { Begin, End, NewPage, Text, Codes, Line, Box, TextIn, Rect, AngledText, Image, Abort };
    struct Op {
        Kind kind;
        int page = 1;
        int x = 0;
        int y = 0;
        QString text;
        PrtFont font;
        QRect box;     // Line: from the top-left to the bottom-right corner; Box, TextIn: the box
        int align = 0; // TextIn: the alignment; Box: the corner radius
        Pen pen;
        QRectF area = {};  // Rect, Image: the rectangle; AngledText: the corner (x, y rounded)
        double angle = 0;  // AngledText: degrees counter-clockwise
        double height = 0; // AngledText: the em in dots
        PrtLayout layout = PrtLayout::Plain; // the canvas's layout when drawn
        bool wrap = false;                   // TextIn: broken at words
        QImage image = {}; // Image: the picture
    };
    bool beginDoc(const QString& title) override;
    void endDoc() override;
    void newPage() override;
    void drawText(int x, int y, const QString& text) override;
    void drawLine(int x1, int y1, int x2, int y2) override;
    void drawBox(const QRect& box, int radius) override;
    void drawTextIn(const QRect& box, const QString& text, int align, bool wrap) override;
    void printerCodes(const QByteArray& codes) override; // an op with the bytes as Latin-1 text
    void fillRect(const QRectF& area) override;
    void drawAngledText(const QPointF& at, double degrees, double height, const QString& text) override;
    void drawImage(const QRectF& area, const QImage& image) override;
    void abortDoc() override;
    double dotsPerInch() const override { return dpi; }

    QList<Op> ops;
    double dpi = 600; // the resolution it claims: a layout's own unit records its own numbers
    QString title;
    int page = 1;
    bool failBegin = false; // a printer that cannot start a document

    // The text operations only.
    QList<Op> texts() const;

  private:
    void record(Op op);
};

// Draws what a recording canvas recorded onto another canvas, page breaks
// included: a preview shows the pages the printer would get.
void replay(const QList<RecordingCanvas::Op>& ops, PrtCanvas& onto);

} // namespace qb::report
