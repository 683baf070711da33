// startup_floor: the least a Qt Widgets program of QBRun's kind does to show
// its main window (a menu bar with a menu, a status bar, a label), for
// scripts/qbrun-startup to time beside QBRun: what is left between the two is
// our own start.
#include "args.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>

int main(int argc, char** argv) {
  bench_args::check(argc, argv, {"usage: startup_floor\n(no arguments: a bare Qt main window, timed beside QBRun by scripts/qbrun-startup)"});
  QApplication app(argc, argv);
  QMainWindow window;
  window.setWindowTitle(QStringLiteral("startup_floor"));
  window.menuBar()->addMenu(QStringLiteral("파일"))->addAction(QStringLiteral("끝내기"), &app, &QApplication::quit);
  window.setCentralWidget(new QLabel(QStringLiteral("주문 배송")));
  window.statusBar()->showMessage(QStringLiteral("준비"));
  window.resize(1024, 120);
  window.show();
  return app.exec();
}
