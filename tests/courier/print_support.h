#pragma once
// What the waybill printing tests share: a sample parcel, a fixed printer
// list, canvases that record each document a layout begins, label drivers
// that log their calls, and the PDF and barcode tools run on an output.
#include "core/report/xPrtCanvas.h"
#include "core/report/xPrtPageSetUpState.h"
#include "courier/printing/TECB852.h"
#include "courier/printing/TSCTTP245.h"
#include "courier/service/WaybillFiles.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace waybilltest {

using qb::report::RecordingCanvas;

// A parcel as the control hands it to a layout: names of three Hangul
// characters, addresses up to 30 characters, goods of 40, a note of 20.
inline qb::courier::WaybillRecord sampleRecord() {
    const QStringList f = {
        "2024-05-02",                                                    // AcceptDate
        "60512345678",                                                   // WaybillNo
        "깨짐주의",                                                      // LabelNote
        "신용",                                                          // FreightKind
        "5(B)",                                                          // Fare, as displayed
        "항공선불",                                                      // AirFreightKind
        "제주",                                                          // SeaArea
        "할증운임",                                                      // SurchargeLabel
        "2,000",                                                         // Surcharge
        "농산물",                                                        // GoodsCategory
        "김민지",                                                        // ReceiverName
        "010-2345-6789",                                                 // ReceiverPhone
        "02-345-6789",                                                   // ReceiverMobile
        "서울특별시 강남구 테헤란로 152 강남파이낸스센터 3층",           // ReceiverAddr1, 30
        "21층 2103호 해솔상사 총무팀",                                   // ReceiverAddr2
        "박해솔",                                                        // SenderName
        "061-532-1234",                                                  // SenderPhone
        "010-8765-4321",                                                 // SenderMobile
        "전라남도 해남군 해남읍 중앙1로 123",                            // SenderAddr1
        "해솔담 영농조합",                                               // SenderAddr2
        "2",                                                             // MarkNo
        "3-1",                                                           // BoxLabel
        "240502-0001",                                                   // OrderRef
        "최기사 해남",                                                   // PickupName
        "010-1111-2222",                                                 // PickupPhone
        "해남 절임배추 20kg 세 상자, 고춧가루 1kg, 참기름 두 병 들기름", // GoodsName, 40
        "부재시 경비실에 맡겨 주세요 감사해요",                          // Note, 20
        "2024-05-03",                                                    // DeliveryDate
        "562",                                                           // BranchCode
        "해남",                                                          // BranchName
        "B562",                                                          // SortCode
    };
    qb::courier::WaybillRecord r;
    for (int i = 0; i < qb::courier::WaybillRecord::FieldCount; ++i)
        r.fields[size_t(i)] = f.value(i);
    return r;
}

// The printers installed for a test; the real list comes back at its end.
struct Printers {
    explicit Printers(QStringList names, QString defaultName = QString()) {
        qb::report::setPrinterSource([=] { return qb::report::PrinterList{names, defaultName}; });
    }
    ~Printers() { qb::report::setPrinterSource(nullptr); }
};

// Every document begun while it lives, recorded at a resolution of the
// test's choosing (a layout's own unit records its own numbers), with the
// device it was begun on.
class Documents {
  public:
    explicit Documents(double dpi) {
        m_previous = qb::report::setCanvasFactory([this, dpi](const qb::report::PrtDevice& d) {
            auto doc = std::make_shared<Doc>();
            doc->device = d;
            doc->canvas.dpi = dpi;
            docs.append(doc);
            return std::make_unique<Forward>(doc);
        });
    }
    ~Documents() { qb::report::setCanvasFactory(m_previous); }

    struct Doc {
        qb::report::PrtDevice device;
        RecordingCanvas canvas;
        bool ended() const {
            return !canvas.ops.isEmpty() && canvas.ops.last().kind == RecordingCanvas::Kind::End;
        }
    };
    QList<std::shared_ptr<Doc>> docs;

