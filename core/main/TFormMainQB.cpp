/*
 * Builds the main window's menu and tool bar from one list of entries and carries out what the
 * user picks. BuildMenu makes one action per entry in list order, so m_actions[i] belongs to
 * MenuItems()[i]; the tool bar, the enabling and the company word rely on that. Run sends a choice
 * to a window of the registry, a dialog from m_factories or a named command. The first show
 * enables the entries and queues StartUp, which reads the settings and prepares the data folder.
 * Factories and links set after that show need another UpdateMenuState.
 */
#include "core/main/TFormMainQB.h"

#include "core/admin/BackupFiles.h"
#include "core/admin/BackupRestore.h"
#include "core/admin/TFormLogoVer.h"
#include "core/address/TFormPostMain.h"
#include "core/admin/TFormZNPass21.h"
#include "core/admin/TFormZNServer.h"
#include "core/admin/TFormZNSystem.h"
#include "core/address/TFormZipMain.h"
#include "core/address/TxZipCode.h"
#include "core/kit/TFormZNCalendar.h"
#include "core/kit/WindowRegistry.h"
#include "core/kit/xErrorHandler.h"
#include "core/kit/xMessage.h"
#include "core/tables/TableOpen.h"
#include "core/tables/uLibQB.h"
#include "core/tables/xDataFolder.h"
#include "core/module/xModule.h"
#include "core/module/xModuleShell.h"
#include "platform/fs/paths.h"
#include "platform/ini/inifile.h"
#include "platform/seams/clock.h"
#include "platform/seams/launcher.h"
#include "platform/xbase/environment.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QIconEngine>
#include <QPainter>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QShowEvent>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

#include <chrono>
#include <memory>

