/*
 * A small always-on-top bar with one button and a tray menu ties the caller engine to the customer
 * and company records. Its first showing queues a start step that puts up the tray icon, prepares
 * the data folder and runs BindCallerMain, which hooks the engine and opens the tables. The engine
 * then calls back through those hooks to look up numbers, open cards and handle memos, and a click
 * on the button acts on its last call. The bar owns the tables and lends the engine its call log,
 * so Shutdown and the destructor take the log back.
 */
#include "apps/QBCaller/TFormMainQBCaller.h"

#include "callerid/engine/CallerLookup.h"
#include "callerid/windows/CallerWindows.h"
#include "callerid/engine/TFormZNCallerMain.h"
#include "company/card/CorpRecords.h"
#include "core/main/TFormMainQB.h"
#include "core/kit/WindowRegistry.h"
#include "core/kit/xDialogOwner.h"
#include "core/kit/xErrorHandler.h"
#include "core/kit/xMessage.h"
#include "core/tables/uLibQB.h"
#include "core/tables/uLibZN.h"
#include "core/tables/xDataFolder.h"
#include "core/module/xModule.h"
#include "core/module/xModuleFiles.h"
#include "orders/customers/GuestRecords.h"
#include "platform/fs/paths.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QWindow>

using qb::callerid::TCallerData;
using qb::callerid::TFormZNCallerMain;
using qb::kit::WindowRegistry;

namespace {

// The tray icon of the desktop, made at its first use: making one talks to
// the session bus, which the bar need not wait for before it shows.
class SystemCallerTray : public TCallerTray {
  public:
    // Asked afresh each time, because a desktop's tray can appear or go away while the program
    // runs.
    bool Available() const override { return QSystemTrayIcon::isSystemTrayAvailable(); }
    void Show(const QString& hint, QMenu* menu) override {
        if (!Available()) return;
        QSystemTrayIcon& i = icon();
        // A tray icon without an image does not show, so a standard one stands in when the
        // application has none.
        i.setIcon(QApplication::windowIcon().isNull() ? QApplication::style()->standardIcon(QStyle::SP_ComputerIcon)
                                                      : QApplication::windowIcon());
        i.setToolTip(hint);
        // The icon does not take ownership of the menu; it stays a child of the bar.
        i.setContextMenu(menu);
        i.show();
    }
    void ShowBalloon(const QString& title, const QString& text, int seconds) override {
        // Qt counts in milliseconds: the 10 seconds changeEvent asks for become 10000.
        if (Available()) icon().showMessage(title, text, QSystemTrayIcon::Information, seconds * 1000);
    }

  private:
    QSystemTrayIcon& icon() {
        if (!m_icon) {
            m_icon = std::make_unique<QSystemTrayIcon>();
            QObject::connect(m_icon.get(), &QSystemTrayIcon::activated, [this](QSystemTrayIcon::ActivationReason why) {
                // A context click already opens the menu, so it must not bring the bar up too.
                // OnActivated is read at the click, so it may be set before or after the icon is
                // made.
                if (why != QSystemTrayIcon::Context && OnActivated) OnActivated();
            });
        }
        return *m_icon;
    }
    std::unique_ptr<QSystemTrayIcon> m_icon;
};

// A minimised window stays minimised through show(), so it is restored first; raising and
// activating then work on a visible window.
void callerBringUp(QWidget* w) {
    if (w->isMinimized()) w->showNormal();
    w->show();
    w->raise();
    w->activateWindow();
}

// Shown by BindCallerMain when the call log's CIDSNUM field is missing or not of type 'C'.
QString callerMismatchText() {
    return QStringLiteral("프로그램 버전과 데이타베이스 버전이 일치하지 않아 발신자표시 서비스는\r"
                          "지원되지 않습니다. 프로그램내에서 열려있는 모든 창을 닫고 { 환경정보-시스템점검 }에서\r"
                          "정밀검사를 하면 문제가 해결됩니다.");
}

} // namespace

