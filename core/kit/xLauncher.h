#pragma once
// What the program hands to the desktop: a file or web address to open (the
// shell's "open" verb), or a text file for the text editor. The seam itself is
// qb::Launcher (platform/seams/launcher.h); LaunchScript below records instead,
// so no test ever starts another program.

#include "platform/seams/launcher.h"

#include <QString>
#include <QStringList>

// Opens a file (a native path) or an address ("http:", "https:", "mailto:") as
// the desktop does; false when the desktop could not.
bool xShellOpen(const QString& target);
// Opens the file in the system's text editor; false when nothing started.
bool xOpenInEditor(const QString& file);

namespace qb::kit {

// For tests: records every target opened or edited and answers with the
// result set, true by default. It replaces the launcher for its lifetime.
class LaunchScript {
  public:
    LaunchScript();
    ~LaunchScript();
    LaunchScript(const LaunchScript&) = delete;
    LaunchScript& operator=(const LaunchScript&) = delete;

    void setResult(bool ok) { m_result = ok; }
    const QStringList& opened() const { return m_opened; }

  private:
    QStringList m_opened;
    bool m_result = true;
};

} // namespace qb::kit
