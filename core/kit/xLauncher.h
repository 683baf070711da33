#pragma once
// The launcher: what the program hands to the desktop (a web page in the
// browser). Every such call goes through here, so tests record what would
// have been opened and decide whether the desktop accepted it.

#include <QList>
#include <QUrl>

#include <functional>

namespace qb::kit {

// Opens a web address with the desktop's browser; false when the desktop
// refused it (no browser, no handler for the scheme).
bool openUrl(const QUrl& url);

// Answers openUrl in place of the desktop; an empty handler brings the
// desktop back. Returns the handler it replaces.
using LaunchHandler = std::function<bool(const QUrl& url)>;
LaunchHandler setLaunchHandler(LaunchHandler handler);

// A recorder for tests: every address opened while it lives, each answered
// with `accept`.
class LaunchScript {
  public:
    explicit LaunchScript(bool accept = true);
    ~LaunchScript();
    LaunchScript(const LaunchScript&) = delete;
    LaunchScript& operator=(const LaunchScript&) = delete;

    void setAccept(bool accept) { m_accept = accept; }
    const QList<QUrl>& opened() const { return m_opened; }

  private:
    bool m_accept;
    QList<QUrl> m_opened;
    LaunchHandler m_previous;
};

} // namespace qb::kit
