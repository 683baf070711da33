#include "core/admin/BackupTransport.h"

#include "platform/net/form_encoding.h"
#include "platform/net/ftp_client.h"

#include <QFile>

#include <chrono>
#include <filesystem>

namespace qb::admin {

namespace {

// The report's post waits no longer than the program's other posts to the maker.
constexpr std::chrono::seconds kReportTimeout{10};

class NetTransport final : public BackupTransport {
  public:
    qint64 store(const FtpLogin& login, const QString& folder, const QString& name,
                 const QString& localPath) override {
        net::FtpClient ftp({login.host.toStdString(), login.port, login.user.toStdString(),
                            login.password.toStdString(), net::FtpMode::Passive},
                           std::chrono::milliseconds(login.timeoutMs));
        if (!ftp.connect()) return -1;
        // Each level, in case the server lacks the upper one; a folder that is
        // there already (an earlier backup that day) refuses, which is fine.
        QString level;
        for (const QString& part : folder.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
            level += QLatin1Char('/') + part;
            (void)ftp.makeDirectory(level.toStdString());
        }
        const std::string remote = (folder + QLatin1Char('/') + name).toStdString();
        // A file there already is an earlier backup of the same minute: never stored over.
        if (ftp.size(remote).outcome) {
            ftp.close();
            return NameTaken;
        }
        qint64 bytes = -1;
        if (ftp.store(std::filesystem::path(QFile::encodeName(localPath).toStdString()), remote)) {
            const net::FtpSize size = ftp.size(remote);
            if (size.outcome) bytes = size.bytes;
        }
        ftp.close();
        return bytes;
    }

    std::optional<QString> postForm(const QString& url, const QList<FormValue>& fields) override {
        net::FormPost post;
        post.url = url.toStdString();
        for (const FormValue& f : fields)
            post.fields.push_back({f.name.toStdString(), f.value.toStdString(), f.encoded});
        const net::Outcome reply = net::postForm(post, kReportTimeout);
        if (!reply) return std::nullopt;
        return QString::fromStdString(reply.body);
    }
};

} // namespace

BackupTransport& defaultBackupTransport() {
    static NetTransport transport;
    return transport;
}

} // namespace qb::admin