namespace {

using Item = TMainMenuItem;
using Kind = TMainMenuItem::Kind;
using Rerun = TMainMenuItem::Rerun;

// The designed client area below the menu bar: the tool bar's strip.
constexpr int kClientWidth = 1014;
// Used twice: as the tool bar's fixed height and, added to the menu bar's height, as the height of
// the small window. That leaves the empty central widget no room there.
constexpr int kClientHeight = 37;

// Heading of the company word's menu, and the place of its two items.
constexpr int kCorpHeading = 4;

// The target is a window class name, a factory key or a command name, depending on the kind. The
// tool text must equal a caption of ToolButtons exactly, because BuildToolBar pairs button and
// entry by comparing the two.
Item show(int heading, const char* caption, const char* target, const char* tool = nullptr) {
    Item i;
    i.Heading = heading;
    i.Caption = QString::fromUtf8(caption);
    i.Target = QString::fromLatin1(target);
    if (tool) i.Tool = QString::fromUtf8(tool);
    i.Act = Kind::Show;
    return i;
}
// The last argument tells RunModal whether StartUp has to run again once the dialog is closed, as
// after a change of the settings it reads.
Item modal(int heading, const char* caption, const char* target, Rerun again = Rerun::Never) {
    Item i = show(heading, caption, target);
    i.Act = Kind::Modal;
    i.Again = again;
    return i;
}
Item custom(int heading, const char* caption, const char* target, const char* tool = nullptr) {
    Item i = show(heading, caption, target, tool);
    i.Act = Kind::Custom;
    return i;
}
// An entry under heading 5 that needs a right: the Cos mark makes ShowWindow ask xRightCos first
// and makes Available enable the entry even without a window.
Item ledger(const char* caption, const char* target) {
    Item i = show(5, caption, target);
    i.Cos = true;
    return i;
}
Item withTool(Item i, const char* tool) {
    i.Tool = QString::fromUtf8(tool);
    return i;
}
// Like withTool and sep, takes the entry by value and returns the changed copy, so the helpers can
// be nested around one another in buildItems. The mark makes RunModal create the dialog without a
// parent.
Item noOwner(Item i) {
    i.NoOwner = true;
    return i;
}
Item sep(Item i) {
    i.SeparatorAfter = true;
    return i;
}

// The order here is the order within each menu and also the index into m_actions. Under heading 4
// it carries meaning: ApplyCompanyWord renames the first entry as the customer window and the
// second as the register. In a caption a single & marks the shortcut letter, and && shows one
// ampersand.
QList<Item> buildItems() {
    return {
        show(0, "&1. 오더관리 - 거래처를 검색하여 주문오더를 입력합니다", "TFormQBOrder", "오더관리"),
        show(0, "&2. 배송관리 - 당일 오더를 전자택배로 일괄전송&&출력합니다", "TFormQBSong", "배송관리"),
        show(0, "&3. 영수관리 - 국세청 현금영수증/전자세금계산서를 발행합니다", "TFormQBCashSend"),
        sep(show(0, "&4. 미결관리 - 배송완료 미입금자료 조회 및 입금관리를 합니다", "TFormQBMisu")),
        show(0, "&5. 오더집계 - 접수일자별로 오더집계표를 제공합니다", "TFormQBSumOrder"),
        show(0, "&6. 배송집계 - 배송완료 및 배송예정현황 집계표를 제공합니다", "TFormQBSongResv"),

        show(1, "&1. 거래처 관리 - 거래처 원장을 관리합니다", "TFormQBGuest", "거래처관리"),
        show(1, "&2. 거래처 관리대장 - 우편라벨(D.M)인쇄/문자메시지(SMS)전송", "TFormQBGuestRep"),
        sep(show(1, "&3. 거래처 기념일현황 ", "TFormDMMake")),
        modal(1, "&4. 우수고객현황 - 거래량이 많은 거래처를 보여줍니다", "TFormQBWoosu"),
        sep(modal(1, "&5. 휴면고객현황 - 거래가 중지된 거래처를 보여줍니다", "TFormQBHuman")),
        sep(show(1, "&6. 견적서(見積書)  문서관리 ", "TFormZNGJMain")),
        sep(show(1, "&7. 전자세금계산서/거래명세서 (바로빌&&국세청연동)", "TFormZNTaxMain")),
        show(1, "&8. 현금영수증 관리 (KT&&국세청연동)", "TFormZNECash"),

        modal(2, "&1. 품목등록 -김, 곶감, 절임배추, 양파 등의 품목관리", "TFormQBGood"),
        modal(2, "&2. 상태분류 - 접수,완결 등의 접수상태를 관리합니다", "TFormQBStat"),
        sep(modal(2, "&3. 고객등급 - 고객등급 테이블을 관리합니다", "TFormQBPart")),
        modal(2, "&4. 소 개 처 - 쇼핑몰, 대행업체 등의 소개처관리", "TFormQBCorp"),
        modal(2, "&5. 계 좌 명 - 무통장입금 주거래통장 등록", "TFormQBBank"),

        modal(3, "&1. 거래처별 오더현황 - 특정 거래처의 기간별 오더현황", "TFormQBRep31"),
        sep(modal(3, "&2. 거래처별 배송현황 - 특정 거래처의 기간별 배송현황", "TFormQBRep32")),
        modal(3, "&3. 기간별 오더현황 - 특정 기간내의 오더현황", "TFormQBRep33"),
        modal(3, "&4. 기간별 배송현황 - 특정 기간내의 배송현황", "TFormQBRep34"),

        show(4, "&1. 업체자료 고 객 관 리", "TFormCorpMain"),
        show(4, "&2. 업체자료  관 리 대 장-우편라벨(D.M)인쇄/문자메시지(SMS)전송", "TFormCorpRep"),

        show(5, "&1. 일정계획관리 (Schedule)", "TFormYearMain"),
        sep(show(5, "&2. 연중행사 (국경일,기념일)", "TFormYearData")),
        ledger("&3. 금 전 관 리 (Coin)", "TFormCoinMain"),
        ledger("&4. 예 금 관 리 (Bank)", "TFormBankMain"),
        ledger("&5. 대 출 관 리 (Lent) ", "TFormLentMain"),
        ledger("&6. 카 드 관 리 (Card) ", "TFormCardMain"),

        modal(6, "&1. 전국우편번호관리(PostCode)", "TFormPostMain"),
        sep(custom(6, "&2. 전국도로명주소관리 (ZipCode)", "ZipMain")),
        sep(custom(6, "&3. 발신자정보표시 (Caller ID)", "QBCaller", "발신자표시")),
        custom(6, "&4. 휴대폰 문자메세지(SMS) 발송", "SmsNew", "문자메시지"),
        sep(modal(6, "&5. 문자메시지 회원가입 및 이용안내", "TFormZNSmsHelp")),
        modal(6, "&6. 전자세금계산서 회원가입 및 이용안내", "TFormZNTaxBaro"),
        sep(modal(6, "&7. 현금영수증 가맹점등록 및 이용안내", "TFormZNECashKT")),
        sep(custom(6, "&8. 원격접속 상담 A/S 요청", "RemoteUser")),
        sep(custom(6, "&9. 이메일(e-Mail) 보내기", "MailNew")),
        sep(show(6, "&a. 상담관리 (Sales Information)", "TFormZNFront", "상담관리")),
        modal(6, "&b. 통합계좌관리 회원가입 및 이용안내", "TFormZNinitHelp"),

        withTool(modal(7, "제작자  정보 (&About)", "TFormLogoVer"), "기술지원"),
        noOwner(modal(7, "달력보기 (Calen&Dar)", "TFormZNCalendar")),
        modal(7, "사용자 등록 (ID/&Password)", "TFormZNPass21"),
        modal(7, "서버지정 (&Server)", "TFormZNServer", Rerun::OnOk),
        sep(custom(7, "시스템점검 /모든자료삭제 (Sys&tem)", "SystemCheck")),
        modal(7, "자료를 외부로 압축보관(백업)하기", "TFormZNBackDisk", Rerun::Always),
        sep(custom(7, "압축보관자료를 가져와서 복구하기", "Restore")),
        custom(7, "작 업 종 료     (E&xit)", "Exit", "작업완료"),
    };
}

// The registry's name of a window class: the class name without its "T".
QString windowName(const QString& className) {
    // TFormQBGuest becomes FormQBGuest. The first character is dropped without a look at it, so a
    // name passed in must begin with the T.
    return className.mid(1);
}

// The window of the run, made now when it is not made yet.
QWidget* liveWindow(const QString& className) {
    return qb::kit::WindowRegistry::instance().find(windowName(className));
}

// Whether the run has that window, made or to be made at its first use.
bool runHas(const QString& className) {
    // Available asks this instead of liveWindow, so that enabling the menu does not create the
    // windows.
    return qb::kit::WindowRegistry::instance().has(windowName(className));
}

bool showLive(const QString& className) {
    return qb::kit::WindowRegistry::instance().showWindow(windowName(className));
}

// A standard picture that the style makes at its first use, mostly the tool
// bar's first paint: the style reads and decodes every size of each picture
// (about 30 images for the tool bar), which need not hold up the window's
// start. Sizes are asked of the buttons, not of the picture, so the layout is
// the same before and after.
class DeferredStandardIcon : public QIconEngine {
  public:
    DeferredStandardIcon(QStyle* style, QStyle::StandardPixmap picture) : m_style(style), m_picture(picture) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        made().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return made().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        return made().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return made().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return made().availableSizes(mode, state);
    }
    // A copy taken before the first use makes its own picture later; one taken afterwards shares
    // the picture already made.
    QIconEngine* clone() const override { return new DeferredStandardIcon(*this); }
    QString key() const override { return QStringLiteral("DeferredStandardIcon"); }

