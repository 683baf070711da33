// QBRun: the order and delivery desk.
#include "apps/QBRun/QBRunProgram.h"
#include "apps/common/ProgramWiring.h"
#include "core/main/TFormMainQB.h"
#include "core/kit/xErrorHandler.h"
#include "core/kit/xTranslations.h"

int main(int argc, char** argv) {
    qb::apps::PrepareWebPages();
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
