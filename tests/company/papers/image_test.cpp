// Pictures: the owner's file and settings, the old program's containers,
// the picture window with its editor, and the print.
#include "../company_support.h"

#include "common/files.h"
#include "common/full_disk.h"
#include "company/papers/OwnerImage.h"
#include "company/papers/TFormZNImage.h"
#include "core/kit/xLauncher.h"
#include "core/report/xPrtPageSetUpState.h"
#include "platform/ini/inifile.h"
#include "platform/seams/launcher.h"
#include "platform/xls/compound.h"

#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QtEndian>

using namespace qb::company;
using qb::report::RecordingCanvas;

namespace {

QImage picture(int w, int h, QColor colour) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    image.setPixelColor(0, 0, Qt::blue); // which corner is which
    return image;
}

QByteArray encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    image.save(&b, format);
    return bytes;
}

// A picture file as the old program's OLE container wrote it: a header of the
// container's own (here with a "BM" that starts no complete bitmap), then the
// compound file whose "\1Ole10Native" stream holds the bitmap file's length
// and the bitmap file.
QByteArray oldContainer(const QImage& image) {
    const QByteArray bmp = encoded(image, "BMP");
    QByteArray native(4, '\0');
    qToLittleEndian<quint32>(quint32(bmp.size()), native.data());
    native += bmp;
    QByteArray header("\x54\x4f\x4c\x45PBrush\0BM\xff\xff\x00\x00", 18);
    return header + qb::xls::compoundFile(QString(QChar(1)) + "Ole10Native", native);
}

bool samePixels(const QImage& a, const QImage& b) {
    return a.size() == b.size() &&
           a.convertToFormat(QImage::Format_RGB32) == b.convertToFormat(QImage::Format_RGB32);
}

} // namespace

// A company's picture: "C" + its number trimmed names the file and the key.
TEST(OwnerImageFiles, FileAndSettingsOfAnOwner) {
    TablesFixture t;
    const QString no = "C" + xTrim("        12");
    EXPECT_TRUE(OwnerImagePath(t.data(), no).endsWith("IMAGE/MC12.OLE"));
    EXPECT_TRUE(OwnerImagePath(t.data(), "         7").endsWith("IMAGE/M7.OLE"));
    EXPECT_TRUE(ImageFitted(t.data(), no));
    ASSERT_TRUE(SetImageFitted(t.data(), no, false));
    EXPECT_EQ(qb::IniFile(t.path("IMAGE/ZNIMAGE.INI")).readString("STAT", "C12"), "C");
    EXPECT_FALSE(ImageFitted(t.data(), no));
    EXPECT_TRUE(ImageFitted(t.data(), "C13"));
}

// Any picture Qt reads; else the first complete bitmap a container embeds;
// else none.
TEST(OwnerImageFiles, ReadsPicturesAndOldContainers) {
    const QImage image = picture(5, 3, Qt::green);
    EXPECT_TRUE(samePixels(OwnerImageFromBytes(encoded(image, "PNG")), image));
    EXPECT_TRUE(samePixels(OwnerImageFromBytes(oldContainer(image)), image));
    EXPECT_TRUE(OwnerImageFromBytes("TOLE no picture at all, BM\x20\x00\x00\x00 cut").isNull());
    EXPECT_TRUE(OwnerImageFromBytes(oldContainer(image).left(600)).isNull());
    EXPECT_TRUE(OwnerImageFromBytes(QByteArray()).isNull());
}

namespace {

struct ImageWindow : ::testing::Test, CompanyFixture {
    TFormZNImage w;
    ImageWindow() { QDir().mkpath(path("IMAGE")); }
    ~ImageWindow() {
        w.close();
        qb::Launcher::reset();
    }
    QString file() const { return path("IMAGE/MC12.OLE"); }
    // The window as the company card opens it.
    void open() {
        w.ImageNo = "C12";
        w.ImageName = " 가나상사 ";
        w.ImageAddr1 = "서울 중구 ";
        w.ImageAddr2 = " 1층";
        w.show();
        activate(&w);
    }
};

} // namespace

