#include "core/admin/BackupTransport.h"

namespace qb::admin {

namespace {

// Until the program has its FTP and HTTP clients every request fails: the web
// backup keeps its local archive and records nothing, the report counts as
// refused.
class NoNetwork final : public BackupTransport {
  public:
    qint64 store(const FtpLogin&, const QString&, const QString&, const QString&) override { return -1; }
    std::optional<QString> postForm(const QString&, const QList<FormValue>&) override {
        return std::nullopt;
    }
};

} // namespace

BackupTransport& defaultBackupTransport() {
    static NoNetwork transport;
    return transport;
}

} // namespace qb::admin
