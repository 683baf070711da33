// QBCaller's program block and its caller bar, offscreen: the windows of the
// run, the binding of the engine, the eight hooks against fake and real
// cards, the memo files, the tray and the close.
#include "callerid/callerid_support.h"

#include "common/pty_pair.h"
#include "common/window_manager.h"
#include "every_box.h"

#include "apps/QBCaller/QBCallerProgram.h"
#include "apps/QBCaller/TFormMainQBCaller.h"
#include "callerid/engine/CidPorts.h"
#include "callerid/engine/TFormZNCallerMain.h"
#include "callerid/windows/TFormZNCallerBig.h"
#include "callerid/windows/TFormZNCallerYN.h"
#include "company/card/TFormCorpMain.h"
#include "company/counselling/TFormZNFront.h"
#include "core/kit/TxGrid.h"
#include "core/kit/WindowRegistry.h"
#include "core/kit/xEdit.h"
#include "core/kit/xFileDialog.h"
#include "core/kit/xLauncher.h"
#include "core/tables/TableCatalogue.h"
#include "orders/customers/TFormQBGuest.h"
#include "platform/ini/inifile.h"
#include "platform/text/cp949.h"

#include <QApplication>
#include <QCoreApplication>
#include <QScreen>
#include <QWindow>
#include <QGroupBox>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSerialPort>

#include <gtest/gtest.h>

using qb::callerid::TFormZNCallerMain;
using qb::kit::WindowRegistry;

namespace {

struct FakeTray : TCallerTray {
    bool available = false;
    QString hint;
    QStringList balloons;
    bool Available() const override { return available; }
    void Show(const QString& h, QMenu*) override { hint = h; }
    void ShowBalloon(const QString& title, const QString& text, int seconds) override {
        balloons << QStringLiteral("%1|%2|%3").arg(title, text).arg(seconds);
    }
};

void writeCallerIni(const QString& path, const QByteArray& set) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("[SET]\r\n" + set);
}

// QBCaller's block up to the bar's first show, as main() runs it.
struct QBCallerStart : ::testing::Test, CallerFixture {
    std::unique_ptr<qbcaller::Program> program;
    TFormMainQBCaller* bar = nullptr;
    FakeTray* tray = nullptr;

    void SetUp() override {
        WindowRegistry::instance().clear();
        // A terminal on COM1, a device that is not there: no real port is touched.
        writeCallerIni(path("LOG/ZNCALLER.INI"), "CIDIS=4\r\nCIDDEV1=" + path("no-tty").toUtf8() + "\r\n");
    }
    void TearDown() override {
        if (bar) bar->hide();
        program.reset();
        WindowRegistry::instance().clear();
    }
    void create() {
        program = std::make_unique<qbcaller::Program>();
        program->CreateWindows();
        bar = program->MainForm();
        auto t = std::make_unique<FakeTray>();
        tray = t.get();
        bar->SetTray(std::move(t));
    }
    void start() {
        if (!program) create();
        bar->show();
        // The binding follows the bar's first time on the screen.
        ASSERT_TRUE(QTest::qWaitFor([this] { return bar->Bound(); }, 10000));
    }
    TFormZNCallerMain* engine() const { return bar->Engine(); }
    template <typename T> T* window(const char* name) const {
        return WindowRegistry::instance().find<T>(QString::fromLatin1(name));
    }
};

} // namespace

// ---------------------------------------------------------------- the windows of the run