TFormMainQBCaller::TFormMainQBCaller(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FormMainQBCaller"));
    setWindowTitle(QStringLiteral(" 해솔담(CID)"));
    // With CustomizeWindowHint the title bar has just the parts listed here, which leaves out a
    // maximise button for a window of fixed size.
    setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedSize(ClientWidth, ClientHeight);

    Button = new QPushButton(this);
    Button->setObjectName(QStringLiteral("ButtonCaller"));
    Button->setFlat(true);
    // A push button keeps a fixed height by default; expanding both ways lets it fill the whole
    // bar.
    Button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(Button);
    SetCaption(IdleCaption());
    connect(Button, &QPushButton::clicked, this, qb::kit::guard([this] { ButtonClick(); }));

    TrayMenu = new QMenu(this);
    MenuShow = TrayMenu->addAction(QStringLiteral("화면 보이기"), this, [this] { TrayShow(); });
    TrayMenu->setDefaultAction(MenuShow);
    MenuHide = TrayMenu->addAction(QStringLiteral("화면 감추기"), this, [this] { TrayHide(); });
    // Screen y grows downwards, so -2 moves the engine window up by two pixels.
    MenuUp = TrayMenu->addAction(QStringLiteral("화면 위로이동 (Ctrl+↑)"), this, [this] { MoveEngine(-2); });
    MenuDown = TrayMenu->addAction(QStringLiteral("화면 아래로이동 (Ctrl+↓)"), this, [this] { MoveEngine(2); });
    TrayMenu->addSeparator();
    MenuExit = TrayMenu->addAction(QStringLiteral("종료"), this, [this] { close(); });

    // A different tray can be put in with SetTray, but before the bar first shows: the start step
    // calls Show on the tray once.
    SetTray(std::make_unique<SystemCallerTray>());
    // Ending the session never waits for the user: the bar closes as on "종료".
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { Shutdown(); });
}

TFormMainQBCaller::~TFormMainQBCaller() {
    // The engine may outlive the bar for a moment: it must not call back into it.
    if (TFormZNCallerMain* engine = Engine(); engine && m_bound) {
        // The hooks hold this bar's pointer, BarButton is the bar and the call log is its member,
        // so all of them would dangle after it. m_bound limits the clearing to an engine this bar
        // has hooked. A hook added in BindCallerMain needs its line here as well.
        engine->OnLookup = {};
        engine->OnOpenRecord = {};
        engine->OnNewGuest = {};
        engine->OnNewCorp = {};
        engine->OnOpenFront = {};
        engine->OnRecordExists = {};
        engine->OnLoadMemo = {};
        engine->OnSaveMemo = {};
        engine->BarButton = nullptr;
        engine->SetCallLog(nullptr);
    }
}

// The tray must not be null: it is used at once, and later without a check. The one it replaces is
// destroyed here, and the activation handler is set again on each new one.
void TFormMainQBCaller::SetTray(std::unique_ptr<TCallerTray> tray) {
    m_tray = std::move(tray);
    m_tray->OnActivated = [this] { TrayShow(); };
}

// The registry makes the engine at its first lookup if a maker is registered for it. Callers must
// still expect null.
TFormZNCallerMain* TFormMainQBCaller::Engine() const {
    return WindowRegistry::instance().find<TFormZNCallerMain>(QStringLiteral("FormZNCallerMain"));
}

// m_caption keeps the text as given, since ButtonClick compares it with the idle caption; the
// button gets a copy with plain line feeds, so "A\r\nB" shows as "A\nB".
void TFormMainQBCaller::SetCaption(const QString& caption) {
    m_caption = caption;
    QString shown = caption;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    Button->setText(shown);
}

// ---------------------------------------------------------------- events

void TFormMainQBCaller::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Coming back from the tray is a show event too; without this the bar would jump back to its
    // corner and bind the engine again.
    if (m_shown) return;
    m_shown = true;
    // The top right corner of the screen.
    if (const QScreen* screen = this->screen())
        move(screen->geometry().right() + 1 - frameGeometry().width(), 30);
    // The tray and the engine follow once the bar is on the screen: at its
    // first expose, which comes after the window manager has mapped it. Work
    // begun before would hold up the window manager on a busy machine, and
    // the bar with it.
    if (QWindow* w = windowHandle(); w && !w->isExposed()) {
        // Expose events go to the QWindow and not to the widget, so the filter has to sit there.
        w->installEventFilter(this);
        return;
    }
    // Already exposed, or without a native window to wait for: no expose event needs to come
    // first.
    startAfterShow();
}

