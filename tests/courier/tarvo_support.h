#pragma once
// What the courier tests share: a settings folder pointing at a fake EDI
// service, and a file that cannot be written.
#include "courier/TarvoService.h"
#include "courier/fake_tarvo_service.h"

#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

// The test account of the control's test button, and a second one.
inline const QString kUser = QStringLiteral("56214930");
inline const QString kPassword = QStringLiteral("3961");
inline const QString kUser2 = QStringLiteral("56277777");

struct TarvoFolder {
    qbtest::FakeTarvoService edi;
    QTemporaryDir dir;
    qb::courier::TarvoIni ini{dir.path()};

    TarvoFolder() {
        edi.addAccount(kUser.toStdString(), kPassword.toStdString(), kUser.toStdString());
        edi.addAccount(kUser2.toStdString(), "7777", kUser2.toStdString());
        (void)ini.write({{"EdiHost", QString::fromStdString(edi.host())}, {"EdiTimeout", "1"}});
    }
    QString folder() const { return dir.path(); }
    QString read(const char* key) const { return ini.read(QString::fromLatin1(key)); }
    qb::courier::TarvoEdiService service() const {
        return qb::courier::TarvoEdiService(ini.descriptionUrl(), ini.timeout());
    }
};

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
