/*
 * Runs the text-message window the gateways share: m_traits says which controls and checks apply,
 * and m_link talks to the service. Showing the window tries a login, asks the balance and restores
 * the kept message. A send goes from SpeedButtonSendOKClick, through a login where the traits ask
 * for one, to CheckAndSend, which builds a TSmsMessage and hands it to SendOne or SendGroup. The
 * receiver box's text decides which; Receivers, Count, DupCount and SkipCount describe the group.
 * A group's list rows and Receivers share their index. m_outcome carries the result back to
 * AutoSendNow.
 */
#include "outreach/messages/TFormZNSmsCall.h"

#include "core/kit/xEdit.h"
#include "core/kit/xErrorHandler.h"
#include "core/kit/xFileDialog.h"
#include "core/kit/xLauncher.h"
#include "core/kit/xMessage.h"
#include "core/kit/xProgressTerm.h"
#include "core/kit/xWaitCursor.h"
#include "core/tables/DataSet.h"
#include "core/tables/uLibZN.h"
#include "core/module/xModule.h"
#include "core/module/xModuleFiles.h"
#include "core/module/xModuleShell.h"
#include "outreach/messages/TFormZNSMSExcel.h"
#include "outreach/messages/TFormZNSMSMessage.h"
#include "platform/ini/inifile.h"
#include "platform/seams/clock.h"
#include "platform/text/cp949.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSet>
#include <QStackedWidget>
#include <QTextCursor>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace qb::outreach {

using qb::kit::guard;
using qb::kit::guarded;

// The position ties the symbols to the window: entry i is shown in xEditS[i], and SymbolClick
// looks it up by the same index. The 24 entries fill three rows of eight.
const std::array<const char*, 24> kSmsSymbols = {"→", "☎", "▲", "★", "◀", "●", "▶", "◆", "♣", "※", "☏", "△",
                                                 "☆", "◁", "○", "▷", "◇", "♧", "♡", "♥", "◎", "◈", "♪", "♬"};

QString TSmsOutcome::Result() const {
    // The worst answer wins: one unknown receiver makes the whole send unknown, and 40 sent with 2
    // failed counts as failed. Three zeros, as after a check that stopped the send, give "not
    // sent".
    if (Unknown > 0) return TxSMS::unknown();
    if (Failed > 0) return TxSMS::failed();
    if (Sent > 0) return TxSMS::sent();
    return TxSMS::notSent();
}

namespace {

// This text at the start of the receiver box is what makes a send a group send: GroupBoxText
// writes it and isGroupSend looks for it.
const QString kGroupPrefix = QStringLiteral("단체발송");
const QString kPicture = QStringLiteral("사진첨부");
// The "(1)" is more than a caption: pictureAttached searches the label for it, so it must stay
// here and must not appear in kPicture.
const QString kPictureAttached = QStringLiteral("사진첨부(1)");
const QString kMessageFile = QStringLiteral("ZNSMSMSG.INI");
const QString kMessageText = QStringLiteral("ZNSMSMSG.TXT");
constexpr int kKeptLines = 250; // SENDMESS000 .. SENDMESS249
constexpr int kSmsBytes = 90;   // what one SMS holds on the gateways that check it

QLabel* caption(const QString& text, QWidget* parent) {
    return new QLabel(text, parent);
}

QPushButton* button(const QString& text, const char* name, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    // A push button in a dialog is auto default otherwise, and Enter in an edit box could then
    // press it, the send button included.
    b->setAutoDefault(false);
    return b;
}

QLabel* figure(const char* name, QWidget* parent) {
    auto* l = new QLabel(QStringLiteral("0"), parent);
    l->setObjectName(QLatin1String(name));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setMinimumWidth(70);
    return l;
}

// A label that acts when clicked (the PACK and picture labels).
QLabel* clickLabel(const QString& text, const char* name, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Raised);
    l->setAlignment(Qt::AlignCenter);
    l->setCursor(Qt::PointingHandCursor);
    l->setMinimumWidth(64);
    return l;
}

// The lines of a text with Windows line ends; a last line end is no line.
QStringList linesOf(const QString& text) {
    if (text.isEmpty()) return {};
    // The text "a", line end, "b", line end splits into three parts with an empty last one and
    // gives two lines. A text of a single line end gives one empty line.
    QStringList lines = text.split(QStringLiteral("\r\n"));
    if (lines.size() > 1 && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

// The first character CP949 cannot carry; empty when there is none.
QString unsendable(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        // ASCII is passed over first, because a real question mark also encodes to "?" and would
        // be taken for a character that cannot be sent.
        if (text[i].unicode() < 0x80) continue;
        // A surrogate pair is tested and returned whole, as two units; one half alone is no
        // character and could not be shown in the note.
        const qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString ch = text.mid(i, n);
        if (cp949::encode(ch) == "?") return ch;
        i += n - 1;
    }
    return QString();
}

} // namespace

TFormZNSmsCall::TFormZNSmsCall(const TSmsGatewayTraits& traits, std::unique_ptr<TSmsGatewayLink> link,
                               QWidget* parent)
    : TxForm(parent), m_traits(traits), m_link(std::move(link)) {
    setObjectName(traits.ClassName.mid(1));
    setWindowTitle(traits.Caption);
    // A tool window of the run that stays above the other windows.
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The order is fixed: the layout and the bindings use the controls that buildControls makes.
    buildControls();
    layoutControls();
    bindControls();
}

TFormZNSmsCall::~TFormZNSmsCall() = default;

// ---------------------------------------------------------------- building

