/*
 * Hands files and addresses to qb::Launcher, with file paths converted by qb::paths::native first;
 * LaunchScript takes the launcher's place and records targets.
 */
#include "core/kit/xLauncher.h"

#include "platform/fs/paths.h"

#include <QUrl>

namespace {
bool isAddress(const QString& target) {
    // A drive letter parses as a scheme too ("C:/a" gives "c"), hence the fixed list of schemes.
    const QString scheme = QUrl(target).scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto");
}
} // namespace

bool xShellOpen(const QString& target) {
    return qb::Launcher::open(isAddress(target) ? target : qb::paths::native(target));
}

bool xOpenInEditor(const QString& file) {
    return qb::Launcher::edit(qb::paths::native(file));
}

namespace qb::kit {

LaunchScript::LaunchScript() {
    Launcher::setSource([this](Launcher::Kind, const QString& target, const QStringList&) {
        m_opened.append(target);
        return m_result;
    });
}

LaunchScript::~LaunchScript() {
    Launcher::reset();
}

} // namespace qb::kit