TEST_F(QBCallerStart, TheWindowsOfTheRunInTheirOrderTheBarFirst) {
    const QStringList expected = {
        "TFormMainQBCaller", "TFormZNFront",     "TFormZNSmsNamooCall", "TFormZNSmsSuremCall", "TFormZNSmsMSoftCall",
        "TFormZNTaxMain",    "TFormZNCallerMain", "TFormZNCallerBig",   "TFormZNCallerAll",    "TFormZNCallerYN",
        "TFormZNQuickPrt",   "TFormZNTaxPri",    "TFormZNSmsMunjane",   "TFormCorpMain",       "TFormZNImage",
        "TFormQBGuestSeek",  "TFormQBGuest",     "TFormDVBoard",        "TFormQBOrderData",    "TFormQBOrder",
        "TFormQBGuestSum",   "TFormQBSongResv",  "TFormQBSong",         "TFormQBGuestRep",     "TFormQBResvShow",
        "TFormQBQueryShow",  "TFormQBMisu",      "TFormQBCashSend",     "TFormZNECash",        "TFormZNECashPri",
        "TFormQBWoosu",      "TFormQBHuman",     "TFormZNMemoScan",     "TFormZNTaxBaro"};
    QStringList names;
    QStringList made;
    for (const qbcaller::StartWindow& w : qbcaller::StartWindows()) {
        names << w.className;
        if (w.create) made << w.className;
    }
    EXPECT_EQ(names, expected);
    // The pop-up, the history and the confirmation are kept for the run; the
    // pop-up's print, the customer search, the order windows and the best
    // customers are made anew at each use.
    for (const char* start : {"TFormZNCallerBig", "TFormZNCallerAll", "TFormZNCallerYN"})
        EXPECT_TRUE(made.contains(start)) << start;
    for (const char* none : {"TFormZNQuickPrt", "TFormQBGuestSeek", "TFormQBOrderData", "TFormQBWoosu"})
        EXPECT_FALSE(made.contains(none)) << none;
    EXPECT_FALSE(names.contains("TFormCoinMain")); // no ledgers in this program

    create();
    ASSERT_NE(bar, nullptr);
    // Only the bar is made before it shows; each other window at its first use.
    EXPECT_EQ(program->Windows(), QList<QWidget*>({bar}));
    QStringList startNames;
    for (const QString& className : made) {
        const QString name = className.mid(1);
        startNames << name;
        QWidget* w = WindowRegistry::instance().find(name);
        ASSERT_NE(w, nullptr) << qPrintable(name);
        EXPECT_EQ(w->objectName(), name);
        EXPECT_EQ(WindowRegistry::instance().find(name), w); // made once
        EXPECT_FALSE(w->isVisible()) << qPrintable(name);
    }
    EXPECT_EQ(program->Windows().size(), made.size());
    EXPECT_EQ(bar->StartWindowNames, startNames);
    // The customer card is wired as in QBRun: its order and anniversary
    // buttons and its text message have their windows.
    auto* guest = window<TFormQBGuest>("FormQBGuest");
    ASSERT_NE(guest, nullptr);
    EXPECT_TRUE(bool(guest->Links().OpenOrderWindow));
    EXPECT_TRUE(bool(guest->Links().OpenAnniversaries));
    EXPECT_TRUE(bool(guest->Links().SendSms));
    EXPECT_TRUE(xSMSReady());
    // The counselling window picks customers and opens records through the bar.
    auto* front = window<TFormZNFront>("FormZNFront");
    EXPECT_TRUE(bool(front->OnPickGuest));
    EXPECT_TRUE(bool(front->OnOpenRecord));
}

