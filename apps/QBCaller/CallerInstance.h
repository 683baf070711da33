#pragma once
// QBCaller runs once per user on a machine. The first copy holds a lock file
// "QBCaller-<uid>.lock" in the runtime folder and listens on a local socket
// named "QBCaller-<uid>"; a later start finds the lock held, connects, writes
// a short text, and the running copy brings its bar and engine forward and
// answers; the later start ends when the answer comes, or says that the
// copy did not answer. The lock of a copy that was killed is taken over, and a socket
// file it left behind is removed before listening.
//
// The socket's place is the first of these that can be made: the file in
// the temporary folder (where earlier builds listen and look, so that they
// and this one hand over to each other), the file in the runtime folder, and
// Linux's abstract name (no file; the per-user name with a mark of the lock's
// folder, so that copies of other runtime folders keep apart). A path longer
// than a socket address holds (a long TMPDIR) is passed over. A later start
// tries them in the same order. The files are private to the user; on the
// abstract name, which has no rights, each side checks that the other runs
// as the same user.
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
    // How a start that found another copy running ends.
    static constexpr int ExitHandedOver = 0; // the running copy came forward
    static constexpr int ExitNotReached = 3; // it runs, but did not answer

    explicit CallerInstance(QObject* parent = nullptr);
    ~CallerInstance() override;

    // "QBCaller-<uid>".
    static QString Name();
    static QString LockPath();
    // The socket's file in the temporary folder: Name() there.
    static QString SocketPath();

    // True when this is the only copy: the lock is held. The socket listens
    // when one of its places could be made (Listening); without it the
    // program runs and only the hand-over is lost.
    bool Acquire();
    bool Listening() const { return m_listenFd >= 0; }
    // The start of a second copy: tells the first one and waits for its
    // answer that it came forward, for at most `msecs` in all (a copy that
    // has just taken the lock listens a moment later, and answers once its
    // windows are made). A copy that is stopped or hangs never answers.
    static bool HandOver(int msecs = 2000);
    // HandOver, and when it fails the message that says so, in the message
    // window and on the standard error; answers the exit status.
    static int SecondStart(int msecs = 2000);
    static QString NotReachedText();

  signals:
    // Another start asked this copy to come forward.
    void Raised();

  private:
    bool listen();
    void acceptWaiting();

    std::unique_ptr<QLockFile> m_lock;
    int m_listenFd = -1;
    QString m_socketFile; // the file listened on; empty on the abstract name
    QSocketNotifier* m_listener = nullptr;
};