  private:
    // Asks the style once and keeps the result. If the style has been destroyed before the first
    // use, the QPointer is null and the empty icon is returned, which paints nothing.
    const QIcon& made() {
        if (m_icon.isNull() && m_style) m_icon = m_style->standardIcon(m_picture);
        return m_icon;
    }

    QPointer<QStyle> m_style;
    QStyle::StandardPixmap m_picture;
    QIcon m_icon;
};

// The caption is the key, so a renamed tool button loses its picture unless the table is changed
// too. A caption that is not in the table, such as the blank button's empty one, gets an empty
// icon. The QIcon owns the engine it is given.
QIcon toolIcon(QStyle* style, const QString& caption) {
    static const QHash<QString, QStyle::StandardPixmap> pictures = {
        {QStringLiteral("오더관리"), QStyle::SP_FileDialogDetailedView},
        {QStringLiteral("거래처관리"), QStyle::SP_DirHomeIcon},
        {QStringLiteral("배송관리"), QStyle::SP_ArrowRight},
        {QStringLiteral("자료검색"), QStyle::SP_FileDialogContentsView},
        {QStringLiteral("상담관리"), QStyle::SP_MessageBoxInformation},
        {QStringLiteral("발신자표시"), QStyle::SP_DriveNetIcon},
        {QStringLiteral("문자메시지"), QStyle::SP_FileDialogNewFolder},
        {QStringLiteral("기술지원"), QStyle::SP_DialogHelpButton},
        {QStringLiteral("작업완료"), QStyle::SP_DialogCloseButton},
    };
    const auto it = pictures.find(caption);
    return it == pictures.end() ? QIcon() : QIcon(new DeferredStandardIcon(style, *it));
}

QFont gulimChe() {
    // The families are tried in this order: the Korean and the English name of one font, then the
    // Nanum fonts for systems that lack it. The size is in pixels, so the text does not grow with
    // the screen's reported DPI.
    QFont f;
    f.setFamilies({QStringLiteral("굴림체"), QStringLiteral("GulimChe"), QStringLiteral("NanumGothicCoding"),
                   QStringLiteral("NanumGothic")});
    f.setPixelSize(12);
    return f;
}

} // namespace

// An entry's Heading is its index in this list, 0 to 7, so a heading put in or moved here means
// renumbering the entries of buildItems. The shortcut letters run from S to Z; ApplyCompanyWord
// keeps the W when it replaces the fifth title.
QStringList TFormMainQB::MenuHeadings() {
    return {QStringLiteral(" 오더관리(&S)    "),  QStringLiteral("거래처관리(&T)    "),
            QStringLiteral("자료관리(&U)    "),   QStringLiteral("보 고 서(&V)    "),
            QStringLiteral("업체관리(&W)    "),   QStringLiteral("일정/금전관리(&X)    "),
            QStringLiteral("부가서비스(&Y)    "), QStringLiteral("환경정보(&Z)")};
}

const QList<TMainMenuItem>& TFormMainQB::MenuItems() {
    // Built once and kept until the program ends. The menu's handlers hold references to the
    // entries, so the list must stay in place and unchanged.
    static const QList<TMainMenuItem> items = buildItems();
    return items;
}

// An empty text stands for a blank, disabled button used as a gap. The others must match the Tool
// of a menu entry, except 자료검색, which has an action of its own.
QStringList TFormMainQB::ToolButtons() {
    return {QStringLiteral("오더관리"),   QStringLiteral("거래처관리"), QStringLiteral("배송관리"),
            QStringLiteral("자료검색"),   QStringLiteral("상담관리"),   QStringLiteral("발신자표시"),
            QStringLiteral("문자메시지"), QStringLiteral("기술지원"),   QString(),
            QStringLiteral("작업완료")};
}

QString TFormMainQB::AppTitle() {
    return QStringLiteral("해솔담 - 특산품 주문배송관리");
}
QString TFormMainQB::DefaultTitle() {
    return QStringLiteral("해솔담 - 김특산품 주문배송관리");
}

QString TFormMainQB::CallerMissingText() {
    return QStringLiteral("발신자표시 프로그램 QBCaller.EXE\"를 별도로 설치하셔야 합니다\r") + xMakerPhone();
}

QString TFormMainQB::NotReadyText() {
    return QStringLiteral("준비중인 기능입니다.");
}

