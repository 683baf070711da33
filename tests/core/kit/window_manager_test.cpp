// Dialogs in front of the window that opened them, windows that keep their
// place, a minimised window brought back. The UnderWindowManager tests need
// a real display with a window manager (frames, stacking, minimising):
// scripts/window-manager-check runs them under Xvfb with openbox; elsewhere
// they are skipped.
#include "kit_test_util.h"

#include "common/tempdir.h"
#include "common/window_manager.h"
#include "core/kit/TxForm.h"
#include "core/kit/WindowRegistry.h"
#include "core/kit/xFileDialog.h"
#include "core/kit/xMessage.h"
#include "core/kit/xWindowState.h"
#include "platform/ini/inifile.h"

#include <QDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

#include <memory>

namespace {

// A stay-on-top window of the program (the tax-invoice register, the
// delivery window are such), shown and active.
struct StayOnTop {
    qb::kit::TxForm form;
    StayOnTop() {
        form.setObjectName(QStringLiteral("StayOnTop"));
        form.setWindowTitle(QStringLiteral("맨 위에 있는 창"));
        form.setWindowFlag(Qt::WindowStaysOnTopHint, true);
        form.resize(700, 500);
        form.move(100, 80);
        form.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
        activate(&form);
    }
};

// What a dialog shown by `open` belonged to, read while it is shown; it is
// then closed as its cancel would close it.
struct Seen {
    QWindow* transientParent = nullptr;
    QString className;
};
Seen dialogOf(const std::function<void()>& open) {
    Seen seen;
    whenModal([&seen](QWidget* w) {
        seen.className = QString::fromLatin1(w->metaObject()->className());
        seen.transientParent = w->windowHandle() ? w->windowHandle()->transientParent() : nullptr;
        if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
    });
    open();
    return seen;
}

// The kit's dialogs, each shown without a parent widget the way callers show them.
const std::vector<std::pair<const char*, std::function<void()>>>& kitDialogs() {
    static const std::vector<std::pair<const char*, std::function<void()>>> list = {
        {"message", [] { xMessage(QStringLiteral("자료를 찾을 수 없습니다")); }},
        {"question", [] { xMessageYN(QStringLiteral("확실히 삭제하겠습니까 ?")); }},
        {"system message", [] { xSystemMessage(QStringLiteral("확인하십시오"), QStringLiteral("알림")); }},
        {"open file", [] { xOpenFileDialog(nullptr, QDir::tempPath(), "zip", "백업화일(*.zip)|*.zip"); }},
        {"save file", [] { xSaveFileDialog(nullptr, QDir::tempPath(), "A.pdf", "pdf", "PDF(*.pdf)|*.pdf"); }},
        {"any modal window",
         [] {
             QDialog d;
             d.setWindowTitle(QStringLiteral("인쇄"));
             d.exec();
         }},
    };
    return list;
}

} // namespace

TEST(DialogOwner, EveryKitDialogBelongsToTheStayOnTopWindowItOpensFrom) {
    StayOnTop opener;
    for (const auto& [name, open] : kitDialogs()) {
        SCOPED_TRACE(name);
        activate(&opener.form);
        const Seen seen = dialogOf(open);
        EXPECT_FALSE(seen.className.isEmpty()) << "no dialog was shown";
        EXPECT_EQ(seen.transientParent, opener.form.windowHandle()) << qPrintable(seen.className);
    }
}

namespace {

// The main window, active, with a list that stays on top beside it (the order
// list over the main window whose menu opens a report's dialog).
struct MainAndList {
    QWidget main;
    StayOnTop list;
    MainAndList() {
        main.setWindowTitle(QStringLiteral("주 창"));
        main.resize(900, 600);
        main.move(20, 20);
        main.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&main));
        activate(&main);
    }
    // The kit's dialogs and one with the main window for its parent.
    static std::vector<std::pair<const char*, std::function<void()>>> dialogs(QWidget* parent) {
        auto list = kitDialogs();
        list.emplace_back("a dialog of the main window", [parent] {
            QDialog d(parent);
            d.setWindowTitle(QStringLiteral("기간별 오더현황"));
            d.exec();
        });
        return list;
    }
};

} // namespace

