#pragma once
// A file that nobody may change, root included, for the tests of what the
// program does when it cannot write.
#include <QByteArray>
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

// A file that nobody may change, root included (the immutable flag), until
// this goes. ok() is false where the file system cannot do that.
class UnwritableFile {
  public:
    explicit UnwritableFile(const QString& path) : m_path(QFile::encodeName(path)) {
        if (::geteuid() != 0) {
            m_ok = ::chmod(m_path.constData(), 0444) == 0;
            return;
        }
        m_ok = setImmutable(true);
    }
    ~UnwritableFile() {
        if (!m_ok) return;
        if (::geteuid() != 0)
            ::chmod(m_path.constData(), 0644);
        else
            setImmutable(false);
    }
    bool ok() const { return m_ok; }

  private:
    bool setImmutable(bool on) {
        const int fd = ::open(m_path.constData(), O_RDONLY);
        if (fd < 0) return false;
        int flags = 0;
        bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (ok) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return ok;
    }

    QByteArray m_path;
    bool m_ok = false;
};
