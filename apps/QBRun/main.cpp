// QBRun: the order and delivery desk.
#include "apps/QBRun/QBRunProgram.h"
#include "core/TFormMainQB.h"
#include "core/kit/xErrorHandler.h"
#include "core/kit/xTranslations.h"

#include <cstdlib>
#include <unistd.h>

int main(int argc, char** argv) {
    // Chromium's sandbox refuses to run as root; the embedded pages need it off then.
    if (::geteuid() == 0 && !std::getenv("QTWEBENGINE_DISABLE_SANDBOX"))
        ::setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
    // The web engine's module loads after the application exists (at the first web page),
    // which then makes the shared graphics context the engine draws with (TFormDVBoard).
    // Errors that escape an event handler are shown, never carried through the event loop.
    qb::kit::KitApplication app(argc, argv);
    // Qt's own dialogs in Korean, as the program's windows are.
    xLoadQtTranslations();
    QCoreApplication::setApplicationName(TFormMainQB::AppTitle());
    // The main window ends the program; windows of the run left open do not keep it alive.
    app.setQuitOnLastWindowClosed(false);

    qbrun::Program program;
    program.CreateWindows();
    TFormMainQB* main = program.MainForm();
    QObject::connect(main, &TFormMainQB::Closed, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    main->show();
    return app.exec();
}