// A modal window opened from the main window while a list stays on top
// belongs to the list, in front of which it then stands; the window it was
// opened from is active again once it closes.
TEST(DialogOwner, AModalWindowBelongsToTheListThatStaysOnTop) {
    auto shown = std::make_unique<MainAndList>();
    for (const auto& [name, open] : MainAndList::dialogs(&shown->main)) {
        SCOPED_TRACE(name);
        activate(&shown->main);
        QWindow* parent = nullptr;
        bool ownLayer = false; // the messages stay on top by themselves
        whenModal([&](QWidget* w) {
            parent = w->windowHandle()->transientParent();
            ownLayer = w->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            static_cast<QDialog*>(w)->reject();
        });
        open();
        EXPECT_EQ(parent, ownLayer ? shown->main.windowHandle() : shown->list.form.windowHandle());
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &shown->main; }, 2000));
    }
    shown->list.form.close();
    activate(&shown->main);
    QWindow* parent = nullptr;
    whenModal([&](QWidget* w) {
        parent = w->windowHandle()->transientParent();
        static_cast<QDialog*>(w)->reject();
    });
    MainAndList::dialogs(&shown->main).back().second();
    EXPECT_EQ(parent, shown->main.windowHandle()) << "no window stays on top: the opener's again";
}

// A second box over the first: it belongs to the first, which is in front.
TEST(DialogOwner, ASecondBoxBelongsToTheFirst) {
    StayOnTop opener;
    QWindow* firstParent = nullptr;
    QWindow* secondParent = nullptr;
    QWindow* first = nullptr;
    whenModal([&](QWidget* box) {
        activate(box);
        first = box->windowHandle();
        firstParent = first->transientParent();
        whenModal([&, box](QWidget* second) {
            secondParent = second->windowHandle()->transientParent();
            static_cast<QDialog*>(second)->reject();
            QTimer::singleShot(0, box, [box] { static_cast<QDialog*>(box)->reject(); });
        });
        xMessage(QStringLiteral("두번째 오류"));
    });
    xMessage(QStringLiteral("첫번째 오류"));
    EXPECT_EQ(firstParent, opener.form.windowHandle());
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(secondParent, first);
}

namespace {

// A question answered "no" over `opener`, then, before any window has the
// focus back, a dialog: `look` sees it shown, then it is closed.
void afterAQuestion(StayOnTop& opener, const std::function<void(QWidget*)>& look) {
    activate(&opener.form);
    whenModal([](QWidget* box) { static_cast<QDialog*>(box)->reject(); });
    EXPECT_FALSE(xMessageYN(QStringLiteral("공급자정보를 지금 입력하시겠습니까 ?")));
    QApplication::setActiveWindow(nullptr);
    whenModal([&look](QWidget* w) {
        look(w);
        static_cast<QDialog*>(w)->reject();
    });
    QDialog print;
    print.setWindowTitle(QStringLiteral("인쇄"));
    print.exec();
}

} // namespace

TEST(DialogOwner, ADialogRightAfterAQuestionBelongsToTheWindowBelowIt) {
    StayOnTop opener;
    QWindow* parent = nullptr;
    afterAQuestion(opener, [&parent](QWidget* w) { parent = w->windowHandle()->transientParent(); });
    EXPECT_EQ(parent, opener.form.windowHandle());
    // A window that was active and is gone, and was no question, leaves a
    // dialog to nobody rather than to a window the user has left.
    {
        qb::kit::TxForm gone;
        gone.show();
        activate(&gone);
    }
    QApplication::setActiveWindow(nullptr);
    const Seen seen = dialogOf([] {
        QDialog d;
        d.exec();
    });
    EXPECT_EQ(seen.transientParent, nullptr);
}

TEST(WindowRegistry, AMinimisedWindowChosenAgainComesBackActive) {
    qb::kit::WindowRegistry& r = qb::kit::WindowRegistry::instance();
    r.clear();
    qb::kit::TxForm guest;
    guest.setObjectName(QStringLiteral("FormQBGuest"));
    r.add(&guest);
    guest.show();
    guest.setWindowState(guest.windowState() | Qt::WindowMinimized);
    QTest::qWait(20);
    ASSERT_TRUE(guest.isMinimized());
    EXPECT_TRUE(r.showWindow(QStringLiteral("FormQBGuest")));
    EXPECT_FALSE(guest.isMinimized());
    EXPECT_FALSE(guest.windowHandle()->windowStates() & Qt::WindowMinimized);
    EXPECT_TRUE(QTest::qWaitFor([&] { return guest.isActiveWindow(); }, 2000));
    r.clear();
}

