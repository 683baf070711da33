/*
 * Shows one caller at a time: the text in the centre is rebuilt from the fields ShowCaller stores,
 * and the memo and picture beside it are fetched through hooks and the owner number. ShowCaller
 * fills the fields, shows the window, then runs ComposeCallerText, which ends in loadMemo, and
 * ShowPicture. FormShow and FormClose read and write the window's settings in the ini file. Two
 * flags steer the rest: m_memoEditing says whether the memo is being typed into, and an enabled
 * ButtonPicSave says that a picture is out with the editor, which makes tick and event poll for
 * its changes.
 */
#include "callerid/windows/TFormZNCallerBig.h"

#include "callerid/windows/CallerWorkWindows.h"
#include "core/kit/xErrorHandler.h"
#include "core/kit/xFontChange.h"
#include "core/kit/xMessage.h"
#include "core/kit/xPictureBox.h"
#include "core/kit/xWindowState.h"
#include "core/report/xPrtCanvas.h"
#include "core/report/xPrtPageSetUpState.h"
#include "core/module/xModule.h"
#include "core/requests/xOwnerPictures.h"
#include "platform/fs/paths.h"
#include "platform/ini/inifile.h"
#include "platform/seams/clock.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace qb::callerid {

namespace {

const QString kBigSection = QStringLiteral("BIG");
const QString kBigDefaultFont = QStringLiteral("굴림체");

// The header declares PictureBox as a plain QWidget, so its own members are reached through this
// cast. It holds because the constructor stores a TxPictureBox there, and whoever replaces that
// widget must keep the type.
kit::TxPictureBox* pictureBoxOf(QWidget* w) {
    return static_cast<kit::TxPictureBox*>(w);
}

// Makes the folder on each call, for reading as well as writing, so writeState finds it in place
// on a first run.
QString bigIniFile() {
    paths::makeDir(xDataLogDir());
    return xDataLogFile(QStringLiteral("ZNCALLER.INI"));
}

QString clockText() {
    return qb::Clock::now().toString(QStringLiteral("yyyy.MM.dd   HH:mm:ss"));
}

// Changes the background of a text field and nothing else: the palette is copied from the widget
// first, so its text colour survives.
void setBigBase(QWidget* w, const QColor& c) {
    QPalette p = w->palette();
    p.setColor(QPalette::Base, c);
    w->setPalette(p);
}

QCheckBox* bigCheckBox(QWidget* parent, const char* name, const QString& caption) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

} // namespace

