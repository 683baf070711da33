#pragma once
// Helpers for the table engine tests: fixture copies, the lock wait, the
// network-file mode. Whole files are read and written with common/files.h.
#include "common/files.h"

#include "platform/xbase/environment.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <chrono>
#include <optional>
#include <string>

namespace xbase_test {

inline QString fixture(const QString& rel) { return QStringLiteral(QB_FIXTURES_DIR "/xbase/") + rel; }

// Copies the files of a fixture folder into `dir` (writable copies).
inline void copyFixture(const QString& folder, const QString& dir) {
    const QDir src(fixture(folder));
    for (const QString& name : src.entryList(QDir::Files)) {
        const QString to = dir + '/' + name;
        QFile::remove(to);
        QFile::copy(src.filePath(name), to);
        QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }
}

// A short lock wait for the duration of a test.
struct ShortLockWait {
    std::chrono::milliseconds saved;
    explicit ShortLockWait(std::chrono::milliseconds wait = std::chrono::milliseconds(200))
        : saved(qb::xbase::environment().lockWait) {
        qb::xbase::environment().lockWait = wait;
    }
    ~ShortLockWait() { qb::xbase::environment().lockWait = saved; }
};

// Index files handled as lying on a network file system (their change
// counter read from the file) or on a local disk (looked at through a memory
// map), for the duration of a test.
struct ForcedNetworkFiles {
    std::optional<bool> saved = qb::xbase::environment().networkFiles;
    explicit ForcedNetworkFiles(bool network) { qb::xbase::environment().networkFiles = network; }
    ~ForcedNetworkFiles() { qb::xbase::environment().networkFiles = saved; }
};

// Test names for the two ways.
inline std::string counterLookName(bool network) {
    return network ? "ReadFromTheFile" : "MemoryMap";
}

} // namespace xbase_test
