/*
 * Shows a web page above a status bar in a window that stays on top. The browser view is not built
 * with the form: the first ShowPage creates it in place of a stretch, and later calls reuse it for
 * the new address.
 */
#include "orders/TFormDVBoard.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QStatusBar>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineView>

TFormDVBoard::TFormDVBoard(QWidget* parent) : TxForm(parent) {
    setObjectName(QStringLiteral("FormDVBoard"));
    setWindowTitle(QStringLiteral(" 홈페이지-공지사항"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    setUsesColor(false);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    // Fills layout slot 0, which the first ShowPage empties for the browser, and keeps the status
    // bar at the bottom until then.
    m_layout->addStretch(1);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    PanelSource = new QLabel(QStringLiteral("  자료제공 - 돌벤웍스(주)"), StatusBar1);
    PanelNet = new QLabel(QStringLiteral(" 인터넷"), StatusBar1);
    StatusBar1->addWidget(PanelSource, 1);
    StatusBar1->addWidget(PanelNet);
    m_layout->addWidget(StatusBar1);
    resize(820, 620);
}

TFormDVBoard::~TFormDVBoard() = default;

void TFormDVBoard::FormShow() {
    centre();
}

void TFormDVBoard::centre() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    QRect frame = frameGeometry();
    // move() places the outer frame, so the rectangle centred here is the one that includes the
    // title bar.
    frame.moveCenter(area.center());
    move(frame.topLeft());
}

void TFormDVBoard::ShowPage(const QString& url) {
    if (!WebBrowser1) {
        WebBrowser1 = new QWebEngineView(this);
        WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
        delete m_layout->takeAt(0); // the stretch that held the place
        m_layout->insertWidget(0, WebBrowser1, 1);
    }
    setWindowTitle(QStringLiteral(" 홈페이지-공지사항  ") + url);
    if (!isVisible()) show();
    raise();
    activateWindow();
    // fromUserInput also accepts an address typed without its scheme.
    WebBrowser1->load(QUrl::fromUserInput(url));
}