TFormZNCallerBig::TFormZNCallerBig(QWidget* parent) : TxForm(parent) {
    setObjectName(QStringLiteral("FormZNCallerBig"));
    setWindowTitle(QStringLiteral(" 마우스 우측버튼을 클릭하면 글씨크기를 변경할 수 있습니다"));
    setModal(false);
    setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    PanelTime = new QLabel(this);
    PanelTime->setObjectName(QStringLiteral("PanelTime"));
    PanelTime->setAlignment(Qt::AlignCenter);
    PanelTime->setFrameShape(QFrame::Panel);
    PanelTime->installEventFilter(this);

    MemoCID = new QTextEdit(this);
    MemoCID->setObjectName(QStringLiteral("MemoCID"));
    MemoCID->setReadOnly(true);
    MemoCID->setLineWrapMode(QTextEdit::WidgetWidth);
    MemoCID->setWordWrapMode(QTextOption::WordWrap);
    MemoCID->installEventFilter(this);
    // Mouse events of a QTextEdit arrive at its viewport, while keys arrive at the edit itself, so
    // both need the filter: one for the right click, the other for Enter and Esc.
    MemoCID->viewport()->installEventFilter(this);
    QPalette blue = MemoCID->palette();
    blue.setColor(QPalette::Text, Qt::blue);
    MemoCID->setPalette(blue);

    RightPanel = new QWidget(this);
    RightPanel->setObjectName(QStringLiteral("PanelRight"));
    MemoCall = new QPlainTextEdit(RightPanel);
    MemoCall->setObjectName(QStringLiteral("MemoCall"));
    MemoCall->installEventFilter(this);
    ButtonMemoSave = newButton("ButtonMemoSave", QStringLiteral("메모저장[F11]"));
    ButtonMemoCancel = newButton("ButtonMemoCancel", QStringLiteral("메모취소"));
    PictureArea = new QWidget(RightPanel);
    PictureArea->setObjectName(QStringLiteral("PanelPicture"));
    auto* box = new kit::TxPictureBox(PictureArea);
    box->setObjectName(QStringLiteral("OleContainerImage"));
    // The box paints through this pointer. Assigning a new image to m_shown is enough to change
    // what it shows, followed by update() to repaint.
    box->picture = &m_shown;
    PictureBox = box;
    ButtonPicEdit = newButton("ButtonPicEdit", QStringLiteral("그림편집[F9]"), QStringLiteral("그림판으로 편집합니다."));
    ButtonPicSave = newButton("ButtonPicSave", QStringLiteral("그림저장[F10]"));
    ButtonPicCancel = newButton("ButtonPicCancel", QStringLiteral("저장취소"));
    CheckBoxFit = bigCheckBox(PictureArea, "CheckBoxFit", QStringLiteral("화면크기에 맞춤"));
    CheckBoxFit->setChecked(true);

    ButtonInfo = newButton("ButtonInfo", QStringLiteral("고객정보[F3]"),
                           QStringLiteral("해당 고객번호의 고객정보로 이동합니다."));
    ButtonClose = newButton("ButtonClose", QStringLiteral("닫기[Esc]"));
    ButtonPrint = newButton("ButtonPrint", QStringLiteral("출력[F7]"), QStringLiteral("화면의 내용을 프린터로 출력합니다."));
    CheckBoxInfo = bigCheckBox(this, "CheckBoxInfo", QStringLiteral("고객정보"));
    CheckBoxTime = bigCheckBox(this, "CheckBoxTime", QStringLiteral("현재시간"));
    CheckBoxAddr = bigCheckBox(this, "CheckBoxAddr", QStringLiteral("고객주소"));
    CheckBoxPic = bigCheckBox(this, "CheckBoxPic", QStringLiteral("그림보여주기"));
    CheckBoxHide = bigCheckBox(this, "CheckBoxHide", QStringLiteral("우측화면감추기"));

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, [this] { tick(); });

    // Layout: clock on top; caller text | memo and picture; the bottom bar.
    auto* memoButtons = new QHBoxLayout;
    memoButtons->addWidget(ButtonMemoSave);
    memoButtons->addWidget(ButtonMemoCancel);
    memoButtons->addStretch(1);
    auto* picButtons = new QHBoxLayout;
    picButtons->addWidget(ButtonPicEdit);
    picButtons->addWidget(ButtonPicSave);
    picButtons->addWidget(ButtonPicCancel);
    picButtons->addStretch(1);
    picButtons->addWidget(CheckBoxFit);
    auto* pictureLayout = new QVBoxLayout(PictureArea);
    pictureLayout->setContentsMargins(0, 0, 0, 0);
    pictureLayout->addWidget(PictureBox, 1);
    pictureLayout->addLayout(picButtons);
    auto* right = new QVBoxLayout(RightPanel);
    right->setContentsMargins(0, 0, 0, 0);
    right->addLayout(memoButtons);
    right->addWidget(MemoCall, 1);
    right->addWidget(PictureArea);
    auto* centre = new QHBoxLayout;
    centre->addWidget(MemoCID, 1);
    centre->addWidget(RightPanel);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(ButtonInfo);
    bottom->addWidget(ButtonClose);
    bottom->addWidget(ButtonPrint);
    for (QCheckBox* c : {CheckBoxInfo, CheckBoxTime, CheckBoxAddr, CheckBoxPic, CheckBoxHide})
        bottom->addWidget(c);
    bottom->addStretch(1);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(2, 2, 2, 2);
    l->addWidget(PanelTime);
    l->addLayout(centre, 1);
    l->addLayout(bottom);
    // The window takes the size [BIG] gives it, also one smaller than its controls want.
    l->setSizeConstraint(QLayout::SetNoConstraint);
    // RightWidth is 521, above the 500 that ShowPicture asks for before it shows the picture area.
    // Lowering it below 500 would keep pictures hidden.
    RightPanel->setFixedWidth(RightWidth);
    PictureArea->setFixedHeight(0);
    PictureArea->hide();
    resize(800, 600);

    onClick(ButtonInfo, [this] { InfoClick(); });
    onClick(ButtonClose, [this] { close(); });
    onClick(ButtonPrint, [this] { PrintClick(); });
    onClick(ButtonMemoSave, [this] { MemoSaveClick(); });
    onClick(ButtonMemoCancel, [this] { MemoCancelClick(); });
    onClick(ButtonPicEdit, [this] { PictureEditClick(); });
    onClick(ButtonPicSave, [this] { PictureSaveClick(); });
    onClick(ButtonPicCancel, [this] { PictureCancelClick(); });
    onClick(CheckBoxInfo, [this] { ComposeCallerText(); });
    onClick(CheckBoxAddr, [this] { ComposeCallerText(); });
    onClick(CheckBoxPic, [this] { ShowPicture(); });
    onClick(CheckBoxHide, [this] { ShowPicture(); });
    onClick(CheckBoxTime, [this] { applyClock(); });
    // Listens to toggled rather than a click, so the scaling also follows when ShowPicture sets
    // the box from the picture's own setting.
    connect(CheckBoxFit, &QCheckBox::toggled, this, [this](bool on) {
        pictureBoxOf(PictureBox)->fitted = on;
        PictureBox->update();
    });
    // Keys act only through enabled buttons: F3 opens the record, or saves
    // the memo while the record button is off.
    bindKey(Qt::Key_F3, ButtonInfo);
    bindKey(Qt::Key_F3, ButtonMemoSave);
    bindKey(Qt::Key_F11, ButtonMemoSave);
    bindKey(Qt::Key_F7, ButtonPrint);
    bindKey(Qt::Key_F9, ButtonPicEdit);
    bindKey(Qt::Key_F10, ButtonPicSave);
    bindKey(Qt::Key_Escape, ButtonClose);

    // Everything that depends on a caller starts off. ShowCaller, ShowPicture and setMemoEditing
    // switch it on when there is something to act on.
    ButtonInfo->setEnabled(false);
    ButtonMemoSave->setEnabled(false);
    ButtonMemoCancel->setEnabled(false);
    ButtonPicEdit->setEnabled(false);
    ButtonPicSave->setEnabled(false);
    ButtonPicCancel->setEnabled(false);
    MemoCall->setReadOnly(true);
}

