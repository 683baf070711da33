#include "core/kit/xLauncher.h"

#include "platform/fs/paths.h"
#include "platform/seams/launcher.h"

bool xOpenInEditor(const QString& file) {
    return qb::Launcher::edit(qb::paths::native(file));
}
