#pragma once
// Starting the text editor on a file. The seam itself is qb::Launcher
// (platform/seams/launcher.h): tests put a recorder in place of the desktop there.

#include <QString>

// Opens the file in the system's text editor; false when nothing started.
bool xOpenInEditor(const QString& file);