// ---------------------------------------------------------------- under a window manager

namespace {

using qbtest::frameOf;
using qbtest::framed;
using qbtest::stacking;

// A window that keeps its place, opened per use like the order window.
struct PlacedForm : qb::kit::TxForm {
    PlacedForm() {
        setObjectName(QStringLiteral("Placed"));
        setWindowTitle(QStringLiteral("자리를 지키는 창"));
        setPositionKey(QStringLiteral("Placed"), 120, 200);
        setFixedSize(500, 300);
    }
};

} // namespace

TEST(UnderWindowManager, EveryKitDialogStacksAboveTheStayOnTopWindow) {
    NEED_WINDOW_MANAGER();
    StayOnTop opener;
    ASSERT_TRUE(framed(&opener.form));
    for (const auto& [name, open] : kitDialogs()) {
        SCOPED_TRACE(name);
        activate(&opener.form);
        bool above = false;
        whenModal([&](QWidget* w) {
            // The window manager stacks a window once it maps it, and may
            // restack it a moment later: above for good.
            above = qbtest::stackedAboveSettled(w, {&opener.form});
            static_cast<QDialog*>(w)->reject();
        });
        open();
        EXPECT_TRUE(above) << "the dialog is behind the window it was opened from";
    }
}

// A dialog opened from the main window's menu while a list that stays on top
// is open stands in front of both and has the keys.
TEST(UnderWindowManager, AMenuDialogStandsInFrontOfAListThatStaysOnTop) {
    NEED_WINDOW_MANAGER();
    MainAndList shown;
    ASSERT_TRUE(framed(&shown.main));
    ASSERT_TRUE(framed(&shown.list.form));
    for (const auto& [name, open] : MainAndList::dialogs(&shown.main)) {
        SCOPED_TRACE(name);
        activate(&shown.main);
        bool inFront = false, active = false;
        whenModal([&](QWidget* w) {
            inFront = qbtest::stackedAboveSettled(w, {&shown.main, &shown.list.form});
            active = QTest::qWaitFor([w] { return QApplication::activeWindow() == w; }, 5000);
            static_cast<QDialog*>(w)->reject();
        });
        open();
        EXPECT_TRUE(inFront) << "the dialog is behind the list that stays on top";
        EXPECT_TRUE(active) << "the dialog does not have the keys";
    }
}

TEST(UnderWindowManager, TenOpensKeepTheWindowsPlace) {
    NEED_WINDOW_MANAGER();
    ProgramDirFixture dir;
    qb::paths::makeDir(dir.path(QStringLiteral("LOG")));
    QPoint first;
    for (int round = 1; round <= 10; ++round) {
        SCOPED_TRACE(round);
        PlacedForm form;
        form.show();
        ASSERT_TRUE(framed(&form));
        const QPoint frame = frameOf(&form).topLeft();
        if (round == 1) {
            first = frame;
            EXPECT_EQ(first, QPoint(200, 120)); // the default place is the frame's
        }
        EXPECT_EQ(frame, first);
        form.close();
    }
    const qb::IniFile ini(dir.path(QStringLiteral("LOG/ZNPOSITION.INI")));
    EXPECT_EQ(ini.readInteger(QStringLiteral("Placed"), QStringLiteral("TOP"), 0), 120);
    EXPECT_EQ(ini.readInteger(QStringLiteral("Placed"), QStringLiteral("LEFT"), 0), 200);
}

// A dialog the manager frames where it stands (centred over its window, not
// moved there): the kit's frame and place of it are the frame the manager
// drew, open after open. The widget's own copy of the frame misses such a
// frame now and then; a place written from it would name the client area's
// corner, and the window would open a title bar lower each time.
TEST(UnderWindowManager, AFrameDrawnInPlaceIsTheWindowsPlace) {
    NEED_WINDOW_MANAGER();
    QWidget main;
    main.resize(700, 500);
    main.show();
    ASSERT_TRUE(framed(&main));
    for (int round = 1; round <= 50 && !HasFailure(); ++round) {
        SCOPED_TRACE(round);
        QDialog d(&main);
        d.resize(300, 120);
        d.show();
        ASSERT_TRUE(framed(&d));
        const QRect drawn = frameOf(&d);
        EXPECT_EQ(qb::kit::framePosition(&d), drawn.topLeft());
        EXPECT_EQ(qb::kit::frameRect(&d), drawn);
    }
}

