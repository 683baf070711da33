#include "core/kit/xDialogOwner.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace qb::kit {

namespace {

// The windows that belong in front of their opener.
bool ownedWhenShown(const QWidget* w) {
    if (!w->isWindow()) return false;
    return w->windowModality() != Qt::NonModal || w->windowType() == Qt::Tool;
}

// True when `window` is `of` or transient (at any depth) for it: making `of`
// transient for such a window would close a loop.
bool leadsTo(const QWindow* window, const QWindow* of) {
    for (const QWindow* w = window; w; w = w->transientParent())
        if (w == of) return true;
    return false;
}

class DialogOwner : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* obj, QEvent* e) override {
        // The show event comes before the window is mapped: the window
        // manager learns the parent with the window itself.
        if (e->type() == QEvent::Show && obj->isWidgetType()) take(static_cast<QWidget*>(obj));
        return false;
    }

  private:
    static void take(QWidget* w) {
        if (!ownedWhenShown(w)) return;
        QWindow* handle = w->windowHandle();
        if (!handle) return;
        // A parent widget that is shown already gave it its place.
        if (w->parentWidget() && w->parentWidget()->isVisible()) return;
        QWidget* opener = dialogOpener(w);
        if (!opener) return;
        QWindow* parent = opener->window()->windowHandle();
        if (!parent || leadsTo(parent, handle)) return;
        handle->setTransientParent(parent);
    }
};

} // namespace

QWidget* dialogOpener(const QWidget* dialog) {
    for (QWidget* candidate : {QApplication::activeWindow(), QApplication::activeModalWidget()}) {
        if (!candidate) continue;
        QWidget* top = candidate->window();
        if (top != dialog && top->isVisible()) return top;
    }
    return nullptr;
}

void installDialogOwner() {
    static QPointer<QObject> installed;
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app || (installed && installed->parent() == app)) return;
    installed = new DialogOwner(app);
    app->installEventFilter(installed);
}

} // namespace qb::kit