  private:
    // The canvas a layout owns and frees, drawing on the test's record.
    struct Forward : qb::report::PrtCanvas {
        explicit Forward(std::shared_ptr<Doc> d) : doc(std::move(d)) {}
        RecordingCanvas& rec() {
            doc->canvas.font = font;
            return doc->canvas;
        }
        bool beginDoc(const QString& title) override { return rec().beginDoc(title); }
        void endDoc() override { rec().endDoc(); }
        void newPage() override { rec().newPage(); }
        void drawText(int x, int y, const QString& text) override { rec().drawText(x, y, text); }
        void fillRect(const QRectF& area) override { rec().fillRect(area); }
        void drawAngledText(const QPointF& at, double degrees, double height, const QString& text) override {
            rec().drawAngledText(at, degrees, height, text);
        }
        void abortDoc() override { rec().abortDoc(); }
        double dotsPerInch() const override { return doc->canvas.dpi; }
        std::shared_ptr<Doc> doc;
    };
    qb::report::CanvasFactory m_previous;
};

// A number as a golden file writes it: up to two decimals, no trailing zeros.
inline QString num(double v) {
    QString s = QString::number(v, 'f', 2);
    while (s.contains('.') && (s.endsWith('0') || s.endsWith('.')))
        s.chop(1);
    return s == "-0" ? "0" : s;
}

// One line per operation of a recorded document.
inline QStringList dumpOps(const RecordingCanvas& c) {
    QStringList out;
    for (const auto& op : c.ops) {
        using K = RecordingCanvas::Kind;
        const QString font =
            QString("%1 %2%3").arg(op.font.name).arg(op.font.size).arg(op.font.bold ? " bold" : "");
        switch (op.kind) {
        case K::Begin:
            out << "begin " + op.text;
            break;
        case K::End:
            out << "end";
            break;
        case K::Abort:
            out << "abort";
            break;
        case K::NewPage:
            out << "page";
            break;
        case K::Rect:
            out << QString("rect %1 %2 %3 %4")
                       .arg(num(op.area.x()), num(op.area.y()), num(op.area.width()), num(op.area.height()));
            break;
        case K::AngledText:
            out << QString("text %1 %2 %3 %4 %5 \"%6\"")
                       .arg(num(op.area.x()), num(op.area.y()), num(op.angle), font, num(op.height), op.text);
            break;
        default:
            out << QString("other %1 %2 \"%3\"").arg(op.x).arg(op.y).arg(op.text);
            break;
        }
    }
    return out;
}

inline QString quoted(const QString& s) {
    return '"' + s + '"';
}

inline QString quotedList(const QStringList& list) {
    QStringList out;
    for (const QString& s : list)
        out << quoted(s);
    return out.join(", ");
}

// The TEC driver's calls as lines; PrinterOpen answers `handle`, PrinterClose `closed`.
struct RecordingTbsDriver : qb::courier::TbsDriver {
    QStringList calls;
    int handle = 7;
    int closed = 1;
    int SetPrinterPaper(const QString& n, int w, int h) override {
        calls << QString("SetPrinterPaper(%1, %2, %3)").arg(quoted(n)).arg(w).arg(h);
        return 1;
    }
    int SetPaperOffset(int x, int y) override {
        calls << QString("SetPaperOffset(%1, %2)").arg(x).arg(y);
        return 1;
    }
    int SetPrinterCopies(const QString& n, int c) override {
        calls << QString("SetPrinterCopies(%1, %2)").arg(quoted(n)).arg(c);
        return 1;
    }
    int PrinterOpen(const QString& n, const QString& m, const QString& j) override {
        calls << QString("PrinterOpen(%1, %2, %3)").arg(quoted(n), quoted(m), quoted(j));
        return handle;
    }
    int WriteToPrinter(int h, qint16 x, qint16 y, const QString& f, int size, int style, int angle,
                       const QString& t) override {
        calls << QString("WriteToPrinter(%1, %2, %3, %4, %5, %6, %7, %8)")
                     .arg(h)
                     .arg(x)
                     .arg(y)
                     .arg(quoted(f))
                     .arg(size)
                     .arg(style)
                     .arg(angle)
                     .arg(quoted(t));
        return 1;
    }
    int WriteToPrinterExt(int h, qint16 x, qint16 y, const QString& f, int a, int b, int c, int angle,
                          const QString& t) override {
        calls << QString("WriteToPrinterExt(%1, %2, %3, %4, %5, %6, %7, %8, %9)")
                     .arg(h)
                     .arg(x)
                     .arg(y)
                     .arg(quoted(f))
                     .arg(a)
                     .arg(b)
                     .arg(c)
                     .arg(angle)
                     .arg(quoted(t));
        return 1;
    }
    int PrinterClose(int h) override {
        calls << QString("PrinterClose(%1)").arg(h);
        return closed;
    }
};