TFormZNCallerBig::~TFormZNCallerBig() = default;

// ---------------------------------------------------------------- show and close

void TFormZNCallerBig::FormShow() {
    PanelTime->setText(clockText());
    readState();
    // Showing the window again while a memo is being typed must not paint it as closed, so the
    // form colour is set only outside editing.
    if (!m_memoEditing) setBigBase(MemoCall, kit::toQColor(formColor()));
    applyClock();
}

void TFormZNCallerBig::FormClose() {
    Timer1->stop();
    writeState();
}

// A missing key reads as "N", so on a first run the four boxes are off. CheckBoxHide is neither
// read nor written here or in writeState, so its setting lasts as long as the window object.
void TFormZNCallerBig::readState() {
    const IniFile ini(bigIniFile());
    const auto flag = [&ini](const char* key) {
        return ini.readString(kBigSection, QString::fromLatin1(key), QStringLiteral("N")) == QLatin1String("Y");
    };
    CheckBoxInfo->setChecked(flag("INF"));
    CheckBoxAddr->setChecked(flag("ADR"));
    CheckBoxTime->setChecked(flag("TIM"));
    CheckBoxPic->setChecked(flag("PIC"));
    const auto font = [&ini](QWidget* w, const char* name, const char* size, int defSize) {
        QFont f = w->font();
        f.setFamily(ini.readString(kBigSection, QString::fromLatin1(name), kBigDefaultFont));
        // QFont takes only point sizes above zero, so a stored 0 or negative number becomes 1.
        // Bold is fixed and not stored.
        f.setPointSize(std::max(1, ini.readInteger(kBigSection, QString::fromLatin1(size), defSize)));
        f.setBold(true);
        w->setFont(f);
    };
    font(PanelTime, "FNameTop", "FSizeTop", 28);
    font(MemoCID, "FNameCenter", "FSizeCenter", 36);
    const QRect wanted(ini.readInteger(kBigSection, QStringLiteral("FormLeft"), 10),
                       ini.readInteger(kBigSection, QStringLiteral("FormTop"), 10),
                       ini.readInteger(kBigSection, QStringLiteral("FormWidth"), 800),
                       ini.readInteger(kBigSection, QStringLiteral("FormHeight"), 600));
    // Left and top are the window's outer corner, title bar included; a place
    // saved on a wider screen (the section is shared) is pulled onto this one.
    resize(std::max(wanted.width(), 1), std::max(wanted.height(), 1));
    kit::moveFrame(this, wanted.topLeft());
    kit::keepOnScreen(this);
}

