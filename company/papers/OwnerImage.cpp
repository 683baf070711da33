/*
 * Finds, reads, writes and prints the single picture of an owner, and keeps its fitted or clipped
 * setting in an INI file beside it. Reading goes from the file's bytes to Qt's own decoders and,
 * if they fail, to a search for a BMP buried in the bytes. Writing encodes in memory before the
 * file is touched. For printing, OwnerImagePrinter picks the device that the caller then hands to
 * PrintOwnerImage.
 */
#include "company/papers/OwnerImage.h"

#include "core/report/xPrtPageSetUpState.h"
#include "core/module/xModule.h"
#include "platform/fs/paths.h"
#include "platform/fs/wholefile.h"
#include "platform/ini/inifile.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QtEndian>

#include <algorithm>

namespace qb::company {

namespace {

const QString kStatSection = QStringLiteral("STAT");

// The smallest BMP: its file header and the smallest information header.
constexpr qsizetype kBmpHeaders = 14 + 12;

// The first BMP in the bytes whose declared length lies inside them and that
// decodes. Containers keep the file whole after a header of their own.
QImage firstEmbeddedBmp(const QByteArray& bytes) {
    // "BM" can turn up by chance in a container's own data, so each hit is only a candidate, and
    // the search resumes one byte after a hit that fails.
    for (qsizetype at = bytes.indexOf("BM"); at >= 0; at = bytes.indexOf("BM", at + 1)) {
        // Later hits have even fewer bytes left, so the search ends instead of going on. Past this
        // test the header reads below stay inside the data.
        if (bytes.size() - at < kBmpHeaders) break;
        const auto* p = reinterpret_cast<const uchar*>(bytes.constData() + at);
        const quint32 length = qFromLittleEndian<quint32>(p + 2);
        const quint32 pixels = qFromLittleEndian<quint32>(p + 10);
        // With a hit at 100 in 1000 bytes, 900 are left: a declared length of 950 is rejected, as
        // is one too short for the headers or a pixel offset at or past the end. The slice below
        // relies on this.
        if (length < kBmpHeaders || quint64(length) > quint64(bytes.size() - at) || pixels >= length) continue;
        QImage image;
        if (image.loadFromData(QByteArrayView(bytes).sliced(at, length), "BMP")) return image;
    }
    return {};
}

} // namespace

QString ImageFolder(const QString& dataFolder) {
    return paths::native(paths::join(dataFolder, QStringLiteral("IMAGE")));
}

QString OwnerImagePath(const QString& dataFolder, const QString& imageNo) {
    return paths::native(paths::join(ImageFolder(dataFolder), QLatin1Char('M') + xTrim(imageNo) + QStringLiteral(".OLE")));
}

QString ImageSettingsFile(const QString& dataFolder) {
    return paths::native(paths::join(ImageFolder(dataFolder), QStringLiteral("ZNIMAGE.INI")));
}

bool ImageFitted(const QString& dataFolder, const QString& imageNo) {
    // Only the exact text "S" means fitted, and a missing entry defaults to it. The number is the
    // key as given, not trimmed as in OwnerImagePath, so pass the same text here and to
    // SetImageFitted.
    return IniFile(ImageSettingsFile(dataFolder)).readString(kStatSection, imageNo, QStringLiteral("S")) ==
           QLatin1String("S");
}

bool SetImageFitted(const QString& dataFolder, const QString& imageNo, bool fitted) {
    paths::makeDir(ImageFolder(dataFolder));
    return IniFile(ImageSettingsFile(dataFolder))
        .writeString(kStatSection, imageNo, fitted ? QStringLiteral("S") : QStringLiteral("C"));
}

QImage BlankOwnerImage() {
    QImage blank(387, 501, QImage::Format_RGB32);
    blank.fill(Qt::white);
    return blank;
}

QImage OwnerImageFromBytes(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    // The bytes carry no file name, and the files end in .OLE whatever they hold, so the content
    // has to decide the format.
    reader.setDecideFormatFromContent(true);
    QImage image = reader.read();
    if (!image.isNull()) return image;
    return firstEmbeddedBmp(bytes);
}

QImage ReadOwnerImage(const QString& path) {
    QFile f(path);
    // A file that cannot be opened gives the same null image as one without a picture; callers
    // cannot tell the two apart.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return OwnerImageFromBytes(f.readAll());
}

fileio::Written WriteOwnerImage(const QString& path, const QImage& image) {
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    // A null image cannot be encoded and ends here with EINVAL, before the existing file is
    // replaced.
    if (!image.save(&png, "PNG")) return {path, EINVAL};
    return fileio::writeWhole(path, png.data());
}

report::PrtDevice OwnerImagePrinter(const QString& imageNo) {
    const report::PrinterList installed = report::installedPrinters();
    report::PrtDevice device;
    // The default name is taken only if it is among the installed printers; otherwise the first
    // one is used, and with none the name stays empty and selects the PDF below.
    device.printerName = installed.names.contains(installed.defaultName) ? installed.defaultName
                         : installed.names.isEmpty()                    ? QString()
                                                                        : installed.names.first();
    if (device.printerName.isEmpty()) {
        device.pdf = true;
        const QString folder = paths::native(paths::join(xProgramDir(), QStringLiteral("DOC")));
        paths::makeDir(folder);
        device.pdfFileName = paths::join(folder, QStringLiteral("ZNIMAGE-") + xTrim(imageNo) + QStringLiteral(".PDF"));
    }
    return device;
}

bool PrintOwnerImage(const report::PrtDevice& device, const OwnerImagePage& page) {
    std::unique_ptr<report::PrtCanvas> canvas = report::makeCanvas(device);
    if (!canvas || !canvas->beginDoc(QStringLiteral(" 그림참조"))) return false;
    // The page in the canvas's own dots.
    const report::PrtPage printable = report::printerPage(device);
    const double dpi = canvas->dotsPerInch();
    // Printer dots are turned into inches and then into canvas dots: 4800 dots at 600 dpi are 8
    // inches, or 2400 dots on a 300 dpi canvas. A device that reports no resolution is taken as 8
    // by 11 inches.
    const double width = printable.dpiX > 0 ? double(printable.widthDots) / printable.dpiX * dpi : 8 * dpi;
    const double height = printable.dpiY > 0 ? double(printable.heightDots) / printable.dpiY * dpi : 11 * dpi;
    canvas->layout = report::PrtLayout::Form;
    canvas->font = {QStringLiteral("굴림체"), 12, true};
    canvas->drawText(0, 0, page.Line1);
    canvas->font.bold = false;
    canvas->drawText(0, qRound(0.3 * dpi), page.Line2);
    const double top = 0.7 * dpi;
    // The text lines take the top 0.7 inch. Without a picture, or on a page no higher than that,
    // only the text is printed.
    if (!page.Picture.isNull() && height > top) {
        // On 2400 by 3300 dots at 300 dpi, 3090 are left in height; a 387 x 501 picture is then
        // limited by height and drawn about 2387 by 3090.
        QSizeF size = QSizeF(page.Picture.size()).scaled(QSizeF(width, height - top), Qt::KeepAspectRatio);
        canvas->drawImage(QRectF(QPointF(0, top), size), page.Picture);
    }
    canvas->endDoc();
    return true;
}

} // namespace qb::company
