// The preview window pages through the work file.
#include "common/tempdir.h"
#include "core/report/xPrtBoard.h"
#include "core/report/xPrtOn.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QtTest/QTest>

namespace workfile = qb::report::workfile;

namespace {
struct PrtBoard : ::testing::Test {
    ProgramDirFixture prog;
    TxPrtOn p;
    // Six lines on pages of two: the line that passes the last line opens the
    // next page and goes one line above its first, so pages hold 2, 3 and 1 lines.
    void writePreview() {
        p.Target = "SCR";
        p.LastLine = 2;
        ASSERT_TRUE(p.OpenOutput("t"));
        for (int i = 1; i <= 6; ++i)
            p.PrtText(p.CurLine() + 1, 1, QStringLiteral("  줄 %1").arg(i));
        p.CloseOutput();
    }
};
} // namespace

TEST_F(PrtBoard, PagesThroughTheWorkFile) {
    writePreview();
    ASSERT_EQ(p.PageNo, 3);
    TFormPrtBoard board;
    board.FileName = workfile::path();
    board.PageCount = p.PageNo;
    board.show();
    EXPECT_EQ(board.windowTitle(), " 미리보기");
    EXPECT_TRUE(board.windowState() & Qt::WindowMaximized);
    EXPECT_TRUE(board.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(board.LabelPage->text(), "Page: 1 / 3");
    EXPECT_EQ(board.MemoPage->toPlainText(), "  줄 1\n  줄 2"); // lines are not trimmed
    EXPECT_EQ(board.ScrollBarPage->minimum(), 1);
    EXPECT_EQ(board.ScrollBarPage->maximum(), 3);

    board.ScrollBarPage->setValue(2);
    EXPECT_EQ(board.LabelPage->text(), "Page: 2 / 3");
    EXPECT_EQ(board.MemoPage->toPlainText(), "  줄 3\n  줄 4\n  줄 5");
    board.ButtonLast->click();
    EXPECT_EQ(board.MemoPage->toPlainText(), "  줄 6");
    EXPECT_EQ(board.ScrollBarPage->value(), 3);
    board.ButtonFirst->click();
    EXPECT_EQ(board.MemoPage->toPlainText(), "  줄 1\n  줄 2");

    struct Size {
        QPushButton* button;
        int points;
    } sizes[] = {
        {board.ButtonSmaller, 4}, {board.ButtonSmall, 6}, {board.ButtonLarge, 12}, {board.ButtonNormal, 9}};
    for (const Size& s : sizes) {
        s.button->click();
        EXPECT_EQ(board.MemoPage->font().pointSize(), s.points) << qPrintable(s.button->text());
        EXPECT_TRUE(board.MemoPage->font().fixedPitch());
    }
    EXPECT_TRUE(board.MemoPage->isReadOnly());

    QTest::keyClick(&board, Qt::Key_Escape);
    EXPECT_FALSE(board.isVisible());
}

// A report line that reads ".NewPage" counts as a page break: the file holds
// nothing else to tell them apart.
TEST_F(PrtBoard, ALineReadingNewPageBreaksThePage) {
    p.Target = "SCR";
    ASSERT_TRUE(p.OpenOutput("t"));
    p.LastLine = 60;
    p.PrtText(1, 1, "a");
    p.PrtText(2, 1, " .NewPage ");
    p.PrtText(3, 1, "b");
    p.CloseOutput();
    TFormPrtBoard board;
    board.FileName = workfile::path();
    board.PageCount = 1;
    board.show();
    EXPECT_EQ(board.MemoPage->toPlainText(), "a");
    board.ShowPage(2);
    EXPECT_EQ(board.MemoPage->toPlainText(), "b");
}

TEST_F(PrtBoard, MissingOrCutWorkFileShowsWhatThereIs) {
    TFormPrtBoard board;
    board.FileName = prog.path("DOC/none.TXT");
    board.PageCount = 0;
    board.show();
    EXPECT_EQ(board.LabelPage->text(), "Page: 1 / 1");
    EXPECT_TRUE(board.MemoPage->toPlainText().isEmpty());
    board.close();

    // A file cut in the middle of a record: the whole records are shown.
    writePreview();
    QFile f(workfile::path());
    ASSERT_TRUE(f.resize(workfile::RecordSize * 3 + 100));
    board.FileName = workfile::path();
    board.PageCount = 3;
    board.show();
    EXPECT_EQ(board.MemoPage->toPlainText(), "  줄 1\n  줄 2");
    board.ShowPage(2);
    EXPECT_TRUE(board.MemoPage->toPlainText().isEmpty());
}
