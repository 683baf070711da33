#pragma once
// A scratch folder per test, and the program folder pointed at it.
#include "platform/fs/paths.h"
#include "platform/seams/clock.h"

#include <QTemporaryDir>

struct ProgramDirFixture {
    QTemporaryDir dir;
    ProgramDirFixture() { qb::paths::setProgramDir(dir.path()); }
    ~ProgramDirFixture() {
        qb::paths::setProgramDir(QString());
        qb::Clock::reset();
        qb::Random::reset();
    }
    QString path(const QString& rel = QString()) const { return dir.path() + '/' + rel; }
};
