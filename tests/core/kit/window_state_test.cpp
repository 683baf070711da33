// Window state on show and close: colour, placement, and their INI files.
#include "kit_test_util.h"

#include "common/tempdir.h"
#include "core/kit/TxForm.h"
#include "core/kit/xMessage.h"
#include "core/kit/xWindowState.h"
#include "core/module/xModule.h"
#include "platform/ini/inifile.h"

#include <gtest/gtest.h>

#include <QScreen>

using qb::IniFile;

namespace {

// The fixture's LOG folder is not made here, so a test that needs it there before it writes calls
// makeDir first.
QString logFile(const ProgramDirFixture& dir, const char* name) {
    return dir.path(QStringLiteral("LOG/")) + name;
}

// The arguments run top, left, height, width, the reverse of QPoint and QSize: 50, 60, 400, 500
// reads back as QPoint(60, 50) and QSize(500, 400).
void storePosition(const ProgramDirFixture& dir, const QString& key, int top, int left, int height,
                   int width) {
    IniFile ini(logFile(dir, "ZNPOSITION.INI"));
    ini.writeInteger(key, QStringLiteral("TOP"), top);
    ini.writeInteger(key, QStringLiteral("LEFT"), left);
    ini.writeInteger(key, QStringLiteral("HEIGHT"), height);
    ini.writeInteger(key, QStringLiteral("WIDTH"), width);
}

QSize screenSize(QWidget* w) {
    return w->screen()->geometry().size();
}

} // namespace

TEST(WindowPlacement, TakesTheStoredPlaceAndOnlyASizeableWindowTheStoredSize) {
    ProgramDirFixture dir;
    qb::paths::makeDir(dir.path(QStringLiteral("LOG")));
    storePosition(dir, QStringLiteral("QBGuest"), 50, 60, 400, 500);

    QWidget sizeable;
    sizeable.resize(300, 200);
    // The defaults 100 and 20 (top, then left) differ from the stored 50 and 60, so the checks
    // below can only pass on values read from the file.
    EXPECT_TRUE(xReadPosition(&sizeable, QStringLiteral("QBGuest"), 100, 20));
    EXPECT_EQ(sizeable.pos(), QPoint(60, 50));
    EXPECT_EQ(sizeable.size(), QSize(500, 400));

    QWidget fixed;
    fixed.setFixedSize(300, 200);
    xReadPosition(&fixed, QStringLiteral("QBGuest"), 100, 20);
    EXPECT_EQ(fixed.pos(), QPoint(60, 50));
    EXPECT_EQ(fixed.size(), QSize(300, 200));
}

TEST(WindowPlacement, DefaultsAndTheOffScreenCorrection) {
    ProgramDirFixture dir;
    QWidget w;
    w.resize(300, 200);
    // Without <program>\LOG: the defaults and the present size; the folder is not made.
    xReadPosition(&w, QStringLiteral("ZNScope92"), 330, 360);
    EXPECT_EQ(w.pos(), QPoint(360, 330));
    EXPECT_EQ(w.size(), QSize(300, 200));
    EXPECT_FALSE(qb::paths::exists(dir.path(QStringLiteral("LOG"))));

    // From here on the folder exists but holds no entry for the key, which gives the default size
    // of 1022 by 640 instead of the present one.
    qb::paths::makeDir(dir.path(QStringLiteral("LOG")));
    const QSize screen = screenSize(&w);
    xReadPosition(&w, QStringLiteral("Nothing"), 90, 180);
    // The stored size's default, as far as the screen (this one may be small) has room.
    const QRect area = w.screen()->availableGeometry();
    EXPECT_EQ(w.size(), QSize(1022, 640).boundedTo(area.size().shrunkBy({4, 30, 4, 4})));
    EXPECT_TRUE(area.contains(qb::kit::frameRect(&w)));
    // QRect::bottom() is one less than top plus height, hence the + 1; 34 is the frame's 30 above
    // and 4 below. On an 800 by 600 area at 0,0 the height becomes 566 and the top min(90, 600 -
    // 566 - 34) = 0.
    EXPECT_EQ(w.pos().y(), std::min(90, area.bottom() + 1 - w.height() - 34));

    // A place off the screen is replaced, not slid back to the nearest edge: the negative left
    // becomes 0 and the top below the screen becomes 100.
    storePosition(dir, QStringLiteral("Far"), screen.height() + 500, -50, 300, 400);
    xReadPosition(&w, QStringLiteral("Far"), 0, 0);
    EXPECT_EQ(w.pos(), QPoint(0, 100));
    // The other way round, a negative top becomes 0, and a left only 5 pixels short of the right
    // edge becomes 10.
    storePosition(dir, QStringLiteral("Right"), -5, screen.width() - 5, 300, 400);
    xReadPosition(&w, QStringLiteral("Right"), 0, 0);
    EXPECT_EQ(w.pos(), QPoint(10, 0));
}

