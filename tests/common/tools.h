#pragma once
// Outside tools the tests read (poppler's pdffonts, pdftotext, pdfinfo).
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

// What the program writes on its standard output; empty when it does not
// finish within 30 seconds.
inline QString toolOutput(const QString& program, const QStringList& args) {
    QProcess proc;
    proc.start(program, args);
    if (!proc.waitForFinished(30000)) return {};
    return QString::fromUtf8(proc.readAllStandardOutput());
}

// Whether poppler's tools are installed (pdffonts, pdftotext, pdfinfo).
inline bool havePoppler() {
    for (const char* tool : {"pdffonts", "pdftotext", "pdfinfo"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) return false;
    return true;
}
