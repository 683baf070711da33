#include "core/kit/xWindowState.h"

#include "core/kit/TxGrid.h"
#include "core/kit/xMessage.h"
#include "core/module/xModule.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace qb::kit {

QColor toQColor(quint32 bgr) {
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

quint32 toBgr(const QColor& c) {
    return quint32(c.red()) | quint32(c.green()) << 8 | quint32(c.blue()) << 16;
}

void setBackground(QWidget* w, quint32 bgr) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, toQColor(bgr));
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

void setButtonColor(QAbstractButton* b, quint32 bgr) {
    QPalette p = b->palette();
    p.setColor(QPalette::Button, toQColor(bgr));
    b->setPalette(p);
}

void setInputColor(QWidget* w, quint32 bgr) {
    QPalette p = w->palette();
    p.setColor(QPalette::Base, toQColor(bgr));
    w->setPalette(p);
}

quint32 applyWindowColor(QWidget* w) {
    const quint32 c = xReadColor();
    setBackground(w, c);
    return c;
}

bool isSizeable(const QWidget* w) {
    return w->minimumSize() != w->maximumSize();
}

namespace {

// The margins of the frame the window manager drew around a shown window;
// none where it drew none (yet). Asked of the platform window, which reads
// them again whenever the manager changes them: the widget keeps a copy of
// its own, taken when the window moves or resizes, which misses a frame the
// manager adds without moving the window (as it frames a dialog centred
// over its parent), and its position then names the client area's corner.
QMargins drawnMargins(const QWidget* window) {
    const QWindow* handle = window->isWindow() ? window->windowHandle() : nullptr;
    return window->isVisible() && handle ? handle->frameMargins() : QMargins();
}

} // namespace

QMargins frameMargins(const QWidget* window) {
    const QMargins drawn = drawnMargins(window);
    return drawn.isNull() ? QMargins(4, 30, 4, 4) : drawn;
}

QPoint framePosition(const QWidget* window) {
    const QMargins drawn = drawnMargins(window);
    if (drawn.isNull()) return window->pos();
    return window->geometry().topLeft() - QPoint(drawn.left(), drawn.top());
}

QRect frameRect(const QWidget* window) {
    return QRect(framePosition(window), window->size().grownBy(frameMargins(window)));
}

void moveFrame(QWidget* window, QPoint at) {
    window->move(at);
    // A window not mapped yet has no frame to measure: Qt would place its
    // client area at the point and the frame's title bar above it, so every
    // open would creep up by a title bar. The platform window is told that
    // the point is the frame's; the window manager places the frame there.
    QWindow* handle = window->windowHandle();
    if (window->isWindow() && handle && !handle->isVisible()) {
        handle->setGeometry(window->geometry());
        handle->setFramePosition(at);
    }
}

void keepOnScreen(QWidget* window) {
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    const QMargins m = frameMargins(window);
    bool resized = false;
    if (isSizeable(window)) {
        const QSize room = area.size().shrunkBy(m);
        const QSize fitted = window->size().boundedTo(room).expandedTo(window->minimumSize());
        if (fitted != window->size()) {
            window->resize(fitted);
            resized = true;
        }
    }
    const QRect frame = frameRect(window);
    QPoint at = frame.topLeft();
    if (frame.bottom() > area.bottom()) at.setY(std::max(area.top(), area.bottom() + 1 - frame.height()));
    if (frame.right() > area.right()) at.setX(std::max(area.left(), area.right() + 1 - frame.width()));
    // Above or left of the area (a panel at the top, a negative place) the
    // title bar could not be reached to move the window back.
    at.setY(std::max(at.y(), area.top()));
    at.setX(std::max(at.x(), area.left()));
    // A resize tells the platform window a client area's place: the frame's is told again.
    if (at != frame.topLeft() || resized) moveFrame(window, at);
}

} // namespace qb::kit

bool xReadPosition(QWidget* window, const QString& key, int defTop, int defLeft) {
    try {
        const PositionRecord stored = xReadPositionRecord(key, defTop, defLeft, window->size());
        const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
        const QSize screenSize = screen ? screen->geometry().size() : QSize(1024, 768);
        const PositionRecord r = xCorrectPosition(stored, screenSize);
        // The size first: a resize of a window not shown yet places its client
        // area, and a frame placed before it would open a title bar higher
        // at every start.
        // A size read as 0 (a damaged entry) would leave no window to see: keep the present one.
        if (qb::kit::isSizeable(window) && r.width > 0 && r.height > 0) window->resize(r.width, r.height);
        qb::kit::moveFrame(window, QPoint(r.left, r.top));
        qb::kit::keepOnScreen(window);
    } catch (...) {
        xMessage(QStringLiteral("화면크기 설정에 문제가 발생하였습니다 [ xReadPosition ]"));
    }
    return true;
}

bool xWritePosition(QWidget* window, const QString& key, int top, int left) {
    return xWritePositionRecord(key, {top, left, window->height(), window->width()});
}

bool xWritePosition(QWidget* window, const QString& key) {
    const QPoint at = qb::kit::framePosition(window);
    return xWritePosition(window, key, at.y(), at.x());
}

bool xLoadGrid(const QString& name, qb::kit::TxGridView* grid) {
    grid->applyLayout(xLoadGridLayout(name, grid->layout()));
    return true;
}

bool xSaveGrid(const QString& name, qb::kit::TxGridView* grid) {
    return xSaveGridLayout(name, grid->layout());
}
