#pragma once
// What the file-reading fuzz targets share: a folder of their own for the
// files they hand to the engine, and writing an input there.

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace fuzz {

inline const QString& workDir() {
    static QTemporaryDir dir;
    static const QString path = dir.path();
    return path;
}

inline bool writeFile(const QString& path, const uint8_t* data, size_t n) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    f.write(reinterpret_cast<const char*>(data), qint64(n));
    return true;
}

} // namespace fuzz
