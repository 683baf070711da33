#pragma once
// Whole files as tests read and write them.
#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

// The bytes of a file; empty when it cannot be read.
inline QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The file made anew with these bytes; the test fails when it cannot be.
inline void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(bytes);
}

// The names and contents of the files of a folder, as one digest.
inline QByteArray digestOf(const QString& folder) {
    QCryptographicHash h(QCryptographicHash::Md5);
    for (const QString& name : QDir(folder).entryList(QDir::Files, QDir::Name)) {
        QFile f(folder + '/' + name);
        if (f.open(QIODevice::ReadOnly)) h.addData(name.toUtf8() + f.readAll());
    }
    return h.result();
}
