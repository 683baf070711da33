#include "core/kit/xErrorHandler.h"

#include "core/kit/error.h"
#include "core/kit/xDialogOwner.h"
#include "core/kit/xEdit.h"
#include "core/kit/xMessage.h"

#include <QMetaObject>
#include <QPointer>

#include <malloc.h>

namespace qb::kit {

QString errorText(std::exception_ptr error) {
    try {
        std::rethrow_exception(std::move(error));
    } catch (const qb::Error& e) {
        return e.text();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("알 수 없는 오류가 발생하였습니다.");
    }
}

void showError(std::exception_ptr error) {
    xMessage(errorText(std::move(error)));
}

void installDefaultHandler() {
    TxEdit::SetErrorHandler([](const QString& text) { xMessage(text); });
    installDialogOwner();
}

namespace {
constexpr int kKeptFreeBytes = 16 << 20;
} // namespace

bool guarded(const std::function<void()>& fn) {
    try {
        fn();
        return true;
    } catch (...) {
        showError(std::current_exception());
        return false;
    }
}

KitApplication::KitApplication(int& argc, char** argv) : QApplication(argc, argv) {
    installDefaultHandler();
    // Blocks of up to 16 MB come from the heap and stay there when freed, up
    // to 16 MB free at its top: a window's backing store (one to nine MB)
    // freed when a window closes serves the next window instead of going
    // back to the system. On the guests the shop runs on, each page taken
    // fresh from the system costs tens of microseconds at its first touch
    // under load: a grid opened in a new window paid 10 to 20 ms for the
    // pages of its backing store alone, more than the rest of its open.
    // (Windows that free a heap of small pieces give it back with
    // malloc_trim, which these settings do not stop.)
    mallopt(M_MMAP_THRESHOLD, kKeptFreeBytes);
    mallopt(M_TRIM_THRESHOLD, kKeptFreeBytes);
    // The menu bars stay in their windows (the main window is a strip of menu
    // and tools); a desktop's global menu is not asked for, which spares every
    // start a round trip to the session bus.
    setAttribute(Qt::AA_DontUseNativeMenuBar);
}

bool KitApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        const QString text = errorText(std::current_exception());
        QMetaObject::invokeMethod(
            this, [text] { xMessage(text); }, Qt::QueuedConnection);
        return false;
    }
}

} // namespace qb::kit