// A window never reaches past the screen, frame included: a fixed one moves
// up and left, a sizeable one larger than the screen becomes smaller.
TEST(WindowPlacement, AWindowIsKeptWholeOnTheScreen) {
    ProgramDirFixture dir;
    QWidget probe;
    const QRect area = probe.screen()->availableGeometry();
    const QMargins frame(4, 30, 4, 4); // what a desktop adds; no window manager runs here

    QWidget fixed;
    fixed.setFixedSize(area.width() / 2, area.height() - 100);
    xReadPosition(&fixed, QStringLiteral("Low"), 120, area.width() - 100); // the defaults reach past
    // pos() counts the frame and the size does not, so 8 and 34 come off the far edges. The height
    // is the area's less 100, which puts the top 100 - 34 = 66 below the area's top instead of the
    // 120 asked for.
    EXPECT_EQ(fixed.pos(), QPoint(area.right() + 1 - fixed.width() - 8, area.bottom() + 1 - fixed.height() - 34));
    EXPECT_TRUE(area.contains(qb::kit::frameRect(&fixed)));
    EXPECT_EQ(qb::kit::frameMargins(&fixed), frame);

    qb::paths::makeDir(dir.path(QStringLiteral("LOG")));
    storePosition(dir, QStringLiteral("Big"), 50, 60, area.height() + 200, area.width() + 300);
    QWidget sizeable;
    xReadPosition(&sizeable, QStringLiteral("Big"), 0, 0);
    EXPECT_EQ(sizeable.size(), area.size().shrunkBy(frame));
    // Shrunk to fill the area with its frame, the window has no room left for the stored 60, 50.
    EXPECT_EQ(sizeable.pos(), area.topLeft());

    // Where it fits, the place is kept.
    storePosition(dir, QStringLiteral("Small"), 50, 60, 100, 100);
    xReadPosition(&sizeable, QStringLiteral("Small"), 0, 0);
    EXPECT_EQ(sizeable.pos(), QPoint(60, 50));
}

TEST(WindowPlacement, ADamagedSizeKeepsThePresentSize) {
    ProgramDirFixture dir;
    qb::paths::makeDir(dir.path(QStringLiteral("LOG")));
    IniFile ini(logFile(dir, "ZNPOSITION.INI"));
    ini.writeString(QStringLiteral("Bad"), QStringLiteral("TOP"), QStringLiteral("1x2"));
    // The unreadable height also rules out the default width of 1022, although WIDTH is missing;
    // LEFT is missing too and takes its default, 7.
    ini.writeString(QStringLiteral("Bad"), QStringLiteral("HEIGHT"), QStringLiteral("abc"));
    QWidget w;
    w.resize(300, 200);
    xReadPosition(&w, QStringLiteral("Bad"), 5, 7);
    EXPECT_EQ(w.pos(), QPoint(7, 12)); // "1x2" keeps its digits
    EXPECT_EQ(w.size(), QSize(300, 200));
}

TEST(WindowPlacement, AFormWritesItsPlaceOnCloseAndTakesItOnTheNextShow) {
    ProgramDirFixture dir;
    qb::kit::TxForm form;
    form.setPositionKey(QStringLiteral("TableData"), 100, 100);
    form.show();
    // Moved and resized only after show(), which itself places the window. The test makes no LOG
    // folder, so it must have come into being by the time the form has closed.
    form.move(33, 44);
    form.resize(555, 333);
    form.close();
    IniFile ini(logFile(dir, "ZNPOSITION.INI"));
    EXPECT_EQ(ini.readString(QStringLiteral("TableData"), QStringLiteral("TOP")), QStringLiteral("44"));
    EXPECT_EQ(ini.readString(QStringLiteral("TableData"), QStringLiteral("WIDTH")), QStringLiteral("555"));

    // A new form knows the place only from the file; had it not been read, the defaults 100, 100
    // would show.
    qb::kit::TxForm again;
    again.setPositionKey(QStringLiteral("TableData"), 100, 100);
    again.show();
    EXPECT_EQ(again.pos(), QPoint(33, 44));
    EXPECT_EQ(again.size(), QSize(555, 333));
}

TEST(WindowColour, AutomaticColoursStepOncePerShownWindow) {
    ProgramDirFixture dir;
    qb::paths::makeDir(dir.path(QStringLiteral("LOG")));
    IniFile(logFile(dir, "ZNCOLOR.INI"))
        .writeString(QStringLiteral("COLOR"), QStringLiteral("ColorMode"), QStringLiteral("2"));
    qb::kit::TxForm form;
    // Thirteen shows of twelve colours: the last, i = 12, must come round to entry 0 again. The
    // check needs the stepping to stand at entry 0 when the loop starts.
    for (int i = 0; i < 13; ++i) {
        form.show();
        const quint32 expected = xAutoColors[size_t(i % 12)];
        EXPECT_EQ(form.formColor(), expected) << i;
        EXPECT_EQ(form.palette().color(QPalette::Window), qb::kit::toQColor(expected)) << i;
        // Without hiding, the next show() would find the window already visible and no colour
        // would be taken.
        form.hide();
    }
}

TEST(WindowColour, UserAndFixedModes) {
    ProgramDirFixture dir;
    qb::paths::makeDir(dir.path(QStringLiteral("LOG")));
    IniFile ini(logFile(dir, "ZNCOLOR.INI"));
    // The bytes run blue, green, red, so the low FF is the red one. No ColorMode is written yet,
    // and the user's colour applies without it.
    ini.writeString(QStringLiteral("COLOR"), QStringLiteral("ColorUser"), QStringLiteral("$0000FF")); // red
    qb::kit::TxForm form;
    form.show();
    EXPECT_EQ(form.palette().color(QPalette::Window), QColor(255, 0, 0));
    form.hide();
    // ColorUser stays in the file, yet mode 1 passes over it for the fixed grey. The same form
    // takes the change because the mode is read again on the next show.
    ini.writeString(QStringLiteral("COLOR"), QStringLiteral("ColorMode"), QStringLiteral("1"));
    form.show();
    EXPECT_EQ(form.palette().color(QPalette::Window), QColor(0xEB, 0xEB, 0xEB));
}
