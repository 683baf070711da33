#pragma once
// Two pseudo-terminals joined by socat: the program opens `printer` as it
// would a COM port (a receipt printer, a caller-ID terminal); the test reads
// what arrives at `wire` and writes there what the device would send. The
// wire side is opened without becoming a controlling terminal and read
// without blocking.
#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

class PtyPair {
  public:
    explicit PtyPair(const QString& folder) : printer(folder + "/printer-tty"), wire(folder + "/wire-tty") {
        if (QStandardPaths::findExecutable("socat").isEmpty()) return;
        m_socat.start("socat", {"pty,raw,echo=0,link=" + printer, "pty,raw,echo=0,link=" + wire});
        // Its two links, as long as it runs: a busy machine may take seconds
        // to start it.
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 30000 && m_socat.state() != QProcess::NotRunning &&
               !(QFileInfo::exists(printer) && QFileInfo::exists(wire)))
            m_socat.waitForFinished(20);
        if (QFileInfo::exists(wire))
            m_fd = ::open(QFile::encodeName(wire).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    }
    ~PtyPair() {
        if (m_fd >= 0) ::close(m_fd);
        m_socat.terminate();
        if (!m_socat.waitForFinished(2000)) m_socat.kill();
        m_socat.waitForFinished(1000);
    }
    bool ready() const { return m_fd >= 0; }

    // What arrived: read until `expected` bytes are there or nothing more has
    // come for half a second (at most three seconds in all).
    QByteArray take(qsizetype expected) {
        QByteArray got;
        QElapsedTimer all, quiet;
        all.start();
        quiet.start();
        while (all.elapsed() < 3000 && quiet.elapsed() < 500 && got.size() < expected) {
            pollfd p{m_fd, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            char buf[4096];
            const ssize_t n = ::read(m_fd, buf, sizeof buf);
            if (n <= 0) continue;
            got.append(buf, n);
            quiet.restart();
        }
        return got;
    }

    // Bytes from the device's side, as one write.
    bool send(const QByteArray& bytes) {
        return m_fd >= 0 && ::write(m_fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    }

    // The output speed the printer side is set to now.
    speed_t printerSpeed() const {
        const int fd = ::open(QFile::encodeName(printer).constData(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
        termios t{};
        const bool ok = fd >= 0 && ::tcgetattr(fd, &t) == 0;
        if (fd >= 0) ::close(fd);
        return ok ? cfgetospeed(&t) : speed_t(0);
    }

    const QString printer;
    const QString wire;

  private:
    QProcess m_socat;
    int m_fd = -1;
};
