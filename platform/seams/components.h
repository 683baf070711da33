#pragma once
// The components this build provides in place of the COM libraries the shops'
// program folders carry ("SMSCall.DLL" and its kind). A feature that serves a
// component registers the library's file name once at start; asking whether a
// library "can be registered" then means asking whether this build serves it.

#include <QString>
#include <QStringList>

namespace qb::components {

// Names are compared by their file name alone ("C:\x\SMSCall.DLL" and
// "smscall.dll" are one component), without regard to case.
void provide(const QString& libraryFile);
bool provided(const QString& libraryFile);
QStringList providedList();
// Tests: forget every registration.
void reset();

} // namespace qb::components