// The TSC library's calls as lines; openport answers `port`, printlabel `printed`.
struct RecordingTscLib : qb::courier::TscLib {
    QStringList calls;
    int port = 1;
    int printed = 1;
    int setup(const QString& a, const QString& b, const QString& c, const QString& d, const QString& e,
              const QString& f, const QString& g) override {
        calls << "setup(" + quotedList({a, b, c, d, e, f, g}) + ")";
        return 1;
    }
    int formfeed() override {
        calls << "formfeed()";
        return 1;
    }
    int openport(const QString& n) override {
        calls << QString("openport(%1)").arg(quoted(n));
        return port;
    }
    int clearbuffer() override {
        calls << "clearbuffer()";
        return 1;
    }
    int windowsfont(int x, int y, int h, int r, int s, int u, const QString& f, const QString& t) override {
        calls << QString("windowsfont(%1, %2, %3, %4, %5, %6, %7, %8)")
                     .arg(x)
                     .arg(y)
                     .arg(h)
                     .arg(r)
                     .arg(s)
                     .arg(u)
                     .arg(quoted(f), quoted(t));
        return 1;
    }
    int barcode(const QString& x, const QString& y, const QString& type, const QString& h, const QString& hr,
                const QString& r, const QString& n, const QString& w, const QString& code) override {
        calls << "barcode(" + quotedList({x, y, type, h, hr, r, n, w, code}) + ")";
        return 1;
    }
    int printlabel(const QString& a, const QString& b) override {
        calls << QString("printlabel(%1, %2)").arg(quoted(a), quoted(b));
        return printed;
    }
    int closeport() override {
        calls << "closeport()";
        return 1;
    }
};

// Compares lines with a golden file of tests/fixtures/courier; on a
// difference the lines are written beside the temporary folder to compare.
inline void expectGolden(const QStringList& lines, const QString& name) {
    const QString path = QStringLiteral(QB_FIXTURES_DIR "/courier/") + name;
    QFile f(path);
    const QString golden = f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    const QString actual = lines.join('\n') + '\n';
    if (actual != golden) {
        QFile out(QDir::temp().filePath(name));
        if (out.open(QIODevice::WriteOnly | QIODevice::Truncate)) out.write(actual.toUtf8());
    }
    EXPECT_TRUE(actual == golden) << name.toStdString() << " differs: the lines are written to "
                                  << qPrintable(QDir::temp().filePath(name));
}

// A tool's standard output; the test fails when it does not run to its end.
inline QString runTool(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit) {
        ADD_FAILURE() << program.toStdString() << " did not finish";
        p.kill();
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The barcodes zbarimg reads in a picture, as "TYPE:data" lines (Codabar on).
inline QStringList decodeBarcodes(const QString& png) {
    const QString out = runTool("zbarimg", {"-q", "--set", "codabar.enable=1", png});
    return out.split('\n', Qt::SkipEmptyParts);
}

// A PDF's first page as a grey PNG at `dpi` (pdftoppm), read back; only the
// part `crop` (in pixels) when it is given.
inline QImage renderPage(const QString& pdf, int dpi, const QString& pngBase, const QRect& crop = {}) {
    QStringList args = {"-r", QString::number(dpi), "-gray", "-png", "-singlefile"};
    if (!crop.isEmpty())
        args << "-x" << QString::number(crop.x()) << "-y" << QString::number(crop.y()) << "-W"
             << QString::number(crop.width()) << "-H" << QString::number(crop.height());
    runTool("pdftoppm", args << pdf << pngBase);
    QImageReader::setAllocationLimit(1024); // an A4 page at 600 dpi is larger than Qt's default
    return QImageReader(pngBase + ".png").read();
}

} // namespace waybilltest
