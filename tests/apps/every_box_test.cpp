// Every number, date and mask box of every window QBRun builds (every_box.h). The
// windows come from the program: the windows of its run (StartWindows), every
// window its main menu opens, an order window through the order opener and
// the company part's windows for an owner, and what their keys, buttons and
// pop-up items open in turn.
#include "common/tempdir.h"
#include "every_box.h"

#include "apps/QBRun/QBRunProgram.h"
#include "company/Company.h"
#include "core/kit/WindowRegistry.h"
#include "core/kit/xFileDialog.h"
#include "core/kit/xLauncher.h"
#include "core/main/TFormMainQB.h"
#include "orders/desk/TFormQBOrderData.h"
#include "platform/xbase/environment.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QPointer>

using qb::kit::WindowRegistry;

TEST(EveryBox, EveryNumberAndDateBoxOfQBRun) {
    ProgramDirFixture prog;
    const qb::xbase::Environment saved = qb::xbase::environment();
    qb::kit::MessageScript messages;
    // What the buttons would hand to the desktop or ask of a file dialog.
    qb::kit::LaunchScript launches;
    qb::kit::FileDialogScript files;
    WindowRegistry::instance().clear();
    {
        qbrun::Program program;
        program.CreateWindows();
        TFormMainQB* main = program.MainForm();
        main->show();
        QCoreApplication::processEvents();
        every_box::Round round(messages);
        round.watch();

        // The windows of the run.
        round.visitRun(qbrun::StartWindows(), QStringLiteral("TFormMainQB"));
        // What the main menu opens besides.
        for (const TMainMenuItem& item : TFormMainQB::MenuItems()) {
            if (item.Act == TMainMenuItem::Kind::Show) continue;
            if (item.Target == QLatin1String("Exit") || item.Target == QLatin1String("RemoteUser") ||
                item.Target == QLatin1String("QBCaller"))
                continue;
            QAction* a = main->MenuAction(item.Caption);
            if (!a || !a->isEnabled()) continue;
            const QList<QWidget*> shown = every_box::Round::shownWindows();
            a->trigger();
            QTest::qWait(20);
            round.visitShown(shown, 0);
        }
        // An order window, and the company part's windows for an owner.
        QPointer<TFormQBOrderData> order =
            qb::orders::OpenOrderWindow(main, QStringLiteral("QBGuest"), "NEW");
        round.visit(order, 0);
        if (order) order->close();
        TSaupDefaults saup;
        saup.OwnerNo = QStringLiteral("         1");
        saup.Representative = QStringLiteral("홍길동");
        const QList<QWidget*> shown = every_box::Round::shownWindows();
        qb::company::OpenBusinessInfo(main, saup);
        qb::company::OpenDocuments(main, QStringLiteral("M         1"), QStringLiteral("홍길동"));
        round.visitShown(shown, 0);

        round.finish();
        main->hide();
        // The round found the boxes (there are some 190 and 90, and 160 masks).
        EXPECT_GT(round.numbers, 150);
        EXPECT_GT(round.dates, 60);
        EXPECT_GT(round.masks, 130);
    }
    WindowRegistry::instance().clear();
    qb::xbase::environment() = saved;
}
