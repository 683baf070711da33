/*
 * Sends raw bytes to a line-printer device, whose path comes from the settings or falls back to a
 * fixed one.
 */
#include "core/xDevicePorts.h"

#include "core/xModule.h"
#include "platform/ini/inifile.h"

#include <QFile>

QString xLptDevice(const QString& configured) {
    const QString device = xTrim(configured);
    return device.isEmpty() ? QStringLiteral("/dev/lp0") : device;
}

QString xLptDevice() {
    const qb::IniFile ini(xProgramLogFile(QStringLiteral("ZNTYPE.INI")));
    return xLptDevice(ini.readString(QStringLiteral("ECASH"), QStringLiteral("LptDevice")));
}

LptWrite xWriteLpt(const QString& device, const QList<QByteArray>& pieces) {
    LptWrite result;
    QFile lpt(device);
    // ExistingOnly keeps a missing device from being made as a plain file. A failed open sets only
    // the error text.
    if (!lpt.open(QIODevice::WriteOnly | QIODevice::ExistingOnly | QIODevice::Unbuffered)) {
        result.error = lpt.errorString();
        return result;
    }
    for (const QByteArray& piece : pieces) {
        // A short write counts as failed; the pieces before it have already gone out.
        if (lpt.write(piece) == piece.size() && lpt.flush()) continue;
        result.outcome = LptWrite::Outcome::WriteFailed;
        result.error = lpt.errorString();
        return result;
    }
    lpt.close();
    result.outcome = LptWrite::Outcome::Written;
    return result;
}