void TFormZNSmsCall::buildControls() {
    // Controls that a gateway does not offer are made all the same and only hidden or disabled, so
    // the other methods can read and set them without a null test.
    const bool full = m_traits.Full;
    xEditTo = new TxEdit(this);
    xEditTo->setObjectName(QStringLiteral("xEditTo"));
    xEditFrom = new TxEdit(this);
    xEditFrom->setObjectName(QStringLiteral("xEditFrom"));
    MemoMessage = new QPlainTextEdit(this);
    MemoMessage->setObjectName(QStringLiteral("MemoMessage"));
    MemoMessage->setTabChangesFocus(true);
    LabelMessage = new QLabel(QStringLiteral("0"), this);
    LabelMessage->setObjectName(QStringLiteral("LabelMessage"));
    LabelMessage->setAlignment(Qt::AlignCenter);
    xEditHead = new TxEdit(this);
    xEditHead->setObjectName(QStringLiteral("xEditHead"));
    xEditHead->setVisible(full);

    RadioButtonSMS = new QRadioButton(QStringLiteral("SMS전송"), this);
    RadioButtonSMS->setObjectName(QStringLiteral("RadioButtonSMS"));
    RadioButtonMMS = new QRadioButton(QStringLiteral("MMS전송"), this);
    RadioButtonMMS->setObjectName(QStringLiteral("RadioButtonMMS"));
    // Radio buttons with one parent exclude each other unless they are grouped. The two groups
    // keep the kind and the time of sending apart; without them, choosing a reservation would
    // clear the choice between SMS and MMS.
    auto* kinds = new QButtonGroup(this);
    kinds->addButton(RadioButtonSMS);
    kinds->addButton(RadioButtonMMS);
    RadioButtonSMS->setChecked(true);
    RadioButtonSMS->setVisible(full);
    RadioButtonMMS->setVisible(full);
    RadioButtonS0 = new QRadioButton(QStringLiteral("즉시전송"), this);
    RadioButtonS0->setObjectName(QStringLiteral("RadioButtonS0"));
    RadioButtonS1 = new QRadioButton(QStringLiteral("예약전송"), this);
    RadioButtonS1->setObjectName(QStringLiteral("RadioButtonS1"));
    auto* when = new QButtonGroup(this);
    when->addButton(RadioButtonS0);
    when->addButton(RadioButtonS1);
    RadioButtonS0->setChecked(true);
    xEditDate = new TxEdit(this);
    xEditDate->setObjectName(QStringLiteral("xEditDate"));
    xEditDate->SetTextFormat(QStringLiteral("9999.99.99"));
    xEditTime = new TxEdit(this);
    xEditTime->setObjectName(QStringLiteral("xEditTime"));
    xEditTime->SetTextFormat(QStringLiteral("99:99"));

    LabelCost = figure("LabelCost", this);
    LabelCount = figure("LabelCount", this);
    LabelDanga = figure("LabelDanga", this);
    CheckBoxSave = new QCheckBox(QStringLiteral("문자메시지 내용을 계속 사용하도록 남겨둡니다"), this);
    CheckBoxSave->setObjectName(QStringLiteral("CheckBoxSave"));
    CheckBoxDown = new QCheckBox(QStringLiteral("메시지전송 성공 후에 창을 자동으로 닫습니다"), this);
    CheckBoxDown->setObjectName(QStringLiteral("CheckBoxDown"));
    CheckBoxDupe = new QCheckBox(QStringLiteral("단체발송목록에서 중복된 전화번호는 제외합니다"), this);
    CheckBoxDupe->setObjectName(QStringLiteral("CheckBoxDupe"));
    CheckBoxDupe->setVisible(m_traits.DupeCheckBox);
    GroupBoxInfo = new QGroupBox(QStringLiteral(" 전송정보 "), this);
    GroupBoxInfo->setObjectName(QStringLiteral("GroupBoxInfo"));

    ListBoxNames = new QListWidget(this);
    ListBoxNames->setObjectName(QStringLiteral("ListBoxNames"));
    ListBoxNames->setUniformItemSizes(true);
    QFont mono(QStringLiteral("NanumGothicCoding"));
    mono.setStyleHint(QFont::Monospace);
    ListBoxNames->setFont(mono);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAlignment(Qt::AlignCenter);
    PageControl1 = new QStackedWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // The order of adding fixes the page numbers that showPicture and StartUp use: 0 is the
    // receiver list, 1 the picture.
    PageControl1->addWidget(ListBoxNames);
    PageControl1->addWidget(Image1);
    StaticTextPic = clickLabel(kPicture, "StaticTextPic", this);
    StaticTextPic->setVisible(full);
    StaticTextPack = clickLabel(QStringLiteral("PACK"), "StaticTextPack", this);
    StaticTextPack->setVisible(m_traits.Pack);
    for (int i = 0; i < 24; ++i) {
        auto* box = new QLineEdit(QString::fromUtf8(kSmsSymbols[size_t(i)]), this);
        // The number in the name is one above the index and has two digits: i = 0 gives xEditS01,
        // i = 23 gives xEditS24.
        box->setObjectName(QStringLiteral("xEditS%1").arg(i + 1, 2, 10, QLatin1Char('0')));
        box->setReadOnly(true);
        box->setAlignment(Qt::AlignCenter);
        box->setFixedSize(27, 24);
        box->setFocusPolicy(Qt::NoFocus);
        box->setCursor(Qt::PointingHandCursor);
        xEditS[size_t(i)] = box;
    }

    SpeedButtonSendOK = button(QStringLiteral("전송"), "SpeedButtonSendOK", this);
    SpeedButtonSaveNo = button(QStringLiteral("취소"), "SpeedButtonSaveNo", this);
    SpeedButtonLogin = button(QStringLiteral("로 그 인"), "SpeedButtonLogin", this);
    SpeedButtonCashRefer = button(QStringLiteral("잔액조회"), "SpeedButtonCashRefer", this);
    SpeedButtonPayMent = button(QStringLiteral("잔액충전"), "SpeedButtonPayMent", this);
    SpeedButtonResult = button(QStringLiteral("전송결과조회"), "SpeedButtonResult", this);
    SpeedButtonManage = button(QStringLiteral("예약취소 및 관리메뉴"), "SpeedButtonManage", this);
    SpeedButtonLoad = button(QStringLiteral("문장가져오기"), "SpeedButtonLoad", this);
    SpeedButtonSave = button(QStringLiteral("문장저장하기"), "SpeedButtonSave", this);
    SpeedButtonExcel = button(QStringLiteral("엑셀불러오기"), "SpeedButtonExcel", this);
    SpeedButtonExcel->setVisible(full);
    SpeedButtonHelp = button(QStringLiteral("도 움 말"), "SpeedButtonHelp", this);
    SpeedButtonSystem = button(QStringLiteral("레지스터등록"), "SpeedButtonSystem", this);
    SpeedButtonSystem->setVisible(m_traits.Registration);
    SpeedButtonClose = button(QStringLiteral("닫기[Esc]"), "SpeedButtonClose", this);

    PopupNames = new QMenu(this);
    PopUpDele = PopupNames->addAction(QStringLiteral("발송대상에서 제외/제외취소"));
    PopUpDele->setObjectName(QStringLiteral("PopUpDele"));
    PopUpDele->setEnabled(full);
}