// The place saved is the outer frame's corner, the size is the inner area's, matching moveFrame
// and resize in readState. Saving the frame's size instead would make the window grow by its title
// bar and borders on each close and show.
void TFormZNCallerBig::writeState() {
    IniFile ini(bigIniFile());
    const auto yn = [](const QCheckBox* c) { return c->isChecked() ? QStringLiteral("Y") : QStringLiteral("N"); };
    const QRect g = geometry();
    ini.writeString(kBigSection, QStringLiteral("INF"), yn(CheckBoxInfo));
    ini.writeString(kBigSection, QStringLiteral("ADR"), yn(CheckBoxAddr));
    ini.writeString(kBigSection, QStringLiteral("TIM"), yn(CheckBoxTime));
    ini.writeString(kBigSection, QStringLiteral("PIC"), yn(CheckBoxPic));
    ini.writeString(kBigSection, QStringLiteral("FNameTop"), PanelTime->font().family());
    ini.writeInteger(kBigSection, QStringLiteral("FSizeTop"), PanelTime->font().pointSize());
    ini.writeString(kBigSection, QStringLiteral("FNameCenter"), MemoCID->font().family());
    ini.writeInteger(kBigSection, QStringLiteral("FSizeCenter"), MemoCID->font().pointSize());
    const QPoint at = kit::framePosition(this);
    ini.writeInteger(kBigSection, QStringLiteral("FormTop"), at.y());
    ini.writeInteger(kBigSection, QStringLiteral("FormLeft"), at.x());
    ini.writeInteger(kBigSection, QStringLiteral("FormHeight"), g.height());
    ini.writeInteger(kBigSection, QStringLiteral("FormWidth"), g.width());
}

// The strip is squeezed to height 0 as well as hidden. The timer runs only while the clock shows,
// so without it tick does not poll for an edited picture either, and event does that alone.
void TFormZNCallerBig::applyClock() {
    const bool on = CheckBoxTime->isChecked();
    PanelTime->setFixedHeight(on ? ClockHeight : 0);
    PanelTime->setVisible(on);
    if (on) {
        PanelTime->setText(clockText());
        Timer1->start();
    } else {
        Timer1->stop();
    }
}

void TFormZNCallerBig::tick() {
    PanelTime->setText(clockText());
    // A picture handed to the editor comes back as the editor saves it.
    if (ButtonPicSave->isEnabled()) takeEditedPicture();
}

// ---------------------------------------------------------------- the caller

void TFormZNCallerBig::ShowCaller(const TCallerPopupArgs& a) {
    Phone = a.Phone;
    Address = a.Address;
    OwnerNo = a.OwnerNo;
    OwnerKind = a.OwnerKind;
    Line = a.Line;
    CidKey = a.CidKey;
    MemoAtTop = a.MemoAtTop;
    OnOpenRecord = a.OnOpenRecord;
    OnNewRecord = a.OnNewRecord;
    OnLoadMemo = a.OnLoadMemo;
    OnSaveMemo = a.OnSaveMemo;
    ShowCallerWindow(this);
    ShowCaller(a.Number, a.Info);
}

