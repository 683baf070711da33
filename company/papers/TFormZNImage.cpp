/*
 * Shows one owner's picture, lets an outside editor change it and stores or prints the result.
 * LoadOwnerImage puts the owner's file, or a blank picture, into m_picture, which the picture box
 * draws through a pointer. EditImage writes m_picture to a work file and has it watched;
 * TakeEditedImage brings a changed work file back, called both by the watcher and on window
 * activation. The owner's own file is written only by SaveImage, from m_picture as it then stands.
 */
#include "company/papers/TFormZNImage.h"

#include "company/papers/OwnerImage.h"
#include "core/kit/xLauncher.h"
#include "core/kit/xMessage.h"
#include "core/kit/xPictureBox.h"
#include "core/module/xModule.h"
#include "platform/fs/paths.h"

#include <QCheckBox>
#include <QEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>

using namespace qb::company;

namespace {

// ImageBox is declared as a plain QWidget, so the cast holds only because the constructor puts a
// TxPictureBox there; no other kind of widget may be assigned to it.
qb::kit::TxPictureBox* imageBoxOf(QWidget* w) {
    return static_cast<qb::kit::TxPictureBox*>(w);
}

} // namespace

TFormZNImage::TFormZNImage(QWidget* parent) : TxForm(parent) {
    setObjectName(QStringLiteral("FormZNImage"));
    setWindowTitle(QStringLiteral(" 그림참조"));
    setModal(false);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setPositionKey(QStringLiteral("ZNImage"), 220, 230);

    LabelLine1 = new QLabel(this);
    LabelLine1->setObjectName(QStringLiteral("LabelLine1"));
    QFont bold = LabelLine1->font();
    bold.setBold(true);
    LabelLine1->setFont(bold);
    LabelLine2 = new QLabel(this);
    LabelLine2->setObjectName(QStringLiteral("LabelLine2"));
    auto* box = new qb::kit::TxPictureBox(this);
    box->setObjectName(QStringLiteral("ImageBox"));
    // The box keeps the address of m_picture, not a copy: a new picture is assigned to that member
    // and needs only a repaint, which is why changes go through setPicture.
    box->picture = &m_picture;
    ImageBox = box;
    ImageBox->setMinimumSize(200, 240);
    ButtonSave = newButton("ButtonSave", QStringLiteral("저장[F12]"));
    ButtonCancel = newButton("ButtonCancel", QStringLiteral("취소[Esc]"));
    ButtonEdit = newButton("ButtonEdit", QStringLiteral("편집[F8]"), QStringLiteral("그림판으로 편집합니다."));
    CheckBoxFit = new QCheckBox(QStringLiteral("화면크기에 맞춤"), this);
    CheckBoxFit->setObjectName(QStringLiteral("CheckBoxFit"));
    ButtonPrint = newButton("ButtonPrint", QStringLiteral("출력[F9]"), QStringLiteral("화면의 그림을 프린터로 출력합니다."));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ButtonSave);
    buttons->addWidget(ButtonCancel);
    buttons->addWidget(ButtonEdit);
    buttons->addStretch(1);
    buttons->addWidget(CheckBoxFit);
    buttons->addWidget(ButtonPrint);
    auto* l = new QVBoxLayout(this);
    l->addWidget(LabelLine1);
    l->addWidget(LabelLine2);
    l->addWidget(ImageBox, 1);
    l->addLayout(buttons);
    resize(440, 640);
    // Comes after ImageBox is created, because setPicture repaints it.
    setPicture(BlankOwnerImage());

    onClick(ButtonSave, [this] { SaveImage(); });
    onClick(ButtonCancel, [this] { CancelImage(); });
    onClick(ButtonEdit, [this] { EditImage(); });
    onClick(ButtonPrint, [this] { PrintImage(); });
    connect(CheckBoxFit, &QCheckBox::toggled, this, [this](bool on) {
        imageBoxOf(ImageBox)->fitted = on;
        ImageBox->update();
    });
    bindKey(Qt::Key_F8, ButtonEdit);
    bindKey(Qt::Key_F9, ButtonPrint);
    bindKey(Qt::Key_F12, ButtonSave);
    bindKey(Qt::Key_Escape, ButtonCancel);
    // An editor may write the file anew under its name: it is watched again each time.
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, [this] { TakeEditedImage(); });
}

TFormZNImage::~TFormZNImage() = default;

void TFormZNImage::setPicture(const QImage& picture) {
    m_picture = picture;
    ImageBox->update();
}

void TFormZNImage::FormShow() {
    LoadOwnerImage();
}

void TFormZNImage::FormClose() {
    forgetWorkFile();
}

void TFormZNImage::forgetWorkFile() {
    // Guarded because Qt warns when removePaths is given an empty list.
    if (!m_watcher.files().isEmpty()) m_watcher.removePaths(m_watcher.files());
    // An empty m_workFile makes TakeEditedImage return at once, so a late save in the editor
    // cannot change the picture of the next owner or of a closed window.
    m_workFile.clear();
    m_workBytes.clear();
    m_edited = false;
}

