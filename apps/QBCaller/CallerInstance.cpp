#include "apps/QBCaller/CallerInstance.h"

#include "core/kit/xMessage.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QThread>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <functional>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// One place the socket may have: a file, or (file empty) the abstract name.
struct SocketPlace {
    sockaddr_un address{};
    socklen_t length = 0;
    QString file;
};

// The place of the file `path`; false when its path does not fit an address.
bool filePlace(const QString& path, SocketPlace& place) {
    const QByteArray name = QFile::encodeName(path);
    place = SocketPlace();
    place.address.sun_family = AF_UNIX;
    if (name.isEmpty() || size_t(name.size()) >= sizeof place.address.sun_path) return false;
    std::memcpy(place.address.sun_path, name.constData(), size_t(name.size()));
    place.length = sizeof place.address;
    place.file = path;
    return true;
}

QString runtimeFolder() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return folder.isEmpty() ? QDir::tempPath() : folder;
}

// The abstract name: the per-user name and a mark of the lock's place, since
// the lock decides which copies are one.
SocketPlace abstractPlace() {
    const QByteArray mark =
        QCryptographicHash::hash(QFile::encodeName(CallerInstance::LockPath()), QCryptographicHash::Sha1)
            .toHex()
            .left(8);
    const QByteArray name = CallerInstance::Name().toLatin1() + '-' + mark;
    SocketPlace place;
    place.address.sun_family = AF_UNIX;
    // A leading zero byte makes the name abstract; it counts without a terminator.
    std::memcpy(place.address.sun_path + 1, name.constData(), size_t(name.size()));
    place.length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + size_t(name.size()));
    return place;
}

// The places in the order both sides try them.
QList<SocketPlace> socketPlaces() {
    QList<SocketPlace> places;
    SocketPlace p;
    const QString temporary = CallerInstance::SocketPath();
    if (filePlace(temporary, p)) places.append(p);
    const QString runtime = QDir::cleanPath(runtimeFolder()) + QLatin1Char('/') + CallerInstance::Name();
    if (runtime != temporary && filePlace(runtime, p)) places.append(p);
    places.append(abstractPlace());
    return places;
}

// The other end of a connection runs as this user.
bool peerIsUser(int fd) {
    ucred cred{};
    socklen_t size = sizeof cred;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &size) == 0 && cred.uid == ::getuid();
}

// Binds and listens on a file that only this user may connect to: the socket
// is made in a folder of its own that only the user can enter, made private
// there and then moved into place.
bool listenOnFile(int fd, const SocketPlace& place) {
    const QString folder = QFileInfo(place.file).path();
    QByteArray scratch = QFile::encodeName(folder) + "/.qbXXXXXX";
    if (!::mkdtemp(scratch.data())) return false;
    SocketPlace bound;
    const bool ok = filePlace(QFile::decodeName(scratch) + QStringLiteral("/s"), bound) &&
                    ::bind(fd, reinterpret_cast<const sockaddr*>(&bound.address), bound.length) == 0 &&
                    ::chmod(bound.address.sun_path, S_IRWXU) == 0 && ::listen(fd, 50) == 0 &&
                    ::rename(bound.address.sun_path, place.address.sun_path) == 0;
    if (!ok) ::unlink(bound.address.sun_path);
    ::rmdir(scratch.constData());
    return ok;
}

enum class Told { Nobody, Answered, Silent };

