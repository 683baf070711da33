/*
 * Checks how the server name, rights, strings, colours, window positions and grid layouts come out
 * of INI files in the LOG folder. Keys are written with IniFile or through the functions under
 * test and then read back. Whether LOG exists changes several results, so tests that check the
 * state without it do so before calling makeLog(). googletest builds a new fixture, and with it a
 * new prog, for each test.
 */
#include "common/tempdir.h"
#include "core/module/xModule.h"
#include "platform/ini/inifile.h"
#include "platform/text/cp949.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

using qb::IniFile;

namespace {
struct Settings : ::testing::Test {
    ProgramDirFixture prog;
    IniFile progIni(const QString& name) { return IniFile(prog.path("LOG/" + name)); }
    void makeLog() { QDir(prog.path()).mkpath("LOG"); }
};
} // namespace

TEST_F(Settings, ServerNameAndAutoSave) {
    // No LOG folder: the program folder, upper-cased, with its separator; nothing created.
    EXPECT_EQ(xServerName(), xUpperAscii(prog.path()));
    EXPECT_TRUE(xAutoSave());
    EXPECT_FALSE(QDir(prog.path("LOG")).exists());

    makeLog();
    auto user = progIni("ZNUSER.INI");
    user.writeString("SERVER", "ServerName", "  ");
    EXPECT_EQ(xServerName(), xUpperAscii(prog.path()));
    user.writeString("SERVER", "ServerName", "\\\\srv\\data\\");
    EXPECT_EQ(xServerName(), "//SRV/DATA/");

    // Of these values just "0" turns saving off; "00" and "off" leave it on.
    struct Case {
        const char* value;
        bool autoSave;
    } cases[] = {{"0", false}, {"00", true}, {"off", true}, {"1", true}};
    for (const Case& c : cases) {
        user.writeString("SERVER", "AutoSaveMode", c.value);
        EXPECT_EQ(xAutoSave(), c.autoSave) << c.value;
    }
    user.deleteKey("SERVER", "AutoSaveMode");
    EXPECT_TRUE(xAutoSave());
}

TEST_F(Settings, UpperCasedDataFolderStillFindsItsFiles) {
    QDir(prog.path()).mkpath("LOG");
    // These names are in lower case while xServerName() returns capitals, so on a case-sensitive
    // file system the plain path would not open. PassNoUse defaults to "Y", hence the false below
    // proves that the stored "N" was found.
    QDir(prog.path()).mkpath("shop/data/log");
    progIni("ZNUSER.INI").writeString("SERVER", "ServerName", prog.path("shop/data"));
    IniFile(prog.path("shop/data/log/znuser.ini")).writeString("PASS", "PassNoUse", "N");
    EXPECT_FALSE(xPassNoUse());
}

TEST_F(Settings, RightsFollowThePassSwitch) {
    // Without <data>\LOG every right is granted.
    EXPECT_TRUE(xPassNoUse());
    makeLog();
    progIni("ZNSTRING.INI").writeString("PASS", "DEL", "n");
    progIni("ZNSTRING.INI").writeString("PASS", "PRT", "N");
    EXPECT_TRUE(xRightDel()); // PassNoUse defaults to "Y"
    auto shared = progIni("ZNUSER.INI"); // <data> is the program folder here
    // The switch is compared as written: a small "y" is not "Y", so the denials stored above now
    // count. The denials themselves work in small letters too.
    shared.writeString("PASS", "PassNoUse", "y");
    EXPECT_FALSE(xPassNoUse());
    EXPECT_FALSE(xRightDel()); // lower-case n upper-cased, denies
    EXPECT_FALSE(xRightPrt());
    EXPECT_TRUE(xRightAdd());
    EXPECT_TRUE(xRightRep());
    EXPECT_TRUE(xRightSup());
    EXPECT_TRUE(xRightCos());
    shared.writeString("PASS", "PassNoUse", "Y");
    EXPECT_TRUE(xRightDel());
    EXPECT_TRUE(xRightPrt());
}

