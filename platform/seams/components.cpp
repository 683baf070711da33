/*
 * Keeps a process-wide registry of library names and class entries behind one mutex. Both are
 * stored under normalized keys, so registering and looking up must go through the same key
 * functions. Registering a class also provides its library, and create looks up the entry and runs
 * its factory.
 */
#include "platform/seams/components.h"

#include <QHash>
#include <QMutex>

#include <exception>

namespace qb::components {
namespace {
QMutex& componentsLock() {
    static QMutex m;
    return m;
}
QStringList& names() {
    static QStringList list;
    return list;
}
QHash<QString, ClassEntry>& classes() {
    static QHash<QString, ClassEntry> entries;
    return entries;
}
// "C:\x\smscall.dll" becomes "SMSCALL.DLL". Without a slash lastIndexOf gives -1, so mid starts at
// 0 and keeps the whole name.
QString keyOf(const QString& libraryFile) {
    QString s = libraryFile;
    s.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return s.mid(s.lastIndexOf(QLatin1Char('/')) + 1).trimmed().toUpper();
}
QString classKey(const QString& progId) {
    return progId.trimmed().toUpper();
}
// The caller must hold componentsLock, which is not recursive; that is why registerClass uses this
// rather than provide. Empty and repeated names are passed over.
void provideLocked(const QString& key) {
    if (!key.isEmpty() && !names().contains(key)) names().append(key);
}
} // namespace

void provide(const QString& libraryFile) {
    const QString key = keyOf(libraryFile);
    QMutexLocker l(&componentsLock());
    provideLocked(key);
}

bool provided(const QString& libraryFile) {
    const QString key = keyOf(libraryFile);
    QMutexLocker l(&componentsLock());
    return !key.isEmpty() && names().contains(key);
}

QStringList providedList() {
    QMutexLocker l(&componentsLock());
    return names();
}

void reset() {
    QMutexLocker l(&componentsLock());
    names().clear();
    classes().clear();
}

void registerClass(ClassEntry entry) {
    const QString key = classKey(entry.progId);
    // An entry with a blank ProgID is dropped whole, and its library is not provided either.
    if (key.isEmpty()) return;
    QMutexLocker l(&componentsLock());
    // Must come before the insert, which moves `entry` away. Replacing an entry leaves the library
    // of the earlier one provided.
    provideLocked(keyOf(entry.libraryFile));
    classes().insert(key, std::move(entry));
}

QString classDescription(const QString& progId) {
    QMutexLocker l(&componentsLock());
    const auto it = classes().constFind(classKey(progId));
    return it == classes().constEnd() ? QString() : it->description;
}

std::unique_ptr<Component> create(const QString& progId) {
    ComponentFactory factory;
    {
        QMutexLocker l(&componentsLock());
        const auto it = classes().constFind(classKey(progId));
        if (it == classes().constEnd()) return nullptr;
        // The copy keeps the factory usable after the lock is released, even if the entry is
        // replaced or reset meanwhile.
        factory = it->factory;
    }
    // The factory runs unlocked: it may ask the registry itself.
    if (!factory) return nullptr;
    // Exceptions not derived from std::exception pass through to the caller.
    try {
        return factory();
    } catch (const std::exception&) {
        // A class whose object cannot be made counts as one that is not there.
        return nullptr;
    }
}

} // namespace qb::components