// The order of the labels decides, not their place in the text, and the first one present ends the
// search even if nothing follows it. All colons in the rest of the line go, not just the one after
// the label: ": 12:30" gives "1230".
QString TFormZNCallerBig::TakeLabel(const QString& info, const QStringList& labels) {
    for (const QString& label : labels) {
        const int at = int(info.indexOf(label));
        if (at < 0) continue;
        QString rest = info.mid(at + label.size());
        const int end = int(rest.indexOf(QRegularExpression(QStringLiteral("[\r\n]"))));
        if (end >= 0) rest.truncate(end);
        rest.remove(QLatin1Char(':'));
        return rest.trimmed();
    }
    return QString();
}

// The labels must match the info text letter for letter, with the spaces inside them.
QString TFormZNCallerBig::CallerName(const QString& info) {
    return TakeLabel(info, {QStringLiteral("고객성명"), QStringLiteral("업 체 명"), QStringLiteral("고 객 명")});
}

void TFormZNCallerBig::ShowCaller(const QString& phoneText, const QString& infoText) {
    m_info = TakeLabel(infoText, {QStringLiteral("고객정보")});
    // The line break is there even when no name is found, and ComposeCallerText uses it to tell
    // where the number ends.
    m_header = phoneText.trimmed() + QLatin1Char('\n') + CallerName(infoText);
    ComposeCallerText();
    ShowPicture();
    const bool owner = !xIsBlank(OwnerNo);
    ButtonInfo->setText(owner ? QStringLiteral("고객정보[F3]") : QStringLiteral("신규고객[F3]"));
    // The button opens the record of a known owner or starts a new one, and stays off when the
    // hook for that case is not set.
    ButtonInfo->setEnabled(owner ? bool(OnOpenRecord) : bool(OnNewRecord));
}

// Rebuilds the whole text from m_header, m_info and Address, so a ticked box can call it again at
// any time. It also reloads the memo, which ends an edit in progress.
void TFormZNCallerBig::ComposeCallerText() {
    // A number breaks only after its separators: a zero-width break there,
    // and no break inside a group of digits.
    QString text = m_header;
    const qsizetype numberEnd = text.indexOf(QLatin1Char('\n'));
    // Runs backwards so that an insertion does not shift the positions still to be visited. For
    // "010-1234" the loop starts at index 7, finds the hyphen at 3 and puts the break at 4. The
    // name after the line break is left alone.
    for (qsizetype i = (numberEnd < 0 ? text.size() : numberEnd) - 1; i >= 0; --i)
        if (text[i] == QLatin1Char('-') || text[i] == QLatin1Char(' ')) text.insert(i + 1, QChar(0x200B));
    if (CheckBoxInfo->isChecked()) text += QLatin1Char('\n') + m_info;
    // Without the address an empty line goes on top instead, so the number of lines stays the
    // same. It must be added after the loop above, which would otherwise take that first line
    // break for the end of the number and mark nothing.
    if (CheckBoxAddr->isChecked())
        text += QLatin1Char('\n') + Address.trimmed();
    else
        text.prepend(QLatin1Char('\n'));
    MemoCID->setPlainText(text);
    // setPlainText makes a new paragraph of each line, so the centring has to be applied to the
    // whole document afterwards.
    QTextCursor all(MemoCID->document());
    all.select(QTextCursor::Document);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    all.mergeBlockFormat(centred);
    loadMemo();
}

// Puts the stored memo back and leaves editing, whatever was typed. MemoCancelClick relies on
// this.
void TFormZNCallerBig::loadMemo() {
    setMemoEditing(false);
    // Only an owner has a memo file: an unregistered caller's memo stays empty and shut.
    const bool owner = !xIsBlank(OwnerNo);
    // Read-only is also what stops eventFilter from entering editing. A memo that can be loaded
    // but not saved is therefore shown, yet cannot be typed into.
    MemoCall->setReadOnly(!owner || !OnLoadMemo || !OnSaveMemo);
    // The number is trimmed and padded on the left to ten characters, as in MemoSaveClick, so
    // loading and saving use the same key.
    if (owner && OnLoadMemo)
        OnLoadMemo(MemoCall, xPadLeft(xTrim(OwnerNo), 10), OwnerKind);
    else
        MemoCall->clear();
}

