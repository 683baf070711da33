#include "platform/seams/components.h"

#include <QMutex>

namespace qb::components {
namespace {
QMutex& lock() {
    static QMutex m;
    return m;
}
QStringList& names() {
    static QStringList list;
    return list;
}
QString keyOf(const QString& libraryFile) {
    QString s = libraryFile;
    s.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return s.mid(s.lastIndexOf(QLatin1Char('/')) + 1).trimmed().toUpper();
}
} // namespace

void provide(const QString& libraryFile) {
    const QString key = keyOf(libraryFile);
    if (key.isEmpty()) return;
    QMutexLocker l(&lock());
    if (!names().contains(key)) names().append(key);
}

bool provided(const QString& libraryFile) {
    const QString key = keyOf(libraryFile);
    QMutexLocker l(&lock());
    return !key.isEmpty() && names().contains(key);
}

QStringList providedList() {
    QMutexLocker l(&lock());
    return names();
}

void reset() {
    QMutexLocker l(&lock());
    names().clear();
}

} // namespace qb::components
