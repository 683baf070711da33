// QBRun's windows on a real display (run by scripts/qbrun-screenshot --windows
// on a virtual screen of the size asked for): the main window and every window
// its menu opens, messages included, must lie inside the screen. The users
// window is saved with a mouse click on its "확인[F12]".
//
//   qbrun_windows_fit        prints one line per window; exit status 1 when
//                            one does not fit or a step fails
//   QB_FIT_SHOTS=<folder>    also keeps a picture of the screen with each window
#include "apps/QBRun/QBRunProgram.h"
#include "company/Company.h"
#include "company/register/TFormCorpAll.h"
#include "company/card/TFormCorpDupe.h"
#include "company/card/TFormCorpMainSet.h"
#include "company/register/TFormCorpRepForm.h"
#include "company/register/TFormCorpScope.h"
#include "company/card/TFormCorpSeek.h"
#include "company/register/TFormCorpSort.h"
#include "company/memos/TFormZNMemo.h"
#include "core/kit/WindowRegistry.h"
#include "core/tables/uLibQB.h"
#include "core/registers/xMemoScan.h"
#include "orders/customers/TFormQBGuest.h"
#include "core/main/TFormMainQB.h"
#include "core/kit/xErrorHandler.h"
#include "core/kit/xTranslations.h"
#include "core/kit/xWindowState.h"
#include "core/tables/DataSet.h"
#include "core/tables/uLibZN.h"
#include "core/module/xModule.h"
#include "platform/fs/paths.h"

#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <cstdlib>
#include <unistd.h>

