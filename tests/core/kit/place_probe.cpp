// One start of a program that opens a window keeping its place, waits until
// the window manager has framed it, prints where its frame is and closes it
// (its place is saved as on any close). The window-manager tests start it
// again and again on one folder, as a shop starts its program day after day.
//   kit_place_probe <program folder> [fixed|sizeable|tall]
#include "common/window_manager.h"
#include "core/kit/TxForm.h"
#include "platform/fs/paths.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) return 2;
    qb::paths::setProgramDir(QString::fromLocal8Bit(argv[1]));
    qb::kit::TxForm form;
    form.setObjectName(QStringLiteral("Placed"));
    form.setWindowTitle(QStringLiteral("자리를 지키는 창"));
    form.setPositionKey(QStringLiteral("Placed"), 70, 180);
    const QByteArray kind = argc > 2 ? QByteArray(argv[2]) : QByteArray("sizeable");
    if (kind == "fixed")
        form.setFixedSize(500, 300);
    else if (kind == "tall") // higher than the screen leaves room for
        form.setMinimumHeight(700);
    form.resize(1000, kind == "tall" ? 900 : 600);
    form.show();
    if (!qbtest::framed(&form)) return 3;
    const QRect f = qbtest::frameOf(&form);
    std::printf("%d %d %d %d\n", f.x(), f.y(), f.width(), f.height());
    form.close();
    return 0;
}
