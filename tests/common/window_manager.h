#pragma once
// What tests under a window manager (the scripts' openbox on a virtual
// display) ask the X server: whether a manager runs, how it stacks the
// windows, whether a window is framed and has settled. Each waits for what it
// checks, never a fixed time.
#include <QGuiApplication>
#include <QList>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace qbtest {

// A root window property through xprop; empty when it cannot run.
inline QString rootProperty(const char* name) {
    QProcess p;
    p.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QString::fromLatin1(name)});
    if (!p.waitForFinished(5000)) return {};
    return QString::fromLatin1(p.readAllStandardOutput());
}

inline bool windowManagerRuns() {
    return QGuiApplication::platformName() == QLatin1String("xcb") &&
           rootProperty("_NET_SUPPORTING_WM_CHECK").contains(QLatin1String("window id"));
}

// The managed windows from bottom to top.
inline QList<WId> stacking() {
    QList<WId> ids;
    const QString list = rootProperty("_NET_CLIENT_LIST_STACKING");
    const qsizetype hash = list.indexOf(QLatin1Char('#'));
    if (hash < 0) return ids;
    for (const QString& id : list.mid(hash + 1).split(QLatin1Char(','), Qt::SkipEmptyParts))
        ids.append(WId(id.trimmed().toULongLong(nullptr, 16)));
    return ids;
}

// Whether `above` is stacked over every window of `below` now (each managed).
inline bool isStackedAbove(QWidget* above, const QList<QWidget*>& below) {
    const QList<WId> order = stacking();
    const qsizetype at = order.indexOf(above->winId());
    if (at < 0) return false;
    for (QWidget* w : below) {
        const qsizetype other = order.indexOf(w->winId());
        if (other < 0 || other > at) return false;
    }
    return true;
}

// True once `above` is stacked over every window of `below`.
inline bool stackedAbove(QWidget* above, const QList<QWidget*>& below, int timeoutMs = 10000) {
    return QTest::qWaitFor([&] { return isStackedAbove(above, below); }, timeoutMs);
}

// As stackedAbove, and still so at ten looks in a row: a window that the
// manager restacks a moment after the focus moved is caught doing so.
inline bool stackedAboveSettled(QWidget* above, const QList<QWidget*>& below, int timeoutMs = 10000) {
    int still = 0;
    return QTest::qWaitFor(
        [&] {
            still = isStackedAbove(above, below) ? still + 1 : 0;
            return still >= 10;
        },
        timeoutMs);
}

// The window's frame as the window manager drew it. Asked of the platform
// window: the widget's own copy of the frame's margins is taken when the
// window moves or resizes, and a frame the manager adds without moving the
// window (one it frames in place) never reaches it.
inline QRect frameOf(const QWidget* w) {
    const QWindow* handle = w->windowHandle();
    return handle ? handle->frameGeometry() : w->frameGeometry();
}

// Shown and framed by the window manager, and settled: the frame's margins
// may be known a moment before its place is.
inline bool framed(QWidget* w, int timeoutMs = 10000) {
    if (!QTest::qWaitFor([w] { return w->isVisible() && frameOf(w) != w->geometry(); }, timeoutMs))
        return false;
    QRect last = frameOf(w);
    int still = 0;
    return QTest::qWaitFor(
        [&] {
            const QRect now = frameOf(w);
            still = now == last ? still + 1 : 0;
            last = now;
            return still >= 10;
        },
        timeoutMs);
}

} // namespace qbtest

#define NEED_WINDOW_MANAGER()                                                                                  \
    if (!qbtest::windowManagerRuns())                                                                          \
    GTEST_SKIP() << "needs a display with a window manager (scripts/window-manager-check)"
