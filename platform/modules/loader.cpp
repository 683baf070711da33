/*
 * Finds a module's shared library beside the running program or in the build's program folder,
 * opens it and looks up one symbol in it. entry() keeps a handle per module name in a static table
 * under a mutex, so once a module is loaded a later call goes straight to the symbol lookup. A
 * failed load leaves the handle null, and the next call searches again. missingText() words the
 * reason kept in the table.
 */
#include "platform/modules/loader.h"

#include <QByteArray>
#include <QHash>
#include <QMutex>

#include <dlfcn.h>
#include <unistd.h>

namespace qb::modules {
namespace {

// The folder of the running program, from the kernel: no application object needed.
QByteArray moduleProgramFolder() {
    char buf[4096];
    // readlink writes no terminating zero, so the path is built from the returned length.
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return {};
    QByteArray path(buf, int(n));
    return path.left(path.lastIndexOf('/'));
}

struct LoadedModule {
    void* handle = nullptr;
    QString reason; // why it did not load
};

} // namespace

void* entry(const char* name, const char* symbol, QString* error) {
    static QMutex mutex;
    static QHash<QByteArray, LoadedModule> modules;
    QMutexLocker lock(&mutex);
    LoadedModule& module = modules[QByteArray(name)];
    if (!module.handle) {
        module.reason.clear();
        const QByteArray file = QByteArray("/lib") + name + ".so";
        for (const QByteArray& folder : {moduleProgramFolder(), QByteArray(QB_MODULE_DIR)}) {
            if (folder.isEmpty()) continue;
            const QByteArray path = folder + file;
            // A file that is there but does not load (a library of its own missing) says why.
            if (::access(path.constData(), F_OK) != 0) continue;
            // RTLD_NOW resolves the module's undefined functions here, so a missing one fails with
            // a reason now instead of in the middle of a later call.
            module.handle = ::dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL);
            if (module.handle) break;
            module.reason = QString::fromLocal8Bit(::dlerror());
        }
        if (!module.handle && module.reason.isEmpty())
            module.reason = QStringLiteral("없음: %1, %2").arg(QString::fromLocal8Bit(moduleProgramFolder()), QStringLiteral(QB_MODULE_DIR));
    }
    void* found = module.handle ? ::dlsym(module.handle, symbol) : nullptr;
    if (!found && module.handle) module.reason = QString::fromLocal8Bit(::dlerror());
    if (!found && error) *error = missingText(QString::fromLatin1(name), module.reason);
    return found;
}

QString missingText(const QString& name, const QString& reason) {
    return QStringLiteral("프로그램 구성 파일 lib%1.so 를 불러올 수 없어 이 기능을 쓸 수 없습니다.\n"
                          "프로그램을 다시 설치하십시오.\n(%2)")
        .arg(name, reason);
}

} // namespace qb::modules
