#include "core/kit/xLauncher.h"

#include <QDesktopServices>
#include <QUrl>

namespace qb::kit {

namespace {
LaunchHandler& handler() {
    static LaunchHandler h;
    return h;
}

bool desktopOpen(const QString& target) {
    const QUrl url(target);
    static const QStringList schemes{QStringLiteral("http"), QStringLiteral("https"),
                                     QStringLiteral("mailto")};
    if (url.isValid() && schemes.contains(url.scheme().toLower())) return QDesktopServices::openUrl(url);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(target));
}
} // namespace

LaunchHandler setLaunchHandler(LaunchHandler h) {
    LaunchHandler old = std::move(handler());
    handler() = std::move(h);
    return old;
}

LaunchScript::LaunchScript() {
    m_previous = setLaunchHandler([this](const QString& target) {
        m_opened.append(target);
        return m_result;
    });
}

LaunchScript::~LaunchScript() {
    setLaunchHandler(std::move(m_previous));
}

} // namespace qb::kit

bool xShellOpen(const QString& target) {
    const qb::kit::LaunchHandler& h = qb::kit::handler();
    return h ? h(target) : qb::kit::desktopOpen(target);
}