TEST_F(Settings, ReadStringQuirks) {
    EXPECT_EQ(xUserName(), QStringLiteral("사용자"));
    EXPECT_EQ(xUserID(), "DOLVEN");
    EXPECT_TRUE(QDir(prog.path("LOG")).exists()); // reading creates the folder
    // A blank default comes back as "_", so a caller cannot test for empty text here.
    EXPECT_EQ(xReadString("A", "B", ""), "_");
    EXPECT_EQ(xReadString("A", "B", "   "), "_");
    // A stored "0" under SORT reads as "1" when the key is asked for in capitals; asked for as
    // "sort" it stays "0". The section matches in either spelling.
    xWriteString("QBGuest", "SORT", "0");
    EXPECT_EQ(xReadString("QBGUEST", "sort", "x"), "0"); // only the key spelled SORT
    EXPECT_EQ(xReadString("QBGUEST", "SORT", "x"), "1");
    xWriteString("QBGuest", "SORT", "2");
    EXPECT_EQ(xReadString("QBGUEST", "SORT", "x"), "2");
    xWriteString("X", "mode", "abc");
    EXPECT_EQ(xReadString("x", "MODE", ""), "ABC");
    xWriteString("PASS", "name", QStringLiteral("김철수"));
    EXPECT_EQ(xUserName(), QStringLiteral("김철수"));
    // Read as raw bytes, because reading through IniFile would not show the encoding on disk.
    QFile f(prog.path("LOG/ZNSTRING.INI"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains(qb::cp949::encode(QStringLiteral("김철수"))));

    EXPECT_EQ(xReadFound("QBGuestScope"), 0);
    xWriteFound("QBGuestScope", 3);
    EXPECT_EQ(xReadFound("qbguestscope"), 3);
}

TEST_F(Settings, ColoursByMode) {
    EXPECT_EQ(xReadColor(), 0xFFFFFFu); // mode "3" by default, user colour white
    auto ini = progIni("ZNCOLOR.INI");
    ini.writeString("COLOR", "ColorUser", "$123456");
    EXPECT_EQ(xReadColor(), 0x123456u);
    ini.writeString("COLOR", "ColorMode", "1");
    EXPECT_EQ(xReadColor(), xFixedColor);
    ini.writeString("COLOR", "ColorMode", "2");
    // In mode 2 a read has a side effect: it hands out one colour and stores the index of the
    // next. After the thirteenth call has given entry 0, the file holds 1.
    for (int i = 0; i < 12; ++i) EXPECT_EQ(xReadColor(), xAutoColors[size_t(i)]) << i;
    EXPECT_EQ(xReadColor(), xAutoColors[0]); // the thirteenth starts again
    EXPECT_EQ(ini.readInteger("COLOR", "Color", 0), 1);
}

TEST_F(Settings, WindowPositions) {
    // Without LOG: the defaults and the window's own size.
    PositionRecord r = xReadPositionRecord("QBGuest", 20, 30, QSize(800, 600));
    EXPECT_EQ(r.top, 20);
    EXPECT_EQ(r.left, 30);
    EXPECT_EQ(r.width, 800);
    EXPECT_EQ(r.height, 600);
    EXPECT_FALSE(QDir(prog.path("LOG")).exists());

    makeLog();
    // With LOG there but nothing stored, the size is 1022 by 640 and the QSize passed in no longer
    // counts.
    r = xReadPositionRecord("QBGuest", 20, 30, QSize(800, 600));
    EXPECT_EQ(r.height, 640);
    EXPECT_EQ(r.width, 1022);

    xWritePositionRecord("QBGuest", {2000, -50, 500, 700});
    r = xReadPositionRecord("qbguest", 20, 30, QSize(800, 600));
    EXPECT_EQ(r.top, 2000);
    EXPECT_EQ(r.height, 500);
    EXPECT_EQ(r.width, 700);

    // Top and left are corrected separately. On a 1920 by 1080 screen top may go up to 1040 and
    // left up to 1910; one more sends them to 100 and 10, and a negative value becomes 0.
    struct Case {
        PositionRecord in;
        QSize screen;
        int top, left;
    } cases[] = {
        {{2000, -50, 0, 0}, {1920, 1080}, 100, 0},
        {{1040, 1910, 0, 0}, {1920, 1080}, 1040, 1910},
        {{1041, 1911, 0, 0}, {1920, 1080}, 100, 10},
        {{-5, 40, 0, 0}, {1920, 1080}, 0, 40},
    };
    for (const Case& c : cases) {
        PositionRecord out = xCorrectPosition(c.in, c.screen);
        EXPECT_EQ(out.top, c.top);
        EXPECT_EQ(out.left, c.left);
    }
    // The x is dropped and the digits around it are joined: 123, not 12.
    progIni("ZNPOSITION.INI").writeString("QBGuest", "TOP", "12x3");
    EXPECT_EQ(xReadPositionRecord("QBGuest", 0, 0, {}).top, 123);
}

TEST_F(Settings, GridLayouts) {
    GridLayout designed;
    designed.columns = {{"QBM01", 80, 'L'}, {"QBM02", 120, 'R'}};
    designed.fontSize = 10;
    // First load: designed columns kept, file marked GO, default font name.
    GridLayout shown = xLoadGridLayout("QBGuestGrid", designed);
    EXPECT_EQ(shown.columns[0].field, "QBM01");
    EXPECT_EQ(shown.fontSize, 10);
    EXPECT_EQ(shown.fontName, QStringLiteral("굴림체"));
    IniFile ini(prog.path("LOG/QBGuestGrid.INI"));
    EXPECT_EQ(ini.readString("VAR", "STA", ""), "GO");

    GridLayout saved = designed;
    saved.columns = {{"QBM02", 99, 'C'}, {"QBM01", 50, 'R'}, {"EXTRA", 5, 'L'}};
    saved.fontSize = 12;
    saved.fontName = "Nanum";
    xSaveGridLayout("QBGuestGrid", saved);
    // The design sets how many columns there are, the file what stands in each: QBM02 now comes
    // first with width 99.
    shown = xLoadGridLayout("QBGuestGrid", designed);
    ASSERT_EQ(shown.columns.size(), 2); // stored extra column ignored
    EXPECT_EQ(shown.columns[0].field, "QBM02");
    EXPECT_EQ(shown.columns[0].width, 99);
    EXPECT_EQ(shown.columns[0].align, 'C');
    EXPECT_EQ(shown.columns[1].align, 'R');
    EXPECT_EQ(shown.fontSize, 12);
    EXPECT_EQ(shown.fontName, "Nanum");

    // A size of 30 is not accepted and gives 9, not the designed 10.
    ini.writeString("VAR", "FSIZE", "30");
    EXPECT_EQ(xLoadGridLayout("QBGuestGrid", designed).fontSize, 9);

    xResetGrid("QBGuestGrid");
    shown = xLoadGridLayout("QBGuestGrid", designed);
    EXPECT_EQ(shown.columns[0].field, "QBM01");
    EXPECT_EQ(ini.readString("VAR", "STA", ""), "GO");
}
