#pragma once
// The launcher: what the program hands to the desktop (the shell's "open"
// verb): a file to open in the program that the desktop pairs with it (an
// exported workbook), or a web address for the browser. Tests replace it
// (LaunchScript below), so no test ever starts another program.

#include <QString>
#include <QStringList>

#include <functional>

// Opens a file (a native path) or an address ("http:", "https:", "mailto:")
// as the desktop does; false when the desktop could not.
bool xShellOpen(const QString& target);

namespace qb::kit {

// Opens the target in place of the desktop; its answer is xShellOpen's.
using LaunchHandler = std::function<bool(const QString& target)>;

// Installs a handler and returns the one it replaces; an empty handler brings
// the desktop back.
LaunchHandler setLaunchHandler(LaunchHandler handler);

// For tests: records every target and answers with result(), true by default.
// It installs itself for its lifetime.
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
    LaunchHandler m_previous;
};

} // namespace qb::kit
