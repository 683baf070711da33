#pragma once
// Starting other programs on a file: the seam between the program and the
// desktop. Tests install a handler that records what would have started.

#include <QString>

#include <functional>

namespace qb::kit {

enum class LaunchKind {
    TextEditor, // edit a text file in the system's text editor
};

// Answers a launch in place of the desktop; the result is whether it started.
using LaunchHandler = std::function<bool(LaunchKind kind, const QString& target)>;
// Installs a handler and returns the one it replaces; empty: the desktop again.
LaunchHandler setLaunchHandler(LaunchHandler handler);

} // namespace qb::kit

// Opens the file in the system's text editor; false when nothing started.
bool xOpenInEditor(const QString& file);
