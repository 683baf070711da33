#include "apps/QBCaller/CallerInstance.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>

#include <unistd.h>

CallerInstance::CallerInstance(QObject* parent) : QObject(parent) {}

CallerInstance::~CallerInstance() = default;

QString CallerInstance::Name() {
    return QStringLiteral("QBCaller-%1").arg(::getuid());
}

QString CallerInstance::LockPath() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) folder = QDir::tempPath();
    return QDir(folder).filePath(Name() + QStringLiteral(".lock"));
}

bool CallerInstance::Acquire() {
    m_lock = std::make_unique<QLockFile>(LockPath());
    // A lock whose holder no longer runs is stale at once, whatever its age.
    m_lock->setStaleLockTime(0);
    if (!m_lock->tryLock(0)) {
        m_lock.reset();
        return false;
    }
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // Left behind by a copy that was killed; the lock says nobody serves it.
    QLocalServer::removeServer(Name());
    if (!m_server->listen(Name())) return true; // the program runs; only the hand-over is lost
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            // The text is not read: a connection is the request.
            connect(socket, &QLocalSocket::readyRead, socket, [socket] { socket->readAll(); });
            emit Raised();
        }
    });
    return true;
}

bool CallerInstance::HandOver(int msecs) {
    QElapsedTimer t;
    t.start();
    QLocalSocket socket;
    socket.connectToServer(Name());
    if (!socket.waitForConnected(msecs)) return false;
    socket.write("SHOW");
    const int left = std::max(0, msecs - int(t.elapsed()));
    const bool sent = socket.waitForBytesWritten(left);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(std::max(0, msecs - int(t.elapsed())));
    return sent;
}
