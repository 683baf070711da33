#pragma once
// QBCaller runs once per user on a machine. The first copy holds a lock file
// "QBCaller-<uid>.lock" in the runtime folder and listens on the local socket
// "QBCaller-<uid>" in the temporary folder; a later start finds the lock held,
// connects, writes a short text and ends, and the running copy brings its bar
// and engine forward. The lock of a copy that was killed is taken over, and a
// socket name it left behind is removed before listening.
//
// The socket is a plain Unix stream socket watched by the event loop, which
// QLocalSocket peers of earlier builds talk to as well: Qt's network module
// (and the Kerberos and proxy libraries it loads) is not loaded at every
// start for the one connection a second start makes.

#include <QObject>
#include <QString>

#include <memory>

class QLockFile;
class QSocketNotifier;

class CallerInstance : public QObject {
    Q_OBJECT
  public:
    explicit CallerInstance(QObject* parent = nullptr);
    ~CallerInstance() override;

    // "QBCaller-<uid>".
    static QString Name();
    static QString LockPath();
    // The socket's file: Name() in the temporary folder.
    static QString SocketPath();

    // True when this is the only copy: the lock is held and the socket listens.
    bool Acquire();
    // The start of a second copy: tells the first one, waiting at most `msecs`.
    static bool HandOver(int msecs = 2000);

  signals:
    // Another start asked this copy to come forward.
    void Raised();

  private:
    bool listen();
    void acceptWaiting();

    std::unique_ptr<QLockFile> m_lock;
    int m_listenFd = -1;
    QSocketNotifier* m_listener = nullptr;
};
