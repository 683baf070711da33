// QBRun: the order and delivery desk.
#include "core/kit/xErrorHandler.h"
#include "core/xModule.h"

#include <QApplication>
#include <QMainWindow>

#include <cstdlib>
#include <unistd.h>

int main(int argc, char** argv) {
    // Chromium's sandbox refuses to run as root; the embedded pages need it off then.
    if (::geteuid() == 0 && !std::getenv("QTWEBENGINE_DISABLE_SANDBOX")) ::setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
    // Errors that escape an event handler are shown, never carried through the event loop.
    qb::kit::KitApplication app(argc, argv);
    QMainWindow main;
    main.setObjectName(QStringLiteral("FormMainQB"));
    main.setWindowTitle(QStringLiteral(" 해솔담 - 특산품 주문배송관리"));
    main.resize(1022, 640);
    main.show();
    return app.exec();
}
