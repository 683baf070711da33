// QBCaller: the caller-ID edition, beside QBRun, once per user on a machine.
#include "apps/QBCaller/CallerInstance.h"
#include "apps/QBCaller/QBCallerProgram.h"
#include "apps/QBCaller/TFormMainQBCaller.h"
#include "apps/common/ProgramWiring.h"
#include "core/kit/xErrorHandler.h"
#include "core/kit/xTranslations.h"

#include <QDebug>

int main(int argc, char** argv) {
    qb::apps::PrepareWebPages();
    // Errors that escape an event handler are shown, never carried through the event loop.
    qb::kit::KitApplication app(argc, argv);
    CallerInstance instance;
    // Another copy runs: it comes forward and this one ends, or this one says
    // that it could not be reached and ends with a status that tells so.
    // (A copy that has just started answers once its windows are made.)
    if (!instance.Acquire()) return CallerInstance::SecondStart(10000);
    // Qt's own dialogs in Korean, as the program's windows are.
    xLoadQtTranslations();
    QCoreApplication::setApplicationName(TFormMainQBCaller::AppTitle());
    // The bar ends the program; windows of the run left open do not keep it alive.
    app.setQuitOnLastWindowClosed(false);

    qbcaller::Program program;
    program.CreateWindows();
    TFormMainQBCaller* bar = program.MainForm();
    QObject::connect(bar, &TFormMainQBCaller::Closed, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    QObject::connect(&instance, &CallerInstance::Raised, bar, [bar] {
        bar->ShowFromOtherStart();
        qInfo("QBCaller: another start brought the engine window forward");
    });
    bar->show();
    return app.exec();
}