void TFormZNSmsCall::layoutControls() {
    // The message side: the box as wide as a phone's screen, its counter and
    // labels, the title, the symbols and the templates.
    auto* message = new QGroupBox(QStringLiteral(" 메시지 "), this);
    auto* m = new QGridLayout(message);
    MemoMessage->setFixedSize(230, 190);
    m->addWidget(MemoMessage, 0, 0, 1, 3);
    m->addWidget(LabelMessage, 1, 0);
    m->addWidget(StaticTextPack, 1, 1);
    m->addWidget(StaticTextPic, 1, 2);
    auto* head = new QHBoxLayout;
    auto* headCaption = caption(QStringLiteral("제  목"), message);
    headCaption->setVisible(m_traits.Full);
    head->addWidget(headCaption);
    head->addWidget(xEditHead, 1);
    m->addLayout(head, 2, 0, 1, 3);
    auto* symbols = new QGridLayout;
    symbols->setSpacing(2);
    // Eight symbols to a row: i = 10 lies in row 1, column 2.
    for (int i = 0; i < 24; ++i)
        symbols->addWidget(xEditS[size_t(i)], i / 8, i % 8);
    m->addLayout(symbols, 3, 0, 1, 3);
    auto* templates = new QHBoxLayout;
    templates->addWidget(SpeedButtonLoad);
    templates->addWidget(SpeedButtonSave);
    m->addLayout(templates, 4, 0, 1, 3);
    m->setRowStretch(5, 1);

    // The send information.
    auto* info = new QGridLayout(GroupBoxInfo);
    info->addWidget(caption(QStringLiteral("  받을사람"), GroupBoxInfo), 0, 0);
    info->addWidget(xEditTo, 0, 1, 1, 3);
    info->addWidget(caption(QStringLiteral("보내는사람"), GroupBoxInfo), 1, 0);
    info->addWidget(xEditFrom, 1, 1, 1, 3);
    info->addWidget(RadioButtonSMS, 2, 1);
    info->addWidget(RadioButtonMMS, 2, 2, 1, 2);
    info->addWidget(RadioButtonS0, 3, 1);
    info->addWidget(RadioButtonS1, 3, 2, 1, 2);
    info->addWidget(xEditDate, 4, 1, 1, 2);
    info->addWidget(xEditTime, 4, 3);
    info->addWidget(caption(QStringLiteral("현재잔액"), GroupBoxInfo), 5, 0);
    info->addWidget(LabelCost, 5, 1);
    info->addWidget(caption(m_traits.CountCaption, GroupBoxInfo), 5, 2);
    info->addWidget(LabelCount, 5, 3);
    info->addWidget(caption(m_traits.PriceCaption, GroupBoxInfo), 6, 2);
    info->addWidget(LabelDanga, 6, 3);

    // The receivers, the send and the account functions.
    auto* send = new QHBoxLayout;
    send->addWidget(SpeedButtonSendOK);
    send->addWidget(SpeedButtonSaveNo);
    send->addWidget(SpeedButtonExcel);
    auto* account = new QGridLayout;
    account->addWidget(SpeedButtonLogin, 0, 0);
    account->addWidget(SpeedButtonCashRefer, 0, 1);
    account->addWidget(SpeedButtonPayMent, 0, 2);
    account->addWidget(SpeedButtonResult, 1, 0);
    account->addWidget(SpeedButtonManage, 1, 1, 1, 2);
    account->addWidget(SpeedButtonHelp, 2, 0);
    account->addWidget(SpeedButtonSystem, 2, 1);
    account->addWidget(SpeedButtonClose, 2, 2);
    auto* right = new QVBoxLayout;
    right->addWidget(GroupBoxInfo);
    right->addWidget(PageControl1, 1);
    right->addLayout(send);
    right->addLayout(account);
    PageControl1->setMinimumSize(220, 150);

    auto* body = new QHBoxLayout;
    body->addWidget(message);
    body->addLayout(right, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addLayout(body, 1);
    // The layout gives each box a row of its own; a hidden duplicate box takes no space.
    for (QCheckBox* box : {CheckBoxSave, CheckBoxDown, CheckBoxDupe})
        layout->addWidget(box);
}

void TFormZNSmsCall::bindControls() {
    onClick(SpeedButtonSendOK, [this] { SpeedButtonSendOKClick(); });
    onClick(SpeedButtonSaveNo, [this] { SpeedButtonSaveNoClick(); });
    onClick(SpeedButtonLogin, [this] { SpeedButtonLoginClick(); });
    onClick(SpeedButtonCashRefer, [this] { SpeedButtonCashReferClick(); });
    onClick(SpeedButtonPayMent, [this] { OpenPage(TSmsPage::Payment); });
    onClick(SpeedButtonResult, [this] { OpenPage(TSmsPage::Result); });
    onClick(SpeedButtonManage, [this] { OpenPage(TSmsPage::Manage); });
    onClick(SpeedButtonLoad, [this] { SpeedButtonLoadClick(); });
    onClick(SpeedButtonSave, [this] { SpeedButtonSaveClick(); });
    onClick(SpeedButtonExcel, [this] { SpeedButtonExcelClick(); });
    onClick(SpeedButtonHelp, [this] { SpeedButtonHelpClick(); });
    onClick(SpeedButtonSystem, [this] { SpeedButtonSystemClick(); });
    onClick(SpeedButtonClose, [this] { SpeedButtonCloseClick(); });
    connect(MemoMessage, &QPlainTextEdit::textChanged, this, guard([this] { MemoMessageChange(); }));
    connect(PopUpDele, &QAction::triggered, this, guard([this] { PopUpDeleClick(); }));
    ListBoxNames->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ListBoxNames, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // The row under the pointer becomes the current one before the menu opens, since
        // PopUpDeleClick works on the current row. A click below the last row leaves the current
        // row as it was.
        if (QListWidgetItem* item = ListBoxNames->itemAt(at)) ListBoxNames->setCurrentItem(item);
        PopupNames->exec(ListBoxNames->viewport()->mapToGlobal(at));
    });
    // Line edits and labels have no clicked signal; the event filter turns a left press on them
    // into the action.
    for (QLineEdit* box : xEditS)
        box->installEventFilter(this);
    StaticTextPic->installEventFilter(this);
    StaticTextPack->installEventFilter(this);
    // Esc anywhere, in the message box too, closes the window.
    bindKey(Qt::Key_Escape, SpeedButtonClose);
}

bool TFormZNSmsCall::eventFilter(QObject* obj, QEvent* e) {
    if (e->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        // This starts as true and only the last branch clears it. A press that ran an action is
        // consumed here, and one on anything else goes on to TxForm.
        bool acted = true;
        guarded([&] {
            if (obj == StaticTextPic && m_traits.Full)
                StaticTextPicClick();
            else if (obj == StaticTextPack && m_traits.Pack)
                StaticTextPackClick();
            else if (const auto it = std::find(xEditS.begin(), xEditS.end(), obj); it != xEditS.end())
                SymbolClick(int(it - xEditS.begin()));
            else
                acted = false;
        });
        if (acted) return true;
    }
    return TxForm::eventFilter(obj, e);
}

// ---------------------------------------------------------------- show and close