// A window opens where it was closed, start after start of the program: the
// probe (one start) opens a window, waits for its frame and closes it, on the
// same folder three times. A window that may be resized and one higher than
// the screen leaves room for take the same path as one of fixed size.
TEST(UnderWindowManager, AWindowOpensWhereItWasClosedStartAfterStart) {
    NEED_WINDOW_MANAGER();
    ProgramDirFixture dir;
    qb::paths::makeDir(dir.path(QStringLiteral("LOG")));
    for (const char* kind : {"sizeable", "fixed", "tall"}) {
        SCOPED_TRACE(kind);
        QFile::remove(dir.path(QStringLiteral("LOG/ZNPOSITION.INI")));
        QStringList frames;
        for (int start = 1; start <= 3; ++start) {
            QProcess probe;
            probe.start(QStringLiteral(QB_PLACE_PROBE), {dir.path(), QString::fromLatin1(kind)});
            ASSERT_TRUE(probe.waitForFinished(60000));
            ASSERT_EQ(probe.exitCode(), 0) << probe.readAllStandardError().toStdString();
            frames << QString::fromLatin1(probe.readAllStandardOutput()).trimmed();
        }
        EXPECT_EQ(frames, QStringList({frames[0], frames[0], frames[0]}));
        if (QByteArray(kind) != "tall") { // the default place is the frame's
            EXPECT_TRUE(frames[0].startsWith(QStringLiteral("180 70 "))) << qPrintable(frames[0]);
        }
    }
}

// The print dialog that follows a question about its settings (the tax
// invoice's F7 without a supplier) may show before the window below the
// question has the focus back, while no window is active: it still belongs
// to the stay-on-top window and stands in front of it.
TEST(UnderWindowManager, ADialogRightAfterAQuestionStandsInFrontOfItsWindow) {
    NEED_WINDOW_MANAGER();
    StayOnTop opener;
    ASSERT_TRUE(framed(&opener.form));
    QWindow* parent = nullptr;
    bool inFront = false;
    afterAQuestion(opener, [&](QWidget* w) {
        parent = w->windowHandle()->transientParent();
        inFront = qbtest::stackedAbove(w, {&opener.form});
    });
    EXPECT_EQ(parent, opener.form.windowHandle());
    EXPECT_TRUE(inFront) << "the dialog is behind the window it was opened from";
}

// A stored place off the screen on any side opens with the title bar on it.
TEST(UnderWindowManager, APlaceOffTheScreenComesBackWithItsTitleBar) {
    NEED_WINDOW_MANAGER();
    ProgramDirFixture dir;
    qb::paths::makeDir(dir.path(QStringLiteral("LOG")));
    const struct {
        const char* side;
        int top, left;
    } cases[] = {{"top", -200, 300}, {"left", 200, -400}, {"bottom", 2000, 300}, {"right", 200, 5000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.side);
        qb::IniFile ini(dir.path(QStringLiteral("LOG/ZNPOSITION.INI")));
        ini.writeInteger(QStringLiteral("Placed"), QStringLiteral("TOP"), c.top);
        ini.writeInteger(QStringLiteral("Placed"), QStringLiteral("LEFT"), c.left);
        PlacedForm form;
        form.show();
        ASSERT_TRUE(framed(&form));
        const QRect area = form.screen()->availableGeometry();
        const QRect frame = frameOf(&form);
        EXPECT_TRUE(area.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                          << frame.height();
        // The title bar is the frame above the client area.
        EXPECT_GT(form.geometry().top(), frame.top());
        form.close();
    }
}

TEST(UnderWindowManager, AMinimisedWindowChosenAgainComesBackActive) {
    NEED_WINDOW_MANAGER();
    qb::kit::WindowRegistry& r = qb::kit::WindowRegistry::instance();
    r.clear();
    PlacedForm guest;
    guest.setObjectName(QStringLiteral("FormQBGuest"));
    r.add(&guest);
    guest.show();
    ASSERT_TRUE(framed(&guest));
    guest.showMinimized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return guest.isMinimized(); }, 5000));
    EXPECT_TRUE(r.showWindow(QStringLiteral("FormQBGuest")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !guest.isMinimized() && guest.isActiveWindow(); }, 5000));
    EXPECT_TRUE(stacking().contains(guest.winId()));
    r.clear();
}

