#pragma once
// What the module qbzip hands out (its entry qbZipCalls): the archive calls of
// zip.h, which platform/zip/zip.cpp passes on to it.

#include "platform/zip/zip.h"

namespace qb::zip {

struct ZipCalls {
    Status (*create)(const QString& archive, const QList<SourceFile>& files, const QByteArray& password,
                     const Progress& progress, const QString& workFolder);
    Status (*createNew)(QString& archive, const QList<SourceFile>& files, const QByteArray& password,
                        const Progress& progress, const std::function<QString(const QString& taken)>& another,
                        const QString& workFolder);
    Listing (*list)(const QString& archive);
    Status (*verify)(const QString& archive, const QByteArray& password);
    Status (*extract)(const QString& archive, const QByteArray& password,
                      const std::function<QString(const Entry&)>& target, const Progress& progress);
};

} // namespace qb::zip