void TFormZNSmsCall::FormShow() {
    StartUp();
    // The window opens in the middle of the screen.
    if (const QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
}

void TFormZNSmsCall::FormClose() {
    KeepMessage();
}

QString TFormZNSmsCall::optionsValue(const QString& key) const {
    // The options live in two places: a gateway that keeps its message in a text file has them in
    // the [SMS] section of the message file, the others in their own options section. A missing
    // key reads "N", so the box starts without a tick.
    if (m_traits.Kept == TSmsKept::TextFile)
        return IniFile(xProgramLogFile(kMessageFile))
            .readString(QStringLiteral("SMS"), key, QStringLiteral("N"));
    return xReadString(m_traits.OptionsSection, key, QStringLiteral("N"));
}

void TFormZNSmsCall::setOptionsValue(const QString& key, const QString& value) {
    if (m_traits.Kept == TSmsKept::TextFile)
        IniFile(xProgramLogFile(kMessageFile)).writeString(QStringLiteral("SMS"), key, value);
    else
        xWriteString(m_traits.OptionsSection, key, value);
}

void TFormZNSmsCall::StartUp() {
    QDir().mkpath(xProgramLogDir());
    // The link starts before anything else is asked of it: the login below first looks at its
    // refusal.
    m_link->StartUp();
    CheckBoxSave->setChecked(optionsValue(QStringLiteral("UserSave")) == QLatin1String("Y"));
    CheckBoxDown->setChecked(optionsValue(QStringLiteral("UserDown")) == QLatin1String("Y"));
    const QDateTime now = Clock::now();
    xEditDate->SetText(now.toString(QStringLiteral("yyyy.MM.dd")));
    xEditTime->SetText(now.toString(QStringLiteral("HH:mm")));
    LabelCost->setText(QStringLiteral("0"));
    LabelCount->setText(QStringLiteral("0"));
    StaticTextPic->setText(kPicture);
    // The service buttons go off before the login and come back only when it succeeds. An enabled
    // balance button after the login therefore means that the service accepted the account, and
    // only then is the balance asked.
    SetServiceButtons(false);
    Login(false);
    if (SpeedButtonCashRefer->isEnabled()) QueryBalance();
    // The messages of the start-up follow the quiet mode it began in; an
    // automatic request stays quiet until its send returns.
    Quiet = m_automatic;
    // A text already in the box, such as one set before the window was shown, wins over the kept
    // one.
    if (CheckBoxSave->isChecked() && xIsBlank(MessageText())) RestoreMessage();
    PageControl1->setCurrentIndex(0);
    if (ListBoxNames->count() > 0) ListBoxNames->setCurrentRow(0);
}

void TFormZNSmsCall::RestoreMessage() {
    const IniFile ini(xProgramLogFile(kMessageFile));
    const QString sms = QStringLiteral("SMS");
    if (m_traits.Kept == TSmsKept::IniLines) {
        QStringList lines;
        // A missing key reads as the terminator, so a file without kept lines ends the loop at i =
        // 0 and gives an empty message. Without a terminator the loop still ends after kKeptLines
        // lines.
        for (int i = 0; i < kKeptLines; ++i) {
            const QString value = ini.readString(
                sms, QStringLiteral("SENDMESS%1").arg(i, 3, 10, QLatin1Char('0')), m_traits.Terminator);
            if (value.startsWith(m_traits.Terminator)) break;
            lines << value.mid(1); // the whole line after its "/"
        }
        SetMessageText(lines.join(QStringLiteral("\r\n")));
        xEditHead->SetText(ini.readString(sms, QStringLiteral("SENDHEAD"), QStringLiteral("_")));
    } else if (m_traits.Kept == TSmsKept::TextFile) {
        xEditHead->SetText(ini.readString(sms, QStringLiteral("SENDHEAD"), QStringLiteral("_")));
        // Without a kept file the box stays empty.
        xLoadMemo(MemoMessage, xProgramLogFile(kMessageText));
    }
}

void TFormZNSmsCall::KeepMessage() {
    const auto yn = [](const QCheckBox* box) {
        return box->isChecked() ? QStringLiteral("Y") : QStringLiteral("N");
    };
    QDir().mkpath(xProgramLogDir());
    const QString file = xProgramLogFile(kMessageFile);
    const QString sms = QStringLiteral("SMS");
    if (m_traits.Kept == TSmsKept::IniLines) {
        setOptionsValue(QStringLiteral("UserSave"), yn(CheckBoxSave));
        setOptionsValue(QStringLiteral("UserDown"), yn(CheckBoxDown));
        // Kept whether or not "keep" is ticked: the tick decides what the next start-up restores.
        QList<IniEntry> entries;
        const QStringList lines = linesOf(MessageText());
        // The "/" in front gives an empty line a value of its own, so blank lines inside a message
        // survive; RestoreMessage cuts the first character off again.
        for (int i = 0; i < lines.size(); ++i)
            entries.append(
                {QStringLiteral("SENDMESS%1").arg(i, 3, 10, QLatin1Char('0')), QLatin1Char('/') + lines[i]});
        // The terminator closes the list. A message of two lines fills SENDMESS000 and SENDMESS001
        // and puts the terminator in SENDMESS002, so lines left from a longer message at 003 and
        // above are not read back.
        entries.append(
            {QStringLiteral("SENDMESS%1").arg(lines.size(), 3, 10, QLatin1Char('0')), m_traits.Terminator});
        entries.append({QStringLiteral("SENDHEAD"), xEditHead->Text()});
        writeIniEntries(file, sms, entries);
    } else if (m_traits.Kept == TSmsKept::TextFile) {
        writeIniEntries(file, sms,
                        {{QStringLiteral("UserSave"), yn(CheckBoxSave)},
                         {QStringLiteral("UserDown"), yn(CheckBoxDown)},
                         {QStringLiteral("SENDHEAD"), xEditHead->Text()}});
        // Without the tick the text file is left as it is; UserSave is then "N", and StartUp does
        // not read the file.
        if (CheckBoxSave->isChecked()) {
            // An emptied box keeps nothing: the next start-up must not bring back an old text.
            if (MemoMessage->toPlainText().isEmpty())
                QFile::remove(xProgramLogFile(kMessageText));
            else if (const qb::fileio::Written w =
                         xStoreMemo(MemoMessage->toPlainText(), xProgramLogFile(kMessageText));
                     !w)
                xMessage(QStringLiteral("작성중인 메시지를 보관할 수 없습니다.\r\r") + w.detail());
        }
    }
}

// ---------------------------------------------------------------- messages and account

void TFormZNSmsCall::ShowNote(const QString& text) {
    // Quiet holds back only the note. Callers still get their return value, and m_outcome still
    // tells how the send ended.
    if (!Quiet) xMessage(text);
}

QString TFormZNSmsCall::MessageText() const {
    return xSmsMemoText(MemoMessage);
}

void TFormZNSmsCall::SetMessageText(const QString& text) {
    xSmsSetMemoText(MemoMessage, text);
}

TSmsAccount TFormZNSmsCall::Account() const {
    const IniFile ini(xProgramLogFile(QStringLiteral("ZNUSER.INI")));
    // The second account needs both gateway code "2" and a key named for it in the traits; in any
    // other case the first account is used. The id and the password follow the same choice, so
    // they cannot come from different accounts.
    const bool second = GatewayCode == QLatin1String("2") && !m_traits.IdKey2.isEmpty();
    const QString sms = QStringLiteral("SMS");
    const QString none = QStringLiteral("_");
    TSmsAccount a;
    a.Id = xTrim(ini.readString(sms, second ? m_traits.IdKey2 : m_traits.IdKey, none));
    a.Password = xTrim(ini.readString(sms, second ? m_traits.PassKey2 : m_traits.PassKey, none));
    a.GatewayCode = GatewayCode;
    return a;
}

void TFormZNSmsCall::SetServiceButtons(bool on) {
    // The balance button follows the login in each window, the other four only in a full one.
    // Elsewhere the send button stays usable, and LoginBeforeSend decides whether a login comes
    // first.
    SpeedButtonCashRefer->setEnabled(on);
    if (!m_traits.Full) return;
    for (QPushButton* b : {SpeedButtonResult, SpeedButtonManage, SpeedButtonPayMent, SpeedButtonSendOK})
        b->setEnabled(on);
}

bool TFormZNSmsCall::Login(bool reportSuccess) {
    // Read again at each login, so a change in ZNUSER.INI applies from the next one. Without the
    // keys there is no question before sending, and duplicates are left out. A window with the
    // duplicate box skips this and goes by its tick.
    if (!m_traits.DupeCheckBox) {
        const IniFile ini(xProgramLogFile(QStringLiteral("ZNUSER.INI")));
        ConfirmSend = xTrim(ini.readString(QStringLiteral("SMS"), QStringLiteral("ANSW"),
                                           QStringLiteral("N"))) == QLatin1String("Y");
        DropDuplicates = xTrim(ini.readString(QStringLiteral("SMS"), QStringLiteral("DUPE"),
                                              QStringLiteral("Y"))) == QLatin1String("Y");
    }
    // A service not set up on this PC is said as such: neither the line nor
    // the account is at fault.
    if (const QString refusal = m_link->Refusal(); !refusal.isEmpty()) {
        SetServiceButtons(false);
        ShowNote(refusal);
        return false;
    }
    const TSmsAccount account = Account();
    if (account.Id.isEmpty() || account.Password.isEmpty()) {
        ShowNote(QStringLiteral("오류 : 아이디/패스워드가 공백이면 안됩니다\r\r") + m_traits.AccountHint);
        return false;
    }
    // Set before the answer is known: a failed login counts as tried too, and OnceInRun does not
    // repeat it. A refusal or a blank account returns above and leaves the flag unchanged.
    LoginTried = true;
    GroupBoxInfo->setTitle(QStringLiteral(" 전송정보 / ") + account.Id);
    // An earlier login may have left the buttons on; they must not outlast it if this one fails.
    SetServiceButtons(false);
    const TSmsLoginReply reply = m_link->Login(account);
    if (!reply.Caption.isEmpty()) setWindowTitle(reply.Caption);
    if (!reply.Ok) {
        // The login may be what finds the service's component missing.
        const QString refusal = m_link->Refusal();
        ShowNote(refusal.isEmpty() ? reply.Text + QStringLiteral("\r\r인터넷에 정상적으로 연결되는지 확인하시고\r") +
                                         m_traits.LoginHint
                                   : refusal);
        return false;
    }
    SetServiceButtons(true);
    // A gateway may bring the figures with its login answer, ask for a separate balance query, or
    // do neither; then the labels keep what they show.
    if (reply.Labels) showLabels(*reply.Labels);
    if (reply.BalanceAfter) QueryBalance();
    if (reportSuccess) ShowNote(QStringLiteral("\r로그인에 성공하였습니다.\r\r"));
    return true;
}

void TFormZNSmsCall::showLabels(const TSmsLabels& labels) {
    LabelCost->setText(labels.Cost);
    LabelCount->setText(labels.Count);
    LabelDanga->setText(labels.Price);
}

void TFormZNSmsCall::QueryBalance() {
    const TSmsBalanceReply reply = m_link->QueryBalance(Account());
    // A failed query leaves the old figures on the labels.
    if (reply.Ok)
        showLabels(reply.Labels);
    else
        ShowNote(reply.Text);
}

void TFormZNSmsCall::SpeedButtonLoginClick() {
    Login(true);
}

void TFormZNSmsCall::SpeedButtonCashReferClick() {
    // BalanceText takes no account and starts no query here, so the query goes first.
    QueryBalance();
    ShowNote(m_link->BalanceText());
}

void TFormZNSmsCall::OpenPage(TSmsPage page) {
    // Where the gateway wants a login before its pages, a failed one opens nothing and Login has
    // already said why. A successful one passes without a note.
    if (m_traits.LoginBeforePages && !Login(false)) return;
    const QString address = m_link->PageAddress(page, Account());
    // An empty address means that the link has no page to offer, and nothing is opened.
    if (!address.isEmpty()) xShellOpen(address);
}

void TFormZNSmsCall::SpeedButtonHelpClick() {
    if (!m_traits.HelpPage.isEmpty()) xShowHelp(m_traits.HelpPage, QStringLiteral("u"));
}

void TFormZNSmsCall::SpeedButtonSystemClick() {
    if (m_traits.Registration) m_link->Register();
}

void TFormZNSmsCall::SpeedButtonCloseClick() {
    close();
}

// ---------------------------------------------------------------- the message box

int TFormZNSmsCall::MessageBytes() const {
    // The counter measures the layout that CheckAndSend builds: lines of 16 where the window sends
    // one SMS only, the control text elsewhere. The two must change together, or the figure shown
    // would not fit the message sent.
    if (m_traits.MmsFromBytes == 0) return xLength(xMemoToText(MessageText(), 16));
    return xLength(xControlText(MessageText()));
}

void TFormZNSmsCall::MemoMessageChange() {
    const int n = MessageBytes();
    bool over = false;
    if (m_traits.MmsFromBytes == 0) {
        // One SMS of at most 80 bytes, laid out in lines of 16.
        over = n > 80;
        LabelMessage->setText(QString::number(n) + QStringLiteral(" / 80"));
    } else {
        // Each edit sets the kind anew from the length, so a kind picked by hand lasts only until
        // the text changes. If MmsFromBytes were 91, a text of 90 bytes would select SMS and one
        // of 91 MMS.
        over = n >= m_traits.MmsFromBytes;
        (over ? RadioButtonMMS : RadioButtonSMS)->setChecked(true);
        LabelMessage->setText(QString::number(n));
    }
    QPalette p = LabelMessage->palette();
    p.setColor(QPalette::WindowText, over ? Qt::red : Qt::black);
    LabelMessage->setPalette(p);
}

void TFormZNSmsCall::SymbolClick(int index) {
    if (index < 0 || index >= int(kSmsSymbols.size())) return;
    // The symbol goes to the end of the trimmed text, wherever the cursor stood; the cursor then
    // moves behind it, so that typing goes on from there.
    SetMessageText(xTrim(MessageText()) + QString::fromUtf8(kSmsSymbols[size_t(index)]));
    MemoMessage->setFocus();
    MemoMessage->moveCursor(QTextCursor::End);
}

void TFormZNSmsCall::StaticTextPackClick() {
    // The width of 16 is the one that MessageBytes and CheckAndSend use for a window limited to
    // one SMS.
    SetMessageText(xLinesText(linesOf(MessageText()), 16));
}

bool TFormZNSmsCall::pictureAttached() const {
    // The caption is the state itself. PictureFile is not cleared when a picture is taken off, so
    // a path in it does not mean that a picture is attached.
    return StaticTextPic->text().contains(QLatin1String("(1)"));
}

void TFormZNSmsCall::showPicture(bool attached) {
    PageControl1->setCurrentIndex(attached ? 1 : 0);
    StaticTextPic->setText(attached ? kPictureAttached : kPicture);
    // Only some gateways let the picture set the kind; for the others the kind stays as chosen,
    // and kindChecks, where it is used, asks about a picture in an SMS.
    if (m_traits.PictureChoosesKind) (attached ? RadioButtonMMS : RadioButtonSMS)->setChecked(true);
}

void TFormZNSmsCall::StaticTextPicClick() {
    // The dialog opens in the folder of the last picture, even after that picture was taken off.
    // Cancelling it is also how an attached picture is removed.
    const QString file =
        xOpenFileDialog(this, PictureFile.isEmpty() ? QString() : QFileInfo(PictureFile).path(),
                        QStringLiteral("JPG"), QStringLiteral("이미지파일|*.JPG"));
    if (file.isEmpty()) {
        showPicture(false);
        return;
    }
    const QImage image(file);
    if (image.isNull()) {
        // A damaged picture is not attached.
        ShowNote(QStringLiteral("사진파일을 열 수 없습니다 : ") + file);
        showPicture(false);
        return;
    }
    // Stored only once the image has been decoded, so a damaged file does not replace the last
    // good path.
    PictureFile = file;
    Image1->setPixmap(QPixmap::fromImage(image).scaled(PageControl1->size(), Qt::KeepAspectRatio,
                                                       Qt::SmoothTransformation));
    showPicture(true);
}

void TFormZNSmsCall::SpeedButtonSaveNoClick() {
    MemoMessage->clear();
    // Emptying the box also ends the group addressing, since isGroupSend reads its text; the
    // receiver table itself is not touched.
    xEditTo->SetText(QString());
}

// ---------------------------------------------------------------- templates and lists

void TFormZNSmsCall::SpeedButtonLoadClick() {
    TFormZNSMSMessage list(this);
    // The list fills ChosenText on any close, so the dialog's result has to be checked before the
    // text is taken.
    if (list.exec() != QDialog::Accepted) return;
    SetMessageText(list.ChosenText);
    if (m_traits.TemplateTitle) {
        QString rest, first;
        xSplitText(list.ChosenText, 1, 90, rest, first);
        // The title is a single line, so line ends inside the piece cut from the template are
        // taken out.
        first.remove(QLatin1Char('\r'));
        first.remove(QLatin1Char('\n'));
        xEditHead->SetText(first);
    }
}

void TFormZNSmsCall::SpeedButtonSaveClick() {
    const QString text = MessageText();
    if (xIsBlank(text)) {
        ShowNote(QStringLiteral("메시지창에 내용이 비워있으므로 저장이 안됩니다."));
        return;
    }
    qb::tables::DataSet templates;
    OpenZNSMS(xServerName(), templates, true, false);
    templates.append([&](qb::tables::DataSet& t) {
        // A template saved from here has an empty group; the template list's editor can give it
        // one later. SMSMSG takes the one-line form for the list's grid, SMSMEM the text as
        // written.
        t.setField(QStringLiteral("SMSGRP"), QString());
        t.setField(QStringLiteral("SMSMSG"),
                   m_traits.TemplateControlText ? xControlText(text) : xMemoToText(text, 0));
        t.setField(QStringLiteral("SMSMEM"), text);
    });
    templates.close();
}

void TFormZNSmsCall::SpeedButtonExcelClick() {
    if (!m_traits.Full) return;
    TFormZNSMSExcel dialog(this);
    dialog.exec();
    // Loaded tells whether a list was read; after a cancel the present receivers stay.
    if (dialog.Loaded) TakeExcelRows(dialog.Rows);
}

void TFormZNSmsCall::TakeExcelRows(const QList<TSmsExcelRow>& rows) {
    qb::kit::WaitCursor wait;
    // The last occurrence of a number is the one sent: mark every row whose
    // number a later row has.
    QList<bool> duplicate(rows.size(), false);
    QSet<QString> later;
    // Going backwards, the first sight of a number is its last row. For the numbers A, B, A the
    // set already holds A when row 0 is reached, so row 0 is marked and row 2 is the one sent.
    // Rows without a number are never marked, since they are dropped below.
    for (qsizetype i = rows.size() - 1; i >= 0; --i) {
        const QString& mobile = rows[i].Mobile;
        if (mobile.isEmpty()) continue;
        duplicate[i] = later.contains(mobile);
        later.insert(mobile);
    }
    TxSMS group;
    QStringList lines;
    for (qsizetype i = 0; i < rows.size() && group.Count < kSmsCapacity; ++i) {
        if (rows[i].Mobile.isEmpty()) continue;
        // Only rows with a number are counted, so the numbers in the list have no gaps: the
        // receiver at index 4 is shown as 5 even if the sheet had empty rows before it.
        ++group.Count;
        TSmsReceiver e;
        e.Mobile = rows[i].Mobile;
        e.Name = rows[i].Name;
        e.Mark = duplicate[i] ? QStringLiteral("*") : QStringLiteral(" ");
        // Duplicates stay in the table and in Count. DupCount lets SendGroup subtract them, and
        // whether they are left out is decided only at the send.
        if (duplicate[i]) ++group.DupCount;
        lines << ListLine(e.Mark, group.Count, e.Mobile, e.Name);
        group.Receivers.append(std::move(e));
    }
    SetGroup(group, lines);
}

QString TFormZNSmsCall::ListLine(const QString& mark, int number, const QString& mobile,
                                 const QString& name) {
    // The columns are fixed: 1 character of mark, 5 of number, 3 of ")" and spaces, 16 of mobile,
    // so the name starts at 1 + 5 + 3 + 16 = 25. CheckAndSend cuts the name there and
    // PopUpDeleClick replaces the first character; a change of width must reach both. The sum
    // holds for numbers of up to five digits and mobiles of up to 16 characters.
    return mark + QString::number(number).rightJustified(5) + QStringLiteral(")  ") +
           mobile.leftJustified(16) + name;
}

QString TFormZNSmsCall::GroupBoxText(int count) {
    return kGroupPrefix + QLatin1Char('(') + QString::number(count) + QLatin1Char(')');
}

void TFormZNSmsCall::SetGroup(const TxSMS& group, const QStringList& lines) {
    Count = group.Count;
    DupCount = group.DupCount;
    SkipCount = 0;
    Receivers = group.Receivers;
    // Its keys are row indexes of the former table; kept, they would give old marks to other
    // receivers.
    m_markBeforeExclusion.clear();
    ListBoxNames->clear();
    // The lines must come in the order of Receivers, one for each, because PopUpDeleClick uses the
    // row as the index into the table.
    ListBoxNames->addItems(lines);
    m_listShowsGroup = true;
    // This text is what turns the next send into a group send.
    xEditTo->SetText(GroupBoxText(Count));
}

void TFormZNSmsCall::SetSingle(const QString& line, const QString& number) {
    ListBoxNames->clear();
    // The line should have the layout of ListLine, since CheckAndSend takes the receiver's name
    // from position 25 of the first row.
    ListBoxNames->addItem(line);
    // The receiver table is not replaced here, so the flag goes off and keeps the menu from
    // marking an entry of a group that the list no longer shows.
    m_listShowsGroup = false;
    xEditTo->SetText(number);
}

void TFormZNSmsCall::ClearReceivers() {
    ListBoxNames->clear();
    m_listShowsGroup = false;
}

void TFormZNSmsCall::PopUpDeleClick() {
    // Only lines that are the receiver table's entries can be excluded.
    if (!m_traits.Full || !m_listShowsGroup) return;
    const int i = ListBoxNames->currentRow();
    // The row is tested against both the count and the table, as Receivers[i] is taken by
    // reference right after.
    if (i < 0 || i >= Count || i >= Receivers.size()) return;
    TSmsReceiver& e = Receivers[i];
    if (e.Mark == QLatin1String("x")) {
        // Back to what it was: a duplicate stays a duplicate.
        e.Mark = m_markBeforeExclusion.take(i);
        // take gives an empty string when no mark was stored for the row; it then becomes a plain
        // receiver.
        if (e.Mark.isEmpty()) e.Mark = QStringLiteral(" ");
        --SkipCount;
        if (e.Mark == QLatin1String("*")) ++DupCount;
    } else {
        // A row counts either as a duplicate or as excluded, because SendGroup subtracts both
        // figures. With Count 10 and DupCount 2, excluding a duplicate gives DupCount 1 and
        // SkipCount 1, and 8 remain to be sent as before; counted twice, it would give 7.
        m_markBeforeExclusion.insert(i, e.Mark);
        if (e.Mark == QLatin1String("*")) --DupCount;
        e.Mark = QStringLiteral("x");
        ++SkipCount;
    }
    QListWidgetItem* item = ListBoxNames->item(i);
    // The mark is the first character of the line, so exchanging that one keeps the number, mobile
    // and name in their columns.
    item->setText(e.Mark + item->text().mid(1));
}

// ---------------------------------------------------------------- the send

void TFormZNSmsCall::BeginAutomatic() {
    // Meant to be called before the window is shown: StartUp ends by setting Quiet from
    // m_automatic, so Quiet alone would be lost there. AutoSendNow clears both when its send
    // returns.
    m_automatic = true;
    Quiet = true;
}

TSmsOutcome TFormZNSmsCall::AutoSendNow() {
    Quiet = true;
    m_automatic = true;
    // The guard clears both flags on each way out, an exception included; otherwise the window
    // would go on withholding its notes from the user.
    const auto end = qScopeGuard([this] {
        Quiet = false;
        m_automatic = false;
    });
    SpeedButtonSendOKClick();
    // The click handler resets m_outcome first, so a send stopped by a check returns zeros and not
    // the figures of the send before it.
    return m_outcome;
}

void TFormZNSmsCall::SpeedButtonSendOKClick() {
    m_outcome = TSmsOutcome();
    if (const QString refusal = m_link->Refusal(); !refusal.isEmpty()) {
        ShowNote(refusal);
        return;
    }
    if (m_traits.ConfirmOnSend && ConfirmSend && !xMessageYN(QStringLiteral("확실히 전송하겠습니까 ?")))
        return;
    // With the button off, a second press cannot start another send while this one runs. The guard
    // switches it on again on each return below.
    SpeedButtonSendOK->setEnabled(false);
    SpeedButtonSendOK->setCursor(Qt::WaitCursor);
    const auto restore = qScopeGuard([this] {
        SpeedButtonSendOK->setEnabled(true);
        SpeedButtonSendOK->unsetCursor();
    });
    bool go = true;
    switch (m_traits.LoginBeforeSend) {
    case TSmsLoginBeforeSend::OnceInRun:
        // The login runs only if none was tried yet, the one at start-up included.
        go = LoginTried || Login(false);
        break;
    case TSmsLoginBeforeSend::Always:
        go = Login(false);
        break;
    case TSmsLoginBeforeSend::Never:
        break;
    }
    if (go) CheckAndSend();
}

bool TFormZNSmsCall::isGroupSend() const {
    return xEditTo->Text().startsWith(kGroupPrefix);
}

QString TFormZNSmsCall::numberOf(const QString& box) const {
    // Without DigitsOnly the number goes out as typed, only trimmed; with it "010-1234-5678"
    // becomes "01012345678".
    if (!m_traits.DigitsOnly) return xTrim(box);
    // A box without any digit holds no number (not "0").
    const QString digits = xDigits(box);
    return std::any_of(box.begin(), box.end(),
                       [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); })
               ? digits
               : QString();
}

