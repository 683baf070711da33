#pragma once
// TFormZNImage (" 그림참조"): the picture of one customer or company
// (OwnerImage), shown fitted to the window ("화면크기에 맞춤", the owner's
// [STAT]) or unscaled and clipped. The opener sets the owner fields, shows
// the window and calls LoadOwnerImage. An owner without a picture file starts
// from the blank white picture.
//
// "편집[F8]" hands the picture to the desktop's picture editor as a PNG work
// file; the window takes the picture back whenever the editor saves it (and
// when the window is activated again). "저장[F12]" stores the picture as the
// owner's and the way it is shown, and closes; "취소[Esc]" closes and leaves
// the owner's file as it was. "출력[F9]" prints the owner lines and the picture
// as shown on the default printer. Lives for the run, non-modal, on top.

#include "core/kit/TxForm.h"

#include <QByteArray>
#include <QFileSystemWatcher>
#include <QImage>

#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;
class QTemporaryDir;

class TFormZNImage : public qb::kit::TxForm {
    Q_OBJECT
  public:
    explicit TFormZNImage(QWidget* parent = nullptr);
    ~TFormZNImage() override;

    // ---- set by the opener before showing
    QString ImageNo; // a customer's number; "C" + a company's number trimmed
    QString ImageName;
    QString ImageAddr1;
    QString ImageAddr2;

    // The owner lines and the owner's picture (the blank one without a file;
    // a file that holds no picture is said so and left as it is).
    void LoadOwnerImage();
    // "편집[F8]", "출력[F9]", "저장[F12]" (false when the picture could not
    // be written: the window stays), "취소[Esc]".
    void EditImage();
    void PrintImage();
    bool SaveImage();
    void CancelImage();
    // Takes the editor's picture when the work file changed; true when it did.
    bool TakeEditedImage();

    const QImage& Picture() const { return m_picture; }
    // The picture as the window shows it: whole when fitted, else the part
    // the box shows.
    QImage ShownPicture() const;
    // The work file of "편집[F8]"; empty before the first edit.
    QString WorkFile() const { return m_workFile; }

    QLabel* LabelLine1 = nullptr; // name ( number )
    QLabel* LabelLine2 = nullptr; // address
    QWidget* ImageBox = nullptr;
    QPushButton* ButtonSave = nullptr;   // "저장[F12]"
    QPushButton* ButtonCancel = nullptr; // "취소[Esc]"
    QPushButton* ButtonEdit = nullptr;   // "편집[F8]"
    QCheckBox* CheckBoxFit = nullptr;    // "화면크기에 맞춤"
    QPushButton* ButtonPrint = nullptr;  // "출력[F9]"

  protected:
    void FormShow() override;
    void FormClose() override;
    bool event(QEvent* e) override;

  private:
    void setPicture(const QImage& picture);
    void forgetWorkFile();

    QImage m_picture;
    bool m_unreadable = false; // the owner's file holds no picture we can read
    bool m_edited = false;     // the picture came from the editor
    QFileSystemWatcher m_watcher;
    std::unique_ptr<QTemporaryDir> m_workDir;
    QString m_workFile;
    QByteArray m_workBytes; // the work file as last written or taken
};