TFormMainQB::TFormMainQB(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("FormMainQB"));
    // Stands only until StartUp writes the full caption with the title and the user.
    setWindowTitle(QStringLiteral(" ") + AppTitle());
    setFont(gulimChe());
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0xEB, 0xEB, 0xEB));
    setPalette(p);
    setAutoFillBackground(true);

    // The order matters: BuildToolBar looks up the actions that BuildMenu creates, and
    // ApplyWindowState measures the menu bar, which must have its headings by then.
    BuildMenu();
    BuildToolBar();
    setCentralWidget(new QWidget(this));
    ApplyWindowState(false);
    move(0, 0);

    // The dialogs of this layer; the program block adds those of the others.
    SetDialogFactory(QStringLiteral("TFormZNServer"),
                     [](QWidget* owner) { return new TFormZNServer(owner); });
    SetDialogFactory(QStringLiteral("TFormZNCalendar"),
                     [](QWidget* owner) { return new TFormZNCalendar(owner); });
    SetDialogFactory(QStringLiteral("TFormPostMain"),
                     [](QWidget* owner) { return new TFormPostMain(owner); });
    SetDialogFactory(QStringLiteral("TFormZipMain"), [](QWidget* owner) { return new TFormZipMain(owner); });
    SetDialogFactory(QStringLiteral("TFormZNPass21"),
                     [](QWidget* owner) { return new TFormZNPass21(owner); });
    SetDialogFactory(QStringLiteral("TFormLogoVer"), [](QWidget* owner) {
        auto* box = new TFormLogoVer(owner);
        box->DescText = QStringLiteral("김특산품 주문배송관리를 위한");
        box->ProgText = QStringLiteral("해솔담 주문관리");
        box->VersText = QStringLiteral("Version 2.13");
        return box;
    });
}

TFormMainQB::~TFormMainQB() = default;

void TFormMainQB::BuildMenu() {
    QMenuBar* bar = menuBar();
    bar->setFont(gulimChe());
    for (const QString& heading : MenuHeadings()) {
        QMenu* menu = bar->addMenu(heading);
        menu->setFont(gulimChe());
        m_menus.append(menu);
    }
    for (const Item& item : MenuItems()) {
        QAction* a = m_menus[item.Heading]->addAction(item.Caption);
        a->setObjectName(QStringLiteral("Menu") + item.Target);
        // The handler keeps a reference to the entry, not a copy. This holds because MenuItems
        // returns a static list and the loop variable refers to an element of it.
        connect(a, &QAction::triggered, this, qb::kit::guard([this, &item] { Run(item); }));
        // One action is appended per entry and separators are left out, which keeps the indexes
        // equal to those of MenuItems.
        m_actions.append(a);
        if (item.SeparatorAfter) m_menus[item.Heading]->addSeparator();
    }
    // Belongs to no menu and is kept out of m_actions, where it would have no matching entry. The
    // tool bar button triggers it, and MenuAction finds it by its text as a special case.
    m_guestSeek = new QAction(QStringLiteral("자료검색"), this);
    m_guestSeek->setObjectName(QStringLiteral("ToolGuestSeek"));
    connect(m_guestSeek, &QAction::triggered, this, qb::kit::guard([this] { GuestSeek(); }));
}

void TFormMainQB::BuildToolBar() {
    m_toolBar = addToolBar(QStringLiteral("ToolBar1"));
    m_toolBar->setObjectName(QStringLiteral("ToolBar1"));
    m_toolBar->setMovable(false);
    m_toolBar->setFloatable(false);
    m_toolBar->setFixedHeight(kClientHeight);
    m_toolBar->setStyleSheet(QStringLiteral("QToolBar { background: white; border: none; }"));
    for (const QString& caption : ToolButtons()) {
        auto* b = new QToolButton(m_toolBar);
        b->setText(caption);
        b->setFont(gulimChe());
        b->setAutoRaise(true);
        b->setFixedHeight(30);
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setIcon(toolIcon(style(), caption));
        m_toolBar->addWidget(b);
        QAction* a = nullptr;
        if (caption == QStringLiteral("자료검색")) {
            a = m_guestSeek;
        } else if (!caption.isEmpty()) {
            // The search does not stop at the first hit, so if two entries named the same tool the
            // later one would win. At present each tool text occurs once in buildItems.
            for (int i = 0; i < MenuItems().size(); ++i)
                if (MenuItems()[i].Tool == caption) a = m_actions[i];
        }
        // Reached by the empty caption, and by a text that no entry names. Such a button is not
        // entered in m_tools, so ToolButton does not find it.
        if (!a) {
            b->setObjectName(QStringLiteral("ToolBlank"));
            b->setEnabled(false);
            b->setMinimumWidth(30);
            continue;
        }
        b->setObjectName(QStringLiteral("Tool") + caption);
        // Takes over the action's state now, and the enabledChanged connection below keeps it in
        // step. UpdateMenuState therefore sets actions alone and the buttons follow.
        b->setEnabled(a->isEnabled());
        connect(b, &QToolButton::clicked, a, &QAction::trigger);
        connect(a, &QAction::enabledChanged, b, &QWidget::setEnabled);
        m_tools.append({b, a});
    }
}