// An owner without a file starts from the blank picture, whatever was shown
// before; a container of the old program is shown; F12 writes PNG bytes and
// the way it is shown, and closes.
TEST_F(ImageWindow, ShowsTheOwnersPictureAndSavesIt) {
    writeFile(path("IMAGE/M7.OLE"), encoded(picture(4, 4, Qt::red), "PNG"));
    w.ImageNo = "7";
    w.show();
    EXPECT_EQ(w.Picture().pixelColor(1, 1), QColor(Qt::red));
    w.close();
    open();
    EXPECT_EQ(w.LabelLine1->text(), "가나상사 ( C12 )");
    EXPECT_EQ(w.LabelLine2->text(), "서울 중구 1층");
    EXPECT_TRUE(samePixels(w.Picture(), BlankOwnerImage()));
    EXPECT_EQ(w.Picture().size(), QSize(387, 501));
    EXPECT_TRUE(w.CheckBoxFit->isChecked());
    EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(w.isModal());
    w.close();

    const QImage old = picture(30, 20, Qt::yellow);
    writeFile(file(), oldContainer(old));
    open();
    EXPECT_TRUE(samePixels(w.Picture(), old));
    w.CheckBoxFit->setChecked(false);
    pressKey(&w, Qt::Key_F12);
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(fileBytes(file()).startsWith("\x89PNG"));
    EXPECT_TRUE(samePixels(ReadOwnerImage(file()), old));
    EXPECT_EQ(qb::IniFile(path("IMAGE/ZNIMAGE.INI")).readString("STAT", "C12"), "C");
    open();
    EXPECT_FALSE(w.CheckBoxFit->isChecked());
    EXPECT_EQ(messages.count(), 0) << qPrintable(messages.texts().join('\n'));
}

// A file that holds no picture is said so and stays as it is, even after
// F12; a picture that cannot be written is said so and the window stays.
TEST_F(ImageWindow, AFileItCannotReadOrWriteIsLeftAlone) {
    writeFile(file(), "not a picture");
    open();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.last().startsWith("그림파일을 읽을 수 없습니다."));
    EXPECT_TRUE(samePixels(w.Picture(), BlankOwnerImage()));
    pressKey(&w, Qt::Key_F12);
    EXPECT_EQ(fileBytes(file()), "not a picture");

    QFile::remove(file());
    open();
    ReadOnlyFolder locked(path("IMAGE"));
    if (!locked.ready) GTEST_SKIP() << "no read-only folder can be made here";
    pressKey(&w, Qt::Key_F12);
    ASSERT_EQ(messages.count(), 2);
    EXPECT_TRUE(messages.last().startsWith("그림파일을 저장할 수 없습니다."));
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(QFile::exists(file()));
}

// A picture saved on a full disk: the message names the file and why, the
// picture the shop had stays byte for byte and the window stays open; with
// space again the same F12 stores the new one.
TEST_F(ImageWindow, APictureOnAFullDiskKeepsTheOldOne) {
    QB_ON_FULL_DISK();
    const QByteArray old = encoded(picture(4, 4, Qt::red), "PNG");
    writeFile(file(), old);
    open();
    w.CheckBoxFit->setChecked(false); // the picture is saved as shown, the setting with it
    {
        fulldisk::Full full(path("IMAGE"));
        pressKey(&w, Qt::Key_F12);
        ASSERT_EQ(messages.count(), 1);
        EXPECT_TRUE(messages.last().startsWith("그림파일을 저장할 수 없습니다."))
            << qPrintable(messages.last());
        EXPECT_TRUE(messages.last().contains(file())) << qPrintable(messages.last());
        EXPECT_TRUE(messages.last().contains("디스크 공간 부족")) << qPrintable(messages.last());
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(fileBytes(file()), old);
        EXPECT_EQ(qb::IniFile(path("IMAGE/ZNIMAGE.INI")).readString("STAT", "C12"), "");
    }
    pressKey(&w, Qt::Key_F12);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(messages.count(), 1);
    EXPECT_TRUE(samePixels(ReadOwnerImage(file()), picture(4, 4, Qt::red)));
    EXPECT_EQ(qb::IniFile(path("IMAGE/ZNIMAGE.INI")).readString("STAT", "C12"), "C");
}

