// Test entry: headless Qt, one application object for every test.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <string>
#include <unistd.h>

int main(int argc, char** argv) {
    // Headless, on a screen of the size the program must fit: a laptop's
    // 1366x768 (the offscreen platform's own screen is 800x600).
    QString config;
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (!platform || std::string(platform) == "offscreen") {
        config = QDir::temp().filePath(QStringLiteral("qb-offscreen-%1.json").arg(::getpid()));
        QFile f(config);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(R"({"screens": [{"name": "laptop", "x": 0, "y": 0, "width": 1366, "height": 768,)"
                    R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
        f.close();
        ::setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config.toStdString()).c_str(), 1);
    }
    // A home of the run's own: what the program writes to the user's home
    // folder (an import's DVERR.TXT, dialogs' starting folders) never lands
    // in the real one, and runs side by side do not share it.
    QTemporaryDir home(QDir::temp().filePath(QStringLiteral("qb-home-XXXXXX")));
    if (!home.isValid()) return 2;
    ::setenv("HOME", QFile::encodeName(home.path()).constData(), 1);
    for (const char* xdg : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        ::unsetenv(xdg);
    // Chromium's sandbox refuses to run as root: the embedded pages need it off then, as in the programs.
    if (::geteuid() == 0 && !std::getenv("QTWEBENGINE_DISABLE_SANDBOX"))
        ::setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
    QApplication app(argc, argv);
    if (!config.isEmpty()) QFile::remove(config); // read when the application started
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