// A second factory for the same target replaces the first, and an empty one removes it. The
// entry's enabled state does not change until UpdateMenuState runs again.
void TFormMainQB::SetDialogFactory(const QString& target, TDialogFactory factory) {
    if (factory)
        m_factories.insert(target, std::move(factory));
    else
        m_factories.remove(target);
}

// Windows do not see the new links at once: FillHooks copies them into a window whenever it is
// opened from the menu. The SMS and mail commands read them at the moment of the choice.
void TFormMainQB::SetLinks(TMainLinks links) {
    m_links = std::move(links);
}

QAction* TFormMainQB::MenuAction(const QString& caption) const {
    // Compares the text as it stands now, with & and blanks included. Once ApplyCompanyWord has
    // renamed the two company entries, they are found under their new captions only.
    for (QAction* a : m_actions)
        if (a->text() == caption) return a;
    if (m_guestSeek->text() == caption) return m_guestSeek;
    return nullptr;
}

QToolButton* TFormMainQB::ToolButton(const QString& caption) const {
    for (const auto& [button, action] : m_tools)
        if (button->text() == caption) return button;
    return nullptr;
}

// Decides whether an entry can be picked, from what has been registered so far: a window of the
// run, a dialog factory or a link, depending on the kind.
bool TFormMainQB::Available(const Item& item) const {
    switch (item.Act) {
    case Kind::Show:
        // The ledgers answer even before they exist: the right is checked first.
        return item.Cos || runHas(item.Target);
    case Kind::Modal:
        return m_factories.contains(item.Target);
    case Kind::Custom:
        break;
    }
    const QString& t = item.Target;
    // These three depend on no factory and no link. A missing caller program is reported when the
    // user picks the entry, by StartCaller.
    if (t == QLatin1String("QBCaller") || t == QLatin1String("RemoteUser") || t == QLatin1String("Exit"))
        return true;
    if (t == QLatin1String("ZipMain")) return m_factories.contains(QStringLiteral("TFormZipMain"));
    if (t == QLatin1String("SmsNew")) return bool(m_links.SendSmsNew);
    if (t == QLatin1String("MailNew")) return bool(m_links.ShowMailNew);
    if (t == QLatin1String("SystemCheck")) return m_factories.contains(QStringLiteral("TFormZNSystem"));
    if (t == QLatin1String("Restore")) return m_factories.contains(QStringLiteral("TFormZNBackHard"));
    // A command name not listed above stays disabled, so a new custom entry needs a line here as
    // well as a branch in RunCustom.
    return false;
}

void TFormMainQB::UpdateMenuState() {
    for (int i = 0; i < MenuItems().size(); ++i)
        m_actions[i]->setEnabled(Available(MenuItems()[i]));
    // Needs both halves: the search dialog to pick a customer and the customer window to show the
    // one picked.
    m_guestSeek->setEnabled(m_factories.contains(QStringLiteral("TFormQBGuestSeek")) &&
                            runHas(QStringLiteral("TFormQBGuest")));
}

void TFormMainQB::Run(const Item& item) {
    switch (item.Act) {
    case Kind::Show:
        ShowWindow(item);
        break;
    case Kind::Modal:
        RunModal(item);
        break;
    case Kind::Custom:
        RunCustom(item);
        break;
    }
}

void TFormMainQB::ShowWindow(const Item& item) {
    // The right is checked before the lookup, because liveWindow may create the window, and a user
    // without the right should not cause that.
    if (item.Cos && !xRightCos()) {
        xNoCosMessage();
        return;
    }
    QWidget* w = liveWindow(item.Target);
    if (!w) {
        // The message is for the ledgers alone, since they stay enabled without a window. Other
        // entries of this kind are disabled by Available when their window is missing.
        if (item.Cos) xMessage(NotReadyText());
        return;
    }
    // The hooks are filled before the window appears and again at each opening from the menu, so
    // they are in place when its show code runs and follow the present links.
    FillHooks(item.Target, w);
    showLive(item.Target);
}

// Gives a family window the calls it needs into this product, chosen by its class name. A window
// that does not implement TFamilyHooks is left alone, and a target not named below gets nothing.
void TFormMainQB::FillHooks(const QString& target, QWidget* window) {
    auto* hooks = dynamic_cast<TFamilyHooks*>(window);
    if (!hooks) return;
    // The window may outlive this one, so the handlers hold a guarded pointer and answer false
    // once the main window is gone.
    QPointer<TFormMainQB> self(this);
    const TOpenRecordEvent open = [self](QObject* sender, const TOpenRecordArgs& args) {
        return self ? self->OpenGuestOrCorp(sender, args) : false;
    };
    const TPickSaupEvent pickSaup = [self](TSaupRecord& rec) {
        return self ? self->PickSaupRecord(rec) : false;
    };
    if (target == QLatin1String("TFormQBGuestRep")) {
        hooks->OnOpenRecord = open;
    } else if (target == QLatin1String("TFormCorpRep")) {
        // Its memo search passes no kind: a hit is always a company.
        hooks->OnOpenRecord = [self](QObject* sender, const TOpenRecordArgs& args) {
            // The arguments arrive as const, so the kind is set on a copy. With C, OpenGuestOrCorp
            // takes the company branch; without it the hit would be looked up among the customers.
            TOpenRecordArgs corp = args;
            corp.Kind = QStringLiteral("C");
            return self ? self->OpenGuestOrCorp(sender, corp) : false;
        };
    } else if (target == QLatin1String("TFormDMMake")) {
        // The window finds each owner by number: the customers' number tag.
        hooks->OpenMasterTable = OpenQBM;
        hooks->NameField = QStringLiteral("QBM01");
        hooks->FillDMRecordHook = m_links.FillGuestDMRecord;
        hooks->OnOpenRecord = open;
    } else if (target == QLatin1String("TFormZNGJMain")) {
        hooks->OnPickGood = m_links.PickGoodItem;
    } else if (target == QLatin1String("TFormZNTaxMain") || target == QLatin1String("TFormZNECash")) {
        hooks->OnPickSaup = pickSaup;
    } else if (target == QLatin1String("TFormZNFront")) {
        hooks->OnPickGuest = m_links.PickGuestRecord;
        hooks->OnOpenRecord = open;
    }
}

