/*
 * Passes the archive calls on to a table of function pointers supplied by a module, and turns
 * stored entry names into relative paths. The archive calls work alike: they ask zipCalls() for
 * the table and, without one, return the loader's error as an Io status instead of calling through
 * a null pointer. No state is kept here between calls. safeName() works on the text alone and
 * needs no module.
 */
#include "platform/zip/zip.h"

#include "platform/modules/loader.h"
#include "platform/zip/zip_calls.h"

#include <QStringList>

// The archives themselves are made and read by the module qbzip (zip_module.cpp),
// so that libzip and its compressors load at the first archive, not at start.

namespace qb::zip {
namespace {

// missing is set only when the table is null, so callers may return it in that case alone;
// otherwise it still says Ok.
const ZipCalls* zipCalls(Status& missing) {
    QString error;
    const ZipCalls* calls = qb::modules::table<ZipCalls>("qbzip", "qbZipCalls", &error);
    if (!calls) missing = {Code::Io, error};
    return calls;
}

} // namespace

Status create(const QString& archive, const QList<SourceFile>& files, const QByteArray& password,
              const Progress& progress, const QString& workFolder) {
    Status missing;
    const ZipCalls* calls = zipCalls(missing);
    return calls ? calls->create(archive, files, password, progress, workFolder) : missing;
}

Status createNew(QString& archive, const QList<SourceFile>& files, const QByteArray& password,
                 const Progress& progress, const std::function<QString(const QString& taken)>& another,
                 const QString& workFolder) {
    Status missing;
    const ZipCalls* calls = zipCalls(missing);
    return calls ? calls->createNew(archive, files, password, progress, another, workFolder) : missing;
}

Listing list(const QString& archive) {
    Status missing;
    const ZipCalls* calls = zipCalls(missing);
    return calls ? calls->list(archive) : Listing{missing, {}};
}

Status verify(const QString& archive, const QByteArray& password) {
    Status missing;
    const ZipCalls* calls = zipCalls(missing);
    return calls ? calls->verify(archive, password) : missing;
}

Status extract(const QString& archive, const QByteArray& password,
               const std::function<QString(const Entry&)>& target, const Progress& progress) {
    Status missing;
    const ZipCalls* calls = zipCalls(missing);
    return calls ? calls->extract(archive, password, target, progress) : missing;
}

// For example "a\.\b//c.txt" is split into a, ., b and c.txt and gives "a/b/c.txt".
std::optional<QString> safeName(const QString& name) {
    QString n = name;
    n.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (n.startsWith(QLatin1Char('/'))) return std::nullopt;
    // Any second character ":" counts as a drive, so "a:b.txt" is refused too.
    if (n.size() >= 2 && n.at(1) == QLatin1Char(':')) return std::nullopt;
    QStringList parts;
    for (const QString& part : n.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String(".")) continue;
        // Refused, not resolved: "a/../b" has no value although it would stay inside.
        if (part == QLatin1String("..")) return std::nullopt;
        parts.append(part);
    }
    if (parts.isEmpty()) return std::nullopt;
    return parts.join(QLatin1Char('/'));
}

} // namespace qb::zip