TEST_F(QBCallerStart, TheBarSitsTopRightAndStaysOnTop) {
    start();
    EXPECT_EQ(bar->windowTitle(), " 해솔담(CID)");
    EXPECT_EQ(bar->size(), QSize(214, 43));
    EXPECT_TRUE(bar->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(bar->y(), 30);
    EXPECT_EQ(bar->frameGeometry().right(), bar->screen()->geometry().right());
    EXPECT_EQ(bar->Button->text(), "발신자표시");
    EXPECT_EQ(tray->hint, "해솔담(CID)");
    EXPECT_EQ(bar->MenuShow->text(), "화면 보이기");
    EXPECT_EQ(bar->TrayMenu->defaultAction(), bar->MenuShow);
}

// ---------------------------------------------------------------- the binding

TEST_F(QBCallerStart, AMatchingCallLogShowsTheEngineAndStartsTheSources) {
    start();
    ASSERT_TRUE(bar->CallerIdOn());
    EXPECT_TRUE(bar->Button->isEnabled());
    EXPECT_TRUE(engine()->isVisible());
    EXPECT_TRUE(engine()->MemoCID1->toPlainText().contains(" 통신포트 COM1"));
    EXPECT_EQ(engine()->Ports->Port(1)->portName(), path("no-tty"));
    EXPECT_TRUE(engine()->Row1.NewB->isEnabled()); // the company hook is there
    EXPECT_TRUE(messages.texts().isEmpty()) << qPrintable(messages.texts().join('|'));
    // A call is logged and looked up through the bar's tables.
    addCustomer("42", "홍길동", "02-1234-5678");
    engine()->IncomingCall(1, 1, QString(), "2025.03.01 10:20", "0212345678", QString(), QString());
    EXPECT_EQ(calls({"CIDSERI", "CIDMODE", "CIDNAME"}), QStringList({"        42|M|홍길동/VIP"}));
    EXPECT_EQ(bar->Caption(), "02  -1234-5678\r\n홍길동/VIP");
}

TEST_F(QBCallerStart, AnOlderCallLogLeavesCallerIdOff) {
    // CIDSNUM as a number: the layout of an older version.
    qb::tables::TableDef def = qb::tables::table(u"ZNCIDT");
    for (auto& field : def.fields)
        if (field.name == "CIDSNUM") {
            field.type = 'N';
            field.length = 10;
        }
    def.tags.clear();
    for (const char* ext : {".DBF", ".NSX", ".SMT"})
        QFile::remove(path(QString("ZNCIDT") + ext));
    qb::tables::createTableFile(def, path("ZNCIDT.DBF"));
    start();
    EXPECT_FALSE(bar->CallerIdOn());
    EXPECT_FALSE(bar->Button->isEnabled());
    EXPECT_TRUE(engine()->isVisible());
    EXPECT_TRUE(engine()->Grid->cell(1, TFormZNCallerMain::ColRecNo).isEmpty());
    EXPECT_EQ(messages.texts(),
              QStringList({"프로그램 버전과 데이타베이스 버전이 일치하지 않아 발신자표시 서비스는\r지원되지 않습니다. "
                           "프로그램내에서 열려있는 모든 창을 닫고 { 환경정보-시스템점검 }에서\r정밀검사를 하면 "
                           "문제가 해결됩니다."}));
    EXPECT_FALSE(engine()->Ports->Port(1)->isOpen());
}

// ---------------------------------------------------------------- the hooks on the real cards

TEST_F(QBCallerStart, ANewCompanyFromACallTakesTheNumberAndLinksTheCall) {
    start();
    auto* corp = window<TFormCorpMain>("FormCorpMain");
    const QList<std::tuple<const char*, const char*, const char*, const char*>> cases = {
        {"021234567", "ZNM27", "02-123-4567", "가나상회"}, {"01012345678", "ZNM12", "010-1234-5678", "다라상사"}};
    int second = 0;
    for (const auto& [number, field, shown, name] : cases) {
        SCOPED_TRACE(number);
        // Each call its own key.
        qb::Clock::setFixed(QDateTime(QDate(2025, 3, 1), QTime(10, 20, ++second)));
        engine()->IncomingCall(1, 1, QString(), "2025.03.01 10:20", number, QString(), QString());
        engine()->NewCorpClick();
        ASSERT_TRUE(corp->isVisible());
        EXPECT_EQ(corp->GroupBoxFields->title(), "입력");
        QString text = corp->Box(field)->Text();
        EXPECT_EQ(text.remove(' '), shown);
        corp->Box("ZNM01")->SetText(QString::fromUtf8(name));
        ASSERT_TRUE(corp->SaveClick());
        const QString no = xPadLeft(xTrim(corp->Box("ZNM05")->Text()), 10);
        EXPECT_EQ(calls({"CIDDATA", "CIDSERI", "CIDMODE"}).last(), QString(number) + '|' + no + "|C");
    }
}

TEST_F(QBCallerStart, TheCounsellingWindowTakesTheCallerOfTheLastPress) {
    start();
    addCustomer("7", "김철수", "031-555-7777");
    addCustomer("8", "이영희", "", "010-2222-3333");
    engine()->IncomingCall(1, 1, QString(), "2025.03.01 10:20", "0315557777", QString(), QString());
    engine()->FrontClick();
    engine()->IncomingCall(1, 1, QString(), "2025.03.01 10:21", "01022223333", QString(), QString());
    engine()->FrontClick();
    auto* front = window<TFormZNFront>("FormZNFront");
    ASSERT_TRUE(front->isVisible());
    front->NewRecord();
    EXPECT_EQ(front->xEditZNFront10->Text(), "         8");
    EXPECT_EQ(front->xEditZNFront04->Text(), "이영희/VIP");
    EXPECT_EQ(xDigits(front->xEditZNFront12->Text()), "01022223333");
    front->CancelEdit();
}

TEST_F(QBCallerStart, TheButtonAfterAWithheldCallStartsACustomerThatTakesTheCall) {
    start();
    engine()->IncomingCall(1, 1, QString(), "2025.03.01 10:20", QString(), QString(), QString());
    EXPECT_TRUE(bar->Caption().startsWith("발신자표시제한"));
    bar->Button->click();
    auto* guest = window<TFormQBGuest>("FormQBGuest");
    ASSERT_TRUE(guest->isVisible());
    // The telephone boxes take digits only: they stay empty, never a cut "발신-".
    EXPECT_EQ(xTrim(guest->xEditQBM24->Text()).remove('-'), "");
    EXPECT_FALSE(guest->xEditQBM25->Text().contains("발신"));
    guest->xEditQBM03->SetText(QStringLiteral("모르는손님"));
    ASSERT_TRUE(guest->SaveClick());
    const QString no = xPadLeft(xTrim(guest->xEditQBM01->Text()), 10);
    EXPECT_EQ(calls({"CIDTELE", "CIDSERI", "CIDMODE"}), QStringList({"발신자표시제한|" + no + "|M"}));
    // A registered caller opens on the card instead.
    addCustomer("42", "홍길동", "02-1234-5678");
    engine()->IncomingCall(1, 1, QString(), "2025.03.01 10:21", "0212345678", QString(), QString());
    bar->Button->click();
    EXPECT_EQ(xTrim(guest->xEditQBM01->Text()), "42");
}

// ---------------------------------------------------------------- the hooks on fake cards

namespace {

struct FakeCards : QBCallerStart {
    struct Card : QWidget, TGuestCard, TCorpCard {
        QStringList log;
        explicit Card(const char* name) {
            setObjectName(QString::fromLatin1(name));
            WindowRegistry::instance().add(this);
        }
        ~Card() override { WindowRegistry::instance().remove(this); }
        void LocateGuest(QObject* sender, const TOpenRecordArgs& a) override { record("guest", sender, a); }
        void LocateCorp(QObject* sender, const TOpenRecordArgs& a) override { record("corp", sender, a); }
        void NewGuestFromPhone(const QString& p, const QString& k) override { log << "new guest|" + p + '|' + k; }
        void NewCorpFromPhone(const QString& p, const QString& k) override { log << "new corp|" + p + '|' + k; }
        void record(const char* what, QObject* sender, const TOpenRecordArgs& a) {
            log << QStringList{what, sender ? sender->objectName() : "-", a.Number, a.Phone, a.CidKey}.join('|');
        }
    };
    std::unique_ptr<TFormMainQBCaller> fakeBar;
    std::unique_ptr<TFormZNCallerMain> fakeEngine;
    std::unique_ptr<Card> guest;
    std::unique_ptr<Card> corp;

    void SetUp() override {
        QBCallerStart::SetUp();
        fakeBar = std::make_unique<TFormMainQBCaller>();
        fakeBar->SetTray(std::make_unique<FakeTray>());
        fakeEngine = std::make_unique<TFormZNCallerMain>();
        WindowRegistry::instance().add(fakeBar.get());
        WindowRegistry::instance().add(fakeEngine.get());
        guest = std::make_unique<Card>("FormQBGuest");
        corp = std::make_unique<Card>("FormCorpMain");
        bar = fakeBar.get();
        bar->show();
        ASSERT_TRUE(QTest::qWaitFor([this] { return bar->Bound(); }, 10000));
    }
    void TearDown() override {
        bar = nullptr;
        fakeBar.reset();
        fakeEngine.reset();
        QBCallerStart::TearDown();
    }
};

} // namespace

TEST_F(FakeCards, RecordsOpenOnTheirOwnersCardWithTheNumberPadded) {
    addCustomer("42", "홍길동", "02-1234-5678");
    addCompany("7", "해솔상사", "031-555-7777");
    TFormZNCallerMain* e = fakeEngine.get();
    e->IncomingCall(1, 1, QString(), "2025.03.01 10:20", "0212345678", QString(), "k1");
    e->InfoClick();
    e->IncomingCall(1, 1, QString(), "2025.03.01 10:21", "0315557777", QString(), "k2");
    e->InfoClick();
    e->IncomingCall(1, 1, QString(), "2025.03.01 10:22", "0319990000", QString(), "k3");
    e->NewGuestClick();
    e->NewCorpClick();
    EXPECT_EQ(guest->log, QStringList({"guest|FormMainQBCaller|        42|02  -1234-5678|k1",
                                       "new guest|031 -999-0000|k3"}));
    EXPECT_EQ(corp->log, QStringList({"corp|FormMainQBCaller|         7|031 -555-7777|k2", "new corp|031 -999-0000|k3"}));
    EXPECT_TRUE(guest->isVisible());
    EXPECT_TRUE(corp->isVisible());
    // The owners exist as the copy asks.
    EXPECT_TRUE(bar->CallerRecordExists("        42", "M"));
    EXPECT_TRUE(bar->CallerRecordExists("         7", "C"));
    EXPECT_FALSE(bar->CallerRecordExists("         7", "M"));
}

TEST_F(FakeCards, MemosAreTheCardsFilesInCodePage949) {
    QPlainTextEdit memo;
    QDir().mkpath(path("MEMO"));
    QFile f(path("MEMO/QBM-42.TXT"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(qb::cp949::encode(QStringLiteral("단골 손님\r\n배달은 오후")));
    f.close();
    bar->LoadCallerMemo(&memo, "        42", "M");
    EXPECT_EQ(memo.toPlainText(), "단골 손님\n배달은 오후");
    memo.setPlainText("거래처 메모");
    bar->SaveCallerMemo(&memo, "         7", "C");
    QFile c(path("MEMO/ZNC-7.TXT"));
    ASSERT_TRUE(c.open(QIODevice::ReadOnly));
    EXPECT_EQ(qb::cp949::decode(c.readAll()).trimmed(), "거래처 메모");
    c.close();
    // A cleared memo empties its file.
    memo.clear();
    bar->SaveCallerMemo(&memo, "        42", "M");
    EXPECT_EQ(QFileInfo(path("MEMO/QBM-42.TXT")).size(), 0);
    // Without a number neither happens.
    memo.setPlainText("남는 글");
    bar->LoadCallerMemo(&memo, "          ", "M");
    EXPECT_EQ(memo.toPlainText(), "남는 글");
    bar->SaveCallerMemo(&memo, "", "C");
    EXPECT_FALSE(QFileInfo::exists(path("MEMO/ZNC-.TXT")));
    EXPECT_EQ(QDir(path("MEMO")).entryList(QDir::Files).size(), 2);
}

// ---------------------------------------------------------------- tray and close

TEST_F(QBCallerStart, MinimisingHidesIntoATrayOrStaysMinimisedWithoutOne) {
    start();
    tray->available = true;
    bar->showMinimized();
    QCoreApplication::processEvents();
    EXPECT_FALSE(bar->isVisible());
    ASSERT_EQ(tray->balloons.size(), 1);
    EXPECT_TRUE(tray->balloons[0].startsWith("도움말|창을 닫거나 최소화시켜도"));
    EXPECT_TRUE(tray->balloons[0].endsWith("|10"));
    bar->MenuShow->trigger();
    EXPECT_TRUE(bar->isVisible());
    EXPECT_FALSE(bar->isMinimized());

    tray->available = false;
    tray->balloons.clear();
    bar->MenuHide->trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(bar->isVisible());
    EXPECT_TRUE(bar->isMinimized());
    EXPECT_TRUE(tray->balloons.isEmpty());

    const int top = engine()->y();
    bar->MenuDown->trigger();
    EXPECT_EQ(engine()->y(), top + 2);
    bar->MenuUp->trigger();
    bar->MenuUp->trigger();
    EXPECT_EQ(engine()->y(), top - 2);
}

TEST_F(QBCallerStart, ClosingStopsTheSourcesOnlyWhenCidnoIsN) {
    PtyPair pty(path());
    if (!pty.ready()) GTEST_SKIP() << "socat is not installed";
    for (const char* cidno : {"Y", "N"}) {
        SCOPED_TRACE(cidno);
        writeCallerIni(path("LOG/ZNCALLER.INI"),
                       QByteArray("CIDNO=") + cidno + "\r\nCIDIS=8\r\nCIDDEV1=" + pty.printer.toUtf8() + "\r\n");
        start();
        QSerialPort* com1 = engine()->Ports->Port(1);
        ASSERT_TRUE(com1->isOpen());
        bool closed = false;
        QObject::connect(bar, &TFormMainQBCaller::Closed, [&closed] { closed = true; });
        bar->MenuExit->trigger();
        EXPECT_TRUE(closed);
        EXPECT_EQ(com1->isOpen(), QByteArray(cidno) == "Y");
        program.reset();
        bar = nullptr;
        WindowRegistry::instance().clear();
    }
}

// ---------------------------------------------------------------- every box

// Every number and date box of QBCaller's windows (every_box.h): the windows of
// its run, its bar's items, and what their keys, buttons and pop-up items open.
TEST_F(QBCallerStart, EveryNumberAndDateBoxTakesWhatIsTyped) {
    qb::kit::LaunchScript launches;
    qb::kit::FileDialogScript files;
    start();
    every_box::Round round(messages);
    round.watch();
    round.visitRun(qbcaller::StartWindows(), QStringLiteral("TFormMainQBCaller"));
    round.visit(bar, 0);
    round.finish();
    // The round found the boxes (there are some 75 and 70).
    EXPECT_GT(round.numbers, 50);
    EXPECT_GT(round.dates, 50);
}

// ---------------------------------------------------------------- under a window manager

namespace {

// QBCaller's windows on a display with a window manager: scripts/window-manager-check
// runs these under openbox; elsewhere they are skipped.
struct UnderWindowManager : QBCallerStart {
    // The tax register stays on top, as the caller-ID window and the bar do.
    QWidget* taxRegister() {
        QWidget* tax = WindowRegistry::instance().find("FormZNTaxMain");
        tax->show();
        EXPECT_TRUE(qbtest::framed(tax));
        return tax;
    }
};

} // namespace

// " 정보[F5]" in the caller-ID window opens the caller's card in front of
// the caller-ID window, its bar and the tax register, and the card takes the
// keys; once the user turns to another window the card goes back among the
// ordinary windows.
TEST_F(UnderWindowManager, TheCardOpensInFrontOfTheStayOnTopWindows) {
    NEED_WINDOW_MANAGER();
    start();
    addCustomer("42", "홍길동", "02-1234-5678");
    QWidget* tax = taxRegister();
    engine()->IncomingCall(1, 1, QString(), "2025.03.01 10:20", "0212345678", QString(), QString());
    engine()->raise();
    engine()->activateWindow();
    ASSERT_TRUE(qbtest::framed(engine()));
    ASSERT_TRUE(qbtest::framed(bar));
    ASSERT_TRUE(QTest::qWaitForWindowActive(engine(), 10000));
    auto* card = window<TFormQBGuest>("FormQBGuest");
    ASSERT_NE(card, nullptr);
    engine()->Row1.Info->click();
    ASSERT_TRUE(QTest::qWaitForWindowActive(card, 10000));
    EXPECT_EQ(QApplication::activeWindow(), card);
    EXPECT_TRUE(qbtest::stackedAbove(card, {engine(), bar, tax})) << "the card is behind a window that stays on top";
    tax->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(tax, 10000));
    EXPECT_TRUE(qbtest::stackedAbove(tax, {card}));
    EXPECT_FALSE(card->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    card->hide();
    tax->hide();
}

// The caller's card, an order window opened from it, then a call whose
// auto-close question is answered "n", then the pop-up closed: the window
// that takes the keys is the one in front, the order window the user was
// working in, not one under the card.
TEST_F(UnderWindowManager, AfterThePopUpClosesTheActiveWindowIsInFront) {
    NEED_WINDOW_MANAGER();
    writeCallerIni(path("LOG/ZNCALLER.INI"), "AUTGO=Y\r\nBIGON=Y\r\nSCRON=N\r\n");
    start();
    addCustomer("42", "홍길동", "02-1234-5678");
    engine()->IncomingCall(1, 1, QString(), "2025.03.01 10:20", "0212345678", QString(), QString());
    auto* card = window<TFormQBGuest>("FormQBGuest");
    QWidget* big = WindowRegistry::instance().find("FormZNCallerBig");
    auto* yn = window<qb::callerid::TFormZNCallerYN>("FormZNCallerYN");
    big->close();
    engine()->raise();
    engine()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(engine(), 10000));
    engine()->Row1.Info->click();
    ASSERT_TRUE(QTest::qWaitForWindowActive(card, 10000));
    card->ButtonOrderAdd->click();
    QWidget* order = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            order = QApplication::activeWindow();
            return order && order != card && order->objectName().startsWith("QBOrder");
        },
        10000));
    ASSERT_TRUE(qbtest::framed(order));
    ASSERT_TRUE(qbtest::stackedAboveSettled(order, {card}));

    engine()->IncomingCall(1, 1, QString(), "2025.03.01 10:21", "0212345678", QString(), QString());
    ASSERT_TRUE(qbtest::framed(big));
    ASSERT_TRUE(QTest::qWaitForWindowActive(yn, 10000));
    yn->AdvSmoothButtonNo->click();
    ASSERT_TRUE(QTest::qWaitForWindowActive(big, 10000));
    static_cast<qb::callerid::TFormZNCallerBig*>(big)->ButtonClose->click();
    ASSERT_TRUE(QTest::qWaitForWindowActive(order, 10000));
    EXPECT_TRUE(qbtest::stackedAboveSettled(order, {card}))
        << "the card lies over the window that takes the keys";
    EXPECT_EQ(QApplication::activeWindow(), order);
    order->close();
    card->hide();
}