void TFormZNImage::LoadOwnerImage() {
    const QString data = xServerName();
    qb::paths::makeDir(ImageFolder(data));
    // A picture being edited for the owner shown before is not this owner's.
    forgetWorkFile();
    LabelLine1->setText(xTrim(ImageName) + QStringLiteral(" ( ") + xTrim(ImageNo) + QStringLiteral(" )"));
    LabelLine2->setText(xTrim(ImageAddr1) + QLatin1Char(' ') + xTrim(ImageAddr2));
    CheckBoxFit->setChecked(ImageFitted(data, ImageNo));
    // Set by hand as well, because setChecked sends toggled only when the state changes; with the
    // box already in the wanted state the handler would not run.
    imageBoxOf(ImageBox)->fitted = CheckBoxFit->isChecked();
    // Cleared before the missing-file return: an owner without a file is not unreadable, and a
    // save then creates the file from the blank picture.
    m_unreadable = false;
    const QString file = OwnerImagePath(data, ImageNo);
    if (!QFile::exists(file)) {
        setPicture(BlankOwnerImage());
        return;
    }
    const QImage picture = ReadOwnerImage(file);
    if (picture.isNull()) {
        // The file stays as it is: saving without a new picture does not replace it.
        m_unreadable = true;
        setPicture(BlankOwnerImage());
        xMessage(QStringLiteral("그림파일을 읽을 수 없습니다.\r\r") + file);
        return;
    }
    setPicture(picture);
}

QImage TFormZNImage::ShownPicture() const {
    if (CheckBoxFit->isChecked()) return m_picture;
    // The cut starts at the top left corner. A box of 420 x 500 gives 420 x 500 of an 800 x 600
    // picture, but the whole of a 300 x 200 one. Without the intersection, copy() would pad the
    // small picture out to the size of the box.
    return m_picture.copy(QRect(QPoint(0, 0), ImageBox->size()).intersected(m_picture.rect()));
}

void TFormZNImage::EditImage() {
    // Made at the first edit and kept for later ones; QTemporaryDir removes the folder when the
    // window object is destroyed.
    if (!m_workDir) m_workDir = std::make_unique<QTemporaryDir>();
    const QString file = m_workDir->filePath(QLatin1Char('M') + xTrim(ImageNo) + QStringLiteral(".png"));
    if (const qb::fileio::Written w = WriteOwnerImage(file, m_picture); !w) {
        xMessage(QStringLiteral("그림파일을 저장할 수 없습니다.\r\r") + w.detail());
        return;
    }
    QFile written(file);
    // The bytes just written are remembered, so the change notice from this write compares equal
    // in TakeEditedImage and is not taken for an edit.
    m_workBytes = written.open(QIODevice::ReadOnly) ? written.readAll() : QByteArray();
    m_workFile = file;
    if (!m_watcher.files().contains(file)) m_watcher.addPath(file);
    if (!xShellOpen(file)) xMessage(QStringLiteral("그림을 편집할 프로그램을 열 수 없습니다.\r\r") + file);
}

bool TFormZNImage::TakeEditedImage() {
    if (m_workFile.isEmpty()) return false;
    // QFileSystemWatcher drops a file that is removed or renamed, as happens when an editor saves
    // by replacing it. Without adding it again, only the first such save would be noticed.
    if (!m_watcher.files().contains(m_workFile) && QFile::exists(m_workFile)) m_watcher.addPath(m_workFile);
    QFile f(m_workFile);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = f.readAll();
    // The watcher and the window activation can both report one save; the second call finds the
    // same bytes and changes nothing.
    if (bytes == m_workBytes) return false;
    // An editor still writing leaves no picture yet: the next change brings it.
    const QImage picture = OwnerImageFromBytes(bytes);
    if (picture.isNull()) return false;
    // Remembered only once the bytes gave a picture, so a half-written file is tried again at the
    // next call.
    m_workBytes = bytes;
    m_edited = true;
    m_unreadable = false;
    setPicture(picture);
    return true;
}

bool TFormZNImage::event(QEvent* e) {
    // A second way in, for a save the watcher did not report. The event still goes on to TxForm.
    if (e->type() == QEvent::WindowActivate) TakeEditedImage();
    return TxForm::event(e);
}

void TFormZNImage::PrintImage() {
    OwnerImagePage page{LabelLine1->text(), LabelLine2->text(), ShownPicture()};
    if (!PrintOwnerImage(OwnerImagePrinter(ImageNo), page)) xMessage(QStringLiteral("프린터를 사용할 수 없습니다"));
}

bool TFormZNImage::SaveImage() {
    const QString data = xServerName();
    qb::paths::makeDir(ImageFolder(data));
    // A file that holds no picture we read is replaced only by an edited one.
    if (!m_unreadable || m_edited) {
        const QString file = OwnerImagePath(data, ImageNo);
        // A failed write returns before the fit setting is stored and before close(), so the
        // picture is still in the window for another try.
        if (const qb::fileio::Written w = WriteOwnerImage(file, m_picture); !w) {
            xMessage(QStringLiteral("그림파일을 저장할 수 없습니다.\r\r") + w.detail());
            return false;
        }
    }
    // Also reached when an unreadable file was left alone: the way of showing is stored even
    // though the picture is not.
    SetImageFitted(data, ImageNo, CheckBoxFit->isChecked());
    close();
    return true;
}

void TFormZNImage::CancelImage() {
    close();
}