namespace {

int failures = 0;
int shotNo = 0;

void say(const QString& line) {
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

QString rectText(const QRect& r) {
    return QStringLiteral("%1x%2+%3+%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
}

// One window: its frame inside the screen's available rectangle. Without a
// window manager on the virtual display the frame a desktop would add is
// counted in (qb::kit::frameRect).
void check(QWidget* w, const QString& how) {
    const QRect screen = (w->screen() ? w->screen() : QGuiApplication::primaryScreen())->availableGeometry();
    const QRect frame = w->isMaximized() ? w->frameGeometry() : qb::kit::frameRect(w);
    const bool fits = screen.contains(frame);
    if (!fits) ++failures;
    say(QStringLiteral("%1 %2 %3 (%4) in %5")
            .arg(fits ? QStringLiteral("fits") : QStringLiteral("OFF "), w->objectName(), rectText(frame),
                 how, rectText(screen)));
}

// QB_FIT_SHOTS=<folder>: the screen with the window, for a look.
void keepShot(QWidget* w) {
    if (const char* shots = std::getenv("QB_FIT_SHOTS"))
        w->screen()->grabWindow(0).save(QStringLiteral("%1/%2-%3.png")
                                            .arg(QString::fromLocal8Bit(shots), w->objectName())
                                            .arg(++shotNo, 2, 10, QLatin1Char('0')));
}

// Clicks a button with the mouse where it shows, after checking that it shows
// on the screen.
bool clickOnScreen(QPushButton* b) {
    const QRect screen = b->screen()->availableGeometry();
    const QRect where(b->mapToGlobal(QPoint(0, 0)), b->size());
    if (!screen.contains(where)) {
        say(QStringLiteral("OFF  %1 %2: the button lies outside the screen").arg(b->text(), rectText(where)));
        ++failures;
        return false;
    }
    QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (::geteuid() == 0 && !std::getenv("QTWEBENGINE_DISABLE_SANDBOX"))
        ::setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
    QTemporaryDir programDir;
    qb::paths::setProgramDir(programDir.path());
    qb::kit::KitApplication app(argc, argv);
    xLoadQtTranslations();

    // Every modal window that comes up is measured once, then closed; the
    // users window is saved through its button.
    QSet<QWidget*> seen;
    bool usersSaved = false;
    QTimer watcher;
    watcher.setInterval(30);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        QWidget* top = QApplication::activeModalWidget();
        if (!top || !top->isVisible() || seen.contains(top)) return;
        seen.insert(top);
        QTest::qWait(150); // placed and painted
        if (!top->isVisible()) return;
        check(top, QStringLiteral("modal"));
        keepShot(top);
        if (auto* text = top->findChild<QLabel*>(QStringLiteral("LabelMessage")))
            say(QStringLiteral("     \"%1\"").arg(text->text().simplified()));
        // Closed from the event loop: a click may show a message of its own,
        // which this watcher must be free to see.
        QPointer<QWidget> window(top);
        QTimer::singleShot(0, [&, window] {
            // The document window's folder window is opened from it, and measured too.
            if (window && window->objectName() == QLatin1String("FormZNDoc")) {
                if (auto* settings = window->findChild<QPushButton*>(QStringLiteral("ButtonSettings")))
                    settings->click();
            }
            if (window && window->objectName() == QLatin1String("FormZNPass21")) {
                if (auto* ok = window->findChild<QPushButton*>(QStringLiteral("ButtonOK")); ok && clickOnScreen(ok))
                    usersSaved = true;
            }
            if (window && window->isVisible()) window->close();
            seen.remove(window.data());
        });
    });
    watcher.start();
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] {
        say(QStringLiteral("a window did not close in time"));
        std::_Exit(2);
    });
    watchdog.start(120000);

    qbrun::Program program;
    program.CreateWindows();
    TFormMainQB* main = program.MainForm();
    main->show(); // the first show completes the data folder and says so
    QTest::qWait(500);
    check(main, QStringLiteral("main window"));

    for (const TMainMenuItem& item : TFormMainQB::MenuItems()) {
        if (item.Target == QLatin1String("Exit") || item.Target == QLatin1String("RemoteUser")) continue;
        QAction* a = main->MenuAction(item.Caption);
        if (!a || !a->isEnabled()) continue;
        say(QStringLiteral("-- %1").arg(item.Caption));
        // The windows shown before: a window of the run is created at start and only shown.
        QList<QWidget*> before;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) before << w;
        a->trigger(); // a modal window returns once the watcher closed it
        QTest::qWait(100);
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (before.contains(w) || !w->isVisible() || w == main) continue;
            keepShot(w);
            check(w, QStringLiteral("window"));
            w->close();
        }
    }

    // The owner windows that the cards, the order windows, the registers and
    // the billing windows open.
    say(QStringLiteral("-- owner windows"));
    TSaupDefaults saup;
    saup.OwnerNo = QStringLiteral("         1");
    saup.Representative = QStringLiteral("홍길동");
    qb::company::OpenBusinessInfo(main, saup);
    qb::company::OpenDocuments(main, QStringLiteral("M         1"), QStringLiteral("홍길동"));
    TSaupRecord picked;
    main->PickSaupRecord(picked);
    QTest::qWait(100);
    const QList<std::pair<QString, std::function<void()>>> shown = {
        {QStringLiteral("FormZNImage"),
         [] { qb::company::ShowOwnerImage(QStringLiteral("         1"), QStringLiteral("홍길동"), {}, {}); }},
        {QStringLiteral("FormZNMemoScan"),
         [] { xShowMemoScan({OpenQBM, QStringLiteral("QBM"), {}, {}}); }}};
    for (const auto& [name, show] : shown) {
        show();
        QTest::qWait(300);
        QWidget* w = qb::kit::WindowRegistry::instance().find(name);
        if (!w || !w->isVisible()) {
            say(QStringLiteral("OFF  %1 did not show").arg(name));
            ++failures;
            continue;
        }
        keepShot(w);
        check(w, QStringLiteral("window"));
        w->close();
    }

    // The company card's own dialogs: settings, notepad, quick search, duplicate list.
    say(QStringLiteral("-- company card dialogs"));
    {
        TFormCorpMainSet settings(main);
        settings.exec();
        TFormZNMemo memo(main);
        memo.MemoFile = qb::paths::join(xServerName(), QStringLiteral("MEMO/ZNC-1.TXT"));
        memo.exec();
        TFormCorpSeek seek(main);
        seek.exec();
        TFormCorpDupe dupe(main);
        dupe.SearchText = QStringLiteral("0");
        dupe.exec();
    }

    // The company register's dialogs and the card's list of all companies.
    say(QStringLiteral("-- company register dialogs"));
    {
        TFormCorpScope scope(main);
        scope.exec();
        qb::tables::DataSet corps;
        OpenZNC(xServerName(), corps, false, false);
        TFormCorpSort sort(main);
        sort.setTable(&corps);
        sort.exec();
        TFormCorpRepForm form(main);
        form.exec();
        TFormCorpAll all(corps, main);
        all.exec();
    }

    // The users' click stored all thirty rows.
    qb::tables::DataSet users;
    OpenZNPASS21(xServerName(), users, false, false);
    const bool stored = users.recCount() == 30;
    say(QStringLiteral("users window saved by a click on 확인[F12]: %1")
            .arg(usersSaved && stored ? QStringLiteral("yes") : QStringLiteral("NO")));
    if (!usersSaved || !stored) ++failures;
    users.close();

    main->close();
    say(failures ? QStringLiteral("%1 problem(s)").arg(failures) : QStringLiteral("every window fits"));
    return failures ? 1 : 0;
}