// The flag, the white background and the two buttons change together here, so change the flag
// through this method. Read-only is a separate matter, set by loadMemo.
void TFormZNCallerBig::setMemoEditing(bool on) {
    m_memoEditing = on;
    setBigBase(MemoCall, on ? QColor(Qt::white) : kit::toQColor(formColor()));
    ButtonMemoSave->setEnabled(on);
    ButtonMemoCancel->setEnabled(on);
}

// ---------------------------------------------------------------- picture

void TFormZNCallerBig::ShowPicture() {
    // Starts from nothing on each call: it sizes the right side, drops the previous picture and
    // then looks for the owner's. It serves a new caller, a ticked box and a cancelled edit alike.
    RightPanel->setFixedWidth(CheckBoxHide->isChecked() ? 0 : RightWidth);
    RightPanel->setVisible(!CheckBoxHide->isChecked());
    // setFixedWidth changes the maximum width at once, whereas width() follows only when the
    // layout runs. So this reads 521 or 0, the value just set.
    const bool wide = RightPanel->maximumWidth() >= 500;
    // Without the picture window's opener there are no pictures to show.
    const bool area = wide && CheckBoxPic->isChecked() && xOwnerPicturesReady();
    PictureArea->setFixedHeight(area ? PictureHeight : 0);
    PictureArea->setVisible(area);
    // The old picture is let go before the search, so a caller without one cannot be left with the
    // last caller's image.
    m_picture.reset();
    m_pictureNo.clear();
    m_shown = QImage();
    const QString no = xTrim(OwnerNo);
    if (area && !no.isEmpty()) {
        // A company has one possible name, "C" and the number. Others are tried under the bare
        // number and then with "P": for 123 that is "123", then "P123", and the first that opens
        // is kept.
        if (OwnerKind == QLatin1String("C")) {
            m_pictureNo = QLatin1Char('C') + no;
            m_picture = xOpenOwnerPicture(m_pictureNo);
        } else {
            for (const QString& candidate : {no, QLatin1Char('P') + no}) {
                m_picture = xOpenOwnerPicture(candidate);
                if (m_picture) {
                    m_pictureNo = candidate;
                    break;
                }
            }
        }
    }
    if (m_picture) {
        m_shown = m_picture->Picture();
        CheckBoxFit->setChecked(m_picture->Fitted());
        // toggled is not sent when the box already had this value, so the scaling is also set
        // directly.
        pictureBoxOf(PictureBox)->fitted = CheckBoxFit->isChecked();
        PictureBox->show();
    } else {
        // In the company case the name was set before the attempt to open, so a failed one must
        // clear it again.
        m_pictureNo.clear();
        PictureBox->hide();
    }
    PictureBox->update();
    ButtonPicEdit->setEnabled(m_picture != nullptr);
    // Turning the save button off also stops tick and event from polling, which ends the edit as
    // far as this window is concerned.
    ButtonPicSave->setEnabled(false);
    ButtonPicCancel->setEnabled(false);
}

// May run every second, so it compares the pixels first and repaints only when the editor has
// changed something.
void TFormZNCallerBig::takeEditedPicture() {
    if (!m_picture) return;
    const QImage picture = m_picture->Picture();
    if (picture == m_shown) return;
    m_shown = picture;
    PictureBox->update();
}

void TFormZNCallerBig::PictureEditClick() {
    if (!m_picture) return;
    PictureBox->show();
    m_picture->Edit();
    // From here on tick and the window's activation pick up what the editor does, until a save, a
    // cancel or another call of ShowPicture.
    ButtonPicSave->setEnabled(true);
    ButtonPicCancel->setEnabled(true);
}