// Makes a fresh dialog at each call and owns it, so nothing typed into it carries over to the next
// opening. A target without a factory, or a factory that returns null, ends the call quietly.
void TFormMainQB::RunModal(const Item& item) {
    const auto it = m_factories.constFind(item.Target);
    if (it == m_factories.constEnd()) return;
    std::unique_ptr<QDialog> dialog((*it)(item.NoOwner ? nullptr : this));
    if (!dialog) return;
    const int result = dialog->exec();
    // The dialog is destroyed before StartUp may run, so StartUp does not prepare the data folder
    // while the dialog still exists.
    dialog.reset();
    // Result 1 is OK. The server dialog therefore runs StartUp again after 1 but not after a
    // cancel, while the backup dialog does so with any result.
    if (item.Again == Rerun::Always || (item.Again == Rerun::OnOk && result == 1)) StartUp();
}

void TFormMainQB::RunCustom(const Item& item) {
    const QString& t = item.Target;
    if (t == QLatin1String("QBCaller")) {
        StartCaller();
    } else if (t == QLatin1String("ZipMain")) {
        // A shop without road names gets an empty table to import the postal files into.
        if (!TxZipCode::RoadTableInstalled()) {
            // Answering no leaves everything as it was: no table is made and the window is not
            // opened.
            if (!xMessageYN(TxZipCode::NotLoadedText(true) +
                            QStringLiteral("\r\r빈 도로명주소 자료를 만들고 관리창을 열겠습니까 ?")))
                return;
            TxZipCode::CreateRoadTable();
        }
        // The menu's name for this command is not a factory key, so a copy with the real target
        // goes to RunModal. The shared entry must not be changed, as it lives in the static list.
        Item zip = item;
        zip.Target = QStringLiteral("TFormZipMain");
        RunModal(zip);
    } else if (t == QLatin1String("SmsNew")) {
        if (m_links.SendSmsNew) m_links.SendSmsNew();
    } else if (t == QLatin1String("MailNew")) {
        if (m_links.ShowMailNew) m_links.ShowMailNew();
    } else if (t == QLatin1String("RemoteUser")) {
        qb::Launcher::open(xMakerSite() + QStringLiteral("/RemoteUser.htm")); // a failure is not reported
    } else if (t == QLatin1String("SystemCheck")) {
        RunSystemCheck();
    } else if (t == QLatin1String("Restore")) {
        RunRestore();
    } else if (t == QLatin1String("Exit")) {
        close();
    }
}

// The inner block destroys the dialog before StartUp, which then runs whatever the result was, so
// tables that the dialog removed are made again.
void TFormMainQB::RunSystemCheck() {
    const auto it = m_factories.constFind(QStringLiteral("TFormZNSystem"));
    if (it == m_factories.constEnd()) return;
    {
        std::unique_ptr<QDialog> dialog((*it)(this));
        // A factory may supply another dialog class: it is still run, but without the product's
        // tables and the data folder.
        if (auto* check = qobject_cast<TFormZNSystem*>(dialog.get())) {
            // The product's tables follow the family's, with the data folder as read at start.
            check->ServerName = ServerName;
            check->TablesOnly = false;
            const QList<QPair<const char*, qb::tables::OpenTableProc>> product = {
                {"QBB.DBF", OpenQBB}, {"QBC.DBF", OpenQBC}, {"QBD.DBF", OpenQBD},
                {"QBG.DBF", OpenQBG}, {"QBH.DBF", OpenQBH}, {"QBM.DBF", OpenQBM},
                {"QBP.DBF", OpenQBP}, {"QBS.DBF", OpenQBS}, {"QBT.DBF", OpenQBT}};
            for (const auto& [file, open] : product)
                check->AddTable(QString::fromLatin1(file), open);
        }
        if (dialog) dialog->exec();
    }
    StartUp();
}

void TFormMainQB::RunRestore() {
    const auto it = m_factories.constFind(QStringLiteral("TFormZNBackHard"));
    if (it == m_factories.constEnd()) return;
    // Stays 0 when the factory returns no dialog, so the index files are then left alone.
    int result = 0;
    {
        std::unique_ptr<QDialog> dialog((*it)(this));
        if (dialog) result = dialog->exec();
    }
    // The restored tables build their indexes again at their next open.
    if (result == 1) TFormZNSystem(nullptr).RemoveAllIndexFiles();
    // Runs after a cancelled restore too. The dialog is already destroyed here, and after a
    // confirmed one the index files are already gone when StartUp looks at the tables.
    StartUp();
}