// "편집[F8]" hands a PNG work file to the desktop; what the editor saves comes
// back into the window. "취소[Esc]" then leaves the owner's file as it was;
// F12 after an edit stores the edited picture.
TEST_F(ImageWindow, TheEditorsPictureComesBack) {
    const QImage before = picture(10, 10, Qt::white);
    writeFile(file(), encoded(before, "PNG"));
    const QImage edited = picture(12, 8, Qt::magenta);
    QStringList opened;
    // The editor: it opens the work file and saves a new picture into it a moment later.
    qb::Launcher::setSource([&](qb::Launcher::Kind kind, const QString& target, const QStringList&) {
        opened << target;
        EXPECT_EQ(kind, qb::Launcher::Kind::Open);
        EXPECT_TRUE(samePixels(ReadOwnerImage(target), before));
        QTimer::singleShot(50, [target, edited] { edited.save(target, "PNG"); });
        return true;
    });
    open();
    pressKey(&w, Qt::Key_F8);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], w.WorkFile());
    EXPECT_TRUE(w.WorkFile().endsWith("MC12.png"));
    QTRY_VERIFY_WITH_TIMEOUT(samePixels(w.Picture(), edited), 10000);
    pressKey(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(samePixels(ReadOwnerImage(file()), before));

    // Opened again: the owner's picture, not the edit; an edit taken when the
    // window is activated again, then stored.
    open();
    EXPECT_TRUE(samePixels(w.Picture(), before));
    qb::Launcher::setSource([&](qb::Launcher::Kind, const QString& target, const QStringList&) {
        edited.save(target, "PNG");
        return true;
    });
    pressKey(&w, Qt::Key_F8);
    QEvent activated(QEvent::WindowActivate); // back from the editor
    QApplication::sendEvent(&w, &activated);
    EXPECT_TRUE(samePixels(w.Picture(), edited));
    pressKey(&w, Qt::Key_F12);
    EXPECT_TRUE(samePixels(ReadOwnerImage(file()), edited));
    EXPECT_EQ(messages.count(), 0) << qPrintable(messages.texts().join('\n'));
}

// "출력[F9]" without a printer: one PDF page with the owner lines and the
// picture; a recording canvas gets the picture as shown.
TEST_F(ImageWindow, PrintsTheOwnerLinesAndThePicture) {
    qb::report::setPrinterSource([] { return qb::report::PrinterList{}; });
    const QImage old = picture(40, 60, Qt::cyan);
    writeFile(file(), encoded(old, "PNG"));
    open();
    pressKey(&w, Qt::Key_F9);
    const QString pdf = path("DOC/ZNIMAGE-C12.PDF");
    ASSERT_TRUE(QFileInfo::exists(pdf)) << qPrintable(messages.texts().join('\n'));
    QProcess info;
    info.start("pdfinfo", {pdf});
    ASSERT_TRUE(info.waitForFinished(20000));
    EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput()).contains(QRegularExpression("Pages:\\s+1\\n")));
    QProcess text;
    text.start("pdftotext", {pdf, "-"});
    ASSERT_TRUE(text.waitForFinished(20000));
    // pdftotext drops or garbles the blanks between Hangul words: compare without them.
    const QString words = QString::fromUtf8(text.readAllStandardOutput()).remove(QRegularExpression("[\\s\\x01]"));
    EXPECT_TRUE(words.contains("가나상사(C12)")) << qPrintable(words);
    EXPECT_TRUE(words.contains("서울중구1층")) << qPrintable(words);

    // The canvas hands its operations over when the print lets it go.
    struct KeptCanvas : RecordingCanvas {
        QList<Op>* out = nullptr;
        ~KeptCanvas() override { *out = ops; }
    };
    QList<RecordingCanvas::Op> ops;
    qb::report::setCanvasFactory([&](const qb::report::PrtDevice&) {
        auto canvas = std::make_unique<KeptCanvas>();
        canvas->out = &ops;
        return std::unique_ptr<qb::report::PrtCanvas>(std::move(canvas));
    });
    pressKey(&w, Qt::Key_F9);
    qb::report::setCanvasFactory({});
    qb::report::setPrinterSource({});
    QList<RecordingCanvas::Op> images, texts;
    for (const RecordingCanvas::Op& op : ops) {
        if (op.kind == RecordingCanvas::Kind::Image) images << op;
        if (op.kind == RecordingCanvas::Kind::Text) texts << op;
    }
    ASSERT_EQ(images.size(), 1);
    EXPECT_TRUE(samePixels(images[0].image, old));
    // Scaled into the page with its proportions.
    EXPECT_NEAR(images[0].area.width() / images[0].area.height(), 40.0 / 60.0, 0.01);
    ASSERT_EQ(texts.size(), 2);
    EXPECT_EQ(texts[0].text, "가나상사 ( C12 )");
    EXPECT_EQ(texts[1].text, "서울 중구 1층");
    EXPECT_EQ(messages.count(), 0) << qPrintable(messages.texts().join('\n'));
}