// A tool window that stays on top (the planner, the ledgers) in front of a
// normal window (the main window): once a dialog it opened and the message
// that followed are closed, the keys are its own again, so its F2 opens the
// dialog once more as its button does.
TEST(UnderWindowManager, AToolWindowHasTheKeysBackAfterItsDialogAndAMessage) {
    NEED_WINDOW_MANAGER();
    const qb::kit::MessageHandler scripted = qb::kit::setMessageHandler({}); // the real message window
    QWidget main;
    main.setWindowTitle(QStringLiteral("주 창"));
    main.resize(900, 600);
    main.show();
    ASSERT_TRUE(framed(&main));
    qb::kit::TxForm tool;
    tool.setWindowTitle(QStringLiteral("일정관리"));
    tool.setWindowFlag(Qt::Tool, true);
    tool.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    auto* add = tool.newButton("ButtonAdd", QStringLiteral("일자추가[F2]"));
    auto* layout = new QVBoxLayout(&tool);
    layout->addWidget(add);
    layout->addWidget(new QLineEdit(&tool));
    tool.bindKey(Qt::Key_F2, add);
    int opened = 0;
    tool.onClick(add, [&] {
        ++opened;
        QDialog dialog(&tool);
        dialog.setWindowTitle(QStringLiteral("날짜추가"));
        whenModal(
            [](QWidget* d) { QTimer::singleShot(100, d, [d] { static_cast<QDialog*>(d)->accept(); }); });
        dialog.exec();
        whenModal(
            [](QWidget* m) { QTimer::singleShot(100, m, [m] { QTest::keyClick(m, Qt::Key_Escape); }); });
        xMessage(QStringLiteral("날짜가 올바르지 않습니다 : 2026.02.30"));
    });
    tool.resize(400, 200);
    tool.show();
    ASSERT_TRUE(framed(&tool));
    activate(&tool);
    // A key goes where the focus is, as the keyboard's does.
    const auto pressF2 = [] {
        QWidget* to =
            QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
        ASSERT_NE(to, nullptr);
        QTest::keyClick(to, Qt::Key_F2);
    };
    pressF2();
    ASSERT_EQ(opened, 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &tool; }, 5000))
        << (QApplication::activeWindow() ? qPrintable(QApplication::activeWindow()->windowTitle()) : "none");
    pressF2();
    EXPECT_EQ(opened, 2);
    qb::kit::setMessageHandler(scripted);
}

namespace {

// The notice open now (a message shown while the program goes on), or null.
QWidget* shownNotice() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->inherits("TFormZNMessage") && !w->isModal()) return w;
    return nullptr;
}

} // namespace

// A notice stands in front of the program's windows until it is closed: one
// given while a list that stays on top was being opened (the index of an old
// folder lacking the list's tag) is not hidden by the list once it is shown.
TEST(UnderWindowManager, ANoticeStandsAboveAListShownAfterIt) {
    NEED_WINDOW_MANAGER();
    QWidget main;
    main.setWindowTitle(QStringLiteral("주 창"));
    main.resize(900, 600);
    main.move(20, 20);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    activate(&main);
    const int id = xNotice(QStringLiteral("색인에 필요한 태그가 없습니다"));
    QWidget* notice = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (notice = shownNotice()) != nullptr; }, 10000)) << "no notice was shown";
    ASSERT_TRUE(framed(notice));
    StayOnTop list;
    ASSERT_TRUE(framed(&list.form));
    EXPECT_TRUE(qbtest::stackedAboveSettled(notice, {&list.form, &main})) << "the notice is behind the list";
    // A question asked meanwhile has the keys: it stands in front of the notice.
    bool questionAbove = false;
    whenModal([&](QWidget* w) {
        questionAbove = qbtest::stackedAboveSettled(w, {notice});
        static_cast<QDialog*>(w)->reject();
    });
    xMessageYN(QStringLiteral("확실히 삭제하겠습니까 ?"));
    EXPECT_TRUE(questionAbove) << "the notice covers the question";
    xCloseNotice(id);
    EXPECT_TRUE(QTest::qWaitFor([] { return shownNotice() == nullptr; }, 10000)) << "the notice stayed open";
}