QString TFormZNSmsCall::reservation() const {
    // The traits supply the form of the reservation. The result depends on the ticked radio button
    // at the moment of the call, so it has to be made again after a change.
    return m_traits.Reservation(RadioButtonS1->isChecked(), xEditDate->EditText(), xEditTime->EditText());
}

bool TFormZNSmsCall::refuseUnsendable(const QString& text) {
    const QString ch = unsendable(text);
    if (ch.isEmpty()) return false;
    ShowNote(QStringLiteral("문자메시지에 보낼 수 없는 글자가 있습니다 : ") + ch);
    return true;
}

// Besides checking, this may drop the picture, turn an immediate send into a reservation and fill
// a blank title. CheckAndSend therefore calls it before it takes the reservation and the title
// into the message. False ends the send, be it for a broken rule or a question answered with no.
bool TFormZNSmsCall::kindChecks(TSmsMessage& message, QString& reservationText) {
    const int n = MessageBytes();
    const bool sms = message.Kind == TSmsKind::SMS;
    // The kind follows the length while typing, but the user can tick SMS again on a long text; 90
    // bytes pass here and 91 are refused.
    if (sms && n > kSmsBytes) {
        ShowNote(QStringLiteral("SMS 문자전송 글자수(") + QString::number(kSmsBytes) +
                 QStringLiteral(")를 초과하였습니다"));
        return false;
    }
    if (RadioButtonS0->isChecked()) {
        const QString date = xEditDate->EditText();
        const QString time = xEditTime->EditText();
        const QDateTime at =
            QDateTime::fromString(date + QLatin1Char(' ') + time, QStringLiteral("yyyy.MM.dd HH:mm"));
        const QDateTime now = Clock::now();
        const QDateTime thisMinute(now.date(), QTime(now.time().hour(), now.time().minute()));
        // A date or time that cannot be read counts as an immediate send, and so does the present
        // minute or an earlier one. At 14:05:40 a box holding 14:05 raises no question, while
        // 14:30 does.
        if (at.isValid() && at > thisMinute) {
            if (!xMessageYN(QStringLiteral("바로 전송하지않고 ") + date + QLatin1Char(' ') + time +
                            QStringLiteral(" 예약전송하시겠습니까 ?")))
                return false;
            RadioButtonS1->setChecked(true);
            // The text handed in was made while the immediate send was ticked, so it is made again
            // now that the reservation is.
            reservationText = reservation();
        }
    }
    if (sms && !message.Picture.isEmpty()) {
        if (!xMessageYN(
                QStringLiteral("사진을 보내려면 MMS를 체크해야합니다.  사진은 빼고 SMS로 보내겠습니까 ?")))
            return false;
        // Only this message loses its picture; the window goes on showing it as attached.
        message.Picture.clear();
    }
    if (!sms && xIsBlank(xEditHead->Text())) {
        if (!m_traits.TitleFromLines) {
            ShowNote(QStringLiteral("LMS/MMS 문자전송에는 문자제목이 필요합니다"));
            xEditHead->setFocus();
            return false;
        }
        const QStringList lines = linesOf(MessageText());
        // The first two lines are joined without a space: "Sale" and "today" give "Saletoday". For
        // a message of one line, value(1) is empty and the title is that line. It goes into the
        // box because CheckAndSend reads the title from there.
        xEditHead->SetText(xTrim(lines.value(0)) + xTrim(lines.value(1)));
    }
    // One of the two questions is asked at most. An MMS without a picture and of up to 90 bytes
    // gets the one about the price, which also serves as the confirmation; the general one comes
    // otherwise, if ConfirmSend is on.
    if (!sms && message.Picture.isEmpty() && n <= kSmsBytes) {
        if (!xMessageYN(
                QString::number(kSmsBytes) +
                QStringLiteral(
                    "바이트 미만은 SMS로 전송하시면 금액이 저렴합니다. 확실히 MMS로 전송하겠습니까 ?")))
            return false;
    } else if (ConfirmSend && !xMessageYN(QStringLiteral("확실히 전송하겠습니까 ?"))) {
        return false;
    }
    return true;
}