void TFormZNCallerBig::PictureSaveClick() {
    if (!m_picture) return;
    // Fetches the editor's latest state first, so that the window shows what is being saved. If
    // Save fails, both buttons stay on and the user can try again.
    takeEditedPicture();
    if (!m_picture->Save()) return;
    ButtonPicSave->setEnabled(false);
    ButtonPicCancel->setEnabled(false);
}

void TFormZNCallerBig::PictureCancelClick() {
    // Reloading comes before ShowPicture, which then opens the picture anew and turns both buttons
    // off.
    if (m_picture) m_picture->Reload();
    ShowPicture();
}

// ---------------------------------------------------------------- memo

void TFormZNCallerBig::MemoSaveClick() {
    if (xIsBlank(OwnerNo)) return;
    // Editing ends only after the hook has returned, and OnMemoSaved hears of the text after that.
    // If the hook throws, the memo stays open with its text.
    if (OnSaveMemo) OnSaveMemo(MemoCall, xPadLeft(xTrim(OwnerNo), 10), OwnerKind);
    setMemoEditing(false);
    if (OnMemoSaved) OnMemoSaved(MemoCall->toPlainText());
}

void TFormZNCallerBig::MemoCancelClick() {
    loadMemo();
}

// Watches the memo, the caller text and the clock. The events that start an edit are not
// swallowed: they go on to the base class and the memo, so the first key typed is not lost.
bool TFormZNCallerBig::eventFilter(QObject* obj, QEvent* e) {
    if (obj == MemoCall && !m_memoEditing && !MemoCall->isReadOnly()) {
        if (e->type() == QEvent::FocusIn) {
            setMemoEditing(true);
            // A new empty line to type on: above a first line that holds text, or at the end.
            QTextCursor cursor(MemoCall->document());
            if (MemoAtTop) {
                if (!MemoCall->document()->firstBlock().text().trimmed().isEmpty()) {
                    // Inserting leaves the cursor behind the line break, on the old first line, so
                    // it has to go back to the start. "abc" becomes an empty line above "abc" with
                    // the caret on the empty one. A blank first line is used as it is.
                    cursor.insertText(QStringLiteral("\n"));
                    cursor.movePosition(QTextCursor::Start);
                }
            } else {
                cursor.movePosition(QTextCursor::End);
                cursor.insertText(QStringLiteral("\n"));
            }
            MemoCall->setTextCursor(cursor);
        } else if (e->type() == QEvent::KeyPress) {
            setMemoEditing(true);
        }
    }
    // Saving turns the button off, so if F11 has already saved on its way here, the release does
    // not save again.
    if (obj == MemoCall && e->type() == QEvent::KeyRelease && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F11 &&
        ButtonMemoSave->isEnabled()) {
        press(ButtonMemoSave);
        return true;
    }
    if (obj == MemoCID && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
            close();
            return true;
        }
    }
    if ((obj == PanelTime || obj == MemoCID || obj == MemoCID->viewport()) && e->type() == QEvent::ContextMenu) {
        // The dialog opens after this event is finished, rather than running its own loop inside
        // the filter. A right click on the viewport is meant for MemoCID, whose font is the one to
        // change. Returning true keeps the text field's standard menu away.
        QTimer::singleShot(0, this, [this, target = obj == PanelTime ? static_cast<QWidget*>(PanelTime)
                                                                      : static_cast<QWidget*>(MemoCID)] {
            kit::guarded([&] { ChangeFont(target); });
        });
        return true;
    }
    return TxForm::eventFilter(obj, e);
}

// Coming back from the editor activates this window, so the picture is refreshed at that moment
// even when the clock, and with it the timer, is off. The event type is tested first because the
// button does not exist yet early in the constructor.
bool TFormZNCallerBig::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate && ButtonPicSave->isEnabled()) takeEditedPicture();
    return TxForm::event(e);
}

