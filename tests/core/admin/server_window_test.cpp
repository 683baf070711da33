// The data-folder and basic settings window, and its colour table.
#include "core/print_qstring.h"
#include "common/tempdir.h"
#include "common/unwritable_file.h"
#include "core/kit/kit_test_util.h"

#include "core/admin/TFormColorTable.h"
#include "core/admin/TFormZNServer.h"
#include "core/kit/xEdit.h"
#include "core/kit/xMessage.h"
#include "platform/ini/inifile.h"
#include "platform/seams/launcher.h"

#include <gtest/gtest.h>

#include <ostream>

#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

using qb::IniFile;

namespace {

class ServerWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        QDir(prog.path()).mkdir(QStringLiteral("LOG"));
        // The lambda reads launcherAnswer at each launch, so a test can change the outcome while
        // its window is open.
        qb::Launcher::setSource([this](qb::Launcher::Kind, const QString& target, const QStringList&) {
            opened.append(target);
            return launcherAnswer;
        });
    }
    // The installed lambda holds this fixture's pointer, so it has to go before the fixture is
    // destroyed.
    void TearDown() override { qb::Launcher::reset(); }

    // A new IniFile is built on each call, so checks do not depend on an object kept from before
    // the window saved.
    IniFile user() { return IniFile(prog.path("LOG/ZNUSER.INI")); }
    IniFile color() { return IniFile(prog.path("LOG/ZNCOLOR.INI")); }

    ProgramDirFixture prog;
    qb::kit::MessageScript messages;
    QStringList opened;
    bool launcherAnswer = true;
};

} // namespace

TEST_F(ServerWindowTest, WithoutSettingsShowsTheDefaultsAndSavesEveryKey) {
    // Undoes the folder made in SetUp, so that the window itself has to create LOG; this is
    // checked before F12, not as a result of saving.
    QDir(prog.path("LOG")).removeRecursively();
    TFormZNServer w;
    w.show();
    EXPECT_TRUE(QFileInfo(prog.path("LOG")).isDir());
    EXPECT_EQ(w.PageControl1->currentIndex(), 1); // " 2.서버경로지정   " first
    EXPECT_EQ(w.xEditServerName->Text(), prog.path());
    EXPECT_FALSE(w.CheckBoxAppMode->isChecked());
    EXPECT_FALSE(w.CheckBoxHomePage->isChecked());
    EXPECT_TRUE(w.CheckBoxAutoSave->isChecked());
    EXPECT_TRUE(w.CheckBoxDispFull->isChecked());
    EXPECT_TRUE(w.CheckBoxDateShow->isChecked());
    EXPECT_TRUE(w.CheckBoxAutoBack->isChecked());
    EXPECT_TRUE(w.RadioColor[0]->isChecked());
    EXPECT_EQ(w.ColorUser(), 0xEBEBEBu);

    // Stays -1 until the dialog emits finished, which separates a window still open from one that
    // closed with a code.
    int result = -1;
    QObject::connect(&w, &QDialog::finished, [&result](int r) { result = r; });
    QTest::keyClick(&w, Qt::Key_F12);
    EXPECT_EQ(result, TFormZNServer::ResultOK);
    // The list comparison is exact: a missing, additional or reordered key fails it.
    EXPECT_EQ(user().keys("SERVER"),
              QStringList({"ServerName", "AppName", "AppMode", "HomePageMode", "AutoSaveMode", "DispFullMode",
                           "DateShowMode", "AutoBackMode"}));
    EXPECT_EQ(user().readString("SERVER", "ServerName"), prog.path());
    EXPECT_EQ(user().readString("SERVER", "AppMode"), "0");
    EXPECT_EQ(user().readString("SERVER", "HomePageMode"), "0");
    EXPECT_EQ(user().readString("SERVER", "AutoSaveMode"), "1");
    EXPECT_EQ(user().readString("SERVER", "AutoBackMode"), "1");
    EXPECT_EQ(color().readString("COLOR", "ColorMode"), "1");
    // The colour is stored in decimal: 0xEBEBEB is 235*65536 + 235*256 + 235 = 15461355.
    EXPECT_EQ(color().readString("COLOR", "ColorUser"), "15461355");
}