void TFormZNSmsCall::CheckAndSend() {
    TSmsMessage message;
    message.Kind = m_traits.Full && RadioButtonMMS->isChecked() ? TSmsKind::MMS : TSmsKind::SMS;
    if (m_traits.Full && pictureAttached()) message.Picture = PictureFile;
    QString reserved = reservation();
    if (m_traits.KindChecks && !kindChecks(message, reserved)) return;
    message.Reservation = reserved;

    message.Sender = numberOf(xEditFrom->Text());
    if (message.Sender.size() < m_traits.SenderMinLength) {
        ShowNote(m_traits.SenderShortText);
        return;
    }
    const QString text = MessageText();
    if (xIsBlank(text)) {
        ShowNote(QStringLiteral("오류 : 보낼 메시지가 공백이면 안됩니다"));
        return;
    }
    // One SMS of 80 bytes laid out in lines of 16, or the box's text.
    message.Text = m_traits.MmsFromBytes == 0 ? cp949::left(xMemoToText(text, 16), 80) : xControlText(text);
    if (message.Kind == TSmsKind::MMS) message.Title = xEditHead->Text();
    // Both tests run on the text as converted for sending and before the ways part, so neither a
    // single nor a group send begins with such a character in the common message. For an SMS the
    // title is empty and passes.
    if (refuseUnsendable(message.Text) || refuseUnsendable(message.Title)) return;

    // The group goes off before the receiver is checked, since the box then holds the group text
    // and not a telephone number.
    if (isGroupSend()) {
        SendGroup(message);
        return;
    }
    // Position 25 is where ListLine puts the name. With an empty list the box's own text stands in
    // for it.
    const QString name = ListBoxNames->count() > 0 ? ListBoxNames->item(0)->text().mid(25) : xEditTo->Text();
    const QString receiver = numberOf(xEditTo->Text());
    if (xIsBlank(receiver) || receiver.size() < 10) {
        ShowNote(QStringLiteral("오류 : 받을사람 전화번호가 올바르지 않습니다"));
        return;
    }
    SendOne(message, receiver, name);
}

