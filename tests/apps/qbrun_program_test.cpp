// QBRun's program block: the windows of the run and the main window's items.
#include "common/tempdir.h"

#include "apps/QBRun/QBRunProgram.h"
#include "core/TFormMainQB.h"
#include "core/kit/WindowRegistry.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QSet>

using qb::kit::WindowRegistry;

TEST(QBRunProgram, MainWindowComesFirstAndIsRegistered) {
    ProgramDirFixture prog;
    WindowRegistry::instance().clear();
    {
        qbrun::Program program;
        program.CreateWindows();
        ASSERT_NE(program.MainForm(), nullptr);
        EXPECT_EQ(program.Windows().first(), program.MainForm());
        EXPECT_EQ(WindowRegistry::instance().find(QStringLiteral("FormMainQB")), program.MainForm());
        for (QWidget* w : program.Windows()) {
            EXPECT_EQ(WindowRegistry::instance().find(w->objectName()), w);
            EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString(); // created hidden
        }
        // Creating the windows reads and writes no settings.
        EXPECT_FALSE(QDir(prog.path("LOG")).exists());
    }
    EXPECT_TRUE(WindowRegistry::instance().windows().isEmpty());
}

// Each menu item that shows a window of the run names one the program block
// creates, and it is enabled exactly when that window is built.
TEST(QBRunProgram, EveryItemOpensItsWindowOrIsDisabled) {
    ProgramDirFixture prog;
    WindowRegistry::instance().clear();
    qbrun::Program program;
    program.CreateWindows();
    program.MainForm()->show();

    QHash<QString, bool> built;
    QSet<QString> names;
    for (const qbrun::StartWindow& w : qbrun::StartWindows()) {
        EXPECT_FALSE(names.contains(w.className)) << w.className.toStdString();
        names.insert(w.className);
        built.insert(w.className, bool(w.create));
    }
    EXPECT_EQ(qbrun::StartWindows().size(), 38);
    for (const TMainMenuItem& item : TFormMainQB::MenuItems()) {
        if (item.Act != TMainMenuItem::Kind::Show) continue;
        ASSERT_TRUE(built.contains(item.Target)) << item.Target.toStdString();
        QAction* a = program.MainForm()->MenuAction(item.Caption);
        ASSERT_NE(a, nullptr);
        // The money ledgers answer in any case: the right first, then the window or a notice.
        EXPECT_EQ(a->isEnabled(), item.Cos || built.value(item.Target)) << item.Caption.toStdString();
    }
    program.MainForm()->hide();
    WindowRegistry::instance().clear();
}