void TFormMainQB::StartCaller() {
    // The caller-ID program is installed beside this one.
    const QString program = xProgramDir() + QStringLiteral("QBCaller");
    // Looks for a regular file, so a folder of the same name also leads to the message.
    if (!QFileInfo(program).isFile()) {
        xMessage(CallerMissingText());
        return;
    }
    qb::Launcher::start(program); // no wait and no check of the result
}

// Runs in two stages: the search dialog gives an action and a number, then the customer window
// acts on them. Both values are copied out inside the block, because the dialog is destroyed at
// its end, before the customer window comes up.
void TFormMainQB::GuestSeek() {
    const auto it = m_factories.constFind(QStringLiteral("TFormQBGuestSeek"));
    if (it == m_factories.constEnd()) return;
    QString action;
    QString number;
    {
        std::unique_ptr<QDialog> dialog((*it)(nullptr));
        // TGuestSeekDialog is reached by a cast from the dialog. If the factory gives a dialog
        // without it, that dialog is destroyed unshown and nothing happens.
        auto* seek = dynamic_cast<TGuestSeekDialog*>(dialog.get());
        if (!seek) return;
        seek->SetAllowNew(true);
        dialog->exec();
        action = seek->Action();
        number = seek->GuestNo();
    }
    // FND opens the customer found and NEW starts an empty card. Any other answer, such as that of
    // a cancelled search, ends here.
    if (action != QLatin1String("FND") && action != QLatin1String("NEW")) return;
    QWidget* w = liveWindow(QStringLiteral("TFormQBGuest"));
    auto* card = dynamic_cast<TGuestCard*>(w);
    // Checked before showLive, so a window that cannot locate a customer is not brought up at all.
    if (!card) return;
    showLive(QStringLiteral("TFormQBGuest"));
    if (action == QLatin1String("FND")) {
        TOpenRecordArgs args;
        args.Number = number;
        card->LocateGuest(this, args);
    } else {
        card->NewGuestFromPhone(QString(), QString());
    }
}

// Kind C goes to the company window and anything else, an empty kind included, to the customer
// window. In both branches the window is shown first and then told which record to locate.
bool TFormMainQB::OpenGuestOrCorp(QObject* Sender, const TOpenRecordArgs& args) {
    if (args.Kind == QLatin1String("C")) {
        QWidget* w = liveWindow(QStringLiteral("TFormCorpMain"));
        if (auto* card = dynamic_cast<TCorpCard*>(w)) {
            showLive(QStringLiteral("TFormCorpMain"));
            card->LocateCorp(Sender, args);
        }
    } else {
        QWidget* w = liveWindow(QStringLiteral("TFormQBGuest"));
        if (auto* card = dynamic_cast<TGuestCard*>(w)) {
            showLive(QStringLiteral("TFormQBGuest"));
            card->LocateGuest(Sender, args);
        }
    }
    // True also when the window is missing or is of another type, so a caller cannot tell from it
    // that the record was found.
    return true;
}

// The record is written only after the dialog ends with 1. In the other cases the answer is false
// and the caller's record keeps its contents.
bool TFormMainQB::PickSaupRecord(TSaupRecord& rec) {
    const auto it = m_factories.constFind(QStringLiteral("TFormZNSaupSeek"));
    if (it == m_factories.constEnd()) return false;
    std::unique_ptr<QDialog> dialog((*it)(this));
    auto* seek = dynamic_cast<TSaupSeekResult*>(dialog.get());
    if (!seek) return false;
    if (dialog->exec() != 1) return false;
    rec = seek->SaupRecord();
    return true;
}

// Can run many times in one session: after the first show and again after the dialogs that may
// change settings or tables. Each step must therefore stand a repetition. The order is settings,
// caption, window state, recovery of a broken restore, and the tables last.
bool TFormMainQB::StartUp() {
    // The LOG folder beside the program, and the program folder as the default data folder.
    qb::paths::makeDir(xProgramLogDir());
    // The default for the read below. Setting it on each run means that a ServerName taken out of
    // the INI falls back to the program folder and not to the value of the previous run.
    ServerName = xProgramDir();

    // The PC's settings, read afresh on every run.
    const qb::IniFile user(xProgramLogFile(QStringLiteral("ZNUSER.INI")));
    const QString sec = QStringLiteral("SERVER");
    const QString dispFull = user.readString(sec, QStringLiteral("DispFullMode"), QStringLiteral("1"));
    const QString appMode = user.readString(sec, QStringLiteral("AppMode"), QStringLiteral("0"));
    const QString appName = user.readString(sec, QStringLiteral("AppName"), DefaultTitle());
    const QString dateShow = user.readString(sec, QStringLiteral("DateShowMode"), QStringLiteral("1"));
    ServerName = user.readString(sec, QStringLiteral("ServerName"), ServerName);

    // The title, which the application takes as well.
    const QString title = appMode == QLatin1String("1") ? appName : DefaultTitle();
    QCoreApplication::setApplicationName(title);

    // The caption: the date (when asked for), the title and the user.
    QString caption;
    if (dateShow == QLatin1String("1")) {
        const QDate today = qb::Clock::today();
        caption = QStringLiteral("【 ") + xDateStr(today) + QLatin1Char('/') + xWeekday(today) +
                  QStringLiteral(" 】 ");
    }
    caption += title + QStringLiteral("   사용자명: ") + xUserName();
    setWindowTitle(caption);

    // Window state and the company word.
    ApplyWindowState(dispFull == QLatin1String("1"));
    ApplyCompanyWord();

    // A restore that stopped half-way is undone or finished first: a table it
    // had moved aside must not be made anew, empty, below.
    const qb::admin::RestoreRecovery restore = qb::admin::recoverRestores(xServerFolder());
    // The message does not stop the start: clearing the leftovers and preparing the tables follow
    // in either case.
    if (!restore.message.isEmpty()) xMessage(restore.message);
    // The copies and the unfinished archive of a backup the PC lost halfway.
    qb::admin::removeBackupLeftovers(xServerFolder());

    // The data folder gets the tables it lacks before any window opens one; a
    // folder made for it takes the name in the case the user typed it.
    xPrepareDataFolder(xServerFolder());
    return true;
}

