#include "apps/QBCaller/CallerInstance.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLockFile>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QThread>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// The address of `path`; false when it does not fit.
bool socketAddress(const QString& path, sockaddr_un& address) {
    const QByteArray name = QFile::encodeName(path);
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (name.isEmpty() || size_t(name.size()) >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    return true;
}

} // namespace

CallerInstance::CallerInstance(QObject* parent) : QObject(parent) {}

CallerInstance::~CallerInstance() {
    if (m_listenFd < 0) return;
    delete m_listener;
    ::close(m_listenFd);
    // As a copy that ends normally leaves no socket behind.
    QFile::remove(SocketPath());
}

QString CallerInstance::Name() {
    return QStringLiteral("QBCaller-%1").arg(::getuid());
}

QString CallerInstance::LockPath() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) folder = QDir::tempPath();
    return QDir(folder).filePath(Name() + QStringLiteral(".lock"));
}

QString CallerInstance::SocketPath() {
    return QDir::cleanPath(QDir::tempPath()) + QLatin1Char('/') + Name();
}

bool CallerInstance::Acquire() {
    m_lock = std::make_unique<QLockFile>(LockPath());
    // A lock whose holder no longer runs is stale at once, whatever its age.
    m_lock->setStaleLockTime(0);
    if (!m_lock->tryLock(0)) {
        m_lock.reset();
        return false;
    }
    // Left behind by a copy that was killed; the lock says nobody serves it.
    QFile::remove(SocketPath());
    listen(); // without it the program runs; only the hand-over is lost
    return true;
}

bool CallerInstance::listen() {
    sockaddr_un address;
    if (!socketAddress(SocketPath(), address)) return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    // Only this user may connect: the socket is made in a folder of its own
    // that only the user can enter, made private there and then moved into place.
    QByteArray scratch = QFile::encodeName(SocketPath()) + ".XXXXXX";
    bool ok = ::mkdtemp(scratch.data()) != nullptr;
    const QByteArray scratchFolder = scratch;
    if (ok) {
        sockaddr_un bound;
        ok = socketAddress(QFile::decodeName(scratchFolder) + QStringLiteral("/s"), bound) &&
             ::bind(fd, reinterpret_cast<sockaddr*>(&bound), sizeof bound) == 0 &&
             ::chmod(bound.sun_path, S_IRWXU) == 0 && ::listen(fd, 50) == 0 &&
             ::rename(bound.sun_path, address.sun_path) == 0;
        if (!ok) ::unlink(bound.sun_path);
        ::rmdir(scratchFolder.constData());
    }
    if (!ok) {
        ::close(fd);
        return false;
    }
    m_listenFd = fd;
    m_listener = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_listener, &QSocketNotifier::activated, this, [this] { acceptWaiting(); });
    return true;
}

void CallerInstance::acceptWaiting() {
    for (;;) {
        const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR) continue;
            return; // none waiting (EAGAIN), or one that went away meanwhile
        }
        // The text is not read for its content: a connection is the request.
        // The connection stays open until the caller closes it, so that its
        // write never meets a closed socket.
        auto* reader = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        connect(reader, &QSocketNotifier::activated, this, [reader, fd] {
            char buffer[256];
            for (;;) {
                const ssize_t n = ::read(fd, buffer, sizeof buffer);
                if (n > 0) continue;
                if (n < 0 && errno == EINTR) continue;
                if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
                break; // closed by the caller, or broken
            }
            reader->setEnabled(false);
            ::close(fd);
            reader->deleteLater();
        });
        emit Raised();
    }
}

bool CallerInstance::HandOver(int msecs) {
    QElapsedTimer t;
    t.start();
    const auto left = [&] { return std::max(0, msecs - int(t.elapsed())); };
    sockaddr_un address;
    if (!socketAddress(SocketPath(), address)) return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    // A listener whose queue is full is tried again until the time is up.
    bool connected = false;
    for (;;) {
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
            connected = true;
            break;
        }
        if ((errno != EAGAIN && errno != EINTR) || left() == 0) break;
        QThread::msleep(10);
    }
    bool sent = false;
    if (connected) {
        const char text[] = "SHOW";
        size_t done = 0;
        while (done < sizeof text - 1) {
            const ssize_t n = ::send(fd, text + done, sizeof text - 1 - done, MSG_NOSIGNAL);
            if (n > 0) {
                done += size_t(n);
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && left() > 0) {
                pollfd p{fd, POLLOUT, 0};
                ::poll(&p, 1, left());
                continue;
            }
            break;
        }
        sent = done == sizeof text - 1;
    }
    ::close(fd);
    return sent;
}