bool TFormMainQBCaller::eventFilter(QObject* watched, QEvent* e) {
    // An expose event also arrives when a window stops being visible, hence the check on
    // isExposed().
    if (e->type() == QEvent::Expose && watched == windowHandle() && windowHandle()->isExposed()) {
        // Taken off before starting, so that later exposes do not start everything a second time.
        watched->removeEventFilter(this);
        startAfterShow();
    }
    return QWidget::eventFilter(watched, e);
}

void TFormMainQBCaller::startAfterShow() {
    // Queued, so the show or expose event is finished before the slow work begins. With the bar as
    // context, the call is dropped if the bar is destroyed first.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Comes before any work on folders and tables, so the menu with its exit entry is
            // there whatever becomes of that work.
            m_tray->Show(QStringLiteral("해솔담(CID)"), TrayMenu);
            qb::kit::guarded([this] {
                TFormMainQB::SetTableEnvironment();
                qb::paths::makeDir(xProgramLogDir());
                // The call log may be new to an older data folder.
                xPrepareDataFolder(xServerFolder());
                // The tables and the memo paths both go by this one name, so they stay in the same
                // data folder.
                m_folder = xServerName();
                BindCallerMain();
            });
        },
        Qt::QueuedConnection);
}

void TFormMainQBCaller::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    // Restoring the window is a state change too, so isMinimized() picks out the one that matters.
    // The hide is queued to let the state change finish first.
    if (e->type() != QEvent::WindowStateChange || !isMinimized() || !m_tray->Available()) return;
    // Minimised into the tray, with a word on where the program went; without
    // a tray the bar stays minimised on the task bar, always within reach.
    QMetaObject::invokeMethod(this, [this] { hide(); }, Qt::QueuedConnection);
    m_tray->ShowBalloon(QStringLiteral("도움말"),
                        QStringLiteral("창을 닫거나 최소화시켜도 이곳에서 실행되고있으므로\r"
                                       "완전히 종료하려면 이곳에서 종료해야합니다.\r"),
                        10);
}

void TFormMainQBCaller::closeEvent(QCloseEvent* e) {
    Shutdown();
    e->accept();
    // Sent last, so whoever listens finds the tables closed already.
    emit Closed();
}

// Reached from closeEvent and again from aboutToQuit; the flag makes the second call do nothing.
// The hooks stay set afterwards, which is why the lookups test whether their tables are active.
void TFormMainQBCaller::Shutdown() {
    if (m_shutDown) return;
    m_shutDown = true;
    TFormZNCallerMain* engine = Engine();
    // The engine gives up its pointer to m_log before that table is closed under it.
    if (engine && m_bound) engine->SetCallLog(nullptr);
    m_log.close();
    m_customers.close();
    m_companies.close();
    if (engine && m_bound && !BarSettings.CIDNO) qb::kit::guarded([engine] { engine->StopCallerId(); });
}

// ---------------------------------------------------------------- the binding

