#include "core/kit/xErrorHandler.h"

#include "core/kit/error.h"
#include "core/kit/xDialogOwner.h"
#include "core/kit/xEdit.h"
#include "core/kit/xMessage.h"

#include <QMetaObject>
#include <QPointer>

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