// Tells the copy at `place` and waits for its answer within the time `left`
// gives. Nobody: nobody of this user listens there (or the connection
// closed without an answer); Silent: the text or the answer did not go
// through in time (a copy that is stopped or hangs: the kernel queues the
// connection and the text for it all the same).
Told tellPlace(const SocketPlace& place, const std::function<int()>& left) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return Told::Nobody;
    Told told = Told::Nobody;
    // A listener whose queue is full (EAGAIN) is tried again in the next round.
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&place.address), place.length) == 0 &&
        peerIsUser(fd)) {
        told = Told::Silent;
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
        while (done == sizeof text - 1) {
            char answer[16];
            const ssize_t n = ::recv(fd, answer, sizeof answer, 0);
            if (n > 0) {
                told = Told::Answered;
                break;
            }
            if (n == 0) {
                told = Told::Nobody;
                break;
            }
            if (errno == EINTR) continue;
            if ((errno != EAGAIN && errno != EWOULDBLOCK) || left() == 0) break;
            pollfd p{fd, POLLIN, 0};
            ::poll(&p, 1, left());
        }
    }
    ::close(fd);
    return told;
}

} // namespace

CallerInstance::CallerInstance(QObject* parent) : QObject(parent) {}

CallerInstance::~CallerInstance() {
    if (m_listenFd < 0) return;
    delete m_listener;
    ::close(m_listenFd);
    // As a copy that ends normally leaves no socket behind.
    if (!m_socketFile.isEmpty()) QFile::remove(m_socketFile);
}

QString CallerInstance::Name() {
    return QStringLiteral("QBCaller-%1").arg(::getuid());
}

QString CallerInstance::LockPath() {
    return QDir(runtimeFolder()).filePath(Name() + QStringLiteral(".lock"));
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
    if (!listen())
        qWarning("QBCaller: no socket could be made; a second start cannot bring this copy forward");
    return true;
}

bool CallerInstance::listen() {
    for (const SocketPlace& place : socketPlaces()) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0) return false;
        bool ok;
        if (place.file.isEmpty()) {
            ok = ::bind(fd, reinterpret_cast<const sockaddr*>(&place.address), place.length) == 0 &&
                 ::listen(fd, 50) == 0;
        } else {
            // Left behind by a copy that was killed; the lock says nobody serves it.
            QFile::remove(place.file);
            ok = listenOnFile(fd, place);
        }
        if (!ok) {
            ::close(fd);
            continue;
        }
        m_listenFd = fd;
        m_socketFile = place.file;
        m_listener = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        connect(m_listener, &QSocketNotifier::activated, this, [this] { acceptWaiting(); });
        return true;
    }
    return false;
}

void CallerInstance::acceptWaiting() {
    for (;;) {
        const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR) continue;
            return; // none waiting (EAGAIN), or one that went away meanwhile
        }
        // The abstract name has no rights: another user's connection is no request.
        if (!peerIsUser(fd)) {
            ::close(fd);
            continue;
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
        // The answer the second start waits for: this copy came forward.
        (void)::send(fd, "OK", 2, MSG_NOSIGNAL);
    }
}

bool CallerInstance::HandOver(int msecs) {
    QElapsedTimer t;
    t.start();
    const std::function<int()> left = [&] { return std::max(0, msecs - int(t.elapsed())); };
    const QList<SocketPlace> places = socketPlaces();
    for (;;) {
        for (const SocketPlace& place : places) {
            const Told told = tellPlace(place, left);
            if (told != Told::Nobody) return told == Told::Answered;
        }
        if (left() == 0) return false;
        QThread::msleep(20);
    }
}

QString CallerInstance::NotReachedText() {
    return QStringLiteral(
        "발신자표시(CID)가 이미 실행중이지만 응답이 없어 그 창을 앞으로 가져오지 못했습니다.\r\r"
        "작업표시줄이나 트레이 아이콘에서 실행중인 창을 여십시오.\r"
        "창이 보이지 않으면 실행중인 프로그램을 끝낸 뒤 다시 실행하십시오.");
}

int CallerInstance::SecondStart(int msecs) {
    if (HandOver(msecs)) return ExitHandedOver;
    qWarning().noquote() << "QBCaller:"
                         << QString(NotReachedText()).replace(QLatin1Char('\r'), QLatin1Char(' '));
    xMessage(NotReachedText());
    return ExitNotReached;
}