void TFormMainQBCaller::BindCallerMain() {
    // Stays empty until here if binding is called without the start step.
    if (m_folder.isEmpty()) m_folder = xServerName();
    BarSettings = qb::callerid::ReadCallerBarSettings(xProgramLogFile(QStringLiteral("ZNCALLER.INI")));
    TFormZNCallerMain* engine = Engine();
    // Without an engine m_bound stays false, so Shutdown and the destructor leave the hooks alone,
    // and no table is opened.
    if (!engine) return;
    m_bound = true;
    // All hooks are in place before StartCallerId, so the first call already finds its lookup and
    // cards.
    engine->OnLookup = [this](const QString& n, const QString& addNo, TCallerData& d) { LookupCaller(n, addNo, d); };
    engine->OnOpenRecord = [this](QObject* sender, const TOpenRecordArgs& a) { return OpenCallerRecord(sender, a); };
    engine->OnNewGuest = [this](const QString& p, const QString& l, const QString& k) {
        return NewGuestFromCaller(p, l, k);
    };
    engine->OnNewCorp = [this](const QString& p, const QString& l, const QString& k) {
        return NewCorpFromCaller(p, l, k);
    };
    engine->OnOpenFront = [this](const QString& no, const QString& name, const QString& phone) {
        return OpenFrontFromCaller(no, name, phone);
    };
    engine->OnRecordExists = [this](const QString& n, const QString& k) { return CallerRecordExists(n, k); };
    engine->OnLoadMemo = [this](QPlainTextEdit* m, const QString& n, const QString& k) { LoadCallerMemo(m, n, k); };
    engine->OnSaveMemo = [this](QPlainTextEdit* m, const QString& n, const QString& k) { SaveCallerMemo(m, n, k); };
    engine->BarButton = this;
    // The pop-up and the confirmation become the engine's alerts; its menu
    // opens the history, the call volume and the bulk delete.
    qb::callerid::BindCallerWindows(*engine, StartWindowNames);
    engine->LoadCallerSettings();
    engine->UpdateCommands();

    // Opened here for the check on its CIDSNUM field; the engine gets it after a second opening
    // below.
    OpenZNCIDT(m_folder, m_log, false, false);
    bool keyed = false;
    try {
        keyed = m_log.fieldType(QStringLiteral("CIDSNUM")) == 'C';
    } catch (const std::exception&) {
        // A log without the field counts as an old one, just like a field of another type.
        keyed = false;
    }
    if (!keyed) {
        // An older call log: the business windows work on without caller ID.
        xMessage(callerMismatchText());
        m_log.close();
        // LookupCaller and CallerRecordExists need both tables active, so with this one closed
        // they find nothing.
        m_companies.close();
        Button->setEnabled(false);
        m_callerIdOn = false;
        // The engine window still comes up, but without a log, and StartCallerId is not reached.
        engine->SetCallLog(nullptr);
        callerBringUp(engine);
        return;
    }
    // Undoes the disabling if an earlier binding met an old call log.
    Button->setEnabled(true);
    OpenQBM(m_folder, m_customers, false, false);
    m_customers.setOrder(0);
    OpenZNC(m_folder, m_companies, false, false);
    m_companies.setOrder(0);
    m_log.close();
    OpenZNCIDT(m_folder, m_log, false, false);
    m_callerIdOn = true;
    // The engine borrows a pointer to the bar's own member; it is taken back in Shutdown and in
    // the destructor.
    engine->SetCallLog(&m_log);
    callerBringUp(engine);
    // Comes last: a call may arrive from here on, and it needs the hooks, the log and both record
    // tables.
    engine->StartCallerId(true);
}

// ---------------------------------------------------------------- the hooks

void TFormMainQBCaller::LookupCaller(const QString& Number, const QString&, TCallerData& Data) {
    // Data stays as the engine passed it while the tables are closed, as before binding and after
    // Shutdown.
    if (!m_customers.active() || !m_companies.active()) return;
    Data = qb::callerid::LookupCaller(m_customers, m_companies, Number, BarSettings.Lookup);
}

void TFormMainQBCaller::showCard(const QString& name) {
    // Over the caller windows and every other window that stays on top: the
    // operator on the phone types into it.
    if (QWidget* w = WindowRegistry::instance().find(name)) qb::kit::showInFront(w);
}

bool TFormMainQBCaller::OpenCallerRecord(QObject*, const TOpenRecordArgs& args) {
    // Kind "C" means a company; every other value, an empty one included, goes to the customer
    // card.
    if (args.Kind == QLatin1String("C")) {
        showCard(QStringLiteral("FormCorpMain"));
        // The card is reached through its interface; the cast gives null if the window is missing
        // or lacks it, and then no record is located.
        if (auto* card = dynamic_cast<TCorpCard*>(WindowRegistry::instance().find(QStringLiteral("FormCorpMain"))))
            card->LocateCorp(this, args);
    } else {
        showCard(QStringLiteral("FormQBGuest"));
        if (auto* card = dynamic_cast<TGuestCard*>(WindowRegistry::instance().find(QStringLiteral("FormQBGuest"))))
            card->LocateGuest(this, args);
    }
    return true;
}

bool TFormMainQBCaller::NewGuestFromCaller(const QString& Phone, const QString&, const QString& CidKey) {
    // Showing comes first: it makes the card if need be, so the lookup below finds the same
    // window, already in front.
    showCard(QStringLiteral("FormQBGuest"));
    if (auto* card = dynamic_cast<TGuestCard*>(WindowRegistry::instance().find(QStringLiteral("FormQBGuest"))))
        card->NewGuestFromPhone(Phone, CidKey);
    return true;
}

bool TFormMainQBCaller::NewCorpFromCaller(const QString& Phone, const QString&, const QString& CidKey) {
    showCard(QStringLiteral("FormCorpMain"));
    if (auto* card = dynamic_cast<TCorpCard*>(WindowRegistry::instance().find(QStringLiteral("FormCorpMain"))))
        card->NewCorpFromPhone(Phone, CidKey);
    return true;
}

