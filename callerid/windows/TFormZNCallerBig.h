#pragma once
// TFormZNCallerBig: the large pop-up that shows a ringing caller in letters
// big enough to read across the room: the number and name in the centre,
// optionally the info line and the address, a clock strip on top, and on
// the right the caller's memo and picture. Created once at start, on top,
// shown by the engine for each live call (and from its test item); closing
// only hides it.
//
// Its boxes, fonts, place and size are the shared [BIG] section of
// <data>\LOG\ZNCALLER.INI: read on every show (kept whole on the screen, as
// every window: kit::keepOnScreen), written on every close. Pictures come
// through core/requests/xOwnerPictures.h: with no opener installed the
// picture area stays hidden and its editing off.
// "출력[F7]" puts the window's image on the clipboard and prints it on one
// landscape A4 page.

#include "callerid/engine/CallerViews.h"
#include "core/kit/TxForm.h"

#include <QImage>

#include <memory>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTextEdit;
class QTimer;
class TOwnerPicture;

namespace qb::callerid {

class TFormZNCallerBig : public kit::TxForm, public TCallerBigView {
    Q_OBJECT
  public:
    static constexpr int ClockHeight = 76;
    static constexpr int RightWidth = 521;
    static constexpr int PictureHeight = 465;

    explicit TFormZNCallerBig(QWidget* parent = nullptr);
    ~TFormZNCallerBig() override;

    // ---- set by the opener before ShowCaller
    QString Phone;     // CIDTELE
    QString Address;   // CIDADDR
    QString OwnerNo;   // CIDSERI; blank for an unregistered caller
    QString OwnerKind; // CIDMODE: "C" a company, else a customer
    QString Line;
    QString CidKey;
    bool MemoAtTop = false;
    TOpenRecordEvent OnOpenRecord;
    TNewFromCallEvent OnNewRecord;
    TMemoEvent OnLoadMemo;
    TMemoEvent OnSaveMemo;
    // A saved memo's text, for the engine's memo page.
    std::function<void(const QString& text)> OnMemoSaved;

    // The engine's alert: fields and hooks from the call, shown, filled.
    void ShowCaller(const TCallerPopupArgs& args) override;
    // Fills the window for one caller: the laid-out number (or the withheld
    // text) and the lookup's info text.
    void ShowCaller(const QString& phoneText, const QString& infoText);
    void ComposeCallerText();
    void ShowPicture();
    // The name after the first of the labels found, to its line's end,
    // without ":" and trimmed; empty when there is none.
    static QString TakeLabel(const QString& info, const QStringList& labels);
    static QString CallerName(const QString& info);

    void InfoClick();
    void PrintClick();
    void MemoSaveClick();
    void MemoCancelClick();
    void PictureEditClick();
    void PictureSaveClick();
    void PictureCancelClick();
    void ChangeFont(QWidget* target);

    const QString& Header() const { return m_header; }
    const QString& InfoLine() const { return m_info; }
    // The picture file's owner number (as the picture window names it);
    // empty when no picture is shown.
    const QString& PictureNo() const { return m_pictureNo; }
    const QImage& ShownPicture() const { return m_shown; }
    bool MemoEditing() const { return m_memoEditing; }
    // The device "출력[F7]" prints on: the default printer, else the PDF
    // target in <program>\DOC.
    static QString PrintFileName();

    QLabel* PanelTime = nullptr;
    QTextEdit* MemoCID = nullptr;
    QWidget* RightPanel = nullptr;
    QPlainTextEdit* MemoCall = nullptr;
    QPushButton* ButtonMemoSave = nullptr;   // "메모저장[F11]"
    QPushButton* ButtonMemoCancel = nullptr; // "메모취소"
    QWidget* PictureArea = nullptr;
    QWidget* PictureBox = nullptr;
    QPushButton* ButtonPicEdit = nullptr;   // "그림편집[F9]"
    QPushButton* ButtonPicSave = nullptr;   // "그림저장[F10]"
    QPushButton* ButtonPicCancel = nullptr; // "저장취소"
    QCheckBox* CheckBoxFit = nullptr;       // "화면크기에 맞춤"
    QPushButton* ButtonInfo = nullptr;      // "고객정보[F3]" / "신규고객[F3]"
    QPushButton* ButtonClose = nullptr;     // "닫기[Esc]"
    QPushButton* ButtonPrint = nullptr;     // "출력[F7]"
    QCheckBox* CheckBoxInfo = nullptr;      // "고객정보"
    QCheckBox* CheckBoxTime = nullptr;      // "현재시간"
    QCheckBox* CheckBoxAddr = nullptr;      // "고객주소"
    QCheckBox* CheckBoxPic = nullptr;       // "그림보여주기"
    QCheckBox* CheckBoxHide = nullptr;      // "우측화면감추기"
    QTimer* Timer1 = nullptr;

  protected:
    void FormShow() override;
    void FormClose() override;
    bool eventFilter(QObject* obj, QEvent* e) override;
    bool event(QEvent* e) override;

  private:
    void readState();
    void writeState();
    void applyClock();
    void tick();
    void setMemoEditing(bool on);
    void loadMemo();
    void takeEditedPicture();

    QString m_header;
    QString m_info;
    QString m_pictureNo;
    std::unique_ptr<TOwnerPicture> m_picture;
    QImage m_shown;
    bool m_memoEditing = false;
};

} // namespace qb::callerid
