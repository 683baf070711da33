#include "core/kit/xLauncher.h"

#include <QDesktopServices>

namespace qb::kit {
namespace {
LaunchHandler& handler() {
    static LaunchHandler h;
    return h;
}
} // namespace

bool openUrl(const QUrl& url) {
    if (handler()) return handler()(url);
    if (!url.isValid()) return false;
    return QDesktopServices::openUrl(url);
}

LaunchHandler setLaunchHandler(LaunchHandler h) {
    LaunchHandler old = std::move(handler());
    handler() = std::move(h);
    return old;
}

LaunchScript::LaunchScript(bool accept) : m_accept(accept) {
    m_previous = setLaunchHandler([this](const QUrl& url) {
        m_opened.append(url);
        return m_accept;
    });
}

LaunchScript::~LaunchScript() {
    setLaunchHandler(std::move(m_previous));
}

} // namespace qb::kit
