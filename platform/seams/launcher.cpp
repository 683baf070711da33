/*
 * Sends each request to the installed source if there is one, and otherwise starts a detached
 * process.
 */
#include "platform/seams/launcher.h"

#include <QMutex>
#include <QProcess>

namespace qb {
namespace {

QMutex& launcherLock() {
    static QMutex m;
    return m;
}
Launcher::Source& source() {
    static Launcher::Source s;
    return s;
}
// Returns a copy, so the source is called without the lock and may itself call setSource or reset.
Launcher::Source current() {
    QMutexLocker l(&launcherLock());
    return source();
}

} // namespace

bool Launcher::open(const QString& target) {
    if (Source s = current()) return s(Kind::Open, target, {});
    // xdg-open hands the address to the desktop's browser or viewer and returns.
    return QProcess::startDetached(QStringLiteral("xdg-open"), {target});
}

bool Launcher::start(const QString& program, const QStringList& arguments) {
    if (Source s = current()) return s(Kind::Start, program, arguments);
    return QProcess::startDetached(program, arguments);
}

bool Launcher::edit(const QString& file) {
    if (Source s = current()) return s(Kind::Edit, file, {});
    // The desktop's application for text files.
    return QProcess::startDetached(QStringLiteral("xdg-open"), {file});
}

void Launcher::setSource(Source s) {
    QMutexLocker l(&launcherLock());
    source() = std::move(s);
}

// An empty source tests as false, which sends requests to the desktop again.
void Launcher::reset() {
    setSource({});
}

} // namespace qb
