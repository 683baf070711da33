#pragma once
// The outside services of a backup: the maker's web-backup server (FTP) that
// keeps a copy of the archive, and the backup-report endpoint (a web form
// post). The backup reaches them only through this interface; the program
// uses defaultBackupTransport(), tests hand in their own.

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace qb::admin {

// Where the web backup goes: <program>\LOG\ZNBACK.INI [WEB].
struct FtpLogin {
    QString host; // no default: without a host there is no web backup
    int port = 3387;
    QString user;
    QString password;
    int timeoutMs = 50000;
};

// One field of a form post; `encoded` values go through the URL encoder byte by byte.
struct FormValue {
    QString name;
    QString value;
    bool encoded = false;
    friend bool operator==(const FormValue&, const FormValue&) = default;
};

class BackupTransport {
  public:
    virtual ~BackupTransport() = default;
    // store()'s answer when the server holds a file of that name already: it
    // is left as it is and nothing is sent.
    static constexpr qint64 NameTaken = -2;

    // Connects (passive mode), creates `folder` level by level (errors there
    // are ignored: the folders may exist already), makes sure the server has
    // no file folder + "/" + name yet (NameTaken otherwise), stores the local
    // file there and asks the server for its size. The size, or -1 when
    // connecting, storing or asking failed. The connection is closed in every
    // case.
    virtual qint64 store(const FtpLogin& login, const QString& folder, const QString& name,
                         const QString& localPath) = 0;
    // Posts the fields in their order as a form ("application/x-www-form-urlencoded",
    // the program's user agent). The reply's text, or none when the request failed.
    virtual std::optional<QString> postForm(const QString& url, const QList<FormValue>& fields) = 0;
};

// The program's own transport: the FTP and form-post clients of platform/net
// (passive FTP bounded by the login's time-out, the report by 10 seconds).
BackupTransport& defaultBackupTransport();

} // namespace qb::admin