void TFormZNSmsCall::SendOne(const TSmsMessage& message, const QString& receiver, const QString& name) {
    TSmsSendReply reply;
    {
        qb::kit::WaitCursor wait;
        // A single message has the serial 0; those of a group count from 1. The block ends the
        // wait cursor before a note is shown.
        reply = m_link->SendOne(message, receiver, name, 0);
    }
    m_outcome.Sent = reply.Ok ? 1 : 0;
    m_outcome.Failed = reply.Ok ? 0 : 1;
    if (!reply.Text.isEmpty()) ShowNote(reply.Text);
    // The window closes only after a success, and then no balance is asked. After a failure it
    // stays open, so the message can be sent again.
    if (CheckBoxDown->isChecked() && reply.Ok)
        SpeedButtonCloseClick();
    else
        QueryBalance();
}

void TFormZNSmsCall::SendGroup(const TSmsMessage& message) {
    const bool drop = m_traits.DupeCheckBox ? CheckBoxDupe->isChecked() : DropDuplicates;
    // With Count 100, DupCount 5 and SkipCount 3 this gives 92 when duplicates are left out and 97
    // when they are sent. The balance check, the failure count and the batch summary all rest on
    // this figure.
    const int toSend = drop ? Count - DupCount - SkipCount : Count - SkipCount;
    if (m_traits.BalanceCheck) {
        const TSmsAllowance allowance = m_link->Allowance(message);
        // An allowance that could not be found counts neither as zero nor as enough: it stops the
        // send with its own text. m_outcome is still all zeros here, so the result is "not sent".
        if (!allowance.Unknown.isEmpty()) {
            ShowNote(QStringLiteral("단체발송 ") + QString::number(toSend) +
                     QStringLiteral("건을 보내기 전에 잔액을 확인할 수 없습니다\r\r") + allowance.Unknown);
            return;
        }
        if (allowance.Count < toSend) {
            ShowNote(QStringLiteral("단체발송 ") + QString::number(toSend) +
                     QStringLiteral("건을 보내기에 잔액이 부족합니다\r") +
                     (m_traits.ShortageFigure
                          ? QStringLiteral("\r") + allowance.Figure + QStringLiteral("\r\r")
                          : QString()) +
                     QStringLiteral("잔액충전후 다시 보내거나 보낼 인원을 줄이셔야 합니다"));
            return;
        }
    }
    if (const TSmsSendReply ready = m_link->BeginGroup(message); !ready.Ok) {
        // The link refused the group before the first message, so all the receivers to be sent to
        // count as failed.
        m_outcome.Failed = toSend;
        ShowNote(ready.Text);
        return;
    }
    if (m_traits.Batches)
        sendInBatches(message, toSend);
    else
        sendEach(message);
    // Asked once after the whole group and not after each message, to bring the labels up to date.
    QueryBalance();
}