// The large pop-up's place is shared by the PCs: one saved on a wider screen
// opens whole on this one, title bar and frame included.
TEST_F(UnderWindowManager, ThePopUpOpensWholeOnTheScreen) {
    NEED_WINDOW_MANAGER();
    start();
    qb::IniFile ini(path("LOG/ZNCALLER.INI"));
    ini.writeInteger("BIG", "FormLeft", 1500);
    ini.writeInteger("BIG", "FormTop", 100);
    ini.writeInteger("BIG", "FormWidth", 800);
    ini.writeInteger("BIG", "FormHeight", 500);
    engine()->IncomingCall(1, 1, QString(), "2025.03.01 10:20", "0212345678", QString(), QString());
    engine()->MenuBigTest->trigger();
    QWidget* big = WindowRegistry::instance().find("FormZNCallerBig");
    ASSERT_TRUE(qbtest::framed(big));
    const QRect area = big->screen()->availableGeometry();
    const QRect frame = qbtest::frameOf(big);
    EXPECT_TRUE(area.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                      << frame.height();
    big->close();
}

// A call while an order window is open, with the pop-up and the auto-close
// question on: the question stands in front of the pop-up and is the active
// window.
TEST_F(UnderWindowManager, TheAutoCloseQuestionStandsInFrontOfThePopUp) {
    NEED_WINDOW_MANAGER();
    writeCallerIni(path("LOG/ZNCALLER.INI"), "AUTGO=Y\r\nBIGON=Y\r\nSCRON=N\r\n");
    start();
    addCustomer("42", "홍길동", "02-1234-5678");
    QWidget order;
    order.setObjectName("QBOrder20250301102030");
    order.setWindowTitle("오더관리");
    order.resize(600, 400);
    order.show();
    ASSERT_TRUE(qbtest::framed(&order));
    engine()->IncomingCall(1, 1, QString(), "2025.03.01 10:20", "0212345678", QString(), QString());
    QWidget* big = WindowRegistry::instance().find("FormZNCallerBig");
    QWidget* yn = WindowRegistry::instance().find("FormZNCallerYN");
    ASSERT_TRUE(qbtest::framed(big));
    ASSERT_TRUE(qbtest::framed(yn));
    EXPECT_TRUE(QTest::qWaitForWindowActive(yn, 10000));
    EXPECT_TRUE(qbtest::stackedAbove(yn, {big, &order}));
    yn->close();
    big->close();
}