TEST_F(ServerWindowTest, ShowsTheStoredSettings) {
    user().writeString("SERVER", "ServerName", "//server/data/");
    user().writeString("SERVER", "AppMode", "1");
    user().writeString("SERVER", "AppName", "우리상회");
    user().writeString("SERVER", "DispFullMode", "Y"); // only "1" ticks a box
    color().writeString("COLOR", "ColorUser", "255");
    struct Case {
        const char* mode;
        int radio;
    };
    // Modes 1 to 3 map to radio indexes 0 to 2. An unknown mode such as 7, and an empty one, fall
    // to index 2, unlike a missing settings file, which selects index 0.
    for (const Case& c : {Case{"1", 0}, Case{"2", 1}, Case{"3", 2}, Case{"7", 2}, Case{"", 2}}) {
        color().writeString("COLOR", "ColorMode", c.mode);
        TFormZNServer w;
        w.LoadSettings();
        EXPECT_TRUE(w.RadioColor[size_t(c.radio)]->isChecked()) << c.mode;
        EXPECT_EQ(w.xEditServerName->Text(), "//server/data/");
        EXPECT_TRUE(w.CheckBoxAppMode->isChecked());
        EXPECT_EQ(w.xEditAppName->Text(), "우리상회");
        EXPECT_FALSE(w.CheckBoxDispFull->isChecked());
        EXPECT_EQ(w.ColorUser(), 255u);
    }
    // A path of blanks shows the program folder.
    user().writeString("SERVER", "ServerName", "\"   \"");
    TFormZNServer w;
    w.LoadSettings();
    EXPECT_EQ(w.xEditServerName->Text(), prog.path());
}

TEST_F(ServerWindowTest, EscWritesNothing) {
    TFormZNServer w;
    w.show();
    // An unsaved edit is made first, so that Esc has something to discard.
    w.xEditServerName->SetText("/elsewhere/");
    int result = -1;
    QObject::connect(&w, &QDialog::finished, [&result](int r) { result = r; });
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_EQ(result, TFormZNServer::ResultCancel);
    // SetUp makes only the folder, so either file existing here would mean that opening or
    // cancelling wrote it.
    EXPECT_FALSE(QFile::exists(prog.path("LOG/ZNUSER.INI")));
    EXPECT_FALSE(QFile::exists(prog.path("LOG/ZNCOLOR.INI")));
}

// A settings file that cannot be written is said, naming it, and the window
// stays open with what was typed; once it can be written, F12 stores it.
TEST_F(ServerWindowTest, ASaveThatFailsIsSaidAndTheWindowStaysOpen) {
    // One file is locked per pass while the other stays writable, so a failure of either alone
    // must keep the window open.
    for (const char* name : {"LOG/ZNUSER.INI", "LOG/ZNCOLOR.INI"}) {
        SCOPED_TRACE(name);
        const QString file = prog.path(name);
        // Old values are put back before the lock, since the first pass ends with the new ones
        // stored in both files.
        ASSERT_TRUE(user().writeString("SERVER", "AppName", "옛상회"));
        ASSERT_TRUE(color().writeString("COLOR", "ColorMode", "1"));
        // Held by pointer so that the lock can be released halfway, while the same window is still
        // open.
        auto lock = std::make_unique<UnwritableFile>(file);
        if (!lock->ok()) GTEST_SKIP() << "this file system cannot make a file read-only for root";
        TFormZNServer w;
        w.show();
        w.xEditAppName->SetText("새상회");
        w.RadioColor[1]->setChecked(true);
        int result = -1;
        QObject::connect(&w, &QDialog::finished, [&result](int r) { result = r; });
        messages.clear();
        QTest::keyClick(&w, Qt::Key_F12);
        EXPECT_EQ(messages.texts(), QStringList({xSettingsNotWrittenText(file)}));
        // No finished signal came, so the failed save did not close the dialog.
        EXPECT_EQ(result, -1);
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.xEditAppName->Text(), "새상회");

        lock.reset();
        messages.clear();
        QTest::keyClick(&w, Qt::Key_F12);
        EXPECT_TRUE(messages.texts().isEmpty());
        EXPECT_EQ(result, TFormZNServer::ResultOK);
        EXPECT_EQ(user().readString("SERVER", "AppName"), "새상회");
        EXPECT_EQ(color().readString("COLOR", "ColorMode"), "2");
    }
}

