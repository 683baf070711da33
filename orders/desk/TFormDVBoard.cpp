#include "orders/desk/TFormDVBoard.h"

#include "core/kit/xMessage.h"
#include "platform/modules/loader.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QOpenGLContext>
#include <QScreen>
#include <QStatusBar>
#include <QUrl>
#include <QVBoxLayout>

// QtGui's setter of the graphics context that every other one shares (declared
// in its private headers only).
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);

namespace {

// The web engine draws through a graphics context shared with the program's.
// The program makes none at start, for it would load the GL driver (and with a
// software one its compiler) into every run; it is made here, before the
// engine's libraries load and look for it.
void dvBoardShareContext() {
    if (QOpenGLContext::globalShareContext()) return;
    auto* context = new QOpenGLContext(qApp);
    context->setFormat(QSurfaceFormat::defaultFormat());
    context->create();
    qt_gl_set_global_share_context(context);
}

// qbMakeWebPage of the web engine's module.
using DVBoardPageMaker = QWidget* (*)(QWidget* parent, QWebEngineView** view);

// The module's page maker; null with the reason when it cannot be loaded.
DVBoardPageMaker dvBoardPageMaker(QString& reason) {
    dvBoardShareContext();
    return reinterpret_cast<DVBoardPageMaker>(qb::modules::entry("qbwebpage", "qbMakeWebPage", &reason));
}

} // namespace

TFormDVBoard::TFormDVBoard(QWidget* parent) : TxForm(parent) {
    setObjectName(QStringLiteral("FormDVBoard"));
    setWindowTitle(QStringLiteral(" 홈페이지-공지사항"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    setUsesColor(false);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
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
    frame.moveCenter(area.center());
    move(frame.topLeft());
}

void TFormDVBoard::ShowPage(const QString& url) {
    if (!m_page) {
        QString reason;
        const DVBoardPageMaker make = dvBoardPageMaker(reason);
        if (!make) {
            xMessage(QStringLiteral("웹 페이지를 보여 줄 수 없습니다.\n") + reason);
            return;
        }
        m_page = make(this, &WebBrowser1);
        m_page->setObjectName(QStringLiteral("WebBrowser1"));
        delete m_layout->takeAt(0); // the stretch that held the place
        m_layout->insertWidget(0, m_page, 1);
    }
    setWindowTitle(QStringLiteral(" 홈페이지-공지사항  ") + url);
    if (!isVisible()) show();
    raise();
    activateWindow();
    m_page->setProperty("url", QUrl::fromUserInput(url)); // QWebEngineView::setUrl: loads it
}
