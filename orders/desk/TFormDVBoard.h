#pragma once
// TFormDVBoard (" 홈페이지-공지사항"): the small browser window that shows the
// maker's notice and help pages, created at start and kept for the run; it
// stays on top and stands in the middle of the screen. The page fills the
// window above a status bar naming the source of the pages.
//
// The browser is made at the first page shown, from the web engine's module
// (orders/desk/WebPageModule.cpp) loaded then, so that a run that never shows a
// page never loads or starts the web engine.

#include "core/kit/TxForm.h"
#include "orders/desk/TNoticeBoard.h"

class QLabel;
class QStatusBar;
class QVBoxLayout;
class QWebEngineView;

class TFormDVBoard : public qb::kit::TxForm, public TNoticeBoard {
    Q_OBJECT
  public:
    explicit TFormDVBoard(QWidget* parent = nullptr);
    ~TFormDVBoard() override;

    // The caption " 홈페이지-공지사항  " + the address; the browser goes there.
    void ShowPage(const QString& url) override;

    // Null until the first page (and when the engine's module cannot be loaded).
    QWebEngineView* WebBrowser1 = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QLabel* PanelSource = nullptr; // "  자료제공 - 돌벤웍스(주)"
    QLabel* PanelNet = nullptr;    // " 인터넷"

  protected:
    void FormShow() override;

  private:
    void centre();
    QVBoxLayout* m_layout = nullptr;
    QWidget* m_page = nullptr; // WebBrowser1 as a widget
};