TEST_F(ServerWindowTest, PathAndColourButtons) {
    TFormZNServer w;
    w.show();
    w.xEditServerName->SetText("x");
    w.ButtonCurrent->click();
    EXPECT_EQ(w.xEditServerName->Text(), prog.path());

    // A sample copies its colour without changing the mode.
    w.RadioColor[1]->setChecked(true);
    w.ShapeSample[2]->click();
    EXPECT_EQ(w.ColorUser(), 16105118u);
    EXPECT_TRUE(w.RadioColor[1]->isChecked());

    // A picked file gives its folder in the stored form; the search starts in the
    // folder the path box names.
    EXPECT_EQ(TFormZNServer::FolderOfPick("/mnt/server/data/QBM.DBF"), "\\mnt\\server\\data\\");
    // The folder on disk is lower case while the box gets SHARE\DATA\, so finding it needs both
    // the separators and the case resolved.
    ASSERT_TRUE(QDir(prog.path()).mkpath("share/data"));
    QFile table(prog.path("share/data/QBM.DBF"));
    ASSERT_TRUE(table.open(QIODevice::WriteOnly));
    table.close();
    w.xEditServerName->SetText(prog.path("SHARE\\DATA\\"));
    QString startedIn;
    // Registered before the click, because click() does not return until the modal dialog has
    // closed.
    whenModal([&](QWidget* m) {
        auto* dialog = qobject_cast<QFileDialog*>(m);
        ASSERT_NE(dialog, nullptr);
        startedIn = dialog->directory().absolutePath();
        dialog->selectFile(prog.path("share/data/QBM.DBF"));
        // accept() is protected in QFileDialog but public in QDialog; being virtual, the call
        // still runs the file dialog's own version.
        static_cast<QDialog*>(dialog)->accept(); // QFileDialog hides it
    });
    w.ButtonBrowse->click();
    EXPECT_EQ(startedIn, prog.path("share/data"));
    // The result takes the spelling of the picked file, lower case with backslashes, not the upper
    // case typed before.
    QString expected = prog.path("share/data/");
    expected.replace('/', '\\');
    EXPECT_EQ(w.xEditServerName->Text(), expected);
}

TEST_F(ServerWindowTest, HelpOpensItsPageOrSaysItCannot) {
    TFormZNServer w;
    w.show();
    QTest::keyClick(&w, Qt::Key_F1);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened[0].endsWith("/dataRoom/upgrade/co/u_cow132.htm")) << opened[0].toStdString();
    EXPECT_EQ(messages.count(), 0);

    // The first launch succeeded silently; now the same page fails to open, and exactly one
    // message must follow.
    launcherAnswer = false;
    w.ButtonHelp->click();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.last().startsWith("인터넷을 통한 도움말자료실에 연결이 안됩니다.\r\r홈페이지("));
}

TEST_F(ServerWindowTest, ColourTableShowsTheTwelveAutomaticColours) {
    TFormZNServer w;
    w.show();
    QStringList captions;
    int result = -1;
    whenModal([&](QWidget* m) {
        auto* table = qobject_cast<TFormColorTable*>(m);
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->windowTitle(), " 자동색상표 보기");
        // Captions are copied while the table is open, as the pointer is not used after the modal
        // call ends.
        for (QLabel* l : table->Swatch)
            captions.append(l->text());
        QObject::connect(table, &QDialog::finished, [&result](int r) { result = r; });
        QTest::keyClick(table, Qt::Key_Escape);
    });
    w.ButtonColorTable->click();
    EXPECT_EQ(captions,
              QStringList({"00B8EBCA", "00B7D0D7", "00D1E2EF", "009BE8E0", "00BBCDEA", "009CE2F1", "0082DFCC",
                           "00F0DFC4", "00F4DBE9", "00B7DBCB", "00DED1C5", "00CFD3BE"}));
    // Esc closes the table with 1, not with the 0 that QDialog's standard reject gives.
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(w.isVisible()); // the settings window stays open
}
