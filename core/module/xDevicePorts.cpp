/*
 * Turns printer and serial port settings into device paths, lists the serial devices present, and
 * writes bytes to the printer. In both port rules a configured name wins over the built-in one,
 * with the blanks around it dropped. xWriteLpt takes the path as its argument and consults no
 * setting itself.
 */
#include "core/module/xDevicePorts.h"

#include "core/module/xModule.h"
#include "platform/ini/inifile.h"

#include <QDir>
#include <QFile>

#include <algorithm>

QString xLptDevice(const QString& configured) {
    const QString device = xTrim(configured);
    return device.isEmpty() ? QStringLiteral("/dev/lp0") : device;
}

QString xLptDevice() {
    const qb::IniFile ini(xProgramLogFile(QStringLiteral("ZNTYPE.INI")));
    return xLptDevice(ini.readString(QStringLiteral("ECASH"), QStringLiteral("LptDevice")));
}

QString xSerialDevice(const QString& port, const QString& configured) {
    if (!xTrim(configured).isEmpty()) return xTrim(configured);
    const QString name = xTrim(port).toUpper();
    if (!name.startsWith(QLatin1String("COM"))) return QString();
    bool ok = false;
    const int n = name.mid(3).toInt(&ok);
    // " com3 " gives /dev/ttyS2; "COM", "COM0" and "COMX" give an empty text.
    return ok && n >= 1 ? QStringLiteral("/dev/ttyS%1").arg(n - 1) : QString();
}

QStringList xSerialDevicesPresent(const QString& dev) {
    QStringList out;
    const QDir folder(dev);
    for (const char* kind : {"ttyS", "ttyUSB", "ttyACM"}) {
        const QString prefix = QLatin1String(kind);
        QList<std::pair<int, QString>> found;
        // QDir::System lets device nodes through the filter; QDir::Files alone lists regular
        // files.
        for (const QString& name : folder.entryList({prefix + QLatin1Char('*')}, QDir::System | QDir::Files)) {
            bool ok = false;
            const int n = name.mid(prefix.size()).toInt(&ok);
            if (ok) found.append({n, folder.filePath(name)});
        }
        // Pairs sort by number first, so ttyS2 comes before ttyS10.
        std::sort(found.begin(), found.end());
        for (const auto& f : found)
            out.append(f.second);
    }
    return out;
}

LptWrite xWriteLpt(const QString& device, const QList<QByteArray>& pieces) {
    LptWrite result;
    QFile lpt(device);
    if (!lpt.open(QIODevice::WriteOnly | QIODevice::ExistingOnly | QIODevice::Unbuffered)) {
        result.error = lpt.errorString();
        return result;
    }
    for (const QByteArray& piece : pieces) {
        // A short write counts as failed; the pieces before it are already out.
        if (lpt.write(piece) == piece.size() && lpt.flush()) continue;
        result.outcome = LptWrite::Outcome::WriteFailed;
        result.error = lpt.errorString();
        return result;
    }
    lpt.close();
    result.outcome = LptWrite::Outcome::Written;
    return result;
}