bool TFormMainQBCaller::OpenFrontFromCaller(const QString& GuestNo, const QString& Name, const QString& Phone) {
    showCard(QStringLiteral("FormZNFront"));
    if (auto* front = dynamic_cast<TFrontCallerInfo*>(WindowRegistry::instance().find(QStringLiteral("FormZNFront"))))
        front->SetCallerInfo(GuestNo, Name, Phone);
    return true;
}

bool TFormMainQBCaller::CallerRecordExists(const QString& Number, const QString& Kind) {
    // While the tables are closed, false means "not known" and not that the record is gone.
    if (!m_customers.active() || !m_companies.active()) return false;
    return qb::callerid::CallerRecordExists(m_customers, m_companies, Number, Kind);
}

QString TFormMainQBCaller::CallerMemoFile(const QString& Number, const QString& Kind) const {
    // The fallback gives a usable path even before the bar is bound.
    const QString folder = m_folder.isEmpty() ? xServerName() : m_folder;
    // The cards' own memo files.
    return Kind == QLatin1String("C") ? qb::company::CorpRecords(folder).MemoPath(Number)
                                      : qb::orders::GuestRecords(folder).MemoPath(Number);
}

void TFormMainQBCaller::LoadCallerMemo(QPlainTextEdit* Memo, const QString& Number, const QString& Kind) {
    // Without a number there is no owner, and no file to read.
    if (!Memo || xIsBlank(Number)) return;
    xLoadMemo(Memo, CallerMemoFile(Number, Kind));
}

void TFormMainQBCaller::SaveCallerMemo(QPlainTextEdit* Memo, const QString& Number, const QString& Kind) {
    // Without this check the text would go to a file that belongs to no record.
    if (!Memo || xIsBlank(Number)) return;
    // A memo the user cleared empties its file, as on the cards.
    if (const qb::fileio::Written w = xStoreMemo(Memo->toPlainText(), CallerMemoFile(Number, Kind)); !w)
        xMessage(QStringLiteral("메모를 저장할 수 없습니다.\r\r") + w.detail());
}

// ---------------------------------------------------------------- the bar's commands

void TFormMainQBCaller::ButtonClick() {
    TFormZNCallerMain* engine = Engine();
    // With the idle caption there is no call to act on, so the click just brings the engine
    // forward.
    if (xTrim(m_caption) == IdleCaption() || !engine) {
        ShowEngine();
        return;
    }
    const qb::callerid::TBarCall& c = engine->LastCall();
    if (!xTrim(c.OwnerNo).isEmpty()) {
        TOpenRecordArgs a;
        a.Phone = c.Phone;
        // The number is trimmed and then padded to ten places: "123" gets seven fill characters in
        // front.
        a.Number = xPadLeft(xTrim(c.OwnerNo), 10);
        a.Kind = c.OwnerKind;
        a.Line = c.Line;
        a.CidKey = c.Key;
        OpenCallerRecord(nullptr, a);
    } else {
        // A caller without an owner number is in neither table as far as the engine knows, so a
        // new customer card starts from the phone number.
        NewGuestFromCaller(c.Phone, c.Line, c.Key);
    }
}

void TFormMainQBCaller::ShowEngine() {
    if (TFormZNCallerMain* engine = Engine()) callerBringUp(engine);
}

void TFormMainQBCaller::ShowFromOtherStart() {
    // Each step activates its window, so the order leaves the engine, not the bar, as the one
    // activated last.
    TrayShow();
    ShowEngine();
}

void TFormMainQBCaller::TrayShow() {
    callerBringUp(this);
}

void TFormMainQBCaller::TrayHide() {
    // With no tray icon a hidden bar could not be called back by the user, so it is minimised;
    // changeEvent then leaves it on the task bar.
    if (m_tray->Available())
        hide();
    else
        showMinimized();
}

void TFormMainQBCaller::MoveEngine(int dy) {
    TFormZNCallerMain* engine = Engine();
    if (!engine) return;
    // Brought up before the move, so the user sees each step: from y 100, a dy of -2 gives 98.
    callerBringUp(engine);
    engine->move(engine->x(), engine->y() + dy);
}
