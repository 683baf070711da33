#include "core/kit/xLauncher.h"

#include "platform/fs/paths.h"

#include <QDesktopServices>
#include <QUrl>

namespace qb::kit {
namespace {
LaunchHandler& handler() {
    static LaunchHandler h;
    return h;
}
} // namespace

LaunchHandler setLaunchHandler(LaunchHandler h) {
    LaunchHandler old = std::move(handler());
    handler() = std::move(h);
    return old;
}

} // namespace qb::kit

bool xOpenInEditor(const QString& file) {
    const QString path = qb::paths::native(file);
    if (qb::kit::handler()) return qb::kit::handler()(qb::kit::LaunchKind::TextEditor, path);
    // The desktop's application for text files.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}