void TFormZNCallerBig::ChangeFont(QWidget* target) {
    TFormFontChange dialog(this);
    dialog.SampleText = target == PanelTime ? qb::Clock::today().toString(QStringLiteral("yyyy.MM.dd"))
                                            : QStringLiteral("홍길동");
    dialog.FontName = target->font().family();
    dialog.FontSize = QString::number(target->font().pointSize());
    if (dialog.exec() != TFormFontChange::ResultOK) return;
    // Starts from the widget's present font, so bold is kept. The choice reaches the ini file when
    // FormClose calls writeState.
    QFont f = target->font();
    f.setFamily(dialog.ComboBoxFName->currentText());
    f.setPointSize(std::max(1, dialog.SpinEditFSize->value()));
    target->setFont(f);
}

// ---------------------------------------------------------------- record and print

void TFormZNCallerBig::InfoClick() {
    // A known owner is opened by the padded number, the form loadMemo uses too. An unregistered
    // caller has no number to pass, so the phone goes to OnNewRecord instead. Line and CidKey go
    // along in both cases.
    if (!xIsBlank(OwnerNo)) {
        if (!OnOpenRecord) return;
        TOpenRecordArgs a;
        a.Number = xPadLeft(xTrim(OwnerNo), 10);
        a.Kind = OwnerKind;
        a.Line = Line;
        a.CidKey = CidKey;
        OnOpenRecord(nullptr, a);
    } else if (OnNewRecord) {
        OnNewRecord(Phone, Line, CidKey);
    }
}

QString TFormZNCallerBig::PrintFileName() {
    return paths::join(paths::join(xProgramDir(), QStringLiteral("DOC")), QStringLiteral("ZNCALLERBIG.PDF"));
}

void TFormZNCallerBig::PrintClick() {
    // The memo is printed white, as it is typed into.
    const QPalette memoPalette = MemoCall->palette();
    setBigBase(MemoCall, Qt::white);
    // grab draws the window at once, so the memo's own colours can be put back on the next line.
    const QImage image = grab().toImage();
    MemoCall->setPalette(memoPalette);
    // The image is on the clipboard before a printer is looked for, so it is there even if
    // printing stops below.
    QApplication::clipboard()->setImage(image);

    report::PrtDevice device;
    const report::PrinterList installed = report::installedPrinters();
    // The default printer counts only if it is in the installed list, otherwise the first one is
    // taken. With none installed the name stays empty, which selects the PDF file.
    device.printerName = installed.names.contains(installed.defaultName) ? installed.defaultName
                         : installed.names.isEmpty()                    ? QString()
                                                                        : installed.names.first();
    if (device.printerName.isEmpty()) {
        device.pdf = true;
        paths::makeDir(QFileInfo(PrintFileName()).absolutePath());
        device.pdfFileName = paths::native(PrintFileName());
    }
    device.landscape = true;
    std::unique_ptr<report::PrtCanvas> canvas = report::makeCanvas(device);
    if (!canvas || !canvas->beginDoc(windowTitle().trimmed())) {
        xMessage(QStringLiteral("Quick Report에서 프린터를 필요로 합니다"));
        return;
    }
    // The image stretched over the page, its proportions kept.
    const report::PrtPage page = report::printerPage(device);
    const double dpi = canvas->dotsPerInch();
    // Converts the page from printer dots to canvas dots by way of inches: 3300 dots at 300 dpi
    // are 11 inches, or 792 on a canvas of 72 dpi. If the printer reports no resolution, 11 by 8
    // inches are assumed, which also avoids a division by zero.
    const double width = page.dpiX > 0 ? double(page.widthDots) / page.dpiX * dpi : 11 * dpi;
    const double height = page.dpiY > 0 ? double(page.heightDots) / page.dpiY * dpi : 8 * dpi;
    if (!image.isNull()) {
        // The tighter side decides: an 800 by 600 image on a page of 792 by 576 is scaled by 0.96
        // to 768 by 576, and placed in the top left corner.
        const QSizeF size = QSizeF(image.size()).scaled(QSizeF(width, height), Qt::KeepAspectRatio);
        canvas->drawImage(QRectF(QPointF(0, 0), size), image);
    }
    canvas->endDoc();
}

} // namespace qb::callerid
