#pragma once
// QBCaller runs once per user on a machine. The first copy holds a lock file
// "QBCaller-<uid>.lock" in the runtime folder and listens on the local socket
// "QBCaller-<uid>"; a later start finds the lock held, connects, writes a
// short text and ends, and the running copy brings its bar and engine
// forward. The lock of a copy that was killed is taken over, and a socket
// name it left behind is removed before listening.

#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;
class QLockFile;

class CallerInstance : public QObject {
    Q_OBJECT
  public:
    explicit CallerInstance(QObject* parent = nullptr);
    ~CallerInstance() override;

    // "QBCaller-<uid>".
    static QString Name();
    static QString LockPath();

    // True when this is the only copy: the lock is held and the socket listens.
    bool Acquire();
    // The start of a second copy: tells the first one, waiting at most `msecs`.
    static bool HandOver(int msecs = 2000);

  signals:
    // Another start asked this copy to come forward.
    void Raised();

  private:
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
};
