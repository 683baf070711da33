// Waybiller: a small host for the waybill control, showing its face with the
// test button. The control reads iTarvoReal.ini beside this program.
#include "core/kit/xErrorHandler.h"
#include "core/kit/xTranslations.h"
#include "courier/printing/WaybillPrints.h"
#include "courier/control/Waybiller.h"

#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv) {
    qb::kit::KitApplication app(argc, argv);
    xLoadQtTranslations();
    QCoreApplication::setApplicationName(QStringLiteral("Waybiller"));
    qb::courier::installWaybillPrinting();

    QWidget host;
    host.setObjectName(QStringLiteral("WaybillerHost"));
    host.setWindowTitle(qb::courier::Waybiller::caption());
    auto* layout = new QVBoxLayout(&host);
    layout->addWidget(new qb::courier::Waybiller(&host));
    layout->setSizeConstraint(QLayout::SetFixedSize);
    host.show();
    return app.exec();
}
