#pragma once
// OwnerImage: the one picture a customer or a company may have (a map to the
// shop, a photograph, a drawing), kept in the data folder as
// <data>\IMAGE\M<no>.OLE with <no> the owner number trimmed (a company's
// number comes as "C" + its number, so its file is MC<no>.OLE), and how it is
// shown: <data>\IMAGE\ZNIMAGE.INI [STAT], per owner number, "S" fitted to the
// window (the default) or "C" unscaled and clipped, shared by all PCs.
//
// Files the old program wrote hold an OLE object (an embedded Paint picture);
// this program writes PNG bytes under the same name and reads either.

#include "core/report/xPrtCanvas.h"
#include "platform/fs/wholefile.h"

#include <QImage>
#include <QString>

namespace qb::company {

// <data>\IMAGE, and the picture file and settings file in it.
QString ImageFolder(const QString& dataFolder);
QString OwnerImagePath(const QString& dataFolder, const QString& imageNo);
QString ImageSettingsFile(const QString& dataFolder);

// [STAT] of the owner number as given: true unless it reads "C".
bool ImageFitted(const QString& dataFolder, const QString& imageNo);
bool SetImageFitted(const QString& dataFolder, const QString& imageNo, bool fitted);

// The picture an owner without a file starts from: white, 387 x 501.
QImage BlankOwnerImage();

// The picture in a file's bytes: any image Qt reads, else the first complete
// BMP that an OLE container of the old program embeds. Null when neither.
QImage OwnerImageFromBytes(const QByteArray& bytes);
// The picture of a file; null when the file cannot be read or holds none.
QImage ReadOwnerImage(const QString& path);
// Writes the picture as PNG bytes in place of the file (whole or not at all);
// a file that cannot be written stays as it was, and the outcome says why.
fileio::Written WriteOwnerImage(const QString& path, const QImage& image);

// What the picture print puts on its page: the two owner lines at the top and
// the picture under them, scaled to the page's width and what is left of its
// height, its proportions kept.
struct OwnerImagePage {
    QString Line1;
    QString Line2;
    QImage Picture;
};
// The default printer; without any printer the PDF target, into
// <program>\DOC\ZNIMAGE-<no>.PDF.
report::PrtDevice OwnerImagePrinter(const QString& imageNo);
// Prints the page on the device; false when the printer cannot start a document.
bool PrintOwnerImage(const report::PrtDevice& device, const OwnerImagePage& page);

} // namespace qb::company