namespace {
// The summary's lines after the first.
QString summaryTail(bool drop, int dupCount, const QString& countLine) {
    // The line for duplicates stays in place, though empty, when there are none or they were sent
    // too, so the other lines keep their positions.
    return QStringLiteral("\r") +
           (drop && dupCount > 0
                ? QString::number(dupCount) + QStringLiteral("개의 자료가 중복되어 발송에서 제외되었습니다")
                : QString()) +
           QStringLiteral("\r") + countLine + QStringLiteral("\r") +
           QStringLiteral("성공여부는 [전송결과조회]에서 확인이 가능합니다");
}
} // namespace

void TFormZNSmsCall::sendEach(const TSmsMessage& message) {
    const bool drop = m_traits.DupeCheckBox ? CheckBoxDupe->isChecked() : DropDuplicates;
    int sent = 0;
    int errors = 0;
    {
        auto progress = std::make_unique<TFormProgressTerm>(this);
        progress->SetTitle(QStringLiteral("단체발송 처리중입니다."));
        progress->SetMax(Count);
        progress->show();
        for (int i = 0; i < Count && i < Receivers.size(); ++i) {
            progress->Step();
            // A cancel takes effect before the next receiver. Messages already handed over stay in
            // the figures; the receivers not reached count neither as sent nor as failed.
            if (progress->Cancelled) break;
            const TSmsReceiver& e = Receivers[i];
            if (m_traits.Full && e.Mark == QLatin1String("x")) continue;
            if (drop && e.Mark == QLatin1String("*")) continue;
            // A copy for each receiver leaves the marks in the common text for the next one. For a
            // receiver named "Ann", "Dear .NAME" goes out as "Dear Ann".
            TSmsMessage m = message;
            if (m.Text.contains(QLatin1String(".NAME"), Qt::CaseInsensitive) ||
                m.Text.contains(QLatin1String(".DATE"), Qt::CaseInsensitive)) {
                m.Text = xReplace(m.Text, QStringLiteral(".NAME"), xTrim(e.Name));
                m.Text = xReplace(m.Text, QStringLiteral(".DATE"), xTrim(e.DateText));
            }
            // Counted before the call, so the serial starts at 1 and has no gaps where receivers
            // were left out. It counts tries: ten of them with two errors give 8 sent and 2
            // failed.
            ++sent;
            if (!m_link->SendOne(m, numberOf(e.Mobile), e.Name, sent).Ok) ++errors;
        }
    }
    m_outcome.Sent = sent - errors;
    m_outcome.Failed = errors;
    const QString kind = message.Kind == TSmsKind::MMS ? QStringLiteral("MMS") : QStringLiteral("SMS");
    ShowNote(QString(m_traits.GroupFirstLine).replace(QLatin1String("%1"), kind) + QString::number(sent) +
             QStringLiteral(" )") +
             summaryTail(drop, DupCount,
                         errors > 0 ? QString::number(errors) +
                                          QStringLiteral("개의 자료가 전송시에 오류가 발생하였습니다")
                                    : QString()));
}

void TFormZNSmsCall::sendInBatches(const TSmsMessage& message, int toSend) {
    const bool drop = DropDuplicates;
    const int size = std::max(1, m_link->BatchSize());
    int sent = 0;
    int unknown = 0;
    // Every batch's answer counts: a refused first batch must not pass as
    // sent because the last one went through. Each failure is named once.
    QStringList failures;
    QStringList batch;
    const auto post = [&] {
        // A batch whose entries were all left out is not posted.
        if (batch.isEmpty()) return;
        const TSmsBatchReply reply = m_link->SendBatch(message, batch);
        // Without a clear answer the whole batch counts as unknown, since it cannot be said which
        // of its numbers were served; calling them failed would invite sending to them twice.
        if (reply.Unknown)
            unknown += int(batch.size());
        else
            sent += reply.Sent;
        if (!reply.Ok && !reply.Text.isEmpty() && !failures.contains(reply.Text)) failures << reply.Text;
        batch.clear();
    };
    for (int i = 0; i < Count && i < Receivers.size(); ++i) {
        const TSmsReceiver& e = Receivers[i];
        const bool skip = e.Mark == QLatin1String("x") || (drop && e.Mark == QLatin1String("*"));
        if (!skip) batch << numberOf(e.Mobile);
        // Tested after each receiver, also after one left out; post returns at once while the
        // batch is empty.
        if (batch.size() >= size) post();
    }
    // Posts the last, incomplete batch. With 250 numbers and a size of 100 the loop posts 100
    // twice, and the remaining 50 go here.
    post();
    m_outcome.Sent = sent;
    m_outcome.Unknown = unknown;
    // Whatever is neither sent nor unknown has failed: of 250 with 100 sent and 50 unknown, 100
    // failed. The figure never falls below zero, even if the service reports more sent than were
    // asked for.
    m_outcome.Failed = std::max(0, toSend - sent - unknown);
    for (const QString& failure : failures)
        ShowNote(failure);
    QString counts = QString::number(sent) + QStringLiteral("개의 자료가 전송되었습니다");
    if (unknown > 0)
        counts += QStringLiteral("\r") + QString::number(unknown) +
                  QStringLiteral("개의 자료는 전송되었는지 알 수 없습니다");
    ShowNote(m_traits.GroupFirstLine + QString::number(toSend) + QStringLiteral(" )") +
             summaryTail(drop, DupCount, counts));
}

} // namespace qb::outreach
