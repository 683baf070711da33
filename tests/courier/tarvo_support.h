#pragma once
// What the courier tests share: a settings folder pointing at a fake EDI
// service, and a file that cannot be written.
#include "courier/service/TarvoService.h"
#include "courier/fake_tarvo_service.h"

#include "common/unwritable_file.h"

#include <QFile>
#include <QTemporaryDir>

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

