// QBRun's program block: the windows of the run and the main window's items.
#include "common/tempdir.h"

#include "apps/QBRun/QBRunProgram.h"
#include "core/TFormMainQB.h"
#include "core/kit/WindowRegistry.h"
#include "core/kit/kit_test_util.h"
#include "core/kit/xMessage.h"
#include "core/TableOpen.h"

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

// The code tables and the order states open modally from the data menu, each
// on its own table, and are freed when closed.
TEST(QBRunProgram, CodeTableItemsOpenTheirWindows) {
    ProgramDirFixture prog;
    qb::kit::MessageScript messages;
    ASSERT_TRUE(qb::tables::createMissingTables(prog.path()).error.isEmpty());
    WindowRegistry::instance().clear();
    qbrun::Program program;
    program.CreateWindows();
    program.MainForm()->show();
    const QList<QPair<QString, QString>> items = {
        {QStringLiteral("&1. 품목등록 -김, 곶감, 절임배추, 양파 등의 품목관리"),
         QStringLiteral("FormQBGood")},
        {QStringLiteral("&2. 상태분류 - 접수,완결 등의 접수상태를 관리합니다"), QStringLiteral("FormQBStat")},
        {QStringLiteral("&3. 고객등급 - 고객등급 테이블을 관리합니다"), QStringLiteral("FormQBPart")},
        {QStringLiteral("&4. 소 개 처 - 쇼핑몰, 대행업체 등의 소개처관리"), QStringLiteral("FormQBCorp")},
        {QStringLiteral("&5. 계 좌 명 - 무통장입금 주거래통장 등록"), QStringLiteral("FormQBBank")},
    };
    for (const auto& [caption, window] : items) {
        QAction* a = program.MainForm()->MenuAction(caption);
        ASSERT_NE(a, nullptr) << caption.toStdString();
        EXPECT_TRUE(a->isEnabled()) << caption.toStdString();
        QString shown;
        whenModal([&shown](QWidget* w) {
            shown = w->objectName();
            w->close();
        });
        a->trigger();
        EXPECT_EQ(shown, window);
    }
    EXPECT_EQ(messages.count(), 0) << messages.last().toStdString();
    program.MainForm()->hide();
    WindowRegistry::instance().clear();
}
