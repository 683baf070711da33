// The notice page on the web engine: a page of a loopback server shown,
// its title read back; an address nobody answers.
#include "common/fake_http_server.h"
#include "common/tempdir.h"

#include "orders/desk/TFormDVBoard.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QWebEngineView>

#include <gtest/gtest.h>

namespace {

// Shows the page and waits for the engine to finish it; false when it did not within the time.
bool showAndWait(TFormDVBoard& board, const QString& url, bool* ok) {
    board.ShowPage(url);
    if (!board.WebBrowser1) return false;
    QSignalSpy finished(board.WebBrowser1, &QWebEngineView::loadFinished);
    if (!finished.wait(20000)) return false;
    *ok = finished.first().first().toBool();
    return true;
}

} // namespace

TEST(NoticeBoard, ShowsThePageOfTheAddressGiven) {
    ProgramDirFixture prog;
    qbtest::FakeHttpServer web;
    web.reply("/dataroom/upgrade/qb/u_qbw101.htm",
              {200,
               "<html><head><title>배송관리 도움말</title></head><body><p>택배 승인 안내</p></body></html>",
               "text/html; charset=utf-8"});
    TFormDVBoard board;
    EXPECT_EQ(board.windowTitle(), " 홈페이지-공지사항");
    EXPECT_EQ(board.WebBrowser1, nullptr); // no engine before the first page
    EXPECT_EQ(board.PanelSource->text(), "  자료제공 - 돌벤웍스(주)");
    EXPECT_EQ(board.PanelNet->text(), " 인터넷");

    const QString url = QString::fromStdString(web.url("/dataroom/upgrade/qb/u_qbw101.htm"));
    bool ok = false;
    ASSERT_TRUE(showAndWait(board, url, &ok));
    EXPECT_TRUE(ok);
    EXPECT_TRUE(board.isVisible());
    EXPECT_EQ(board.windowTitle(), " 홈페이지-공지사항  " + url);
    // The title is read back from the page.
    EXPECT_TRUE(QTest::qWaitFor([&] { return board.WebBrowser1->title() == "배송관리 도움말"; }, 5000))
        << board.WebBrowser1->title().toStdString();
    // In the middle of the screen.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_LE(std::abs(board.frameGeometry().center().x() - screen.center().x()), 2);
    EXPECT_EQ(web.requests("/dataroom/upgrade/qb/u_qbw101.htm").size(), 1u);

    // Nobody answers: the engine says so, the window stays.
    ASSERT_TRUE(
        showAndWait(board, QString::fromStdString(qbtest::FakeHttpServer::refusedUrl("/x.htm")), &ok));
    EXPECT_FALSE(ok);
    EXPECT_TRUE(board.isVisible());
    board.close();
}