void TFormMainQB::SetTableEnvironment() {
    // One environment shared by the whole program, so it has to be set before a table is opened.
    // showEvent calls this ahead of the queued StartUp for that reason.
    qb::xbase::Environment& env = qb::xbase::environment();
    env.hideDeleted = true;
    env.softSeek = true;
    env.lockWait = std::chrono::seconds(60);
    // Keys and comparisons follow the machine collation (CP949 bytes): the
    // engine knows no other, so there is nothing to choose.
}

// Switches between a maximised window and the small fixed strip. It may be called in either state,
// so each branch first undoes what the other one set.
void TFormMainQB::ApplyWindowState(bool full) {
    if (full) {
        // The constructor has already fixed the size, and those limits must be lifted before the
        // window can fill the screen.
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
        return;
    }
    // Maximised and full-screen are cleared before the size is fixed. With a menu bar 24 pixels
    // high the window becomes 1014 by 61, that is 24 plus the strip of 37.
    setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
    // A single border that the user cannot drag: the menu bar and the tool bar's strip.
    setFixedSize(kClientWidth, menuBar()->sizeHint().height() + kClientHeight);
}

// Replaces the word for companies in the menu title, its first two entries and two window titles.
// Without the file, or with a mode other than Y, the present texts stay.
void TFormMainQB::ApplyCompanyWord() {
    const QString file = xProgramLogFile(QStringLiteral("CORPMAIN.INI"));
    if (!qb::paths::exists(file)) return;
    const qb::IniFile corp(file);
    if (corp.readString(QStringLiteral("SET"), QStringLiteral("CCorpMode"), QStringLiteral("N")) !=
        QLatin1String("Y"))
        return;
    const QString word =
        xTrim(corp.readString(QStringLiteral("SET"), QStringLiteral("FCorpMode"), QStringLiteral("업체")));
    m_menus[kCorpHeading]->setTitle(word + QStringLiteral("관리(&W)   "));
    // Counts the entries of this heading in list order, because the two captions are told apart by
    // position alone. A third entry under the heading would keep its caption.
    int n = 0;
    for (int i = 0; i < MenuItems().size(); ++i) {
        if (MenuItems()[i].Heading != kCorpHeading) continue;
        if (n == 0)
            m_actions[i]->setText(QStringLiteral("&1. ") + word + QStringLiteral("자료  고 객 관 리"));
        if (n == 1)
            m_actions[i]->setText(QStringLiteral("&2. ") + word +
                                  QStringLiteral("자료  관 리 대 장-우편라벨(D.M)인쇄/문자메시지(SMS)전송"));
        ++n;
    }
    // The company windows take the word now, or when they are made.
    qb::kit::WindowRegistry& windows = qb::kit::WindowRegistry::instance();
    // The handler may run long after this method has returned, so it holds its own copy of the
    // word.
    windows.whenMade(windowName(QStringLiteral("TFormCorpMain")), [word](QWidget* w) {
        w->setWindowTitle(QStringLiteral(" ") + word + QStringLiteral(" 자료관리"));
    });
    windows.whenMade(windowName(QStringLiteral("TFormCorpRep")), [word](QWidget* w) {
        w->setWindowTitle(QStringLiteral(" ") + word + QStringLiteral("자료 관리대장"));
    });
}

void TFormMainQB::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    // Spontaneous events come from the window system, for instance when a minimised window is
    // restored. Together with m_shown this makes the steps below run once, at the first real show.
    if (e->spontaneous() || m_shown) return;
    m_shown = true;
    SetTableEnvironment();
    // Done here and not in the constructor, because the factories and links of the other layers
    // are added after this window has been constructed.
    UpdateMenuState();
    // The start-up routine may ask about the data folder: it runs once the
    // window is on the screen, so that its messages stand in front of it.
    QMetaObject::invokeMethod(
        this, [this] { qb::kit::guarded([this] { StartUp(); }); }, Qt::QueuedConnection);
}

void TFormMainQB::closeEvent(QCloseEvent* e) {
    // Nothing is saved here: each window saves its own state when it closes.
    e->accept();
    // The Exit entry, its tool button and the window's own close button all end in this event, so
    // a listener hears of the close whichever way it came.
    emit Closed();
}
